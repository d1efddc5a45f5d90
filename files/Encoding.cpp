#include "colorlist/files/Encoding.h"

#include "colorlist/files/Cp1251.h"
#include "colorlist/files/Utf8.h"

#include <bit>
#include <bitset>
#include <cstring>
#include <string>

namespace colorlist::Encoding {

namespace {

constexpr uint64_t HighBits = 0x8080808080808080ull;

// Characters that Windows-1251 holds above ASCII (its unassigned byte,
// read as the control U+0098, aside): what Russian text in UTF-8 is made of.
bool IsUsual(char32_t code)
{
    if (code < 0xA0u) return false;
    std::string text;
    Utf8::Append(text, code);
    return Cp1251::FirstCharCode(text) >= 0x80;
}

// IsUsual of every code point of a two-byte form, looked up once.
const std::bitset<0x800>& UsualTwoByte()
{
    static const std::bitset<0x800> usual = [] {
        std::bitset<0x800> bits;
        for (char32_t code = 0x80; code < 0x800; ++code) bits[code] = IsUsual(code);
        return bits;
    }();
    return usual;
}

// The second byte of a two-byte sequence that, read as Windows-1251, is an
// opening quote mark. Run into the word before it, a space lost in typing
// ("ООО«Ромашка»"), it is the one symbol Russian text puts right after a
// capital letter. A closing quote after a capital ("«ТОР»") needs an opening
// one before it, which is a stray byte unless it too follows a capital.
bool IsQuoteAfterCapital(unsigned char second) { return second == 0xABu; }

} // namespace

Evidence& Evidence::operator+=(const Evidence& other)
{
    validSequences += other.validSequences;
    usualCharacters += other.usualCharacters;
    tellingSequences += other.tellingSequences;
    invalidBytes += other.invalidBytes;
    byteOrderMark = byteOrderMark || other.byteOrderMark;
    return *this;
}

bool StartsWithByteOrderMark(std::string_view text) { return text.substr(0, 3) == "\xEF\xBB\xBF"; }

namespace {

// Sequence by sequence from the start of text, until at least least bytes
// are surveyed or the text ends; returns where it stopped, between two
// sequences. For what the sixteen-byte check leaves: where a text breaks
// the shape of UTF-8, and its last few bytes.
size_t SurveyEach(std::string_view text, size_t least, Evidence& evidence)
{
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    size_t i = 0;
    while (i < size && i < least) {
        // Most of a row file is ASCII: skip it a word at a time.
        while (size - i >= 8) {
            uint64_t w;
            std::memcpy(&w, data + i, sizeof w);
            if (w & HighBits) break;
            i += 8;
        }
        if (i >= size) break;
        const unsigned char lead = data[i];
        if (lead < 0x80u) {
            ++i;
        } else if (lead < 0xC2u) {
            // A continuation byte with no lead, or the lead of an overlong form.
            ++evidence.invalidBytes;
            ++i;
        } else if (lead < 0xE0u) {
            // Two-byte forms, Cyrillic among them, decided here: most
            // non-ASCII bytes of a Russian file, in either encoding, end up
            // in this branch.
            if (i + 1 < size && (data[i + 1] & 0xC0u) == 0x80u) {
                ++evidence.validSequences;
                const char32_t code = static_cast<char32_t>(((lead & 0x1Fu) << 6) | (data[i + 1] & 0x3Fu));
                if (UsualTwoByte()[code]) {
                    ++evidence.usualCharacters;
                    if (!IsQuoteAfterCapital(data[i + 1])) ++evidence.tellingSequences;
                }
                i += 2;
            } else {
                ++evidence.invalidBytes;
                ++i;
            }
        } else {
            const Utf8::Char c = Utf8::DecodeFirst(text.substr(i));
            if (c.ok) {
                ++evidence.validSequences;
                ++evidence.tellingSequences; // a small letter and two or three symbols
                if (IsUsual(c.code)) ++evidence.usualCharacters;
            } else {
                ++evidence.invalidBytes;
            }
            i += c.length;
        }
    }
    return i;
}

// Sixteen bytes at a time. A run of valid UTF-8 is told by its shape alone:
// every byte that continues a sequence follows a lead that asks for it, no
// byte is one that never occurs (C0, C1, F5 and up), and the second byte of
// a three- or four-byte form keeps within the limits against overlong forms,
// surrogates and code points past U+10FFFF. Each sequence is counted at its
// last byte, so that where the check fails, the sequences not yet counted
// begin at most three bytes back; from there they are counted sequence by
// sequence for a stretch, and then wide again.
using Bytes16 = unsigned char __attribute__((vector_size(16)));
using Lanes16 = signed char __attribute__((vector_size(16)));

Bytes16 Load16(const unsigned char* p)
{
    Bytes16 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

Bytes16 Splat(unsigned char c) { return Bytes16{} + c; }

bool AnyLane(Lanes16 lanes)
{
    uint64_t halves[2];
    std::memcpy(halves, &lanes, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

bool AnyHighByte(Bytes16 v)
{
    uint64_t halves[2];
    std::memcpy(halves, &v, sizeof halves);
    return ((halves[0] | halves[1]) & HighBits) != 0;
}

// Each lane counted up to 255 times at most before it is summed.
uint64_t SumLanes(Bytes16 counts)
{
    unsigned char lanes[16];
    std::memcpy(lanes, &counts, sizeof lanes);
    uint64_t sum = 0;
    for (const unsigned char n : lanes) sum += n;
    return sum;
}

// The bytes one, two and three places before each lane of the block at
// data + at; the text's first block has ASCII before it, as if its start were
// a line's.
struct Before {
    Bytes16 one, two, three;
};

Before BytesBefore(const unsigned char* data, size_t at)
{
    if (at >= 3) return {Load16(data + at - 1), Load16(data + at - 2), Load16(data + at - 3)};
    // Blocks start 16 bytes apart: this is the first.
    unsigned char padded[19] = {};
    std::memcpy(padded + 3, data, 16);
    return {Load16(padded + 2), Load16(padded + 1), Load16(padded)};
}

// True when no lane of v breaks the shape of valid UTF-8.
bool ShapedLikeUtf8(Bytes16 v, const Before& b)
{
    const Lanes16 continues = (v & Splat(0xC0u)) == Splat(0x80u);
    const Lanes16 asked = (b.one >= Splat(0xC0u)) | (b.two >= Splat(0xE0u)) | (b.three >= Splat(0xF0u));
    const Lanes16 never = (v == Splat(0xC0u)) | (v == Splat(0xC1u)) | (v >= Splat(0xF5u));
    const Lanes16 outOfLimits = ((b.one == Splat(0xE0u)) & (v < Splat(0xA0u))) |
                                ((b.one == Splat(0xEDu)) & (v > Splat(0x9Fu))) |
                                ((b.one == Splat(0xF0u)) & (v < Splat(0x90u))) |
                                ((b.one == Splat(0xF4u)) & (v > Splat(0x8Fu)));
    return !AnyLane((continues != asked) | never | outOfLimits);
}

// The sequences whose last byte a lane of a valid block holds, and which of
// them are characters Windows-1251 holds and tell UTF-8. The Russian letters
// А-я (D0 90 to D1 8F) are nearly all of a Russian file's and are told in
// bulk; every other sequence is looked at one by one.
struct BlockCounts {
    Lanes16 ends, usual, telling, others;
};

BlockCounts CountBlock(Bytes16 v, const Before& b)
{
    const Lanes16 twoByte = (b.one >= Splat(0xC0u)) & (b.one < Splat(0xE0u));
    const Lanes16 ends = twoByte | ((b.two >= Splat(0xE0u)) & (b.two < Splat(0xF0u))) | (b.three >= Splat(0xF0u));
    const Lanes16 letters = ((b.one == Splat(0xD0u)) & (v >= Splat(0x90u))) | ((b.one == Splat(0xD1u)) & (v < Splat(0x90u)));
    const Lanes16 quoteMark = (b.one == Splat(0xD0u)) & (v == Splat(0xABu));
    return {ends, letters, letters & ~quoteMark, ends & ~letters};
}

// Adds what a sequence that is not one of the letters counts, its last byte
// in lane i.
void CountOther(Evidence& evidence, Bytes16 v, const Before& b, int i)
{
    const unsigned char last = v[i], one = b.one[i], two = b.two[i], three = b.three[i];
    if (one >= 0xC0u && one < 0xE0u) {
        const char32_t code = static_cast<char32_t>(((one & 0x1Fu) << 6) | (last & 0x3Fu));
        if (UsualTwoByte()[code]) {
            ++evidence.usualCharacters;
            if (!IsQuoteAfterCapital(last)) ++evidence.tellingSequences;
        }
        return;
    }
    const char32_t code =
        two >= 0xE0u && two < 0xF0u
            ? static_cast<char32_t>(((two & 0x0Fu) << 12) | ((one & 0x3Fu) << 6) | (last & 0x3Fu))
            : static_cast<char32_t>(((three & 0x07u) << 18) | ((two & 0x3Fu) << 12) | ((one & 0x3Fu) << 6) | (last & 0x3Fu));
    ++evidence.tellingSequences;
    if (IsUsual(code)) ++evidence.usualCharacters;
}

void CountOthers(Evidence& evidence, Bytes16 v, const Before& b, Lanes16 others)
{
    if (!AnyLane(others)) return;
    for (int i = 0; i < 16; ++i)
        if (others[i]) CountOther(evidence, v, b, i);
}

// Where the sequences not yet counted begin, when the bytes before at are
// valid UTF-8: at a lead one to three bytes back that asks for more bytes
// than it has before at, else at at.
size_t PendingStart(const unsigned char* data, size_t at)
{
    if (at >= 1 && data[at - 1] >= 0xC0u) return at - 1;
    if (at >= 2 && data[at - 2] >= 0xE0u) return at - 2;
    if (at >= 3 && data[at - 3] >= 0xF0u) return at - 3;
    return at;
}

// The larger of each lane.
Bytes16 Larger(Bytes16 a, Bytes16 b) { return a > b ? a : b; }

// A block of ASCII and Russian letters only, as most of a Russian file is,
// is told with fewer tests than one with other sequences: its counts are
// added and true returned. False leaves the block to CountBlock.
bool CountLettersBlock(Bytes16 v, const Before& b, Bytes16& ends, Bytes16& usual, Bytes16& telling)
{
    const Lanes16 lead = b.one >= Splat(0xC0u);
    const Lanes16 continues = (v & Splat(0xC0u)) == Splat(0x80u);
    const Lanes16 letters = ((b.one == Splat(0xD0u)) & (v >= Splat(0x90u))) | ((b.one == Splat(0xD1u)) & (v < Splat(0x90u)));
    // Continuations only after leads, every lead a letter's, and no three-
    // or four-byte lead (whose continuations would pass for letters').
    const Lanes16 other = (continues != lead) | (lead & ~letters) | (Larger(v, b.three) >= Splat(0xE0u));
    if (AnyLane(other)) return false;
    const Lanes16 quoteMark = (b.one == Splat(0xD0u)) & (v == Splat(0xABu));
    // A lane that holds counts as -1, which subtracted adds one.
    ends -= std::bit_cast<Bytes16>(lead);
    usual -= std::bit_cast<Bytes16>(letters);
    telling -= std::bit_cast<Bytes16>(letters & ~quoteMark);
    return true;
}

// Surveys text sixteen bytes at a time from its start, until a block breaks
// the shape of UTF-8 or fewer than sixteen bytes are left; returns where the
// sequences it has not counted begin.
size_t SurveyWide(std::string_view text, Evidence& evidence)
{
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    bool previousAscii = true;
    size_t at = 0;
    bool valid = true;
    while (valid && size - at >= 16) {
        Bytes16 ends{}, usual{}, telling{};
        for (int blocks = 0; blocks < 255 && size - at >= 16; ++blocks, at += 16) {
            const Bytes16 v = Load16(data + at);
            const bool ascii = !AnyHighByte(v);
            if (ascii && previousAscii) continue;
            const Before b = BytesBefore(data, at);
            previousAscii = ascii;
            if (CountLettersBlock(v, b, ends, usual, telling)) continue;
            valid = ShapedLikeUtf8(v, b);
            if (!valid) break;
            const BlockCounts counts = CountBlock(v, b);
            ends -= std::bit_cast<Bytes16>(counts.ends);
            usual -= std::bit_cast<Bytes16>(counts.usual);
            telling -= std::bit_cast<Bytes16>(counts.telling);
            CountOthers(evidence, v, b, counts.others);
        }
        evidence.validSequences += SumLanes(ends);
        evidence.usualCharacters += SumLanes(usual);
        evidence.tellingSequences += SumLanes(telling);
    }
    return PendingStart(data, at);
}

// Bytes surveyed one by one where the wide check fails, before it is tried
// again: enough to get past the block that failed.
constexpr size_t OneByOneStretch = 64;

} // namespace

// Wide where the text is valid UTF-8, one by one elsewhere. Each wide stretch
// starts between two sequences, where nothing before it changes how the rest
// reads, as if the text began there.
Evidence Survey(std::string_view text)
{
    Evidence evidence;
    for (size_t at = 0; at < text.size();) {
        at += SurveyWide(text.substr(at), evidence);
        at += SurveyEach(text.substr(at), OneByOneStretch, evidence);
    }
    return evidence;
}

Evidence SurveyFile(std::string_view text)
{
    const bool mark = StartsWithByteOrderMark(text);
    Evidence evidence = Survey(mark ? text.substr(3) : text);
    evidence.byteOrderMark = mark;
    return evidence;
}

bool DecidedWhatever(const Evidence& evidence, uint64_t bytesLeft)
{
    if (evidence.byteOrderMark) return true;
    // Every two bytes left could at best be one more valid sequence.
    const uint64_t mostValid = evidence.validSequences + bytesLeft / 2;
    return evidence.invalidBytes * ValidPerInvalid > mostValid;
}

Kind Decide(const Evidence& evidence)
{
    if (evidence.byteOrderMark) return Kind::Utf8;
    const bool nearlyAllValid = evidence.invalidBytes * ValidPerInvalid <= evidence.validSequences;
    const bool enough =
        evidence.usualCharacters >= UsualNeeded || evidence.tellingSequences >= TellingNeeded;
    return nearlyAllValid && enough ? Kind::Utf8 : Kind::Windows1251;
}

} // namespace colorlist::Encoding
