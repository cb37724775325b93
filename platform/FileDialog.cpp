// The common file dialog: a Qt file dialog set up from the dialog's
// properties, with case-blind filters and a distinct cancel result.
#include "HomeFolder.h"
#include "Platform.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <utility>

namespace platform {

namespace {

FileDialogHook& Hook() {
  static FileDialogHook hook;
  return hook;
}

// The 1-based entry the user left selected. The dialog reports it without
// its hidden pattern part.
int ChosenFilterIndex(const QStringList& filters, const QString& selected, int fallback) {
  for (qsizetype i = 0; i < filters.size(); ++i) {
    const QString& f = filters.at(i);
    if (f == selected || f.left(f.lastIndexOf(QLatin1String(" ("))) == selected)
      return static_cast<int>(i) + 1;
  }
  return fallback;
}

// The folder of the file the last dialog of the run ended with.
QString& LastFolder() {
  static QString folder;
  return folder;
}

// Where a dialog opens: where the last one ended while that folder is
// there, otherwise in the home folder (the root folder when there is none).
QString StartFolder() {
  if (!LastFolder().isEmpty() && QFileInfo(LastFolder()).isDir()) return LastFolder();
  const QString home = HomeFolder();
  return home.isEmpty() ? QDir::rootPath() : home;
}

int ShowQtDialog(CommonDialog& d, QWidget* parent, bool save) {
  QFileDialog dialog(parent, d.DialogTitle);
  // Qt's own dialog, so the case-blind patterns and the details hidden below
  // behave the same on every desktop.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  const QStringList filters = DialogNameFilters(d.Filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    const int index = d.FilterIndex >= 1 && d.FilterIndex <= filters.size() ? d.FilterIndex : 1;
    dialog.selectNameFilter(filters.at(index - 1));
  }
  if (save) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite,
                     (d.Flags & CommonDialog::OverwritePrompt) == 0);
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode((d.Flags & CommonDialog::FileMustExist) ? QFileDialog::ExistingFile
                                                                : QFileDialog::AnyFile);
  }
  dialog.setDirectory(d.StartFolder);
  if (!d.FileName.isEmpty()) dialog.selectFile(d.FileName);

  const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  if (!accepted) {
    d.FileName.clear();
    if (!d.CancelError) return 0;
    d.ErrorDescription = QStringLiteral("Cancel was selected.");
    return CommonDialog::CancelErrorNumber;
  }
  d.FileName = QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
  d.FilterIndex = ChosenFilterIndex(filters, dialog.selectedNameFilter(), d.FilterIndex);
  return 0;
}

int ShowDialog(CommonDialog& d, QWidget* parent, bool save) {
  d.ErrorDescription.clear();
  d.StartFolder = StartFolder();
  const int result = Hook() ? Hook()(d, save) : ShowQtDialog(d, parent, save);
  // Every failure carries a description that can be shown.
  if (result != 0 && result != CommonDialog::CancelErrorNumber && d.ErrorDescription.isEmpty())
    d.ErrorDescription = QStringLiteral("The file dialog could not be shown.");
  if (result == 0 && !d.FileName.isEmpty())
    LastFolder() = QFileInfo(d.FileName).absolutePath();
  return result;
}

}  // namespace

int CommonDialog::ShowOpen(QWidget* parent) { return ShowDialog(*this, parent, false); }
int CommonDialog::ShowSave(QWidget* parent) { return ShowDialog(*this, parent, true); }

void SetFileDialogHook(FileDialogHook hook) { Hook() = std::move(hook); }

QString CaseInsensitivePattern(const QString& pattern) {
  QString out;
  out.reserve(pattern.size() * 4);
  bool inSet = false;  // inside a [...] set, copied as it is
  for (const QChar c : pattern) {
    if (inSet) {
      out += c;
      if (c == QLatin1Char(']')) inSet = false;
    } else if (c == QLatin1Char('[')) {
      out += c;
      inSet = true;
    } else if (c.toLower() != c.toUpper()) {
      out += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
    } else {
      out += c;
    }
  }
  return out;
}

QStringList DialogNameFilters(const QString& filter) {
  QStringList result;
  const QStringList parts = filter.split(QLatin1Char('|'));
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    for (const QString& p : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      const QString trimmed = p.trimmed();
      if (!trimmed.isEmpty()) patterns << CaseInsensitivePattern(trimmed);
    }
    if (patterns.isEmpty()) patterns << QStringLiteral("*");
    // The dialog shows only the text before the last parenthesis (details
    // hidden), so the description appears exactly as given.
    result << parts.at(i) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                  QLatin1Char(')');
  }
  return result;
}

}  // namespace platform
