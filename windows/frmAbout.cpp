/*
 * Builds the About window and runs its link, which is either hot or cold. Events for txtURL reach
 * eventFilter first: moves go on to txtURL_MouseMove, and a press and release that linkClick_
 * accepts as a click go to txtURL_Click. LinkHot, the text colour and the mouse grab change
 * together, because only the grab lets a hot link notice that the pointer has left. OK, Enter and
 * Esc all end in cmdCancel_Click, and hiding the window gives up the grab.
 */
#include "frmAbout.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>

#include "SecondaryWindow.h"
#include "Platform.h"

namespace SystemColor = platform::SystemColor;

namespace {

// Blue sits in the high byte and red in the low one, the reverse of the usual RRGGBB order.
constexpr uint32_t kLinkBlue = 0x00FF0000;
constexpr uint32_t kLinkRed = 0x000000FF;

QLabel* MakeLabel(QWidget* parent, const QString& name, const QRect& geometry,
                  const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setGeometry(geometry);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

// A picture box that fits its picture: the picture at the top left inside a
// 2-pixel border, sunken or blank.
QLabel* MakePicture(QWidget* parent, const QString& name, const QRect& geometry,
                    const QString& resource, bool sunken) {
  auto* box = new QLabel(parent);
  box->setObjectName(name);
  box->setGeometry(geometry);
  // WinPanel draws a frame 2 pixels wide, and the margins of the blank kind match it. A box of 36
  // by 36 therefore leaves 32 by 32 for the picture.
  if (sunken) box->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
  else box->setContentsMargins(2, 2, 2, 2);
  box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  box->setPixmap(QPixmap(resource));
  return box;
}

}  // namespace

QString frmAbout::LinkAddress() { return QStringLiteral("https://example.com/reversi"); }

QString frmAbout::VersionText() {
  return QStringLiteral("Version: %1.%2.%3")
      .arg(VR_VERSION_MAJOR)
      .arg(VR_VERSION_MINOR)
      .arg(VR_VERSION_PATCH);
}

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAbout"));
  windows::SetUpWindow(*this, QStringLiteral("About ") + platform::kAppName, QSize(329, 290),
                       windows::Frame::Sizable);

  picIcon = MakePicture(this, QStringLiteral("picIcon"), QRect(16, 8, 36, 36),
                        QStringLiteral(":/pictures/about_discs.png"), false);

  lblTitle = MakeLabel(this, QStringLiteral("lblTitle"), QRect(72, 8, 139, 32),
                       platform::kAppName);
  lblTitle->setFont(platform::Font(QStringLiteral("MS Sans Serif"), 12, true));
  // Wider where the substitute font needs it, so that the name is never cut.
  lblTitle->resize(std::max(lblTitle->width(), lblTitle->sizeHint().width()), lblTitle->height());
  lblDescription = MakeLabel(this, QStringLiteral("lblDescription"), QRect(72, 32, 205, 22),
                             QStringLiteral("The classic game of flipping discs."));
  for (QLabel* label : {lblTitle, lblDescription}) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, platform::Color(0x00000000));
    label->setPalette(palette);
  }
  lblVersion = MakeLabel(this, QStringLiteral("lblVersion"), QRect(72, 56, 185, 17), QString());

  Picture1 = MakePicture(this, QStringLiteral("Picture1"), QRect(8, 120, 313, 95),
                         QStringLiteral(":/pictures/banner.png"), true);

  txtURL = new QLineEdit(LinkAddress(), this);
  txtURL->setObjectName(QStringLiteral("txtURL"));
  txtURL->setGeometry(80, 224, 161, 17);
  txtURL->setReadOnly(true);
  txtURL->setCursor(Qt::IBeamCursor);  // selectable text, until the link is hot
  txtURL->setFrame(false);
  txtURL->setAlignment(Qt::AlignCenter);
  txtURL->setFont(platform::Font(QStringLiteral("MS Sans Serif"), 8.25, false, false, true));
  // Without tracking, moves arrive only while a button is held, and hovering would never heat the
  // link.
  txtURL->setMouseTracking(true);
  txtURL->installEventFilter(this);
  QPalette linkPalette = txtURL->palette();
  linkPalette.setColor(QPalette::Base, platform::Color(SystemColor::ActiveBorder));
  txtURL->setPalette(linkPalette);

  cmdCancel = windows::MakeOkButton(*this, QStringLiteral("cmdCancel"), QRect(128, 256, 65, 25));
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  // OK comes before the link in the tab order and takes the focus, which would otherwise go to the
  // link.
  setTabOrder(cmdCancel, txtURL);
  cmdCancel->setFocus();

  // Load: the link starts cold, the window goes over the main window, then
  // the version line.
  LinkHot = false;
  SetLinkColour(kLinkBlue);
  // Needs the size set by SetUpWindow at the top, and runs before the window is shown.
  windows::PlaceOverMainWindow(*this);
  lblVersion->setText(VersionText());
}

// Changes only the text colour of the current palette, so the background set in the constructor
// stays.
void frmAbout::SetLinkColour(uint32_t colour) {
  QPalette palette = txtURL->palette();
  palette.setColor(QPalette::Text, platform::Color(colour));
  txtURL->setPalette(palette);
}

void frmAbout::txtURL_MouseMove(int /*button*/, float x, float y) {
  // Both limits belong to the box: with a width of 161, x = 161 is inside and 161.5 is outside.
  // Negative values arrive while the mouse is grabbed and the pointer is to the left or above.
  const bool outside = x < 0 || y < 0 || x > txtURL->width() || y > txtURL->height();
  if (outside) {
    // Harmless when the link is already cold, as Qt ignores a release from a widget that holds no
    // grab.
    txtURL->releaseMouse();
    LinkHot = false;
    SetLinkColour(kLinkBlue);
  } else if (!LinkHot) {
    // Done once on entering; further moves inside find LinkHot set and leave the grab and colour
    // as they are.
    LinkHot = true;
    txtURL->grabMouse();
    SetLinkColour(kLinkRed);
    txtURL->setCursor(Qt::ArrowCursor);
  }
}

void frmAbout::txtURL_Click() {
  // The grab ends before the address is opened, so the link does not hold the mouse while the
  // browser comes up.
  txtURL->releaseMouse();
  LinkHot = false;
  SetLinkColour(kLinkBlue);
  platform::OpenUrl(txtURL->text());
}

void frmAbout::cmdCancel_Click() { accept(); }

// Runs however the window is closed. A grab left behind would send all mouse input of the program
// to a hidden link.
void frmAbout::hideEvent(QHideEvent* event) {
  txtURL->releaseMouse();
  QDialog::hideEvent(event);
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtURL) {
    switch (event->type()) {
      case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        txtURL_MouseMove(static_cast<int>(mouse->buttons()),
                         static_cast<float>(mouse->position().x()),
                         static_cast<float>(mouse->position().y()));
        break;
      }
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
        // Presses and releases both have to be passed on, because a click counts only when
        // linkClick_ has seen the two of them.
        if (linkClick_.Completes(*txtURL, *event)) txtURL_Click();
        break;
      default:
        break;
    }
  }
  // The event is not consumed, so the line edit still handles it and its text stays selectable.
  return QDialog::eventFilter(watched, event);
}

void frmAbout::keyPressEvent(QKeyEvent* event) {
  // Esc would make QDialog reject the window; clicking OK instead sends it through
  // cmdCancel_Click, so the result is the same as for Enter.
  if (event->matches(QKeySequence::Cancel)) {
    cmdCancel->click();
    return;
  }
  QDialog::keyPressEvent(event);
}
