// The About window: its texts, the link's hover highlight and click, the keys.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

#include "WindowsTestSupport.h"
#include "frmAbout.h"

namespace windowstest {
namespace {

// The same two values as kLinkBlue and kLinkRed in frmAbout.cpp, converted in the same way, so the
// comparisons are exact.
const QColor kBlue = platform::Color(0x00FF0000);
const QColor kRed = platform::Color(0x000000FF);

// The base class makes the main window before the about member is built and destroys it after, so
// the About window has something to be centred over for its whole life.
class AboutTest : public WindowsTest {
 protected:
  void SetUp() override {
    WindowsTest::SetUp();
    platform::SetOpenUrlHook([this](const QString& url) { opened.push_back(url); });
    about.show();
  }
  // The mouse grab belongs to the whole application. ClickOpensTheLinkAndTurnsItBlue ends with a
  // hot link, so the grab is given up here before the window is destroyed.
  void TearDown() override {
    about.txtURL->releaseMouse();
    WindowsTest::TearDown();
  }
  QColor LinkColour() const { return about.txtURL->palette().color(QPalette::Text); }
  // Flag, colour and mouse grab must change together; a cold link that kept the grab would take
  // the mouse from the other windows.
  void ExpectCold() {
    EXPECT_FALSE(about.LinkHot);
    EXPECT_EQ(LinkColour(), kBlue);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
  }
  void ExpectHot() {
    EXPECT_TRUE(about.LinkHot);
    EXPECT_EQ(LinkColour(), kRed);
    EXPECT_EQ(QWidget::mouseGrabber(), about.txtURL);
  }

  frmAbout about;
  std::vector<QString> opened;
};

TEST_F(AboutTest, ShowsNameVersionAndLink) {
  EXPECT_EQ(about.windowTitle(), QStringLiteral("About Vornelle Reversi"));
  EXPECT_EQ(about.size(), QSize(329, 290));
  EXPECT_EQ(about.lblTitle->text(), QStringLiteral("Vornelle Reversi"));
  EXPECT_EQ(about.lblVersion->text(), QStringLiteral("Version: 2.2.1"));
  EXPECT_FALSE(about.lblDescription->text().isEmpty());
  EXPECT_EQ(about.lblTitle->pos(), QPoint(72, 8));
  // Only a lower limit, because the constructor widens the title when the font needs more than 139
  // pixels.
  EXPECT_GE(about.lblTitle->width(), 139);
  EXPECT_EQ(about.lblDescription->geometry(), QRect(72, 32, 205, 22));
  EXPECT_EQ(about.lblVersion->geometry(), QRect(72, 56, 185, 17));
  EXPECT_EQ(about.picIcon->geometry(), QRect(16, 8, 36, 36));
  EXPECT_EQ(about.Picture1->geometry(), QRect(8, 120, 313, 95));
  EXPECT_EQ(about.txtURL->geometry(), QRect(80, 224, 161, 17));
  EXPECT_EQ(about.cmdCancel->geometry(), QRect(128, 256, 65, 25));
  EXPECT_EQ(about.cmdCancel->text(), QStringLiteral("OK"));
  EXPECT_TRUE(about.cmdCancel->isDefault());
  EXPECT_EQ(about.focusWidget(), about.cmdCancel);

  EXPECT_EQ(about.txtURL->text(), frmAbout::LinkAddress());
  EXPECT_TRUE(about.txtURL->isReadOnly());
  EXPECT_TRUE(about.txtURL->font().underline());
  const QUrl link(frmAbout::LinkAddress());
  EXPECT_TRUE(link.isValid());
  EXPECT_EQ(link.scheme(), QStringLiteral("https"));
  EXPECT_TRUE(link.host() == QStringLiteral("example.com") ||
              link.host().endsWith(QStringLiteral(".example.com")));
  ExpectCold();
}

// Measured with the fonts really in use, since a substitute font may be wider or taller than the
// one asked for.
TEST_F(AboutTest, EveryTextFitsItsBox) {
  for (QLabel* label : {about.lblTitle, about.lblDescription, about.lblVersion}) {
    SCOPED_TRACE(label->objectName().toStdString());
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
    EXPECT_LE(label->fontMetrics().height(), label->height());
  }
  EXPECT_LE(about.txtURL->fontMetrics().horizontalAdvance(about.txtURL->text()),
            about.txtURL->width());
}

TEST_F(AboutTest, LinkIsHotInsideTheBoxLimitsInclusive) {
  const float w = static_cast<float>(about.txtURL->width());
  const float h = static_cast<float>(about.txtURL->height());
  const struct {
    float x, y;
    bool inside;
  } cases[] = {
      {0, 0, true},     {w, h, true},        {w, 0, true},      {0, h, true},
      {w / 2, h / 2, true}, {-1, 5, false},  {-0.5f, 5, false}, {5, -1, false},
      {w + 1, 5, false},    {w + 0.5f, 5, false}, {5, h + 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.x << "," << c.y);
    // From cold and from hot: the position alone decides.
    about.txtURL_MouseMove(0, c.x, c.y);
    if (c.inside) ExpectHot(); else ExpectCold();
    // The point 1,1 makes the link hot for the second try; -10,-10 then cools it for the next
    // case.
    about.txtURL_MouseMove(0, 1, 1);
    about.txtURL_MouseMove(0, c.x, c.y);
    if (c.inside) ExpectHot(); else ExpectCold();
    about.txtURL_MouseMove(0, -10, -10);
    ExpectCold();
  }
}

// The arrow stays after the pointer has left at x = 300: cooling the link does not bring the first
// cursor back.
TEST_F(AboutTest, PointerBecomesTheArrowOnceHot) {
  EXPECT_NE(about.txtURL->cursor().shape(), Qt::ArrowCursor);
  about.txtURL_MouseMove(0, 3, 3);
  about.txtURL_MouseMove(0, 300, 3);
  EXPECT_EQ(about.txtURL->cursor().shape(), Qt::ArrowCursor);
}

// These moves pass through the event filter instead of calling txtURL_MouseMove directly. The
// negative x is what a grabbing widget receives once the pointer has left it on the left side.
TEST_F(AboutTest, RealMouseMovesDriveTheHighlight) {
  MoveMouse(about.txtURL, QPointF(20, 8));
  ExpectHot();
  MoveMouse(about.txtURL, QPointF(40, 9));
  ExpectHot();
  MoveMouse(about.txtURL, QPointF(-4, 8));
  ExpectCold();
}

// The click cools the link although the pointer is still over it, and the next move inside heats
// it again.
TEST_F(AboutTest, ClickOpensTheLinkAndTurnsItBlue) {
  MoveMouse(about.txtURL, QPointF(20, 8));
  ExpectHot();
  Click(about.txtURL, QPointF(20, 8));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], frmAbout::LinkAddress());
  ExpectCold();
  EXPECT_TRUE(about.isVisible());
  MoveMouse(about.txtURL, QPointF(22, 8));
  ExpectHot();
}

// A new window for each of the six combinations, because each key closes the one it is sent to.
// From the link, Enter travels up to QDialog, which clicks the default button, while Esc is turned
// into a click by frmAbout::keyPressEvent.
TEST(AboutKeys, EnterAndEscClose) {
  for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    for (bool onLink : {false, true}) {
      SCOPED_TRACE(testing::Message() << "key " << key << (onLink ? " on the link" : " on OK"));
      frmAbout about;
      about.show();
      QWidget* target = onLink ? static_cast<QWidget*>(about.txtURL) : about.cmdCancel;
      target->setFocus();
      PressKey(target, key);
      EXPECT_FALSE(about.isVisible());
    }
  }
}

// The link is hot and holds the mouse when the window closes, so the release has to come from
// hideEvent.
TEST_F(AboutTest, ClosingReleasesTheMouse) {
  about.txtURL_MouseMove(0, 3, 3);
  ExpectHot();
  about.close();
  EXPECT_FALSE(about.isVisible());
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

}  // namespace
}  // namespace windowstest
