// The binary style file: one ListStyle, packed, little-endian, texts in
// Windows-1251 with 16-bit lengths; 256 column entries, then the tail with
// ColsCount first and GridLineStep last.
#pragma once

#include "engine/Style.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace StyleFile {

// The file's bytes for a style; characters outside Windows-1251 become "?"
// and are counted in replaced (when given).
std::vector<uint8_t> Encode(const KXGRID::ListStyle& style, size_t* replaced = nullptr);

struct DecodeResult {
    std::optional<KXGRID::ListStyle> style; // set when the bytes hold a whole record
    std::string error;                      // why not, in the user's language
};
// Reads one record from the first byte; bytes after it are ignored.
DecodeResult Decode(const uint8_t* data, size_t size);

// True when the last four characters of the name, spaces trimmed, are ".CTS"
// in any letter case.
bool IsStyleFileName(std::string_view name);

} // namespace StyleFile
