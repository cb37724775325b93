/*
 * Offers two pictures, two plain colours and a file of the user's own as the board background. A
 * click on a preview runs its handler, which passes a skin number to Choose; that stores it in
 * modEffects and closes the dialog with accept(). The file button first has to obtain a file name
 * through the main window's dialog, and only then takes the same path. Closing the window in
 * another way leaves the stored choice as it was.
 */
#include "frmSkin.h"

#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <functional>
#include <utility>

#include "SecondaryWindow.h"
#include "frmMain.h"
#include "modEffects.h"
#include "Platform.h"

namespace SystemColor = platform::SystemColor;

namespace {

// A preview: a picture shown from its top-left corner, or a solid colour,
// inside a sunken border; a left click on it calls onClick.
class PreviewBox : public QFrame {
 public:
  // A null picture selects the solid colour. The picture and the callback are taken by value and
  // moved into the members, so the box keeps its own.
  PreviewBox(QWidget* parent, const QString& name, const QRect& geometry, QImage picture,
             const QColor& colour, std::function<void()> onClick)
      : QFrame(parent), picture_(std::move(picture)), colour_(colour),
        onClick_(std::move(onClick)) {
    setObjectName(name);
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setGeometry(geometry);
    // Tab can reach the box, but a mouse click does not move the focus to it.
    setFocusPolicy(Qt::TabFocus);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    {
      // The inner block ends this painter before QFrame::paintEvent opens its own, as a widget may
      // have only one active painter at a time.
      QPainter painter(this);
      const QRect inner = contentsRect();
      if (picture_.isNull()) {
        painter.fillRect(inner, colour_);
      } else {
        // The picture is drawn unscaled, so the clip keeps a large one from running over the
        // border.
        painter.setClipRect(inner);
        painter.drawImage(inner.topLeft(), picture_);
      }
    }
    QFrame::paintEvent(event);
  }
  // The result is dropped on purpose: the detector has to see the press, but the callback runs
  // only on release.
  void mousePressEvent(QMouseEvent* event) override { click_.Completes(*this, *event); }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // The detector is asked first, so it sees each release even without a callback. Calling an
    // empty std::function would throw.
    if (click_.Completes(*this, *event) && onClick_) onClick_();
  }

 private:
  QImage picture_;
  QColor colour_;
  std::function<void()> onClick_;
  platform::ClickDetector click_;
};

}  // namespace

frmSkin::frmSkin(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmSkin"));
  windows::SetUpWindow(*this, QStringLiteral("Select Background"), QSize(277, 314),
                       windows::Frame::FixedSingle);

  const QColor noPicture = platform::Color(SystemColor::WindowBackground);
  // The plain colour passed here shows only if the picture could not be loaded and is null.
  btnWater = new PreviewBox(this, QStringLiteral("btnWater"), QRect(8, 8, 128, 128),
                            platform::ResourceImage(QStringLiteral(":/pictures/water.png")),
                            noPicture, [this] { btnWater_Click(); });
  btnMarble = new PreviewBox(this, QStringLiteral("btnMarble"), QRect(143, 8, 128, 128),
                             platform::ResourceImage(QStringLiteral(":/pictures/marble.png")),
                             noPicture, [this] { btnMarble_Click(); });
  btnGreen = new PreviewBox(this, QStringLiteral("btnGreen"), QRect(8, 144, 128, 128), QImage(),
                            platform::Color(0x00008000), [this] { btnGreen_Click(); });
  btnCyan = new PreviewBox(this, QStringLiteral("btnCyan"), QRect(144, 144, 127, 128), QImage(),
                           platform::Color(0x00808000), [this] { btnCyan_Click(); });
  btnOther = new QPushButton(QStringLiteral("Choose from file"), this);
  btnOther->setObjectName(QStringLiteral("btnOther"));
  btnOther->setGeometry(8, 280, 265, 25);
  // Never the default button; Enter presses it only while it has the focus.
  btnOther->setAutoDefault(false);
  connect(btnOther, &QPushButton::clicked, this, [this] { btnOther_Click(); });

  // Tab starts at marble, although water was created first and would otherwise lead.
  setTabOrder(btnMarble, btnWater);
  setTabOrder(btnWater, btnGreen);
  setTabOrder(btnGreen, btnCyan);
  setTabOrder(btnCyan, btnOther);
  btnMarble->setFocus();

  windows::PlaceOverMainWindow(*this);
}

// The skin is stored before accept(), so a caller waiting on the dialog finds the new value when
// it returns.
void frmSkin::Choose(uint8_t skin) {
  modEffects::CurrentSkin = skin;
  accept();
}

void frmSkin::btnWater_Click() { Choose(modEffects::SkinWater); }
void frmSkin::btnMarble_Click() { Choose(modEffects::SkinMarble); }
void frmSkin::btnGreen_Click() { Choose(modEffects::SkinGreen); }
void frmSkin::btnCyan_Click() { Choose(modEffects::SkinCyan); }

void frmSkin::btnOther_Click() {
  // SkinFileName is already set when SkinPicture is stored. Without a file the chooser stays open
  // and the current skin is unchanged.
  if (GetExistingFileName()) Choose(modEffects::SkinPicture);
}

bool frmSkin::GetExistingFileName() {
  frmMain* main = frmMain::Instance();
  // Without a main window there is no file dialog to use, which the caller sees just like a
  // cancel.
  if (!main) return false;
  if (!main->AskForFileName(
          this, QStringLiteral("Select Graphic File"),
          QStringLiteral(
              "Bitmap Files (*.bmp)|*.BMP|GIF Files (*.gif)|*.GIF|jpeg Files (*.jpg)|*.JPG"),
          platform::CommonDialog::FileMustExist, false))
    return false;
  // Copied only after success, so a cancelled dialog leaves the earlier path in place.
  modEffects::SkinFileName = main->CommonDialog1.FileName;
  return true;
}

void frmSkin::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // With autoDefault off, the button ignores Enter and the key arrives here, so the click has to
  // be made by hand.
  if (enter && focusWidget() == btnOther) {
    btnOther->click();
    return;
  }
  // No default button for Enter, no cancel button for Esc.
  if (enter || event->matches(QKeySequence::Cancel)) {
    // Returning without the base call is what disables the keys; QDialog would close the window on
    // Esc.
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}
