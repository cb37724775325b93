// What the player reads when a load or a save is refused: a file that is no
// saved game at all, a game damaged further on, a save through a link into a
// folder that is not there.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <functional>
#include <random>

#include "WindowFixture.h"

using namespace savedgames_test;
using SavedGameFile::RecordSize;

namespace {

// The pixels of a new QImage are undefined until filled, so the fill makes the file the same on
// every run. A BMP file starts with the letters BM, which fall on the border bytes 0 and 1 that
// the decoder ignores. The refusal has to come from what lies further on.
QByteArray Bitmap(int side) {
  QImage image(side, side, QImage::Format_RGB32);
  image.fill(QColor(40, 120, 60));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return bytes;
}

// The seed fixes the content. A random byte is a valid square in 3 of 256 cases, and a record
// needs 64 such squares in a row of checks, so these bytes cannot realistically pass as a
// position.
QByteArray RandomBytes(unsigned seed, int size) {
  std::mt19937 random(seed);
  QByteArray bytes(size, '\0');
  for (char& b : bytes) b = char(random());
  return bytes;
}

// The array is taken by value, so the change is made to a copy. The offset counts from the start
// of the file: 5 * RecordSize + 85 is the side to move of position 6.
QByteArray Damaged(QByteArray bytes, int offset, char value) {
  bytes[offset] = value;
  return bytes;
}

// The name is used only for SCOPED_TRACE and may therefore contain spaces.
struct RefusedFile {
  const char* name;
  std::function<QByteArray()> bytes;
  const char* reason;  // the message's second line
};

const char kNotASavedGame[] = "The file is not a saved game.";

// The first record decides whether the file counts as a saved game at all. Only after that do the
// limit of 100 and a damaged later position get messages of their own. An empty file has no first
// record to judge, so it gets a third kind of message. The lower-case 'o' shows that the side to
// move must match exactly.
const RefusedFile kRefusedFiles[] = {
    {"a small bitmap", [] { return Bitmap(16); }, kNotASavedGame},
    // More than a game's worth of bytes, so the count is no reason either.
    {"a large bitmap", [] { return Bitmap(100); }, kNotASavedGame},
    {"random bytes", [] { return RandomBytes(1, 3000); }, kNotASavedGame},
    {"many random bytes", [] { return RandomBytes(2, 40000); }, kNotASavedGame},
    {"a text file", [] { return QByteArray("[Main]\nSound=True\n").repeated(20); },
     kNotASavedGame},
    {"an empty file", [] { return QByteArray(); }, "The file holds no complete saved position."},
    // H4 of the second record.
    {"a game damaged at position 2",
     [] { return Damaged(RandomRecords(3, 6), RecordSize + 44, '?'); },
     "Position 2 is damaged: square H4 holds an unknown piece."},
    {"a game damaged at its last position",
     [] { return Damaged(RandomRecords(3, 6), 5 * RecordSize + 85, 'o'); },
     "Position 6 is damaged: it names no side to move."},
    {"more than 100 positions", [] { return RandomRecords(3, 101); },
     "The file holds more than 100 positions, more than a game can hold."},
};

class SavedGameMessages : public WindowTest {
 protected:
  // A failed ASSERT leaves only this helper, not the test that called it. The file is flushed and
  // closed when it goes out of scope, so the load that follows sees all of the bytes.
  void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
  }
  // The one message shown, with the critical icon.
  std::string OnlyMessage() const {
    // ASSERT macros need a function that returns void, so the count is checked with EXPECT, and
    // the test for an empty list keeps boxes[0] from being read when nothing was shown.
    EXPECT_EQ(boxes.size(), 1u);
    if (boxes.empty()) return std::string();
    EXPECT_EQ(boxes[0].icon, platform::MsgIcon::Critical);
    return boxes[0].text.toStdString();
  }
};

TEST_F(SavedGameMessages, EachRefusedFileGetsItsOwnReason) {
  // The game's positions start at History[1], and HistoryLast is both the last index and their
  // number. The bytes are taken once, since no load in the loop may change them.
  const QByteArray history = SavedGameFile::Encode(&modAI::History[1], modAI::HistoryLast);
  int n = 0;
  for (const RefusedFile& c : kRefusedFiles) {
    SCOPED_TRACE(c.name);
    const QString path = Path(QStringLiteral("file%1.sav").arg(n++));
    WriteAll(path, c.bytes());
    // The fixture collects every message shown, so the list is emptied before each load or the
    // count of one would fail from the second file on.
    boxes.clear();
    chosenFile = path;
    window->btnLoad_Click();
    // Passing both strings to a single arg call fills them in together, so a percent sign in the
    // path cannot be taken for the second placeholder.
    EXPECT_EQ(OnlyMessage(), QStringLiteral("The game could not be loaded from \"%1\".\n%2")
                                 .arg(QDir::toNativeSeparators(path), QString::fromUtf8(c.reason))
                                 .toStdString());
    EXPECT_EQ(SavedGameFile::Encode(&modAI::History[1], modAI::HistoryLast), history);
  }
}

struct LinkCase {
  const char* name;
  std::function<void(const QDir& dir)> make;  // makes "game.sav" in dir
  const char* folder;                          // the folder the message names, in dir
  const char* reason;                          // with %1 for that folder
};

// A link can be made to a target that does not exist. A relative target is kept as written and is
// resolved from the folder that holds the link, not from the working directory.
void Link(const QString& target, const QString& link) {
  ASSERT_TRUE(QFile::link(target, link)) << link.toStdString();
}

const char kMissingFolder[] = "The link leads into the folder \"%1\", which does not exist.";

// No case creates the folder "gone". The message must name the folder at the end of the whole
// chain, not the one the chosen path lies in.
const LinkCase kLinkCases[] = {
    {"an absolute link",
     [](const QDir& d) { Link(d.filePath("gone/game.sav"), d.filePath("game.sav")); }, "gone",
     kMissingFolder},
    {"a relative link", [](const QDir& d) { Link("gone/deeper/game.sav", d.filePath("game.sav")); },
     "gone/deeper", kMissingFolder},
    {"a chain of links",
     [](const QDir& d) {
       Link(d.filePath("middle.sav"), d.filePath("game.sav"));
       Link(d.filePath("gone/game.sav"), d.filePath("middle.sav"));
     },
     "gone", kMissingFolder},
    {"a link into a file",
     [](const QDir& d) {
       // Opening for writing creates an empty file, so the folder part of the link's target exists
       // but is a file. That calls for a different reason than a missing folder.
       QFile plain(d.filePath("plain"));
       ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
       Link(d.filePath("plain/game.sav"), d.filePath("game.sav"));
     },
     "plain", "\"%1\" is not a folder."},
};

TEST_F(SavedGameMessages, ASaveThroughALinkNamesTheFolderTheLinkLeadsInto) {
  int n = 0;
  for (const LinkCase& c : kLinkCases) {
    SCOPED_TRACE(c.name);
    const QDir folder(Path(QString::number(n++)));
    // mkpath(".") creates the folder that the QDir stands for. Each case has its own, so the
    // game.sav links do not collide.
    ASSERT_TRUE(folder.mkpath("."));
    // The ASSERTs in make and Link end only those functions. The wrapper ends the test too, before
    // it saves through a link that was never made.
    ASSERT_NO_FATAL_FAILURE(c.make(folder));
    const QString path = folder.filePath("game.sav");
    boxes.clear();
    chosenFile = path;
    window->btnSave_Click();
    const QString named = QDir::toNativeSeparators(folder.filePath(QString::fromUtf8(c.folder)));
    EXPECT_EQ(OnlyMessage(), QStringLiteral("The game could not be saved to \"%1\".\n%2")
                                 .arg(QDir::toNativeSeparators(path),
                                      QString::fromUtf8(c.reason).arg(named))
                                 .toStdString());
    // A save that replaced the chosen name would leave a regular file here. isSymLink is true for
    // a link without a target as well, where exists would be false.
    EXPECT_TRUE(QFileInfo(path).isSymLink());
  }
}

}  // namespace
