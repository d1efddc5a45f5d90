#include "colorlist/widget/StyleDefinition.h"

#include "colorlist/control/ColorList.h"
#include "colorlist/engine/Style.h"
#include "colorlist/engine/StyleTesting.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace colorlist;

namespace {

// Every field different from its default and from every other field, so
// that a field copied into the wrong place cannot round-trip.
StyleDefinition EveryFieldSet()
{
    // The three bytes of each colour differ too, so swapped channels show up as well as swapped
    // fields.
    StyleDefinition definition;
    definition.background = QColor(1, 2, 3);
    definition.firstGroupBackground = QColor(4, 5, 6);
    definition.highlight = QColor(7, 8, 9);
    definition.groupLine = QColor(10, 11, 12);
    definition.columnLine = QColor(13, 14, 15);
    definition.groupSize = 3;
    ColumnDefinition first;
    first.tabStop = 20;
    first.color = QColor(200, 100, 50);
    first.bold = true;
    first.textBefore = QStringLiteral("[");
    ColumnDefinition second;
    second.newLine = true;
    second.tabStop = -7;
    second.italic = true;
    second.form = NumberForm::Hexadecimal;
    second.textAfter = QStringLiteral(" км");
    ColumnDefinition third;
    third.underline = true;
    third.form = NumberForm(9); // shows nothing, and keeps its stored value
    definition.columns = {first, second, third};
    return definition;
}

class StyleDefinitionTest : public ::testing::Test {
protected:
    // The table outlives a test, so without this reset the expected indexes and style counts would
    // depend on which tests ran before.
    void SetUp() override { KXGRID::ResetStylesForTesting(); }
    void TearDown() override { KXGRID::ResetStylesForTesting(); }
};

} // namespace

TEST_F(StyleDefinitionTest, EveryFieldRoundTripsThroughTheOneStyleTable)
{
    const StyleDefinition definition = EveryFieldSet();
    const int index = addStyle(definition);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(style(index), definition);

    const KXGRID::ListStyle& record = KXGRID::StyleAt(index); // what the designed members see
    // Records hold red in the lowest byte: QColor(1, 2, 3) becomes 0x030201, and the first
    // column's (200, 100, 50), or C8 64 32 in hex, becomes 0x3264C8.
    EXPECT_EQ(record.GridBackColor, 0x030201);
    EXPECT_EQ(record.Line2_Color, 0x0F0E0D);
    EXPECT_EQ(record.GridLineStep, 3);
    EXPECT_EQ(record.ColsCount, 3);
    EXPECT_EQ(record.Columns[0].ForeColor, 0x3264C8);
    EXPECT_EQ(record.Columns[0].Bold, KXGRID::True16);
    EXPECT_EQ(record.Columns[1].SubRow, KXGRID::True16);
    EXPECT_EQ(record.Columns[1].TabStop, -7);
    EXPECT_EQ(record.Columns[1].TypeFlag, 2);
    EXPECT_EQ(record.Columns[1].RightBracket, " км");
    EXPECT_EQ(record.Columns[2].TypeFlag, 9);
}

TEST_F(StyleDefinitionTest, DesignedMembersAndSpecsSeeTheSameStyles)
{
    ColorList list;
    list.CreateStyle(2, 1);
    // Same byte order in the other direction: 0x0000FF must read back as pure red.
    list.AddStyleColors(0x0000FF, 0, 0, 0, 0);
    list.AddItemStyle(0, true, 0x00FF00, false, true, false, "<", ">", 40, 1);
    const StyleDefinition made = style(0);
    EXPECT_EQ(made.background, QColor(255, 0, 0));
    ASSERT_EQ(made.columns.size(), 1);
    EXPECT_TRUE(made.columns[0].newLine);
    EXPECT_EQ(made.columns[0].color, QColor(0, 255, 0));
    EXPECT_EQ(made.columns[0].form, NumberForm::Decimal);

    const int added = addStyle(EveryFieldSet());
    EXPECT_EQ(list.StyleCount(), 2);
    // The omitted arguments fall back to defaults, so column 0 of the added style goes from tab
    // stop 20 to 0.
    list.AddItemStyle(0, false, 0, false, false, false); // the designed members write the last style
    EXPECT_EQ(style(added).columns[0].tabStop, 0);
}

TEST_F(StyleDefinitionTest, ReplaceChangesOneStyleInPlaceAndKeepsEntriesPastItsColumns)
{
    addStyle(EveryFieldSet());
    const int second = addStyle(EveryFieldSet());
    // Entry 7 of the second style lies beyond its three columns, so style() doesn't report it and
    // only the raw record can show whether replaceStyle left it alone.
    KXGRID::SetColumnStyle(7, 0, 0x123456, 0, 0, 0, "hidden", "", 0, 0);

    StyleDefinition changed = EveryFieldSet();
    changed.highlight = QColor(Qt::yellow);
    changed.columns.removeLast();
    replaceStyle(second, changed);
    EXPECT_EQ(style(second), changed);
    EXPECT_EQ(style(0), EveryFieldSet());
    EXPECT_EQ(KXGRID::StyleAt(second).Columns[7].LeftBracket, "hidden");
    EXPECT_EQ(KXGRID::StylesCount(), 2);
}

TEST_F(StyleDefinitionTest, SpecsThatDoNotFitAreRefusedWithTheirReasonAndChangeNothing)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*spoil)(StyleDefinition&);
        const char* reason;
    };
    const Case cases[] = {
        {"group size above 255", [](StyleDefinition& s) { s.groupSize = 300; }, "groupSize is 300"},
        {"negative group size", [](StyleDefinition& s) { s.groupSize = -1; }, "groupSize is -1"},
        {"256 columns", [](StyleDefinition& s) { s.columns.resize(256); }, "256 columns"},
        {"invalid colour", [](StyleDefinition& s) { s.highlight = QColor(); }, "highlight is not a valid colour"},
        {"translucent colour", [](StyleDefinition& s) { s.background.setAlpha(100); }, "background must be opaque"},
        {"column colour", [](StyleDefinition& s) { s.columns[1].color = QColor(); }, "colour of column 1"},
    };
    addStyle(EveryFieldSet());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy each round keeps one case's damage out of the next, so the reason found
        // belongs to this case.
        StyleDefinition definition = EveryFieldSet();
        c.spoil(definition);
        EXPECT_TRUE(checkStyle(definition).contains(QString::fromUtf8(c.reason))) << checkStyle(definition).toStdString();
        EXPECT_THROW(addStyle(definition), std::invalid_argument);
        EXPECT_THROW(replaceStyle(0, definition), std::invalid_argument);
        EXPECT_EQ(KXGRID::StylesCount(), 1);
        EXPECT_EQ(style(0), EveryFieldSet());
    }
    // Both ends of the range pass: group size 0, and 255 columns, one fewer than the refused 256.
    // The 252 columns that resize adds are default ones, so a default column must be valid too.
    StyleDefinition edges = EveryFieldSet();
    edges.groupSize = 0; // a style that cannot scroll is a designed style
    edges.columns.resize(255);
    EXPECT_TRUE(checkStyle(edges).isEmpty());
    // Only index 0 exists here, so 1 is the first index past the end. The definition given to
    // replaceStyle is valid, which leaves the index as the sole cause of its exception.
    EXPECT_THROW(style(1), std::out_of_range);
    EXPECT_THROW(style(-1), std::out_of_range);
    EXPECT_THROW(replaceStyle(5, EveryFieldSet()), std::out_of_range);
}
