#pragma once
// The rules window: the rules of Reversi as a fixed text.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class frmRules : public QDialog {
  Q_OBJECT
 public:
  explicit frmRules(QWidget* parent = nullptr);

  // The rules in five paragraphs with CR LF line breaks, one empty line
  // between paragraphs and a line break at the end.
  static QString RulesText();

  // Closes the window; also reached by Enter and Esc.
  void btnOK_Click();

  QPlainTextEdit* Text1 = nullptr;
  QPushButton* btnOK = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};
