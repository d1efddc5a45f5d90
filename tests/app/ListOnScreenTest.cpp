// A page the list draws in full is painted into the window straight from
// what was drawn, and into the kept image only when its pixels are asked
// for. What the window shows, and the image after it, must be what drawing
// into the image gives, in every demo style, through what a user does:
// pointing at items, the arrow and page keys, the scroll bar, a resize.
#include "ShownList.h"
#include "app/MainWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace colorlist;

namespace {

constexpr int DemoStyles = 7;

// Draws into the image as every list did before pages were recorded: the
// pixels asked for right after each clear.
class ImageOnlyPictureBox : public PictureBox {
public:
    using PictureBox::PictureBox;
    void Cls() override
    {
        PictureBox::Cls();
        PersistentImage();
    }
};

template <class Box>
using Shown = shown_list::ShownListOf<Box>;

struct Action {
    const char* what;
    std::function<void(Shown<PictureBox>&)> recorded;
    std::function<void(Shown<ImageOnlyPictureBox>&)> direct;
};

// The same action on either kind of list.
template <class Act>
Action Both(const char* what, Act act)
{
    return {what, act, act};
}

std::vector<Action> Actions()
{
    return {
        Both("shown", [](auto&) {}),
        Both("pointing at the third item", [](auto& l) { l.PointAtSlot(2); }),
        Both("pointing at the fifth, then the second", [](auto& l) {
            l.PointAtSlot(4);
            l.PointAtSlot(1);
        }),
        Both("Down twice", [](auto& l) {
            l.Press(Qt::Key_Down);
            l.Press(Qt::Key_Down);
        }),
        Both("Page Down", [](auto& l) { l.Press(Qt::Key_PageDown); }),
        Both("the scroll bar moved far", [](auto& l) { l.bar->Value(120); }),
        Both("a redraw, then pointing at the first item", [](auto& l) {
            l.list.Refresh();
            l.PointAtSlot(0);
        }),
        Both("End", [](auto& l) { l.Press(Qt::Key_End); }),
        Both("a taller window", [](auto& l) {
            l.picture->resize(l.picture->width(), l.picture->height() + 40);
            QApplication::processEvents();
        }),
    };
}

// What the window shows after each action, and the image at the end.
template <class Box, class Member>
std::vector<QImage> Walk(int style, Member member)
{
    Shown<Box> list(style, QSize(520, 347));
    std::vector<QImage> pictures;
    for (const Action& action : Actions()) {
        (action.*member)(list);
        pictures.push_back(list.OnScreen().convertToFormat(QImage::Format_RGB32));
    }
    pictures.push_back(list.picture->PersistentImage().convertToFormat(QImage::Format_RGB32));
    return pictures;
}

class ListOnScreenTest : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() { workbench_ = std::make_unique<Form1>(); }
    static void TearDownTestSuite() { workbench_.reset(); }
    static std::unique_ptr<Form1> workbench_;
};

std::unique_ptr<Form1> ListOnScreenTest::workbench_;

TEST_P(ListOnScreenTest, TheWindowShowsWhatDrawingIntoTheImageShows)
{
    const int style = GetParam();
    ASSERT_GE(KXGRID::StylesCount(), DemoStyles);
    // One list after the other: the highlight band is one list's at a time.
    const std::vector<QImage> recorded = Walk<PictureBox>(style, &Action::recorded);
    const std::vector<QImage> direct = Walk<ImageOnlyPictureBox>(style, &Action::direct);
    ASSERT_EQ(recorded.size(), direct.size());
    const std::vector<Action> actions = Actions();
    for (size_t i = 0; i < recorded.size(); ++i) {
        const std::string step = i < actions.size() ? actions[i].what : "the kept image at the end";
        EXPECT_FALSE(recorded[i].isNull()) << step;
        EXPECT_TRUE(recorded[i] == direct[i]) << "style " << style << ", " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(DemoStyles, ListOnScreenTest, ::testing::Range(0, DemoStyles));

} // namespace
