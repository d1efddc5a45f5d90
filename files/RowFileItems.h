/// \file
/// The items of a row file: where they end and how they read, shared by the
/// reading of a whole file and by the index that reads rows on demand.
#pragma once

#include "colorlist/files/Cp1251.h"
#include "colorlist/files/Utf8.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

/// @brief The parts of reading row files that its readers share.
namespace colorlist::RowFile::Items {

/// @brief A comma or a line end byte.
inline bool EndsItem(char c) { return c == ',' || c == '\n' || c == '\r'; }

// The first comma or line end at or after pos, or end. Rows are long and
// their ends few, so sixteen bytes are tested at once (compiler vector types,
// which need no platform header and become plain SIMD compares).
/// @brief Sixteen bytes tested at once.
using Bytes16 = unsigned char __attribute__((vector_size(16)));
static_assert(std::endian::native == std::endian::little, "the lowest set byte of a half comes first");

/// @brief The sixteen bytes at p.
inline Bytes16 Load16(const char* p)
{
    Bytes16 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

/// @brief c in every lane.
inline Bytes16 Splat(char c) { return Bytes16{} + static_cast<unsigned char>(c); }

/// @brief The first comma or line end at or after pos, or end.
inline size_t FindItemEnd(const char* data, size_t pos, size_t end)
{
    const Bytes16 comma = Splat(','), lf = Splat('\n'), cr = Splat('\r');
    while (end - pos >= 16) {
        const Bytes16 v = Load16(data + pos);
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

/// @brief The first c at or after pos, or end.
inline size_t FindByte(const char* data, size_t pos, size_t end, char c)
{
    const void* hit = std::memchr(data + pos, c, end - pos);
    return hit ? static_cast<size_t>(static_cast<const char*>(hit) - data) : end;
}

/// @brief The first line end at or after pos, or end.
inline size_t FindLineEnd(const char* data, size_t pos, size_t end)
{
    while (pos < end && data[pos] != '\n' && data[pos] != '\r') ++pos;
    return pos;
}

// Steps over the comma or line end at pos (a CR LF pair as one).
/// @brief Past the comma or line end at pos (a CR LF pair as one).
inline size_t SkipItemEnd(const char* data, size_t pos, size_t end)
{
    if (pos >= end) return pos;
    if (data[pos] == '\r' && pos + 1 < end && data[pos + 1] == '\n') return pos + 2;
    return pos + 1;
}


/// @brief Reads items one by one from bytes of a row file, as UTF-8 rows.
class Reader {
public:
    /// @brief Over bytes (the file, or the part of it from an item's start on),
    /// converting from UTF-8 (replacing what is not UTF-8 when replacing is
    /// set) or from Windows-1251.
    Reader(std::string_view bytes, bool utf8, bool replacing)
        : data_(bytes.data()), end_(bytes.size()), utf8_(utf8), replacing_(utf8 && replacing)
    {
    }

    /// @brief No more items.
    bool AtEnd() const { return pos_ >= end_; }
    /// @brief Goes on at offset n, where an item starts.
    void SkipPrefix(size_t n) { pos_ = n; }
    /// @brief Where the next item starts.
    size_t Position() const { return pos_; }
    /// @brief Bytes replaced by U+FFFD so far.
    uint64_t Replaced() const { return replaced_; }

    /// @brief Steps over one item as ReadItem does, without converting it.
    void SkipItem()
    {
        while (pos_ < end_ && data_[pos_] == ' ') ++pos_;
        if (pos_ < end_ && data_[pos_] == '"') {
            const size_t close = FindByte(data_, pos_ + 1, end_, '"');
            if (close >= end_) {
                pos_ = end_;
                return;
            }
            pos_ = close + 1;
        }
        pos_ = SkipItemEnd(data_, FindItemEnd(data_, pos_, end_), end_);
    }

    /// @brief Reads one item into row, which must be empty, and steps past the
    /// comma or line end after it.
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
        Assign(row, pos_, stop);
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

    // A whole item at once: converted into the scratch buffer, then copied
    // into a row string of exactly its size, one allocation per row.
    void Assign(std::string& row, size_t from, size_t to)
    {
        if (to <= from) return;
        const std::string_view text(data_ + from, to - from);
        if (replacing_) {
            scratch_.clear();
            replaced_ += Utf8::AppendReplacing(scratch_, text);
            row.assign(scratch_);
            return;
        }
        if (utf8_) {
            row.assign(text);
            return;
        }
        const size_t room = Cp1251::Utf8Room(text.size());
        if (scratch_.size() < room) scratch_.resize(std::max(room, 2 * scratch_.size()));
        row.assign(scratch_.data(), Cp1251::WriteUtf8(scratch_.data(), text));
    }

    void Append(std::string& row, size_t from, size_t to)
    {
        if (to <= from) return;
        const std::string_view text(data_ + from, to - from);
        if (replacing_)
            replaced_ += Utf8::AppendReplacing(row, text);
        else if (utf8_)
            row.append(text);
        else
            Cp1251::AppendUtf8(row, text);
    }

    const char* data_;
    size_t end_;
    size_t pos_ = 0;
    bool utf8_;
    bool replacing_;
    uint64_t replaced_ = 0;
    std::string scratch_;
};

/// @brief A quote anywhere in text.
inline bool HasQuote(std::string_view text) { return text.find('"') != std::string_view::npos; }

// Where the complete items of buffer [0, size) end, when more bytes follow:
// right after the last comma or line end whose meaning is settled (a CR as
// the last byte may be the first half of CR LF). 0 when none is.
/// @brief Where the complete items of a buffer without quotes end.
inline size_t PlainItemsEnd(const char* data, size_t size)
{
    if (size == 0) return 0;
    if (data[size - 1] == ',' || data[size - 1] == '\n') return size;
    for (size_t t = size - 1; t-- > 0;) {
        const char c = data[t];
        if (c == ',' || c == '\n') return t + 1;
        if (c == '\r') return data[t + 1] == '\n' ? t + 2 : t + 1;
    }
    return 0;
}

// The same where quotes may be: walked item by item from the start, since
// a quoted item may hold commas and line ends.
/// @brief Where the complete items of a buffer with quotes end.
inline size_t QuotedItemsEnd(const char* data, size_t size)
{
    size_t complete = 0;
    for (size_t pos = 0;;) {
        while (pos < size && data[pos] == ' ') ++pos;
        if (pos >= size) return complete;
        if (data[pos] == '"') {
            const size_t close = FindByte(data, pos + 1, size, '"');
            if (close >= size) return complete;
            pos = close + 1;
        }
        const size_t stop = FindItemEnd(data, pos, size);
        if (stop >= size || (data[stop] == '\r' && stop + 1 >= size)) return complete;
        pos = SkipItemEnd(data, stop, size);
        complete = pos;
    }
}

/// @brief Where the complete items of buffer end, when more bytes follow; 0 when none is complete.
inline size_t CompleteItemsEnd(std::string_view buffer)
{
    return HasQuote(buffer) ? QuotedItemsEnd(buffer.data(), buffer.size())
                            : PlainItemsEnd(buffer.data(), buffer.size());
}

} // namespace colorlist::RowFile::Items
