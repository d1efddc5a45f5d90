// Any text given to the number reader behind the column display. The
// three whole-number forms show one and the same 32-bit value, so each must
// read back to what the others show; the decimal form is a plain number.
#include "FuzzCheck.h"
#include "colorlist/engine/Numbers.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace colorlist;

namespace {

// The 32-bit value written in the given base, or -1 for a malformed text.
int64_t ReadBack(const std::string& digits, int base, size_t maxDigits)
{
    if (digits.empty() || digits.size() > maxDigits) return -1;
    if (digits.size() > 1 && digits[0] == '0') return -1;
    uint64_t v = 0;
    for (const char c : digits) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return -1;
        if (d >= base) return -1;
        v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
    }
    if (v > 0xFFFFFFFFull) return -1;
    return static_cast<int64_t>(v);
}

bool IsDecimalText(const std::string& s)
{
    if (s.empty() || s.size() > 32) return false;
    for (const char c : s)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'E')) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view part(reinterpret_cast<const char*>(data), size);

    FUZZ_CHECK(KXGRID::ValueText(part, 0) == part);
    for (int flag = 5; flag < 256; flag += 50) FUZZ_CHECK(KXGRID::ValueText(part, static_cast<uint8_t>(flag)).empty());

    const double n = KXGRID::ReadNumber(part);
    const std::string decimal = KXGRID::ValueText(part, 1);
    if (std::isfinite(n)) FUZZ_CHECK(IsDecimalText(decimal));

    const int64_t hex = ReadBack(KXGRID::ValueText(part, 2), 16, 8);
    const int64_t binary = ReadBack(KXGRID::ValueText(part, 3), 2, 32);
    const int64_t octal = ReadBack(KXGRID::ValueText(part, 4), 8, 11);
    FUZZ_CHECK(hex >= 0 && binary >= 0 && octal >= 0);
    FUZZ_CHECK(hex == binary && binary == octal);
    FUZZ_CHECK(KXGRID::ToBinary(static_cast<int32_t>(static_cast<uint32_t>(hex))) == KXGRID::ValueText(part, 3));
    return 0;
}
