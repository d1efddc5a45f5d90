#include "files/RowFile.h"

#include "files/Cp1251.h"
#include "files/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace RowFile {

namespace {

constexpr uint64_t Ones = 0x0101010101010101ull;
constexpr uint64_t Highs = 0x8080808080808080ull;

// Nonzero when some byte of w equals the byte that `pattern` repeats.
inline uint64_t HasByte(uint64_t w, uint64_t pattern)
{
    const uint64_t x = w ^ pattern;
    return (x - Ones) & ~x & Highs;
}

bool EndsItem(char c) { return c == ',' || c == '\n' || c == '\r'; }

// The first comma or line end at or after pos, or end. Scans eight bytes at
// a time: rows are long and the ends few.
size_t FindItemEnd(const char* data, size_t pos, size_t end)
{
    while (end - pos >= 8) {
        uint64_t w;
        std::memcpy(&w, data + pos, sizeof w);
        if (HasByte(w, Ones * ',') | HasByte(w, Ones * '\n') | HasByte(w, Ones * '\r')) break;
        pos += 8;
    }
    while (pos < end && !EndsItem(data[pos])) ++pos;
    return pos;
}

size_t FindByte(const char* data, size_t pos, size_t end, char c)
{
    const void* hit = std::memchr(data + pos, c, end - pos);
    return hit ? static_cast<size_t>(static_cast<const char*>(hit) - data) : end;
}

size_t FindLineEnd(const char* data, size_t pos, size_t end)
{
    while (pos < end && data[pos] != '\n' && data[pos] != '\r') ++pos;
    return pos;
}

// Steps over the comma or line end at pos (a CR LF pair as one).
size_t SkipItemEnd(const char* data, size_t pos, size_t end)
{
    if (pos >= end) return pos;
    if (data[pos] == '\r' && pos + 1 < end && data[pos + 1] == '\n') return pos + 2;
    return pos + 1;
}

class Reader {
public:
    Reader(std::string_view bytes, bool utf8) : data_(bytes.data()), end_(bytes.size()), utf8_(utf8) {}

    bool AtEnd() const { return pos_ >= end_; }
    void SkipPrefix(size_t n) { pos_ = n; }

    // Reads one item into row and steps past the comma or line end after it.
    void ReadItem(std::string& row)
    {
        while (pos_ < end_ && data_[pos_] == ' ') ++pos_;
        if (pos_ < end_ && data_[pos_] == '"')
            ReadQuoted(row);
        else
            ReadPlain(row);
    }

private:
    void ReadPlain(std::string& row)
    {
        const size_t stop = FindItemEnd(data_, pos_, end_);
        Append(row, pos_, stop);
        pos_ = SkipItemEnd(data_, stop, end_);
    }

    void ReadQuoted(std::string& row)
    {
        const size_t first = pos_ + 1;
        const size_t close = FindByte(data_, first, end_, '"');
        size_t from = first;
        for (size_t at = FindLineEnd(data_, from, close); at < close; at = FindLineEnd(data_, from, close)) {
            Append(row, from, at);
            row += ' ';
            from = SkipItemEnd(data_, at, close);
        }
        Append(row, from, close);
        if (close >= end_) {
            pos_ = end_;
            return;
        }
        const size_t stop = FindItemEnd(data_, close + 1, end_);
        pos_ = SkipItemEnd(data_, stop, end_);
    }

    void Append(std::string& row, size_t from, size_t to) const
    {
        if (to <= from) return;
        if (utf8_)
            row.append(data_ + from, to - from);
        else
            Cp1251::AppendUtf8(row, std::string_view(data_ + from, to - from));
    }

    const char* data_;
    size_t end_;
    size_t pos_ = 0;
    bool utf8_;
};

bool StartsWithByteOrderMark(std::string_view bytes) { return bytes.substr(0, 3) == "\xEF\xBB\xBF"; }

// Rows to expect: one per line is the usual shape of a row file. Only a
// hint for reserving, so commas are not counted.
size_t ExpectedRows(std::string_view bytes)
{
    return static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
}

} // namespace

void Parse(std::string_view bytes, std::vector<std::string>& rows)
{
    // Pure ASCII reads the same either way; UTF-8 is taken only when the
    // whole file is valid, so a Windows-1251 file is never half misread.
    const bool utf8 = Utf8::IsValid(bytes);
    Reader reader(bytes, utf8);
    if (utf8 && StartsWithByteOrderMark(bytes)) reader.SkipPrefix(3);

    rows.clear();
    rows.reserve(ExpectedRows(bytes));
    rows.emplace_back();
    while (!reader.AtEnd()) {
        reader.ReadItem(rows.back());
        rows.emplace_back();
    }
    if (rows.size() > 1) rows.pop_back();
}

} // namespace RowFile
