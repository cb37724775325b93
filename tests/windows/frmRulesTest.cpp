// The rules window: its text, and the keys that close it.
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include "WindowsTestSupport.h"
#include "frmRules.h"

namespace windowstest {
namespace {

TEST(RulesText, FiveParagraphsSeparatedByEmptyLines) {
  const QString text = frmRules::RulesText();
  EXPECT_EQ(text.size(), 797);
  ASSERT_TRUE(text.endsWith(QStringLiteral(".\r\n")));
  const QStringList paragraphs = text.chopped(2).split(QStringLiteral("\r\n\r\n"));
  ASSERT_EQ(paragraphs.size(), 5);
  const int lengths[] = {102, 99, 132, 296, 150};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(paragraphs[i].size(), lengths[i]) << "paragraph " << i + 1;
    EXPECT_FALSE(paragraphs[i].contains(QLatin1Char('\r')) ||
                 paragraphs[i].contains(QLatin1Char('\n')));
  }
  EXPECT_TRUE(paragraphs[0].startsWith(QStringLiteral("There are 2 players, black and white.")));
  EXPECT_TRUE(paragraphs[3].contains(QStringLiteral("become the properety of the player")));
  EXPECT_TRUE(paragraphs[4].endsWith(QStringLiteral("then play returns to the opponent.")));
}

class RulesWindowTest : public WindowsTest {
 protected:
  void SetUp() override {
    WindowsTest::SetUp();
    rules.show();
  }
  frmRules rules;
};

TEST_F(RulesWindowTest, ShowsTheRulesReadOnlyWithTheFocus) {
  EXPECT_EQ(rules.windowTitle(), QStringLiteral("Rules Of Reversi"));
  EXPECT_EQ(rules.size(), QSize(330, 354));
  EXPECT_EQ(rules.Text1->geometry(), QRect(8, 8, 313, 305));
  EXPECT_EQ(rules.btnOK->geometry(), QRect(120, 320, 89, 25));
  EXPECT_EQ(rules.btnOK->text(), QStringLiteral("OK"));
  EXPECT_TRUE(rules.btnOK->isDefault());
  QString expected = frmRules::RulesText();
  expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  EXPECT_EQ(rules.Text1->toPlainText(), expected);
  EXPECT_TRUE(rules.Text1->isReadOnly());
  EXPECT_TRUE(rules.Text1->textInteractionFlags() & Qt::TextSelectableByMouse);
  EXPECT_TRUE(rules.Text1->textInteractionFlags() & Qt::TextSelectableByKeyboard);
  EXPECT_EQ(rules.focusWidget(), rules.Text1);
  // There are no scroll bars: the whole text must fit.
  EXPECT_EQ(rules.Text1->verticalScrollBar()->maximum(), 0);
}

TEST_F(RulesWindowTest, TypingChangesNothing) {
  const QString before = rules.Text1->toPlainText();
  PressKey(rules.Text1, Qt::Key_A, QStringLiteral("a"));
  PressKey(rules.Text1, Qt::Key_Backspace);
  PressKey(rules.Text1, Qt::Key_Delete);
  EXPECT_EQ(rules.Text1->toPlainText(), before);
  EXPECT_TRUE(rules.isVisible());
}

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

TEST_F(RulesWindowTest, CloseBoxCloses) {
  rules.close();
  EXPECT_FALSE(rules.isVisible());
}

}  // namespace
}  // namespace windowstest
