#pragma once
// The saved-game file: one 128-byte record per history position, no header.
// Record layout: cells at 9 * row + column (column fastest), LastCol and
// LastRow (int16 little-endian) at 81 and 83, ToMove at 85, WhiteCount and
// BlackCount (int16 little-endian) at 86 and 88, zero filler from 90 to 127.
// Pure data code: no files, no windows.

#include <QByteArray>
#include <QString>
#include <vector>

#include "modAI.h"

namespace SavedGameFile {

constexpr int RecordSize = 128;
// The capacity of the history.
constexpr int MaxRecords = 100;

// The 128 bytes of one position.
QByteArray EncodeRecord(const modAI::Board& board);
// The whole file for boards[0..count-1].
QByteArray Encode(const modAI::Board* boards, int count);

struct DecodeResult {
  bool ok = false;
  std::vector<modAI::Board> boards;  // filled only when ok
  QString error;                     // why the file is refused, when not ok
};

// Reads and checks a whole file. Only whole records count (a shorter tail is
// ignored); the file must hold 1..MaxRecords of them, and each must be a
// sound position: squares '_', 'X' or 'O', ToMove 'X' or 'O', counts equal
// to the squares, LastCol and LastRow within 0..8. Row 0, column 0 and the
// filler are not checked; the boards get zero there. A file whose first
// record is not such a position is no saved game at all and is refused as
// that, whatever its length; the detailed reasons (too many records, which
// position is damaged and how) are for a game that goes wrong further on.
DecodeResult Decode(const QByteArray& bytes);

// The number of bytes Decode needs to see to decide on any file: enough for
// one record more than the capacity.
constexpr qint64 MaxBytesToRead = qint64(MaxRecords + 1) * RecordSize;

}  // namespace SavedGameFile
