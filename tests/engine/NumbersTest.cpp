/*
 * Checks the conversions between typed text and numbers. ReadNumber takes a double from the start
 * of a text, DecimalText writes a double back, ToBinary writes the bits of a 32-bit integer, and
 * ValueText is expected to give the same results from a text and a flag that picks the form. Most
 * tests walk a table of inputs and expected texts and name the failing input in the message. The
 * tests share only the helper for runs of ones; the locale test alone changes process-wide state,
 * and it restores that before checking.
 */
#include "colorlist/engine/Numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace colorlist;

using namespace KXGRID;

namespace {

// One input with its expected texts; decimal, hex, binary and octal stand in the order of flags 1
// to 4.
struct FormsCase {
    std::string part;
    std::string decimal, hex, binary, octal;
};

std::string Ones(size_t n) { return std::string(n, '1'); }

} // namespace

TEST(ValueText, ShowsEachPartInTheFourNumberForms)
{
    // Halves round to the even neighbour before the integer forms are written: 2.5 gives 2, 3.5
    // gives 4 and 0.5 gives 0. Negatives show their 32-bit two's complement, so -2 is FFFFFFFE.
    const std::vector<FormsCase> cases = {
        {"12abc", "12", "C", "1100", "14"},
        {"abc", "0", "0", "0", "0"},
        {"", "0", "0", "0", "0"},
        {"0.5", ".5", "0", "0", "0"},
        {"1,5", "1", "1", "1", "1"},
        {"&H1F", "31", "1F", "11111", "37"},
        {"-1", "-1", "FFFFFFFF", Ones(32), "37777777777"},
        {"-2", "-2", "FFFFFFFE", Ones(31) + "0", "37777777776"},
        {"1e3", "1000", "3E8", "1111101000", "1750"},
        {"1d3", "1000", "3E8", "1111101000", "1750"},
        {" 4 \t2\n ", "42", "2A", "101010", "52"},
        {"2.5", "2.5", "2", "10", "2"},
        {"3.5", "3.5", "4", "100", "4"},
        {"2147483647", "2147483647", "7FFFFFFF", Ones(31), "17777777777"},
        {"-2147483648", "-2147483648", "80000000", "1" + std::string(31, '0'), "20000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("part \"" + c.part + "\"");
        // Flag 0 must return the text untouched, blanks and letters included, even where no number
        // can be read from it.
        EXPECT_EQ(ValueText(c.part, 0), c.part);
        EXPECT_EQ(ValueText(c.part, 1), c.decimal);
        EXPECT_EQ(ValueText(c.part, 2), c.hex);
        EXPECT_EQ(ValueText(c.part, 3), c.binary);
        EXPECT_EQ(ValueText(c.part, 4), c.octal);
        // An int counter prints as a number in the failure message; a uint8_t would be streamed as
        // a character.
        for (int flag : {5, 6, 255})
            EXPECT_EQ(ValueText(c.part, uint8_t(flag)), "") << "flag " << flag;
    }
}

TEST(ReadNumber, ReadsTheLongestLeadingNumber)
{
    struct Case {
        std::string text;
        double value;
    };
    // A hex or octal value that fits 16 bits is read as signed 16-bit: &HFFFF is -1, while &H10000
    // needs more bits and stays 65536. In the last row an eleventh octal 7 would need 33 bits, so
    // ten digits are read.
    const std::vector<Case> cases = {
        {"+7", 7},
        {"-.25x", -0.25},
        {"5.", 5},
        {"1.2.3", 1.2},
        {"1e", 1},         // a letter without exponent digits ends the number
        {"1e+", 1},
        {"2E-2", 0.02},
        {"2D+2", 200},
        {"1 e 2", 100},    // blanks inside the exponent are removed too
        {"- 3", -3},
        {"--3", 0},
        {"+-3", 0},
        {".", 0},
        {"-", 0},
        {"e5", 0},
        {"12,75", 12},
        {"\t\n ", 0},
        {"1\r2", 1},       // carriage return is not a blank here
        {"&HFFFF", -1},
        {"&H8000", -32768},
        {"&H7FFF", 32767},
        {"&H10000", 65536},
        {"&HFFFFFFFF", -1},
        {"&H80000000", -2147483648.0},
        {"&hff", 255},
        {"&H1FG", 31},
        {"& H 1F", 31},
        {"&O17", 15},
        {"&o177777", -1},
        {"&O8", 0},
        {"&H", 0},
        {"&X12", 0},
        {"-&H1", 0},
        // Digits past 32 bits are not read: the number ends before them.
        {"&H123456789", double(int32_t(0x12345678))},
        {"&O77777777777", double(int32_t(07777777777))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadNumber(c.text), c.value) << "text \"" << c.text << "\"";
}

TEST(ReadNumber, BeyondTheDoubleRangeGivesInfinityOrZero)
{
    EXPECT_EQ(ReadNumber("1e999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ReadNumber("-1e999"), -std::numeric_limits<double>::infinity());
    // The exponent's own digits overflow a signed 64-bit integer, yet the result must still be
    // infinity.
    EXPECT_EQ(ReadNumber("1e99999999999999999999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ReadNumber("1e-999"), 0.0);
    EXPECT_EQ(ReadNumber("0.0001e-400"), 0.0);
    EXPECT_EQ(ReadNumber("0e999"), 0.0);
    // 400 nines are about 1e400, so e-50 still leaves about 1e350, beyond the double range. In the
    // next line the digits alone would overflow too, but e-399 brings the value back to 1.11, so
    // digits and exponent must be weighed together.
    EXPECT_EQ(ReadNumber(std::string(400, '9') + "e-50"), std::numeric_limits<double>::infinity());
    EXPECT_DOUBLE_EQ(ReadNumber(std::string(400, '1') + "e-399"), 1.1111111111111111);
}

TEST(DecimalText, GeneralNotationWithFifteenDigits)
{
    struct Case {
        double value;
        std::string text;
    };
    // Fixed notation holds from 0.0001 up to below 1E+15, judged after rounding to 15 digits. A
    // zero before the point is dropped, the exponent has at least two digits, and -0.0 loses its
    // sign.
    const std::vector<Case> cases = {
        {12, "12"},
        {12.5, "12.5"},
        {0.5, ".5"},
        {-0.25, "-.25"},
        {-0.0, "0"},
        {1e15, "1E+15"},
        {-1e15, "-1E+15"},
        {1.5e20, "1.5E+20"},
        {1.5e200, "1.5E+200"},
        {999999999999999, "999999999999999"},
        {999999999999999.9, "1E+15"},     // rounding to 15 digits reaches the switch
        {123456789012345678.0, "1.23456789012346E+17"},
        {0.1 + 0.2, ".3"},                // 15 digits hide the binary residue
        {1.0 / 3.0, ".333333333333333"},
        {-2.0 / 3.0, "-.666666666666667"},
        {100, "100"},
        {1e14, "100000000000000"},
        {0.001, ".001"},
        {0.0001, ".0001"},                // the last magnitude without exponent
        {0.00001, "1E-05"},
        {-0.000012, "-1.2E-05"},
        {1e-20, "1E-20"},
        {2.5e-300, "2.5E-300"},
        {std::numeric_limits<double>::max(), "1.79769313486232E+308"},
        {std::numeric_limits<double>::infinity(), "Inf"},
        {-std::numeric_limits<double>::infinity(), "-Inf"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecimalText(c.value), c.text) << "value " << c.value;
}

TEST(DecimalText, IgnoresTheUserLocale)
{
    // A locale with a decimal comma, if the machine has one; the texts must
    // not change either way.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // The name is copied because a later setlocale call may overwrite the storage behind the
    // returned pointer.
    const std::string saved = previous ? previous : "C";
    for (const char* name : {"ru_RU.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_ALL, name))
            break;
    const std::string text = DecimalText(12.5);
    const std::string small = DecimalText(2.5e-7);
    // A reader bound to a decimal-comma locale would stop at the point and return 3.
    const double read = ReadNumber("3.25");
    // Restored before the checks, so that messages and later tests run under the earlier locale.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(text, "12.5");
    EXPECT_EQ(small, "2.5E-07");
    EXPECT_EQ(read, 3.25);
}

TEST(ValueText, IntegerFormsSaturateOutsideThe32BitRange)
{
    struct Case {
        std::string part;
        std::string hex, binary, octal;
    };
    // Values above the range clamp to 31 ones, those below it to a one and 31 zeros. Rounding
    // still applies near the edge: 2147483646.5 goes to the even 2147483646, which ends in 0.
    const std::string max31 = Ones(31);
    const std::string min32 = "1" + std::string(31, '0');
    const std::vector<Case> cases = {
        {"2147483648", "7FFFFFFF", max31, "17777777777"},
        {"1e300", "7FFFFFFF", max31, "17777777777"},
        {"1e999", "7FFFFFFF", max31, "17777777777"},
        {"-2147483649", "80000000", min32, "20000000000"},
        {"-1e999", "80000000", min32, "20000000000"},
        {"2147483646.5", "7FFFFFFE", Ones(30) + "0", "17777777776"},
        {"-2.5", "FFFFFFFE", Ones(31) + "0", "37777777776"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("part \"" + c.part + "\"");
        EXPECT_EQ(ValueText(c.part, 2), c.hex);
        EXPECT_EQ(ValueText(c.part, 3), c.binary);
        EXPECT_EQ(ValueText(c.part, 4), c.octal);
    }
    // The decimal form is not clamped to 32 bits, so an overflowing text shows as infinity.
    EXPECT_EQ(ValueText("1e999", 1), "Inf");
    EXPECT_EQ(ValueText("-1e999", 1), "-Inf");
}

TEST(ToBinary, WritesPositivesShortAndNegativesInFull)
{
    struct Case {
        int32_t n;
        std::string text;
    };
    // Positives drop leading zeros, so 5 is 101; negatives fill 32 digits, so -0x40000000, with
    // the bits of C0000000, is 11 and 30 zeros.
    const std::vector<Case> cases = {
        {0, "0"},
        {1, "1"},
        {2, "10"},
        {5, "101"},
        {0x40000000, "1" + std::string(30, '0')},
        {std::numeric_limits<int32_t>::max(), Ones(31)},
        {-1, Ones(32)},
        {std::numeric_limits<int32_t>::min(), "1" + std::string(31, '0')},
        {-0x40000000, "11" + std::string(30, '0')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToBinary(c.n), c.text) << "n " << c.n;
}
