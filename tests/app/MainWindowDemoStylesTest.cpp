// The seven demo styles as the start-up builds them, field by field, with
// the colours written out as numbers rather than taken from the palette.
#include "MainWindowFixture.h"

#include <string>
#include <vector>

using namespace colorlist;

using apptest::MainWindowFixture;

namespace {

// The table in Designed() fills these fields by position, so a field moved or inserted here would
// shift the values that follow it in every column entry.
struct ExpectedColumn {
    int16_t SubRow;
    // Red sits in the lowest byte, as ImagePixel in the window tests packs it: 0x000080 is a dark
    // red and 0xFF0000 a pure blue.
    KXGRID::Color ForeColor;
    int16_t Bold, Italic, UnderLine;
    std::string LeftBracket, RightBracket;
    int32_t TabStop;
    uint8_t TypeFlag;
};

// One demo style as numbers. ColsCount is written apart from Columns on purpose: the test checks
// the two against each other before it walks the columns.
struct ExpectedStyle {
    uint8_t GridLineStep, ColsCount;
    KXGRID::Color GridBackColor, HdrBackColor, SelectionBackColor, Line1_Color, Line2_Color;
    std::vector<ExpectedColumn> Columns;
};

// The flags are compared as numbers, not as truth values, so a style that stored 1 for bold would
// fail against this -1.
constexpr int16_t Y = -1;
constexpr int16_t N = 0;

// Built at the first call and kept until the program ends, so the references the test takes into
// it stay valid.
const std::vector<ExpectedStyle>& Designed()
{
    // The position in this list is the style's index in the engine's table. The third entry, for
    // instance, is style 2, whose columns stand at tab stops 5, 100 and 230, the numbers the drag
    // and click tests count on.
    static const std::vector<ExpectedStyle> styles = {
        {1, 3, 0xFFFFFF, 0x00FF00, 0xFFFF00, 0x808080, 0xC0C0C0,
         {{N, 0x000080, N, N, N, " ", " ", 0, 0},
          {N, 0xFF0000, Y, N, Y, "", "", 0, 0},
          {N, 0x008000, N, N, N, " (", ")", 0, 0}}},
        {2, 3, 0xFFFFFF, 0xC0C0C0, 0x00FFFF, 0x808080, 0xFFFFFF,
         {{N, 0xFF0000, Y, N, Y, "", "", 0, 0},
          {N, 0x008000, Y, N, N, " (", ")", 0, 0},
          {Y, 0x008080, N, N, N, "\tЗначение этой колонки: ", "", 0, 0}}},
        {4, 3, 0x808000, 0x808000, 0x008000, 0x800000, 0xFFFF00,
         {{N, 0x00FF00, Y, N, N, "", "", 5, 0},
          {N, 0xFFFF00, N, Y, N, "", "", 100, 0},
          {N, 0x00FFFF, N, N, Y, "", "", 230, 0}}},
        {4, 4, 0xC0C0C0, 0x808080, 0x808080, 0xFFFFFF, 0x808080,
         {{N, 0x000000, Y, N, N, "", "", 0, 0},
          {Y, 0x800000, N, Y, N, "\t\t", "", 0, 0},
          {Y, 0xFFFFFF, N, N, Y, "\t", "", 0, 0},
          {N, 0x000000, N, N, N, "\t->\t", "", 0, 0}}},
        {4, 4, 0x000000, 0x000000, 0x808080, 0x808080, 0xC0C0C0,
         {{N, 0xC0C0C0, Y, N, N, "DEC=", " ", 0, 1},
          {N, 0xFFFFFF, N, N, N, "HEX=", " ", 0, 2},
          {N, 0xC0C0C0, Y, N, N, "BIN=", " ", 0, 3},
          {N, 0xFFFFFF, N, N, N, "OCT=", " ", 0, 4}}},
        {1, 4, 0xC0C0C0, 0x000000, 0x808080, 0x000000, 0xFFFFFF,
         {{N, 0xFFFFFF, Y, N, N, "\t", "", 0, 0},
          {Y, 0xFFFFFF, Y, N, N, "\t\t", "", 0, 0},
          {Y, 0xFFFFFF, Y, N, N, "\t\t\t", "", 0, 0},
          {Y, 0xFFFFFF, Y, N, N, "\t\t\t\t", "", 0, 0}}},
        {1, 4, 0xC0C0C0, 0x808080, 0xFFFFFF, 0x000000, 0xFFFFFF,
         {{N, 0x008000, Y, N, N, "", "", 3, 0},
          {N, 0x000080, Y, N, N, "", "", 65, 0},
          {N, 0x800000, Y, N, N, "", "", 160, 0},
          {N, 0x000000, N, N, N, "", "", 255, 0}}},
    };
    return styles;
}

} // namespace

using DemoStyles = MainWindowFixture;

TEST_F(DemoStyles, AreBuiltExactlyAsDesigned)
{
    // The fixture's window has already built the styles into an emptied table. A wrong count ends
    // the test here, before StyleAt is asked for an index that may not exist.
    ASSERT_EQ(KXGRID::StylesCount(), int32_t(Designed().size()));
    for (size_t s = 0; s < Designed().size(); ++s) {
        // Adds the style's index to each failure inside the loop, since the field checks alone
        // would not tell which style differs.
        SCOPED_TRACE("style " + std::to_string(s));
        const ExpectedStyle& want = Designed()[s];
        const KXGRID::ListStyle& got = KXGRID::StyleAt(int32_t(s));
        EXPECT_EQ(got.GridLineStep, want.GridLineStep);
        EXPECT_EQ(got.ColsCount, want.ColsCount);
        EXPECT_EQ(got.GridBackColor, want.GridBackColor);
        EXPECT_EQ(got.HdrBackColor, want.HdrBackColor);
        EXPECT_EQ(got.SelectionBackColor, want.SelectionBackColor);
        EXPECT_EQ(got.Line1_Color, want.Line1_Color);
        EXPECT_EQ(got.Line2_Color, want.Line2_Color);
        // Checks the expected table itself: an entry that claims 4 columns but lists 3 stops here
        // instead of leaving the fourth column uncompared.
        ASSERT_EQ(want.Columns.size(), size_t(want.ColsCount));
        for (size_t c = 0; c < want.Columns.size(); ++c) {
            SCOPED_TRACE("column " + std::to_string(c));
            const ExpectedColumn& wc = want.Columns[c];
            const KXGRID::ColumnStyle& gc = got.Columns[c];
            EXPECT_EQ(gc.SubRow, wc.SubRow);
            EXPECT_EQ(gc.ForeColor, wc.ForeColor);
            EXPECT_EQ(gc.Bold, wc.Bold);
            EXPECT_EQ(gc.Italic, wc.Italic);
            EXPECT_EQ(gc.UnderLine, wc.UnderLine);
            EXPECT_EQ(gc.LeftBracket, wc.LeftBracket);
            EXPECT_EQ(gc.RightBracket, wc.RightBracket);
            EXPECT_EQ(gc.TabStop, wc.TabStop);
            EXPECT_EQ(gc.TypeFlag, wc.TypeFlag);
        }
        // Every entry after the used columns stays as a new style starts it.
        for (size_t c = want.Columns.size(); c < size_t(KXGRID::ColumnEntries); ++c)
            ASSERT_EQ(got.Columns[c], KXGRID::ColumnStyle{}) << "column " << c;
    }
}

// Three of style 5's four columns have SubRow set and so start a new text line: one line for the
// first column plus three more makes 4.
TEST_F(DemoStyles, StyleFiveTakesFourTextLinesPerRowWithSeparatorsUnderEveryRow)
{
    EXPECT_EQ(KXGRID::ItemLines(5), 4);
    // With a GridLineStep of 1, one scroll step covers a single item, hence the same 4 text lines.
    EXPECT_EQ(KXGRID::StepLines(5), 4);
    // 301 is the index of the last of the 302 sample rows. At one item per step it comes back
    // unchanged, whereas style 3 with its step of 4 gives 76.
    EXPECT_EQ(KXGRID::StepCount(5, 301), 301);
}
