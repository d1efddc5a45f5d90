/// \file
/// Counts with their noun in the Russian form the number asks for.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// @brief Russian noun forms for counts.
namespace colorlist::RussianPlural {

/// @brief The form for n: one ("1 байт", "21 байт"), few ("2 байта", "34 байта") or
/// many ("5 байт", "11 байт", "112 байт"). The forms are passed in UTF-8.
std::string_view FormFor(uint64_t n, std::string_view one, std::string_view few, std::string_view many);

} // namespace colorlist::RussianPlural

namespace colorlist {

/// @brief The number in decimal, a space and the fitting form: "22 байта".
std::string CountWithNoun(uint64_t n, std::string_view one, std::string_view few, std::string_view many);

} // namespace colorlist
