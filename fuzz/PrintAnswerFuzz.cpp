// Any answer to "Количество страниц:". The page count must be the number at
// the start of the answer as the C library's strtod reads it, limited to the
// plain decimal notation the prompt accepts (no hexadecimal, no "inf" or
// "nan", only blanks and tabs before it), rounded half to even and held in
// the signed 32-bit range. What follows the number never matters.
#include "FuzzCheck.h"
#include "app/PrintAnswer.h"

#include <cerrno>
#include <cfenv>
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace {

bool IsDecimalNumberText(std::string_view s)
{
    for (const char c : s)
        if (!(c >= '0' && c <= '9') && c != '.' && c != 'e' && c != 'E' && c != '+' && c != '-') return false;
    return true;
}

int32_t Saturated(double v)
{
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

int32_t Expected(std::string_view answer)
{
    size_t i = 0;
    while (i < answer.size() && (answer[i] == ' ' || answer[i] == '\t')) ++i;
    // strtod would skip other white space and read past a NUL never.
    std::string rest(answer.substr(i));
    if (rest.empty() || std::strchr(" \t\n\v\f\r", rest[0]) || rest[0] == '\0') return 0;
    const size_t nul = rest.find('\0');
    if (nul != std::string::npos) rest.resize(nul);
    // Hexadecimal reads as the "0" before the x.
    const size_t x = rest.find_first_of("xX");
    if (x != std::string::npos) {
        const std::string head = rest.substr(0, x);
        if (head == "0" || head == "+0" || head == "-0") return 0;
    }
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(rest.c_str(), &end);
    const std::string_view used(rest.c_str(), size_t(end - rest.c_str()));
    if (used.empty()) return 0;
    const std::string_view unsignedPart = (used[0] == '+' || used[0] == '-') ? used.substr(1) : used;
    if (!IsDecimalNumberText(unsignedPart)) return 0; // inf, nan
    std::fesetround(FE_TONEAREST);
    return Saturated(std::nearbyint(value));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::setlocale(LC_ALL, "C");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view answer(reinterpret_cast<const char*>(data), size);
    const int32_t pages = PrintAnswer::PageCount(answer);
    FUZZ_CHECK(pages == Expected(answer));

    // A word after the number changes nothing, and neither do blanks before it.
    FUZZ_CHECK(PrintAnswer::PageCount(std::string(answer) + "\x01pages") == pages);
    FUZZ_CHECK(PrintAnswer::PageCount(" \t" + std::string(answer)) == pages);
    return 0;
}
