// The game-over window.
#include "frmGameOver.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

#include "SecondaryWindow.h"
#include "frmMain.h"
#include "modAI.h"
#include "modEffects.h"
#include "Platform.h"

namespace SystemColor = platform::SystemColor;

namespace {

// Both labels start out reading "GAME OVER"; Form_Activate later replaces the text of lblWhoWon.
// The parent owns the label.
QLabel* makeText(QWidget* parent, const QString& name, int y, double pointSize) {
  auto* label = new QLabel("GAME OVER", parent);
  label->setObjectName(name);
  label->setGeometry(16, y, 281, 33);
  label->setAlignment(Qt::AlignCenter);
  label->setFont(platform::Font("MS Sans Serif", pointSize, true));
  platform::SetColours(label, SystemColor::ButtonFace, SystemColor::HighlightText, false);
  return label;
}

}  // namespace

frmGameOver::frmGameOver(QWidget* parent) : QDialog(parent) {
  setObjectName("frmGameOver");
  windows::SetUpWindow(*this, "Game Over", QSize(312, 174), windows::Frame::FixedSingle);
  platform::SetClassColours(this, SystemColor::ButtonFace, SystemColor::ButtonText);

  // Made before the two text labels, which lie inside its rectangle: later siblings stack on top,
  // so made last it would cover them.
  Label2 = new QLabel(this);
  Label2->setObjectName("Label2");
  Label2->setGeometry(8, 8, 297, 121);
  Label2->setFrameShape(QFrame::Panel);
  Label2->setFrameShadow(QFrame::Sunken);
  Label2->setLineWidth(1);
  platform::SetColours(Label2, 0x00808000, SystemColor::ButtonText, true);
  Label1 = makeText(this, "Label1", 24, 13.5);
  lblWhoWon = makeText(this, "lblWhoWon", 80, 18);

  Command1 = windows::MakeOkButton(*this, QStringLiteral("Command1"), QRect(120, 136, 73, 25));
  connect(Command1, &QPushButton::clicked, this, &QDialog::accept);

  windows::PlaceOverMainWindow(*this);
}

// Equal player kinds name the winning colour; otherwise WT alone tells which side the human has,
// and the result is worded for that human. With W 40, B 24, WT "Human" and BT "Computer" it gives
// "You Win" and "clap"; with the kinds swapped, "You Lose" and "laugh".
frmGameOver::Result frmGameOver::ResultFor(int16_t W, int16_t B, const std::string& WT,
                                           const std::string& BT) {
  if (WT == BT) {
    if (W < B) return {"Black Wins", "clap"};
    if (W > B) return {"White Wins", "clap"};
    return {"It's a Tie", "gong"};
  }
  if ((WT == "Human" && B > W) || (WT == "Computer" && W > B)) return {"You Lose", "laugh"};
  if ((WT == "Human" && W > B) || (WT == "Computer" && B > W)) return {"You Win", "clap"};
  return {"We Tie", "gong"};
}

void frmGameOver::Form_Activate() {
  if (activated_) return;
  // Set before the yield, as an activation event handled there calls this method again through
  // changeEvent.
  activated_ = true;
  const Result result = ResultFor(modAI::CurrentBoard.WhiteCount, modAI::CurrentBoard.BlackCount,
                                  modAI::WhitePlayer, modAI::BlackPlayer);
  lblWhoWon->setText(result.text);
  activating_ = true;
  platform::Yield();
  activating_ = false;
  if (modEffects::SoundOn) {
    if (frmMain* main = frmMain::Instance()) main->PlaySoundCont(result.sound);
  }
  if (closePending_) {
    // Closed during the yield, before the dialog's own loop ran: close from
    // inside that loop, or a modal loop would start for a hidden window.
    closePending_ = false;
    // Queued, so it runs once events are next processed; it calls the base done, with the result
    // kept from the postponed close.
    QMetaObject::invokeMethod(this, [this, r = pendingResult_] { QDialog::done(r); },
                              Qt::QueuedConnection);
  }
}

// Showing runs Form_Activate even if no activation event arrives; whichever comes first does the
// work.
void frmGameOver::setVisible(bool visible) {
  QDialog::setVisible(visible);
  if (!visible) return;
  Command1->setFocus();
  Form_Activate();
}

// OK, Esc and the close box all end here. During the yield the close is only noted, a later result
// replacing an earlier one, and Form_Activate carries it out.
void frmGameOver::done(int r) {
  if (activating_) {
    closePending_ = true;
    pendingResult_ = r;
    return;
  }
  QDialog::done(r);
}

void frmGameOver::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}
