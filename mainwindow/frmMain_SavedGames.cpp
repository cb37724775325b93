// Saving and loading whole games.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "SavedGameFile.h"
#include "frmMain.h"

namespace {

const QString AppTitle = QStringLiteral("Vornelle Reversi");
const QString SavedGamesFilter = QStringLiteral("Saved Games (*.sav)|*.SAV");

// Writes the whole file beside any earlier one and then puts it in its
// place, so a failure leaves the earlier file as it was. Returns the reason
// on failure, an empty text on success.
QString WriteGameFile(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  if (file.write(bytes) != bytes.size()) {
    const QString reason = file.errorString();
    file.cancelWriting();
    return reason;
  }
  if (!file.commit()) return file.errorString();
  return QString();
}

// Reads as much of the file as is needed to judge it. Returns the reason on
// failure, an empty text on success.
QString ReadGameFile(const QString& path, QByteArray& bytes) {
  if (QFileInfo(path).isDir()) return QStringLiteral("It is a folder, not a file.");
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return file.errorString();
  bytes = file.read(SavedGameFile::MaxBytesToRead);
  if (file.error() != QFileDevice::NoError) return file.errorString();
  return QString();
}

QString ShownPath(const QString& path) { return QDir::toNativeSeparators(path); }

QString DialogFailure(const platform::CommonDialog& dialog) {
  return dialog.ErrorDescription.isEmpty() ? QStringLiteral("The file dialog could not be shown.")
                                           : dialog.ErrorDescription;
}

}  // namespace

void frmMain::btnSave_Click() { SaveGame(); }
void frmMain::btnLoad_Click() { LoadGame(); }

bool frmMain::GetNewFileName() {
  CommonDialog1.DialogTitle = QStringLiteral("Select Game to Save");
  CommonDialog1.FilterIndex = 1;
  CommonDialog1.Filter = SavedGamesFilter;
  CommonDialog1.FileName.clear();
  CommonDialog1.CancelError = true;
  CommonDialog1.Flags = 6;  // overwrite prompt, no read-only box
  const int error = CommonDialog1.ShowSave(this);
  if (error == platform::CommonDialog::CancelErrorNumber) return false;
  if (error != 0) {
    ShowError(DialogFailure(CommonDialog1));
    return false;
  }
  QString path = CommonDialog1.FileName;
  if (path.isEmpty()) return false;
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
  GameFileName = path;
  return true;
}

bool frmMain::GetExistingFileName() {
  CommonDialog1.DialogTitle = QStringLiteral("Select Saved Game to Open");
  CommonDialog1.FilterIndex = 1;
  CommonDialog1.Filter = SavedGamesFilter;
  CommonDialog1.FileName.clear();
  CommonDialog1.CancelError = true;
  CommonDialog1.Flags = 0x1000;  // file must exist
  const int error = CommonDialog1.ShowOpen(this);
  if (error == platform::CommonDialog::CancelErrorNumber) return false;
  if (error != 0) {
    ShowError(DialogFailure(CommonDialog1));
    return false;
  }
  if (CommonDialog1.FileName.isEmpty()) return false;
  GameFileName = CommonDialog1.FileName;
  return true;
}

void frmMain::SaveGame() {
  if (!GetNewFileName()) return;
  setCursor(platform::PointerShape(11));
  setEnabled(false);
  const QString failure = WriteGameFile(
      GameFileName, SavedGameFile::Encode(&modAI::History[1], modAI::HistoryLast));
  setCursor(platform::PointerShape(0));
  setEnabled(true);
  if (!failure.isEmpty()) {
    ShowError(QStringLiteral("The game could not be saved to \"%1\".\n%2")
                  .arg(ShownPath(GameFileName), failure));
  }
}

void frmMain::LoadGame() {
  // A search or a move in progress would go on with a replaced position.
  if (BoardBusy()) {
    platform::Beep();
    return;
  }
  if (!GetExistingFileName()) return;
  setCursor(platform::PointerShape(11));
  setEnabled(false);

  QByteArray bytes;
  QString failure = ReadGameFile(GameFileName, bytes);
  SavedGameFile::DecodeResult game;
  if (failure.isEmpty()) {
    game = SavedGameFile::Decode(bytes);
    if (!game.ok) failure = game.error;
  }
  if (!failure.isEmpty()) {
    setCursor(platform::PointerShape(0));
    setEnabled(true);
    ShowError(QStringLiteral("The game could not be loaded from \"%1\".\n%2")
                  .arg(ShownPath(GameFileName), failure));
    return;
  }

  modAI::HistoryLast = 0;
  modAI::HistoryPos = 0;
  MovePlayed = false;
  for (const modAI::Board& board : game.boards) {
    modAI::CurrentBoard = board;
    PaintBoard();
    PutBoard();
    picBoard->Refresh();
  }
  DrawCross();
  SetPointers();
  setCursor(platform::PointerShape(0));
  setEnabled(true);
}

void frmMain::ShowError(const QString& description) {
  while (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
  platform::MessageRequest request;
  request.text = description;
  request.caption = AppTitle;
  request.icon = platform::MsgIcon::Critical;
  request.buttons = platform::MsgButtons::Ok;
  platform::MessageBox(this, request);
}
