/*
 * Checks that a StyleSpec written to the program-wide style table comes back unchanged, and that
 * specs and the control's designed members work on the same records. Each test starts from a reset
 * table, stores specs with addStyle or replaceStyle, and reads them back through style() or
 * straight from the KXGRID records. Refused specs and indexes must throw and leave the stored
 * styles as they were.
 */
#include "colorlist/widget/StyleSpec.h"

#include "colorlist/control/ColorList.h"
#include "colorlist/engine/Style.h"
#include "colorlist/engine/StyleTesting.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace colorlist;

namespace {

// Every field different from its default and from every other field, so
// that a field copied into the wrong place cannot round-trip.
StyleSpec EveryFieldSet()
{
    StyleSpec spec;
    spec.background = QColor(1, 2, 3);
    spec.firstGroupBackground = QColor(4, 5, 6);
    spec.highlight = QColor(7, 8, 9);
    spec.groupLine = QColor(10, 11, 12);
    spec.columnLine = QColor(13, 14, 15);
    spec.groupSize = 3;
    ColumnSpec first;
    first.tabStop = 20;
    first.color = QColor(200, 100, 50);
    first.bold = true;
    first.textBefore = QStringLiteral("[");
    ColumnSpec second;
    second.newLine = true;
    second.tabStop = -7;
    second.italic = true;
    second.form = NumberForm::Hexadecimal;
    second.textAfter = QStringLiteral(" км");
    ColumnSpec third;
    third.underline = true;
    third.form = NumberForm(9); // shows nothing, and keeps its stored value
    spec.columns = {first, second, third};
    return spec;
}

// The table outlives a single test, so it is emptied on both sides: the tests rely on the first
// style getting index 0, and later tests must not inherit styles from here.
class StyleSpecTest : public ::testing::Test {
protected:
    void SetUp() override { KXGRID::ResetStylesForTesting(); }
    void TearDown() override { KXGRID::ResetStylesForTesting(); }
};

} // namespace

TEST_F(StyleSpecTest, EveryFieldRoundTripsThroughTheOneStyleTable)
{
    const StyleSpec spec = EveryFieldSet();
    const int index = addStyle(spec);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(style(index), spec);

    const KXGRID::ListStyle& record = KXGRID::StyleAt(index); // what the designed members see
    // Records hold red in the lowest byte: QColor(1, 2, 3) becomes 1 + 2 * 0x100 + 3 * 0x10000 =
    // 0x030201. Likewise 200, 100, 50 (C8, 64, 32 in hex) becomes 0x3264C8 below.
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

TEST_F(StyleSpecTest, DesignedMembersAndSpecsSeeTheSameStyles)
{
    ColorList list;
    list.CreateStyle(2, 1);
    list.AddStyleColors(0x0000FF, 0, 0, 0, 0);
    list.AddItemStyle(0, true, 0x00FF00, false, true, false, "<", ">", 40, 1);
    const StyleSpec made = style(0);
    EXPECT_EQ(made.background, QColor(255, 0, 0));
    ASSERT_EQ(made.columns.size(), 1);
    EXPECT_TRUE(made.columns[0].newLine);
    EXPECT_EQ(made.columns[0].color, QColor(0, 255, 0));
    EXPECT_EQ(made.columns[0].form, NumberForm::Decimal);

    const int added = addStyle(EveryFieldSet());
    EXPECT_EQ(list.StyleCount(), 2);
    // The last style is now the one addStyle appended, so its column 0 is overwritten: the tab
    // stop goes from 20 to 0 because the call leaves that argument out.
    list.AddItemStyle(0, false, 0, false, false, false); // the designed members write the last style
    EXPECT_EQ(style(added).columns[0].tabStop, 0);
}

TEST_F(StyleSpecTest, ReplaceChangesOneStyleInPlaceAndKeepsEntriesPastItsColumns)
{
    addStyle(EveryFieldSet());
    const int second = addStyle(EveryFieldSet());
    // Column 7 lies beyond the three columns in use, so specs do not show this entry; only the raw
    // record can tell whether replaceStyle kept it.
    KXGRID::SetColumnStyle(7, 0, 0x123456, 0, 0, 0, "hidden", "", 0, 0);

    StyleSpec changed = EveryFieldSet();
    changed.highlight = QColor(Qt::yellow);
    changed.columns.removeLast();
    replaceStyle(second, changed);
    EXPECT_EQ(style(second), changed);
    EXPECT_EQ(style(0), EveryFieldSet());
    EXPECT_EQ(KXGRID::StyleAt(second).Columns[7].LeftBracket, "hidden");
    EXPECT_EQ(KXGRID::StylesCount(), 2);
}

TEST_F(StyleSpecTest, SpecsThatDoNotFitAreRefusedWithTheirReasonAndChangeNothing)
{
    struct Case {
        const char* what;
        // A plain function pointer suffices because the lambdas capture nothing.
        void (*spoil)(StyleSpec&);
        const char* reason;
    };
    const Case cases[] = {
        {"group size above 255", [](StyleSpec& s) { s.groupSize = 300; }, "groupSize is 300"},
        {"negative group size", [](StyleSpec& s) { s.groupSize = -1; }, "groupSize is -1"},
        {"256 columns", [](StyleSpec& s) { s.columns.resize(256); }, "256 columns"},
        {"invalid colour", [](StyleSpec& s) { s.highlight = QColor(); }, "highlight is not a valid colour"},
        {"translucent colour", [](StyleSpec& s) { s.background.setAlpha(100); }, "background must be opaque"},
        {"column colour", [](StyleSpec& s) { s.columns[1].color = QColor(); }, "colour of column 1"},
    };
    addStyle(EveryFieldSet());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh valid spec for each case, so the one spoiled field alone can cause the refusal.
        StyleSpec spec = EveryFieldSet();
        c.spoil(spec);
        EXPECT_TRUE(checkStyle(spec).contains(QString::fromUtf8(c.reason))) << checkStyle(spec).toStdString();
        EXPECT_THROW(addStyle(spec), std::invalid_argument);
        // Index 0 exists, so the exception must come from the spec; a bad index throws
        // out_of_range instead.
        EXPECT_THROW(replaceStyle(0, spec), std::invalid_argument);
        EXPECT_EQ(KXGRID::StylesCount(), 1);
        EXPECT_EQ(style(0), EveryFieldSet());
    }
    StyleSpec edges = EveryFieldSet();
    edges.groupSize = 0; // a style that cannot scroll is a designed style
    // 255 is the largest column count accepted, one below the refused 256. The 252 columns added
    // here are default ones, which must pass as well.
    edges.columns.resize(255);
    EXPECT_TRUE(checkStyle(edges).isEmpty());
    EXPECT_THROW(style(1), std::out_of_range);
    EXPECT_THROW(style(-1), std::out_of_range);
    // The spec is valid here, so only the index can be at fault.
    EXPECT_THROW(replaceStyle(5, EveryFieldSet()), std::out_of_range);
}
