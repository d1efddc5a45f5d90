/*
 * Sets each property of the list widget, some twice and some through Qt's property system, and
 * counts the change signals with spies. It also reads the values back from the list control
 * inside, to show that the property and the control agree.
 */
#include "colorlist/widget/ColorListWidget.h"
#include "colorlist/widget/StyleDefinition.h"

#include "colorlist/engine/Style.h"
#include "colorlist/engine/StyleTesting.h"

#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

using namespace colorlist;

namespace {

// Two columns on white that differ only in the tab stop of the second; groupSize tells the styles
// made from it apart.
StyleDefinition TwoColumns(int groupSize)
{
    StyleDefinition definition;
    definition.background = Qt::white;
    definition.groupSize = groupSize;
    ColumnDefinition name;
    ColumnDefinition value;
    value.tabStop = 120;
    definition.columns = {name, value};
    return definition;
}

// Styles are shared by the program, so they are reset around each test and the numbers from
// addStyle start from the same state.
class ColorListWidgetProperties : public ::testing::Test {
protected:
    void SetUp() override { KXGRID::ResetStylesForTesting(); }
    void TearDown() override { KXGRID::ResetStylesForTesting(); }
};

} // namespace

// Each property notifies once per real change, and the list control sees
// what the property says.
TEST_F(ColorListWidgetProperties, PropertiesWriteTheListAndNotifyOnlyRealChanges)
{
    ColorListWidget view;
    view.resize(300, 200);
    addStyle(TwoColumns(1));
    const int second = addStyle(TwoColumns(2));

    // The spies are made after the styles are added, so they count only what the property calls
    // below cause.
    QSignalSpy style(&view, &ColorListWidget::currentStyleChanged);
    QSignalSpy separator(&view, &ColorListWidget::separatorChanged);
    QSignalSpy rows(&view, &ColorListWidget::rowCountChanged);
    QSignalSpy wheel(&view, &ColorListWidget::listWheelEnabledChanged);
    QSignalSpy barWheel(&view, &ColorListWidget::scrollBarWheelEnabledChanged);

    // The second call passes the value already set and must stay silent, hence a count of 1.
    view.setSeparator(QStringLiteral("|"));
    view.setSeparator(QStringLiteral("|"));
    EXPECT_EQ(separator.count(), 1);
    EXPECT_EQ(view.list().ColsSeparator(), "|");

    // The count goes from 0 to 3 and is notified once. The second setRows brings new texts but
    // again three rows, so rowCountChanged stays at one signal.
    view.setRows(QStringList{QStringLiteral("Марс|1.52"), QStringLiteral("Венера|0.72"), QStringLiteral("Земля|1")});
    EXPECT_EQ(view.rowCount(), 3);
    EXPECT_EQ(view.rows().at(0), "Марс|1.52"); // UTF-8, as the list reads it
    view.setRows({"a|1", "b|2", "c|3"});       // the same count again
    EXPECT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.at(0).at(0).toInt(), 3);

    // The setter makes the change; the write by property name then brings the same number and must
    // not notify again.
    view.setCurrentStyle(second);
    view.setProperty("currentStyle", second);
    EXPECT_EQ(view.list().CurrentStyle(), second);
    EXPECT_EQ(style.count(), 1);

    // Both switches have to start as true, or setting them to false would be no change and the
    // counts of 1 below would fail.
    view.setListWheelEnabled(false);
    view.setListWheelEnabled(false);
    EXPECT_FALSE(view.property("listWheelEnabled").toBool());
    view.setProperty("scrollBarWheelEnabled", false);
    EXPECT_FALSE(view.isScrollBarWheelEnabled());
    EXPECT_EQ(wheel.count(), 1);
    EXPECT_EQ(barWheel.count(), 1);
}
