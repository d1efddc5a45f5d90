#include "colorlist/engine/HitTest.h"

#include "colorlist/engine/Rounding.h"
#include "colorlist/engine/Style.h"

#include <cstddef>

namespace colorlist::KXGRID {

namespace {

// A column's left edge on the surface, or 0 when it has none: a tab stop of
// 0 or less means the column follows the text before it.
int32_t EdgeOf(const ListStyle& style, size_t entry)
{
    const int32_t T = style.Columns[entry].TabStop;
    return T > 0 ? T : 0;
}

} // namespace

int32_t ItemHeight(Surface& surface, RowsView rows, int32_t StyleIndex)
{
    // Row 0 gives the line height of the whole list; without it there is none.
    if (rows.empty())
        return 0;
    const float H = surface.TextHeight(rows[0]);
    return RoundToInt32(double(float(ItemLines(StyleIndex)) * H));
}

std::optional<int32_t> SlotAt(int32_t y, int32_t E)
{
    // No item height, no items. Above the surface (the pointer leaves it
    // upwards while a button is held) no item of the list lies either.
    if (E <= 0 || y < 0)
        return std::nullopt;
    const int32_t r = y % E;
    const int32_t m = r > 0 ? y - r : r;
    const int32_t slot = RoundToInt32(double(m) / double(E));
    if (y > E && slot == 0)
        return std::nullopt;
    return slot;
}

std::string ItemAt(Surface& surface, int32_t y, RowsView rows,
                   int32_t StyleIndex, int32_t v, int16_t AsIndex)
{
    // Before the first group nothing is drawn, so nothing can be hit there.
    if (v < 0)
        return {};
    const auto slot = SlotAt(y, ItemHeight(surface, rows, StyleIndex));
    if (!slot)
        return {};
    // A nonzero item height implies ItemLines above 0.
    const double p = double(StepLines(StyleIndex)) / double(ItemLines(StyleIndex));
    const double index = RoundHalfEven(p * double(v) + double(*slot));
    if (index < 0 || index > double(rows.size()) - 1)
        return {};
    const auto item = size_t(index);
    return AsIndex != 0 ? std::to_string(item) : std::string(rows[item]);
}

int32_t ColumnAt(int32_t x, int32_t StyleIndex)
{
    const ListStyle& style = StyleAt(StyleIndex);
    for (size_t i = 0; i < style.ColsCount; ++i) {
        int32_t L = EdgeOf(style, i);
        int32_t R = EdgeOf(style, i + 1);
        if (L == 0 && R > 0)
            L = 1;
        if (L > 0) {
            // Not R 32767 here: a column whose next boundary was dragged
            // to 0 or below ends at the next later one that has a tab
            // stop, so that the column drawn there stays reachable.
            for (size_t j = i + 2; R == 0 && j <= style.ColsCount; ++j)
                R = EdgeOf(style, j);
            if (R == 0)
                R = 32767;
            if (L <= x && x <= R)
                return int32_t(i);
        }
    }
    return -1;
}

int32_t BoundaryAt(int32_t x, int32_t StyleIndex)
{
    const ListStyle& style = StyleAt(StyleIndex);
    for (size_t i = 0; i <= style.ColsCount; ++i) {
        const int64_t T = style.Columns[i].TabStop;
        if (T > 0 && T - 2 <= x && x <= T + 1)
            return int32_t(i);
    }
    return -1;
}

} // namespace colorlist::KXGRID
