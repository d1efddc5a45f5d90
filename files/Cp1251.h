/// \file
/// Windows-1251, the Cyrillic code page of every file the workbench writes.
/// The engine and the control speak UTF-8; this converts at the file edge.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// @brief Windows-1251 to and from UTF-8, at the file edge.
namespace colorlist::Cp1251 {

/// @brief UTF-8 to Windows-1251; a character the code page cannot hold becomes "?"
/// and is counted in replaced (when given). Invalid UTF-8 bytes count too.
std::string FromUtf8(std::string_view utf8, size_t* replaced = nullptr);
/// @brief Windows-1251 to UTF-8. The one unassigned byte, 0x98, maps to U+0098 so
/// that nothing read is lost.
std::string ToUtf8(std::string_view cp1251);
/// @brief The same, appended to out: lets a reader fill its final strings directly.
void AppendUtf8(std::string& out, std::string_view cp1251);
/// @brief Room that WriteUtf8 needs for n bytes: three per byte at most, and
/// each character or pair of characters is stored as one whole word.
constexpr size_t Utf8Room(size_t n) { return 3 * n + 8; }
/// @brief Writes the UTF-8 form of cp1251 at out, which holds Utf8Room(size) bytes,
/// and returns its length. No counting pass: for a reader that converts into
/// a scratch buffer and then makes each row with one allocation.
size_t WriteUtf8(char* out, std::string_view cp1251);
/// @brief The Unicode character a byte stands for.
char32_t ToUnicode(unsigned char byte);
/// @brief The code of the first character of a UTF-8 text in Windows-1251, or -1
/// when the text is empty or the character has no code there.
int FirstCharCode(std::string_view utf8);

} // namespace colorlist::Cp1251
