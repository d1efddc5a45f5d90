// Fuzz target: any style, any rows, drawn, hit-tested, highlighted, moved
// by keys and the wheel, and printed, on the raster fakes.
//
// Input layout:
//   - When the bytes start with a whole binary style record, that record is
//     the style and the bytes after it feed the rest.
//   - Otherwise a compact description builds the style field by field (see
//     BuildStyle), so that short inputs reach every kind of style quickly.
//   - Then a few control bytes (separator, scroll value, row repetition,
//     points, keys, print range) and the remaining bytes as rows, cut at
//     0xFE.
//
// A style record is about 5.4 kB: a fuzzer rarely grows one by chance, so the
// seed corpus carries a few.

#include "colorlist/control/ColorList.h"
#include "colorlist/engine/KXGRID.h"
#include "colorlist/files/StyleFile.h"
#include "tests/support/FakeSurface.h"
#include "colorlist/engine/StyleTesting.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace colorlist;

namespace {

// Reads the fuzz input front to back; past the end every read gives 0.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool AtEnd() const { return pos_ >= size_; }
    size_t Left() const { return AtEnd() ? 0 : size_ - pos_; }
    const uint8_t* Here() const { return data_ + pos_; }
    void Skip(size_t n) { pos_ = std::min(size_, pos_ + n); }

    uint8_t U8() { return AtEnd() ? 0 : data_[pos_++]; }
    int16_t I16() { return int16_t(uint16_t(U8() | (unsigned(U8()) << 8))); }
    int32_t I32()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(U8()) << (8 * i);
        return int32_t(v);
    }
    std::string Text(size_t maxLength)
    {
        const size_t n = std::min<size_t>(U8() % (maxLength + 1), Left());
        std::string s(reinterpret_cast<const char*>(Here()), n);
        Skip(n);
        return s;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// Length of the style record at the front of the bytes, or 0 when they do
// not hold a whole one. Decode reads the same layout; this only tells where
// the bytes after the record begin.
size_t RecordLength(const uint8_t* data, size_t size)
{
    size_t pos = 0;
    for (int column = 0; column < KXGRID::ColumnEntries; ++column) {
        for (int text = 0; text < 2; ++text) {
            const size_t lengthAt = pos + (text == 0 ? 12 : 0);
            if (lengthAt + 2 > size)
                return 0;
            const size_t n = size_t(data[lengthAt]) | (size_t(data[lengthAt + 1]) << 8);
            pos = lengthAt + 2 + n;
        }
        pos += 5; // TabStop and TypeFlag
        if (pos > size)
            return 0;
    }
    pos += 22;
    return pos <= size ? pos : 0;
}

// The values that break arithmetic most often, picked by a selector byte.
int32_t Extreme(uint8_t selector, int32_t other)
{
    switch (selector % 8) {
    case 0: return 0;
    case 1: return INT32_MIN;
    case 2: return INT32_MAX;
    case 3: return -1;
    case 4: return 1;
    case 5: return int32_t(selector) - 128;
    default: return other;
    }
}

int16_t Truth(uint8_t selector)
{
    static constexpr int16_t values[] = {0, -1, 1, 0x7FFF, INT16_MIN, -2, 0, -1};
    return values[selector % 8];
}

KXGRID::Color ColorFrom(uint8_t b) { return KXGRID::Color(uint32_t(b) * 0x010101u); }

// Compact style: ColsCount, GridLineStep, five colour bytes, the number of
// described column entries, then per entry a flag byte, a TypeFlag, a tab
// stop selector (+ 4 bytes) and two short bracket texts. Entries after the
// described ones repeat the last described one, so 255 columns that all
// start a new line take a few bytes only.
KXGRID::ListStyle BuildStyle(Bytes& in)
{
    KXGRID::ListStyle style;
    style.ColsCount = in.U8();
    style.GridLineStep = in.U8();
    style.GridBackColor = ColorFrom(in.U8());
    style.HdrBackColor = ColorFrom(in.U8());
    style.SelectionBackColor = ColorFrom(in.U8());
    style.Line1_Color = ColorFrom(in.U8());
    style.Line2_Color = ColorFrom(in.U8());
    const int described = in.U8() % 9;
    KXGRID::ColumnStyle last;
    for (int i = 0; i < KXGRID::ColumnEntries; ++i) {
        KXGRID::ColumnStyle& column = style.Columns[size_t(i)];
        if (i < described) {
            const uint8_t flags = in.U8();
            column.SubRow = Truth(flags);
            column.Bold = Truth(uint8_t(flags >> 3));
            column.Italic = int16_t(flags & 0x40 ? -1 : 0);
            column.UnderLine = int16_t(flags & 0x80 ? -1 : 0);
            column.ForeColor = ColorFrom(flags);
            column.TypeFlag = in.U8();
            const uint8_t tab = in.U8();
            column.TabStop = Extreme(tab, tab % 8 == 7 ? in.I32() : int32_t(tab) * 3);
            column.LeftBracket = in.Text(6);
            column.RightBracket = in.Text(6);
            last = column;
        } else {
            column = last;
            // Spread the repeated tab stops so that boundaries differ.
            if (last.TabStop > 0 && last.TabStop < 100000)
                column.TabStop = last.TabStop + i * 4;
        }
    }
    return style;
}

std::vector<std::string> RowsFrom(Bytes& in, size_t repeat)
{
    std::vector<std::string> rows;
    std::string current;
    while (!in.AtEnd() && rows.size() < 64) {
        const uint8_t b = in.U8();
        if (b == 0xFE) {
            rows.push_back(current);
            current.clear();
        } else {
            current.push_back(char(b));
        }
    }
    if (!current.empty() || rows.empty())
        rows.push_back(current);
    const size_t distinct = rows.size();
    for (size_t i = distinct; i < distinct * repeat; ++i)
        rows.push_back(rows[i % distinct]);
    return rows;
}

// Everything a user and a program can do to one list in one style.
void Exercise(int32_t style, std::vector<std::string>& rows, const std::string& separator, int32_t v,
              const std::vector<int32_t>& points, const std::vector<uint8_t>& keys, int32_t topItem,
              int32_t rowsCount)
{
    fakes::FakeSurface surface(120, 80);
    surface.ScaleMode(KXGRID::ScalePixels);
    fakes::FakeScrollBar bar;
    fakes::FakePrinter printer(3000, 2400, 195, 2.4f);
    KXGRID::SetPrinter(&printer);

    KXGRID::ClearList(surface, style);
    KXGRID::DrawList(v, rows, separator, style, surface);
    for (int32_t p : points) {
        (void)KXGRID::ItemAt(surface, p, rows, style, v, KXGRID::True16);
        (void)KXGRID::ItemAt(surface, p, rows, style, v, KXGRID::False16);
        (void)KXGRID::ColumnAt(p, style);
        (void)KXGRID::BoundaryAt(p, style);
        (void)KXGRID::HighlightAt(surface, p, rows, separator, style, v);
    }
    (void)KXGRID::TopItemFor(style, v);
    (void)KXGRID::StepCount(style, v);

    bar.max = KXGRID::StepCount(style, int32_t(rows.size()) - 1).value_or(0);
    int32_t slot = 0;
    for (uint8_t k : keys)
        KXGRID::MoveByKey(surface, bar, k & 1 ? KXGRID::VK_DOWN : KXGRID::VK_UP, slot, rows, separator,
                          style);

    int32_t pages = 1 + (rowsCount & 1), top = topItem;
    KXGRID::PrintListPages(pages, top, style, rows, separator);
    KXGRID::PrintRange(topItem, rows, separator, style, rowsCount);

    // The same through the control, with the owner changing the rows in
    // between, as a program may.
    {
        ColorList list;
        list.ColsSeparator(separator);
        list.SetObjects(surface, bar);
        list.SetArray(rows);
        list.CurrentStyle(style);
        list.Start();
        list.List_MouseWheel(true);
        list.Refresh();
        for (size_t i = 0; i < points.size(); ++i) {
            const auto f = float(points[i]);
            surface.events->OnMouseMove(int16_t(i % 3 == 2 ? 1 : 0), 0, f, f);
            surface.events->OnMouseUp(1, 0, f, float(points[points.size() - 1 - i]));
        }
        for (uint8_t k : keys) {
            if (k & 2)
                surface.Wheel(k & 1 ? -120 : 120);
            else
                surface.events->OnKeyDown(int16_t(k % 4 == 0 ? k : (k & 1 ? KXGRID::VK_DOWN : KXGRID::VK_UP)), 0);
            surface.events->OnKeyPress(k & 4 ? 13 : 32);
        }
        if (!keys.empty() && keys[0] & 8 && rows.size() > 1)
            rows.resize(rows.size() / 2);
        surface.Resize(int(keys.size() % 5) * 40, 60);
        bar.DragThumb(v);
        int32_t one = topItem, count = rowsCount;
        list.PrintPages(one);
        list.PrintLines(one, count);
        list.List_MouseWheel(false);
    }
    KXGRID::SetPrinter(nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static unsigned runs = 0;
    // The table only grows; a fresh one now and then keeps memory bounded.
    if (++runs % 1000 == 0)
        KXGRID::ResetStylesForTesting();
    // As at program start, so that a run depends on its input alone.
    KXGRID::HighlightItem = 0;
    KXGRID::HighlightSlot = 0;

    Bytes in(data, size);
    const auto decoded = StyleFile::Decode(data, size);
    const size_t record = RecordLength(data, size);
    // The reader takes exactly the whole records, and explains every refusal.
    if (decoded.style.has_value() != (record > 0) || (!decoded.style && StyleFile::DefaultText(decoded).empty()))
        std::abort();
    if (decoded.style) {
        KXGRID::AddStyleRecord(*decoded.style);
        in.Skip(record);
    } else {
        KXGRID::AddStyleRecord(BuildStyle(in));
    }
    const int32_t style = KXGRID::StylesCount() - 1;

    const uint8_t sepByte = in.U8();
    const std::string separator = sepByte == 0 ? std::string() : sepByte < 4 ? std::string("\x1b\x1b", sepByte % 2 + 1)
                                                                             : std::string(1, char(sepByte));
    const uint8_t vSelector = in.U8();
    const int32_t v = Extreme(vSelector, vSelector % 8 == 7 ? in.I32() : int32_t(vSelector % 16));
    const size_t repeat = 1 + in.U8() % 32;
    std::vector<int32_t> points = {-1, 0, 13, 14, 26, 79, 80, INT32_MAX, INT32_MIN};
    for (int i = 0, n = in.U8() % 6; i < n; ++i)
        points.push_back(in.I16());
    std::vector<uint8_t> keys;
    for (int i = 0, n = in.U8() % 24; i < n; ++i)
        keys.push_back(in.U8());
    const uint8_t topSelector = in.U8();
    const int32_t topItem = Extreme(topSelector, int32_t(topSelector % 40));
    const uint8_t countSelector = in.U8();
    const int32_t rowsCount = Extreme(countSelector, int32_t(countSelector % 40));
    std::vector<std::string> rows = RowsFrom(in, repeat);

    Exercise(style, rows, separator, v, points, keys, topItem, rowsCount);
    return 0;
}
