// "Press, then release inside" makes a click, and nothing else does.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QWidget>
#include <string>
#include <vector>

#include "Platform.h"

namespace {

// One mouse event on a 100 x 40 widget: 'p' press, 'r' release, 'm' move;
// 'L' left or 'R' right button; the position.
struct Step {
  char kind;
  char button;
  QPointF at;
};

// For each step, whether the detector reported a completed click.
std::vector<bool> ClicksOf(const std::vector<Step>& steps) {
  // The widget is never shown; it only supplies the size that decides what is inside.
  QWidget widget;
  widget.resize(100, 40);
  // One detector sees all steps of a case, since it must remember the press until the release.
  // Each call starts with a new one, so cases cannot affect each other.
  platform::ClickDetector detector;
  std::vector<bool> clicks;
  for (const Step& s : steps) {
    const Qt::MouseButton button = s.button == 'L' ? Qt::LeftButton : Qt::RightButton;
    const QEvent::Type type = s.kind == 'p'   ? QEvent::MouseButtonPress
                              : s.kind == 'r' ? QEvent::MouseButtonRelease
                                              : QEvent::MouseMove;
    // As in Qt, a release no longer lists its own button as held. Moves list none either, so the
    // press has to be remembered from its own event.
    const Qt::MouseButtons held = s.kind == 'p' ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, s.at, s.at, s.kind == 'm' ? Qt::NoButton : button, held,
                      Qt::NoModifier);
    clicks.push_back(detector.Completes(widget, event));
  }
  return clicks;
}

TEST(ClickDetectorTest, OnlyALeftPressReleasedInsideIsAClick) {
  // On a 100 x 40 widget, 99,39 is the last pixel inside and -1,20 is just past the left edge.
  const QPointF in(50, 20), out(150, 20), edge(99, 39), leftOf(-1, 20);
  const struct {
    const char* name;
    // Leaving the widget between press and release does no harm, but a press or release of the
    // right button cancels the left press.
    std::vector<Step> steps;
    std::vector<bool> clicks;
  } cases[] = {
      {"press and release inside", {{'p', 'L', in}, {'r', 'L', in}}, {false, true}},
      {"moving between", {{'p', 'L', in}, {'m', 'L', out}, {'r', 'L', edge}}, {false, false, true}},
      {"released outside", {{'p', 'L', in}, {'r', 'L', out}}, {false, false}},
      {"released left of it", {{'p', 'L', in}, {'r', 'L', leftOf}}, {false, false}},
      {"release without press", {{'r', 'L', in}}, {false}},
      {"right button", {{'p', 'R', in}, {'r', 'R', in}}, {false, false}},
      {"left press, right release, left release",
       {{'p', 'L', in}, {'r', 'R', in}, {'r', 'L', in}},
       {false, false, false}},
      {"right press after the left one", {{'p', 'L', in}, {'p', 'R', in}, {'r', 'L', in}},
       {false, false, false}},
      {"one release per click", {{'p', 'L', in}, {'r', 'L', in}, {'r', 'L', in}},
       {false, true, false}},
      {"a failed click does not spoil the next",
       {{'p', 'L', in}, {'r', 'L', out}, {'p', 'L', in}, {'r', 'L', in}},
       {false, false, false, true}},
  };
  // Comparing step by step also catches a click reported at the wrong event, such as on the press.
  for (const auto& c : cases) EXPECT_EQ(ClicksOf(c.steps), c.clicks) << c.name;
}

}  // namespace
