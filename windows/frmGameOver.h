#pragma once
// The game-over window: names the result of the finished game and plays its
// sound. Created for one showing, modal.

#include <QDialog>
#include <QString>
#include <cstdint>
#include <string>

class QLabel;
class QPushButton;

class frmGameOver : public QDialog {
  Q_OBJECT
 public:
  explicit frmGameOver(QWidget* parent = nullptr);

  struct Result {
    QString text;   // "You Win", "Black Wins", ...
    QString sound;  // "clap", "laugh" or "gong"
  };
  // The result of a game with W White and B Black discs and the player types
  // WT (White) and BT (Black).
  static Result ResultFor(int16_t W, int16_t B, const std::string& WT, const std::string& BT);

  // Shows the result of CurrentBoard and plays its sound; once per showing.
  void Form_Activate();

  QLabel* Label2 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* lblWhoWon = nullptr;
  QPushButton* Command1 = nullptr;

  void setVisible(bool visible) override;
  void done(int r) override;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  bool activated_ = false;
  bool activating_ = false;  // inside the yield of Form_Activate
  bool closePending_ = false;
  int pendingResult_ = 0;
};
