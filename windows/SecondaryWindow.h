#pragma once
// What the secondary windows (background chooser, rules, About, game over)
// share: their frame, caption, icon and default font, and where they open:
// centred over the main window by the outer sizes of both windows (frame and
// caption included).

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QDialog;
class QPushButton;
class QWidget;

namespace windows {

enum class Frame { FixedSingle, Sizable };

// Caption, client size, frame (a fixed one has no minimise or maximise box,
// a sizable one has both), the program icon and the default font.
void SetUpWindow(QDialog& window, const QString& caption, const QSize& clientSize,
                 Frame frame);

// Top-left corner of the outer frame of a window of outer size ownOuter
// centred over a main window whose outer frame is mainFrame: the left edge is
// floor((main width - own width) / 2) + the main window's left edge, and the
// same for the top with the heights.
QPoint CentredOver(const QRect& mainFrame, const QSize& ownOuter);

// Moves window, not shown yet, to that place over main. Before a window is
// first shown its frame is unknown; it is taken to be as big as main's.
void PlaceOver(QWidget& window, const QWidget& main);

// PlaceOver the main window, when there is one.
void PlaceOverMainWindow(QWidget& window);

// The window's "OK" button at its place, the default button (Enter).
QPushButton* MakeOkButton(QDialog& window, const QString& name, const QRect& geometry);

}  // namespace windows
