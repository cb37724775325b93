#pragma once
// The INI text of the settings file, in the forms QSettings gave it, so that
// files written by either read the same: "[Section]" lines over "key=value"
// lines; keys and section names escape what is not a letter, digit, '_', '-'
// or '.' as %XX or %UXXXX ('/' as '\'); values escape control characters,
// quotes and backslashes, are quoted when they hold ',', ';' or '=' or begin
// or end with a space, and a value beginning with '@' gets a second '@'.
// Values are read as the text they are: no variant is decoded, and commas
// do not make a list. Values are addressed by path, "Section/key".

#include <QByteArray>
#include <QString>
#include <map>

namespace platform::ini {

// Every value of the text by path; of a key written twice, the last line.
std::map<QString, QString> Values(const QByteArray& text);

// The text with these values written in: a key's last line is replaced, a
// new key goes after the last line of its section, a new section at the
// end. Every other line stays as it stands.
QByteArray WithValues(const QByteArray& text, const std::map<QString, QString>& values);

}  // namespace platform::ini
