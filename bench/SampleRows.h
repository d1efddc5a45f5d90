// The workbench's sample rows, built the same way the main window fills them,
// for as many rows as a benchmark wants.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// The column separator of the workbench: the single character ESC.
inline const std::string Separator(1, '\x1b');

// Row i in UTF-8: "РЯД:i", then four columns, each after an ESC, and a final ESC.
std::string SampleRow(int32_t i);
std::vector<std::string> SampleRows(int32_t count);

} // namespace bench
