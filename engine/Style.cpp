/*
 * Keeps the list styles in one vector, addressed by index, and derives line counts and scroll
 * positions from them. A style is appended first and then given its colours and columns, which go
 * to whichever style is last at that moment. StylesExist turns true with the first style and false
 * when the table empties; StylesCount relies on it. Functions that take a StyleIndex use it
 * unchecked, so callers must pass one below StylesCount.
 */
#include "colorlist/engine/Style.h"
#include "colorlist/engine/StyleTesting.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

namespace colorlist::KXGRID {

namespace {
std::vector<ListStyle> Styles;
bool StylesExist = false;

ListStyle& LastStyle() { return Styles.back(); }
} // namespace

int32_t AddStyle(uint8_t GridLineStep, uint8_t ColsCount)
{
    if (!StylesExist) {
        Styles.assign(1, ListStyle{});
        StylesExist = true;
    } else {
        Styles.emplace_back();
    }
    LastStyle().GridLineStep = GridLineStep;
    LastStyle().ColsCount = ColsCount;
    return int32_t(Styles.size() - 1);
}

int32_t StylesCount() { return StylesExist ? int32_t(Styles.size()) : 0; }

void SetStyleColors(Color GridBackColor, Color HdrBackColor, Color SelectionBackColor,
                    Color Line1_Color, Color Line2_Color)
{
    ListStyle& s = LastStyle();
    s.GridBackColor = GridBackColor;
    s.HdrBackColor = HdrBackColor;
    s.SelectionBackColor = SelectionBackColor;
    s.Line1_Color = Line1_Color;
    s.Line2_Color = Line2_Color;
}

void SetColumnStyle(uint8_t ColumnIndex, int16_t SubRow, Color ForeColor, int16_t Bold,
                    int16_t Italic, int16_t UnderLine, const std::string& LeftBracket,
                    const std::string& RightBracket, int32_t TabStop, uint8_t TypeFlag)
{
    // An 8-bit index cannot leave the 256 entries. An entry at or beyond ColsCount is stored all
    // the same, but ItemLines does not count it.
    LastStyle().Columns[ColumnIndex] =
        ColumnStyle{SubRow, ForeColor, Bold, Italic, UnderLine, LeftBracket, RightBracket, TabStop, TypeFlag};
}

uint8_t StyleColumns(int32_t StyleIndex) { return StyleAt(StyleIndex).ColsCount; }

void AddStyleRecord(const ListStyle& record)
{
    // Copied before the table grows: memory running out in the copy then
    // leaves the table as it was, not with a half-made style at its end.
    ListStyle copy = record;
    // AddStyle makes the slot and sets StylesExist; the move then overwrites the whole slot.
    AddStyle(copy.GridLineStep, copy.ColsCount);
    LastStyle() = std::move(copy);
}

void PutStyle(const ListStyle& record, int32_t StyleIndex) { Styles[size_t(StyleIndex)] = record; }

void GetStyle(ListStyle& record, int32_t StyleIndex) { record = StyleAt(StyleIndex); }

void SetTabStop(uint8_t ColumnIndex, int32_t X, int32_t StyleIndex)
{
    Styles[size_t(StyleIndex)].Columns[ColumnIndex].TabStop = X;
}

const ListStyle& StyleAt(int32_t StyleIndex) { return Styles[size_t(StyleIndex)]; }

uint8_t ItemLines(int32_t StyleIndex)
{
    const ListStyle& s = StyleAt(StyleIndex);
    unsigned lines = 1;
    for (unsigned i = 0; i < s.ColsCount; ++i)
        if (s.Columns[i].SubRow == True16)
            ++lines;
    return uint8_t(lines); // 255 sub-lines would need 256: kept in 8 bits
}

uint8_t StepLines(int32_t StyleIndex)
{
    return uint8_t(unsigned(ItemLines(StyleIndex)) * StyleAt(StyleIndex).GridLineStep);
}

std::optional<int32_t> StepCount(int32_t StyleIndex, int32_t n)
{
    const int32_t step = StyleAt(StyleIndex).GridLineStep;
    if (step == 0)
        return std::nullopt;
    // Taking the remainder off first makes the division exact, and an incomplete group adds one
    // step: n = 7 with step 3 gives 6 / 3 + 1 = 3.
    const int32_t r = n % step;
    return (n - r) / step + (r != 0 ? 1 : 0);
}

int32_t TopItemFor(int32_t StyleIndex, int32_t v)
{
    const uint8_t lines = ItemLines(StyleIndex);
    if (lines == 0) // 256 item lines wrapped to 0: no display is defined, show from the top
        return 0;
    // With 2 lines per item and 3 items per group, 6 / 2 = 3, so v = 4 gives item 12. The product
    // is formed in 64 bits so that a large v reaches the clamp without overflowing.
    const int64_t top = int64_t(StepLines(StyleIndex) / lines) * v;
    return int32_t(std::clamp<int64_t>(top, INT32_MIN, INT32_MAX));
}

void RemoveLastStyle()
{
    if (!StylesExist)
        return;
    Styles.pop_back();
    // When the only style goes the flag falls too, and the next AddStyle starts again at index 0.
    StylesExist = !Styles.empty();
}

void ResetStylesForTesting()
{
    Styles.clear();
    StylesExist = false;
}

} // namespace colorlist::KXGRID
