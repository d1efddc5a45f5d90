#include "PrintAnswer.h"

#include "colorlist/engine/Rounding.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

using namespace colorlist;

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

// The decimal order of magnitude of a number that is no double: whether it
// lies beyond the largest one or below the smallest is told by its digits and
// its exponent together ("1" and 400 zeros with "e-1" is still huge).
int64_t DecimalOrder(std::string_view number)
{
    const size_t e = std::min(number.find_first_of("eE"), number.size());
    const std::string_view mantissa = number.substr(0, e);
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos)
        return std::numeric_limits<int32_t>::min(); // all zeros: nothing to overflow
    int64_t order = first < point ? int64_t(point - first) - 1 : -int64_t(first - point);
    int64_t exponent = 0;
    bool negative = false;
    for (size_t i = e + 1; i < number.size(); ++i) {
        if (number[i] == '-' || number[i] == '+') {
            negative = number[i] == '-';
            continue;
        }
        // Past a billion the exponent decides alone; it stays far from overflow.
        exponent = std::min<int64_t>(exponent * 10 + (number[i] - '0'), 1'000'000'000);
    }
    return order + (negative ? -exponent : exponent);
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
        value = DecimalOrder(number) < 0 ? 0.0 : std::numeric_limits<double>::infinity();
    return KXGRID::RoundToInt32(negative ? -value : value);
}

} // namespace PrintAnswer
