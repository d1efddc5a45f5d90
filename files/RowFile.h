// The row file: text items separated by commas or line ends, each item one
// row of the list. Read in one pass over the bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace RowFile {

// Valid UTF-8 holding non-ASCII text is read as UTF-8, anything else as
// Windows-1251. Replaces rows; a file without items gives one empty row.
void Parse(std::string_view bytes, std::vector<std::string>& rows);

} // namespace RowFile
