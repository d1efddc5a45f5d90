/*
 * Draws on a PictureBox widget and compares single pixels, whole images and the print position
 * with expected values. The fixture gives each test a cleared white box of 200 by 120 with
 * coordinates in pixels. Most checks read the persistent image, which takes the drawing while
 * AutoRedraw is on. The checks on what the window shows go through ShownImage, a grab of the
 * widget or a paint event instead. Expected text sizes come from Qt's own font metrics, taken for
 * the box's image, so no test depends on a particular font.
 */
#include "PlatformTestSupport.h"

#include "colorlist/platform/PictureBox.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>

using namespace colorlist;

using colorlist::PictureBox;
using platform_test::PixelAt;

namespace {

// Colours are 0xBBGGRR, the order in which PixelAt packs them, so the low byte is the red part:
// 0x0000FF is red and 0xFF0000 is blue.
constexpr KXGRID::Color White = 0xFFFFFF;
constexpr KXGRID::Color Red = 0x0000FF;
constexpr KXGRID::Color Blue = 0xFF0000;
constexpr KXGRID::Color Green = 0x008000;

// googletest builds a new fixture for each test, so a mode, colour or clip that one test leaves
// set does not reach the next.
class PictureBoxTest : public ::testing::Test {
protected:
    // The back colour must be set before Cls, since Cls is what fills the picture with it. The
    // tests count on the result: a pixel they expect to be untouched is compared with White.
    void SetUp() override
    {
        box.resize(200, 120);
        box.ScaleMode(KXGRID::ScalePixels);
        box.BackColor(White);
        box.Cls();
    }
    // Takes logical pixels; PixelAt multiplies them by the image's device pixel ratio. It reads
    // the kept picture, so drawing done with AutoRedraw off does not show here.
    KXGRID::Color Pixel(int x, int y) const { return PixelAt(box.PersistentImage(), x, y); }

    PictureBox box;
};

// One pixel to probe; the text in what is printed when the check fails, to tell which case it was.
struct PixelCase {
    const char* what;
    int x, y;
    KXGRID::Color expected;
};

TEST_F(PictureBoxTest, BoxesAndLinesCoverBothEndsAndNothingBeyond)
{
    // Both corners belong to the box: 10 to 13 by 20 to 22 is 4 by 3 pixels, and column 14 and row
    // 23 are the first ones left white.
    box.FilledBox(10, 20, 13, 22, Red);
    box.Line(40, 5, 50, 5, Blue);  // horizontal
    box.Line(60, 30, 60, 34, Green); // vertical
    // Each end is probed together with a pixel just past it, so a shape one pixel too short or too
    // long fails.
    const PixelCase cases[] = {
        {"box first corner", 10, 20, Red},     {"box second corner", 13, 22, Red},
        {"box inside", 12, 21, Red},           {"left of box", 9, 20, White},
        {"right of box", 14, 22, White},       {"below box", 13, 23, White},
        {"above box", 10, 19, White},          {"line start", 40, 5, Blue},
        {"line end", 50, 5, Blue},             {"past line end", 51, 5, White},
        {"before line", 39, 5, White},         {"line is one pixel high", 45, 6, White},
        {"vertical start", 60, 30, Green},     {"vertical end", 60, 34, Green},
        {"below vertical", 60, 35, White},     {"vertical is one pixel wide", 61, 32, White},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Pixel(c.x, c.y), c.expected) << c.what;
}

TEST_F(PictureBoxTest, BoxCornersMayComeInEitherOrder)
{
    // The same box as in the test above with its corners swapped; column 14 must still stay white.
    box.FilledBox(13, 22, 10, 20, Red);
    EXPECT_EQ(Pixel(10, 20), Red);
    EXPECT_EQ(Pixel(13, 22), Red);
    EXPECT_EQ(Pixel(14, 22), White);
}

TEST_F(PictureBoxTest, TwipsAreFifteenToThePixelAtNinetySixDpi)
{
    // An inch has 1440 twips, so at 96 dpi a pixel is 1440 / 96 = 15 twips. The rest of the test
    // computes with tpp and not with 15, so it also runs on a screen of another resolution.
    const float tpp = 1440.0f / float(box.logicalDpiX());
    if (box.logicalDpiX() == 96) {
        EXPECT_FLOAT_EQ(tpp, 15.0f);
    }
    box.ScaleMode(KXGRID::ScaleTwips);
    // At 96 dpi the 200 pixels of width read as 3000 twips.
    EXPECT_FLOAT_EQ(box.ScaleWidth(), 200 * tpp);
    EXPECT_FLOAT_EQ(box.ScaleHeight(), 120 * 1440.0f / float(box.logicalDpiY()));
    // At 96 dpi this is the box from (150, 150) to (300, 180) twips, which has to land on pixels
    // 10 to 20 by 10 to 12, both ends included.
    box.FilledBox(10 * tpp, 10 * tpp, 20 * tpp, 12 * tpp, Red);
    EXPECT_EQ(Pixel(10, 10), Red);
    EXPECT_EQ(Pixel(20, 12), Red);
    EXPECT_EQ(Pixel(21, 12), White);
    EXPECT_EQ(Pixel(9, 10), White);

    // The print position is one place in two units.
    box.CurrentX(30 * tpp);
    // Changing the mode converts the stored position: 450 twips at 96 dpi read back as 30 pixels.
    box.ScaleMode(KXGRID::ScalePixels);
    EXPECT_FLOAT_EQ(box.CurrentX(), 30);
    EXPECT_FLOAT_EQ(box.ScaleWidth(), 200);
}

TEST_F(PictureBoxTest, ClsFillsWithBackColorAndHomesThePrintPosition)
{
    // Covers the whole picture, whose last pixel is (199, 119), so any pixel that Cls misses stays
    // red.
    box.FilledBox(0, 0, 199, 119, Red);
    box.CurrentX(50);
    box.CurrentY(60);
    box.BackColor(Green);
    box.Cls();
    for (auto [x, y] : {std::pair{0, 0}, {199, 119}, {100, 60}})
        EXPECT_EQ(Pixel(x, y), Green) << x << "," << y;
    EXPECT_EQ(box.CurrentX(), 0);
    EXPECT_EQ(box.CurrentY(), 0);
}

// A clear in the colour of the last one refills only what was drawn since,
// and a paint copies only that: whatever was drawn, wherever, none of it may
// survive the clear or be missing from the window.
TEST_F(PictureBoxTest, ClsInTheSameColourLeavesNothingOfWhatWasDrawn)
{
    // Sets the position before every text, because Print moves it and Cls sends it home.
    const auto printAt = [this](float x, float y, const char* text) {
        box.CurrentX(x);
        box.CurrentY(y);
        box.Print(text);
    };
    const struct {
        const char* what;
        std::function<void()> draw;
    } drawings[] = {
        {"a text across the boundary of two bands", [&] { printAt(30, 10, "WÄgjy"); }},
        {"italic underlined text at the right edge", [&] {
             // The flags are put back at the end because the drawings share one box and run twice;
             // the later texts would otherwise be italic and underlined too.
             box.FontItalic(1);
             box.FontUnderline(1);
             printAt(160, 50, "WWWWWW");
             box.FontItalic(0);
             box.FontUnderline(0);
         }},
        {"text partly above the picture", [&] { printAt(5, -6, "Tall"); }},
        {"a thin line across the picture", [&] { box.Line(0, 47, 199, 47, Red); }},
        {"a thin line down the picture", [&] { box.Line(101, 0, 101, 119, Red); }},
        {"a slanted line", [&] { box.Line(3, 3, 190, 110, Blue); }},
        {"a box in the last rows, shorter than a band", [&] { box.FilledBox(20, 113, 180, 119, Red); }},
        {"a box beyond every edge", [&] { box.FilledBox(-50, -50, 300, 300, Red); }},
        {"more thin lines than are kept one by one", [&] {
             // The starting points repeat after 600 lines, the least common multiple of 200 and
             // 120, so many lines are drawn over earlier ones. Those starting in the last two rows
             // run past the bottom edge.
             for (int i = 0; i < 5000; ++i)
                 box.Line(float(i % 200), float(i % 120), float(i % 200), float(i % 120 + 2), Red);
         }},
        {"drawing within clipped rows", [&] {
             // Only rows 30 to 69 turn blue. The clip is lifted before the loop's Cls, which would
             // otherwise clear those rows alone.
             box.ClipRows(30, 70);
             box.FilledBox(0, 0, 199, 119, Blue);
             box.Unclip();
         }},
    };
    // Built in the size of the image itself, which is in device pixels. QImage's comparison also
    // needs the same format on both sides.
    QImage blank(box.PersistentImage().size(), QImage::Format_RGB32);
    blank.fill(Qt::white);
    // A grab may come in another pixel format, and images of different formats never compare
    // equal, so both sides are converted first.
    const auto shown = [this] { return box.grab().toImage().convertToFormat(QImage::Format_RGB32); };
    for (const auto& d : drawings) {
        d.draw();
        // Without this check a drawing that did nothing would pass the test of the clear below.
        ASSERT_FALSE(box.PersistentImage() == blank) << d.what << ": something was drawn";
        // The window fills with the clear's colour and copies only what
        // was drawn: it must still show every drawn pixel.
        EXPECT_TRUE(shown() == box.PersistentImage().convertToFormat(QImage::Format_RGB32)) << d.what;
        // The back colour is still the White of the setup, so this is a clear in the colour of the
        // last one.
        box.Cls();
        EXPECT_TRUE(box.PersistentImage() == blank) << d.what;
    }
    // Many drawings, one clear.
    for (const auto& d : drawings)
        d.draw();
    box.Cls();
    EXPECT_TRUE(box.PersistentImage() == blank) << "all drawings together";
}

TEST_F(PictureBoxTest, PrintDrawsGlyphsOnlyAndAdvancesByTheTextWidth)
{
    box.BackColor(Red);
    box.Cls();
    box.CurrentX(5);
    box.CurrentY(7);
    box.ForeColor(0x000000);
    box.Print("WWW");
    // A reference to the box's image, also passed to the font metrics so that they measure at the
    // image's resolution and not the screen's.
    const QImage& image = box.PersistentImage();
    const qreal advance = QFontMetricsF(box.PrintFont(), &image).horizontalAdvance(QStringLiteral("WWW"));
    EXPECT_NEAR(box.CurrentX(), 5 + advance, 0.01);
    EXPECT_EQ(box.CurrentY(), 7) << "Print without a line break stays on the line";

    const int height = QFontMetrics(box.PrintFont(), &image).height();
    // Black text on red is told apart by the low byte: 0xFF in the background and near 0 in a
    // glyph. Blended edge pixels, which are neither pure red nor below 0x40, count as other.
    int dark = 0, background = 0, other = 0;
    for (int y = 7; y < 7 + height; ++y) {
        for (int x = 5; x < 5 + int(advance); ++x) {
            const KXGRID::Color c = Pixel(x, y);
            if (c == Red)
                ++background;
            else if ((c & 0xFF) < 0x40)
                ++dark;
            else
                ++other;
        }
    }
    EXPECT_GT(dark, 0) << "glyphs are drawn in ForeColor";
    EXPECT_GT(background, dark) << "between the glyphs the background shows through";
    // Nothing outside the text's box is touched.
    for (int x = 0; x < 200; ++x) {
        // The text's box covers rows 7 to 6 + height, so these two rows are its direct neighbours
        // above and below.
        EXPECT_EQ(Pixel(x, 6), Red);
        EXPECT_EQ(Pixel(x, 7 + height), Red);
    }
}

TEST_F(PictureBoxTest, NewLineAndTextHeightUseTheFontsLineHeight)
{
    const int line = QFontMetrics(box.PrintFont(), &box.PersistentImage()).height();
    EXPECT_EQ(box.TextHeight("Строка"), float(line));
    EXPECT_EQ(box.TextHeight(""), float(line)) << "an empty text is still one line";
    EXPECT_EQ(box.TextHeight("a\nb"), float(2 * line));
    // A carriage return with its line feed is one break, so this text has three lines and not
    // five.
    EXPECT_EQ(box.TextHeight("a\r\nb\r\nc"), float(3 * line));

    box.ScaleMode(KXGRID::ScaleTwips);
    const float tpp = 1440.0f / float(box.logicalDpiY());
    // Heights convert by the vertical resolution: at 96 dpi a line of 20 pixels would be 300
    // twips.
    EXPECT_FLOAT_EQ(box.TextHeight("Строка"), float(line) * tpp);

    box.ScaleMode(KXGRID::ScalePixels);
    // Starting away from the left edge shows that NewLine goes back to 0 and not to the column
    // where the text began.
    box.CurrentX(40);
    box.CurrentY(3);
    box.NewLine();
    EXPECT_EQ(box.CurrentX(), 0);
    EXPECT_EQ(box.CurrentY(), 3 + line);
}

TEST_F(PictureBoxTest, TabsMoveToTheNextMultipleOfEightAverageCharacters)
{
    const QImage& image = box.PersistentImage();
    const QFont font = box.PrintFont();
    // With an average character 6 pixels wide the stops lie at 48, 96 and so on. A tab from 47
    // then ends at 48, but one from 48 goes on to 96.
    const float tab = float(8 * QFontMetrics(font, &image).averageCharWidth());
    const float b = float(QFontMetricsF(font, &image).horizontalAdvance(QStringLiteral("b")));
    ASSERT_GT(tab, 0);
    struct Case {
        const char* what;
        float startX;
        const char* text;
        float endX;
    } cases[] = {
        {"from the left edge", 0, "\t", tab},
        {"just before a stop", tab - 1, "\t", tab},
        {"exactly on a stop goes to the next", tab, "\t", 2 * tab},
        {"two tabs", 0, "\t\t", 2 * tab},
        {"text after a tab starts at the stop", 0, "\tb", tab + b},
        {"text before a tab", 0, "b\t", tab},
    };
    for (const auto& c : cases) {
        box.CurrentX(c.startX);
        box.Print(c.text);
        EXPECT_NEAR(box.CurrentX(), c.endX, 0.01) << c.what;
    }
}

// A column dragged or loaded to a tab stop near the 32-bit limit lies far
// beyond the image; its underline must stay in range, not wrap round onto it.
TEST_F(PictureBoxTest, AnUnderlinedTextFarOffDrawsNothingOnTheImage)
{
    // A deep copy, since PersistentImage refers to the picture that is about to be drawn on.
    const QImage before = box.PersistentImage().copy();
    box.FontUnderline(-1);
    // As a float 2147483647 rounds up to 2147483648, one more than a 32-bit int can hold, while
    // the last value is exactly the smallest int.
    for (const float x : {2147483000.0f, 2147483647.0f, -2147483648.0f}) {
        box.CurrentX(x);
        box.CurrentY(0);
        box.Print("подчёркнуто далеко");
    }
    box.FontUnderline(0);
    EXPECT_EQ(box.PersistentImage(), before);
}

TEST_F(PictureBoxTest, FontFlagsChangeTheDrawingAndAnyNonzeroIsOn)
{
    box.FontBold(1);
    box.FontItalic(-1);
    box.FontUnderline(7);
    const QFont f = box.PrintFont();
    EXPECT_TRUE(f.bold());
    EXPECT_TRUE(f.italic());
    EXPECT_TRUE(f.underline());
    box.FontBold(0);
    box.FontItalic(0);
    box.FontUnderline(0);
    EXPECT_FALSE(box.PrintFont().bold());
    EXPECT_FALSE(box.PrintFont().italic());
    EXPECT_FALSE(box.PrintFont().underline());
}

TEST_F(PictureBoxTest, DrawingWithAutoRedrawOffStaysOutOfThePersistentImage)
{
    box.AutoRedraw(true);
    box.FilledBox(0, 0, 20, 20, Red);
    // From here drawing goes to a separate live picture that begins as a copy of the kept one.
    box.AutoRedraw(false);
    EXPECT_EQ(PixelAt(box.ShownImage(), 5, 5), Red) << "the screen starts as what was showing";
    // Clears the live picture only; the red box must still be in the kept one below.
    box.Cls();
    box.FilledBox(0, 0, 20, 20, Blue);
    EXPECT_EQ(PixelAt(box.ShownImage(), 5, 5), Blue) << "shown while AutoRedraw is off";
    EXPECT_EQ(Pixel(5, 5), Red) << "but not kept";
    EXPECT_EQ(Pixel(30, 30), White);

    box.AutoRedraw(true);
    EXPECT_EQ(PixelAt(box.grab().toImage(), 5, 5), Red) << "the next paint shows the kept picture";
    box.FilledBox(0, 0, 20, 20, Green);
    EXPECT_EQ(PixelAt(box.grab().toImage(), 5, 5), Green);
}

// A column drag redraws with AutoRedraw off and switches it on again right
// away; the live picture must reach the screen before the kept one returns.
TEST_F(PictureBoxTest, TheLivePictureIsPaintedBeforeAutoRedrawReturns)
{
    // An event filter runs before the widget handles the event, so this notes the picture that the
    // coming paint will show.
    struct PaintSpy : QObject {
        PictureBox* box = nullptr;
        std::vector<KXGRID::Color> painted;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                painted.push_back(PixelAt(box->ShownImage(), 5, 5));
            // Returning false lets the event go on to the box, which then paints as usual.
            return false;
        }
    } spy;
    spy.box = &box;
    box.show();
    box.FilledBox(0, 0, 20, 20, Red);
    // Lets the paints caused by showing the box happen before the spy is installed, so that they
    // are not recorded.
    QApplication::processEvents();
    box.installEventFilter(&spy);

    box.AutoRedraw(false);
    box.Cls();
    box.FilledBox(0, 0, 20, 20, Blue);
    box.AutoRedraw(true);
    // No events are processed after the switch, so the single entry can only come from a paint
    // made inside the call.
    EXPECT_EQ(spy.painted, std::vector<KXGRID::Color>{Blue}) << "painted before AutoRedraw(true) returned";
    box.removeEventFilter(&spy);
}

TEST_F(PictureBoxTest, ResizeKeepsThePictureThenTellsTheOwner)
{
    float widthSeen = 0;
    // Logs the call and reads the width during the notification, which shows whether the box has
    // its new size by then.
    struct Owner : platform_test::SurfaceLog {
        PictureBox* box = nullptr;
        float* widthSeen = nullptr;
        void OnResize() override
        {
            SurfaceLog::OnResize();
            *widthSeen = box->ScaleWidth();
        }
    } owner;
    owner.box = &box;
    owner.widthSeen = &widthSeen;
    box.show();
    box.FilledBox(190, 110, 199, 119, Red);
    // Attached only after the box is shown, so the log holds just the resize made below.
    box.SetEvents(&owner);
    box.resize(300, 200);
    // The owner is a local and is destroyed before the box, so it must be detached here.
    box.SetEvents(nullptr);

    EXPECT_EQ(owner.calls, std::vector<std::string>{"resize"});
    EXPECT_FLOAT_EQ(widthSeen, 300) << "the owner sees the new size";
    EXPECT_EQ(Pixel(199, 119), Red);
    EXPECT_EQ(Pixel(250, 150), White);
    const QImage& image = box.PersistentImage();
    // With a device pixel ratio of 2 the image would be 600 by 400.
    EXPECT_EQ(image.size(), QSize(300, 200) * image.devicePixelRatio()) << "sized in device pixels";
}

TEST_F(PictureBoxTest, DrawingFitsASizeChangedWhileHidden)
{
    // Hidden widgets get their resize event only when shown; what is drawn
    // in between must not be cut to the old size.
    box.resize(300, 200);
    // This box lies wholly outside the old 200 by 120, so nothing of it would be kept if the image
    // had not grown first.
    box.FilledBox(250, 150, 299, 199, Red);
    EXPECT_EQ(Pixel(299, 199), Red);
    EXPECT_EQ(Pixel(249, 149), White);
}

TEST_F(PictureBoxTest, ScrollPictureMovesTheKeptPictureByWholeRows)
{
    box.FilledBox(0, 50, 199, 50, Red);
    box.FilledBox(0, 100, 199, 100, Blue);
    // A negative distance moves the picture up and a positive one down.
    ASSERT_TRUE(box.ScrollPicture(-30));
    EXPECT_EQ(Pixel(5, 20), Red) << "row 50 moved up to 20";
    EXPECT_EQ(Pixel(5, 70), Blue) << "row 100 moved up to 70";
    EXPECT_EQ(Pixel(5, 50), White) << "what was at 80 is at 50";
    ASSERT_TRUE(box.ScrollPicture(10));
    EXPECT_EQ(Pixel(5, 30), Red);
    EXPECT_EQ(Pixel(5, 80), Blue);
    // Nothing to move, all of it, or a picture drawn for the screen only.
    const QImage before = box.PersistentImage().copy();
    EXPECT_FALSE(box.ScrollPicture(0));
    // 120 is the full height, so no row of the old picture would remain.
    EXPECT_FALSE(box.ScrollPicture(120));
    box.AutoRedraw(false);
    EXPECT_FALSE(box.ScrollPicture(5));
    box.AutoRedraw(true);
    EXPECT_TRUE(box.PersistentImage() == before);
}

TEST_F(PictureBoxTest, ClippedRowsTakeDrawingAndClsOnlyBetweenTopAndBottom)
{
    box.BackColor(Green);
    // The top row is included and the bottom one is not: rows 40 to 59 take the drawing.
    box.ClipRows(40, 60);
    box.Cls();
    box.FilledBox(0, 0, 199, 119, Red);
    box.Unclip();
    const PixelCase cases[] = {
        {"above the clip", 5, 39, White}, {"first clipped row", 5, 40, Red},
        {"last clipped row", 5, 59, Red}, {"below the clip", 5, 60, White},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Pixel(c.x, c.y), c.expected) << c.what;
    box.FilledBox(0, 0, 3, 3, Blue);
    EXPECT_EQ(Pixel(1, 1), Blue) << "no clip after Unclip";
    box.ClipRows(10, 20);
    box.Cls();
    EXPECT_EQ(box.CurrentY(), 0) << "a clipped Cls homes the print position too";
    // The second clip is cleared to the green set above; row 25, outside both clips, still has the
    // white of the setup.
    EXPECT_EQ(Pixel(5, 15), Green);
    EXPECT_EQ(Pixel(5, 25), White);
    box.Unclip();
}

TEST_F(PictureBoxTest, ToolTipsThatLookLikeMarkupShowLiterally)
{
    // The tool tip is checked twice: as the text handed back, and as the plain text left after Qt
    // reads the stored string as HTML. Unescaped, the first example would lose its tags.
    for (const std::string text : {"<b>5</b> & <i>x</i>", "1 < 2 > 0", "plain"}) {
        box.ToolTipText(text);
        EXPECT_EQ(box.ToolTipPlainText().toStdString(), text);
        QTextDocument shown;
        shown.setHtml(box.toolTip());
        EXPECT_EQ(shown.toPlainText().toStdString(), text) << "what the user sees";
    }
    box.ToolTipText("");
    EXPECT_TRUE(box.toolTip().isEmpty()) << "an empty text removes the tool tip";
}

TEST_F(PictureBoxTest, PointerShapes)
{
    box.MousePointer(KXGRID::PointerSizeWE);
    EXPECT_EQ(box.cursor().shape(), Qt::SizeHorCursor);
    box.MousePointer(KXGRID::PointerDefault);
    EXPECT_EQ(box.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(PictureBoxTest, StartsReadyForTheList)
{
    // A new box is needed here, because the setup has already changed the fixture's.
    PictureBox fresh;
    EXPECT_TRUE(fresh.hasMouseTracking());
    EXPECT_EQ(fresh.focusPolicy(), Qt::StrongFocus);
    EXPECT_TRUE(fresh.AutoRedraw());
    // The cast gives the address of the WheelWindow base within the widget, which need not equal
    // the widget's own address.
    EXPECT_EQ(fresh.hWnd(), static_cast<KXGRID::WheelWindow*>(&fresh));
}

} // namespace
