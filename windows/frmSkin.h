#pragma once
// The background chooser: four previews and a picture file. It writes
// CurrentSkin and, for a picture file, SkinFileName; the caller repaints.

#include <QDialog>

class QFrame;
class QPushButton;

class frmSkin : public QDialog {
  Q_OBJECT
 public:
  explicit frmSkin(QWidget* parent = nullptr);

  // Asks for an existing picture file with the main window's file dialog.
  // True when one was chosen; its full path is then in SkinFileName. A
  // cancel is silent, any other dialog error goes to the main window's
  // ShowError.
  bool GetExistingFileName();

  // Click handlers.
  void btnWater_Click();
  void btnMarble_Click();
  void btnGreen_Click();
  void btnCyan_Click();
  void btnOther_Click();

  // Previews (picture boxes that react to a click) and the file button.
  QFrame *btnWater = nullptr, *btnMarble = nullptr, *btnGreen = nullptr, *btnCyan = nullptr;
  QPushButton* btnOther = nullptr;

 protected:
  // The chooser has neither a default nor a cancel button: Enter presses only
  // a focused file button, Esc does nothing.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Choose(uint8_t skin);
};
