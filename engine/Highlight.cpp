#include "colorlist/engine/Highlight.h"

#include "colorlist/engine/Drawing.h"
#include "colorlist/engine/HitTest.h"
#include "colorlist/engine/Rounding.h"
#include "colorlist/engine/Rows.h"
#include "colorlist/engine/Style.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <string_view>

namespace colorlist::KXGRID {

namespace {

// Items per scroll unit, as the hit testing counts them; only called with a
// nonzero item height, which implies ItemLines above 0.
double ItemsPerStep(int32_t StyleIndex)
{
    return double(StepLines(StyleIndex)) / double(ItemLines(StyleIndex));
}

bool IsRow(double index, RowsView rows)
{
    return index >= 0 && index <= double(rows.size()) - 1;
}

// Paints one slot anew: its background, the tab-stop lines through it and
// the item's text. The top two pixel rows of every slot but the first keep
// what they hold, as that is where a group's separator pair lies.
void PaintSlot(Surface& surface, int32_t slot, int32_t E, Color background, std::string_view row,
               const std::string& separator, int32_t StyleIndex)
{
    const ListStyle& style = StyleAt(StyleIndex);
    const float t = float(int64_t(slot) * E);
    const float d = slot != 0 ? 2.0f : 0.0f;
    const float bottom = t + float(E);
    surface.FilledBox(0, t + d, surface.ScaleWidth(), bottom - 1, background);
    for (size_t j = 0; j <= style.ColsCount; ++j) {
        const int32_t T = style.Columns[j].TabStop;
        if (T <= 0)
            continue;
        const float left = float(int64_t(T) - 2), right = float(int64_t(T) - 1);
        surface.Line(left, t, left, bottom, style.Line1_Color);
        surface.Line(right, t, right, bottom, style.Line2_Color);
    }
    surface.CurrentX(0);
    surface.CurrentY(t);
    static std::vector<std::string_view> parts;
    SplitRow(row, separator, parts);
    DrawItem(surface, parts, StyleIndex);
}

// What the band on the screen was painted over, so that it can be painted
// back where it is when the highlight moves to another surface, whose rows
// and style say nothing about it.
struct ShownBand {
    Surface* surface = nullptr;
    int32_t E = 0;
    Color background = 0;
    std::string row;
    std::string separator;
    int32_t StyleIndex = 0;
};

ShownBand& Band()
{
    static ShownBand band;
    return band;
}

void RememberBand(Surface& surface, int32_t E, Color background, std::string_view row,
                  const std::string& separator, int32_t StyleIndex)
{
    ShownBand& band = Band();
    band.surface = &surface;
    band.E = E;
    band.background = background;
    band.row = row;
    band.separator = separator;
    band.StyleIndex = StyleIndex;
}

// The other surface's band goes, and with it its slot: the item stays
// known, but the pointer coming back to it highlights it again.
void PaintBackOtherBand()
{
    ShownBand& band = Band();
    if (HighlightSlot >= 0 && band.StyleIndex >= 0 && band.StyleIndex < StylesCount())
        PaintSlot(*band.surface, HighlightSlot, band.E, band.background, band.row, band.separator,
                  band.StyleIndex);
    HighlightSlot = -1;
}

// The background an item has when no band lies on it: the first group
// keeps its own while the list is at the top.
Color NormalBackground(const ListStyle& style, double p, double item)
{
    return p > item ? style.HdrBackColor : style.GridBackColor;
}

float TextLineHeight(Surface& surface, RowsView rows)
{
    return rows.empty() ? 0.0f : surface.TextHeight(rows[0]);
}

// PageUp, PageDown, Home and End: the selected item moves by the visible
// page (the slots that fit wholly, at least one) or to the first or the last
// item, and the list scrolls by as few whole groups as bring it onto the
// page, as far as the scroll bar's range allows. False when nothing is
// selected that could move.
bool MoveToPageItem(Surface& surface, ScrollBar& scrollBar, int16_t KeyCode, int32_t& SelectedSlot,
                    RowsView rows, int32_t StyleIndex)
{
    const uint8_t lines = ItemLines(StyleIndex);
    const int64_t E = RoundToInt32(double(float(lines) * TextLineHeight(surface, rows)));
    if (E <= 0 || lines == 0 || rows.empty())
        return false;
    const int64_t p = StepLines(StyleIndex) / lines;
    const int64_t k = std::max<int64_t>(int64_t(RoundToInt32(double(surface.ScaleHeight()))) / E - 1, 0);
    const int64_t lastIndex = int64_t(rows.size()) - 1;
    const int64_t v = scrollBar.Value();
    const int64_t selected = p * v + SelectedSlot;

    int64_t target = 0;
    switch (KeyCode) {
    case VK_NEXT: target = selected + k + 1; break;
    case VK_PRIOR: target = selected - (k + 1); break;
    case VK_HOME: target = 0; break;
    default: target = lastIndex; break;
    }
    target = std::clamp<int64_t>(target, 0, lastIndex);

    // The fewest whole groups that put the target on the page.
    int64_t w = v;
    if (p > 0) {
        if (target < p * v)
            w = target / p;
        else if (target > p * v + k)
            w = (target - k + p - 1) / p;
        w = std::clamp<int64_t>(w, scrollBar.Min(), std::max(scrollBar.Min(), scrollBar.Max()));
    }
    if (w != v)
        scrollBar.Value(int32_t(w)); // redraws the list before it returns
    SelectedSlot = int32_t(std::clamp<int64_t>(target - p * int64_t(scrollBar.Value()), 0, k));
    return true;
}

} // namespace

bool HighlightIsOn(const Surface& surface)
{
    const Surface* on = Band().surface;
    return on == nullptr || on == &surface;
}

void ForgetHighlightOn(const Surface& surface)
{
    if (Band().surface != &surface)
        return;
    Band().surface = nullptr;
    HighlightSlot = -1;
}

int32_t HighlightAt(Surface& surface, int32_t y, RowsView rows,
                    const std::string& separator, int32_t StyleIndex, int32_t v)
{
    // Before the first group nothing is drawn, so nothing can be highlighted.
    if (v < 0)
        return -1;
    const int32_t E = ItemHeight(surface, rows, StyleIndex);
    const auto slot = SlotAt(y, E);
    if (!slot)
        return -1;
    const double p = ItemsPerStep(StyleIndex);
    const double target = RoundHalfEven(p * double(v) + double(*slot));
    // The item still highlighted is left alone only while its band is on
    // this surface. A redraw forgets the band (slot -1),
    // and the pointer coming back to that item highlights it again.
    const bool here = HighlightIsOn(surface);
    if (!IsRow(target, rows) || target > double(INT32_MAX)
        || (here && target == double(HighlightItem) && *slot == HighlightSlot))
        return -1;

    const ListStyle& style = StyleAt(StyleIndex);
    if (!here) {
        PaintBackOtherBand();
    } else {
        const double previous = RoundHalfEven(p * double(v) + double(HighlightSlot));
        if (HighlightSlot >= 0 && *slot != HighlightSlot && IsRow(previous, rows))
            PaintSlot(surface, HighlightSlot, E, NormalBackground(style, p, double(HighlightItem)),
                      rows[size_t(previous)], separator, StyleIndex);
    }

    HighlightSlot = *slot;
    HighlightItem = int32_t(target);
    const std::string_view row = rows[size_t(target)];
    PaintSlot(surface, *slot, E, style.SelectionBackColor, row, separator, StyleIndex);
    RememberBand(surface, E, NormalBackground(style, p, target), row, separator, StyleIndex);
    return HighlightItem;
}

void MoveByKey(Surface& surface, ScrollBar& scrollBar, int16_t KeyCode, int32_t& SelectedSlot,
               RowsView rows, const std::string& separator,
               int32_t StyleIndex)
{
    const float H = TextLineHeight(surface, rows);
    const uint8_t lines = ItemLines(StyleIndex);
    if (KeyCode == VK_PRIOR || KeyCode == VK_NEXT || KeyCode == VK_HOME || KeyCode == VK_END) {
        if (!MoveToPageItem(surface, scrollBar, KeyCode, SelectedSlot, rows, StyleIndex))
            return;
    } else if (KeyCode == VK_UP) {
        if (SelectedSlot > 0)
            --SelectedSlot;
        else if (scrollBar.Value() > scrollBar.Min())
            scrollBar.Value(scrollBar.Value() - 1); // redraws the list before it returns
    } else if (KeyCode == VK_DOWN) {
        const int32_t E = RoundToInt32(double(float(lines) * H));
        // Without an item height no slot fits and no item can be reached.
        if (E <= 0 || lines == 0)
            return;
        const int64_t p = StepLines(StyleIndex) / lines;
        const int64_t k = int64_t(RoundToInt32(double(surface.ScaleHeight()))) / E - 1;
        const int64_t lastIndex = int64_t(rows.size()) - 1;
        if (p * scrollBar.Value() + SelectedSlot >= lastIndex)
            return; // the selected item is the last one
        if (SelectedSlot < k)
            ++SelectedSlot;
        else if (scrollBar.Value() < scrollBar.Max())
            scrollBar.Value(scrollBar.Value() + 1); // redraws the list before it returns
    } else {
        return;
    }
    const int32_t y = RoundToInt32(RoundHalfEven(double(float(lines) * H * float(SelectedSlot))) + 1);
    HighlightAt(surface, y, rows, separator, StyleIndex, scrollBar.Value());
}

} // namespace colorlist::KXGRID
