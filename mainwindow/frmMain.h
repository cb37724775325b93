#pragma once
// The game window. Its implementation is split by concern over the
// frmMain_*.cpp files of this folder.

#include <QImage>
#include <QString>
#include <QWidget>

#include "modAI.h"
#include "PictureBox.h"
#include "Platform.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class frmMain : public QWidget, public modAI::SearchDisplay {
  Q_OBJECT
 public:
  frmMain();
  ~frmMain() override;

  // The one instance, reached by the other windows by name.
  static frmMain* Instance();

  // ---- Public operations ------------------------------------------------------
  bool ComputerToMove();
  void EventLoop();
  bool CheckEOG();
  void FrameBoard();
  void DrawPiece(int16_t col, int16_t row);
  void DrawCross();
  void DrawCircle(int16_t col, int16_t row);
  void SlowDrawPiece(int16_t col, int16_t row);
  void ShowThink(int16_t col, int16_t row) override;
  void UnShowThink(int16_t col, int16_t row) override;
  void ShowBest(int16_t col, int16_t row) override;
  void UnShowBest(int16_t col, int16_t row) override;
  void PlaySound(const QString& soundName);
  void PlaySoundCont(const QString& soundName);
  void Pause(int16_t milliseconds);
  void ComputerMove();
  bool PlayerHasMove();
  void ChangeSkin();
  void PaintSkin();
  // Also withdraws every offer, since it paints over the rings. It ends with
  // the status line's CheckEOG, which at the end of a game clears Thinking and
  // may open frmGameOver modally: every caller can be held up there, and while
  // that window is open CurrentBoard holds the position passed to the other side.
  void PaintBoard();
  void SetPointers();
  void ClearPointers();
  void PutBoard();
  void GetPreviousBoard();
  void GetNextBoard();
  bool GetNewFileName();
  bool GetExistingFileName();
  // Shows CommonDialog1 over owner, its properties set afresh from these.
  // True with the chosen path in CommonDialog1.FileName; false when cancelled,
  // when no name came back, or on failure (reported with ShowError).
  bool AskForFileName(QWidget* owner, const QString& title, const QString& filter,
                      uint32_t flags, bool save);
  void SaveGame();
  void LoadGame();
  // Critical message box with the description, the program's name as caption.
  void ShowError(const QString& description);
  void SaveSettings();
  void LoadSettings();
  // The settings written, then the program ends at once with status 0: the
  // close of the window, and a termination signal, which ends it the same way.
  void CloseProgram();
  // Termination signals end the program as a close does, and the session
  // manager's request to save data gets the settings written. Called by main
  // for the one window of the run (the reaction holds the window weakly).
  void WatchSessionEnd();

  // ---- Control handlers (public so that tests can drive them) -------------------
  void btnNew_Click();
  void btnStop_Click();
  void btnLoad_Click();
  void btnSave_Click();
  void btnHint_Click();
  void btnHelp_Click();
  void btnSkin_Click();
  void btnAbout_Click();
  void btnSound_Click();
  void btnNoSound_Click();
  void btnUndo_Click();
  void btnRedo_Click();
  void cmbWhite_Click();
  void cmbBlack_Click();
  void picBoard_MouseMove(int button, float x, float y);
  void picBoard_MouseUp(int button, float x, float y);

  // ---- Controls (object names as below) ------------------------------------------
  QLabel* lblStatus = nullptr;
  QPushButton *btnNew = nullptr, *btnStop = nullptr, *btnLoad = nullptr, *btnSave = nullptr,
              *btnHint = nullptr, *btnHelp = nullptr, *btnSkin = nullptr, *btnSound = nullptr,
              *btnNoSound = nullptr, *btnUndo = nullptr, *btnRedo = nullptr, *btnAbout = nullptr;
  QGroupBox *frame3 = nullptr, *Frame2 = nullptr, *frmSkill = nullptr;
  QLabel *lblHuman = nullptr, *lblComputer = nullptr;
  QComboBox *cmbWhite = nullptr, *cmbBlack = nullptr;
  QRadioButton* Option[5] = {};  // object names Option0..Option4
  platform::PictureBox* picBoard = nullptr;

  // ---- Off-screen pictures (RGB32 images) ------------------------------------------
  QImage picWhite, picBlack, picMask, picMarble, picWater, picOther, picTemp, picTemp2;
  // The shared common file dialog.
  platform::CommonDialog CommonDialog1;

  // ---- Window state ------------------------------------------------------------------
  int16_t Pointers[9][9] = {};  // [column][row], non-zero = offered
  float SquareWidth = 0;
  int16_t SquareHeight = 0;
  bool WhiteStarted = false;
  QString GameFileName;
  bool MovePlayed = false;

  // ---- Busy states ---------------------------------------------------------------------
  // The window yields inside the turn loop, every search and every move's
  // animation, so commands arrive in the middle of that work. Two states:
  // - Thinking (modAI): the turn loop or a hint search runs. A second loop or
  //   search must not start, and the board takes no move.
  // - BoardBusy(): a chooser searches (turn loop or hint) or PlayMove animates
  //   a move. Nothing may then replace CurrentBoard or change History, since
  //   that work goes on with CurrentBoard after the yield. Thinking is False
  //   while a human's move is animated.
  // MovePlayed is no guard: it only makes CheckEOG announce the end once.
  bool SearchRunning = false;
  bool MoveAnimating = false;
  bool BoardBusy() const { return SearchRunning || MoveAnimating; }

  // The one rule for what may run while the game is busy: every command
  // handler asks RefusedWhileBusy first. A command is refused in a state when
  // its entry for that state says so; with both states the stronger entry
  // holds. Silent refusals do nothing at all; Beep refusals beep once.
  // The skill options have no handler: a change takes effect at the next
  // search, the running one keeps its depth. A background change is never
  // refused, but during a move's animation it leaves the offer of squares to
  // the move's end (ChangeSkin).
  enum class Command : uint8_t {
    NewGame, Hint, BoardRelease, BoardHover, Undo, Redo, LoadGame,
    SaveGame, Background, Rules, About, Sound, Players, Stop
  };
  enum class Refusal : uint8_t { None, Silent, Beep };  // in order of strength
  struct BusyRule {
    Command command;
    Refusal whileThinking;
    Refusal whileBoardBusy;
  };
  static constexpr BusyRule BusyRules[] = {
      // A second turn loop or search would run over the first one.
      {Command::NewGame, Refusal::Silent, Refusal::Silent},
      {Command::Hint, Refusal::Silent, Refusal::Silent},
      // The turn loop moves for the computer; a human moves only when it is idle.
      {Command::BoardRelease, Refusal::Silent, Refusal::Silent},
      // The hourglass of a search stays.
      {Command::BoardHover, Refusal::Silent, Refusal::None},
      // Replace CurrentBoard and History: allowed in the loop's own yield.
      {Command::Undo, Refusal::None, Refusal::Beep},
      {Command::Redo, Refusal::None, Refusal::Beep},
      {Command::LoadGame, Refusal::None, Refusal::Beep},
      // Read the game, or change only its looks, sound or what is to come.
      {Command::SaveGame, Refusal::None, Refusal::None},
      {Command::Background, Refusal::None, Refusal::None},
      {Command::Rules, Refusal::None, Refusal::None},
      {Command::About, Refusal::None, Refusal::None},
      {Command::Sound, Refusal::None, Refusal::None},
      {Command::Players, Refusal::None, Refusal::None},
      {Command::Stop, Refusal::None, Refusal::None},
  };
  // How command is refused in the present state (None: it may run).
  Refusal BusyRefusal(Command command) const;
  // True when command is refused now, after the beep its rule asks for.
  bool RefusedWhileBusy(Command command);

  // Runs the chooser of the selected skill level on CurrentBoard into move,
  // after setting BlackCode/WhiteCode for the side to move.
  void RunSkillChooser(modAI::MoveEntry& move);

  // Loads the part of SkinFileName that the board can show into picOther; on
  // failure picOther keeps its picture.
  // The empty path gives the blank picture.
  void LoadSkinPicture();

  // ---- Square geometry (from SquareWidth and SquareHeight) -----------------------
  // Centre of a square, and the left/top of a b x b box drawn over it.
  int SquareCentreX(int16_t col) const;
  int SquareCentreY(int16_t row) const;
  int SquareBoxLeft(int16_t col, int b) const;
  int SquareBoxTop(int16_t row, int b) const;

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildLayout();
  void PlayMove(const modAI::MoveEntry& entry);
  void BackOneMove();
  void ForwardOneMove();
  void ShowSteppedPosition();
  void NewGame();
  void Form_Load();
  void Form_Activate();

  // "White to Move" / "Black to Move" / empty, by CurrentBoard.ToMove.
  void ShowSideToMove();
  // The same, with "Game Over" when CheckEOG finds the game over.
  void ShowStatusLine();
  // Passes the side to move: PassTurn, PutBoard, status line.
  void PassSideToMove();
  // Shows frmGameOver modally; returns when it has closed.
  void ShowGameOver();
  // Marks: save the patch under a square's box into slot, draw a ring / put it back.
  void ShowMark(QImage& slot, int16_t col, int16_t row, uint32_t colour);
  void UnShowMark(const QImage& slot, int16_t col, int16_t row);
};
