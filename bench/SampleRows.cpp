/*
 * Builds each row from its index alone, so equal counts give equal lists.
 */
#include "SampleRows.h"

namespace bench {

std::string SampleRow(int32_t i)
{
    std::string row = "РЯД:";
    row += std::to_string(i);
    // The Cyrillic letter after \x1b is no hex digit, so it ends the escape.
    row += "\x1bКОЛОНКА:2\x1bКОЛОНКА:3\x1bКОЛОНКА_4\x1bКОЛОНКА_5\x1b";
    return row;
}

std::vector<std::string> SampleRows(int32_t count)
{
    std::vector<std::string> rows;
    rows.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        rows.push_back(SampleRow(i));
    return rows;
}

} // namespace bench
