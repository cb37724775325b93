#pragma once
// Shared by the secondary-window tests: synthetic mouse and key input, and a
// fixture with a fresh main window, shown, that answers every message box.
// The test main puts the program's state back around every test.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <functional>
#include <memory>
#include <vector>

#include "HookGuards.h"
#include "Platform.h"
#include "frmMain.h"
#include "modEffects.h"

namespace windowstest {

// A left click (press and release) at `at`, or at the widget's centre.
inline void Click(QWidget* widget, QPointF at = QPointF(-1, -1)) {
  if (at.x() < 0) at = QRectF(widget->rect()).center();
  const QPointF global = widget->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(widget, &release);
}

inline void MoveMouse(QWidget* widget, QPointF at) {
  QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
}

// A key press and release sent to the widget (and on to its parents while
// nobody takes it, as the application does with real keys).
inline void PressKey(QWidget* widget, int key, const QString& text = QString()) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(widget, &release);
}

// Runs answer on the window that the next platform::ShowModal shows; fails
// the test if that window is not a W.
template <class W>
void AnswerNextModal(std::function<void(W&)> answer) {
  platform::SetModalHook([answer](QDialog& dialog) {
    W* window = dynamic_cast<W*>(&dialog);
    ASSERT_NE(window, nullptr) << "unexpected window " << dialog.objectName().toStdString();
    answer(*window);
  });
}

class WindowsTest : public ::testing::Test {
 protected:
  // Made before the fixture's own windows, which may look for it.
  WindowsTest() : main_(std::make_unique<frmMain>()) {
    main_->move(120, 90);
    main_->show();
  }
  void SetUp() override {
    messageBoxes_.Set([this](const platform::MessageRequest& request) {
      messages.push_back(request);
      return platform::MsgAnswer::Ok;
    });
  }

  frmMain& MainWindow() { return *main_; }

  std::vector<platform::MessageRequest> messages;

 private:
  test_support::ScopedMessageBoxHook messageBoxes_;
  std::unique_ptr<frmMain> main_;
};

}  // namespace windowstest
