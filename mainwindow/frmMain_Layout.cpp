// The window's controls, pictures and the engine's hooks into it.
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <random>

#include "frmMain.h"

namespace SystemColor = platform::SystemColor;

namespace {

// Set by the constructor and cleared by the destructor. It refers to the window built last, so it
// also tells the destructor whether the engine's hooks still belong to the window being destroyed.
frmMain* theInstance = nullptr;

// Lets the engine hand control to the message loop in the middle of a search. That is how a click
// on Stop gets through: its handler clears Thinking while the search is still on the stack.
class WindowYielder final : public modAI::Yielder {
 public:
  void Yield() override { platform::Yield(); }
};

// Seeded once per run, so that the "Novice" level differs from run to run.
class SeededRandom final : public modAI::RandomSource {
 public:
  // One draw from the system's random device is the whole seed; after that the numbers come from
  // the generator alone.
  SeededRandom() : generator_(std::random_device{}()) {}
  double Next() override { return FromBits(generator_()); }

 private:
  std::mt19937_64 generator_;
};

// The engine is given the address of this object, so it has static storage and outlives the window
// that registers it.
WindowYielder windowYielder;

// The source is created on the first call, after which the same one is returned. A second window
// would continue the sequence, not seed it again.
modAI::RandomSource& randomSource() {
  static SeededRandom source;
  return source;
}

// A QFont needs the application object, so the font is made on each call and not held in a
// namespace constant, which would be built before main.
QFont defaultFont() { return platform::Font("MS Sans Serif", 8.25); }

// A label with the button-face background; bordered labels get a one-pixel
// sunken edge.
QLabel* makeLabel(QWidget* parent, const QString& name, int x, int y, int w, int h,
                  bool border, const QString& text = QString()) {
  // The parent owns the label and deletes it, as with the other controls made here; the returned
  // pointer must not be deleted by the caller.
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setGeometry(x, y, w, h);
  label->setFont(defaultFont());
  platform::SetColours(label, SystemColor::ButtonFace, SystemColor::ButtonText);
  if (border) {
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setLineWidth(1);
  }
  return label;
}

QPushButton* makePictureButton(QWidget* parent, const QString& name, int x, int y,
                               const QString& picture, const QString& toolTip) {
  auto* button = new QPushButton(parent);
  button->setObjectName(name);
  button->setGeometry(x, y, 25, 25);
  const QImage image = platform::ResourceImage(picture);
  button->setIcon(QIcon(QPixmap::fromImage(image)));
  // A picture that could not be loaded has a size of 0 by 0, so 16 by 16 stands in. Any other
  // picture sets the icon size itself and is not scaled down to Qt's default.
  button->setIconSize(image.isNull() ? QSize(16, 16) : image.size());
  button->setToolTip(toolTip);
  return button;
}

// Children of the frame are placed relative to its own corner. The count label at 16, 24 in the
// frame at 528, 32 therefore appears at 544, 56 in the window.
QGroupBox* makeFrame(QWidget* parent, const QString& name, int x, int y, int w, int h,
                     const QString& caption, bool italic) {
  auto* frame = new QGroupBox(caption, parent);
  frame->setObjectName(name);
  frame->setGeometry(x, y, w, h);
  frame->setFont(platform::Font("MS Sans Serif", 8.25, true, italic));
  return frame;
}

// The disc count and the player list inside a side's frame.
QLabel* makeCountLabel(QWidget* frame, const QString& name) {
  QLabel* label = makeLabel(frame, name, 16, 24, 65, 33, true);
  label->setAlignment(Qt::AlignCenter);
  label->setFont(platform::Font("MS Sans Serif", 18, true));
  return label;
}

// The list starts empty and gets its entries from Form_Load. As it cannot be edited, its current
// text is one of those entries, and the click handlers store that text directly as the player
// type.
QComboBox* makePlayerList(QWidget* frame, const QString& name) {
  auto* list = new QComboBox(frame);
  list->setObjectName(name);
  list->setGeometry(8, 64, 81, 21);
  list->setFont(defaultFont());
  list->setEditable(false);
  return list;
}

}  // namespace

// The order matters: Form_Load fills the lists, sets the buttons and paints the board, so the
// controls and pictures must exist by then. Form_Activate comes last to show the player types that
// are in force after the settings were loaded.
frmMain::frmMain() : QWidget(nullptr) {
  theInstance = this;
  BuildLayout();
  modAI::SetSearchDisplay(this);
  modAI::SetYielder(&windowYielder);
  modAI::SetRandomSource(&randomSource());
  Form_Load();
  Form_Activate();
}

// Only the window still registered withdraws the hooks. If a later window has taken them over,
// destroying the earlier one must leave them alone; otherwise the engine would lose the display of
// a window still in use.
frmMain::~frmMain() {
  if (theInstance != this) return;
  theInstance = nullptr;
  modAI::SetSearchDisplay(nullptr);
  modAI::SetYielder(nullptr);
  modAI::SetRandomSource(nullptr);
}

// Null before the first window is constructed and after the registered one is destroyed, so
// callers have to check.
frmMain* frmMain::Instance() { return theInstance; }

void frmMain::BuildLayout() {
  setObjectName("frmMain");
  // CustomizeWindowHint turns off Qt's default title bar buttons. Only the title and the close
  // button are asked for, which suits a window that cannot be resized.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::CustomizeWindowHint);
  setWindowTitle(platform::kAppName);
  QIcon icon;
  for (const char* file : {":/icons/app16.png", ":/icons/app32.png", ":/icons/app48.png"}) {
    const QImage image = platform::ResourceImage(file);
    // An icon size that fails to load is left out, and Qt chooses from those remaining.
    if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
  }
  setWindowIcon(icon);
  // Every control below has an absolute position and there is no layout manager, so another window
  // size would need new coordinates throughout.
  setFixedSize(633, 521);
  setFont(defaultFont());
  platform::SetColours(this, SystemColor::ButtonFace, SystemColor::ButtonText);

  // The board frame, bottom to top: backdrop, strips, filler cells, letters and
  // digits. Everything created afterwards lies above the labels.
  makeLabel(this, "Label4", 42, 32, 479, 479, true);
  makeLabel(this, "Label3(0)", 74, 37, 415, 24, true);
  makeLabel(this, "Label3(1)", 74, 482, 415, 24, true);
  makeLabel(this, "Label2(0)", 47, 64, 24, 415, true);
  makeLabel(this, "Label2(1)", 492, 64, 24, 415, true);

  // The index goes only into the object name; position and text come from the caller. The colours
  // set here replace the button-face colours given by makeLabel.
  auto cell = [this](int index, int x, int y, int w, int h, const QString& text) {
    QLabel* label = makeLabel(this, QString("Label1(%1)").arg(index), x, y, w, h, false, text);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(platform::Font("Comic Sans MS", 9.75, true));
    platform::SetColours(label, SystemColor::AppWorkspace, SystemColor::CaptionText);
    return label;
  };
  const int fillX[8] = {76, 127, 179, 231, 283, 335, 387, 439};
  const int fillY[8] = {66, 117, 169, 221, 273, 325, 377, 429};
  const int fillW[8] = {48, 49, 49, 49, 49, 49, 49, 48};  // heights of the side cells too
  // These tables and the four for letters and digits further down use each number from 0 to 63
  // once, so the object names stay unique. An entry changed in one table has to be exchanged with
  // its holder.
  const int topFill[8] = {17, 23, 22, 21, 20, 19, 18, 0};
  const int bottomFill[8] = {47, 40, 41, 42, 43, 44, 45, 46};
  const int leftFill[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  const int rightFill[8] = {63, 62, 61, 60, 59, 58, 57, 56};
  for (int i = 0; i < 8; ++i) {
    cell(topFill[i], fillX[i], 39, fillW[i], 20, QString());
    cell(bottomFill[i], fillX[i], 484, fillW[i], 20, QString());
    cell(leftFill[i], 49, fillY[i], 20, fillW[i], QString());
    cell(rightFill[i], 494, fillY[i], 20, fillW[i], QString());
  }
  // Each letter is centred over its column of 52 pixels. For H, 453 plus half of the cell's 20
  // gives 463, and the board's left edge gives the same: 73 + 7 * 52 + 26 = 463.
  const int colX[8] = {90, 142, 194, 245, 297, 349, 401, 453};
  const int rowY[8] = {80, 132, 184, 236, 288, 340, 392, 444};
  const int topLetter[8] = {24, 31, 30, 29, 28, 27, 26, 25};
  const int bottomLetter[8] = {39, 32, 33, 34, 35, 36, 37, 38};
  const int leftDigit[8] = {9, 16, 15, 14, 13, 12, 11, 10};
  const int rightDigit[8] = {55, 48, 49, 50, 51, 52, 53, 54};
  // Must follow the filler loop, because siblings created later lie on top. The filler for column
  // A covers x 76 to 124 and would hide the letter at 90 if it were made second.
  for (int i = 0; i < 8; ++i) {
    const QString letter(QChar('A' + i));
    const QString digit(QChar('1' + i));
    cell(topLetter[i], colX[i], 39, 20, 20, letter);
    cell(bottomLetter[i], colX[i], 484, 20, 20, letter);
    cell(leftDigit[i], 49, rowY[i], 20, 20, digit);
    cell(rightDigit[i], 494, rowY[i], 20, 20, digit);
  }

  lblStatus = makeLabel(this, "lblStatus", 8, 8, 615, 17, true);
  lblStatus->setAlignment(Qt::AlignCenter);
  platform::SetColours(lblStatus, SystemColor::ButtonFace, SystemColor::WindowText);

  btnNew = makePictureButton(this, "btnNew", 8, 32, ":/buttons/new.png", "New Game");
  btnStop = makePictureButton(this, "btnStop", 8, 72, ":/buttons/stop.png", "Stop Computer");
  btnLoad = makePictureButton(this, "btnLoad", 8, 112, ":/buttons/load.png", "Load Game");
  btnSave = makePictureButton(this, "btnSave", 8, 144, ":/buttons/save.png", "Save Game");
  btnHint = makePictureButton(this, "btnHint", 8, 184, ":/buttons/hint.png", "Hint");
  btnHelp = makePictureButton(this, "btnHelp", 8, 216, ":/buttons/help.png", "Rules of the Game");
  btnSkin = makePictureButton(this, "btnSkin", 8, 256, ":/buttons/skin.png", "Background");
  btnSound = makePictureButton(this, "btnSound", 8, 440, ":/buttons/sound.png", "Enable Sound");
  btnNoSound =
      makePictureButton(this, "btnNoSound", 8, 472, ":/buttons/nosound.png", "Disable Sound");
  btnUndo = makePictureButton(this, "btnUndo", 544, 448, ":/buttons/undo.png", "Back one Move");
  btnRedo =
      makePictureButton(this, "btnRedo", 592, 448, ":/buttons/redo.png", "Forward one Move");
  btnAbout = new QPushButton("About", this);
  btnAbout->setObjectName("btnAbout");
  btnAbout->setGeometry(544, 488, 73, 25);
  btnAbout->setFont(defaultFont());

  frame3 = makeFrame(this, "frame3", 528, 32, 97, 97, "White", false);
  // Despite their names, lblHuman always shows White's discs and lblComputer Black's, whoever
  // plays the colours; PlayMove fills them that way.
  lblHuman = makeCountLabel(frame3, "lblHuman");
  platform::SetColours(lblHuman, SystemColor::ButtonShadow, SystemColor::HighlightText);
  cmbWhite = makePlayerList(frame3, "cmbWhite");

  Frame2 = makeFrame(this, "Frame2", 528, 144, 97, 97, "Black", false);
  lblComputer = makeCountLabel(Frame2, "lblComputer");
  cmbBlack = makePlayerList(Frame2, "cmbBlack");

  frmSkill = makeFrame(this, "frmSkill", 528, 272, 97, 145, "Skill Level:", true);
  const char* skillNames[5] = {"Useless", "Novice", "Intermediate", "Advanced", "Expert"};
  const int skillY[5] = {16, 40, 64, 88, 112};
  const int skillW[5] = {73, 65, 81, 73, 73};
  // The index is the skill level that RunSkillChooser tests: 0 takes the worst move, 1 a random
  // one, and 2, 3 and 4 the best move with a depth argument of 1, 3 and 5. Sharing one parent
  // makes the buttons exclude each other.
  for (int i = 0; i < 5; ++i) {
    Option[i] = new QRadioButton(skillNames[i], frmSkill);
    Option[i]->setObjectName(QString("Option%1").arg(i));
    Option[i]->setGeometry(8, skillY[i], skillW[i], 25);
    Option[i]->setFont(defaultFont());
  }

  picBoard = new platform::PictureBox(this);
  picBoard->setObjectName("picBoard");
  picBoard->setGeometry(73, 63, 416, 416);
  // The picture has the same size as the control, 416 by 416, which gives eight squares of 52
  // pixels each way.
  picBoard->ResetImage(416, 416, platform::Color(SystemColor::WindowBackground));
  picBoard->SetPointer(platform::MousePointer::Crosshair);
  picBoard->onMouseMove = [this](int button, float x, float y) {
    picBoard_MouseMove(button, x, y);
  };
  picBoard->onMouseUp = [this](int button, float x, float y) { picBoard_MouseUp(button, x, y); };

  // Off-screen pictures.
  picWhite = platform::ResourceImage(":/pictures/white.png");
  picBlack = platform::ResourceImage(":/pictures/black.png");
  picMask = platform::ResourceImage(":/pictures/mask.png");
  picMarble = platform::ResourceImage(":/pictures/marble.png");
  picWater = platform::ResourceImage(":/pictures/water.png");
  picOther = platform::BlankImage(97, 49, platform::Color(SystemColor::WindowBackground));
  // The patches saved beneath the search marks. Their size sets the box that ShowMark saves, so it
  // must stay large enough to hold the whole ring.
  picTemp = platform::BlankImage(40, 40, platform::Color(SystemColor::Menu));
  picTemp2 = platform::BlankImage(40, 40, platform::Color(SystemColor::Menu));

  // The window is the context object of each connection, so Qt drops the connection when the
  // window is destroyed and no handler runs on a dead window.
  connect(btnNew, &QPushButton::clicked, this, [this] { btnNew_Click(); });
  connect(btnStop, &QPushButton::clicked, this, [this] { btnStop_Click(); });
  connect(btnLoad, &QPushButton::clicked, this, [this] { btnLoad_Click(); });
  connect(btnSave, &QPushButton::clicked, this, [this] { btnSave_Click(); });
  connect(btnHint, &QPushButton::clicked, this, [this] { btnHint_Click(); });
  connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelp_Click(); });
  connect(btnSkin, &QPushButton::clicked, this, [this] { btnSkin_Click(); });
  connect(btnAbout, &QPushButton::clicked, this, [this] { btnAbout_Click(); });
  connect(btnSound, &QPushButton::clicked, this, [this] { btnSound_Click(); });
  connect(btnNoSound, &QPushButton::clicked, this, [this] { btnNoSound_Click(); });
  connect(btnUndo, &QPushButton::clicked, this, [this] { btnUndo_Click(); });
  connect(btnRedo, &QPushButton::clicked, this, [this] { btnRedo_Click(); });
  // The activated signal comes only from a choice by the user, not from setCurrentIndex.
  // Form_Activate can therefore update the lists without running these handlers.
  connect(cmbWhite, &QComboBox::activated, this, [this] { cmbWhite_Click(); });
  connect(cmbBlack, &QComboBox::activated, this, [this] { cmbBlack_Click(); });
}
