#include "colorlist/widget/ColorListWidget.h"
#include "colorlist/widget/ListAccessibility.h"

#include "colorlist/engine/KXGRID.h"
#include "colorlist/engine/StyleTesting.h"

#include <QAccessible>
#include <QTest>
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

TEST_F(ListAccessibilityTest, TheListHasOneChildPerVisibleItemNamedAsShown)
{
    ColorListWidget view;
    ShowNumbers(view);
    const int itemHeight = int(view.list().ShownItemHeight());
    ASSERT_GT(itemHeight, 0);
    // Four whole items and a part of the fifth.
    view.resize(320, itemHeight * 4 + itemHeight / 2);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    QAccessibleInterface* list = SurfaceInterface(view);
    ASSERT_NE(list, nullptr);
    EXPECT_NE(dynamic_cast<colorlist::ListAccessible*>(list), nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    ASSERT_EQ(list->childCount(), 5);

    const std::vector<std::string> expected = {
        "[Строка 0] 0 h\n№ .5",
        "[Строка 1] 11 h\n№ 1.5",
        "[<b>не жирный</b>]",
        "[Строка 3] 33 h\n№ 3.5",
        "[Строка 4] 44 h\n№ 4.5",
    };
    for (int i = 0; i < 5; ++i) {
        QAccessibleInterface* item = list->child(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(Name(item), expected[size_t(i)]) << "child " << i;
        EXPECT_EQ(item->role(), QAccessible::ListItem);
        EXPECT_EQ(item->parent(), list);
        EXPECT_EQ(list->indexOfChild(item), i);
        const QRect slot(view.surface().mapToGlobal(QPoint(0, i * itemHeight)),
                         QSize(view.surface().width(), itemHeight));
        EXPECT_EQ(item->rect(), slot.intersected(QRect(view.surface().mapToGlobal(QPoint()), view.surface().size())))
            << "child " << i;
        EXPECT_EQ(list->childAt(item->rect().center().x(), item->rect().center().y()), item);
    }
    EXPECT_EQ(list->child(5), nullptr);
    EXPECT_EQ(list->child(-1), nullptr);

    // The first item is the selected one from the start.
    view.surface().setFocus();
    EXPECT_TRUE(list->child(0)->state().selected);
    EXPECT_TRUE(list->child(0)->state().focused);
    EXPECT_FALSE(list->child(1)->state().selected);
    EXPECT_EQ(list->focusChild(), list->child(0));
}

TEST_F(ListAccessibilityTest, HighlightAndScrollingAreAnnounced)
{
    ColorListWidget view;
    ShowNumbers(view);
    const int itemHeight = int(view.list().ShownItemHeight());
    view.resize(320, itemHeight * 3);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.surface().setFocus();
    QAccessibleInterface* list = SurfaceInterface(view);
    ASSERT_EQ(list->childCount(), 3);
    QAccessibleInterface* second = list->child(1);
    const QAccessible::Id secondId = QAccessible::uniqueId(second);
    QApplication::processEvents();
    events.clear(); // Qt's own focus event of the surface

    QTest::mouseMove(&view.surface(), QPoint(20, itemHeight + itemHeight / 2));
    EXPECT_EQ(events, (std::vector<std::string>{"focus 1", "selection 1"}));
    EXPECT_TRUE(second->state().selected);
    EXPECT_FALSE(list->child(0)->state().selected);

    // Scrolling by a group of two: the children now begin with item 2.
    events.clear();
    view.scrollBar().setValue(1);
    EXPECT_EQ(events, std::vector<std::string>{"visible data -1"});
    EXPECT_EQ(Name(list->child(0)), "[<b>не жирный</b>]");
    // The item that left the view is let go of; a reader asks for the new ones.
    EXPECT_EQ(QAccessible::accessibleInterface(secondId), nullptr);
    // The selection stays in its slot: item 3 now.
    EXPECT_TRUE(list->child(1)->state().selected);

    events.clear();
    QTest::keyClick(&view.surface(), Qt::Key_Down);
    EXPECT_EQ(events, (std::vector<std::string>{"focus 2", "selection 2"}));
    EXPECT_EQ(Name(list->focusChild()), "[Строка 4] 44 h\n№ 4.5");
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
