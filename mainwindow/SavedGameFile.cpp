/*
 * Converts positions to and from fixed-size byte records. Encoding copies a board's fields to
 * their offsets and joins the records in array order, checking nothing. Decoding splits the bytes
 * again and passes each record through DecodeRecord, which fills a board or returns a reason for
 * refusal. The first bad record ends the decoding, so a caller gets either every position or none.
 */
#include "SavedGameFile.h"

#include <cstdint>

namespace SavedGameFile {
namespace {

constexpr int LastColOffset = 81;
constexpr int LastRowOffset = 83;
constexpr int ToMoveOffset = 85;
constexpr int WhiteCountOffset = 86;
constexpr int BlackCountOffset = 88;

// Rows follow one another here while Cells is indexed column first, so the squares are copied one
// by one. Column 3, row 4 lies at 39; column 8, row 8 at 80, just before LastColOffset.
int CellOffset(int col, int row) { return 9 * row + col; }

// Writing byte by byte keeps the format independent of the machine's byte order and allows odd
// offsets such as 81.
void PutInt16(char* record, int offset, int16_t value) {
  const auto bits = static_cast<uint16_t>(value);
  record[offset] = static_cast<char>(bits & 0xFF);
  record[offset + 1] = static_cast<char>(bits >> 8);
}

// The bytes go through uint8_t because a signed char of 0x80 or above would sign-extend and
// overwrite the high byte in the OR. Bytes 0x2C, 0x01 give 300.
int16_t GetInt16(const char* record, int offset) {
  const auto lo = static_cast<uint8_t>(record[offset]);
  const auto hi = static_cast<uint8_t>(record[offset + 1]);
  return static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
}

QString SquareName(int col, int row) {
  return QString(QChar('A' + col - 1)) + QString::number(row);
}

QString Damaged(int recordNumber, const QString& what) {
  return QStringLiteral("Position %1 is damaged: %2").arg(recordNumber).arg(what);
}

// Decodes one record into board, or returns why it cannot be used.
QString DecodeRecord(const char* record, int recordNumber, modAI::Board& board) {
  board = modAI::Board{};
  int whites = 0;
  int blacks = 0;
  for (int row = 1; row <= 8; ++row) {
    for (int col = 1; col <= 8; ++col) {
      const char piece = record[CellOffset(col, row)];
      if (piece == modAI::White) {
        ++whites;
      } else if (piece == modAI::Black) {
        ++blacks;
      } else if (piece != modAI::Empty) {
        return Damaged(
            recordNumber,
            QStringLiteral("square %1 holds an unknown piece.").arg(SquareName(col, row)));
      }
      board.Cells[col][row] = piece;
    }
  }
  board.ToMove = record[ToMoveOffset];
  if (board.ToMove != modAI::White && board.ToMove != modAI::Black) {
    return Damaged(recordNumber, QStringLiteral("it names no side to move."));
  }
  board.WhiteCount = GetInt16(record, WhiteCountOffset);
  board.BlackCount = GetInt16(record, BlackCountOffset);
  // The counts are compared with the tally made above, so a negative or oversized stored count is
  // refused here too.
  if (board.WhiteCount != whites || board.BlackCount != blacks) {
    return Damaged(recordNumber, QStringLiteral("its disc counts do not match its squares."));
  }
  board.LastCol = GetInt16(record, LastColOffset);
  board.LastRow = GetInt16(record, LastRowOffset);
  if (board.LastCol < 0 || board.LastCol > 8 || board.LastRow < 0 || board.LastRow > 8) {
    return Damaged(recordNumber, QStringLiteral("its last move lies off the board."));
  }
  // An empty string means success; callers test it with isEmpty.
  return QString();
}

}  // namespace

QByteArray EncodeRecord(const modAI::Board& board) {
  QByteArray bytes(RecordSize, '\0');
  char* record = bytes.data();
  for (int row = 0; row <= 8; ++row) {
    for (int col = 0; col <= 8; ++col) record[CellOffset(col, row)] = board.Cells[col][row];
  }
  PutInt16(record, LastColOffset, board.LastCol);
  PutInt16(record, LastRowOffset, board.LastRow);
  record[ToMoveOffset] = board.ToMove;
  PutInt16(record, WhiteCountOffset, board.WhiteCount);
  PutInt16(record, BlackCountOffset, board.BlackCount);
  return bytes;
}

QByteArray Encode(const modAI::Board* boards, int count) {
  QByteArray bytes;
  bytes.reserve(qsizetype(count) * RecordSize);
  for (int i = 0; i < count; ++i) bytes += EncodeRecord(boards[i]);
  return bytes;
}

DecodeResult Decode(const QByteArray& bytes) {
  DecodeResult result;
  // Whole-number division drops a partial tail: 300 bytes give 2 records and 44 bytes unread.
  const qsizetype records = bytes.size() / RecordSize;
  if (records == 0) {
    result.error = QStringLiteral("The file holds no complete saved position.");
    return result;
  }
  // A file whose first record is no position is something else altogether.
  modAI::Board first;
  if (!DecodeRecord(bytes.constData(), 1, first).isEmpty()) {
    result.error = QStringLiteral("The file is not a saved game.");
    return result;
  }
  // Tested before the resize, so the size of the input cannot make the vector grow past
  // MaxRecords.
  if (records > MaxRecords) {
    result.error =
        QStringLiteral("The file holds more than %1 positions, more than a game can hold.")
            .arg(MaxRecords);
    return result;
  }
  result.boards.resize(static_cast<size_t>(records));
  result.boards[0] = first;
  for (qsizetype i = 1; i < records; ++i) {
    // Boards count from 0 but messages from 1: a fault in boards[4] is reported as position 5.
    const QString error = DecodeRecord(bytes.constData() + i * RecordSize, int(i) + 1,
                                       result.boards[static_cast<size_t>(i)]);
    if (!error.isEmpty()) {
      // The vector already holds decoded boards and a partly filled one, which must not reach the
      // caller.
      result.boards.clear();
      result.error = error;
      return result;
    }
  }
  result.ok = true;
  return result;
}

}  // namespace SavedGameFile
