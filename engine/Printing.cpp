#include "colorlist/engine/Printing.h"

#include "colorlist/engine/Drawing.h"
#include "colorlist/engine/Rounding.h"
#include "colorlist/engine/Rows.h"
#include "colorlist/engine/Style.h"

#include <algorithm>
#include <limits>

namespace colorlist::KXGRID {

namespace {

Printer* ThePrinter = nullptr;

// Row 0 sets the line height of the whole list. The callers keep it in
// place; an empty array is measured by an empty text rather than read past
// its end.
float LineHeight(const Printer& printer, RowsView rows)
{
    return printer.TextHeight(rows.empty() ? std::string_view() : std::string_view(rows.front()));
}

int32_t Saturated(int64_t value)
{
    return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

// The band behind the first group, drawn only on a job that starts at item 0.
void PrintFirstGroupBand(Printer& printer, RowsView rows, int32_t StyleIndex)
{
    const float bottom = float(RoundHalfEven(double(LineHeight(printer, rows)) * StepLines(StyleIndex)));
    printer.FilledBox(0, 0, printer.ScaleWidth(), bottom, StyleAt(StyleIndex).HdrBackColor);
    printer.CurrentX(0);
    printer.CurrentY(0);
}

// The second line lies one printer device pixel below the first; the print
// position is put back where the item left it.
void PrintSeparatorPair(Printer& printer, const ListStyle& style)
{
    const float cx = float(RoundHalfEven(printer.CurrentX()));
    const float cy = float(RoundHalfEven(printer.CurrentY()));
    printer.Line(0, printer.CurrentY(), printer.ScaleWidth(), printer.CurrentY(), style.Line1_Color);
    const float second = cy + printer.TwipsPerPixelY();
    printer.Line(0, second, printer.ScaleWidth(), second, style.Line2_Color);
    printer.CurrentX(cx);
    printer.CurrentY(cy);
}

void PrintItems(Printer& printer, int32_t TopItem, RowsView rows,
                const std::string& separator, int32_t StyleIndex, int32_t RowsCount)
{
    const ListStyle& style = StyleAt(StyleIndex);
    if (style.GridLineStep == 0)
        return;
    // A negative first item names no row: the job stays empty.
    if (TopItem < 0)
        return;
    // 64 bits, so that a last item past the 32-bit range cannot wrap.
    const int64_t last = std::min<int64_t>(int64_t(TopItem) + RowsCount, int64_t(rows.size()) - 1);
    std::vector<std::string_view> fields;
    unsigned counter = style.GridLineStep;
    for (int64_t i = TopItem; i <= last; ++i) {
        // Tested before each item, so the last one may run past the bottom.
        if (printer.CurrentY() > printer.ScaleHeight())
            break;
        SplitRow(rows[size_t(i)], separator, fields);
        PrintItem(fields, StyleIndex);
        if (--counter == 0) {
            PrintSeparatorPair(printer, style);
            counter = style.GridLineStep;
        }
    }
}

} // namespace

void SetPrinter(Printer* printer) { ThePrinter = printer; }

Printer* CurrentPrinter() { return ThePrinter; }

int32_t ItemsPerPage(int32_t StyleIndex, RowsView rows)
{
    if (!ThePrinter)
        return 0;
    const int64_t pageHeight = RoundToInt32(ThePrinter->ScaleHeight());
    const int64_t itemHeight =
        RoundToInt32(double(LineHeight(*ThePrinter, rows)) * double(ItemLines(StyleIndex)));
    // An item of no height (no font, or an item-line count that wrapped to
    // 0) fits no defined number of times: none.
    if (itemHeight == 0)
        return 0;
    return Saturated(pageHeight / itemHeight);
}

void PrintListPages(int32_t& NumOfPages, int32_t& TopItem, int32_t StyleIndex,
                    RowsView rows, const std::string& separator)
{
    if (!ThePrinter)
        return;
    const int32_t per = Saturated(int64_t(ItemsPerPage(StyleIndex, rows)) - 1);
    while (NumOfPages > 0) {
        PrintRange(TopItem, rows, separator, StyleIndex, per);
        --NumOfPages;
        TopItem = Saturated(int64_t(TopItem) + per + 1);
    }
}

void PrintRange(int32_t TopItem, RowsView rows, const std::string& separator,
                int32_t StyleIndex, int32_t RowsCount)
{
    if (!ThePrinter)
        return;
    Printer& printer = *ThePrinter;
    printer.NewPage();
    HighlightSlot = -1;
    if (TopItem == 0)
        PrintFirstGroupBand(printer, rows, StyleIndex);
    PrintItems(printer, TopItem, rows, separator, StyleIndex, RowsCount);
    printer.EndDoc();
}

void PrintItem(const std::vector<std::string_view>& fields, int32_t StyleIndex)
{
    if (!ThePrinter)
        return;
    PrintColumns(*ThePrinter, fields, StyleIndex, ThePrinter->TwipsPerPixelX());
}

} // namespace colorlist::KXGRID
