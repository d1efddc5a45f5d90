/*
 * Builds an item's text by cutting the row with SplitRow and appending column after column, until
 * the style's columns or the row's parts run out.
 */
#include "colorlist/engine/ShownText.h"

#include "colorlist/engine/Numbers.h"
#include "colorlist/engine/Rows.h"
#include "colorlist/engine/Style.h"

#include <vector>

namespace colorlist::KXGRID {

namespace {

void AppendColumn(std::string& text, const ColumnStyle& column, const std::string_view* part,
                  bool first)
{
    if (!first)
        text += column.SubRow != 0 ? '\n' : ' ';
    text += column.LeftBracket;
    if (part)
        text += ValueText(*part, column.TypeFlag);
    text += column.RightBracket;
}

} // namespace

std::string ShownText(std::string_view row, std::string_view separator, int32_t StyleIndex)
{
    // StyleAt does not check its index, so one outside the table has to be turned away here.
    if (StyleIndex < 0 || StyleIndex >= StylesCount())
        return {};
    const ListStyle& style = StyleAt(StyleIndex);
    std::vector<std::string_view> parts;
    SplitRow(row, separator, parts);
    std::string text;
    for (size_t i = 0; i < style.ColsCount; ++i) {
        // An empty row has no parts, so column 0 gets a null part and shows only its brackets.
        AppendColumn(text, style.Columns[i], i < parts.size() ? &parts[i] : nullptr, i == 0);
        // The drawing ends the item after its last part.
        if (i + 1 >= parts.size())
            break;
    }
    return text;
}

} // namespace colorlist::KXGRID
