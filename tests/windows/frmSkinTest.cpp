// The background chooser: previews, the picture-file button and its dialog,
// the keys and the close box.
#include <QFrame>
#include <QPushButton>

#include "WindowsTestSupport.h"
#include "frmSkin.h"

namespace windowstest {
namespace {

// Each test starts from the green background and a known file name. Most tests compare with these
// two values afterwards, so an unwanted write to either shows up.
class ChooserTest : public WindowsTest {
 protected:
  void SetUp() override {
    WindowsTest::SetUp();
    modEffects::CurrentSkin = modEffects::SkinGreen;
    modEffects::SkinFileName = QStringLiteral("/old/picture.bmp");
    chooser.show();
  }
  // Answers the file dialog with error and, for no error, the file name.
  void AnswerFileDialog(int error, const QString& fileName = QString(),
                        const QString& description = QString()) {
    // The hook runs after this function has returned, so the arguments are captured by copy; only
    // the fixture's members are reached through this.
    platform::SetFileDialogHook([=, this](platform::CommonDialog& dialog, bool save) {
      ++fileDialogs;
      // Copied before the answer is filled in, so shownDialog holds what the chooser had set up
      // and not what the user picked.
      shownDialog = dialog;
      shownAsSave = save;
      dialog.FileName = fileName;
      dialog.ErrorDescription = description;
      return error;
    });
  }

  frmSkin chooser;
  int fileDialogs = 0;
  platform::CommonDialog shownDialog;
  // Starts as true, so that a test expecting false proves the hook really ran for opening a file.
  bool shownAsSave = true;
};

// A click closes the chooser, so each preview gets a fresh one, found by its object name. The
// stored file name must survive, because these backgrounds do not come from a file.
TEST_F(ChooserTest, EachPreviewSetsItsBackgroundAndCloses) {
  const struct {
    const char* preview;
    uint8_t skin;
  } cases[] = {{"btnWater", modEffects::SkinWater},
               {"btnMarble", modEffects::SkinMarble},
               {"btnGreen", modEffects::SkinGreen},
               {"btnCyan", modEffects::SkinCyan}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.preview);
    // Cleared in every round, so the choice of the round before cannot stand in for this one.
    modEffects::CurrentSkin = 0;
    frmSkin fresh;
    fresh.show();
    auto* preview = fresh.findChild<QWidget*>(QString::fromLatin1(c.preview));
    ASSERT_NE(preview, nullptr);
    Click(preview);
    EXPECT_EQ(modEffects::CurrentSkin, c.skin);
    EXPECT_FALSE(fresh.isVisible());
    EXPECT_EQ(modEffects::SkinFileName, QStringLiteral("/old/picture.bmp"));
  }
}

TEST_F(ChooserTest, PreviewsAreLaidOutAndShowTheirBackgrounds) {
  EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Select Background"));
  EXPECT_EQ(chooser.size(), QSize(277, 314));
  EXPECT_EQ(chooser.btnWater->geometry(), QRect(8, 8, 128, 128));
  EXPECT_EQ(chooser.btnMarble->geometry(), QRect(143, 8, 128, 128));
  EXPECT_EQ(chooser.btnGreen->geometry(), QRect(8, 144, 128, 128));
  // One pixel further right and one narrower than the marble preview above it, so both end at the
  // same edge: 144 + 127 = 143 + 128 = 271.
  EXPECT_EQ(chooser.btnCyan->geometry(), QRect(144, 144, 127, 128));
  EXPECT_EQ(chooser.btnOther->geometry(), QRect(8, 280, 265, 25));
  EXPECT_EQ(chooser.btnOther->text(), QStringLiteral("Choose from file"));

  // Inside the 2-pixel border: the tiles from their top-left corner, the colours.
  const QImage water = platform::ResourceImage(QStringLiteral(":/pictures/water.png"));
  const QImage marble = platform::ResourceImage(QStringLiteral(":/pictures/marble.png"));
  const struct {
    QWidget* preview;
    std::function<QRgb(int, int)> expected;
  } cases[] = {
      {chooser.btnWater, [&](int x, int y) { return water.pixel(x, y); }},
      {chooser.btnMarble, [&](int x, int y) { return marble.pixel(x, y); }},
      {chooser.btnGreen, [](int, int) { return qRgb(0, 128, 0); }},
      {chooser.btnCyan, [](int, int) { return qRgb(0, 128, 128); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.preview->objectName().toStdString());
    // A fixed pixel format makes the comparison independent of the format the grab comes in. The
    // expected values get full alpha for the same reason, as a pixel read from a tile may carry
    // another one.
    const QImage shown = c.preview->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The last point is the far corner of the smallest preview: inside 2-pixel borders, 127 by 128
    // leaves 123 by 124, whose last pixel is 122,123.
    for (const QPoint p : {QPoint(0, 0), QPoint(50, 17), QPoint(122, 123)})
      EXPECT_EQ(shown.pixel(p + QPoint(2, 2)), c.expected(p.x(), p.y()) | 0xFF000000u)
          << p.x() << "," << p.y();
  }
}

// Marble has the focus first, although water comes first on screen. Five widgets make four
// neighbouring pairs to compare; where the chain goes after btnOther is not tested.
TEST_F(ChooserTest, FocusStartsOnMarbleAndFollowsTheOrder) {
  EXPECT_EQ(chooser.focusWidget(), chooser.btnMarble);
  QWidget* expected[] = {chooser.btnMarble, chooser.btnWater, chooser.btnGreen,
                         chooser.btnCyan, chooser.btnOther};
  for (int i = 0; i + 1 < 5; ++i) EXPECT_EQ(expected[i]->nextInFocusChain(), expected[i + 1]);
}

// The extension is in capitals and the path has several folders; the name must be stored exactly
// as the dialog returned it.
TEST_F(ChooserTest, ChosenFileBecomesThePictureBackgroundAndCloses) {
  AnswerFileDialog(0, QStringLiteral("/home/user/Pictures/sky.JPG"));
  Click(chooser.btnOther);

  EXPECT_EQ(fileDialogs, 1);
  EXPECT_FALSE(shownAsSave);
  EXPECT_EQ(shownDialog.DialogTitle, QStringLiteral("Select Graphic File"));
  EXPECT_EQ(shownDialog.Filter,
            QStringLiteral(
                "Bitmap Files (*.bmp)|*.BMP|GIF Files (*.gif)|*.GIF|jpeg Files (*.jpg)|*.JPG"));
  EXPECT_EQ(shownDialog.FilterIndex, 1);
  // Empty although a file is chosen in the end, because the copy was taken before the hook wrote
  // the name.
  EXPECT_TRUE(shownDialog.FileName.isEmpty());
  EXPECT_TRUE(shownDialog.CancelError);
  EXPECT_EQ(shownDialog.Flags, 0x1000u);

  EXPECT_EQ(modEffects::CurrentSkin, modEffects::SkinPicture);
  EXPECT_EQ(modEffects::SkinFileName, QStringLiteral("/home/user/Pictures/sky.JPG"));
  EXPECT_FALSE(chooser.isVisible());
  EXPECT_TRUE(messages.empty());
}

// Each leftover differs from the value expected below, for example filter index 2 against 1 and
// CancelError false against true, so a setting that survived would be noticed. The dialog is
// cancelled because only its set-up matters here.
TEST_F(ChooserTest, DialogIsSetUpAfreshAfterAnotherUserLeftItsSettings) {
  platform::CommonDialog& shared = MainWindow().CommonDialog1;
  shared.DialogTitle = QStringLiteral("Save Game");
  shared.Filter = QStringLiteral("Reversi Games (*.rev)|*.rev");
  shared.FilterIndex = 2;
  shared.FileName = QStringLiteral("/games/last.rev");
  shared.CancelError = false;
  shared.Flags = 0x2 | 0x4;
  AnswerFileDialog(platform::CommonDialog::CancelErrorNumber);
  Click(chooser.btnOther);
  EXPECT_EQ(shownDialog.DialogTitle, QStringLiteral("Select Graphic File"));
  EXPECT_EQ(shownDialog.FilterIndex, 1);
  EXPECT_TRUE(shownDialog.FileName.isEmpty());
  EXPECT_TRUE(shownDialog.CancelError);
  EXPECT_EQ(shownDialog.Flags, 0x1000u);
}

// Cancelling arrives as an error number, but it is the one error that must stay silent.
TEST_F(ChooserTest, CancelledDialogKeepsTheChooserOpenAndSaysNothing) {
  AnswerFileDialog(platform::CommonDialog::CancelErrorNumber);
  Click(chooser.btnOther);
  EXPECT_EQ(fileDialogs, 1);
  EXPECT_TRUE(chooser.isVisible());
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(modEffects::CurrentSkin, modEffects::SkinGreen);
  EXPECT_EQ(modEffects::SkinFileName, QStringLiteral("/old/picture.bmp"));
  // Called directly, the method also reports false, which is how a cancel is told apart from a
  // choice.
  EXPECT_FALSE(chooser.GetExistingFileName());
}

// Any number other than 0 and CancelErrorNumber would serve. The message text has to be the
// description the dialog supplied, shown with the critical icon, and the chooser stays open for
// another try.
TEST_F(ChooserTest, OtherDialogErrorIsReportedAndChangesNothing) {
  AnswerFileDialog(28663, QString(), QStringLiteral("The dialog could not be opened."));
  Click(chooser.btnOther);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, QStringLiteral("The dialog could not be opened."));
  EXPECT_EQ(messages[0].icon, platform::MsgIcon::Critical);
  EXPECT_TRUE(chooser.isVisible());
  EXPECT_EQ(modEffects::CurrentSkin, modEffects::SkinGreen);
  EXPECT_EQ(modEffects::SkinFileName, QStringLiteral("/old/picture.bmp"));
}

// No error is not enough to count as a choice: an empty name must not replace the stored one.
TEST_F(ChooserTest, EmptyNameFromTheDialogIsNoChoice) {
  AnswerFileDialog(0, QString());
  EXPECT_FALSE(chooser.GetExistingFileName());
  EXPECT_EQ(modEffects::SkinFileName, QStringLiteral("/old/picture.bmp"));
}

// The file dialog is answered by the hook, so a key that wrongly pressed btnOther would be counted
// and would not open a real dialog.
TEST_F(ChooserTest, EscAnywhereAndEnterOnAPreviewDoNothing) {
  AnswerFileDialog(platform::CommonDialog::CancelErrorNumber);
  for (QWidget* focus : {static_cast<QWidget*>(chooser.btnMarble),
                         static_cast<QWidget*>(chooser.btnOther)}) {
    focus->setFocus();
    PressKey(focus, Qt::Key_Escape);
    EXPECT_TRUE(chooser.isVisible());
  }
  // Cyan differs from the current green, so an Enter that chose the preview would change
  // CurrentSkin.
  chooser.btnCyan->setFocus();
  for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
    PressKey(chooser.btnCyan, key);
    EXPECT_TRUE(chooser.isVisible());
  }
  EXPECT_EQ(fileDialogs, 0);
  EXPECT_EQ(modEffects::CurrentSkin, modEffects::SkinGreen);
}

// The counterpart of the test above: here the focused button itself takes Enter. The dialog is
// cancelled to leave the background alone.
TEST_F(ChooserTest, EnterPressesTheFileButtonWhileItHasTheFocus) {
  AnswerFileDialog(platform::CommonDialog::CancelErrorNumber);
  chooser.btnOther->setFocus();
  PressKey(chooser.btnOther, Qt::Key_Return);
  EXPECT_EQ(fileDialogs, 1);
}

// Set to something other than the green of SetUp, so that falling back to green on closing would
// be noticed.
TEST_F(ChooserTest, CloseBoxKeepsTheBackground) {
  modEffects::CurrentSkin = modEffects::SkinPicture;
  chooser.close();
  EXPECT_FALSE(chooser.isVisible());
  EXPECT_EQ(modEffects::CurrentSkin, modEffects::SkinPicture);
  EXPECT_EQ(modEffects::SkinFileName, QStringLiteral("/old/picture.bmp"));
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace windowstest
