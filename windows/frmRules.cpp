/*
 * Shows a fixed text in a read-only box with an OK button beneath it. The constructor builds both,
 * gives the text box the focus and fills it from RulesText. Since the text box would otherwise
 * receive the keys first, an event filter catches Enter and Esc there, and keyPressEvent handles
 * Esc when the focus is elsewhere. Each of these routes clicks the button, so closing always runs
 * through btnOK_Click and ends in accept().
 */
#include "frmRules.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include "SecondaryWindow.h"

namespace {

const char* const kRules =
    "There are 2 players, black and white. Play goes in turns, with the "
    "first player alternating each game."
    "\r\n\r\n"
    "The game ends when neither player can move. The player with the "
    "most pieces on the board then wins."
    "\r\n\r\n"
    "On each turn, a player places one piece of their colour on an "
    "empty square. This placement must capture at least one opponent "
    "piece."
    "\r\n\r\n"
    "The new piece and existing pieces of the same colour capture the "
    "continuous sequence of opponent pieces between them. These "
    "captured pieces then change colour and become the properety of the "
    "player that captured them. All eight directions are considered (2 "
    "vertical, 2 horizontal and 4 diagonal)."
    "\r\n\r\n"
    "A player must move if there is at least one opponent piece to "
    "capture. If a player cannot capture an opponent piece then play "
    "returns to the opponent."
    "\r\n";

// Enter and Esc, the keys of the OK button.
bool IsOkKey(const QKeyEvent& event) {
  // Key_Return is the main key and Key_Enter the one on the keypad, so both need testing.
  return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter ||
         event.matches(QKeySequence::Cancel);
}

}  // namespace

QString frmRules::RulesText() { return QString::fromLatin1(kRules); }

frmRules::frmRules(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmRules"));
  windows::SetUpWindow(*this, QStringLiteral("Rules Of Reversi"), QSize(330, 354),
                       windows::Frame::FixedSingle);

  Text1 = new QPlainTextEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setGeometry(8, 8, 313, 305);
  Text1->setReadOnly(true);
  // Must follow setReadOnly, which sets the interaction flags itself and would overwrite these.
  Text1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // With both scroll bars off, nothing shows that text continues below the box, so a longer text
  // needs a larger box.
  Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Tab then moves on to the OK button instead of being handled as text input.
  Text1->setTabChangesFocus(true);
  Text1->installEventFilter(this);

  btnOK = windows::MakeOkButton(*this, QStringLiteral("btnOK"), QRect(120, 320, 89, 25));
  connect(btnOK, &QPushButton::clicked, this, [this] { btnOK_Click(); });

  setTabOrder(Text1, btnOK);
  Text1->setFocus();

  windows::PlaceOverMainWindow(*this);
  QString shown = RulesText();
  // RulesText keeps its CR LF pairs for its callers; only this copy is reduced to single line
  // feeds for the text box.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  Text1->setPlainText(shown);
}

void frmRules::btnOK_Click() { accept(); }

bool frmRules::eventFilter(QObject* watched, QEvent* event) {
  // The type test must stand before the cast, since only a KeyPress event is a QKeyEvent here.
  // Returning true keeps the key from the text box.
  if (watched == Text1 && event->type() == QEvent::KeyPress &&
      IsOkKey(*static_cast<QKeyEvent*>(event))) {
    btnOK->click();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void frmRules::keyPressEvent(QKeyEvent* event) {
  // QDialog would answer Esc with reject(); clicking the button makes the result the same as for
  // OK. Enter is left to QDialog, which clicks the default button if there is one.
  if (event->matches(QKeySequence::Cancel)) {
    btnOK->click();
    return;
  }
  QDialog::keyPressEvent(event);
}
