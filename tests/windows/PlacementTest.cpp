// Where the secondary windows open: centred over the main window by outer sizes.
#include "SecondaryWindow.h"
#include "WindowsTestSupport.h"
#include "frmAbout.h"
#include "frmRules.h"
#include "frmSkin.h"

namespace windowstest {
namespace {

// The frame sizes give even, odd, zero and negative differences. In the first case 641 - 285 = 356
// halves to 178 and 551 - 344 = 207 to 103; with one pixel more each way, 357 still gives 178 but
// 208 gives 104. In the case of the bigger window 200 - 301 = -101 must give -51, where plain
// integer division would give -50.
TEST(CentredOver, HalvesTheDifferenceRoundingDown) {
  const struct {
    QRect mainFrame;
    QSize own;
    QPoint expected;
  } cases[] = {
      {QRect(100, 50, 641, 551), QSize(285, 344), QPoint(100 + 178, 50 + 103)},
      {QRect(100, 50, 642, 552), QSize(285, 344), QPoint(100 + 178, 50 + 104)},
      {QRect(0, 0, 633, 521), QSize(633, 521), QPoint(0, 0)},
      // A window bigger than the main window: floor of a negative half.
      {QRect(10, 20, 200, 100), QSize(301, 103), QPoint(10 - 51, 20 - 2)},
      {QRect(-300, -40, 633, 521), QSize(329, 290), QPoint(-300 + 152, -40 + 115)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mainFrame.x() << "," << c.mainFrame.y());
    EXPECT_EQ(windows::CentredOver(c.mainFrame, c.own), c.expected);
  }
}

// Each command opens its window centred over the main window, with its
// caption, client size and frame.
TEST_F(WindowsTest, EachWindowOpensCentredOverTheMainWindow) {
  frmMain& main = MainWindow();
  const struct {
    const char* name;
    std::function<void()> command;
    QString caption;
    QSize size;
    bool sizable;
  } cases[] = {
      {"frmSkin", [&] { main.btnSkin_Click(); }, QStringLiteral("Select Background"),
       QSize(277, 314), false},
      {"frmRules", [&] { main.btnHelp_Click(); }, QStringLiteral("Rules Of Reversi"),
       QSize(330, 354), false},
      {"frmAbout", [&] { main.btnAbout_Click(); }, QStringLiteral("About Vornelle Reversi"),
       QSize(329, 290), true},
  };
  // Two places for the main window, so that a window opening at a fixed spot cannot pass.
  for (const QPoint mainAt : {QPoint(120, 90), QPoint(7, 333)}) {
    main.move(mainAt);
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << " over " << mainAt.x() << "," << mainAt.y());
      int shown = 0;
      // The checks sit in the hook because the window is up only while the command runs. The count
      // is tested afterwards, since a command that opened nothing would otherwise skip them all
      // and pass.
      platform::SetModalHook([&](QDialog& window) {
        ++shown;
        EXPECT_EQ(window.objectName(), QString::fromLatin1(c.name));
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.windowTitle(), c.caption);
        EXPECT_EQ(window.size(), c.size);
        // PlaceOver moves a window before its frame is known and estimates it; comparing with the
        // real frame here tests that estimate too.
        EXPECT_EQ(window.frameGeometry().topLeft(),
                  windows::CentredOver(main.frameGeometry(), window.frameGeometry().size()));
        // A fixed window has equal minimum and maximum sizes.
        const bool fixed = window.minimumSize() == window.maximumSize();
        EXPECT_EQ(fixed, !c.sizable);
        EXPECT_EQ(bool(window.windowFlags() & Qt::WindowMaximizeButtonHint), c.sizable);
        EXPECT_EQ(bool(window.windowFlags() & Qt::WindowMinimizeButtonHint), c.sizable);
        EXPECT_FALSE(window.windowIcon().isNull());
      });
      c.command();
      EXPECT_EQ(shown, 1);
    }
  }
  main.move(120, 90);
}

}  // namespace
}  // namespace windowstest
