// The text report of a style: labelled Russian lines, CR LF, Windows-1251.
#pragma once

#include "engine/Style.h"

#include <cstddef>
#include <string>

namespace StyleReport {

// The report in UTF-8, lines ended by CR LF.
std::string Text(const KXGRID::ListStyle& style);
// The report's bytes in Windows-1251; replaced counts characters written as "?".
std::string Bytes(const KXGRID::ListStyle& style, size_t* replaced = nullptr);

} // namespace StyleReport
