/// \file
/// Number display of column values: the lenient number reader and the texts
/// a column shows for its TypeFlag.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace colorlist::KXGRID {

/// @brief Reads the longest leading number of the text, ignoring blanks,
/// tabs and line feeds anywhere; &H and &O prefixes read hexadecimal and
/// octal. No digits give 0.
double ReadNumber(std::string_view text);

/// @brief The text shown for a part: TypeFlag 0 the part itself, 1 the
/// number it starts with (ReadNumber) in decimal (DecimalText), 2
/// hexadecimal, 3 binary, 4 octal of that number rounded (RoundToInt32),
/// negative numbers as their 32-bit two's complement; anything else empty.
std::string ValueText(std::string_view part, uint8_t TypeFlag);
/// @brief n in binary digits, without leading zeros ("0" for 0); a negative
/// n shows its 32-bit two's complement.
std::string ToBinary(int32_t n);
/// @brief General notation, at most 15 significant digits, "." as decimal
/// point.
std::string DecimalText(double n);

} // namespace colorlist::KXGRID
