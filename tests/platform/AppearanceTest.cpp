/*
 * Checks how numeric colours, pointer values and font requests become Qt objects. A plain colour
 * is decoded from its bytes, while one with the top bit set is looked up in the application's
 * palette at the time of the call. The palette belongs to the whole process, so the test that
 * changes it must put it back. The expected font depends on the families installed, so it is
 * worked out on the machine that runs the test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QPalette>

#include "Platform.h"

TEST(ColorTest, FixedValuesAreBlueGreenRedFromTheHighByteDown) {
  struct Case {
    uint32_t value;
    QColor colour;
  };
  // In the last row all three bytes differ, so any swap shows: 0x56, the low byte, is red, 0x34 is
  // green and 0x12 is blue.
  const Case cases[] = {
      {0x000000FF, QColor(255, 0, 0)},   {0x0000FFFF, QColor(255, 255, 0)},
      {0x00008000, QColor(0, 128, 0)},   {0x00808000, QColor(0, 128, 128)},
      {0x00FF0000, QColor(0, 0, 255)},   {0x00000000, QColor(0, 0, 0)},
      {0x00123456, QColor(0x56, 0x34, 0x12)},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::Color(c.value), c.colour) << std::hex << c.value;
}

TEST(ColorTest, SystemValuesFollowTheApplicationPalette) {
  const QPalette saved = QApplication::palette();
  QPalette scheme = saved;
  struct Case {
    uint32_t value;
    QPalette::ColorRole role;
    QColor colour;
  };
  // Every role gets a colour of its own, so a value mapped to the wrong role cannot pass by
  // chance.
  const Case cases[] = {
      {0x80000004, QPalette::Window, QColor(1, 2, 3)},          // menu
      {0x80000005, QPalette::Base, QColor(4, 5, 6)},            // window background
      {0x80000008, QPalette::WindowText, QColor(7, 8, 9)},      // window text
      {0x8000000E, QPalette::HighlightedText, QColor(10, 11, 12)},
      {0x8000000F, QPalette::Button, QColor(13, 14, 15)},       // button face
      {0x80000010, QPalette::Dark, QColor(16, 17, 18)},         // button shadow
      {0x80000012, QPalette::ButtonText, QColor(19, 20, 21)},
      {0x80000014, QPalette::Light, QColor(22, 23, 24)},        // 3D highlight
      {0x80000015, QPalette::Shadow, QColor(25, 26, 27)},       // 3D dark shadow
      {0x80000016, QPalette::Midlight, QColor(28, 29, 30)},     // 3D light
  };
  // Only the active group is set, so the lookup has to read that group whatever window has the
  // focus.
  for (const Case& c : cases) scheme.setColor(QPalette::Active, c.role, c.colour);
  QApplication::setPalette(scheme);
  for (const Case& c : cases) EXPECT_EQ(platform::Color(c.value), c.colour) << std::hex << c.value;
  // The active border (0x0A) is the window colour, like the menu.
  EXPECT_EQ(platform::Color(0x8000000A), QColor(1, 2, 3));
  // The application workspace is dark like the button shadow, so the light
  // caption-text letters of the board frame stand out on it.
  EXPECT_EQ(platform::Color(0x8000000C), QColor(16, 17, 18));
  // Later tests in this process would otherwise see the made-up colours. The checks above are all
  // EXPECT, which do not leave the test early, so this line is reached even when one fails. The
  // check after it shows that no colour is remembered from the earlier palette.
  QApplication::setPalette(saved);
  EXPECT_EQ(platform::Color(0x8000000F), saved.color(QPalette::Active, QPalette::Button));
}

TEST(ColorTest, UnknownSystemIndexIsBlack) {
  // The top bit marks a system colour, but index 0xFF has no palette role.
  EXPECT_EQ(platform::Color(0x800000FF), QColor(Qt::black));
}

TEST(ColorTest, SetColoursGivesTheWindowAndTextRoles) {
  for (bool fill : {true, false}) {
    QLabel label;
    // The background comes first, then the text colour. The flag decides whether Qt fills the
    // label with its background; the palette is set either way.
    platform::SetColours(&label, 0x00808000, 0x000000FF, fill);
    EXPECT_EQ(label.palette().color(QPalette::Window), QColor(0, 128, 128));
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(label.autoFillBackground(), fill);
  }
}

TEST(PointerShapeTest, MapsThePlatformValues) {
  // Values without a shape of their own, here 1 and -1, give the arrow.
  const std::pair<int, Qt::CursorShape> cases[] = {
      {0, Qt::ArrowCursor},    {2, Qt::CrossCursor}, {11, Qt::WaitCursor},
      {15, Qt::SizeAllCursor}, {1, Qt::ArrowCursor}, {-1, Qt::ArrowCursor}};
  for (const auto& [value, shape] : cases) EXPECT_EQ(platform::PointerShape(value), shape) << value;
}

TEST(FontTest, MissingFamilyFallsBackToANarrowOrTheDefaultSansAtTheSameSize) {
  // The general system font is expected only when none of the narrow families is installed.
  QString fallback = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  for (const char* narrow : {"Liberation Sans", "Arimo", "Arial"}) {
    if (QFontDatabase::hasFamily(QString::fromLatin1(narrow))) {
      fallback = QString::fromLatin1(narrow);
      // The first family found wins; without the break a later one would replace it.
      break;
    }
  }
  const QFont missing = platform::Font("No Such Family 4711", 8.25, true);
  EXPECT_EQ(missing.family(), fallback);
  EXPECT_DOUBLE_EQ(missing.pointSizeF(), 8.25);
  EXPECT_TRUE(missing.bold());

  const QStringList families = QFontDatabase::families();
  // A machine without fonts gives an empty list, on which constFirst must not be called.
  if (!families.isEmpty()) {
    const QFont present = platform::Font(families.constFirst(), 18, false, false, true);
    EXPECT_EQ(present.family(), families.constFirst());
    EXPECT_TRUE(present.underline());
    EXPECT_FALSE(present.bold());
  }
}
