/*
 * Checks the conversion between Windows-1251 bytes and UTF-8 in both directions. ToUtf8 and
 * FromUtf8 are first run against each other over the 256 byte values, and WriteUtf8, which fills a
 * buffer the caller sized with Utf8Room, is then compared with ToUtf8. Round trips alone would
 * accept a table wrong in the same way both ways, so fixed pairs of bytes and characters follow.
 * The last tests cover input that has no byte in the code page or is malformed.
 */
#include "colorlist/files/Cp1251.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace colorlist;

namespace {

// Built from a count and a char, so byte 0 gives a string of length one; a C string would end
// there and be empty.
std::string Byte(int b) { return std::string(1, static_cast<char>(b)); }

TEST(Cp1251, EveryByteSurvivesTheWayToUtf8AndBack)
{
    std::set<std::string> seen;
    for (int b = 0; b < 256; ++b) {
        const std::string utf8 = Cp1251::ToUtf8(Byte(b));
        // 99 is a count no case expects, so the check for 0 also shows that FromUtf8 stored its
        // result.
        size_t replaced = 99;
        EXPECT_EQ(Cp1251::FromUtf8(utf8, &replaced), Byte(b)) << "byte " << b;
        EXPECT_EQ(replaced, 0u) << "byte " << b;
        seen.insert(utf8);
    }
    EXPECT_EQ(seen.size(), 256u) << "two bytes read as the same character";
}

// The converter a reader fills its rows with takes words of eight bytes and
// pairs of characters in them: every byte at every place in a word, beside
// characters of one, two and three bytes, gives what the plain conversion
// gives, and nothing is written past the room it asks for.
TEST(Cp1251, WritingIntoRoomGivesThePlainConversion)
{
    const int neighbours[] = {'a', 0xC0, 0xFF, 0x80, 0x98, 0xB9, 0xA0};
    for (int b = 0; b < 256; ++b)
        for (const int n : neighbours)
            for (size_t length = 1; length <= 19; ++length)
                for (size_t at = 0; at < length; ++at) {
                    std::string text(length, static_cast<char>(n));
                    // Every third place is 'z', so ASCII and the neighbour mix within a word. The
                    // tested byte goes in afterwards, or places 0, 3, 6 and so on would lose it:
                    // length 5 with at = 3 gives z n n b n.
                    for (size_t k = 0; k < length; k += 3) text[k] = 'z';
                    text[at] = static_cast<char>(b);
                    const size_t room = Cp1251::Utf8Room(text.size());
                    // The 16 '#' past the room are a guard that must stay intact; bytes between
                    // written and room may hold anything.
                    std::string out(room + 16, '#');
                    const size_t written = Cp1251::WriteUtf8(out.data(), text);
                    ASSERT_LE(written, room);
                    ASSERT_EQ(out.substr(0, written), Cp1251::ToUtf8(text))
                        << "byte " << b << " at " << at << " of " << length << " beside " << n;
                    ASSERT_EQ(out.substr(room), std::string(16, '#')) << "written past the room";
                }
}

TEST(Cp1251, BytesStandForTheCodePageCharacters)
{
    const struct {
        int byte;
        const char* utf8;
    } cases[] = {
        {0x41, "A"},          {0x1B, "\x1B"},       {0xC0, "А"},          {0xDF, "Я"},
        {0xE0, "а"},          {0xFF, "я"},          {0xA8, "Ё"},          {0xB8, "ё"},
        {0xB9, "№"},          {0x88, "€"},          {0x96, "–"},          {0x97, "—"},
        {0xAB, "«"},          {0xBB, "»"},          {0xA0, "\u00A0"},     {0x80, "Ђ"},
        {0xA5, "Ґ"},          {0xB4, "ґ"},          {0x99, "™"},          {0x98, "\xC2\x98"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cp1251::ToUtf8(Byte(c.byte)), c.utf8) << "byte " << c.byte;
        EXPECT_EQ(Cp1251::FirstCharCode(c.utf8), c.byte) << c.utf8;
    }
    EXPECT_EQ(Cp1251::ToUtf8("\xCF\xF0\xE8\xE2\xE5\xF2, world"), "Привет, world");
}

TEST(Cp1251, WhatTheCodePageCannotHoldBecomesACountedQuestionMark)
{
    const struct {
        const char* name;
        std::string utf8;
        std::string bytes;
        size_t replaced;
    } cases[] = {
        {"Cyrillic", "Привет", "\xCF\xF0\xE8\xE2\xE5\xF2", 0},
        {"CJK", "a日本b", "a??b", 2},
        {"four-byte character", "x\xF0\x9F\x98\x80y", "x?y", 1},
        {"stray byte", "a\xFF" "b", "a?b", 1},
        {"lone continuation", "\x80", "?", 1},
        {"cut-off sequence", "\xD0", "?", 1},
        {"overlong slash", "\xC0\xAF", "??", 2},
        {"surrogate", "\xED\xA0\x80", "???", 3},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "????", 4},
        {"Latin letter outside the page", "é", "?", 1},
    };
    for (const auto& c : cases) {
        size_t replaced = 99;
        EXPECT_EQ(Cp1251::FromUtf8(c.utf8, &replaced), c.bytes) << c.name;
        EXPECT_EQ(replaced, c.replaced) << c.name;
    }
    EXPECT_EQ(Cp1251::FromUtf8("日"), "?");
}

TEST(Cp1251, FirstCharCodeNamesOnlyTheFirstCharacter)
{
    const struct {
        const char* utf8;
        // The byte value as 0 to 255, or -1 when the text is empty or its first character is
        // malformed or outside the page.
        int code;
    } cases[] = {
        {"[", 91}, {"А", 192}, {"Аb", 192}, {"ё", 184}, {" x", 32},
        {"", -1},  {"日", -1},  {"\xFF", -1}, {"\xD0", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(Cp1251::FirstCharCode(c.utf8), c.code) << c.utf8;
}

} // namespace
