// Number display of column values: the lenient number reader and the texts
// a column shows for its TypeFlag.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace KXGRID {

// Reads the longest leading number of the text, ignoring blanks, tabs and
// line feeds anywhere; &H and &O prefixes read hexadecimal and octal. No
// digits give 0.
double ReadNumber(std::string_view text);

// The text shown for a part: 0 the part itself, 1 decimal, 2 hexadecimal,
// 3 binary, 4 octal, anything else empty.
std::string ValueText(std::string_view part, uint8_t TypeFlag);
std::string ToBinary(int32_t n);
// General notation, at most 15 significant digits, "." as decimal point.
std::string DecimalText(double n);

} // namespace KXGRID
