// Reading the answer to "Количество страниц:" of the print command.
#pragma once

#include <cstdint>
#include <string_view>

namespace PrintAnswer {

// The number at the start of the answer, rounded half to even and brought
// into the signed 32-bit range. Leading blanks are skipped; "." is the
// decimal point; a sign and an exponent ("1e1") are read as in an ordinary
// number. An answer that does not start with a number gives 0.
int32_t PageCount(std::string_view answer);

} // namespace PrintAnswer
