#include "colorlist/engine/Drawing.h"

#include "colorlist/engine/Highlight.h"
#include "colorlist/engine/Numbers.h"
#include "colorlist/engine/Rounding.h"
#include "colorlist/engine/Rows.h"
#include "colorlist/engine/Style.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>

namespace colorlist::KXGRID {

int32_t HighlightItem = 0;
int32_t HighlightSlot = 0;

namespace {

// What DrawList last drew on a surface, so that a scroll can move it rather
// than draw it again.
struct ShownPage {
    const Surface* surface = nullptr;
    uint64_t drawn = 0; // when, counted in drawings
    int32_t v = 0;
    RowsView::Identity rows;
    size_t rowCount = 0;
    std::string separator;
    int32_t style = -1;
    ListStyle look;
    float width = 0, height = 0, lineHeight = 0;
};

uint64_t drawings = 0;

// A few lists on their own surfaces each keep theirs; more than that share
// these, the least recently drawn giving way.
ShownPage& ShownOn(const Surface& surface)
{
    static std::array<ShownPage, 4> pages;
    for (ShownPage& page : pages)
        if (page.surface == &surface)
            return page;
    ShownPage& oldest = *std::min_element(pages.begin(), pages.end(),
                                          [](const ShownPage& a, const ShownPage& b) { return a.drawn < b.drawn; });
    oldest = ShownPage{};
    oldest.surface = &surface;
    return oldest;
}

void ColumnsOfItem(Canvas& canvas, const std::vector<std::string_view>& parts, int32_t StyleIndex,
                   float tabScale, bool ink);

bool IsColumnEntry(int32_t ColumnIndex) { return ColumnIndex >= 0 && ColumnIndex < ColumnEntries; }

// An empty text printed while staying on the line moves nothing and shows
// nothing; skipping it keeps the target's record of runs free of noise.
void PrintText(Canvas& canvas, std::string_view text)
{
    if (!text.empty())
        canvas.Print(text);
}

// Text flag 0 prints the part as it stands and flags above 4 print nothing:
// neither needs ValueText's fresh string, so the common case allocates nothing.
void PrintValue(Canvas& canvas, std::string_view part, uint8_t TypeFlag)
{
    if (TypeFlag == 0)
        PrintText(canvas, part);
    else if (TypeFlag <= 4)
        PrintText(canvas, ValueText(part, TypeFlag));
}

// The separator pair below a finished group: the upper line on the row the
// next item starts on, the lower one a pixel below it. The print position is
// put back rounded, as the next item starts from there.
void DrawSeparatorPair(Surface& surface, const ListStyle& style)
{
    const float cx = float(RoundHalfEven(surface.CurrentX()));
    const float cy = float(RoundHalfEven(surface.CurrentY()));
    const float width = surface.ScaleWidth();
    surface.Line(0, surface.CurrentY(), width, surface.CurrentY(), style.Line1_Color);
    surface.Line(0, cy + 1, width, cy + 1, style.Line2_Color);
    surface.CurrentX(cx);
    surface.CurrentY(cy);
}

// Every tab stop, including the one that marks the right edge of the last
// column, gets its pair of lines just left of it.
void DrawTabStopLines(Surface& surface, const ListStyle& style)
{
    const float height = surface.ScaleHeight();
    for (int j = 0; j <= int(style.ColsCount); ++j) {
        const int32_t T = style.Columns[size_t(j)].TabStop;
        if (T <= 0)
            continue;
        const float left = float(int64_t(T) - 2), right = float(int64_t(T) - 1);
        surface.Line(left, 0, left, height, style.Line1_Color);
        surface.Line(right, 0, right, height, style.Line2_Color);
    }
}

// An item and, when it ends a group, the separator pair below it; without
// ink only the print position moves, exactly as far as when drawn.
void ItemOfGroup(Surface& surface, const std::vector<std::string_view>& parts, int32_t StyleIndex,
                 int& counter, bool ink)
{
    const ListStyle& style = StyleAt(StyleIndex);
    ColumnsOfItem(surface, parts, StyleIndex, 1.0f, ink);
    if (--counter == 0) {
        if (ink) {
            DrawSeparatorPair(surface, style);
        } else {
            surface.CurrentX(float(RoundHalfEven(surface.CurrentX())));
            surface.CurrentY(float(RoundHalfEven(surface.CurrentY())));
        }
        counter = style.GridLineStep;
    }
}

// The items from the first one on, as DrawItems draws them, inked only where
// they may reach the rows from top to bottom; a text's ink stays within a
// text line of its item.
void DrawItemsInRows(Surface& surface, RowsView rows, const std::string& separator,
                     int32_t StyleIndex, size_t first, float top, float bottom, float lineHeight)
{
    const ListStyle& style = StyleAt(StyleIndex);
    const float height = surface.ScaleHeight();
    static std::vector<std::string_view> parts;
    int counter = style.GridLineStep;
    for (size_t i = first; i < rows.size(); ++i) {
        const float y = surface.CurrentY();
        if (y > height || y > bottom + lineHeight)
            break;
        SplitRow(rows[i], separator, parts);
        const float x = surface.CurrentX();
        int walked = counter;
        ItemOfGroup(surface, parts, StyleIndex, walked, false);
        if (surface.CurrentY() + lineHeight < top) {
            counter = walked;
            continue;
        }
        surface.CurrentX(x);
        surface.CurrentY(y);
        ItemOfGroup(surface, parts, StyleIndex, counter, true);
    }
}

// The print position below the items from first up to, not including, end,
// laid out from y 0; nothing when it passes the limit before that.
std::optional<float> HeightOfItems(Surface& surface, RowsView rows,
                                   const std::string& separator, int32_t StyleIndex, size_t first,
                                   size_t end, float limit)
{
    static std::vector<std::string_view> parts;
    int counter = StyleAt(StyleIndex).GridLineStep;
    surface.CurrentX(0);
    surface.CurrentY(0);
    for (size_t i = first; i < end; ++i) {
        if (surface.CurrentY() > limit)
            return std::nullopt;
        SplitRow(rows[i], separator, parts);
        ItemOfGroup(surface, parts, StyleIndex, counter, false);
    }
    return surface.CurrentY();
}

// The items from the first one on, until the surface is full or the rows end.
void DrawItems(Surface& surface, RowsView rows, const std::string& separator,
               int32_t StyleIndex, size_t first)
{
    const ListStyle& style = StyleAt(StyleIndex);
    const float height = surface.ScaleHeight();
    if (surface.CurrentY() > height)
        return;
    if (style.ColsCount == 0) {
        // Items without columns print nothing and leave the position where it
        // is, so every completed group draws the same separator pair on the
        // same row: once is the same picture, at a cost that does not grow
        // with the number of rows.
        if (rows.size() - first >= style.GridLineStep)
            DrawSeparatorPair(surface, style);
        return;
    }
    // One list of parts serves every item; it only grows to the widest row.
    static std::vector<std::string_view> parts;
    int counter = style.GridLineStep;
    for (size_t i = first; i < rows.size(); ++i) {
        if (surface.CurrentY() > height)
            break;
        SplitRow(rows[i], separator, parts);
        DrawItem(surface, parts, StyleIndex);
        if (--counter == 0) {
            DrawSeparatorPair(surface, style);
            counter = style.GridLineStep;
        }
    }
}

// Index of the first item shown at v, or nothing when v lies before the
// first group or beyond the rows. 64-bit: GridLineStep x v may leave int32.
std::optional<size_t> FirstItem(const ListStyle& style, int32_t v, size_t rowCount)
{
    const int64_t first = int64_t(style.GridLineStep) * v;
    if (first < 0 || uint64_t(first) >= rowCount)
        return std::nullopt;
    return size_t(first);
}

} // namespace

void DrawList(int32_t v, RowsView rows, const std::string& separator,
              int32_t StyleIndex, Surface& surface)
{
    // A redraw forgets only a band of its own surface: another list's band
    // is still on that list's screen, to be painted back from there.
    if (HighlightIsOn(surface))
        HighlightSlot = -1;
    // Without row 0 there is no line height to draw anything with.
    if (rows.empty())
        return;
    const ListStyle& style = StyleAt(StyleIndex);
    const int16_t savedScaleMode = surface.ScaleMode();
    surface.ScaleMode(ScalePixels);

    if (v == 0) {
        const float H = surface.TextHeight(rows[0]);
        const float B = float(RoundHalfEven(double(H * float(StepLines(StyleIndex)))));
        surface.FilledBox(0, 0, surface.ScaleWidth(), B, style.HdrBackColor);
        surface.CurrentX(0);
        surface.CurrentY(0);
    }
    if (style.GridLineStep != 0) {
        if (const auto first = FirstItem(style, v, rows.size()))
            DrawItems(surface, rows, separator, StyleIndex, *first);
        DrawTabStopLines(surface, style);
    }
    ShownPage& shown = ShownOn(surface);
    shown.drawn = ++drawings;
    shown.v = v;
    shown.rows = rows.Id();
    shown.rowCount = rows.size();
    shown.separator = separator;
    shown.style = StyleIndex;
    shown.look = style;
    shown.width = surface.ScaleWidth();
    shown.height = surface.ScaleHeight();
    shown.lineHeight = surface.TextHeight(rows[0]);
    // Restored on every path, also without groups: callers that work in
    // another unit must get their surface back as they gave it.
    surface.ScaleMode(savedScaleMode);
}

namespace {

bool ShowsTheSameList(const ShownPage& shown, int32_t v, RowsView rows,
                      const std::string& separator, int32_t StyleIndex, const Surface& surface)
{
    return shown.surface == &surface && shown.rows == rows.Id() && shown.rowCount == rows.size()
        && shown.separator == separator && shown.style == StyleIndex && shown.v != v
        && shown.look == StyleAt(StyleIndex);
}

// Clears the rows from top to bottom and draws into them what DrawList
// draws there at v (from the surface's top, v above 0).
void RedrawRows(Surface& surface, int32_t v, RowsView rows,
                const std::string& separator, int32_t StyleIndex, float top, float bottom, float lineHeight)
{
    top = std::max(top, 0.0f);
    bottom = std::min(bottom, surface.ScaleHeight());
    if (bottom <= top)
        return;
    const ListStyle& style = StyleAt(StyleIndex);
    surface.ClipRows(top, bottom);
    surface.Cls();
    if (const auto first = FirstItem(style, v, rows.size()))
        DrawItemsInRows(surface, rows, separator, StyleIndex, *first, top, bottom, lineHeight);
    DrawTabStopLines(surface, style);
    surface.Unclip();
}

bool ScrollInPixels(int32_t v, RowsView rows, const std::string& separator,
                    int32_t StyleIndex, Surface& surface)
{
    ShownPage& shown = ShownOn(surface);
    const ListStyle& style = StyleAt(StyleIndex);
    const float height = surface.ScaleHeight();
    const float H = surface.TextHeight(rows[0]);
    // Only whole-pixel lines lay out the same from any start.
    if (surface.ScaleWidth() != shown.width || height != shown.height || H != shown.lineHeight || !(H > 0)
        || H != std::floor(H))
        return false;
    const bool down = v > shown.v;
    const auto from = FirstItem(style, down ? shown.v : v, rows.size());
    const auto to = FirstItem(style, down ? v : shown.v, rows.size());
    if (!from || !to)
        return false;
    const auto shift = HeightOfItems(surface, rows, separator, StyleIndex, *from, *to, height);
    if (!shift || !(*shift > 0) || *shift >= height || !surface.ScrollPicture(down ? -*shift : *shift))
        return false;
    // The separator pair of the group just above the page is no part of
    // the page: its two rows, at the top going down and below the new rows
    // going up, are drawn again too.
    constexpr float SeparatorRows = 2;
    if (down) {
        RedrawRows(surface, v, rows, separator, StyleIndex, 0, SeparatorRows, H);
        RedrawRows(surface, v, rows, separator, StyleIndex, height - *shift, height, H);
    } else {
        RedrawRows(surface, v, rows, separator, StyleIndex, 0, *shift + SeparatorRows, H);
    }
    // The highlight band moved along; the list has none after a redraw.
    const bool band = HighlightIsOn(surface);
    if (band && HighlightSlot >= 0) {
        const float E = float(RoundHalfEven(double(float(ItemLines(StyleIndex)) * H)));
        const float t = float(HighlightSlot) * E + (down ? -*shift : *shift);
        RedrawRows(surface, v, rows, separator, StyleIndex, t - H, t + E + 1 + H, H);
    }
    if (band)
        HighlightSlot = -1;
    surface.CurrentX(0);
    surface.CurrentY(0);
    shown.v = v;
    shown.drawn = ++drawings;
    return true;
}

} // namespace

bool ScrollList(int32_t v, RowsView rows, const std::string& separator,
                int32_t StyleIndex, Surface& surface)
{
    const ListStyle& style = StyleAt(StyleIndex);
    // The first group's band shows only at the top: from there and to there
    // the list is drawn in full.
    const ShownPage& shown = ShownOn(surface);
    if (rows.empty() || v <= 0 || shown.v <= 0 || style.GridLineStep == 0 || style.ColsCount == 0
        || !ShowsTheSameList(shown, v, rows, separator, StyleIndex, surface))
        return false;
    const int16_t savedScaleMode = surface.ScaleMode();
    surface.ScaleMode(ScalePixels);
    const bool scrolled = ScrollInPixels(v, rows, separator, StyleIndex, surface);
    surface.ScaleMode(savedScaleMode);
    return scrolled;
}

void DrawItem(Surface& surface, const std::vector<std::string_view>& parts, int32_t StyleIndex)
{
    PrintColumns(surface, parts, StyleIndex, 1.0f);
}

void PrintColumns(Canvas& canvas, const std::vector<std::string_view>& parts, int32_t StyleIndex,
                  float tabScale)
{
    ColumnsOfItem(canvas, parts, StyleIndex, tabScale, true);
}

namespace {

void ColumnsOfItem(Canvas& canvas, const std::vector<std::string_view>& parts, int32_t StyleIndex,
                   float tabScale, bool ink)
{
    const ListStyle& style = StyleAt(StyleIndex);
    const size_t partCount = parts.size();
    for (size_t i = 0; i < style.ColsCount; ++i) {
        const ColumnStyle& column = style.Columns[i];
        ApplyColumnFont(int32_t(i), StyleIndex, canvas);
        if (column.SubRow != 0)
            canvas.NewLine();
        if (column.TabStop > 0)
            canvas.CurrentX(float(column.TabStop) * tabScale);
        if (ink) {
            PrintText(canvas, column.LeftBracket);
            if (i < partCount)
                PrintValue(canvas, parts[i], column.TypeFlag);
            PrintText(canvas, column.RightBracket);
        }
        ResetFont(canvas);
        // An item ends with exactly one newline: after its last part, or
        // after its last column when it has parts to spare.
        if (i + 1 >= partCount) {
            canvas.NewLine();
            return;
        }
        if (i + 1 == style.ColsCount)
            canvas.NewLine();
    }
}

} // namespace

void ApplyColumnFont(int32_t ColumnIndex, int32_t StyleIndex, Canvas& canvas)
{
    if (!IsColumnEntry(ColumnIndex))
        return;
    const ColumnStyle& column = StyleAt(StyleIndex).Columns[size_t(ColumnIndex)];
    canvas.ForeColor(column.ForeColor);
    canvas.FontBold(column.Bold);
    canvas.FontItalic(column.Italic);
    canvas.FontUnderline(column.UnderLine);
}

void ResetFont(Canvas& canvas)
{
    canvas.ForeColor(0);
    canvas.FontBold(0);
    canvas.FontItalic(0);
    canvas.FontUnderline(0);
}

void ClearList(Surface& surface, int32_t StyleIndex)
{
    if (HighlightIsOn(surface))
        HighlightItem = -1;
    // A surface made where a gone one was must not pass for what it showed.
    ShownOn(surface).rows = {};
    surface.BackColor(StyleAt(StyleIndex).GridBackColor);
    surface.Cls();
}

} // namespace colorlist::KXGRID
