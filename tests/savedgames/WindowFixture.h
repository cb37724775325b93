#pragma once
// A main window with every dialog, message box and beep answered or
// recorded by the test.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GamePositions.h"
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
    platform::SetTraceSink([this](const char* event, const QString&) {
      events.emplace_back(event);
      if (onEvent) onEvent(events.back());
    });
    platform::SetMessageBoxHook([this](const platform::MessageRequest& request) {
      boxes.push_back(request);
      return answer;
    });
    platform::SetFileDialogHook([this](platform::CommonDialog& dialog, bool save) {
      dialogs.push_back({dialog, save});
      dialog.FileName = chosenFile;
      if (dialogError != 0) dialog.ErrorDescription = dialogErrorText;
      return dialogError;
    });
  }

  void TearDown() override {
    platform::SetTraceSink(nullptr);
    platform::SetMessageBoxHook(nullptr);
    platform::SetFileDialogHook(nullptr);
    window.reset();
    modAI::Thinking = false;
  }

  QString Path(const QString& name) const { return dir.filePath(name); }

  // Plays the first legal move of the side to move with a board click.
  void PlayFirstLegalMove() {
    const modAI::MoveList list = modAI::GetMoveList(modAI::CurrentBoard);
    ASSERT_GT(list.Count, 0);
    Click(list.Moves[1].Col, list.Moves[1].Row);
  }
  void Click(int col, int row) {
    window->picBoard_MouseUp(1, float(52 * col - 26), float(52 * row - 26));
  }

  int Count(const char* event) const {
    int n = 0;
    for (const std::string& e : events) n += e == event;
    return n;
  }

  // The colour of a board pixel, without alpha.
  QRgb Pixel(int x, int y) const { return window->picBoard->image().pixel(x, y) & 0xFFFFFF; }
  // A mark ring of radius 18 in that colour around the square's centre.
  bool RingAt(int col, int row, QRgb colour) const {
    const int cx = 52 * col - 26;
    const int cy = 52 * row - 26;
    return Pixel(cx + 18, cy) == colour && Pixel(cx - 18, cy) == colour &&
           Pixel(cx, cy + 18) == colour && Pixel(cx, cy - 18) == colour;
  }

  // The squares on offer, as (col, row) pairs in column order.
  std::vector<std::pair<int, int>> Offered() const {
    std::vector<std::pair<int, int>> squares;
    for (int col = 1; col <= 8; ++col) {
      for (int row = 1; row <= 8; ++row) {
        if (window->Pointers[col][row] != 0) squares.emplace_back(col, row);
      }
    }
    return squares;
  }
  static std::vector<std::pair<int, int>> LegalSquares() {
    std::vector<std::pair<int, int>> squares;
    const modAI::MoveList list = modAI::GetMoveList(modAI::CurrentBoard);
    for (int i = 1; i <= list.Count; ++i)
      squares.emplace_back(list.Moves[i].Col, list.Moves[i].Row);
    return squares;
  }

  QTemporaryDir dir;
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
