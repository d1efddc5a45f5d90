// On a high-dpi screen the picture box keeps its drawing at the screen's
// device resolution and shows it one to one. These tests hold on any screen;
// they matter where the suite runs on a screen of two device pixels to the
// logical one.
#include "PlatformTestSupport.h"

#include "colorlist/platform/PictureBox.h"

#include <QPixmap>

#include <gtest/gtest.h>

#include <cmath>

using namespace colorlist;

using colorlist::PictureBox;

namespace {

constexpr KXGRID::Color White = 0xFFFFFF;
constexpr KXGRID::Color Grey = 0x808080;
constexpr KXGRID::Color Silver = 0xC0C0C0;
constexpr KXGRID::Color Green = 0x00FF00;

class PictureBoxHighDpiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        box.resize(160, 90);
        box.ScaleMode(KXGRID::ScalePixels);
        box.BackColor(White);
        box.Cls();
    }

    // A band and the separator pair under it, as a list draws them, and a
    // line of text in it.
    void DrawListSample()
    {
        box.FilledBox(0, 10, 159, 24, Green);
        box.Line(0, 25, 159, 25, Grey);
        box.Line(0, 26, 159, 26, Silver);
        box.Line(80, 30, 80, 60, Grey);
        box.ForeColor(0);
        box.FontUnderline(-1);
        box.CurrentX(2.5f);
        box.CurrentY(10);
        box.Print("РЯД:0 Wy");
        box.FontUnderline(0);
    }

    PictureBox box;
};

TEST_F(PictureBoxHighDpiTest, LinesAndBoxesCoverWholeLogicalPixels)
{
    const QImage& image = box.PersistentImage();
    const double ratio = box.devicePixelRatioF(); // the screen's
    if (ratio != std::floor(ratio))
        GTEST_SKIP() << "a fractional pixel ratio splits logical pixels by design";
    const int r = int(ratio);
    DrawListSample();
    ASSERT_EQ(image.size(), QSize(160 * r, 90 * r)) << "kept at another resolution than the screen's";

    // Outside the text every logical pixel is one colour in all its device
    // pixels: a line one logical pixel wide is exactly r device pixels wide.
    auto uniform = [&](int x, int y) {
        const QRgb first = image.pixel(x * r, y * r);
        for (int dy = 0; dy < r; ++dy)
            for (int dx = 0; dx < r; ++dx)
                if (image.pixel(x * r + dx, y * r + dy) != first)
                    return false;
        return true;
    };
    for (int y = 0; y < 90; ++y)
        for (int x = 90; x < 160; ++x)
            ASSERT_TRUE(uniform(x, y)) << "logical pixel " << x << "," << y;
    for (int y = 28; y < 90; ++y)
        for (int x = 0; x < 90; ++x)
            ASSERT_TRUE(uniform(x, y)) << "logical pixel " << x << "," << y;

    using platform_test::PixelAt;
    const struct {
        const char* what;
        int x, y;
        KXGRID::Color expected;
    } cases[] = {
        {"band", 120, 24, Green},     {"first separator", 120, 25, Grey},
        {"second separator", 120, 26, Silver}, {"below the pair", 120, 27, White},
        {"vertical line", 80, 45, Grey},  {"beside the vertical line", 81, 45, White},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PixelAt(image, c.x, c.y), c.expected) << c.what;
}

TEST_F(PictureBoxHighDpiTest, TheScreenShowsTheKeptDrawingPixelForPixel)
{
    box.show();
    DrawListSample();
    const QImage kept = box.PersistentImage().convertToFormat(QImage::Format_RGB32);
    const QImage shown = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), kept.size()) << "shown at another resolution than drawn";
    int differing = 0;
    for (int y = 0; y < kept.height(); ++y)
        for (int x = 0; x < kept.width(); ++x)
            differing += shown.pixel(x, y) != kept.pixel(x, y);
    EXPECT_EQ(differing, 0) << "the shown picture is resampled";
}

TEST_F(PictureBoxHighDpiTest, TextIsMeasuredInLogicalPixels)
{
    // Sizes and positions the engine sees do not depend on the screen's
    // pixel ratio: the font's logical height, one logical pixel per unit.
    const float height = box.TextHeight("РЯД");
    const QFontMetrics logical(box.PrintFont(), &box);
    EXPECT_EQ(height, float(logical.height()));
    box.Print("РЯД");
    EXPECT_NEAR(box.CurrentX(), QFontMetricsF(box.PrintFont(), &box).horizontalAdvance(QStringLiteral("РЯД")), 0.5);
}

} // namespace
