// Scrolling by a few groups moves the pixels already drawn and draws only
// what comes in. The picture, in the kept image and in the window, must be
// the one a full redraw gives, in every demo style, down and up, at both
// page edges, with the highlight band on the page.
#include "ShownList.h"
#include "app/MainWindow.h"
#include "colorlist/control/ColorList.h"
#include "colorlist/engine/Rounding.h"
#include "colorlist/engine/Style.h"
#include "colorlist/platform/PictureBox.h"
#include "colorlist/platform/VScrollBar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace colorlist;

namespace {

constexpr int DemoStyles = 7;

// A picture box that tells whether the pixels were moved.
class CountingPictureBox : public colorlist::PictureBox {
public:
    using PictureBox::PictureBox;
    bool ScrollPicture(float dy) override
    {
        const bool moved = PictureBox::ScrollPicture(dy);
        moves += moved;
        return moved;
    }
    int moves = 0;
};

using ShownList = shown_list::ShownListOf<CountingPictureBox>;
using shown_list::Rows;

class ListScrollByPixelsTest : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() { workbench_ = std::make_unique<Form1>(); }
    static void TearDownTestSuite() { workbench_.reset(); }

    // The same list drawn in full at the value, with the band on the slot.
    static QImage FullRedraw(int StyleIndex, QSize size, int value, int bandSlot)
    {
        ShownList reference(StyleIndex, size);
        reference.bar->Value(value);
        reference.list.Refresh();
        if (bandSlot >= 0)
            reference.PointAtSlot(bandSlot);
        return reference.picture->PersistentImage().copy();
    }

    static std::string DiffBox(const QImage& a, const QImage& b)
    {
        QRect box;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    box |= QRect(x, y, 1, 1);
        return " differ in x " + std::to_string(box.left()) + ".." + std::to_string(box.right()) + " y " +
               std::to_string(box.top()) + ".." + std::to_string(box.bottom());
    }

    static void ExpectSamePicture(ShownList& shown, const QImage& expected, const std::string& step)
    {
        EXPECT_TRUE(shown.picture->PersistentImage() == expected) << step << ": kept image" << DiffBox(shown.picture->PersistentImage(), expected);
        const QImage screen = shown.OnScreen().convertToFormat(QImage::Format_RGB32);
        const QImage wanted = expected.scaled(screen.size()).convertToFormat(QImage::Format_RGB32);
        if (expected.devicePixelRatio() == 1) {
            EXPECT_TRUE(screen == wanted) << step << ": window" << DiffBox(screen, wanted);
        }
    }

    static std::unique_ptr<Form1> workbench_;
};

std::unique_ptr<Form1> ListScrollByPixelsTest::workbench_;

// A height that is no whole number of items, so that the last item is cut.
const QSize Size(520, 347);

TEST_P(ListScrollByPixelsTest, DownAtTheBottomEdgeAndUpAtTheTopEdgeGiveTheFullRedrawPicture)
{
    const int style = GetParam();
    ASSERT_GE(KXGRID::StylesCount(), DemoStyles);
    const int edge = ShownList(style, Size).LastWholeSlot();
    ASSERT_GT(edge, 0);
    // The pictures to compare with come first: the program has one band,
    // and pointing at a reference list would take it from the list under test.
    std::vector<QImage> down, up;
    for (int i = 1; i <= 3; ++i)
        down.push_back(FullRedraw(style, Size, 3 + i, edge));
    for (int i = 1; i <= 2; ++i)
        up.push_back(FullRedraw(style, Size, 6 - i, 0));

    ShownList shown(style, Size);
    shown.bar->Value(3);
    shown.OnScreen();
    shown.PointAtSlot(edge);
    for (int i = 1; i <= 3; ++i) {
        shown.Press(Qt::Key_Down);
        ASSERT_EQ(shown.bar->Value(), 3 + i);
        ExpectSamePicture(shown, down[size_t(i - 1)], "Down " + std::to_string(i));
    }
    shown.PointAtSlot(0);
    for (int i = 1; i <= 2; ++i) {
        shown.Press(Qt::Key_Up);
        ASSERT_EQ(shown.bar->Value(), 6 - i);
        ExpectSamePicture(shown, up[size_t(i - 1)], "Up " + std::to_string(i));
    }
    EXPECT_EQ(shown.picture->moves, 5) << "every step moved the pixels";
}

TEST_P(ListScrollByPixelsTest, JumpsOfSeveralGroupsAndToTheTopGiveTheFullRedrawPicture)
{
    const int style = GetParam();
    ShownList shown(style, Size);
    const int moved = shown.picture->moves;
    // Several groups down and up, beyond a page, to the top and back.
    for (const int value : {2, 4, 3, 1, 40, 0, 2}) {
        shown.bar->Value(value);
        ExpectSamePicture(shown, FullRedraw(style, Size, value, -1), "value " + std::to_string(value));
    }
    // Styles of tall groups move less often: a jump beyond the page is drawn in full.
    EXPECT_GE(shown.picture->moves - moved, 1);
}

TEST_P(ListScrollByPixelsTest, ChangedRowsOrStyleAreDrawnInFull)
{
    const int style = GetParam();
    ShownList shown(style, Size);
    shown.bar->Value(2);
    // Another list of rows bound, and a tab stop moved, since the last drawing.
    shown.rows = Rows(300);
    shown.list.SetArray(shown.rows);
    const int moved = shown.picture->moves;
    shown.bar->Value(3);
    EXPECT_EQ(shown.picture->moves, moved);
    KXGRID::ListStyle look;
    KXGRID::GetStyle(look, style);
    KXGRID::SetTabStop(0, look.Columns[0].TabStop + 7, style);
    shown.bar->Value(4);
    EXPECT_EQ(shown.picture->moves, moved);
    ExpectSamePicture(shown, FullRedraw(style, Size, 4, -1), "after the tab stop moved");
    KXGRID::PutStyle(look, style);
}

INSTANTIATE_TEST_SUITE_P(DemoStyles, ListScrollByPixelsTest, ::testing::Range(0, DemoStyles));

} // namespace
