#pragma once
// Whole-file reading and writing that never waits on a FIFO or a device and
// never loses an earlier file: saved games and the settings store go through
// these.

#include <QByteArray>
#include <QString>

namespace platform {

// A result code of these functions (not an errno value) for a name that is
// there but is neither a regular file nor a folder (a FIFO, a device, a
// socket).
constexpr int NotARegularFile = -1;

// Puts bytes in place of the file at path (symbolic links are followed to
// the file they name, which need not exist yet): the bytes are written to a
// new file beside it, forced to the disk and then renamed over it. Only a
// regular file the user may write is replaced: EISDIR for a folder,
// NotARegularFile for anything else, EACCES for a file without write
// permission. Returns 0 on success, otherwise the errno value of the step
// that failed (or NotARegularFile); the earlier file is then left as it was
// and the new file is removed. A file-size limit makes the write fail
// (SIGXFSZ is ignored meanwhile) instead of ending the program.
int WriteFileAtomically(const QString& path, const QByteArray& bytes);

// The file a name stands for once its chain of symbolic links is followed, as
// WriteFileAtomically follows it; it need not exist. The name itself when it
// is no link or the chain does not end.
QString LinkedFile(const QString& path);

// For a signal handler that ends the process: removes the new file of a
// WriteFileAtomically under way, so that no ending leaves one beside the
// file. Async-signal-safe; does nothing between writes.
void RemoveUnfinishedWrite();

// Opens a regular file for reading without waiting: anything else is refused
// before it is opened (EISDIR for a folder, NotARegularFile otherwise) and
// again on what was opened, in case the name changed meanwhile. Returns the
// descriptor, or -1 with the reason (an errno value or NotARegularFile) in
// error when given.
int OpenRegularFile(const QString& path, int* error = nullptr);

// Reads up to maxBytes of a regular file into bytes. Anything else is refused
// before it is read (EISDIR for a folder, NotARegularFile otherwise), and the
// file is opened without waiting, so a FIFO or a device cannot block. Returns
// 0 on success, otherwise the errno value (or NotARegularFile); bytes is then
// empty. truncated, when given, tells whether the file holds more than
// maxBytes.
int ReadRegularFile(const QString& path, qint64 maxBytes, QByteArray& bytes,
                    bool* truncated = nullptr);

}  // namespace platform
