#include "PrintAnswer.h"

#include "engine/Rounding.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace PrintAnswer {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t SkipDigits(std::string_view s, size_t i)
{
    while (i < s.size() && IsDigit(s[i]))
        ++i;
    return i;
}

// Length of the longest number at the start of s (no sign): digits with an
// optional fraction, then an optional exponent that has digits of its own.
size_t NumberLength(std::string_view s)
{
    size_t i = SkipDigits(s, 0);
    bool digits = i > 0;
    if (i < s.size() && s[i] == '.') {
        const size_t afterPoint = SkipDigits(s, i + 1);
        digits = digits || afterPoint > i + 1;
        i = afterPoint;
    }
    if (!digits)
        return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t e = i + 1;
        if (e < s.size() && (s[e] == '+' || s[e] == '-'))
            ++e;
        const size_t afterExponent = SkipDigits(s, e);
        if (afterExponent > e)
            i = afterExponent;
    }
    return i;
}

bool HasNegativeExponent(std::string_view number)
{
    const size_t e = number.find_first_of("eE");
    return e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-';
}

} // namespace

int32_t PageCount(std::string_view answer)
{
    size_t i = 0;
    while (i < answer.size() && (answer[i] == ' ' || answer[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < answer.size() && (answer[i] == '+' || answer[i] == '-')) {
        negative = answer[i] == '-';
        ++i;
    }
    const std::string_view rest = answer.substr(i);
    const std::string_view number = rest.substr(0, NumberLength(rest));
    if (number.empty())
        return 0;

    double value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    if (ec == std::errc::result_out_of_range)
        value = HasNegativeExponent(number) ? 0.0 : std::numeric_limits<double>::infinity();
    return KXGRID::RoundToInt32(negative ? -value : value);
}

} // namespace PrintAnswer
