// Message boxes and modal windows, each with a seam that lets a test answer.
#include "Platform.h"

#include <QCoreApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <utility>

namespace platform {

namespace {

MessageBoxHook& BoxHook() {
  static MessageBoxHook hook;
  return hook;
}

ModalHook& DialogHook() {
  static ModalHook hook;
  return hook;
}

QMessageBox::Icon BoxIcon(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

MsgAnswer MessageBox(QWidget* parent, const MessageRequest& request) {
  if (BoxHook()) return BoxHook()(request);
  const bool yesNo = request.buttons == MsgButtons::YesNo;
  QMessageBox box(BoxIcon(request.icon), request.caption, request.text,
                  yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, parent);
  // A question defaults to No, so Enter never replaces anything by accident.
  box.setDefaultButton(yesNo ? QMessageBox::No : QMessageBox::Ok);
  const int answer = box.exec();
  if (!yesNo) return MsgAnswer::Ok;
  return answer == QMessageBox::Yes ? MsgAnswer::Yes : MsgAnswer::No;
}

void SetMessageBoxHook(MessageBoxHook hook) { BoxHook() = std::move(hook); }

void ShowModal(QDialog& dialog) {
  if (!DialogHook()) {
    dialog.exec();
    return;
  }
  QPointer<QDialog> guard(&dialog);
  dialog.setModal(true);
  dialog.show();
  QCoreApplication::processEvents();  // let the show and activate handlers run
  if (guard) DialogHook()(dialog);
  if (guard && dialog.isVisible()) dialog.close();
  if (guard && dialog.isVisible()) dialog.done(QDialog::Rejected);
}

void SetModalHook(ModalHook hook) { DialogHook() = std::move(hook); }

}  // namespace platform
