// The stored settings: what start-up reads, damaged values, what is written.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "MainWindowFixture.h"
#include "WatchedFifo.h"

namespace mainwindow_test {
namespace {

using SettingsTest = MainWindowTest;

TEST_F(SettingsTest, AnEmptyStoreIsWrittenWithTheDefaults) {
  Open();
  window->btnSound_Click();  // Open turned sound off for the test
  window->SaveSettings();
  EXPECT_EQ(Stored("Sound"), "True");
  EXPECT_EQ(Stored("Skin"), "1");
  EXPECT_EQ(Stored("Black"), "Computer");
  EXPECT_EQ(Stored("White"), "Human");
  EXPECT_EQ(Stored("FileName"), "");
  EXPECT_TRUE(QFile::exists(SettingsFile()));
}

// A missing value counts as sound on, and only the exact word False or a number equal to zero
// turns it off.
TEST_F(SettingsTest, SoundValues) {
  struct Case {
    const char* stored;
    bool soundOn;
  };
  // Numbers go by whether they are zero, so -2.5 is on and 0.0 is off. The word is matched with
  // its case: lower-case false is just another unknown word, like loud, and leaves sound on.
  const Case cases[] = {{"True", true}, {"False", false}, {"0", false},  {"1", true},
                        {"-2.5", true}, {"0.0", false},  {"loud", true}, {"false", true},
                        {"", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    ClearStore();
    // The empty case stores nothing at all, so the last row tests a key that is absent.
    if (*c.stored) SetStored("Sound", c.stored);
    // The window is built directly because Open turns sound off, which would hide the value read
    // from the store.
    window = std::make_unique<frmMain>();
    EXPECT_EQ(modEffects::SoundOn, c.soundOn);
    // The button that is disabled shows the present state: with sound on, btnSound has nothing
    // left to do and btnNoSound can be clicked.
    EXPECT_EQ(window->btnSound->isEnabled(), !c.soundOn);
    EXPECT_EQ(window->btnNoSound->isEnabled(), c.soundOn);
    window->SaveSettings();
    EXPECT_EQ(Stored("Sound"), c.soundOn ? "True" : "False");
    // Without this, the assignment in the next pass would build the new window while the old one
    // still exists.
    window.reset();
  }
}

TEST_F(SettingsTest, SkinValues) {
  struct Case {
    const char* stored;
    int skin;
    const char* written;
  };
  // Fractions round to the nearest whole number, halves to the even one: 2.5 gives 2 and 3.5 gives
  // 4. The result must fit 0 to 255, so 255.4 is kept as 255, while 255.5 becomes 256 and falls
  // back to 1, as do 300, -1 and words.
  const Case cases[] = {{"3", 3, "3"},     {"4", 4, "4"},     {"2", 2, "2"},
                        {"300", 1, "1"},   {"-1", 1, "1"},    {"green", 1, "1"},
                        {"7", 7, "7"},     {"2.5", 2, "2"},   {"3.5", 4, "4"},
                        {"255.4", 255, "255"}, {"255.5", 1, "1"}, {"", 1, "1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    ClearStore();
    if (*c.stored) SetStored("Skin", c.stored);
    window = std::make_unique<frmMain>();
    EXPECT_EQ(modEffects::CurrentSkin, c.skin);
    window->SaveSettings();
    EXPECT_EQ(Stored("Skin"), c.written);
    window.reset();
  }
}

TEST_F(SettingsTest, MarbleFromTheStoreIsPaintedAtStartUp) {
  SetStored("Skin", "3");
  Open();
  // The point lies in the corner square, which is empty at the start, so no piece or ring covers
  // the marble.
  EXPECT_EQ(window->picBoard->image().pixel(20, 20), window->picMarble.pixel(20, 20));
}

TEST_F(SettingsTest, PlayerTypesAreTakenWhenNotEmpty) {
  SetStored("White", "Computer");
  // Black's default is Computer and White's is Human. An empty value therefore leaves the default,
  // and the second half swaps the roles so that both sides are tried with an empty and with a
  // filled value.
  SetStored("Black", "");
  Open();
  EXPECT_EQ(modAI::WhitePlayer, "Computer");
  EXPECT_EQ(modAI::BlackPlayer, "Computer");
  EXPECT_EQ(window->cmbWhite->currentText(), "Computer");
  ClearStore();
  SetStored("White", "");
  SetStored("Black", "Human");
  Open();
  EXPECT_EQ(modAI::WhitePlayer, "Human");
  EXPECT_EQ(modAI::BlackPlayer, "Human");
  window->SaveSettings();
  EXPECT_EQ(Stored("White"), "Human");
  EXPECT_EQ(Stored("Black"), "Human");
}

TEST_F(SettingsTest, PictureBackgroundFromTheStore) {
  QTemporaryDir dir;
  const QString path = dir.filePath("tile.png");
  QImage tile(30, 20, QImage::Format_RGB32);
  tile.fill(qRgb(10, 20, 30));
  ASSERT_TRUE(tile.save(path));
  SetStored("Skin", "99");
  SetStored("FileName", path);
  Open();
  EXPECT_EQ(modEffects::CurrentSkin, 99);
  EXPECT_EQ(modEffects::SkinFileName, path);
  EXPECT_EQ(window->picOther.size(), QSize(30, 20));
  // The tile's colour in hex: 10 is 0x0A, 20 is 0x14 and 30 is 0x1E. As the tile has one colour,
  // it does not matter where a copy of it begins.
  EXPECT_EQ(Pixel(200, 300), 0x0A141Eu);
}

TEST_F(SettingsTest, AMissingPictureStartsBlankAndKeepsItsPath) {
  SetStored("Skin", "99");
  SetStored("FileName", "/nonexistent/gone.bmp");
  Open();
  EXPECT_EQ(modEffects::CurrentSkin, 99);
  EXPECT_EQ(window->picOther.size(), QSize(97, 49));
  // The system colour for a window background. The mask drops the alpha byte, which rgb() sets to
  // 0xFF.
  EXPECT_EQ(Pixel(200, 300), platform::Color(0x80000005).rgb() & 0xFFFFFF);
  window->SaveSettings();
  // The skin and path survive the save although the picture could not be loaded, so a file that is
  // only away for a time is not forgotten.
  EXPECT_EQ(Stored("Skin"), "99");
  EXPECT_EQ(Stored("FileName"), "/nonexistent/gone.bmp");
}

// A stored path that names no regular file starts like a missing picture,
// at once: a FIFO is never opened.
TEST_F(SettingsTest, APicturePathThatIsNoRegularFileStartsBlankWithoutWaiting) {
  QTemporaryDir dir;
  WatchedFifo fifo(dir.filePath("fifo.bmp"));
  ASSERT_TRUE(fifo.made());
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.jpg"));
  // Opening a FIFO for reading waits until a writer comes, /dev/zero never ends, and the folder
  // has a picture's ending in its name.
  for (const QString& path : {fifo.path(), QStringLiteral("/dev/zero"), dir.filePath("folder.jpg")}) {
    SCOPED_TRACE(path.toStdString());
    ClearStore();
    SetStored("Skin", "99");
    SetStored("FileName", path);
    window = std::make_unique<frmMain>();
    EXPECT_EQ(modEffects::CurrentSkin, 99);
    EXPECT_EQ(modEffects::SkinFileName, path);
    EXPECT_EQ(window->picOther.size(), QSize(97, 49));
    EXPECT_EQ(Pixel(200, 300), platform::Color(0x80000005).rgb() & 0xFFFFFF);
    window.reset();
  }
  EXPECT_FALSE(fifo.OpenedForReading());
}

TEST_F(SettingsTest, PictureSkinWithoutAFileNameGivesTheEmptyPath) {
  SetStored("Skin", "99");
  Open();
  EXPECT_EQ(modEffects::SkinFileName, "");
  EXPECT_EQ(window->picOther.size(), QSize(97, 49));
}

TEST_F(SettingsTest, TheFileNameIsOnlyWrittenForAPictureBackground) {
  SetStored("Skin", "99");
  SetStored("FileName", "/old/picture.jpg");
  Open();
  modEffects::CurrentSkin = modEffects::SkinGreen;
  // The new name differs from the stored one, so the check below tells a path left alone from one
  // overwritten or cleared.
  modEffects::SkinFileName = "/new/picture.jpg";
  window->SaveSettings();
  EXPECT_EQ(Stored("Skin"), "1");
  EXPECT_EQ(Stored("FileName"), "/old/picture.jpg");
}

}  // namespace
}  // namespace mainwindow_test
