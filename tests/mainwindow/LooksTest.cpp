// The looks of the count labels, the frames, the coordinate frame round the
// board and the game-over window, as drawn: every system colour is given a
// colour of its own first, so that one taken for another shows.
#include <QGroupBox>
#include <QImage>
#include <QPalette>
#include <QRadioButton>

#include "MainWindowFixture.h"

namespace mainwindow_test {
namespace {

// A colour scheme in which every palette role of every group differs; each
// scheme differs from the others in every colour.
QPalette DistinctPalette(int scheme = 0) {
  QPalette palette;
  const QPalette::ColorGroup groups[] = {QPalette::Active, QPalette::Inactive,
                                         QPalette::Disabled};
  for (int g = 0; g < 3; ++g)
    for (int r = 0; r < QPalette::NColorRoles; ++r)
      palette.setColor(groups[g], QPalette::ColorRole(r),
                       QColor(10 * r + 3 * g + 5, 97 + scheme, 200 - 7 * r));
  return palette;
}

QRgb Rgb(uint32_t value) { return platform::Color(value).rgb() & 0xFFFFFF; }

QImage Drawn(QWidget* widget) {
  return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool Shows(const QImage& image, QRgb colour) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == colour) return true;
  return false;
}

class LooksTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    QApplication::setPalette(DistinctPalette());
    Open();
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    QApplication::setPalette(saved_);
  }

 private:
  QPalette saved_ = QApplication::palette();
};

TEST_F(LooksTest, CountLabelsColoursAndFont) {
  const struct {
    QLabel* label;
    uint32_t background;
    uint32_t text;
  } cases[] = {
      {window->lblHuman, 0x80000010, 0x8000000E},     // button shadow, highlighted text
      {window->lblComputer, 0x8000000F, 0x80000012},  // button face, button text
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label->objectName().toStdString());
    const QImage drawn = Drawn(c.label);
    EXPECT_EQ(drawn.pixel(4, 4) & 0xFFFFFF, Rgb(c.background));
    EXPECT_EQ(drawn.pixel(60, 28) & 0xFFFFFF, Rgb(c.background));
    EXPECT_TRUE(Shows(drawn, Rgb(c.text))) << "no pixel in the text colour";
    EXPECT_EQ(c.label->font().pointSizeF(), 18.0);
    EXPECT_TRUE(c.label->font().bold());
  }
}

TEST_F(LooksTest, FrameCaptionsAreBold) {
  const struct {
    QGroupBox* frame;
    bool italic;
  } cases[] = {{window->frame3, false}, {window->Frame2, false}, {window->frmSkill, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame->objectName().toStdString());
    EXPECT_TRUE(c.frame->font().bold());
    EXPECT_EQ(c.frame->font().italic(), c.italic);
    EXPECT_EQ(c.frame->font().pointSizeF(), 8.25);
  }
  // The controls inside keep the plain default font.
  EXPECT_FALSE(window->cmbWhite->font().bold());
  EXPECT_FALSE(window->Option[0]->font().bold());
  EXPECT_FALSE(window->Option[0]->font().italic());
}

// The 64 cells in the application workspace colour, the letters and digits
// in the caption text colour; the strips and the backdrop beneath in the
// button face.
TEST_F(LooksTest, CoordinateFrameCells) {
  for (int i = 0; i < 64; ++i) {
    auto* cell = window->findChild<QLabel*>(QString("Label1(%1)").arg(i));
    ASSERT_NE(cell, nullptr) << i;
    SCOPED_TRACE(cell->objectName().toStdString());
    const QImage drawn = Drawn(cell);
    EXPECT_EQ(drawn.pixel(0, 0) & 0xFFFFFF, Rgb(0x8000000C));
    EXPECT_EQ(drawn.pixel(drawn.width() - 1, drawn.height() - 1) & 0xFFFFFF, Rgb(0x8000000C));
    EXPECT_EQ(Shows(drawn, Rgb(0x80000009)), !cell->text().isEmpty());
    EXPECT_TRUE(cell->font().bold());
    EXPECT_EQ(cell->font().pointSizeF(), 9.75);
  }
  for (const char* name : {"Label4", "Label3(0)", "Label3(1)", "Label2(0)", "Label2(1)"}) {
    auto* strip = window->findChild<QLabel*>(name);
    ASSERT_NE(strip, nullptr) << name;
    EXPECT_EQ(Drawn(strip).pixel(10, 10) & 0xFFFFFF, Rgb(0x8000000F)) << name;
  }
}

// The panel in &H808000 beneath both texts, which are bold, in the
// highlighted-text colour, the result at 18 points.
TEST_F(LooksTest, GameOverPanelAndResultFont) {
  frmGameOver over(window.get());
  over.lblWhoWon->setText("You Win");
  const QImage drawn = Drawn(&over);
  const QRgb panel = qRgb(0, 128, 128) & 0xFFFFFF;
  EXPECT_EQ(Rgb(0x00808000), panel);
  for (QPoint inside : {QPoint(12, 12), QPoint(150, 68), QPoint(18, 82), QPoint(300, 124)})
    EXPECT_EQ(drawn.pixel(inside) & 0xFFFFFF, panel) << inside.x() << "," << inside.y();
  EXPECT_EQ(drawn.pixel(4, 150) & 0xFFFFFF, Rgb(0x8000000F));  // the button face below the panel
  EXPECT_TRUE(Shows(drawn.copy(over.lblWhoWon->geometry()), Rgb(0x8000000E)));
  EXPECT_TRUE(Shows(drawn.copy(over.Label1->geometry()), Rgb(0x8000000E)));

  EXPECT_EQ(over.lblWhoWon->font().pointSizeF(), 18.0);
  EXPECT_TRUE(over.lblWhoWon->font().bold());
  EXPECT_EQ(over.Label1->font().pointSizeF(), 13.5);
  EXPECT_TRUE(over.Label1->font().bold());
}

// Every game-over window, and its OK button, is drawn with one palette until
// the colour scheme changes, so the style's cached picture of the button is
// drawn once rather than kept once more at every showing. A new scheme is
// followed from the next showing on.
TEST_F(LooksTest, GameOverWindowsShareOnePalettePerColourScheme) {
  const auto show = [this] {
    frmGameOver over(window.get());
    const QImage drawn = Drawn(&over);
    EXPECT_EQ(drawn.pixel(4, 150) & 0xFFFFFF, Rgb(0x8000000F));
    EXPECT_EQ(over.Command1->palette().cacheKey(), over.palette().cacheKey());
    return over.Command1->palette().cacheKey();
  };
  const qint64 first = show();
  EXPECT_EQ(show(), first);
  EXPECT_EQ(show(), first);
  QApplication::setPalette(DistinctPalette(1));
  const qint64 next = show();
  EXPECT_NE(next, first);
  EXPECT_EQ(show(), next);
}

}  // namespace
}  // namespace mainwindow_test
