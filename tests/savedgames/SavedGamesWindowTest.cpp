// Save Game and Load Game through the main window: the dialogs, the file
// written, the game rebuilt, and every way a save or a load can fail.
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <random>

#include "WindowFixture.h"

using namespace savedgames_test;
using SavedGameFile::RecordSize;

namespace {

// A file that cannot be opened gives the same empty array as an empty file. That is enough here,
// because each caller expects content.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening with WriteOnly cuts an existing file to nothing first, so a test may reuse one path and
// still have only the current bytes in it.
void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// This covers every position of the game, whichever one is on show. After three moves HistoryLast
// is 4, the start and three more, and the result has four records.
QByteArray HistoryBytes() { return SavedGameFile::Encode(&modAI::History[1], modAI::HistoryLast); }

// Everything a refused load must leave as it was.
struct GameState {
  // The position on show is kept apart from the history, since after an undo it is not the last
  // one.
  QByteArray current;
  QByteArray history;
  int16_t pos = 0;
  int16_t last = 0;
  bool undo = false;
  bool redo = false;
  bool movePlayed = false;
  QImage board;
  std::vector<std::pair<int, int>> offered;
};

class SavedGames : public WindowTest {
 protected:
  // The values are matched to the fields of GameState by their order, so a new field must go into
  // the same place in both. copy() takes the pixels themselves, so later painting on the board
  // cannot reach the snapshot.
  GameState Capture() const {
    return {SavedGameFile::EncodeRecord(modAI::CurrentBoard),
            HistoryBytes(),
            modAI::HistoryPos,
            modAI::HistoryLast,
            window->btnUndo->isEnabled(),
            window->btnRedo->isEnabled(),
            window->MovePlayed,
            window->picBoard->image().copy(),
            Offered()};
  }
  // EXPECT is used throughout, so one run reports everything that a refused load or a cancelled
  // dialog has changed.
  void ExpectUnchanged(const GameState& before) const {
    const GameState now = Capture();
    EXPECT_EQ(now.current, before.current);
    EXPECT_EQ(now.history, before.history);
    EXPECT_EQ(now.pos, before.pos);
    EXPECT_EQ(now.last, before.last);
    EXPECT_EQ(now.undo, before.undo);
    EXPECT_EQ(now.redo, before.redo);
    EXPECT_EQ(now.movePlayed, before.movePlayed);
    EXPECT_TRUE(now.board == before.board);
    EXPECT_EQ(now.offered, before.offered);
  }
  void ExpectWindowReady() const {
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(window->cursor().shape(), platform::PointerShape(0));
  }
  // A saved-games dialog as shown: its kind, title and flags, the rest fixed.
  static void ExpectGameDialog(const ShownDialog& shown, bool save, const char* title,
                               uint32_t flags) {
    const platform::CommonDialog& d = shown.properties;
    EXPECT_EQ(shown.save, save);
    EXPECT_EQ(d.DialogTitle, title);
    EXPECT_EQ(d.Filter, "Saved Games (*.sav)|*.SAV");
    EXPECT_EQ(d.FilterIndex, 1);
    EXPECT_TRUE(d.FileName.isEmpty());
    // With CancelError set, the dialog reports a cancel as an error, and the window has to tell it
    // from a real one by its number.
    EXPECT_TRUE(d.CancelError);
    EXPECT_EQ(d.Flags, flags);
  }
  void ExpectOneError(const QString& textPart) const {
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Vornelle Reversi");
    EXPECT_EQ(boxes[0].icon, platform::MsgIcon::Critical);
    EXPECT_EQ(boxes[0].buttons, platform::MsgButtons::Ok);
    EXPECT_TRUE(boxes[0].text.contains(textPart)) << boxes[0].text.toStdString();
  }
  // chosenFile is the name the dialog will hand back, so it must be set before the click. It stays
  // set for later dialogs until a test changes or clears it.
  void Save(const QString& path) {
    chosenFile = path;
    window->btnSave_Click();
  }
  void Load(const QString& path) {
    chosenFile = path;
    window->btnLoad_Click();
  }
  // QDir sorts by name unless told otherwise, so two listings of an unchanged folder compare
  // equal.
  QStringList Listing() const {
    return QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
  }
};

// A new game already has one position in its history, so saving before any move writes a single
// record.
TEST_F(SavedGames, SaveAtStartWritesTheStartRecordThroughTheSaveDialog) {
  Save(Path("start.sav"));

  ASSERT_EQ(dialogs.size(), 1u);
  ExpectGameDialog(dialogs[0], true, "Select Game to Save", 6u);

  EXPECT_EQ(ReadAll(Path("start.sav")), SavedGameFile::EncodeRecord(modAI::NewBoard()));
  EXPECT_EQ(window->GameFileName, Path("start.sav"));
  EXPECT_TRUE(boxes.empty());
  ExpectWindowReady();
}

TEST_F(SavedGames, ASavedGameLoadsBackWithItsHistoryAndButtons) {
  for (int i = 0; i < 3; ++i) PlayFirstLegalMove();
  ASSERT_EQ(modAI::HistoryLast, 4);
  const QByteArray played = HistoryBytes();
  Save(Path("three.sav"));
  EXPECT_EQ(ReadAll(Path("three.sav")), played);
  ASSERT_EQ(played.size(), 4 * RecordSize);

  // Stepped back two positions: every position is still saved.
  window->btnUndo_Click();
  window->btnUndo_Click();
  const QByteArray shownAtSave = SavedGameFile::EncodeRecord(modAI::CurrentBoard);
  Save(Path("back.sav"));
  EXPECT_EQ(ReadAll(Path("back.sav")), played);

  window->FrameBoard();
  // The flag must be set beforehand, or finding it cleared after the load would prove nothing.
  ASSERT_TRUE(window->MovePlayed);
  // The events so far are dropped so that the refreshes counted below belong to the load alone.
  events.clear();
  Load(Path("back.sav"));

  // The two saves above opened the first two dialogs, so the load's is the third, at index 2.
  ASSERT_EQ(dialogs.size(), 3u);
  ExpectGameDialog(dialogs[2], false, "Select Saved Game to Open", 0x1000u);

  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(modAI::HistoryPos, 4);
  EXPECT_EQ(modAI::HistoryLast, 4);
  EXPECT_EQ(HistoryBytes(), played);
  // A load ends at the last position, not at the one that was on show when the game was saved. The
  // file does not record that one.
  EXPECT_EQ(SavedGameFile::EncodeRecord(modAI::CurrentBoard), played.right(RecordSize));
  EXPECT_TRUE(window->btnUndo->isEnabled());
  EXPECT_FALSE(window->btnRedo->isEnabled());
  EXPECT_FALSE(window->MovePlayed);
  EXPECT_GE(Count("refresh"), 4);  // each position shown as it is replayed
  // Squares are 52 pixels wide, so column 3 runs from 104 to 156 and its centre is 52 * 3 - 26 =
  // 130. The last move's mark must be red five pixels to the right of the centre and five above
  // it.
  const int cx = 52 * modAI::CurrentBoard.LastCol - 26;
  const int cy = 52 * modAI::CurrentBoard.LastRow - 26;
  EXPECT_EQ(Pixel(cx + 5, cy), Red);
  EXPECT_EQ(Pixel(cx, cy - 5), Red);
  EXPECT_EQ(Offered(), LegalSquares());
  ExpectWindowReady();

  // Two steps back from the end reach the position on show at the save, which proves that the
  // loaded history can be walked and not only compared.
  window->btnUndo_Click();
  window->btnUndo_Click();
  EXPECT_EQ(SavedGameFile::EncodeRecord(modAI::CurrentBoard), shownAtSave);
}

struct NameCase {
  const char* chosen;
  const char* written;
};

// A load shows the last position and offers its moves, whoever is to play
// them; it neither announces a finished game nor starts the turn loop.
TEST_F(SavedGames, ALoadedGameIsShownButNotContinued) {
  const std::vector<modAI::Board> played = RandomGamePositions(31, 1);
  // The first case needs a last position without a move, so the generated game is checked for that
  // before it is used.
  ASSERT_EQ(modAI::GetMoveList(played.back()).Count, 0);
  const modAI::Board toBlack = Play(modAI::NewBoard(), 3, 4);
  // The first game is only the last 12 positions of a longer one, so a file need not begin with
  // the start position. In the second it is O's turn, and with Black set to "Computer" a load that
  // went on with the turn would set the computer thinking.
  const struct {
    const char* name;
    std::vector<modAI::Board> game;
    const char* status;
  } cases[] = {
      {"finished game", {played.end() - 12, played.end()}, "Game Over"},
      {"computer to move", {modAI::NewBoard(), toBlack}, "Black to Move"},
  };
  int modals = 0;
  // The hook counts modal dialogs for as long as it lives, so an announced end of the game would
  // show up as a count above zero.
  const test_support::ScopedModalHook modal([&modals](QDialog&) { ++modals; });
  modAI::BlackPlayer = "Computer";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window->FrameBoard();
    PlayFirstLegalMove();  // a move was played: a game end would be announced
    ASSERT_TRUE(window->MovePlayed);
    modals = 0;
    const QString path = Path(QStringLiteral("%1.sav").arg(c.name));
    WriteAll(path, SavedGameFile::Encode(c.game.data(), int(c.game.size())));
    Load(path);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(modals, 0);
    EXPECT_EQ(window->lblStatus->text().toStdString(), c.status);
    EXPECT_EQ(modAI::HistoryLast, int(c.game.size()));
    EXPECT_EQ(modAI::CurrentBoard, c.game.back());
    EXPECT_EQ(Offered(), LegalSquares());
    EXPECT_FALSE(modAI::Thinking);
  }
}

TEST_F(SavedGames, SavExtensionIsAddedOnlyToNamesWithoutAnyDot) {
  ASSERT_TRUE(QDir(dir.path()).mkdir("a.b"));
  // The whole path is searched for a dot, not just the file name. That is why "a.b/game" keeps its
  // name without an extension, and why the folder a.b must exist for that save to work.
  const NameCase cases[] = {
      {"game", "game.sav"}, {"game.txt", "game.txt"}, {"a.b/game", "a.b/game"}};
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.chosen);
    Save(Path(c.chosen));
    EXPECT_EQ(window->GameFileName, Path(c.written));
    EXPECT_EQ(ReadAll(Path(c.written)).size(), RecordSize);
  }
  EXPECT_FALSE(QFile::exists(Path("game")));
  EXPECT_FALSE(QFile::exists(Path("a.b/game.sav")));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(SavedGames, ACompletedNameThatExistsIsReplacedOnlyAfterYes) {
  // The content only has to differ from a saved game, so that any write to the file shows.
  const QByteArray earlier(3 * RecordSize, 'Z');
  WriteAll(Path("game.sav"), earlier);
  // A marker value: after the answer No, the window must not have taken on the refused name.
  window->GameFileName = "before";

  answer = platform::MsgAnswer::No;
  Save(Path("game"));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "game.sav already exists.\nDo you want to replace it?");
  EXPECT_EQ(boxes[0].caption, "Vornelle Reversi");
  EXPECT_EQ(boxes[0].icon, platform::MsgIcon::Warning);
  EXPECT_EQ(boxes[0].buttons, platform::MsgButtons::YesNo);
  EXPECT_EQ(ReadAll(Path("game.sav")), earlier);
  EXPECT_EQ(window->GameFileName, "before");

  answer = platform::MsgAnswer::Yes;
  // The dialog was given "game" and cannot have asked about "game.sav", so the window asks by
  // itself. The boxes are not cleared between the two saves: a total of two means one more
  // question and no error.
  Save(Path("game"));
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_EQ(ReadAll(Path("game.sav")), HistoryBytes());
}

TEST_F(SavedGames, SavingOverALongerFileLeavesExactlyTheGame) {
  // The old file is longer than the new game and ends in part of a record. After one move the game
  // has two records, and none of the old bytes may remain behind them.
  WriteAll(Path("old.sav"), QByteArray(7 * RecordSize + 5, 'Z'));
  PlayFirstLegalMove();
  Save(Path("old.sav"));  // the dialog itself asked about this name
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(ReadAll(Path("old.sav")), HistoryBytes());
  EXPECT_EQ(ReadAll(Path("old.sav")).size(), 2 * RecordSize);
}

TEST_F(SavedGames, CancelInEitherDialogIsSilentAndChangesNothing) {
  PlayFirstLegalMove();
  const GameState before = Capture();
  chosenFile.clear();
  // With this number the dialog error stands for a cancel, so neither button may show a message,
  // and no file may appear in the folder.
  dialogError = platform::CommonDialog::CancelErrorNumber;
  window->btnSave_Click();
  window->btnLoad_Click();
  EXPECT_EQ(dialogs.size(), 2u);
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(Listing().isEmpty());
  ExpectUnchanged(before);
}

TEST_F(SavedGames, AFailingDialogIsReportedWithTheDefaultPointer) {
  // Override cursors form a stack, and restoring once would uncover the second wait cursor. With
  // two pushed, a null result shows that the window removed them all before it reported the error.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  dialogError = 1;
  dialogErrorText = "The dialog could not open.";
  window->btnLoad_Click();
  ExpectOneError("The dialog could not open.");
  EXPECT_EQ(boxes[0].text, "The dialog could not open.");
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(window->GameFileName.isEmpty());
}

TEST_F(SavedGames, AFailedSaveIsReportedAndKeepsTheEarlierFile) {
  WriteAll(Path("plain"), "not a folder");
  // A name one short of the limit: the replacement written beside it cannot be named.
  const QString longName = QString(251, QLatin1Char('g')) + ".sav";
  const QByteArray earlier = QByteArray(2 * RecordSize, 'E');
  WriteAll(Path(longName), earlier);
  ASSERT_EQ(mkfifo(QFile::encodeName(Path("fifo.sav")), 0600), 0);
  ASSERT_TRUE(QDir().mkdir(Path("folder.sav")));
  // Taken after the setup and compared after each save, this shows that a failed save leaves no
  // extra file behind.
  const QStringList listing = Listing();

  // Every text contains the empty string, so the last case checks only the path and "could not be
  // saved". The system's wording may vary.
  const std::pair<QString, const char*> cases[] = {
      {QStringLiteral("plain/game.sav"), "is not a folder"},
      {QStringLiteral("missing/game.sav"), "The folder does not exist."},
      {QStringLiteral("fifo.sav"), "It is not a regular file."},
      {QStringLiteral("folder.sav"), "It is a folder, not a file."},
      {longName, ""}};  // the reason is the system's
  for (const auto& [name, reason] : cases) {
    SCOPED_TRACE(name.toStdString());
    boxes.clear();
    alarm(10);  // a save that opens the FIFO ends the test instead of hanging it
    Save(Path(name));
    alarm(0);
    ExpectOneError(QDir::toNativeSeparators(Path(name)));
    EXPECT_TRUE(boxes[0].text.contains("could not be saved"));
    EXPECT_TRUE(boxes[0].text.contains(reason)) << boxes[0].text.toStdString();
    ExpectWindowReady();
    EXPECT_EQ(Listing(), listing);
  }
  EXPECT_EQ(ReadAll(Path(longName)), earlier);
  EXPECT_EQ(ReadAll(Path("plain")), "not a folder");
  // lstat looks at the name without opening it, as opening a FIFO could block. It must still be a
  // FIFO and not have been replaced by a regular file.
  struct stat fifo {};
  ASSERT_EQ(lstat(QFile::encodeName(Path("fifo.sav")), &fifo), 0);
  EXPECT_TRUE(S_ISFIFO(fifo.st_mode));
}

struct BadFile {
  const char* name;
  std::function<void(const QString& path)> make;  // nothing: the path is missing
  // An empty reason matches any message. Files damaged inside leave it out, so for them only the
  // path and "could not be loaded" are checked.
  const char* reason = "";
};

// A name in the test folder for a device.
void LinkTo(const char* device, const QString& path) {
  ASSERT_TRUE(QFile::link(QString::fromLatin1(device), path));
}

// The same seed gives the same records on each call, which lets a test write them and later
// compare with a second call.
QByteArray GoodRecords(int count) { return RandomRecords(5, count); }

// The first five cases are refused for what the path is, the rest for what the file holds. The
// devices are reached through links, so the check has to judge the target and not the link. It
// also has to come before any reading: /dev/zero never ends, and a FIFO without a writer blocks.
const BadFile kBadFiles[] = {
    {"missing file", nullptr, "The file does not exist."},
    {"a folder", [](const QString& p) { ASSERT_TRUE(QDir().mkdir(p)); },
     "It is a folder, not a file."},
    {"a FIFO", [](const QString& p) { ASSERT_EQ(mkfifo(QFile::encodeName(p), 0600), 0); },
     "It is not a regular file."},
    {"endless zeros", [](const QString& p) { LinkTo("/dev/zero", p); },
     "It is not a regular file."},
    {"the null device", [](const QString& p) { LinkTo("/dev/null", p); },
     "It is not a regular file."},
    {"no whole record", [](const QString& p) { WriteAll(p, QByteArray(100, '_')); }},
    {"empty", [](const QString& p) { WriteAll(p, QByteArray()); }},
    {"101 records", [](const QString& p) { WriteAll(p, GoodRecords(101)); }},
    {"unknown piece in the last record",
     [](const QString& p) {
       QByteArray b = GoodRecords(5);
       // Offset 44 is H4, here in the fifth and last record, so the four sound records before it
       // must not reach the game.
       b[4 * RecordSize + 44] = '?';
       WriteAll(p, b);
     }},
    {"no side to move",
     [](const QString& p) {
       QByteArray b = GoodRecords(3);
       b[RecordSize + 85] = 'o';
       WriteAll(p, b);
     }},
    {"wrong count",
     [](const QString& p) {
       QByteArray b = GoodRecords(2);
       // This is the low byte of the first record's black count. The case relies on that record
       // not having exactly three black discs, so check it when the seed changes.
       b[88] = 3;
       WriteAll(p, b);
     }},
    {"last move off the board",
     [](const QString& p) {
       QByteArray b = GoodRecords(2);
       // This is the row of the second record's last move. 8 is the highest row accepted.
       b[RecordSize + 83] = 9;
       WriteAll(p, b);
     }},
};

TEST_F(SavedGames, ARefusedLoadLeavesTheGameExactlyAsItWas) {
  // Two moves and one undo leave position 2 of 3 on show. Undo and Redo are both enabled, and the
  // current position differs from the last, so a load that reset any of these would be noticed.
  PlayFirstLegalMove();
  PlayFirstLegalMove();
  window->btnUndo_Click();  // Undo and Redo both enabled
  ASSERT_TRUE(window->btnRedo->isEnabled());
  int n = 0;
  for (const BadFile& bad : kBadFiles) {
    SCOPED_TRACE(bad.name);
    const QString path = Path(QStringLiteral("bad%1.sav").arg(n++));
    if (bad.make) bad.make(path);
    // The state is captured again for each file, just before the load it belongs to.
    const GameState before = Capture();
    boxes.clear();
    alarm(10);  // a load that blocks ends the test instead of hanging it
    Load(path);
    alarm(0);
    // The helper's ASSERT would end only the helper. The wrapper also stops the test here when no
    // box was shown, before boxes[0] is read below.
    ASSERT_NO_FATAL_FAILURE(ExpectOneError(QDir::toNativeSeparators(path)));
    EXPECT_TRUE(boxes[0].text.contains("could not be loaded"));
    EXPECT_TRUE(boxes[0].text.contains(bad.reason)) << boxes[0].text.toStdString();
    ExpectUnchanged(before);
    ExpectWindowReady();
  }
}

// The same kind of damage as in the format's own test, but taken through the window: a file either
// becomes the whole game or leaves everything untouched. A loaded file stays as the game for the
// next round, so the state to compare with is captured anew in each one.
TEST_F(SavedGames, RandomlyDamagedFilesLoadWholeOrLeaveTheGameAlone) {
  const std::vector<modAI::Board> pool = RandomGamePositions(99, 2);
  std::mt19937 random(4711);
  PlayFirstLegalMove();
  int loaded = 0;
  int refused = 0;
  for (int n = 0; n < 60; ++n) {
    QByteArray bytes;
    const int count = 1 + int(random() % 4);
    for (int i = 0; i < count; ++i)
      bytes += SavedGameFile::EncodeRecord(pool[random() % pool.size()]);
    DamageRandomly(bytes, random);
    WriteAll(Path("random.sav"), bytes);
    const GameState before = Capture();
    boxes.clear();
    Load(Path("random.sav"));
    ASSERT_LE(boxes.size(), 1u);
    // No message means that the file was loaded. The history must then equal what the damaged
    // bytes stand for, with the last position on show.
    if (boxes.empty()) {
      ++loaded;
      ASSERT_EQ(HistoryBytes(), AsLoaded(bytes)) << "case " << n;
      ASSERT_EQ(modAI::HistoryPos, modAI::HistoryLast);
      ASSERT_EQ(SavedGameFile::EncodeRecord(modAI::CurrentBoard),
                SavedGameFile::EncodeRecord(modAI::History[modAI::HistoryLast]));
    } else {
      ++refused;
      SCOPED_TRACE(n);
      ExpectUnchanged(before);
    }
    ExpectWindowReady();
  }
  // With fewer of either outcome among the 60 files, one of the two branches would hardly have
  // been tested.
  EXPECT_GT(loaded, 10);
  EXPECT_GT(refused, 10);
}

TEST_F(SavedGames, AFileWithATailLoadsItsWholeRecords) {
  // The 90 extra bytes are too few for a record, so they are ignored without a message, although
  // as squares many of them would be valid.
  WriteAll(Path("tail.sav"), GoodRecords(6) + QByteArray(90, 'X'));
  Load(Path("tail.sav"));
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(modAI::HistoryLast, 6);
  EXPECT_EQ(HistoryBytes(), GoodRecords(6));
}

}  // namespace
