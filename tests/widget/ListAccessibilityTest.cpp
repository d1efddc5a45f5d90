#include "colorlist/widget/ColorListWidget.h"
#include "colorlist/widget/ListAccessibility.h"

#include "colorlist/engine/KXGRID.h"
#include "colorlist/engine/StyleTesting.h"

#include <QAccessible>
#include <QTest>
#include <QTextDocument>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace colorlist;

using colorlist::ColorListWidget;

namespace {

// The events the list sends, as lines: the type and the child they name.
std::vector<std::string>* CaughtEvents = nullptr;

void CatchEvent(QAccessibleEvent* event)
{
    if (!CaughtEvents || !qobject_cast<colorlist::PictureBox*>(event->object()))
        return;
    std::string name;
    switch (event->type()) {
    case QAccessible::Focus: name = "focus"; break;
    case QAccessible::Selection: name = "selection"; break;
    case QAccessible::SelectionRemove: name = "unselect"; break;
    case QAccessible::VisibleDataChanged: name = "visible data"; break;
    default: return;
    }
    CaughtEvents->push_back(name + " " + std::to_string(event->child()));
}

class ListAccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KXGRID::ResetStylesForTesting();
        QAccessible::installUpdateHandler(CatchEvent);
        // Without an assistive technology listening Qt drops every event;
        // the offscreen platform has none, so it is switched on by hand.
        Platform()->setActive(true);
        CaughtEvents = &events;
    }
    void TearDown() override
    {
        CaughtEvents = nullptr;
        QAccessible::installUpdateHandler(nullptr);
        Platform()->setActive(false);
        KXGRID::ResetStylesForTesting();
    }

    // Rows in a style with brackets, a decimal and a hexadecimal column, and
    // a third column on a line of its own: two text lines to an item.
    void ShowNumbers(ColorListWidget& view)
    {
        ColorList& list = view.list();
        list.ColsSeparator("|");
        list.CreateStyle(2, 3);
        list.AddStyleColors(0xFFFFFF, 0xE0F0FF, 0xFFFF00, 0x808080, 0xC0C0C0);
        list.AddItemStyle(0, false, 0x800000, true, false, false, "[", "]", 0);
        list.AddItemStyle(1, false, 0x008000, false, false, false, "", " h", 120, 2);
        list.AddItemStyle(2, true, 0x000080, false, false, false, "№ ", "", 20, 1);
        std::vector<std::string> rows;
        for (int i = 0; i < 20; ++i)
            rows.push_back("Строка " + std::to_string(i) + "|" + std::to_string(i * 17) + "|" +
                           std::to_string(i) + ".50");
        rows[2] = "<b>не жирный</b>"; // one part only: the item ends after it
        view.setRows(rows);
    }

    static QPlatformAccessibility* Platform()
    {
        return QGuiApplicationPrivate::platformIntegration()->accessibility();
    }

    std::vector<std::string> events;
};

QAccessibleInterface* SurfaceInterface(ColorListWidget& view)
{
    return QAccessible::queryAccessibleInterface(&view.surface());
}

std::string Name(QAccessibleInterface* item)
{
    return item ? item->text(QAccessible::Name).toStdString() : "(none)";
}

TEST_F(ListAccessibilityTest, TheListHasOneChildPerRowNamedAsShown)
{
    ColorListWidget view;
    ShowNumbers(view);
    const int itemHeight = int(view.list().ShownItemHeight());
    ASSERT_GT(itemHeight, 0);
    // Two whole items and a part of the third.
    view.resize(320, itemHeight * 2 + itemHeight / 2);
    view.setAccessibleName(QStringLiteral("Эталонный список"));
    view.setToolTip(QStringLiteral("Строки <по> одной"));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    QAccessibleInterface* list = SurfaceInterface(view);
    ASSERT_NE(list, nullptr);
    EXPECT_NE(dynamic_cast<colorlist::ListAccessible*>(list), nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Эталонный список"));
    ASSERT_EQ(list->childCount(), 20);

    // Shown, cut by the bottom edge, and out of view.
    const struct {
        int row;
        const char* name;
        bool shown;
    } cases[] = {
        {0, "[Строка 0] 0 h\n№ .5", true},
        {2, "[<b>не жирный</b>]", true},
        {3, "[Строка 3] 33 h\n№ 3.5", false},
        {19, "[Строка 19] 143 h\n№ 19.5", false},
    };
    const QRect surface(view.surface().mapToGlobal(QPoint()), view.surface().size());
    for (const auto& c : cases) {
        QAccessibleInterface* item = list->child(c.row);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(Name(item), c.name) << "row " << c.row;
        EXPECT_EQ(item->role(), QAccessible::ListItem);
        EXPECT_EQ(item->parent(), list);
        EXPECT_EQ(list->indexOfChild(item), c.row);
        EXPECT_EQ(list->child(c.row), item) << "made once";
        EXPECT_EQ(item->state().invisible, !c.shown) << "row " << c.row;
        EXPECT_EQ(item->state().offscreen, !c.shown) << "row " << c.row;
        if (c.shown) {
            const QRect slot(view.surface().mapToGlobal(QPoint(0, c.row * itemHeight)),
                             QSize(view.surface().width(), itemHeight));
            EXPECT_EQ(item->rect(), slot.intersected(surface)) << "row " << c.row;
            EXPECT_EQ(list->childAt(item->rect().center().x(), item->rect().center().y()), item);
        } else {
            EXPECT_TRUE(item->rect().isEmpty()) << "row " << c.row;
        }
    }
    EXPECT_EQ(list->child(20), nullptr);
    EXPECT_EQ(list->child(-1), nullptr);

    // The first item is the selected one from the start.
    view.surface().setFocus();
    EXPECT_TRUE(list->child(0)->state().selected);
    EXPECT_TRUE(list->child(0)->state().focused);
    EXPECT_FALSE(list->child(1)->state().selected);
    EXPECT_EQ(list->focusChild(), list->child(0));

    // Fewer rows: the items beyond them are no longer valid.
    QAccessibleInterface* last = list->child(19);
    view.rows().resize(10);
    view.updateRows();
    EXPECT_EQ(list->childCount(), 10);
    EXPECT_FALSE(last->isValid());
}

// The description a reader gets is plain text, also from a tool tip, which
// the surface keeps as markup.
TEST_F(ListAccessibilityTest, DescriptionsArePlainText)
{
    ColorListWidget view;
    ShowNumbers(view);
    QAccessibleInterface* list = SurfaceInterface(view);
    static_cast<KXGRID::Surface&>(view.surface()).ToolTipText("Строка <b>2</b> & 3");
    EXPECT_TRUE(Qt::mightBeRichText(view.surface().toolTip()));
    EXPECT_EQ(list->text(QAccessible::Description), QStringLiteral("Строка <b>2</b> & 3"));
    view.setAccessibleDescription(QStringLiteral("Планеты по порядку"));
    view.surface().setToolTip({});
    EXPECT_EQ(list->text(QAccessible::Description), QStringLiteral("Планеты по порядку"));
}

// A million rows: only the items a reader asks for are made.
TEST_F(ListAccessibilityTest, AMillionRowsAreAllChildren)
{
    ColorListWidget view;
    ShowNumbers(view);
    std::vector<std::string> rows(1000000, "x|1|2");
    rows.back() = "последняя|255|1";
    view.setRows(std::move(rows));
    view.resize(320, 200);
    QAccessibleInterface* list = SurfaceInterface(view);
    ASSERT_EQ(list->childCount(), 1000000);
    QAccessibleInterface* last = list->child(999999);
    EXPECT_EQ(Name(last), "[последняя] FF h\n№ 1");
    EXPECT_TRUE(last->state().invisible);
    EXPECT_EQ(list->indexOfChild(last), 999999);
}

TEST_F(ListAccessibilityTest, HighlightMovesAndScrollingAreAnnounced)
{
    ColorListWidget view;
    ShowNumbers(view);
    const int itemHeight = int(view.list().ShownItemHeight());
    view.resize(320, itemHeight * 3);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.surface().setFocus();
    QAccessibleInterface* list = SurfaceInterface(view);
    QAccessibleInterface* first = list->child(0);
    QAccessibleInterface* second = list->child(1);
    const QAccessible::Id secondId = QAccessible::uniqueId(second);
    QApplication::processEvents();
    events.clear(); // Qt's own focus event of the surface

    QTest::mouseMove(&view.surface(), QPoint(20, itemHeight + itemHeight / 2));
    EXPECT_EQ(events, (std::vector<std::string>{"unselect 0", "focus 1", "selection 1"}));
    EXPECT_TRUE(second->state().selected);
    EXPECT_FALSE(first->state().selected);

    // Scrolling by a group of two: the selection stays in its slot, which
    // now holds item 3.
    events.clear();
    view.scrollBar().setValue(1);
    QApplication::processEvents();
    EXPECT_EQ(events, (std::vector<std::string>{"visible data -1", "unselect 1", "focus 3", "selection 3"}));
    EXPECT_EQ(QAccessible::accessibleInterface(secondId), second) << "a reader may still hold it";
    EXPECT_TRUE(second->state().invisible);
    EXPECT_FALSE(second->state().selected);
    EXPECT_TRUE(list->child(3)->state().selected);

    events.clear();
    QTest::keyClick(&view.surface(), Qt::Key_Down);
    EXPECT_EQ(events, (std::vector<std::string>{"unselect 3", "focus 4", "selection 4"}));
    EXPECT_EQ(Name(list->focusChild()), "[Строка 4] 44 h\n№ 4.5");

    // A key that scrolls: only the item the highlight lands on is told,
    // not the one the scroll put into its slot on the way.
    events.clear();
    QTest::keyClick(&view.surface(), Qt::Key_End);
    QApplication::processEvents();
    EXPECT_EQ(events, (std::vector<std::string>{"visible data -1", "unselect 4", "focus 19", "selection 19"}));

    // A key that moves nothing announces nothing.
    events.clear();
    QTest::keyClick(&view.surface(), Qt::Key_A);
    EXPECT_TRUE(events.empty()) << events.front();
}

// End and Home: the selected index a reader gets is the last and the first
// row, and so are the selected and focused items.
TEST_F(ListAccessibilityTest, EndAndHomeSelectTheLastAndTheFirstRow)
{
    ColorListWidget view;
    ShowNumbers(view);
    view.resize(320, int(view.list().ShownItemHeight()) * 3);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.surface().setFocus();
    QAccessibleInterface* list = SurfaceInterface(view);
    const struct {
        Qt::Key key;
        int32_t row;
    } cases[] = {{Qt::Key_End, 19}, {Qt::Key_Home, 0}, {Qt::Key_End, 19}};
    for (const auto& c : cases) {
        events.clear();
        QTest::keyClick(&view.surface(), c.key);
        EXPECT_EQ(view.list().SelectedIndex(), c.row);
        EXPECT_EQ(list->focusChild(), list->child(c.row));
        EXPECT_TRUE(list->child(c.row)->state().selected);
        EXPECT_FALSE(list->child(19 - c.row)->state().selected);
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back(), "selection " + std::to_string(c.row));
    }
}

TEST_F(ListAccessibilityTest, EitherSideMayGoFirst)
{
    // The list goes first: the surface stays an empty list.
    auto surface = std::make_unique<colorlist::PictureBox>();
    auto bar = std::make_unique<colorlist::VScrollBar>();
    std::vector<std::string> rows = {"a|1", "b|2"};
    {
        ColorList list;
        list.ColsSeparator("|");
        list.SetObjects(*surface, *bar);
        list.SetArray(rows);
        list.CreateStyle(1, 2);
        list.CurrentStyle(0);
        list.Start();
        colorlist::ExposeListToAccessibility(*surface, list);
        surface->resize(200, 100);
        list.Refresh();
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(surface.get());
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->childCount(), 2);
        EXPECT_EQ(Name(iface->child(1)), "b 2");
    }
    QAccessibleInterface* orphan = QAccessible::queryAccessibleInterface(surface.get());
    EXPECT_EQ(orphan->role(), QAccessible::List);
    EXPECT_EQ(orphan->childCount(), 0);

    // The surface goes first: the list stops announcing, the item is invalid.
    ColorList list;
    list.SetObjects(*surface, *bar);
    list.SetArray(rows);
    list.CurrentStyle(0);
    list.Start();
    colorlist::ExposeListToAccessibility(*surface, list);
    QAccessibleInterface* item = QAccessible::queryAccessibleInterface(surface.get())->child(0);
    ASSERT_NE(item, nullptr);
    const QAccessible::Id itemId = QAccessible::uniqueId(item);
    surface.reset();
    EXPECT_EQ(QAccessible::accessibleInterface(itemId), nullptr);
    bar->setValue(1);
    EXPECT_TRUE(events.empty());
}

} // namespace
