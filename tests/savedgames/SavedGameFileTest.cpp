// The saved-game file format on its own: encoding, decoding and the checks
// that keep a damaged file out of the game.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "GamePositions.h"
#include "SavedGameFile.h"

using SavedGameFile::RecordSize;
using namespace savedgames_test;

namespace {

// char may be signed, so a byte of 0x80 or more would read as negative. The cast lets the tests
// compare with plain numbers from 0 to 255.
uint8_t At(const QByteArray& bytes, int offset) { return static_cast<uint8_t>(bytes[offset]); }

// The seed is fixed, so each table row damages the same records on every run.
QByteArray Records(int count) { return RandomRecords(7, count); }

// A square lies at 9 * row + column, with row 0 and column 0 as a border of zero bytes: D4 is
// column 4, row 4, so offset 40, and E5 is 9 * 5 + 5 = 50. After the squares come the last move's
// column (81) and row (83), the side to move (85), the white count (86) and the black count (88).
// The numbers are two bytes each. X is White and moves first, which is the 0x58 at offset 85.
TEST(SavedGameRecord, StartPositionMatchesTheDocumentedBytes) {
  const QByteArray record = SavedGameFile::EncodeRecord(modAI::NewBoard());
  ASSERT_EQ(record.size(), RecordSize);
  for (int offset = 0; offset < 81; ++offset) {
    const int col = offset % 9;
    const int row = offset / 9;
    char expected = modAI::Empty;
    if (col == 0 || row == 0) expected = '\0';
    if (offset == 40 || offset == 50) expected = 'O';  // D4, E5
    if (offset == 41 || offset == 49) expected = 'X';  // E4, D5
    EXPECT_EQ(record[offset], expected) << "offset " << offset;
  }
  EXPECT_EQ(record[10], '_');  // A1
  EXPECT_EQ(record[17], '_');  // H1
  EXPECT_EQ(record[73], '_');  // A8
  EXPECT_EQ(record[80], '_');  // H8
  for (int offset : {81, 82, 83, 84}) EXPECT_EQ(At(record, offset), 0) << offset;
  EXPECT_EQ(At(record, 85), 0x58);
  EXPECT_EQ(At(record, 86), 2);
  EXPECT_EQ(At(record, 87), 0);
  EXPECT_EQ(At(record, 88), 2);
  EXPECT_EQ(At(record, 89), 0);
  for (int offset = 90; offset < RecordSize; ++offset) EXPECT_EQ(At(record, offset), 0) << offset;
}

// The start position reads the same with columns and rows swapped, so only a position after a move
// can show which of them runs fastest. X on C4 turns the O on D4, which takes the counts from 2
// and 2 to 4 white and 1 black and passes the move to O.
TEST(SavedGameRecord, ColumnRunsFastestAndNumbersAreLittleEndian) {
  // C4 from the start: column 3, row 4 lands at 9 * 4 + 3, not 9 * 3 + 4.
  const modAI::Board board = Play(modAI::NewBoard(), 3, 4);
  const QByteArray record = SavedGameFile::EncodeRecord(board);
  EXPECT_EQ(record[39], 'X');
  EXPECT_EQ(record[31], '_');  // (4, 3) D3 stays empty
  EXPECT_EQ(At(record, 81), 3);
  EXPECT_EQ(At(record, 83), 4);
  EXPECT_EQ(record[85], 'O');
  EXPECT_EQ(At(record, 86), 4);
  EXPECT_EQ(At(record, 88), 1);

  // A real count never goes above 64, so its high byte is always zero. 0x0102 gives the two bytes
  // different values and shows their order. The board still has four white discs, so this relies
  // on the encoder writing the field as given instead of counting the squares.
  modAI::Board wide = board;
  wide.WhiteCount = 0x0102;
  const QByteArray wideRecord = SavedGameFile::EncodeRecord(wide);
  EXPECT_EQ(At(wideRecord, 86), 0x02);
  EXPECT_EQ(At(wideRecord, 87), 0x01);
}

TEST(SavedGameFile, WholeGamesSurviveEncodingAndDecoding) {
  const std::vector<modAI::Board> positions = RandomGamePositions(11, 3);
  // Encode gets a bare pointer and a count, so the list must hold at least MaxRecords boards or it
  // would read past the end.
  ASSERT_GE(positions.size(), size_t(SavedGameFile::MaxRecords));
  const QByteArray bytes = SavedGameFile::Encode(positions.data(), SavedGameFile::MaxRecords);
  ASSERT_EQ(bytes.size(), SavedGameFile::MaxRecords * RecordSize);
  const SavedGameFile::DecodeResult result = SavedGameFile::Decode(bytes);
  ASSERT_TRUE(result.ok) << result.error.toStdString();
  ASSERT_EQ(result.boards.size(), size_t(SavedGameFile::MaxRecords));
  for (size_t i = 0; i < result.boards.size(); ++i) {
    EXPECT_EQ(result.boards[i], positions[i]) << "record " << i + 1;
  }
}

// The bytes come from a function, so a case builds its file when it runs. The table itself is set
// up during static initialisation, when calling into the game code could be too early.
struct FileCase {
  const char* name;
  std::function<QByteArray()> bytes;
  int records;           // loaded records, or 0 when refused
  const char* errorHas;  // part of the refusal's text
};

// GoogleTest finds this overload by argument lookup and prints the case name. Without it a failure
// would show the struct as a dump of bytes.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class SavedGameFileCases : public ::testing::TestWithParam<FileCase> {};

// Both outcomes are checked in full: a loaded file carries no error text, and a refused one hands
// out no boards, not even the sound ones before the damage.
TEST_P(SavedGameFileCases, LoadsOrRefusesAsExpected) {
  const FileCase& c = GetParam();
  const SavedGameFile::DecodeResult result = SavedGameFile::Decode(c.bytes());
  if (c.records > 0) {
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.boards.size(), size_t(c.records));
    EXPECT_TRUE(result.error.isEmpty());
  } else {
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.boards.empty());
    EXPECT_TRUE(result.error.contains(QString::fromLatin1(c.errorHas)))
        << result.error.toStdString();
  }
}

// recordToBreak counts from 1, as the error messages do, and breakIt receives the offset of that
// record's first byte. Broken(3, 3, ...) passes 2 * RecordSize, so r + 80 is H8 of the third
// position.
QByteArray Broken(int records, int recordToBreak,
                  const std::function<void(QByteArray&, int)>& breakIt) {
  QByteArray bytes = Records(records);
  breakIt(bytes, (recordToBreak - 1) * RecordSize);
  return bytes;
}

// The rows fix the limits and the order of the checks. 100 records load and 101 do not, and a tail
// too short for a record is dropped. The last two rows damage H4 (9 * 4 + 8 = 44) in a file of 101
// records. Damage in the first record is reported before the excess count, but the count is
// reported before damage in the second. In BlackCountHighByte, setting offset 89 to 1 adds 256,
// which a reader of the low byte alone would miss.
const FileCase kFileCases[] = {
    {"Empty", [] { return QByteArray(); }, 0, "no complete"},
    {"ShorterThanOneRecord", [] { return Records(1).left(127); }, 0, "no complete"},
    {"OneRecord", [] { return Records(1); }, 1, ""},
    {"HundredRecords", [] { return Records(100); }, 100, ""},
    {"HundredAndOneRecords", [] { return Records(101); }, 0, "more than 100"},
    {"ShortTailIgnored", [] { return Records(3) + QByteArray(127, 'X'); }, 3, ""},
    {"HundredRecordsAndTail", [] { return Records(100) + QByteArray(60, '\0'); }, 100, ""},
    {"SquareLowerCase", [] { return Broken(3, 2, [](QByteArray& b, int r) { b[r + 39] = 'x'; }); },
     0, "Position 2"},
    {"SquareZeroByte", [] { return Broken(3, 3, [](QByteArray& b, int r) { b[r + 80] = '\0'; }); },
     0, "square H8"},
    {"SquareA1Unknown", [] { return Broken(2, 2, [](QByteArray& b, int r) { b[r + 10] = ' '; }); },
     0, "Position 2 is damaged: square A1 holds an unknown piece."},
    {"ToMoveZero", [] { return Broken(3, 3, [](QByteArray& b, int r) { b[r + 85] = '\0'; }); }, 0,
     "side to move"},
    {"ToMoveEmptySquareChar",
     [] { return Broken(2, 2, [](QByteArray& b, int r) { b[r + 85] = '_'; }); }, 0, "side to move"},
    {"WhiteCountOff",
     [] { return Broken(2, 2, [](QByteArray& b, int r) { b[r + 86] = char(b[r + 86] + 1); }); }, 0,
     "disc counts"},
    {"BlackCountHighByte", [] { return Broken(2, 2, [](QByteArray& b, int r) { b[r + 89] = 1; }); },
     0, "disc counts"},
    {"LastColNegative",
     [] { return Broken(2, 2, [](QByteArray& b, int r) { SetInt16LE(b, r + 81, -1); }); }, 0,
     "last move"},
    {"LastColNine",
     [] { return Broken(2, 2, [](QByteArray& b, int r) { SetInt16LE(b, r + 81, 9); }); }, 0,
     "last move"},
    {"LastRowNine",
     [] { return Broken(2, 2, [](QByteArray& b, int r) { SetInt16LE(b, r + 83, 9); }); }, 0,
     "last move"},
    {"LastRowEightAccepted",
     [] { return Broken(2, 1, [](QByteArray& b, int r) { SetInt16LE(b, r + 83, 8); }); }, 2, ""},
    {"BorderAndFillerBytesIgnored",
     [] {
       return Broken(2, 1, [](QByteArray& b, int r) {
         // 0 and 5 lie in the border row, 9, 18, 45 and 72 in the border column, and 90, 100 and
         // 127 behind the black count, whose last byte is 89.
         for (int o : {0, 5, 9, 18, 45, 72, 90, 100, 127}) b[r + o] = 'Q';
       });
     },
     2, ""},
    // A first record that is no position: whatever follows, no saved game.
    {"FirstSquareUnknown",
     [] { return Broken(3, 1, [](QByteArray& b, int r) { b[r + 10] = ' '; }); }, 0,
     "The file is not a saved game."},
    {"FirstToMoveZero", [] { return Broken(1, 1, [](QByteArray& b, int r) { b[r + 85] = '\0'; }); },
     0, "The file is not a saved game."},
    {"FirstCountOff",
     [] { return Broken(2, 1, [](QByteArray& b, int r) { b[r + 88] = char(b[r + 88] + 1); }); }, 0,
     "The file is not a saved game."},
    {"FirstLastMoveOff",
     [] { return Broken(2, 1, [](QByteArray& b, int r) { SetInt16LE(b, r + 81, 9); }); }, 0,
     "The file is not a saved game."},
    {"HundredAndOneFirstDamaged",
     [] { return Broken(101, 1, [](QByteArray& b, int r) { b[r + 44] = '?'; }); }, 0,
     "The file is not a saved game."},
    {"HundredAndOneLaterDamaged",
     [] { return Broken(101, 2, [](QByteArray& b, int r) { b[r + 44] = '?'; }); }, 0,
     "The file holds more than 100 positions, more than a game can hold."},
};

// GoogleTest accepts only letters, digits and underscores in these names and wants each one
// unique, so a new row's name must keep to that.
INSTANTIATE_TEST_SUITE_P(Table, SavedGameFileCases, ::testing::ValuesIn(kFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The two loops fill all 17 border bytes, 0 to 8 and then 9, 18 up to 72. The decoder must accept
// them, yet leave them out of the board it returns.
TEST(SavedGameFile, LoadedBoardsHoldZeroOutsideTheSquares) {
  QByteArray bytes = Records(1);
  for (int o = 0; o < 9; ++o) bytes[o] = 'X';
  for (int o = 9; o < 81; o += 9) bytes[o] = 'O';
  const SavedGameFile::DecodeResult result = SavedGameFile::Decode(bytes);
  ASSERT_TRUE(result.ok);
  for (int i = 0; i <= 8; ++i) {
    EXPECT_EQ(result.boards[0].Cells[i][0], '\0');
    EXPECT_EQ(result.boards[0].Cells[0][i], '\0');
  }
}

// What the window may rely on in any record it takes: an independent reading
// of the raw bytes.
bool RecordIsSound(const char* r) {
  int whites = 0;
  int blacks = 0;
  for (int row = 1; row <= 8; ++row) {
    for (int col = 1; col <= 8; ++col) {
      const char p = r[9 * row + col];
      if (p != '_' && p != 'X' && p != 'O') return false;
      whites += p == 'X';
      blacks += p == 'O';
    }
  }
  // Each byte becomes unsigned before the two are joined, or a low byte of 0x80 or more would
  // spread its sign over the high one. The outer int16_t brings the sign back: FF FF gives -1,
  // which the range checks below refuse.
  auto int16 = [r](int o) { return int(int16_t(uint8_t(r[o]) | (uint8_t(r[o + 1]) << 8))); };
  return (r[85] == 'X' || r[85] == 'O') && int16(86) == whites && int16(88) == blacks &&
         int16(81) >= 0 && int16(81) <= 8 && int16(83) >= 0 && int16(83) <= 8;
}

// The division drops an incomplete tail, so three records and 60 more bytes count as three. An
// empty file gives 0 and is unsound.
bool FileIsSound(const QByteArray& bytes) {
  const qsizetype records = bytes.size() / RecordSize;
  if (records < 1 || records > SavedGameFile::MaxRecords) return false;
  for (qsizetype i = 0; i < records; ++i) {
    if (!RecordIsSound(bytes.constData() + i * RecordSize)) return false;
  }
  return true;
}

// Decode and FileIsSound must agree on every damaged file, in both directions. The records are
// drawn from the pool at random, so a file need not be a possible sequence of moves: each record
// is judged alone.
TEST(SavedGameFile, RandomlyDamagedFilesAreLoadedWholeOrRefused) {
  const std::vector<modAI::Board> pool = RandomGamePositions(2024, 4);
  // The standard fixes the numbers mt19937 yields for a seed, while those of its distributions may
  // differ between libraries. Seed and % together let a failing case be repeated by its number.
  std::mt19937 random(20240611);
  int loaded = 0;
  int refused = 0;
  for (int n = 0; n < 3000; ++n) {
    // Every tenth file has 95 to 101 records, so some cross the limit of 100. The others have 1 to
    // 12.
    const int count = n % 10 == 0 ? 95 + int(random() % 7) : 1 + int(random() % 12);
    QByteArray bytes;
    for (int i = 0; i < count; ++i) {
      bytes += SavedGameFile::EncodeRecord(pool[random() % pool.size()]);
    }
    const int mutations = 1 + int(random() % 3);
    for (int m = 0; m < mutations; ++m) DamageRandomly(bytes, random);

    const SavedGameFile::DecodeResult result = SavedGameFile::Decode(bytes);
    ASSERT_EQ(result.ok, FileIsSound(bytes)) << "case " << n << ": " << result.error.toStdString();
    if (result.ok) {
      ++loaded;
      ASSERT_EQ(qsizetype(result.boards.size()), bytes.size() / RecordSize) << "case " << n;
      // Damage in a border byte is accepted but not kept by the board, so encoding the board again
      // need not give the raw bytes back. AsLoaded supplies the bytes to compare with.
      const QByteArray loadedBytes = AsLoaded(bytes);
      for (size_t i = 0; i < result.boards.size(); ++i) {
        ASSERT_EQ(SavedGameFile::EncodeRecord(result.boards[i]),
                  loadedBytes.mid(qsizetype(i) * RecordSize, RecordSize))
            << "case " << n << " record " << i + 1;
      }
    } else {
      ++refused;
      ASSERT_TRUE(result.boards.empty()) << "case " << n;
      ASSERT_FALSE(result.error.isEmpty()) << "case " << n;
    }
  }
  // Both outcomes must be well represented for the run to mean anything.
  EXPECT_GT(loaded, 300);
  EXPECT_GT(refused, 300);
}

}  // namespace
