// Any bytes given to the row file reader, in both encodings: the bytes as
// they come (UTF-8 when valid) and the same bytes forced to be read as
// Windows-1251 by a trailing byte that is never valid UTF-8.
#include "FuzzCheck.h"
#include "files/RowFile.h"
#include "files/Utf8.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

size_t ItemEnds(std::string_view bytes)
{
    return static_cast<size_t>(std::count_if(bytes.begin(), bytes.end(),
                                             [](char c) { return c == ',' || c == '\n' || c == '\r'; }));
}

void CheckRows(std::string_view bytes, const std::vector<std::string>& rows)
{
    FUZZ_CHECK(!rows.empty());
    FUZZ_CHECK(rows.size() <= ItemEnds(bytes) + 1);
    for (const std::string& row : rows) {
        FUZZ_CHECK(row.find_first_of("\r\n") == std::string::npos);
        FUZZ_CHECK(Utf8::IsValid(row));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> rows = {"old"};
    RowFile::Parse(bytes, rows);
    CheckRows(bytes, rows);

    size_t total = 0;
    for (const std::string& row : rows) total += row.size();
    if (Utf8::IsValid(bytes)) FUZZ_CHECK(total <= size);

    std::string forced(bytes);
    forced += '\xFF';
    RowFile::Parse(forced, rows);
    CheckRows(forced, rows);
    // Every byte becomes at most a three-byte character.
    total = 0;
    for (const std::string& row : rows) total += row.size();
    FUZZ_CHECK(total <= 3 * forced.size());
    return 0;
}
