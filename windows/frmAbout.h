#pragma once
// The About window: name, version, pictures and a link to the maker's page.

#include <QDialog>
#include <QString>

#include "Platform.h"

class QLabel;
class QLineEdit;
class QPushButton;

class frmAbout : public QDialog {
  Q_OBJECT
 public:
  explicit frmAbout(QWidget* parent = nullptr);

  // The address of the maker's web page, the link's text.
  static QString LinkAddress();
  // "Version: " and the program's major.minor.revision.
  static QString VersionText();

  // Hover highlight; x, y in pixels from the link box's top-left corner.
  void txtURL_MouseMove(int button, float x, float y);
  // Opens the link; the window stays open.
  void txtURL_Click();
  // Closes the window; also reached by Enter and Esc.
  void cmdCancel_Click();

  // True while the pointer is over the link and the link holds the mouse.
  bool LinkHot = false;

  QLabel *picIcon = nullptr, *lblTitle = nullptr, *lblDescription = nullptr,
         *lblVersion = nullptr, *Picture1 = nullptr;
  QLineEdit* txtURL = nullptr;
  QPushButton* cmdCancel = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void SetLinkColour(uint32_t colour);
  platform::ClickDetector linkClick_;
};
