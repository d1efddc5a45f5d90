/*
 * Cuts a row into views in one forward scan, refilling the caller's vector so that one vector can
 * serve row after row.
 */
#include "colorlist/engine/Rows.h"

namespace colorlist::KXGRID {

void SplitRow(std::string_view row, std::string_view separator, std::vector<std::string_view>& parts)
{
    parts.clear();
    if (row.empty())
        return;
    if (separator.empty()) {
        parts.push_back(row);
        return;
    }
    size_t start = 0;
    for (;;) {
        const size_t at = row.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(row.substr(start));
            return;
        }
        parts.push_back(row.substr(start, at - start));
        // Stepping past the whole separator keeps empty fields: "a||b" cut at "|" gives "a", ""
        // and "b".
        start = at + separator.size();
    }
}

} // namespace colorlist::KXGRID
