// Strict UTF-8 reading for the file codecs: shortest forms only, no
// surrogates, nothing above U+10FFFF. Files that fail it are taken as
// Windows-1251, so the check must not accept what Qt would later mangle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Utf8 {

// One decoded character: its code point and how many bytes it took. A byte
// that starts no valid sequence gives ok false and length 1, so a reader can
// step over it and count it.
struct Char {
    char32_t code = 0;
    size_t length = 1;
    bool ok = false;
};

// Decodes the character at the start of text (which must not be empty).
Char DecodeFirst(std::string_view text);

// True when every byte is below 0x80. Scans a word at a time.
bool IsAscii(std::string_view text);

// True when the whole text is valid UTF-8.
bool IsValid(std::string_view text);

// The character put for a byte that starts no valid sequence.
constexpr char32_t Replacement = 0xFFFDu;

// Appends text, every byte that starts no valid sequence replaced by
// U+FFFD; returns how many bytes were replaced.
size_t AppendReplacing(std::string& out, std::string_view text);

// Appends the UTF-8 form of a code point (which must be a valid scalar value).
void Append(std::string& out, char32_t code);

} // namespace Utf8
