#pragma once
// Positions for the saved-game tests, made with the engine's own rules.

#include <QByteArray>
#include <random>
#include <vector>

#include "SavedGameFile.h"
#include "TestBoards.h"
#include "modAI.h"

namespace savedgames_test {

using test_support::Play;
using test_support::RandomGamePositions;

// count sound records, the positions of two random games (made from seed)
// over and over.
inline QByteArray RandomRecords(unsigned seed, int count) {
  const std::vector<modAI::Board> positions = RandomGamePositions(seed, 2);
  QByteArray bytes;
  for (int i = 0; i < count; ++i)
    bytes += SavedGameFile::EncodeRecord(positions[size_t(i) % positions.size()]);
  return bytes;
}

// The whole records of a file as the program holds them once loaded: row 0,
// column 0 and the filler zero, a shorter tail dropped.
inline QByteArray AsLoaded(const QByteArray& file) {
  const int size = SavedGameFile::RecordSize;
  QByteArray out = file.left(file.size() / size * size);
  for (qsizetype base = 0; base < out.size(); base += size) {
    for (int i = 0; i <= 8; ++i) {
      out[base + i] = '\0';
      out[base + 9 * i] = '\0';
    }
    for (int o = 90; o < size; ++o) out[base + o] = '\0';
  }
  return out;
}

inline void SetInt16LE(QByteArray& bytes, int offset, int value) {
  bytes[offset] = static_cast<char>(value & 0xFF);
  bytes[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// One random change to a file of records: a byte, a square, a square with
// its counts (which keeps the record sound), ToMove, the last move, a count,
// the unchecked border and filler, a cut or an appended tail.
inline void DamageRandomly(QByteArray& bytes, std::mt19937& random) {
  auto pick = [&random](int n) { return int(random() % unsigned(n)); };
  const int records = int(bytes.size() / SavedGameFile::RecordSize);
  const int base = records > 0 ? pick(records) * SavedGameFile::RecordSize : 0;
  const char pieces[] = {'_', 'X', 'O', '\0', 'x', char(pick(256))};
  switch (pick(9)) {
    case 0:  // any byte
      if (!bytes.isEmpty()) bytes[pick(int(bytes.size()))] = char(pick(256));
      break;
    case 1:  // a square
      if (records > 0) bytes[base + 9 * (1 + pick(8)) + 1 + pick(8)] = pieces[pick(6)];
      break;
    case 2: {  // a square changed with its counts, which keeps the record sound
      if (records == 0) break;
      const int o = base + 9 * (1 + pick(8)) + 1 + pick(8);
      auto count = [&bytes](int at, int delta) {
        SetInt16LE(bytes, at, int16_t(uint8_t(bytes[at]) | (uint8_t(bytes[at + 1]) << 8)) + delta);
      };
      if (bytes[o] == 'X') count(base + 86, -1);
      if (bytes[o] == 'O') count(base + 88, -1);
      bytes[o] = pieces[pick(3)];
      if (bytes[o] == 'X') count(base + 86, +1);
      if (bytes[o] == 'O') count(base + 88, +1);
      break;
    }
    case 3:
      if (records > 0) bytes[base + 85] = pieces[pick(6)];
      break;
    case 4:
      if (records > 0) SetInt16LE(bytes, base + (pick(2) == 0 ? 81 : 83), pick(13) - 2);
      break;
    case 5:
      if (records > 0) SetInt16LE(bytes, base + (pick(2) == 0 ? 86 : 88), pick(70) - 3);
      break;
    case 6: {  // row 0, column 0 and filler, which are not looked at
      if (records == 0) break;
      const int where = pick(3);
      const int o = where == 0 ? pick(9) : where == 1 ? 9 * pick(9) : 90 + pick(38);
      bytes[base + o] = char(pick(256));
      break;
    }
    case 7:
      bytes.truncate(pick(int(bytes.size()) + 1));
      break;
    default:
      bytes += QByteArray(pick(3) * SavedGameFile::RecordSize + pick(SavedGameFile::RecordSize),
                          char(pick(256)));
      break;
  }
}

}  // namespace savedgames_test
