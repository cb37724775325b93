#pragma once
// The game window. Its implementation is split by concern over the
// frmMain_*.cpp files of this folder.

#include <QWidget>
#include <array>

#include "modAI.h"
#include "platform/Platform.h"
#include "platform/PictureBox.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class frmMain : public QWidget, public modAI::SearchDisplay {
  Q_OBJECT
 public:
  frmMain();
  ~frmMain() override;

  // The one instance, reached by the other windows by name.
  static frmMain* Instance();

  bool ComputerToMove();
  void EventLoop();
  bool CheckEOG();
  void FrameBoard();
  void DrawPiece(int16_t col, int16_t row);
  void DrawCross();
  void DrawCircle(int16_t col, int16_t row);
  void SlowDrawPiece(int16_t col, int16_t row);
  void ShowThink(int16_t col, int16_t row) override;
  void UnShowThink(int16_t col, int16_t row) override;
  void ShowBest(int16_t col, int16_t row) override;
  void UnShowBest(int16_t col, int16_t row) override;
  void PlaySound(const QString& soundName);
  void PlaySoundCont(const QString& soundName);
  void Pause(int16_t milliseconds);
  void ComputerMove();
  bool PlayerHasMove();
  void ChangeSkin();
  void PaintSkin();
  void PaintBoard();
  void SetPointers();
  void ClearPointers();
  void PutBoard();
  void GetPreviousBoard();
  void GetNextBoard();
  bool GetNewFileName();
  bool GetExistingFileName();
  void SaveGame();
  void LoadGame();
  void ShowError(const QString& description);
  void SaveSettings();
  void LoadSettings();

  // The shared common file dialog.
  platform::CommonDialog CommonDialog1;
  // Off-screen pictures.
  QImage picWhite, picBlack, picMask, picMarble, picWater, picOther, picTemp, picTemp2;
};
