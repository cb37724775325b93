#pragma once
// A picture box with a persistent image: all drawing goes into image(), the
// widget shows it. Refresh() puts it on the screen at once.

#include <QImage>
#include <QWidget>
#include <functional>

namespace platform {

class PictureBox : public QWidget {
  Q_OBJECT
 public:
  explicit PictureBox(QWidget* parent = nullptr);
  QImage& image() { return image_; }
  const QImage& image() const { return image_; }
  // Gives the image the widget's inner size, filled with the background colour.
  void ResetImage(int w, int h, const QColor& background);
  // Shows the image on the screen now.
  void Refresh();
  // Marks it for updating at the next yield.
  void Invalidate() { update(); }
  // The platform's pointer value (MousePointer).
  void SetPointer(int value);
  int Pointer() const { return pointer_; }

  // Mouse handlers: X, Y in pixels of the image, any button. The button is
  // 1 left, 2 right, 4 middle: for a move the buttons held down (0 for none),
  // for a release the button released.
  std::function<void(int button, float x, float y)> onMouseMove;
  std::function<void(int button, float x, float y)> onMouseUp;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  QImage image_;
  int pointer_ = 0;
};

}  // namespace platform
