// Telling a click from a press and a release.
#include <QMouseEvent>
#include <QWidget>

#include "Platform.h"

namespace platform {

// Returns true only for a left release inside the widget's rectangle after a left press, which
// pressed_ remembers between calls.
bool ClickDetector::Completes(const QWidget& widget, const QEvent& event) {
  if (event.type() == QEvent::MouseButtonPress) {
    // Pressing another button meanwhile clears the flag, so the left release that follows is no
    // click.
    pressed_ = static_cast<const QMouseEvent&>(event).button() == Qt::LeftButton;
    return false;
  }
  if (event.type() != QEvent::MouseButtonRelease) return false;
  const auto& mouse = static_cast<const QMouseEvent&>(event);
  const bool click = pressed_ && mouse.button() == Qt::LeftButton &&
                     widget.rect().contains(mouse.position().toPoint());
  pressed_ = false;
  return click;
}

}  // namespace platform
