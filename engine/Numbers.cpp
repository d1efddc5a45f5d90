#include "colorlist/engine/Numbers.h"

#include "colorlist/engine/Rounding.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace colorlist::KXGRID {

namespace {

// Walks a text as if every blank, tab and line feed had been removed first,
// without copying it: the reader runs for every visible numeric column on
// every redraw.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) { skipBlanks(); }

    bool atEnd() const { return at_ >= text_.size(); }
    char peek() const { return atEnd() ? '\0' : text_[at_]; }
    void next()
    {
        ++at_;
        skipBlanks();
    }

private:
    void skipBlanks()
    {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n'))
            ++at_;
    }

    std::string_view text_;
    size_t at_ = 0;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return 99;
}

// &H and &O integers. A value that fits in 16 bits is a signed 16-bit
// number (&HFFFF is -1), a larger one a signed 32-bit number. Digits that
// would carry the value past 32 bits are not read: the number ends before
// them, as it ends before any other character that cannot continue it.
double ReadPrefixedInteger(Cursor& c, unsigned base)
{
    uint32_t value = 0;
    for (int d = DigitValue(c.peek()); d < int(base); d = DigitValue(c.peek())) {
        const uint64_t grown = uint64_t(value) * base + unsigned(d);
        if (grown > 0xFFFFFFFFu)
            break;
        value = uint32_t(grown);
        c.next();
    }
    if (value <= 0xFFFFu)
        return double(int16_t(uint16_t(value)));
    return double(int32_t(value));
}

// An exponent beyond this already over- or underflows every double, so
// longer exponent digit strings are clamped to it.
constexpr int ExponentLimit = 100000;

double ReadDecimal(Cursor& c)
{
    // The number is rebuilt in the form from_chars reads, which also makes
    // the reading independent of the user's locale.
    std::string canonical;
    if (c.peek() == '+' || c.peek() == '-') {
        if (c.peek() == '-')
            canonical += '-';
        c.next();
    }
    std::string intDigits, fracDigits;
    while (IsDigit(c.peek())) {
        intDigits += c.peek();
        c.next();
    }
    if (c.peek() == '.') {
        c.next();
        while (IsDigit(c.peek())) {
            fracDigits += c.peek();
            c.next();
        }
    }
    if (intDigits.empty() && fracDigits.empty())
        return 0.0;

    // The exponent counts only when digits follow the letter and its sign.
    int exponent = 0;
    const char letter = c.peek();
    if (letter == 'E' || letter == 'e' || letter == 'D' || letter == 'd') {
        Cursor probe = c;
        probe.next();
        bool negative = false;
        if (probe.peek() == '+' || probe.peek() == '-') {
            negative = probe.peek() == '-';
            probe.next();
        }
        if (IsDigit(probe.peek())) {
            while (IsDigit(probe.peek())) {
                if (exponent < ExponentLimit)
                    exponent = exponent * 10 + (probe.peek() - '0');
                probe.next();
            }
            if (negative)
                exponent = -exponent;
            c = probe;
        }
    }

    canonical += intDigits.empty() ? std::string("0") : intDigits;
    canonical += '.';
    canonical += fracDigits.empty() ? std::string("0") : fracDigits;
    canonical += 'e';
    canonical += std::to_string(exponent);

    double value = 0.0;
    const auto [end, ec] = std::from_chars(canonical.data(), canonical.data() + canonical.size(), value);
    (void)end;
    if (ec == std::errc::result_out_of_range) {
        // Too large for a double reads as infinity, too small as zero.
        const size_t firstNonZero = intDigits.find_first_not_of('0');
        long magnitude;
        if (firstNonZero != std::string::npos)
            magnitude = long(intDigits.size() - firstNonZero) - 1 + exponent;
        else
            magnitude = -long(fracDigits.find_first_not_of('0')) - 1 + exponent;
        const bool negative = canonical.front() == '-';
        if (magnitude > 0)
            value = negative ? -std::numeric_limits<double>::infinity()
                             : std::numeric_limits<double>::infinity();
        else
            value = negative ? -0.0 : 0.0;
    }
    return value;
}

std::string UnsignedText(uint32_t value, int base, bool upper)
{
    char buffer[40];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, base);
    (void)ec;
    std::string text(buffer, end);
    if (upper)
        for (char& ch : text)
            if (ch >= 'a' && ch <= 'f')
                ch = char(ch - 'a' + 'A');
    return text;
}

// Negative values show their 32-bit two's complement: eight hexadecimal or
// eleven octal digits, because the sign bit is the top bit.
std::string HexText(int32_t n) { return UnsignedText(uint32_t(n), 16, true); }
std::string OctalText(int32_t n) { return UnsignedText(uint32_t(n), 8, false); }

int32_t IntegerFrom(std::string_view part) { return RoundToInt32(ReadNumber(part)); }

} // namespace

double ReadNumber(std::string_view text)
{
    Cursor c(text);
    if (c.peek() == '&') {
        c.next();
        const char kind = c.peek();
        if (kind == 'H' || kind == 'h') {
            c.next();
            return ReadPrefixedInteger(c, 16);
        }
        if (kind == 'O' || kind == 'o') {
            c.next();
            return ReadPrefixedInteger(c, 8);
        }
        return 0.0;
    }
    return ReadDecimal(c);
}

std::string ToBinary(int32_t n)
{
    if (n == 0)
        return "0";
    std::string digits(32, '0');
    const uint32_t bits = uint32_t(n);
    for (unsigned b = 0; b <= 30; ++b)
        if (bits & (1u << b))
            digits[31 - b] = '1';
    if (n < 0)
        digits[0] = '1';
    return digits.substr(digits.find('1'));
}

// Exponent form is used from 10^15 on and below 10^-4: 0.0001 is written
// ".0001", 0.00001 "1E-05". That is where a general format of 15 digits
// switches, so every shown digit is significant and no text grows longer
// than the 15 digits plus sign, point and exponent.
std::string DecimalText(double n)
{
    if (std::isnan(n))
        return "NaN";
    if (std::isinf(n))
        return n < 0 ? "-Inf" : "Inf";
    if (n == 0.0)
        return "0"; // also -0

    // Rounding to 15 significant digits first decides the exponent: 999999999999999.9
    // becomes 1E+15.
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, n, std::chars_format::scientific, 14);
    (void)ec;
    const std::string_view sci(buffer, size_t(end - buffer));
    const bool negative = sci.front() == '-';
    const size_t e = sci.find('e');
    std::string digits;
    for (char ch : sci.substr(negative ? 1 : 0, e - (negative ? 1 : 0)))
        if (ch != '.')
            digits += ch;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    int exponent = 0;
    std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exponent);

    std::string text = negative ? "-" : "";
    if (exponent >= 15 || exponent < -4) {
        text += digits[0];
        if (digits.size() > 1) {
            text += '.';
            text += digits.substr(1);
        }
        text += exponent < 0 ? "E-" : "E+";
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10)
            text += '0';
        text += std::to_string(magnitude);
    } else if (exponent >= 0) {
        const size_t whole = size_t(exponent) + 1;
        if (digits.size() <= whole) {
            text += digits;
            text.append(whole - digits.size(), '0');
        } else {
            text += digits.substr(0, whole);
            text += '.';
            text += digits.substr(whole);
        }
    } else {
        text += '.';
        text.append(size_t(-exponent - 1), '0');
        text += digits;
    }
    return text;
}

std::string ValueText(std::string_view part, uint8_t TypeFlag)
{
    switch (TypeFlag) {
    case 0:
        return std::string(part);
    case 1:
        return DecimalText(ReadNumber(part));
    case 2:
        return HexText(IntegerFrom(part));
    case 3:
        return ToBinary(IntegerFrom(part));
    case 4:
        return OctalText(IntegerFrom(part));
    default:
        return {};
    }
}

} // namespace colorlist::KXGRID
