/// \file
/// The binary style file: one ListStyle, packed, little-endian, texts in
/// Windows-1251 with 16-bit lengths; 256 column entries, then the tail with
/// ColsCount first and GridLineStep last.
#pragma once

#include "colorlist/engine/Style.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// @brief The binary .CTS style file: one ListStyle.
namespace colorlist::StyleFile {

/// @brief The fewest and the most bytes one record can take: every text empty, and
/// all 512 texts at the 65535 bytes their length field can count. A load
/// needs no more than the most from the start of a file.
constexpr size_t SmallestRecordBytes = 21 * 256 + 22;
/// @brief The most bytes one record can take (see SmallestRecordBytes).
constexpr size_t LargestRecordBytes = SmallestRecordBytes + 512 * size_t(65535);

/// @brief The file's bytes for a style; characters outside Windows-1251 become "?"
/// and are counted in replaced (when given). A length field holds at most
/// 65535 bytes: a longer text is cut there and the characters cut off are
/// counted in cut (when given; else in replaced, so that a caller asking for
/// one count only still learns the file differs from the style).
std::vector<uint8_t> Encode(const KXGRID::ListStyle& style, size_t* replaced = nullptr, size_t* cut = nullptr);

/// @brief Why Decode gave no style. The program that shows it words it in
/// its user's language; DefaultText gives an English wording.
enum class DecodeError {
    None,             ///< the bytes hold a whole record
    EndsBeforeRecord, ///< the file ends before the record does
};

/// @brief What Decode read: a style, or why there is none.
/// @code
/// const colorlist::StyleFile::DecodeResult read = colorlist::StyleFile::Decode(bytes.data(), bytes.size());
/// if (read.style)
///     colorlist::KXGRID::AddStyleRecord(*read.style);
/// else
///     std::cerr << colorlist::StyleFile::DefaultText(read) << '\n';
/// @endcode
struct DecodeResult {
    std::optional<KXGRID::ListStyle> style;    ///< set when the bytes hold a whole record
    DecodeError error = DecodeError::None;     ///< why not
    size_t fileBytes = 0;                      ///< the file's size
    size_t leastRecordBytes = 0;               ///< EndsBeforeRecord: the least size the record needs, as far as it was read
};
/// @brief Reads one record from the first byte; bytes after it are ignored. The
/// values are taken as they are, without any check. A file that ends before
/// the record does, wherever that is (in a fixed field or inside a text),
/// gives no style and the one reason for all such cuts, with the file's size
/// and the least size the record needs as far as it was read.
DecodeResult Decode(const uint8_t* data, size_t size);

/// @brief Why there is no style, in English, lower-case first and without a
/// full stop, so that it fits into a longer message: "the file ends before
/// the style record does (it holds 22 bytes, the record takes at least 5398
/// bytes)". Empty when there is a style.
std::string DefaultText(const DecodeResult& result);

/// @brief True when the last four characters of the name, spaces trimmed, are ".CTS"
/// in any letter case.
bool IsStyleFileName(std::string_view name);

} // namespace colorlist::StyleFile
