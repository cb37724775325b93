/*
 * Shows an image kept in memory and passes mouse moves and releases to optional callbacks.
 * ResetImage replaces the image and schedules a repaint, while Refresh paints at once. Painting
 * only copies the exposed part of the image, so drawing survives the window being covered.
 */
#include "PictureBox.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "Platform.h"

namespace platform {

namespace {

// Codes add up: left and right held together give 3.
int ButtonCode(Qt::MouseButtons buttons) {
  int code = 0;
  if (buttons & Qt::LeftButton) code |= 1;
  if (buttons & Qt::RightButton) code |= 2;
  if (buttons & Qt::MiddleButton) code |= 4;
  return code;
}

}  // namespace

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
  // Without tracking, Qt reports moves only while a button is held.
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);  // paintEvent covers every pixel
}

void PictureBox::ResetImage(int w, int h, const QColor& background) {
  image_ = BlankImage(w, h, background);
  update();
}

void PictureBox::Refresh() {
  Trace("refresh");
  repaint();
}

void PictureBox::SetPointer(int value) {
  pointer_ = value;
  setCursor(PointerShape(value));
}

void PictureBox::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect area = event->rect();
  if (!image_.isNull()) painter.drawImage(area.topLeft(), image_, area);
  // Whatever the image does not cover shows the widget's background.
  const QRegion uncovered = QRegion(area) - QRegion(image_.rect());
  for (const QRect& r : uncovered) painter.fillRect(r, palette().brush(backgroundRole()));
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
  if (onMouseMove) {
    const QPointF pos = event->position();
    onMouseMove(ButtonCode(event->buttons()), static_cast<float>(pos.x()),
                static_cast<float>(pos.y()));
  }
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
  const QPointF pos = event->position();
  // Uses button(), because buttons() no longer contains the one just released.
  if (onMouseUp) onMouseUp(ButtonCode(event->button()), static_cast<float>(pos.x()),
                           static_cast<float>(pos.y()));
}

}  // namespace platform
