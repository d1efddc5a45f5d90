// The picture box keeps the shaped glyphs and metrics of the texts it
// prints. What it draws from them must be exactly what Qt draws for the
// text, every time, and a new font must not be drawn with the old glyphs.
#include "PlatformTestSupport.h"

#include "colorlist/platform/PictureBox.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>

#include <gtest/gtest.h>

using namespace colorlist;

using colorlist::PictureBox;

namespace {

constexpr KXGRID::Color White = 0xFFFFFF;

class PictureBoxTextCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        box.resize(700, 70);
        box.ScaleMode(KXGRID::ScalePixels);
        box.BackColor(White);
        box.Cls();
    }

    // Pixels in which two images differ.
    static int Differences(const QImage& a, const QImage& b)
    {
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                n += a.pixel(x, y) != b.pixel(x, y);
        return n;
    }

    // The text as QPainter::drawText puts it on a white image like the box's.
    QImage Reference(const QString& text, qreal x, int y) const
    {
        QImage image = box.PersistentImage();
        image.fill(Qt::white);
        QPainter painter(&image);
        const QFont font = box.PrintFont();
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(x, y + QFontMetrics(font, &image).ascent()), text);
        return image;
    }

    PictureBox box;
};

TEST_F(PictureBoxTextCacheTest, EveryPrintDrawsWhatQtDrawsForTheText)
{
    // The underline is drawn by the box itself, so it is checked at sizes
    // whose underline is thicker than a pixel too, and from a print position
    // between pixels. The text ends in a space: the underline runs on below it.
    struct Case {
        const char* what;
        int16_t bold, italic, underline;
    } cases[] = {
        {"plain", 0, 0, 0},       {"bold", -1, 0, 0},          {"italic", 0, -1, 0},
        {"bold italic", -1, -1, 0}, {"underlined", 0, 0, -1},  {"italic underlined", 0, -1, -1},
        {"all three", -1, -1, -1},
    };
    const QString text = QStringLiteral("РЯД:17 (КОЛОНКА_4) Wy ");
    for (const qreal points : {9.75, 24.0, 40.0}) {
        QFont font = box.font();
        font.setPointSizeF(points);
        box.setFont(font);
        for (const auto& c : cases) {
            box.FontBold(c.bold);
            box.FontItalic(c.italic);
            box.FontUnderline(c.underline);
            const QImage expected = Reference(text, 3.5, 5);
            // The first print shapes the text, the second draws the kept
            // glyphs, the third and later a static text prepared from them.
            for (const char* round : {"first print", "second print", "third print", "fourth print"}) {
                box.Cls();
                box.ForeColor(0);
                box.CurrentX(3.5f);
                box.CurrentY(5);
                box.Print(text.toStdString());
                EXPECT_EQ(Differences(box.PersistentImage(), expected), 0)
                    << c.what << " at " << points << " pt, " << round;
                const qreal advance = QFontMetricsF(box.PrintFont(), &expected).horizontalAdvance(text);
                EXPECT_NEAR(box.CurrentX(), 3.5 + advance, 0.01) << c.what << " at " << points << " pt, " << round;
            }
        }
    }
}

TEST_F(PictureBoxTextCacheTest, ANewFontIsMeasuredAndDrawnAnew)
{
    box.Print("Строка");
    const float oldHeight = box.TextHeight("Строка");

    QFont bigger = box.font();
    bigger.setPointSizeF(bigger.pointSizeF() * 2);
    box.setFont(bigger);

    const QImage& image = box.PersistentImage();
    EXPECT_EQ(box.PrintFont().pointSizeF(), bigger.pointSizeF());
    EXPECT_EQ(box.TextHeight("Строка"), float(QFontMetrics(bigger, &image).height()));
    EXPECT_GT(box.TextHeight("Строка"), oldHeight);

    box.Cls();
    box.Print("Строка");
    EXPECT_NEAR(box.CurrentX(), QFontMetricsF(bigger, &image).horizontalAdvance(QStringLiteral("Строка")), 0.01);
    EXPECT_EQ(Differences(box.PersistentImage(), Reference(QStringLiteral("Строка"), 0, 0)), 0);
    box.NewLine();
    EXPECT_EQ(box.CurrentY(), float(QFontMetrics(bigger, &image).height()));
}

} // namespace
