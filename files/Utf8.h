/// \file
/// Strict UTF-8 reading for the file codecs: shortest forms only, no
/// surrogates, nothing above U+10FFFF. What fails it counts against UTF-8
/// when a file's encoding is decided, so it must not accept what Qt would mangle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// @brief Strict UTF-8 reading and writing for the file codecs.
namespace colorlist::Utf8 {

/// @brief One decoded character: its code point and how many bytes it took. A byte
/// that starts no valid sequence gives ok false and length 1, so a reader can
/// step over it and count it.
/// @code
/// std::string_view text = "Земля";
/// size_t characters = 0;
/// while (!text.empty()) {
///     const colorlist::Utf8::Char c = colorlist::Utf8::DecodeFirst(text);
///     characters += c.ok;
///     text.remove_prefix(c.length);
/// }
/// @endcode
struct Char {
    char32_t code = 0; ///< the code point; 0 when not ok
    size_t length = 1; ///< bytes the character took, 1 when not ok
    bool ok = false;   ///< a valid sequence was decoded
};

/// @brief Decodes the character at the start of text (which must not be empty).
Char DecodeFirst(std::string_view text);

/// @brief True when every byte is below 0x80. Scans a word at a time.
bool IsAscii(std::string_view text);

/// @brief True when the whole text is valid UTF-8.
bool IsValid(std::string_view text);

/// @brief The character put for a byte that starts no valid sequence.
constexpr char32_t Replacement = 0xFFFDu;

/// @brief Appends text, every byte that starts no valid sequence replaced by
/// U+FFFD; returns how many bytes were replaced.
size_t AppendReplacing(std::string& out, std::string_view text);

/// @brief Appends the UTF-8 form of a code point (which must be a valid scalar value).
void Append(std::string& out, char32_t code);

} // namespace colorlist::Utf8
