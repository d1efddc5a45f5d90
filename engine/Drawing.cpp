#include "Drawing.h"

#include "Numbers.h"
#include "Rounding.h"
#include "Rows.h"
#include "Style.h"

#include <cstddef>
#include <optional>

namespace KXGRID {

int32_t HighlightItem = 0;
int32_t HighlightSlot = 0;

namespace {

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

// The items from the first one on, until the surface is full or the rows end.
void DrawItems(Surface& surface, const std::vector<std::string>& rows, const std::string& separator,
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

void DrawList(int32_t v, const std::vector<std::string>& rows, const std::string& separator,
              int32_t StyleIndex, Surface& surface)
{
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
    // Restored on every path, also without groups: callers that work in
    // another unit must get their surface back as they gave it.
    surface.ScaleMode(savedScaleMode);
}

void DrawItem(Surface& surface, const std::vector<std::string_view>& parts, int32_t StyleIndex)
{
    PrintColumns(surface, parts, StyleIndex, 1.0f);
}

void PrintColumns(Canvas& canvas, const std::vector<std::string_view>& parts, int32_t StyleIndex,
                  float tabScale)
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
        PrintText(canvas, column.LeftBracket);
        if (i < partCount)
            PrintValue(canvas, parts[i], column.TypeFlag);
        PrintText(canvas, column.RightBracket);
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
    HighlightItem = -1;
    surface.BackColor(StyleAt(StyleIndex).GridBackColor);
    surface.Cls();
}

} // namespace KXGRID
