#include "colorlist/files/Encoding.h"

#include "colorlist/files/Cp1251.h"
#include "colorlist/files/Utf8.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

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
        {"UTF-8 of characters Windows-1251 cannot hold", "²³", Kind::Windows1251},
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

// Short UTF-8 texts: one multi-byte character whose Windows-1251 reading is
// a capital letter followed by a symbol or a foreign letter, or a small letter
// followed by two of them, which Russian text does not have.
TEST(Encoding, ShortUtf8TextsTellByWhatTheirWindows1251ReadingWouldBe)
{
    const struct {
        const char* text;
        const char* asWindows1251; // the misreading each case guards against
    } cases[] = {
        {"5 м", "5 Рј"},
        {"Windows и Linux", "Windows Рё Linux"},
        {"Я", "РЇ"},
        {"2 с.", "2 СЃ."},
        {"Ё", "РЃ"},
        {"%s — %s", "%s вЂ” %s"},
        {"…", "вЂ¦"},
        {"х", "С…"},
        {"5 л", "5 Р»"},
        {"»", "В»"},
        {"№ 5", "в„– 5"},
        {"20 °C", "20 В°C"},
        {"²³µ", "ВІВіВµ"},
        {"12:30\u2236", "12:30в€¶"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Cp1251::ToUtf8(c.text), c.asWindows1251);
        EXPECT_EQ(Encoding::Decide(Encoding::SurveyFile(c.text)), Kind::Utf8);
    }
}

TEST(Encoding, CountsAddUpOverPieces)
{
    const std::string text = "Ёлка, Ы \xFF ёж \xC5\xA8 ²\xE2\x82";
    const Encoding::Evidence whole = Encoding::Survey(text);
    EXPECT_EQ(whole.validSequences, 9u);   // Ё л к а Ы ё ж Ũ ²
    EXPECT_EQ(whole.usualCharacters, 7u);  // not Ũ and ²
    EXPECT_EQ(whole.tellingSequences, 6u); // nor Ы, which reads as Р«
    EXPECT_EQ(whole.invalidBytes, 3u);    // FF, and the cut sequence E2 82 byte by byte
    // Cut after the comma: no sequence is split.
    Encoding::Evidence parts = Encoding::Survey(text.substr(0, 10));
    parts += Encoding::Survey(text.substr(10));
    EXPECT_EQ(parts.validSequences, whole.validSequences);
    EXPECT_EQ(parts.usualCharacters, whole.usualCharacters);
    EXPECT_EQ(parts.tellingSequences, whole.tellingSequences);
    EXPECT_EQ(parts.invalidBytes, whole.invalidBytes);
}

// Long texts are surveyed sixteen bytes at a time, short ones sequence by
// sequence. Cut where the one-by-one reading steps (so no sequence is split)
// into pieces too short for the wide check, a text must count the same: on
// texts mixing ASCII, Russian letters, other two-, three- and four-byte
// forms, the limits of each form, stray and cut sequences, surveyed from
// several starts so that every byte lands in every lane.
Encoding::Evidence SurveyedInShortPieces(std::string_view text)
{
    Encoding::Evidence sum;
    size_t pieceStart = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t next = at + Utf8::DecodeFirst(text.substr(at)).length;
        if (next - pieceStart >= 16) {
            sum += Encoding::Survey(text.substr(pieceStart, at - pieceStart));
            pieceStart = at;
        }
        at = next;
    }
    sum += Encoding::Survey(text.substr(pieceStart));
    return sum;
}

TEST(Encoding, WideSurveyCountsAsTheOneByOne)
{
    const std::vector<std::string> fragments = {
        "plain ascii, words ", "\r\n", "Ёлка", "съешь", "Ы", "Р«", "абвгдеёжзийклмнопрстуфхцчшщъыьэюя",
        "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ", "Ђ", "Ѝ", "Ґґ", "«»", "²", "é", "\xC5\xA8", "—", "€", "№", "…",
        "\xE2\x84\xA2", "中文", "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF", "\xE0\xA0\x80", "\xED\x9F\xBF",
        "\xEF\xBF\xBF", "\xF0\x90\x80\x80", "\xE0\x9F\xBF", "\xED\xA0\x80", "\xF0\x8F\xBF\xBF", "\xF4\x90\x80\x80",
        "\xC0\xAF", "\xC1\xBF", "\xF5\x80", "\xFF", "\x80", "\xBF\xBF", "\xD0", "\xE2\x82", "\xF0\x9F\x98",
        "\xD0\xD0\xB0", "\xE2\x28\xA1", "\xC2\xB2\xB2"};
    std::mt19937 random(2024);
    for (int text = 0; text < 400; ++text) {
        std::string bytes;
        const size_t pieces = std::uniform_int_distribution<size_t>(1, 60)(random);
        // Some texts nearly all Russian, some nearly all ASCII, some of anything.
        const int flavour = text % 3;
        for (size_t i = 0; i < pieces; ++i) {
            const size_t pick = std::uniform_int_distribution<size_t>(0, fragments.size() - 1)(random);
            if (flavour == 0 && pick > 7) bytes += fragments[6];
            else if (flavour == 1 && pick > 3) bytes += fragments[0].substr(0, pick % 16);
            else bytes += fragments[pick];
        }
        for (size_t from = 0; from < std::min<size_t>(bytes.size(), 5); ++from) {
            SCOPED_TRACE(::testing::Message() << "text " << text << " from " << from);
            const std::string_view part = std::string_view(bytes).substr(from);
            const Encoding::Evidence wide = Encoding::Survey(part);
            const Encoding::Evidence oneByOne = SurveyedInShortPieces(part);
            ASSERT_EQ(wide.validSequences, oneByOne.validSequences);
            ASSERT_EQ(wide.usualCharacters, oneByOne.usualCharacters);
            ASSERT_EQ(wide.tellingSequences, oneByOne.tellingSequences);
            ASSERT_EQ(wide.invalidBytes, oneByOne.invalidBytes);
        }
    }
}

// Leads that can never start a valid sequence: C0 and C1 give only overlong
// forms of ASCII, F5 to F7 code points above U+10FFFF. Each is a stray byte,
// whatever follows it, and so are the continuation bytes after it.
TEST(Encoding, LeadsWithoutAValidFormAreStrayBytes)
{
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"C0, overlong /", "\xC0\xAF"},
        {"C1, overlong DEL", "\xC1\xBF"},
        {"F5", "\xF5\x80\x80\x80"},
        {"F6", "\xF6\x90\x80\x80"},
        {"F7", "\xF7\xBF\xBF\xBF"},
        {"E0, overlong three-byte form", "\xE0\x80\xAF"},
        {"F4 beyond U+10FFFF", "\xF4\x90\x80\x80"},
        {"surrogate", "\xED\xA0\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Utf8::DecodeFirst(c.bytes).ok);
        EXPECT_FALSE(Utf8::IsValid(c.bytes));
        const Encoding::Evidence evidence = Encoding::Survey(c.bytes);
        EXPECT_EQ(evidence.validSequences, 0u);
        EXPECT_EQ(evidence.invalidBytes, c.bytes.size());
        // Among many valid letters they are stray bytes still, not a
        // character that could tip the decision.
        EXPECT_EQ(Encoding::Decide(Encoding::SurveyFile(Repeated("ж", 64 * c.bytes.size() - 1) + c.bytes)),
                  Kind::Windows1251);
    }
}

// The corpus: Russian messages translators wrote for Debian's packages, one a
// line, with \\, \n, \r, \t and \xHH escapes (see make_russian_messages.py).
std::string Unescaped(const std::string& line)
{
    std::string out;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\\' || i + 1 == line.size()) {
            out += line[i];
            continue;
        }
        const char next = line[++i];
        if (next == 'n') out += '\n';
        else if (next == 'r') out += '\r';
        else if (next == 't') out += '\t';
        else if (next == 'x' && i + 2 < line.size()) {
            out += char(std::stoi(line.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else out += next;
    }
    return out;
}

std::vector<std::string> RussianMessages()
{
    std::ifstream in(COLORLIST_TEST_DATA_DIR "/RussianMessages.txt", std::ios::binary);
    std::vector<std::string> messages;
    for (std::string line; std::getline(in, line);) messages.push_back(Unescaped(line));
    return messages;
}

// Each message as a file of its own, in either encoding: at most one misread
// in 10,000. The messages are short (at most 16 characters above ASCII), where
// the evidence is thinnest.
TEST(Encoding, RealRussianMessagesReadRightInEitherEncoding)
{
    const std::vector<std::string> messages = RussianMessages();
    ASSERT_GE(messages.size(), 10000u);
    struct Tally {
        size_t files = 0;
        std::vector<std::string> misread;
    } utf8, windows1251;
    for (const std::string& message : messages) {
        ++utf8.files;
        if (Encoding::Decide(Encoding::SurveyFile(message)) != Kind::Utf8) utf8.misread.push_back(message);
        size_t replaced = 0;
        const std::string cp1251 = Cp1251::FromUtf8(message, &replaced);
        if (replaced > 0) continue; // a character Windows-1251 has no byte for
        ++windows1251.files;
        if (Encoding::Decide(Encoding::SurveyFile(cp1251)) != Kind::Windows1251)
            windows1251.misread.push_back(message);
    }
    for (const auto* tally : {&utf8, &windows1251}) {
        std::string shown;
        for (const std::string& m : tally->misread) shown += "\n  [" + m + "]";
        EXPECT_LE(tally->misread.size() * 10000, tally->files)
            << (tally == &utf8 ? "UTF-8" : "Windows-1251") << ": " << tally->misread.size() << " of "
            << tally->files << " misread:" << shown;
        std::cout << (tally == &utf8 ? "UTF-8" : "Windows-1251") << ": " << tally->misread.size() << " of "
                  << tally->files << " misread" << shown << "\n";
    }
}

} // namespace
