// A picture begun by a whole clear is kept as its drawing calls and painted
// straight into the window; the kept image is drawn from them only when its
// pixels are asked for. Whatever is drawn, the window and the image must
// show what drawing straight into the image shows, however the paints and
// the questions for pixels fall between the calls.
#include "PlatformTestSupport.h"

#include "colorlist/platform/PictureBox.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace colorlist;

namespace {

constexpr KXGRID::Color White = 0xFFFFFF;
constexpr KXGRID::Color Red = 0x0000FF;
constexpr KXGRID::Color Blue = 0xFF0000;
constexpr KXGRID::Color Yellow = 0x00FFFF;

// Draws straight into the image, as every picture was drawn before: asking
// for the pixels right after the clear ends the recording it began.
class ImageOnlyPictureBox : public PictureBox {
public:
    void Cls() override
    {
        PictureBox::Cls();
        PersistentImage();
    }
};

using Step = std::function<void(PictureBox&)>;

void PrintAt(PictureBox& box, float x, float y, const char* text)
{
    box.CurrentX(x);
    box.CurrentY(y);
    box.Print(text);
}

// A page as a list draws it: texts in three colours, a tab, a separator and
// a tab-stop line, the same texts again and again (first, second and later
// prints take other ways to the glyphs).
void DrawPage(PictureBox& box)
{
    box.Line(0, 0, 319, 0, Blue);
    box.Line(150, 0, 150, 239, 0xC0C0C0);
    for (int row = 0; row < 12; ++row) {
        box.ForeColor(row % 3 == 0 ? Red : row % 3 == 1 ? Blue : 0);
        PrintAt(box, 4, float(row * 19 + 2), "Ряд\t[");
        box.Print(std::to_string(row % 4).c_str());
        box.Print("]");
        box.Line(0, float(row * 19 + 18), 319, float(row * 19 + 18), 0x808080);
    }
}

// The highlight as a list moves it: the rows of one item clipped, cleared in
// another colour, and drawn again.
void HighlightItem(PictureBox& box, int row, KXGRID::Color back)
{
    box.ClipRows(float(row * 19), float(row * 19 + 19));
    box.BackColor(back);
    box.Cls();
    box.ForeColor(Blue);
    PrintAt(box, 4, float(row * 19 + 2), "Ряд\t[выбран]");
    // Reaching over the rows around: only the clipped rows take it.
    box.FilledBox(300, 0, 310, 239, Red);
    box.Line(290, 0, 290, 239, Red);
    box.Unclip();
    box.BackColor(White);
}

struct Sequence {
    const char* what;
    std::vector<Step> steps; // the window is painted after each
};

std::vector<Sequence> Sequences()
{
    const Step clear = [](PictureBox& box) { box.Cls(); };
    const Step page = DrawPage;
    return {
        {"one page", {clear, page}},
        {"one page, then its pixels asked for, then another page",
         {clear, page, [](PictureBox& box) { box.PersistentImage(); }, clear,
          [](PictureBox& box) { PrintAt(box, 200, 200, "Другая"); }}},
        {"the same page again, its lines refilled or drawn over",
         {clear, page, [](PictureBox& box) { box.PersistentImage(); }, clear, page,
          [](PictureBox& box) { box.PersistentImage(); }, clear,
          [](PictureBox& box) {
              box.ClipRows(0, 100);
              DrawPage(box);
              box.Unclip();
          }}},
        {"pages painted and never flattened, the third then asked for",
         {clear, page, clear, [](PictureBox& box) { PrintAt(box, 60, 100, "Вторая"); }, clear,
          [](PictureBox& box) { box.FilledBox(10, 10, 40, 40, Red); }}},
        {"a highlight moving over every row",
         {clear, page,
          [](PictureBox& box) {
              for (int row = 0; row < 12; ++row) {
                  HighlightItem(box, row, Yellow);
                  HighlightItem(box, row, White);
              }
              HighlightItem(box, 5, Yellow);
          }}},
        {"bold, italic and underlined texts, and a slanted line",
         {clear,
          [](PictureBox& box) {
              box.FontBold(1);
              PrintAt(box, 3, 3, "Жирный");
              box.FontItalic(1);
              box.FontUnderline(1);
              PrintAt(box, 3, 40, "Курсив подчёркнутый");
              box.FontBold(0);
              box.FontItalic(0);
              box.FontUnderline(0);
              box.Line(2, 2, 300, 200, Blue);
          }}},
        {"a clear in another colour",
         {clear, page,
          [](PictureBox& box) {
              box.BackColor(Yellow);
              box.Cls();
              PrintAt(box, 10, 10, "Жёлтый");
              box.BackColor(White);
          }}},
        {"more calls than are kept",
         {clear,
          [](PictureBox& box) {
              for (int i = 0; i < 20000; ++i)
                  box.FilledBox(float(i % 300), float(i % 220), float(i % 300 + 3), float(i % 220 + 3),
                                i % 2 ? Red : Blue);
              PrintAt(box, 5, 5, "Последний");
          }}},
        {"the picture scrolled",
         {clear, page, [](PictureBox& box) { box.ScrollPicture(-19); },
          [](PictureBox& box) { PrintAt(box, 4, 211, "Новый"); }}},
        {"AutoRedraw off and on again",
         {clear, page,
          [](PictureBox& box) {
              box.AutoRedraw(false);
              PrintAt(box, 100, 100, "Экран");
              box.AutoRedraw(true);
          }}},
        {"a new size while recording",
         {clear, page, [](PictureBox& box) { box.resize(260, 200); },
          [](PictureBox& box) { PrintAt(box, 10, 180, "После"); }}},
    };
}

QImage Shown(PictureBox& box)
{
    return box.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage Kept(const PictureBox& box)
{
    return box.PersistentImage().convertToFormat(QImage::Format_RGB32);
}

void Prepare(PictureBox& box)
{
    box.resize(320, 240);
    box.ScaleMode(KXGRID::ScalePixels);
    box.BackColor(White);
}

TEST(PictureBoxRecordingTest, WindowAndImageShowWhatDrawingIntoTheImageShows)
{
    for (const Sequence& sequence : Sequences()) {
        PictureBox recorded;
        ImageOnlyPictureBox direct;
        Prepare(recorded);
        Prepare(direct);
        for (size_t i = 0; i < sequence.steps.size(); ++i) {
            sequence.steps[i](recorded);
            sequence.steps[i](direct);
            const std::string step = std::string(sequence.what) + ", step " + std::to_string(i + 1);
            // The window first, while the picture may still be recorded.
            EXPECT_TRUE(Shown(recorded) == Shown(direct)) << step << ": window";
        }
        EXPECT_TRUE(Kept(recorded) == Kept(direct)) << sequence.what << ": image";
        EXPECT_TRUE(Shown(recorded) == Shown(direct)) << sequence.what << ": window after the image";
    }
}

// A paint of part of the window (another window moved off it, a highlight
// moved) must show that part of the recorded picture, and leave the rest as
// it was: a large part, painted from the record, and a few rows, from the
// image drawn for them.
TEST(PictureBoxRecordingTest, APaintOfPartOfTheWindowShowsThatPart)
{
    for (const QRegion& region : {QRegion(30, 40, 100, 60) + QRegion(200, 150, 90, 70), QRegion(0, 57, 320, 19)}) {
        PictureBox recorded;
        ImageOnlyPictureBox direct;
        for (PictureBox* box : {static_cast<PictureBox*>(&recorded), static_cast<PictureBox*>(&direct)}) {
            Prepare(*box);
            box->Cls();
            DrawPage(*box);
        }
        const QImage expected = Kept(direct);
        const qreal ratio = direct.PersistentImage().devicePixelRatio();
        QImage part(expected.size(), QImage::Format_RGB32);
        part.setDevicePixelRatio(ratio);
        part.fill(Qt::black);
        recorded.render(&part, region.boundingRect().topLeft(), region, QWidget::DrawChildren);
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x) {
                const bool asked = region.contains(QPoint(int(x / ratio), int(y / ratio)));
                ASSERT_EQ(part.pixel(x, y), asked ? expected.pixel(x, y) : qRgb(0, 0, 0))
                    << region.boundingRect().height() << " rows, at " << x << "," << y;
            }
    }
}

} // namespace
