// The game-over window: the result rule, its layout, its one activation and
// its sound.
#include <QKeyEvent>

#include "MainWindowFixture.h"

namespace mainwindow_test {
namespace {

using GameOverTest = MainWindowTest;

// With equal player types the winner is named by colour. With different types the text speaks to
// the human, whose side is found from White's type alone: "Human" compares White's count with
// Black's, "Computer" the other way round. The match is case-sensitive, so "human" against
// "Computer" gives "We Tie" even at 40 to 24. Only the two counts are compared, so 13 to 0 is a
// win without a full board.
TEST(GameOverResult, TextAndSoundFollowTheCountsAndPlayerTypes) {
  struct Case {
    int16_t W, B;
    const char *WT, *BT, *text, *sound;
  };
  const Case cases[] = {
      {40, 24, "Human", "Computer", "You Win", "clap"},
      {24, 40, "Human", "Computer", "You Lose", "laugh"},
      {32, 32, "Human", "Computer", "We Tie", "gong"},
      {40, 24, "Computer", "Human", "You Lose", "laugh"},
      {24, 40, "Computer", "Human", "You Win", "clap"},
      {30, 30, "Computer", "Human", "We Tie", "gong"},
      {24, 40, "Human", "Human", "Black Wins", "clap"},
      {40, 24, "Human", "Human", "White Wins", "clap"},
      {32, 32, "Computer", "Computer", "It's a Tie", "gong"},
      {13, 0, "Computer", "Computer", "White Wins", "clap"},
      // A White type that is neither: no human side can be named.
      {40, 24, "Robot", "Human", "We Tie", "gong"},
      {40, 24, "human", "Computer", "We Tie", "gong"},
      {24, 40, "Robot", "Robot", "Black Wins", "clap"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.W << "-" << c.B << " " << c.WT << "/" << c.BT);
    const frmGameOver::Result r = frmGameOver::ResultFor(c.W, c.B, c.WT, c.BT);
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.sound, c.sound);
  }
}

TEST_F(GameOverTest, LayoutAndCentring) {
  Open();
  window->move(100, 80);
  window->show();
  // The main window must be shown and its events handled before its frame can be measured.
  platform::Yield();
  frmGameOver over(window.get());
  EXPECT_EQ(over.windowTitle(), "Game Over");
  EXPECT_EQ(over.size(), QSize(312, 174));
  EXPECT_EQ(over.minimumSize(), over.maximumSize());
  EXPECT_EQ(over.Label2->geometry(), QRect(8, 8, 297, 121));
  EXPECT_EQ(over.Label1->geometry(), QRect(16, 24, 281, 33));
  EXPECT_EQ(over.lblWhoWon->geometry(), QRect(16, 80, 281, 33));
  EXPECT_EQ(over.Command1->geometry(), QRect(120, 136, 73, 25));
  EXPECT_EQ(over.Command1->text(), "OK");
  EXPECT_TRUE(over.Command1->isDefault());
  EXPECT_EQ(over.Label1->text(), "GAME OVER");
  // The result label holds this text until the activation replaces it.
  EXPECT_EQ(over.lblWhoWon->text(), "GAME OVER");
  // Centred by the outer sizes: the frame of both windows taken alike.
  const QRect main = window->frameGeometry();
  // The game-over window has not been shown yet and has no measured frame of its own, so the main
  // window's frame is added to its size. For example, a main window 512 wide at x 100 with no
  // frame puts it at (512 - 312) / 2 + 100 = 200.
  const QSize frame = main.size() - window->size();
  const QSize outer = over.size() + frame;
  EXPECT_EQ(over.pos(), QPoint((main.width() - outer.width()) / 2 + main.left(),
                               (main.height() - outer.height()) / 2 + main.top()));
}

TEST_F(GameOverTest, ActivationShowsTheResultYieldsThenPlaysItsSoundOnce) {
  Open(/*sound=*/true);
  modAI::WhitePlayer = "Human";
  modAI::BlackPlayer = "Computer";
  modAI::CurrentBoard.WhiteCount = 40;
  modAI::CurrentBoard.BlackCount = 24;
  std::vector<std::string> seen;
  // The handler gets whichever dialog is run modally; the cast holds because this test opens no
  // other kind.
  modal.Set([&](QDialog& dialog) {
    auto& over = static_cast<frmGameOver&>(dialog);
    seen.push_back(over.lblWhoWon->text().toStdString());
    // Without a guard this call would add another yield and another clap to the events compared
    // below.
    over.Form_Activate();  // a second activation changes nothing
    over.Command1->click();
  });
  {
    frmGameOver over(window.get());
    platform::ShowModal(over);
    EXPECT_FALSE(over.isVisible());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"You Win"}));
  // The yield before the sound lets the result text be painted before the clap starts.
  EXPECT_EQ(events, (std::vector<std::string>{"yield", "sound:clap", "yield"}));
}

TEST_F(GameOverTest, WithoutSoundOnlyTheTextIsShown) {
  Open();
  modAI::WhitePlayer = "Computer";
  modAI::BlackPlayer = "Computer";
  modAI::CurrentBoard.WhiteCount = 32;
  modAI::CurrentBoard.BlackCount = 32;
  frmGameOver over(window.get());
  // Called directly, without a modal loop, so the single yield recorded is the activation's own.
  over.Form_Activate();
  EXPECT_EQ(over.lblWhoWon->text(), "It's a Tie");
  EXPECT_EQ(events, (std::vector<std::string>{"yield"}));
}

TEST_F(GameOverTest, EnterAndEscapeClose) {
  Open();
  modal.Set(nullptr);
  for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
    SCOPED_TRACE(key);
    // A fresh window for each key, since the one before it has been closed.
    frmGameOver over(window.get());
    over.show();
    platform::Yield();
    ASSERT_TRUE(over.isVisible());
    // QDialog turns Return into a click on its default button and Escape into a reject, so the
    // first pass depends on Command1 being the default.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&over, &press);
    EXPECT_FALSE(over.isVisible());
  }
}

TEST_F(GameOverTest, ClosedDuringItsYieldItStillEndsItsModalLoop) {
  Open();
  modal.Set(nullptr);
  modAI::WhitePlayer = "Human";
  modAI::BlackPlayer = "Human";
  int clicks = 0;
  frmGameOver over(window.get());
  // The user presses OK inside the activation's own yield.
  onEvent = [&](const std::string& e) {
    // The counter rises on yields alone, so just the first one presses OK and later yields leave
    // the window untouched.
    if (e == "yield" && clicks++ == 0) over.Command1->click();
  };
  // The window is hidden before the loop gets to wait for its closing. A loop that waited for a
  // later close would never return, and the test would hang instead of failing.
  platform::ShowModal(over);  // returns: the window closed
  EXPECT_FALSE(over.isVisible());
  // Both players are human and the counts are equal, so the tie is worded without addressing a
  // player.
  EXPECT_EQ(over.lblWhoWon->text(), "It's a Tie");
}

}  // namespace
}  // namespace mainwindow_test
