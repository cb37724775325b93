#pragma once
// A main window over the program's start state (the test main resets it
// around every test), with every dialog, message box and beep answered or
// recorded by the test.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BoardProbes.h"
#include "GamePositions.h"
#include "HookGuards.h"
#include "frmMain.h"
#include "modEffects.h"

namespace savedgames_test {

struct ShownDialog {
  platform::CommonDialog properties;  // as set when it was shown
  bool save = false;
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    window = std::make_unique<frmMain>();
    modAI::WhitePlayer = "Human";
    modAI::BlackPlayer = "Human";
    modEffects::SoundOn = false;
    trace.Set([this](const char* event, const QString&) {
      events.emplace_back(event);
      if (onEvent) onEvent(events.back());
    });
    messageBoxes.Set([this](const platform::MessageRequest& request) {
      boxes.push_back(request);
      return answer;
    });
    fileDialogs.Set([this](platform::CommonDialog& dialog, bool save) {
      dialogs.push_back({dialog, save});
      dialog.FileName = chosenFile;
      if (dialogError != 0) dialog.ErrorDescription = dialogErrorText;
      return dialogError;
    });
  }

  void TearDown() override {
    trace.Set(nullptr);
    messageBoxes.Set(nullptr);
    fileDialogs.Set(nullptr);
    window.reset();
  }

  QString Path(const QString& name) const { return dir.filePath(name); }

  // Plays the first legal move of the side to move with a board click.
  void PlayFirstLegalMove() {
    const modAI::MoveList list = modAI::GetMoveList(modAI::CurrentBoard);
    ASSERT_GT(list.Count, 0);
    Click(list.Moves[1].Col, list.Moves[1].Row);
  }
  void Click(int col, int row) {
    window->picBoard_MouseUp(1, float(test_support::SquareCentre(col)),
                             float(test_support::SquareCentre(row)));
  }

  int Count(const char* event) const { return test_support::CountOf(events, event); }

  // The colour of a board pixel, without alpha.
  QRgb Pixel(int x, int y) const { return test_support::BoardPixel(*window, x, y); }
  // A mark ring of radius 18 in that colour around the square's centre.
  bool RingAt(int col, int row, QRgb colour) const {
    return test_support::RingAt(*window, col, row, 18, colour);
  }

  // The squares on offer, as (col, row) pairs in column order.
  std::vector<std::pair<int, int>> Offered() const { return test_support::OfferedSquares(*window); }
  static std::vector<std::pair<int, int>> LegalSquares() {
    std::vector<std::pair<int, int>> squares;
    const modAI::MoveList list = modAI::GetMoveList(modAI::CurrentBoard);
    for (int i = 1; i <= list.Count; ++i)
      squares.emplace_back(list.Moves[i].Col, list.Moves[i].Row);
    return squares;
  }

  QTemporaryDir dir;
  test_support::ScopedTraceSink trace;
  test_support::ScopedMessageBoxHook messageBoxes;
  test_support::ScopedFileDialogHook fileDialogs;
  std::unique_ptr<frmMain> window;
  std::vector<std::string> events;
  std::function<void(const std::string&)> onEvent;
  std::vector<platform::MessageRequest> boxes;
  platform::MsgAnswer answer = platform::MsgAnswer::Ok;
  std::vector<ShownDialog> dialogs;
  QString chosenFile;
  int dialogError = 0;
  QString dialogErrorText;
};

inline constexpr QRgb Yellow = 0xFFFF00;
inline constexpr QRgb Red = 0xFF0000;

}  // namespace savedgames_test
