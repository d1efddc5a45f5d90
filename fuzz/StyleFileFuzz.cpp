// Any bytes given to the style file reader: it must never read out of
// bounds, and a record it accepts must write back to exactly the bytes it
// came from (texts go 1251 -> UTF-8 -> 1251, which loses nothing).
#include "FuzzCheck.h"
#include "colorlist/files/StyleFile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace colorlist;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const StyleFile::DecodeResult decoded = StyleFile::Decode(data, size);
    FUZZ_CHECK(decoded.style.has_value() == (decoded.error == StyleFile::DecodeError::None));
    if (!decoded.style) return 0;

    size_t replaced = 1;
    const std::vector<uint8_t> again = StyleFile::Encode(*decoded.style, &replaced);
    FUZZ_CHECK(replaced == 0);
    FUZZ_CHECK(again.size() <= size);
    FUZZ_CHECK(std::memcmp(again.data(), data, again.size()) == 0);

    const StyleFile::DecodeResult twice = StyleFile::Decode(again.data(), again.size());
    FUZZ_CHECK(twice.style && *twice.style == *decoded.style);
    return 0;
}
