#include "colorlist/widget/ColorListWidget.h"

#include "colorlist/engine/KXGRID.h"
#include "colorlist/engine/StyleTesting.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace colorlist;

namespace {

std::vector<std::string> Numbered(int count)
{
    std::vector<std::string> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back("row " + std::to_string(i) + "|" + std::to_string(i * 7));
    return rows;
}

// groupSize items to a group, two columns; a page of exactly pageItems
// whole items.
void Show(ColorListWidget& view, int groupSize, int rowCount, int pageItems)
{
    ColorList& list = view.list();
    list.ColsSeparator("|");
    list.CreateStyle(uint8_t(groupSize), 2);
    list.AddStyleColors(0xFFFFFF, 0xE0F0FF, 0xFFFF00, 0x808080, 0xC0C0C0);
    list.AddItemStyle(0, false, 0x800000, true, false, false);
    list.AddItemStyle(1, false, 0x000080, false, false, false, "", "", 120);
    view.setRows(Numbered(rowCount));
    view.resize(320, int(list.ShownItemHeight()) * pageItems + 2);
    view.show();
}

QPoint RowPoint(ColorListWidget& view, int row, int x = 20)
{
    const int height = int(view.list().ShownItemHeight());
    return {x, (row - int(view.list().TopItem())) * height + height / 2};
}

// Every signal of the widget that reports input, in the order they come.
struct SignalLog {
    std::vector<std::string> lines;
    explicit SignalLog(ColorListWidget& view)
    {
        const auto note = [this](const char* name) {
            return [this, name](int value) { lines.push_back(name + std::string(" ") + std::to_string(value)); };
        };
        QObject::connect(&view, &ColorListWidget::clicked,
                         [this](int row, int) { lines.push_back("clicked " + std::to_string(row)); });
        QObject::connect(&view, &ColorListWidget::keyPressed, note("keyPressed"));
        QObject::connect(&view, &ColorListWidget::keyDown, note("keyDown"));
        QObject::connect(&view, &ColorListWidget::hovered, note("hovered"));
        QObject::connect(&view, &ColorListWidget::scrolled, note("scrolled"));
        QObject::connect(&view, &ColorListWidget::currentRowChanged, note("currentRow"));
        QObject::connect(&view, &ColorListWidget::activated, note("activated"));
    }
};

class ColorListWidgetCurrentRow : public ::testing::Test {
protected:
    void SetUp() override { KXGRID::ResetStylesForTesting(); }
    void TearDown() override { KXGRID::ResetStylesForTesting(); }
};

} // namespace

// The order the class reference promises: currentRowChanged before the
// signal of the input that moved it, activated after keyPressed and on the
// double click between the two clicks.
TEST_F(ColorListWidgetCurrentRow, SignalsComeInTheDocumentedOrder)
{
    ColorListWidget view;
    Show(view, 1, 8, 3);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(view.currentRow(), 0);
    SignalLog log(view);

    QTest::mouseMove(&view.surface(), RowPoint(view, 1));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"currentRow 1", "hovered 1"}));

    log.lines.clear();
    view.surface().setFocus();
    QTest::keyClick(&view.surface(), Qt::Key_Down);
    QTest::keyClick(&view.surface(), Qt::Key_Down);
    QTest::keyClick(&view.surface(), Qt::Key_Space);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"currentRow 2", "keyDown 2", "currentRow 3", "scrolled 1",
                                                   "keyDown 3", "keyDown 3", "keyPressed 3", "activated 3"}));
    EXPECT_EQ(view.property("currentRow").toInt(), 3);

    log.lines.clear();
    const QPoint second = RowPoint(view, 2, 40); // not where the pointer is
    QTest::mouseMove(&view.surface(), second);
    // As a window system reports a double click: a click, then the second
    // press as a double click, then its release.
    QTest::mouseClick(&view.surface(), Qt::LeftButton, Qt::NoModifier, second);
    QTest::mouseDClick(&view.surface(), Qt::LeftButton, Qt::NoModifier, second);
    QTest::mouseRelease(&view.surface(), Qt::LeftButton, Qt::NoModifier, second);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"currentRow 2", "hovered 2", "clicked 2", "activated 2",
                                                   "clicked 2"}));

    // The right button's double click chooses nothing.
    log.lines.clear();
    QTest::mouseDClick(&view.surface(), Qt::RightButton, Qt::NoModifier, second);
    QTest::mouseRelease(&view.surface(), Qt::RightButton, Qt::NoModifier, second);
    EXPECT_TRUE(log.lines.empty());

    // A scroll by the bar keeps the selected slot, so the row changes.
    view.scrollBar().setValue(3);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"currentRow 4", "scrolled 3"}));
}

// setCurrentRow ends where the arrow keys end, and leaves the same picture.
TEST_F(ColorListWidgetCurrentRow, SetCurrentRowScrollsAndDrawsAsTheKeysDo)
{
    ColorListWidget bySlot, byKeys;
    Show(bySlot, 2, 20, 5);
    Show(byKeys, 2, 20, 5);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bySlot));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&byKeys));

    // There is one band for the program: each picture is taken while its
    // list holds it.
    SignalLog log(bySlot);
    bySlot.setCurrentRow(9);
    const QImage atNine = bySlot.surface().PersistentImage().copy();
    // Down to the page's last slot, three scrolls by a group (rows 6 to 10),
    // and one up.
    byKeys.surface().setFocus();
    for (int i = 0; i < 7; ++i)
        QTest::keyClick(&byKeys.surface(), Qt::Key_Down);
    QTest::keyClick(&byKeys.surface(), Qt::Key_Up);

    EXPECT_EQ(bySlot.currentRow(), 9);
    EXPECT_EQ(bySlot.scrollBar().Value(), byKeys.scrollBar().Value());
    EXPECT_EQ(atNine, byKeys.surface().PersistentImage());
    // The scroll passes the selected slot along before the slot is set.
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines.back(), "currentRow 9");
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const std::string& line) { return line.starts_with("scrolled"); }),
              1);

    // Back up to a row on the page: no scroll, the band moves.
    log.lines.clear();
    QTest::keyClick(&byKeys.surface(), Qt::Key_Up);
    QTest::keyClick(&byKeys.surface(), Qt::Key_Up);
    const QImage atSevenByKeys = byKeys.surface().PersistentImage().copy();
    bySlot.setProperty("currentRow", 7);
    EXPECT_EQ(log.lines, std::vector<std::string>{"currentRow 7"});
    EXPECT_EQ(bySlot.surface().PersistentImage(), atSevenByKeys);

    // Rows that do not exist change nothing.
    log.lines.clear();
    bySlot.setCurrentRow(20);
    bySlot.setCurrentRow(-1);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(bySlot.currentRow(), 7);
}

// Two items to a group and a page of five: the list moves by whole groups
// within its range, as far as each hint asks.
TEST_F(ColorListWidgetCurrentRow, ScrollToRowPutsTheRowWhereTheHintSays)
{
    using Hint = ColorListWidget::ScrollHint;
    struct Case {
        int start;
        int row;
        Hint hint;
        int value;
    } cases[] = {
        {0, 3, ColorListWidget::EnsureVisible, 0},    // shown already
        {0, 9, ColorListWidget::EnsureVisible, 3},    // rows 6 to 10
        {6, 9, ColorListWidget::EnsureVisible, 4},    // from below: rows 8 to 12
        {6, 2, ColorListWidget::EnsureVisible, 1},    // rows 2 to 6
        {0, 9, ColorListWidget::PositionAtTop, 4},    // its group first
        {0, 9, ColorListWidget::PositionAtBottom, 3}, // rows 6 to 10
        {0, 10, ColorListWidget::PositionAtCenter, 4},// rows 8 to 12, row 10 in the middle
        {0, 1, ColorListWidget::PositionAtCenter, 0}, // no room above the first
        {0, 19, ColorListWidget::PositionAtTop, 9},   // the last group
        {0, 19, ColorListWidget::PositionAtBottom, 8},
        {5, 20, ColorListWidget::PositionAtTop, 5},   // no such row
        {5, -1, ColorListWidget::EnsureVisible, 5},
    };
    ColorListWidget view;
    Show(view, 2, 20, 5);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    for (const Case& c : cases) {
        view.scrollBar().Value(c.start);
        view.scrollToRow(c.row, Hint(c.hint));
        EXPECT_EQ(view.scrollBar().Value(), c.value) << "row " << c.row << " hint " << int(c.hint);
    }

    // The slot is kept: the current row moves with the page.
    view.scrollBar().Value(0);
    view.setCurrentRow(1);
    QSignalSpy moved(&view, &ColorListWidget::currentRowChanged);
    view.scrollToRow(12, ColorListWidget::PositionAtTop);
    EXPECT_EQ(view.currentRow(), 13);
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.at(0).at(0).toInt(), 13);
}

// A style of 0 items to a group cannot scroll; a list without a style shows
// nothing to select.
TEST_F(ColorListWidgetCurrentRow, NothingMovesWhereNothingCanScrollOrBeShown)
{
    ColorListWidget unstyled;
    unstyled.setRows({"a", "b"});
    EXPECT_EQ(unstyled.currentRow(), -1);
    unstyled.setCurrentRow(1);
    unstyled.scrollToRow(1);
    EXPECT_EQ(unstyled.currentRow(), -1);

    ColorListWidget still;
    Show(still, 0, 20, 5);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&still));
    still.scrollToRow(15, ColorListWidget::PositionAtTop);
    EXPECT_EQ(still.scrollBar().Value(), 0);
    still.setCurrentRow(15);
    EXPECT_EQ(still.currentRow(), 0);
    still.setCurrentRow(4);
    EXPECT_EQ(still.currentRow(), 4);
}
