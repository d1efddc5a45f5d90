#include "colorlist/engine/HitTest.h"

#include "colorlist/engine/Rounding.h"
#include "colorlist/engine/Style.h"

#include <cstddef>

namespace colorlist::KXGRID {

namespace {

// The span of column i by the list's rule: from its tab stop to the next
// column's, both included; a column without a stop starts at 1 when the next
// one has a stop; the last column with a stop reaches to 32767. False where
// the column has no span.
bool SpanOf(const ListStyle& style, size_t i, int32_t& L, int32_t& R)
{
    L = style.Columns[i].TabStop;
    R = style.Columns[i + 1].TabStop;
    if (L == 0 && R > 0)
        L = 1;
    if (L <= 0)
        return false;
    if (R == 0)
        R = 32767;
    return true;
}

int32_t ColumnByTabStops(int32_t x, const ListStyle& style)
{
    for (size_t i = 0; i < style.ColsCount; ++i) {
        int32_t L = 0, R = 0;
        if (SpanOf(style, i, L, R) && L <= x && x <= R)
            return int32_t(i);
    }
    return -1;
}

// A column whose next boundary was dragged below 0 has an end left of its
// start, so the rule above never finds it, though its value is drawn at its
// own tab stop. Where no column is found, such a column reaches to the next
// later tab stop, or to 32767 when none follows.
int32_t ColumnBeforeDraggedAwayBoundary(int32_t x, const ListStyle& style)
{
    for (size_t i = 0; i < style.ColsCount; ++i) {
        int32_t L = 0, R = 0;
        if (!SpanOf(style, i, L, R) || R >= 0)
            continue;
        R = 32767;
        for (size_t j = i + 2; j <= style.ColsCount; ++j)
            if (style.Columns[j].TabStop > 0) {
                R = style.Columns[j].TabStop;
                break;
            }
        if (L <= x && x <= R)
            return int32_t(i);
    }
    return -1;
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
    const int32_t column = ColumnByTabStops(x, style);
    return column >= 0 ? column : ColumnBeforeDraggedAwayBoundary(x, style);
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
