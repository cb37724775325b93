#pragma once
// A fresh main window over the program's start state (the test main resets
// it around every test), with every modal window, beep, sound, yield and
// refresh answered or recorded by the test.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BoardProbes.h"
#include "HookGuards.h"
#include "ProgramState.h"
#include "TestBoards.h"
#include "frmGameOver.h"
#include "frmMain.h"
#include "modEffects.h"

namespace mainwindow_test {

inline constexpr QRgb Yellow = 0xFFFF00;
inline constexpr QRgb Red = 0xFF0000;
inline constexpr QRgb Green = 0x008000;

using test_support::BoardFromRows;
using test_support::ClearStore;
using test_support::SettingsFile;

// Between the cases of one test: the game-wide variables and the
// presentation settings back at their start (the test's hooks stay).
inline void ResetGameState() {
  modAI::ResetGameState();
  modEffects::ResetPresentationSettings();
}

inline void SetStored(const QString& key, const QString& value) {
  platform::SaveSetting("Vornelle Reversi", "Main", key, value);
  platform::FlushSettings("Vornelle Reversi");
}
inline QString Stored(const QString& key) {
  return platform::GetSetting("Vornelle Reversi", "Main", key);
}

// White to move; its only move (3, 1) takes Black's last disc and ends the game.
inline modAI::Board WhiteTakesTheLastDisc() {
  return BoardFromRows({"XO......", "........", "........", "........", "........", "........",
                        "........", "........"},
                       'X');
}

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    modal.Set([this](QDialog& dialog) {
      auto* gameOver = qobject_cast<frmGameOver*>(&dialog);
      ASSERT_NE(gameOver, nullptr) << "unexpected modal window";
      gameOverTexts.push_back(gameOver->lblWhoWon->text());
      events.emplace_back("gameover:" + gameOver->lblWhoWon->text().toStdString());
      gameOver->Command1->click();
    });
    trace.Set([this](const char* event, const QString& detail) {
      std::string e = event;
      if (!detail.isEmpty() && e != "yield") e += ":" + detail.toStdString();
      events.push_back(e);
      if (onEvent) onEvent(e);
    });
  }

  void TearDown() override {
    onEvent = nullptr;
    trace.Set(nullptr);
    modal.Set(nullptr);
    window.reset();
  }

  // Opens the window; sound is off unless the test wants it.
  void Open(bool sound = false) {
    window = std::make_unique<frmMain>();
    if (!sound && modEffects::SoundOn) window->btnNoSound->click();
    events.clear();
  }

  void Players(const char* white, const char* black) {
    window->cmbWhite->setCurrentText(white);
    window->cmbWhite_Click();
    window->cmbBlack->setCurrentText(black);
    window->cmbBlack_Click();
  }

  // Puts a position on the board as the start of a game.
  void SetUpPosition(const modAI::Board& b) {
    modAI::CurrentBoard = b;
    modAI::HistoryPos = 0;
    modAI::HistoryLast = 0;
    window->PutBoard();
    window->PaintBoard();
    window->SetPointers();
  }

  // A release over the centre of a square, or at a pixel of the board.
  void Click(int col, int row) {
    Release(float(test_support::SquareCentre(col)), float(test_support::SquareCentre(row)));
  }
  void Release(float x, float y, Qt::MouseButton button = Qt::LeftButton) {
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(x, y), QPointF(x, y),
                        window->picBoard->mapToGlobal(QPointF(x, y)), button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(window->picBoard, &release);
  }
  void Hover(float x, float y) {
    QMouseEvent move(QEvent::MouseMove, QPointF(x, y), QPointF(x, y),
                     window->picBoard->mapToGlobal(QPointF(x, y)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(window->picBoard, &move);
  }

  int Count(const std::string& event) const { return test_support::CountOf(events, event); }

  QRgb Pixel(int x, int y) const { return test_support::BoardPixel(*window, x, y); }
  QRgb SquareColour(int col, int row) const {
    return Pixel(test_support::SquareCentre(col), test_support::SquareCentre(row));
  }
  // The four outermost points of a ring of radius r around a square's centre.
  bool RingAt(int col, int row, int r, QRgb colour) const {
    return test_support::RingAt(*window, col, row, r, colour);
  }
  QRgb RingColour() const { return platform::Color(0x8000000F).rgb() & 0xFFFFFF; }

  std::vector<std::pair<int, int>> Offered() const { return test_support::OfferedSquares(*window); }
  // The squares that carry a legal-move ring on the board picture.
  std::vector<std::pair<int, int>> Ringed() const {
    std::vector<std::pair<int, int>> squares;
    for (int col = 1; col <= 8; ++col)
      for (int row = 1; row <= 8; ++row)
        if (RingAt(col, row, 20, RingColour())) squares.emplace_back(col, row);
    return squares;
  }

  test_support::ScopedModalHook modal;
  test_support::ScopedTraceSink trace;
  std::unique_ptr<frmMain> window;
  std::vector<std::string> events;
  std::vector<QString> gameOverTexts;
  std::function<void(const std::string&)> onEvent;
};

}  // namespace mainwindow_test
