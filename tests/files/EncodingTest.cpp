#include "colorlist/files/Encoding.h"

#include "colorlist/files/Cp1251.h"

#include <gtest/gtest.h>

#include <string>

using namespace colorlist;

namespace {

using Encoding::Kind;

std::string Repeated(const std::string& text, size_t times)
{
    std::string out;
    for (size_t i = 0; i < times; ++i) out += text;
    return out;
}

TEST(Encoding, DecidedOnTheEvidenceOfTheWholeFile)
{
    const std::string russian = "Съешь же ещё этих мягких французских булок, да выпей чаю.\r\n";
    const std::string bom = "\xEF\xBB\xBF";
    const struct {
        const char* name;
        std::string bytes;
        Kind kind;
    } cases[] = {
        {"empty", "", Kind::Windows1251},
        {"pure ASCII", "plain, text\r\n", Kind::Windows1251},
        {"Windows-1251 ЕЁ, valid UTF-8 by chance (Ũ)", "\xC5\xA8", Kind::Windows1251},
        {"Windows-1251 Р«, valid UTF-8 by chance (Ы)", "\xD0\xAB", Kind::Windows1251},
        {"Windows-1251 ВІ, valid UTF-8 by chance (²)", "\xC2\xB2", Kind::Windows1251},
        {"Windows-1251 ЕЁ twice", "\xC5\xA8\xC5\xA8", Kind::Windows1251},
        {"Russian in Windows-1251", Cp1251::FromUtf8(russian), Kind::Windows1251},
        {"Russian in UTF-8", russian, Kind::Utf8},
        {"a short Russian word in UTF-8", "да", Kind::Utf8},
        {"Russian in UTF-8 with a mark", bom + russian, Kind::Utf8},
        {"Russian in Windows-1251 behind a mark: the mark decides", bom + Cp1251::FromUtf8(russian), Kind::Utf8},
        {"a mark alone", bom, Kind::Utf8},
        {"UTF-8 punctuation Windows-1251 holds", "«—»", Kind::Utf8},
        {"UTF-8 of characters Windows-1251 cannot hold", "²³µ", Kind::Windows1251},
        {"UTF-8 with one stray byte in 64 letters", Repeated("ж", 64) + "\xFF", Kind::Utf8},
        {"UTF-8 with one stray byte in 63 letters", Repeated("ж", 63) + "\xFF", Kind::Windows1251},
        {"long UTF-8 with a stray byte at the end", Repeated(russian, 2000) + "\xC3", Kind::Utf8},
        {"Windows-1251 with one UTF-8 pair by chance", Cp1251::FromUtf8(russian) + "\xD0\xAB", Kind::Windows1251},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Encoding::Decide(Encoding::SurveyFile(c.bytes)), c.kind);
    }
}

TEST(Encoding, CountsAddUpOverPieces)
{
    const std::string text = "Ёлка, \xFF ёж \xC5\xA8 ²\xE2\x82";
    const Encoding::Evidence whole = Encoding::Survey(text);
    EXPECT_EQ(whole.validSequences, 8u);  // Ё л к а ё ж Ũ ²
    EXPECT_EQ(whole.usualCharacters, 6u); // not Ũ and ²
    EXPECT_EQ(whole.invalidBytes, 3u);    // FF, and the cut sequence E2 82 byte by byte
    // Cut after the comma: no sequence is split.
    Encoding::Evidence parts = Encoding::Survey(text.substr(0, 10));
    parts += Encoding::Survey(text.substr(10));
    EXPECT_EQ(parts.validSequences, whole.validSequences);
    EXPECT_EQ(parts.usualCharacters, whole.usualCharacters);
    EXPECT_EQ(parts.invalidBytes, whole.invalidBytes);
}

} // namespace
