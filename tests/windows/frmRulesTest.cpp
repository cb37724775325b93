// The rules window: its text, and the keys that close it.
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include "WindowsTestSupport.h"
#include "frmRules.h"

namespace windowstest {
namespace {

// The total follows from the parts: 102 + 99 + 132 + 296 + 150 = 779 characters, four separators
// of 4 make 795, and the closing line break of 2 makes 797. A change to the text must change both
// the total and the length of its paragraph.
TEST(RulesText, FiveParagraphsSeparatedByEmptyLines) {
  const QString text = frmRules::RulesText();
  EXPECT_EQ(text.size(), 797);
  ASSERT_TRUE(text.endsWith(QStringLiteral(".\r\n")));
  // Only the closing line break is cut off; left in place, it would make the last paragraph 152
  // characters long instead of 150.
  const QStringList paragraphs = text.chopped(2).split(QStringLiteral("\r\n\r\n"));
  ASSERT_EQ(paragraphs.size(), 5);
  const int lengths[] = {102, 99, 132, 296, 150};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(paragraphs[i].size(), lengths[i]) << "paragraph " << i + 1;
    // A single line break inside a paragraph would slip past the split above, but is caught here.
    // Wrapping is left to the text box.
    EXPECT_FALSE(paragraphs[i].contains(QLatin1Char('\r')) ||
                 paragraphs[i].contains(QLatin1Char('\n')));
  }
  EXPECT_TRUE(paragraphs[0].startsWith(QStringLiteral("There are 2 players, black and white.")));
  EXPECT_TRUE(paragraphs[3].contains(QStringLiteral("become the properety of the player")));
  EXPECT_TRUE(paragraphs[4].endsWith(QStringLiteral("then play returns to the opponent.")));
}

// The whole text, character for character: a changed letter, a lost space
// or another line break fails here even where the lengths stay the same.
TEST(RulesText, IsTheFiveParagraphsWhole) {
  const char* const paragraphs[] = {
      "There are 2 players, black and white. Play goes in turns, with the first player "
      "alternating each game.",
      "The game ends when neither player can move. The player with the most pieces on the board "
      "then wins.",
      "On each turn, a player places one piece of their colour on an empty square. This "
      "placement must capture at least one opponent piece.",
      "The new piece and existing pieces of the same colour capture the continuous sequence of "
      "opponent pieces between them. These captured pieces then change colour and become the "
      "properety of the player that captured them. All eight directions are considered (2 "
      "vertical, 2 horizontal and 4 diagonal).",
      "A player must move if there is at least one opponent piece to capture. If a player cannot "
      "capture an opponent piece then play returns to the opponent.",
  };
  QString expected;
  for (const char* paragraph : paragraphs) {
    // The expected text is still empty before the first paragraph, so separators come only between
    // paragraphs, four for the five of them.
    if (!expected.isEmpty()) expected += QStringLiteral("\r\n\r\n");
    expected += QString::fromLatin1(paragraph);
  }
  // The text ends in one line break, not in the empty line used between paragraphs.
  expected += QStringLiteral("\r\n");
  EXPECT_EQ(frmRules::RulesText(), expected);
}

// The rules window is a member, so it is built after the main window of the base class and
// destroyed before it.
class RulesWindowTest : public WindowsTest {
 protected:
  void SetUp() override {
    WindowsTest::SetUp();
    rules.show();
  }
  frmRules rules;
};

// Read-only must not mean inert: the text can still be selected by mouse and by keyboard, and it
// takes the focus first although OK is the default button.
TEST_F(RulesWindowTest, ShowsTheRulesReadOnlyWithTheFocus) {
  EXPECT_EQ(rules.windowTitle(), QStringLiteral("Rules Of Reversi"));
  EXPECT_EQ(rules.size(), QSize(330, 354));
  EXPECT_EQ(rules.Text1->geometry(), QRect(8, 8, 313, 305));
  EXPECT_EQ(rules.btnOK->geometry(), QRect(120, 320, 89, 25));
  EXPECT_EQ(rules.btnOK->text(), QStringLiteral("OK"));
  EXPECT_TRUE(rules.btnOK->isDefault());
  QString expected = frmRules::RulesText();
  // QPlainTextEdit gives its text back with a bare \n for each line break, so the \r\n pairs are
  // reduced before comparing.
  expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  EXPECT_EQ(rules.Text1->toPlainText(), expected);
  EXPECT_TRUE(rules.Text1->isReadOnly());
  EXPECT_TRUE(rules.Text1->textInteractionFlags() & Qt::TextSelectableByMouse);
  EXPECT_TRUE(rules.Text1->textInteractionFlags() & Qt::TextSelectableByKeyboard);
  EXPECT_EQ(rules.focusWidget(), rules.Text1);
  // There are no scroll bars: the whole text must fit.
  EXPECT_EQ(rules.Text1->verticalScrollBar()->maximum(), 0);
}

// A letter, Backspace and Delete cover inserting and removing in both directions; none of them may
// close the window either.
TEST_F(RulesWindowTest, TypingChangesNothing) {
  const QString before = rules.Text1->toPlainText();
  PressKey(rules.Text1, Qt::Key_A, QStringLiteral("a"));
  PressKey(rules.Text1, Qt::Key_Backspace);
  PressKey(rules.Text1, Qt::Key_Delete);
  EXPECT_EQ(rules.Text1->toPlainText(), before);
  EXPECT_TRUE(rules.isVisible());
}

// The text box could take Enter for itself as a new line, so the text is compared after the window
// has closed. Each of the six combinations needs its own window, as the key closes it.
TEST(RulesWindowKeys, EnterAndEscCloseFromTheTextAndFromOk) {
  for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    for (bool onText : {true, false}) {
      SCOPED_TRACE(testing::Message() << "key " << key << (onText ? " on Text1" : " on OK"));
      frmRules rules;
      rules.show();
      const QString before = rules.Text1->toPlainText();
      QWidget* target = onText ? static_cast<QWidget*>(rules.Text1) : rules.btnOK;
      target->setFocus();
      PressKey(target, key);
      EXPECT_FALSE(rules.isVisible());
      EXPECT_EQ(rules.Text1->toPlainText(), before);
    }
  }
}

// Closing without any key or button must work as well.
TEST_F(RulesWindowTest, CloseBoxCloses) {
  rules.close();
  EXPECT_FALSE(rules.isVisible());
}

}  // namespace
}  // namespace windowstest
