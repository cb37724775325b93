// Every command in every busy state the game reaches: the test plays a game
// and, at a real yield of the turn loop, a search, a move's animation or a
// modal window, issues one command and looks at what it did (it ran, it was
// refused silently, it was refused with one beep); then the game goes on, and
// it must end in a consistent position, the same game as without the command
// when the command was refused.
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <optional>

#include "MainWindowFixture.h"
#include "SavedGameFile.h"
#include "frmAbout.h"
#include "frmRules.h"
#include "frmSkin.h"

namespace mainwindow_test {
namespace {

using Command = frmMain::Command;
using Squares = std::vector<std::pair<int, int>>;

enum class State { LoopYield, ComputerSearch, HintSearch, HumanMove, ComputerMove, ModalOpen };
constexpr int kStates = 6;
const char* const kStateNames[] = {"the turn loop's own yield",
                                   "the computer's search",
                                   "the hint's search",
                                   "the human's move animating",
                                   "the computer's move animating",
                                   "a modal window open during the computer's search"};

enum class Outcome { Runs, Silent, Beep };
constexpr Outcome R = Outcome::Runs, S = Outcome::Silent, B = Outcome::Beep;

// What each command does in each state, in the order of State.
struct Expected {
  Command command;
  const char* name;
  Outcome outcome[kStates];
};
const Expected kExpected[] = {
    {Command::NewGame, "New Game", {S, S, S, S, S, S}},
    {Command::Hint, "Hint", {S, S, S, S, S, S}},
    {Command::BoardRelease, "board release", {S, S, S, S, S, S}},
    {Command::BoardHover, "board hover", {S, S, S, R, S, S}},
    {Command::Undo, "Undo", {R, B, B, B, B, B}},
    {Command::Redo, "Redo", {R, B, B, B, B, B}},
    {Command::LoadGame, "Load Game", {R, B, B, B, B, B}},
    {Command::SaveGame, "Save Game", {R, R, R, R, R, R}},
    {Command::Background, "Background", {R, R, R, R, R, R}},
    {Command::Rules, "Rules", {R, R, R, R, R, R}},
    {Command::About, "About", {R, R, R, R, R, R}},
    {Command::Sound, "Sound", {R, R, R, R, R, R}},
    {Command::Players, "player list", {R, R, R, R, R, R}},
    {Command::Stop, "Stop", {R, R, R, R, R, R}},
};

// What a command was seen to do: whether it ran (unknown where running and
// doing nothing look alike), and the beeps during it.
struct Observed {
  std::optional<bool> ran;
  int beeps = 0;
};

// The end of one game: what must match between runs.
struct GameEnd {
  std::vector<modAI::Board> history;
  int16_t historyPos = 0;
  QImage picture;
};

class BusyCommandsTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    modal.Set([this](QDialog& dialog) { AnswerModal(dialog); });
    fileDialogs.Set([this](platform::CommonDialog& dialog, bool save) {
      ++(save ? saveDialogs : openDialogs);
      dialog.FileName = save ? dir.filePath("busy.sav") : openingFile;
      return 0;
    });
    boxes.Set([this](const platform::MessageRequest& request) {
      messages.push_back(request.text);
      return platform::MsgAnswer::Ok;
    });
  }

  void AnswerModal(QDialog& dialog) {
    if (holder == Holder::Wanted && qobject_cast<frmRules*>(&dialog) != nullptr) {
      holder = Holder::Open;
      if (command) observed = Issue(*command);
      holder = Holder::Closed;
      dialog.close();
      return;
    }
    if (auto* chooser = qobject_cast<frmSkin*>(&dialog)) {
      ++chooserShown;
      chooser->btnMarble_Click();
    } else if (qobject_cast<frmRules*>(&dialog) != nullptr) {
      ++rulesShown;
    } else if (qobject_cast<frmAbout*>(&dialog) != nullptr) {
      ++aboutShown;
    } else if (auto* over = qobject_cast<frmGameOver*>(&dialog)) {
      gameOverTexts.push_back(over->lblWhoWon->text());
      over->Command1->click();
      return;
    } else {
      ADD_FAILURE() << "unexpected modal window";
    }
    dialog.close();
  }

  // White (the human) and Black (the computer, "Intermediate", which yields
  // in its search) two moves each, then two undos: White to move at the
  // third position, two positions to redo. The four-move game is saved for
  // Load Game.
  void PlayOpening() {
    Open();
    Players("Human", "Computer");
    window->Option[2]->setChecked(true);
    Click(3, 4);
    ASSERT_EQ(modAI::HistoryLast, 3);
    const auto [col, row] = Offered().front();
    Click(col, row);
    ASSERT_EQ(modAI::HistoryLast, 5);
    openingFile = dir.filePath("opening.sav");
    QFile file(openingFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(SavedGameFile::Encode(&modAI::History[1], 5));
    file.close();
    opening.assign(&modAI::History[1], &modAI::History[6]);
    window->btnUndo_Click();
    window->btnUndo_Click();
    ASSERT_EQ(modAI::HistoryPos, 3);
    ASSERT_EQ(modAI::CurrentBoard.ToMove, modAI::White);
    events.clear();
  }

  bool AtState(State state) const {
    const bool thinking = modAI::Thinking;
    const frmMain& w = *window;
    const bool searchShown = !w.picBoard->isEnabled() && w.picBoard->Pointer() == 11;
    switch (state) {
      case State::LoopYield:
        return thinking && !w.SearchRunning && !w.MoveAnimating;
      case State::ComputerSearch:
      case State::ModalOpen:
      case State::HintSearch:
        return thinking && w.SearchRunning && searchShown;
      case State::HumanMove:
        return !thinking && w.MoveAnimating && !w.picBoard->isEnabled();
      case State::ComputerMove:
        return thinking && w.MoveAnimating && !w.picBoard->isEnabled();
    }
    return false;
  }

  // From the opening, goes on to the state, issues the command (or none) at
  // its first yield there, and lets the game go on to where it stops.
  void Run(State state, std::optional<Command> issued) {
    ResetGameState();
    ASSERT_NO_FATAL_FAILURE(PlayOpening());
    command = issued;
    reached = false;
    observed = Observed{};
    onEvent = [this, state](const std::string& e) {
      if (e != "yield" || reached || !AtState(state)) return;
      reached = true;
      if (state == State::ModalOpen) {
        holder = Holder::Wanted;
        window->btnHelp_Click();
        EXPECT_EQ(holder, Holder::Closed) << "the window that holds the search did not open";
        holder = Holder::None;
      } else if (command) {
        observed = Issue(*command);
      }
    };
    if (state == State::HintSearch) {
      window->btnHint_Click();
    } else {
      const auto [col, row] = Offered().front();
      Click(col, row);
    }
    onEvent = nullptr;
    ASSERT_TRUE(reached) << "state not reached";
  }

  int Events(const char* name) const { return Count(name); }

  Observed Issue(Command c) {
    frmMain& w = *window;
    Observed o;
    const Squares offered = Offered();
    const modAI::Board board = modAI::CurrentBoard;
    const int16_t pos = modAI::HistoryPos;
    const int yields = Events("yield");
    int beeps = Events("beep");
    switch (c) {
      case Command::NewGame: {
        const bool whiteStarted = w.WhiteStarted;
        w.btnNew_Click();
        o.ran = w.WhiteStarted != whiteStarted;
        break;
      }
      case Command::Hint: {
        const bool thinking = modAI::Thinking;
        const bool stop = w.btnStop->isEnabled();
        w.btnHint_Click();
        o.ran = Events("yield") > yields || modAI::Thinking != thinking ||
                w.btnStop->isEnabled() != stop;
        break;
      }
      case Command::BoardRelease: {
        // An offered square plays; any other square beeps when the release runs.
        const auto [col, row] = offered.empty() ? std::pair{1, 1} : offered.front();
        w.picBoard_MouseUp(1, float(test_support::SquareCentre(col)),
                           float(test_support::SquareCentre(row)));
        if (!offered.empty()) o.ran = Events("yield") > yields || modAI::CurrentBoard != board;
        break;
      }
      case Command::BoardHover: {
        const auto [col, row] = offered.empty() ? std::pair{1, 1} : offered.front();
        const int before = w.picBoard->Pointer();
        const int shown = offered.empty() ? 0 : 15;
        w.picBoard_MouseMove(0, float(test_support::SquareCentre(col)),
                             float(test_support::SquareCentre(row)));
        if (shown != before) o.ran = w.picBoard->Pointer() == shown;
        break;
      }
      case Command::Undo:
        w.btnUndo_Click();
        if (pos > 1) o.ran = modAI::HistoryPos < pos;
        break;
      case Command::Redo: {
        // Only a step back leaves something to redo.
        if (modAI::HistoryPos == modAI::HistoryLast) w.btnUndo_Click();
        beeps = Events("beep");
        const int16_t from = modAI::HistoryPos;
        const bool something = from < modAI::HistoryLast;
        w.btnRedo_Click();
        if (something) o.ran = modAI::HistoryPos > from;
        break;
      }
      case Command::LoadGame: {
        const int shown = openDialogs;
        w.btnLoad_Click();
        o.ran = openDialogs > shown;
        break;
      }
      case Command::SaveGame: {
        const int shown = saveDialogs;
        const QByteArray history = SavedGameFile::Encode(&modAI::History[1], modAI::HistoryLast);
        w.btnSave_Click();
        o.ran = saveDialogs > shown;
        if (*o.ran) {
          QFile file(dir.filePath("busy.sav"));
          EXPECT_TRUE(file.open(QIODevice::ReadOnly));
          EXPECT_EQ(file.readAll(), history) << "the save holds the game of its moment";
        }
        break;
      }
      case Command::Background: {
        const int shown = chooserShown;
        w.btnSkin_Click();
        o.ran = chooserShown > shown;
        break;
      }
      case Command::Rules: {
        const int shown = rulesShown;
        w.btnHelp_Click();
        o.ran = rulesShown > shown;
        break;
      }
      case Command::About: {
        const int shown = aboutShown;
        w.btnAbout_Click();
        o.ran = aboutShown > shown;
        break;
      }
      case Command::Sound:
        w.btnSound_Click();
        o.ran = modEffects::SoundOn;
        break;
      case Command::Players:
        w.cmbBlack->setCurrentText("Human");
        w.cmbBlack_Click();
        o.ran = modAI::BlackPlayer == "Human";
        break;
      case Command::Stop: {
        const bool thinking = modAI::Thinking;
        w.btnStop_Click();
        if (thinking) o.ran = !modAI::Thinking;
        break;
      }
    }
    o.beeps = Events("beep") - beeps;
    return o;
  }

  GameEnd End() const {
    return {std::vector<modAI::Board>(&modAI::History[1], &modAI::History[modAI::HistoryLast + 1]),
            modAI::HistoryPos, window->picBoard->image().copy()};
  }

  // The game has stopped where a game can stop, and its history is a game:
  // each position follows from the one before by a legal move or a pass.
  void ExpectGameStoppedSoundly() {
    frmMain& w = *window;
    EXPECT_FALSE(modAI::Thinking);
    EXPECT_FALSE(w.SearchRunning);
    EXPECT_FALSE(w.MoveAnimating);
    EXPECT_FALSE(w.btnStop->isEnabled());
    EXPECT_TRUE(w.picBoard->isEnabled());
    EXPECT_TRUE(w.isEnabled());
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(gameOverTexts.empty());
    ASSERT_GE(modAI::HistoryPos, 1);
    ASSERT_LE(modAI::HistoryPos, modAI::HistoryLast);
    EXPECT_EQ(modAI::CurrentBoard, modAI::History[modAI::HistoryPos]);
    EXPECT_EQ(modAI::History[1], opening.front());
    for (int i = 1; i <= modAI::HistoryLast; ++i) {
      const modAI::Board& b = modAI::History[i];
      int white = 0, black = 0;
      for (int col = 1; col <= 8; ++col)
        for (int row = 1; row <= 8; ++row) {
          white += b.Cells[col][row] == modAI::White;
          black += b.Cells[col][row] == modAI::Black;
        }
      EXPECT_EQ(b.WhiteCount, white) << "position " << i;
      EXPECT_EQ(b.BlackCount, black) << "position " << i;
      if (i == 1) continue;
      const modAI::Board& prior = modAI::History[i - 1];
      const modAI::Board next =
          b.LastCol == 0 ? modAI::PassTurn(prior) : test_support::Play(prior, b.LastCol, b.LastRow);
      EXPECT_EQ(b, next) << "position " << i << " does not follow from the one before";
    }
    // A human to move has the legal squares offered and ringed; a computer
    // to move is paused with nothing on offer.
    const bool computer = w.ComputerToMove();
    Squares legal;
    const modAI::MoveList list = modAI::GetMoveList(modAI::CurrentBoard);
    for (int i = 1; i <= list.Count; ++i) legal.emplace_back(list.Moves[i].Col, list.Moves[i].Row);
    EXPECT_EQ(Offered(), computer ? Squares{} : legal);
    EXPECT_EQ(Ringed(), Offered());
  }

  void ExpectSameEnd(const GameEnd& end, const GameEnd& baseline, bool picture) {
    EXPECT_EQ(end.history, baseline.history);
    EXPECT_EQ(end.historyPos, baseline.historyPos);
    if (picture) {
      EXPECT_TRUE(end.picture == baseline.picture) << "the board looks different";
    }
  }

  // How the game must end after a command that ran.
  void ExpectEndAfterRun(Command c, State state, const GameEnd& end, const GameEnd& baseline) {
    switch (c) {
      case Command::Redo:  // a step back and forth: the same game
      case Command::SaveGame:
      case Command::Rules:
      case Command::About:
        ExpectSameEnd(end, baseline, true);
        break;
      case Command::Sound:
        ExpectSameEnd(end, baseline, true);
        EXPECT_TRUE(modEffects::SoundOn);
        break;
      case Command::Background:
        ExpectSameEnd(end, baseline, false);
        EXPECT_EQ(modEffects::CurrentSkin, modEffects::SkinMarble);
        break;
      case Command::BoardHover:
        ExpectSameEnd(end, baseline, true);
        break;
      case Command::Undo:
        // The loop goes on from the position before the human's move: the
        // human is to move there, so it ends at once.
        EXPECT_EQ(end.historyPos, 3);
        EXPECT_EQ(modAI::CurrentBoard, opening[2]);
        break;
      case Command::LoadGame:
        // The loaded game's last position has the human to move.
        EXPECT_EQ(end.history, opening);
        EXPECT_EQ(end.historyPos, 5);
        break;
      case Command::Players:
        EXPECT_EQ(modAI::BlackPlayer, "Human");
        // Black is a human from its next turn on: no computer move after the
        // change unless the computer was already choosing or playing it.
        if (state == State::LoopYield || state == State::HumanMove)
          EXPECT_EQ(modAI::HistoryLast, 4);
        else
          EXPECT_EQ(end.history, baseline.history);
        break;
      case Command::Stop:
        // The computer plays no move after the one it was playing; with
        // nothing running (a human's move, a hint) the game is the same.
        if (state == State::ComputerMove || state == State::HintSearch || state == State::HumanMove)
          EXPECT_EQ(end.history, baseline.history);
        else
          EXPECT_EQ(modAI::HistoryLast, 4);
        break;
      default:
        ADD_FAILURE() << "this command is never expected to run here";
    }
  }

  enum class Holder { None, Wanted, Open, Closed };

  QTemporaryDir dir;
  test_support::ScopedFileDialogHook fileDialogs;
  test_support::ScopedMessageBoxHook boxes;
  std::vector<QString> messages;
  QString openingFile;
  std::vector<modAI::Board> opening;
  int openDialogs = 0, saveDialogs = 0, chooserShown = 0, rulesShown = 0, aboutShown = 0;
  std::optional<Command> command;
  Holder holder = Holder::None;
  bool reached = false;
  Observed observed;
};

TEST_F(BusyCommandsTest, EveryCommandInEveryBusyStateDoesWhatItsStateAllows) {
  for (int s = 0; s < kStates; ++s) {
    const State state = State(s);
    SCOPED_TRACE(kStateNames[s]);
    ASSERT_NO_FATAL_FAILURE(Run(state, std::nullopt));
    {
      SCOPED_TRACE("without a command");
      ExpectGameStoppedSoundly();
    }
    const GameEnd baseline = End();
    for (const Expected& e : kExpected) {
      SCOPED_TRACE(e.name);
      messages.clear();
      gameOverTexts.clear();
      ASSERT_NO_FATAL_FAILURE(Run(state, e.command));
      const Outcome expected = e.outcome[s];
      const Observed o = observed;
      switch (expected) {
        case Outcome::Runs:
          EXPECT_NE(o.ran, std::optional<bool>(false)) << "refused";
          EXPECT_EQ(o.beeps, 0);
          break;
        case Outcome::Silent:
          EXPECT_NE(o.ran, std::optional<bool>(true)) << "ran";
          EXPECT_EQ(o.beeps, 0);
          break;
        case Outcome::Beep:
          EXPECT_NE(o.ran, std::optional<bool>(true)) << "ran";
          EXPECT_EQ(o.beeps, 1);
          break;
      }
      ExpectGameStoppedSoundly();
      const GameEnd end = End();
      if (expected == Outcome::Runs)
        ExpectEndAfterRun(e.command, state, end, baseline);
      else
        ExpectSameEnd(end, baseline, true);
    }
  }
}

}  // namespace
}  // namespace mainwindow_test
