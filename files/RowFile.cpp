#include "files/RowFile.h"

#include "files/Cp1251.h"
#include "files/Utf8.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace RowFile {

namespace {

bool EndsItem(char c) { return c == ',' || c == '\n' || c == '\r'; }

// The first comma or line end at or after pos, or end. Rows are long and
// their ends few, so sixteen bytes are tested at once (compiler vector types,
// which need no platform header and become plain SIMD compares).
using Bytes16 = unsigned char __attribute__((vector_size(16)));
static_assert(std::endian::native == std::endian::little, "the lowest set byte of a half comes first");

size_t FindItemEnd(const char* data, size_t pos, size_t end)
{
    const Bytes16 comma = Bytes16{} + static_cast<unsigned char>(',');
    const Bytes16 lf = Bytes16{} + static_cast<unsigned char>('\n');
    const Bytes16 cr = Bytes16{} + static_cast<unsigned char>('\r');
    while (end - pos >= 16) {
        Bytes16 v;
        std::memcpy(&v, data + pos, sizeof v);
        const auto hit = (v == comma) | (v == lf) | (v == cr);
        uint64_t halves[2];
        std::memcpy(halves, &hit, sizeof halves);
        if (halves[0]) return pos + static_cast<size_t>(__builtin_ctzll(halves[0]) / 8);
        if (halves[1]) return pos + 8 + static_cast<size_t>(__builtin_ctzll(halves[1]) / 8);
        pos += 16;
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

} // namespace

void Parse(std::string_view bytes, std::vector<std::string>& rows)
{
    // Pure ASCII reads the same either way; UTF-8 is taken only when the
    // whole file is valid, so a Windows-1251 file is never half misread.
    const bool utf8 = Utf8::IsValid(bytes);
    Reader reader(bytes, utf8);
    if (utf8 && StartsWithByteOrderMark(bytes)) reader.SkipPrefix(3);

    // No reserve from a line count: counting first cost more than the
    // list's growth copies that it saved.
    rows.clear();
    rows.emplace_back();
    while (!reader.AtEnd()) {
        reader.ReadItem(rows.back());
        rows.emplace_back();
    }
    if (rows.size() > 1) rows.pop_back();
}

} // namespace RowFile
