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
// and are counted in replaced (when given). A length field holds at most
// 65535 bytes: a longer text is cut there and the characters cut off are
// counted in replaced as well, so any nonzero count means the file does not
// hold the style exactly as given.
std::vector<uint8_t> Encode(const KXGRID::ListStyle& style, size_t* replaced = nullptr);

struct DecodeResult {
    std::optional<KXGRID::ListStyle> style; // set when the bytes hold a whole record
    std::string error;                      // why not, in the user's language
};
// Reads one record from the first byte; bytes after it are ignored. The
// values are taken as they are, without any check. A file that ends before
// the record does, or whose text length runs past its end, gives no style
// and a message that says what is wrong and in which column.
DecodeResult Decode(const uint8_t* data, size_t size);

// True when the last four characters of the name, spaces trimmed, are ".CTS"
// in any letter case.
bool IsStyleFileName(std::string_view name);

} // namespace StyleFile
