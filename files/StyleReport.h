/// \file
/// The text report of a style: labelled Russian lines, CR LF, Windows-1251.
#pragma once

#include "colorlist/engine/Style.h"

#include <cstddef>
#include <string>

/// @brief The text report of a style.
namespace colorlist::StyleReport {

/// @brief The report in UTF-8, every line (the last too) ended by CR LF. Numbers are
/// signed decimal; a truth field reads "True" for any nonzero value, as the
/// drawing takes it, and "False" for 0.
std::string Text(const KXGRID::ListStyle& style);
/// @brief The report's bytes in Windows-1251; replaced counts characters written as "?".
std::string Bytes(const KXGRID::ListStyle& style, size_t* replaced = nullptr);

} // namespace colorlist::StyleReport
