#include "colorlist/files/StyleFile.h"

#include "colorlist/files/Cp1251.h"

#include <limits>

namespace colorlist::StyleFile {

namespace {

using KXGRID::ColumnStyle;
using KXGRID::ListStyle;

constexpr size_t MaxTextBytes = std::numeric_limits<uint16_t>::max();
constexpr size_t FixedEntryBytes = 21;
constexpr size_t TailBytes = 22;
constexpr size_t SmallestFile = FixedEntryBytes * KXGRID::ColumnEntries + TailBytes;
static_assert(SmallestFile == SmallestRecordBytes);
static_assert(LargestRecordBytes == SmallestFile + 2 * KXGRID::ColumnEntries * MaxTextBytes);

class Writer {
public:
    explicit Writer(std::vector<uint8_t>& out) : out_(out) {}

    void U8(uint8_t v) { out_.push_back(v); }
    void I16(int16_t v) { Unsigned(static_cast<uint16_t>(v), 2); }
    void I32(int32_t v) { Unsigned(static_cast<uint32_t>(v), 4); }

    // A length field holds at most 65535 bytes: a longer text is cut there
    // (one byte is one character in the code page) and the characters cut
    // off are counted with the replaced ones, so the caller can warn.
    void Text(const std::string& utf8, size_t& replaced, size_t& cut)
    {
        size_t unmapped = 0;
        std::string bytes = Cp1251::FromUtf8(utf8, &unmapped);
        replaced += unmapped;
        if (bytes.size() > MaxTextBytes) {
            cut += bytes.size() - MaxTextBytes;
            bytes.resize(MaxTextBytes);
        }
        Unsigned(static_cast<uint32_t>(bytes.size()), 2);
        out_.insert(out_.end(), bytes.begin(), bytes.end());
    }

private:
    void Unsigned(uint32_t v, int bytes)
    {
        for (int i = 0; i < bytes; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }

    std::vector<uint8_t>& out_;
};

void WriteColumn(Writer& w, const ColumnStyle& c, size_t& replaced, size_t& cut)
{
    w.I16(c.SubRow);
    w.I32(c.ForeColor);
    w.I16(c.Bold);
    w.I16(c.Italic);
    w.I16(c.UnderLine);
    w.Text(c.LeftBracket, replaced, cut);
    w.Text(c.RightBracket, replaced, cut);
    w.I32(c.TabStop);
    w.U8(c.TypeFlag);
}

// Reads front to back; the first field that does not fit stops the reading.
// Every such cut means the same to the user, the file ends before the
// record does, and gets the same reason: only the numbers differ.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool Failed() const { return failed_; }
    // The record with empty texts, and the texts whose lengths were read.
    size_t LeastRecordSize() const { return SmallestFile + textBytes_; }

    uint8_t U8() { return static_cast<uint8_t>(Unsigned(1)); }
    int16_t I16() { return static_cast<int16_t>(Unsigned(2)); }
    int32_t I32() { return static_cast<int32_t>(Unsigned(4)); }

    std::string Text()
    {
        const auto length = static_cast<size_t>(Unsigned(2));
        if (Failed()) return {};
        textBytes_ += length;
        if (size_ - pos_ < length) {
            failed_ = true;
            return {};
        }
        const auto* p = reinterpret_cast<const char*>(data_ + pos_);
        pos_ += length;
        return Cp1251::ToUtf8(std::string_view(p, length));
    }

private:
    uint32_t Unsigned(int bytes)
    {
        if (Failed()) return 0;
        if (size_ - pos_ < static_cast<size_t>(bytes)) {
            failed_ = true;
            return 0;
        }
        uint32_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(data_[pos_ + i]) << (8 * i);
        pos_ += static_cast<size_t>(bytes);
        return v;
    }

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    size_t textBytes_ = 0;
    bool failed_ = false;
};

ColumnStyle ReadColumn(Reader& r)
{
    ColumnStyle c;
    c.SubRow = r.I16();
    c.ForeColor = r.I32();
    c.Bold = r.I16();
    c.Italic = r.I16();
    c.UnderLine = r.I16();
    c.LeftBracket = r.Text();
    c.RightBracket = r.Text();
    c.TabStop = r.I32();
    c.TypeFlag = r.U8();
    return c;
}

// Upper case of the ASCII letters only: ".CTS" is ASCII, and no other
// letter may count as one of its letters.
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string_view TrimSpaces(std::string_view s)
{
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// The byte offset where the last n characters of a UTF-8 text begin, or
// npos when the text has fewer characters.
size_t StartOfLastCharacters(std::string_view s, int n)
{
    size_t i = s.size();
    while (n > 0) {
        if (i == 0) return std::string_view::npos;
        --i;
        while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0u) == 0x80u) --i;
        --n;
    }
    return i;
}

std::string Bytes(size_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

} // namespace

std::vector<uint8_t> Encode(const ListStyle& style, size_t* replaced, size_t* cut)
{
    std::vector<uint8_t> out;
    out.reserve(SmallestFile + 64);
    Writer w(out);
    size_t unmapped = 0;
    size_t cutOff = 0;
    for (const ColumnStyle& c : style.Columns) WriteColumn(w, c, unmapped, cutOff);
    w.U8(style.ColsCount);
    w.I32(style.GridBackColor);
    w.I32(style.HdrBackColor);
    w.I32(style.SelectionBackColor);
    w.I32(style.Line1_Color);
    w.I32(style.Line2_Color);
    w.U8(style.GridLineStep);
    if (cut)
        *cut = cutOff;
    else
        unmapped += cutOff;
    if (replaced) *replaced = unmapped;
    return out;
}

DecodeResult Decode(const uint8_t* data, size_t size)
{
    Reader r(data, size);
    ListStyle style;
    for (int i = 0; i < KXGRID::ColumnEntries && !r.Failed(); ++i)
        style.Columns[static_cast<size_t>(i)] = ReadColumn(r);
    style.ColsCount = r.U8();
    style.GridBackColor = r.I32();
    style.HdrBackColor = r.I32();
    style.SelectionBackColor = r.I32();
    style.Line1_Color = r.I32();
    style.Line2_Color = r.I32();
    style.GridLineStep = r.U8();

    DecodeResult result;
    result.fileBytes = size;
    if (r.Failed()) {
        result.error = DecodeError::EndsBeforeRecord;
        result.leastRecordBytes = r.LeastRecordSize();
    } else {
        result.style = std::move(style);
    }
    return result;
}

std::string DefaultText(const DecodeResult& result)
{
    switch (result.error) {
    case DecodeError::None:
        return {};
    case DecodeError::EndsBeforeRecord:
        return "the file ends before the style record does (it holds " + Bytes(result.fileBytes) +
               ", the record takes at least " + Bytes(result.leastRecordBytes) + ")";
    }
    return {};
}

bool IsStyleFileName(std::string_view name)
{
    const std::string_view trimmed = TrimSpaces(name);
    const size_t start = StartOfLastCharacters(trimmed, 4);
    if (start == std::string_view::npos) return false;
    const std::string_view last = trimmed.substr(start);
    if (last.size() != 4) return false;
    std::string upper;
    for (const char c : last) upper += AsciiUpper(c);
    return upper == ".CTS";
}

} // namespace colorlist::StyleFile
