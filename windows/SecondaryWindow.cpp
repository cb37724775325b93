/*
 * Gives the secondary windows one look and works out where they open. PlaceOverMainWindow passes
 * the main window to PlaceOver, which measures both outer frames and moves the window to the point
 * CentredOver returns; without a main window nothing moves. SetUpWindow has to come first, since
 * placing needs the final size.
 */
#include "SecondaryWindow.h"

#include <QDialog>
#include <QIcon>
#include <QPushButton>

#include "frmMain.h"
#include "Platform.h"

namespace windows {

namespace {

// Division by two rounding towards minus infinity.
int FloorHalf(int value) { return value >= 0 ? value / 2 : -((1 - value) / 2); }

}  // namespace

void SetUpWindow(QDialog& window, const QString& caption, const QSize& clientSize,
                 Frame frame) {
  // Changing the flags hides a window that is already visible, so this belongs before the first
  // show.
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (frame == Frame::Sizable) {
    window.setWindowFlags(flags | Qt::WindowMinMaxButtonsHint);
    window.resize(clientSize);
  } else {
    window.setWindowFlags(flags | Qt::MSWindowsFixedSizeDialogHint);
    window.setFixedSize(clientSize);
  }
  window.setWindowTitle(caption);
  window.setWindowIcon(QIcon(QStringLiteral(":/icons/app16.png")));
  window.setFont(platform::Font(QStringLiteral("MS Sans Serif"), 8.25));
}

QPoint CentredOver(const QRect& mainFrame, const QSize& ownOuter) {
  return {FloorHalf(mainFrame.width() - ownOuter.width()) + mainFrame.left(),
          FloorHalf(mainFrame.height() - ownOuter.height()) + mainFrame.top()};
}

void PlaceOver(QWidget& window, const QWidget& main) {
  const QRect mainFrame = main.frameGeometry();
  QSize ownOuter = window.frameGeometry().size();
  // Equal sizes mean no frame is known yet. With a main window of 633 by 521 inside 641 by 551, a
  // client size of 277 by 314 becomes 285 by 344.
  if (ownOuter == window.size()) ownOuter += mainFrame.size() - main.size();
  window.move(CentredOver(mainFrame, ownOuter));
}

void PlaceOverMainWindow(QWidget& window) {
  if (const frmMain* main = frmMain::Instance()) PlaceOver(window, *main);
}

QPushButton* MakeOkButton(QDialog& window, const QString& name, const QRect& geometry) {
  auto* button = new QPushButton(QStringLiteral("OK"), &window);
  button->setObjectName(name);
  button->setGeometry(geometry);
  button->setDefault(true);
  return button;
}

}  // namespace windows
