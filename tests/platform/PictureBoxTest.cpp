/*
 * Checks a picture widget from outside, by grabbing what it paints and by sending it mouse events.
 * The fixture gives each test a shown 416 x 416 box whose handlers append to one list. Tests feed
 * events through the fixture and then compare that list with the expected calls, or read the
 * grabbed pixels.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <vector>

#include "TraceRecorder.h"
#include "PictureBox.h"
#include "Platform.h"

namespace {

struct MouseCall {
  char kind;  // 'm' move, 'u' up
  // For a move this is the button held, for an up the one released: 0 none, 1 left, 2 right.
  int button;
  float x, y;
  bool operator==(const MouseCall&) const = default;
};

class PictureBoxTest : public ::testing::Test {
 protected:
  PictureBoxTest() {
    box.resize(416, 416);
    box.ResetImage(416, 416, platform::Color(0x00008000));
    box.onMouseMove = [this](int b, float x, float y) { calls.push_back({'m', b, x, y}); };
    box.onMouseUp = [this](int b, float x, float y) { calls.push_back({'u', b, x, y}); };
    box.show();
  }

  void Send(QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, pos, box.mapToGlobal(pos), button, held, Qt::NoModifier);
    // Delivery is synchronous, so the handlers have run when this returns.
    QApplication::sendEvent(&box, &event);
  }

  platform::PictureBox box;
  std::vector<MouseCall> calls;
};

}  // namespace

TEST_F(PictureBoxTest, ShowsTheImageOneToOne) {
  platform::FillBox(box.image(), 7, 7, 46, 46, Qt::white);
  // Row 415 is the last of 416, so a picture cropped or shifted by one pixel fails the comparison.
  platform::DrawLine(box.image(), 0, 415, 415, 415, Qt::red);
  TraceRecorder trace;
  box.Refresh();
  EXPECT_EQ(trace.events, QStringList{"refresh"});
  // QImage equality also compares formats, hence the conversion.
  const QImage shown = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), QSize(416, 416));
  EXPECT_EQ(shown, box.image());
}

TEST_F(PictureBoxTest, AreaBeyondTheImageShowsTheBackground) {
  box.ResetImage(100, 100, Qt::red);
  const QImage shown = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
  // Pixel 99 is the last one inside the 100 x 100 image.
  EXPECT_EQ(shown.pixel(99, 99), QColor(Qt::red).rgb());
  EXPECT_EQ(shown.pixel(200, 200), box.palette().color(box.backgroundRole()).rgb());
}

TEST_F(PictureBoxTest, MouseHandlersGetButtonsAndImagePixels) {
  Send(QEvent::MouseMove, {10.5, 20.25}, Qt::NoButton, Qt::NoButton);
  Send(QEvent::MouseButtonPress, {100, 100}, Qt::RightButton, Qt::RightButton);
  Send(QEvent::MouseMove, {-3, 450}, Qt::NoButton, Qt::RightButton);
  Send(QEvent::MouseButtonRelease, {-3, 450}, Qt::RightButton, Qt::NoButton);
  Send(QEvent::MouseButtonPress, {130, 182}, Qt::LeftButton, Qt::LeftButton);
  Send(QEvent::MouseButtonRelease, {131.5, 183}, Qt::LeftButton, Qt::NoButton);
  Send(QEvent::MouseButtonPress, {130, 182}, Qt::LeftButton, Qt::LeftButton);
  Send(QEvent::MouseButtonRelease, {500, 182}, Qt::LeftButton, Qt::NoButton);  // let go outside
  // Eight events give five calls, as the three presses add none. Positions outside the box, such
  // as -3 and 450, arrive unclamped.
  const std::vector<MouseCall> expected = {
      {'m', 0, 10.5f, 20.25f}, {'m', 2, -3, 450},  {'u', 2, -3, 450},
      {'u', 1, 131.5f, 183},   {'u', 1, 500, 182}};
  EXPECT_EQ(calls, expected);
}

TEST_F(PictureBoxTest, DisabledBoxIgnoresTheMouse) {
  box.setEnabled(false);
  Send(QEvent::MouseMove, {10, 10}, Qt::NoButton, Qt::NoButton);
  Send(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
  Send(QEvent::MouseButtonRelease, {10, 10}, Qt::LeftButton, Qt::NoButton);
  EXPECT_TRUE(calls.empty());
}

TEST_F(PictureBoxTest, PointerValueSetsTheCursor) {
  // Without tracking, Qt sends moves only while a button is held; Send bypasses that.
  EXPECT_TRUE(box.hasMouseTracking());
  // The arrow comes last because a new widget already has it.
  const std::pair<int, Qt::CursorShape> cases[] = {
      {2, Qt::CrossCursor}, {11, Qt::WaitCursor}, {15, Qt::SizeAllCursor}, {0, Qt::ArrowCursor}};
  for (const auto& [value, shape] : cases) {
    box.SetPointer(value);
    EXPECT_EQ(box.Pointer(), value);
    EXPECT_EQ(box.cursor().shape(), shape);
  }
}
