// Saving and loading whole games.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "Files.h"
#include "SavedGameFile.h"
#include "frmMain.h"

namespace {

const QString AppTitle = platform::kAppName;
const QString SavedGamesFilter = QStringLiteral("Saved Games (*.sav)|*.SAV");

// For messages only; the file operations use the path as it was chosen.
QString ShownPath(const QString& path) { return QDir::toNativeSeparators(path); }

// Why an operation on path failed, in words for the user; the system's own
// texts say little about a folder that is missing or is a file, least of all
// one a link leads into.
QString FailureReason(const QString& path, int error) {
  const QString linked = platform::LinkedFile(path);
  const QFileInfo file(linked);
  const QFileInfo folder(file.absolutePath());
  if (!folder.exists()) {
    if (linked == path) return QStringLiteral("The folder does not exist.");
    return QStringLiteral("The link leads into the folder \"%1\", which does not exist.")
        .arg(ShownPath(folder.filePath()));
  }
  if (!folder.isDir())
    return QStringLiteral("\"%1\" is not a folder.").arg(ShownPath(folder.filePath()));
  if (error == EISDIR || file.isDir()) return QStringLiteral("It is a folder, not a file.");
  if (error == platform::NotARegularFile) return QStringLiteral("It is not a regular file.");
  if (error == ENOENT) return QStringLiteral("The file does not exist.");
  return QString::fromLocal8Bit(std::strerror(error)) + QLatin1Char('.');
}

// Writes the whole file in place of any earlier one, which a failure leaves
// as it was. Returns the reason on failure, an empty text on success.
QString WriteGameFile(const QString& path, const QByteArray& bytes) {
  const int error = platform::WriteFileAtomically(path, bytes);
  return error == 0 ? QString() : FailureReason(path, error);
}

// Reads as much of the file as is needed to judge it; anything but a regular
// file is refused unread. Returns the reason on failure, an empty text on
// success.
QString ReadGameFile(const QString& path, QByteArray& bytes) {
  const int error = platform::ReadRegularFile(path, SavedGameFile::MaxBytesToRead, bytes);
  return error == 0 ? QString() : FailureReason(path, error);
}

}  // namespace

void frmMain::btnSave_Click() {
  if (RefusedWhileBusy(Command::SaveGame)) return;
  SaveGame();
}
void frmMain::btnLoad_Click() {
  if (RefusedWhileBusy(Command::LoadGame)) return;
  LoadGame();
}

// Returns true only when a name was chosen, which the caller then reads from
// CommonDialog1.FileName. Cancelling returns false silently, while a failure of the dialog is
// shown to the user first.
bool frmMain::AskForFileName(QWidget* owner, const QString& title, const QString& filter,
                             uint32_t flags, bool save) {
  CommonDialog1.DialogTitle = title;
  CommonDialog1.FilterIndex = 1;
  CommonDialog1.Filter = filter;
  // Clears the name left by an earlier dialog, so that it cannot pass for a new choice.
  CommonDialog1.FileName.clear();
  // Makes cancelling come back as an error number of its own, which keeps it apart from real
  // failures.
  CommonDialog1.CancelError = true;
  CommonDialog1.Flags = flags;
  const int error = save ? CommonDialog1.ShowSave(owner) : CommonDialog1.ShowOpen(owner);
  if (error == platform::CommonDialog::CancelErrorNumber) return false;
  if (error != 0) {
    ShowError(CommonDialog1.ErrorDescription);
    return false;
  }
  return !CommonDialog1.FileName.isEmpty();
}

bool frmMain::GetNewFileName() {
  if (!AskForFileName(this, QStringLiteral("Select Game to Save"), SavedGamesFilter,
                      platform::CommonDialog::OverwritePrompt | platform::CommonDialog::HideReadOnly,
                      true))
    return false;
  QString path = CommonDialog1.FileName;
  if (!path.contains(QLatin1Char('.'))) {
    path += QStringLiteral(".sav");
    // The dialog asked about the name as chosen, not about the completed one.
    if (QFileInfo::exists(path)) {
      platform::MessageRequest question;
      question.text = QStringLiteral("%1 already exists.\nDo you want to replace it?")
                          .arg(QFileInfo(path).fileName());
      question.caption = AppTitle;
      question.icon = platform::MsgIcon::Warning;
      question.buttons = platform::MsgButtons::YesNo;
      if (platform::MessageBox(this, question) != platform::MsgAnswer::Yes) return false;
    }
  }
  // Set only after every question has been answered, so a cancelled or refused save keeps the
  // earlier name.
  GameFileName = path;
  return true;
}

bool frmMain::GetExistingFileName() {
  if (!AskForFileName(this, QStringLiteral("Select Saved Game to Open"), SavedGamesFilter,
                      platform::CommonDialog::FileMustExist, false))
    return false;
  GameFileName = CommonDialog1.FileName;
  return true;
}

// Saves the history from slot 1 to HistoryLast, not just up to the position shown, so moves that
// were undone but can still be redone are saved too.
void frmMain::SaveGame() {
  if (!GetNewFileName()) return;
  setCursor(platform::PointerShape(platform::MousePointer::Hourglass));
  setEnabled(false);
  const QString failure =
      WriteGameFile(GameFileName, SavedGameFile::Encode(&modAI::History[1], modAI::HistoryLast));
  // The window is enabled again before any message appears, because it is the parent of the
  // message box.
  setCursor(platform::PointerShape(platform::MousePointer::Default));
  setEnabled(true);
  if (!failure.isEmpty()) {
    ShowError(QStringLiteral("The game could not be saved to \"%1\".\n%2")
                  .arg(ShownPath(GameFileName), failure));
  }
}

// The file is read and decoded completely before the current game is touched. If either step
// fails, the board and the history remain as they were.
void frmMain::LoadGame() {
  if (!GetExistingFileName()) return;
  setCursor(platform::PointerShape(platform::MousePointer::Hourglass));
  setEnabled(false);

  QByteArray bytes;
  QString failure = ReadGameFile(GameFileName, bytes);
  SavedGameFile::DecodeResult game;
  // Reading and decoding report through the same text, so a single check below handles both.
  if (failure.isEmpty()) {
    game = SavedGameFile::Decode(bytes);
    if (!game.ok) failure = game.error;
  }
  if (!failure.isEmpty()) {
    setCursor(platform::PointerShape(platform::MousePointer::Default));
    setEnabled(true);
    ShowError(QStringLiteral("The game could not be loaded from \"%1\".\n%2")
                  .arg(ShownPath(GameFileName), failure));
    return;
  }

  // With both at 0, the first PutBoard below stores its position in slot 1.
  modAI::HistoryLast = 0;
  modAI::HistoryPos = 0;
  // Painting can reach CheckEOG, which announces the end only when MovePlayed is set. Clearing it
  // first keeps a loaded game that is already over from opening the Game Over window.
  MovePlayed = false;
  // Each position goes through PutBoard, as in play, which also updates Undo and Redo. If there
  // are more than 100, the start position stays in slot 1 and the oldest later ones drop out. The
  // last position becomes the current one.
  for (const modAI::Board& board : game.boards) {
    modAI::CurrentBoard = board;
    PaintBoard();
    PutBoard();
    picBoard->Refresh();
  }
  DrawCross();
  SetPointers();
  setCursor(platform::PointerShape(platform::MousePointer::Default));
  setEnabled(true);
}

// Override cursors form a stack and each restore removes one level, so the loop empties it before
// the message box opens. Otherwise a busy pointer could stay over the box.
void frmMain::ShowError(const QString& description) {
  while (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
  platform::MessageRequest request;
  request.text = description;
  request.caption = AppTitle;
  request.icon = platform::MsgIcon::Critical;
  request.buttons = platform::MsgButtons::Ok;
  platform::MessageBox(this, request);
}
