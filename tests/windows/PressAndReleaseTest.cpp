// The previews and the About link take a click only when the button comes up
// over them.
#include <QLineEdit>

#include "WindowsTestSupport.h"
#include "frmAbout.h"
#include "frmSkin.h"

namespace windowstest {
namespace {

// The event goes straight to the widget without any hit test, so the position may lie outside it.
void Press(QWidget* widget, QPointF at) {
  QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
}

// Qt reports the buttons still held after the event, hence NoButton here and LeftButton in Press.
void Release(QWidget* widget, QPointF at) {
  QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &release);
}

using PressAndReleaseTest = WindowsTest;

// The preview is 128 pixels wide, so x = 200 is outside it and x = 60 inside.
TEST_F(PressAndReleaseTest, PreviewReleasedOutsideChoosesNothing) {
  modEffects::CurrentSkin = modEffects::SkinGreen;
  frmSkin chooser;
  chooser.show();
  Press(chooser.btnWater, QPointF(60, 60));
  Release(chooser.btnWater, QPointF(200, 60));
  EXPECT_EQ(modEffects::CurrentSkin, modEffects::SkinGreen);
  EXPECT_TRUE(chooser.isVisible());
  // The release outside must have used up the press, or this one would complete it.
  Release(chooser.btnWater, QPointF(60, 60));  // no press before it
  EXPECT_EQ(modEffects::CurrentSkin, modEffects::SkinGreen);
  Press(chooser.btnWater, QPointF(60, 60));
  // One pixel away from the press: the two points need not be equal.
  Release(chooser.btnWater, QPointF(61, 60));
  EXPECT_EQ(modEffects::CurrentSkin, modEffects::SkinWater);
}

// The link is 17 pixels high, so y = 40 lies below it. Opened addresses are collected by the hook
// and no browser starts.
TEST_F(PressAndReleaseTest, LinkReleasedOutsideOpensNothing) {
  std::vector<QString> opened;
  platform::SetOpenUrlHook([&](const QString& url) { opened.push_back(url); });
  frmAbout about;
  about.show();
  Press(about.txtURL, QPointF(20, 8));
  Release(about.txtURL, QPointF(20, 40));
  Release(about.txtURL, QPointF(20, 8));  // no press before it
  EXPECT_TRUE(opened.empty());
  Press(about.txtURL, QPointF(20, 8));
  Release(about.txtURL, QPointF(21, 8));
  EXPECT_EQ(opened.size(), 1u);
  about.txtURL->releaseMouse();
}

}  // namespace
}  // namespace windowstest
