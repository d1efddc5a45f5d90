// Any style, made from the input, written as a text report. A reader of
// its own, with the labels of the report format, reads the report back:
// seven style lines, ten lines for each used column, every line ended by
// CR LF, numbers signed decimal, truth words, type names. The bytes are the
// report in Windows-1251 with every character the code page lacks counted.
#include "FuzzCheck.h"
#include "colorlist/files/Cp1251.h"
#include "colorlist/files/StyleReport.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace colorlist;

namespace {

using KXGRID::ColumnStyle;
using KXGRID::ListStyle;

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // The label, then the value given, then CR LF.
    void Expect(std::string_view label, std::string_view value)
    {
        FUZZ_CHECK(text_.substr(pos_, label.size()) == label);
        pos_ += label.size();
        FUZZ_CHECK(text_.substr(pos_, value.size()) == value);
        pos_ += value.size();
        EndOfLine();
    }

    // The label, then a signed decimal number that reads back as value.
    void ExpectNumber(std::string_view label, long long value, std::string_view after = {})
    {
        FUZZ_CHECK(text_.substr(pos_, label.size()) == label);
        pos_ += label.size();
        long long read = 0;
        const char* begin = text_.data() + pos_;
        const auto [end, ec] = std::from_chars(begin, text_.data() + text_.size(), read);
        FUZZ_CHECK(ec == std::errc{} && read == value);
        FUZZ_CHECK(end > begin && (*begin != '0' || end == begin + 1)); // no leading zeros or plus
        pos_ += size_t(end - begin);
        FUZZ_CHECK(text_.substr(pos_, after.size()) == after);
        pos_ += after.size();
        EndOfLine();
    }

    void ExpectTruth(std::string_view label, int16_t value) { Expect(label, value != 0 ? "True" : "False"); }

    bool AtEnd() const { return pos_ == text_.size(); }

private:
    void EndOfLine()
    {
        FUZZ_CHECK(text_.substr(pos_, 2) == "\r\n");
        pos_ += 2;
    }

    std::string_view text_;
    size_t pos_ = 0;
};

const char* TypeName(uint8_t flag)
{
    switch (flag) {
    case 0: return "строка";
    case 1: return "десятичное число";
    case 2: return "шестнадцатиричное число";
    case 3: return "двоичное число";
    case 4: return "восьмеричное число";
    default: return "";
    }
}

int16_t Truth(FuzzedDataProvider& in)
{
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: return 0;
    case 1: return -1;
    default: return in.ConsumeIntegral<int16_t>();
    }
}

ListStyle StyleFrom(FuzzedDataProvider& in)
{
    ListStyle s;
    // Every used column costs ten report lines, and the same code: a few
    // columns are enough, and the fuzzer stays fast.
    const uint8_t anyCount = in.ConsumeIntegral<uint8_t>();
    s.ColsCount = uint8_t(anyCount % 13);
    s.GridLineStep = in.ConsumeIntegral<uint8_t>();
    s.GridBackColor = in.ConsumeIntegral<int32_t>();
    s.HdrBackColor = in.ConsumeIntegral<int32_t>();
    s.SelectionBackColor = in.ConsumeIntegral<int32_t>();
    s.Line1_Color = in.ConsumeIntegral<int32_t>();
    s.Line2_Color = in.ConsumeIntegral<int32_t>();
    // Few columns are filled in from the input; the rest keep one pattern,
    // so that long reports cost little input.
    const size_t filled = in.ConsumeIntegralInRange<size_t>(0, 8);
    for (size_t i = 0; i < KXGRID::ColumnEntries; ++i) {
        ColumnStyle& c = s.Columns[i];
        if (i >= filled) {
            c = s.Columns[i % (filled ? filled : 1)];
            continue;
        }
        c.SubRow = Truth(in);
        c.ForeColor = in.ConsumeIntegral<int32_t>();
        c.Bold = Truth(in);
        c.Italic = Truth(in);
        c.UnderLine = Truth(in);
        c.LeftBracket = in.ConsumeRandomLengthString(64);
        c.RightBracket = in.ConsumeRandomLengthString(64);
        c.TabStop = in.ConsumeIntegral<int32_t>();
        c.TypeFlag = in.ConsumeIntegral<uint8_t>();
    }
    return s;
}

void ReadBack(const std::string& text, const ListStyle& s)
{
    Reader r(text);
    r.ExpectNumber("Всего колонок (ColsCount) = ", s.ColsCount);
    r.ExpectNumber("Шаг горизонтальной линии (GridLineStep) = ", s.GridLineStep);
    r.ExpectNumber("Цвет фона таблицы (GridBackColor) = ", s.GridBackColor);
    r.ExpectNumber("Цвет фона первой колонки (HdrBackColor) = ", s.HdrBackColor);
    r.ExpectNumber("Цвет фона выделенного элемента (SelectionBackColor) = ", s.SelectionBackColor);
    r.ExpectNumber("Цвет верхней разделительной линии (Line1_Color) = ", s.Line1_Color);
    r.ExpectNumber("Цвет нижней разделительной линии (Line2_Color) = ", s.Line2_Color);
    for (int i = 0; i < s.ColsCount; ++i) {
        const ColumnStyle& c = s.Columns[size_t(i)];
        r.ExpectNumber("[Колонка ", i, "]");
        r.ExpectTruth("В новой строке (SubRow) = ", c.SubRow);
        r.ExpectNumber("Цвет шрифта (ForeColor) = ", c.ForeColor);
        r.ExpectTruth("Полужирный (Bold) = ", c.Bold);
        r.ExpectTruth("Курсив (Italic) = ", c.Italic);
        r.ExpectTruth("Подчёркнутый (UnderLine) = ", c.UnderLine);
        r.Expect("Надпись слева (LeftBracket) = ", c.LeftBracket);
        r.Expect("Надпись справа (RightBracket) = ", c.RightBracket);
        r.ExpectNumber("Позиция по горизонтали от края (TabStop) = ", c.TabStop);
        r.ExpectNumber("Тип отображения (TypeFlag) = ", c.TypeFlag, std::string(" = ") + TypeName(c.TypeFlag));
    }
    FUZZ_CHECK(r.AtEnd());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const ListStyle style = StyleFrom(in);

    const std::string text = StyleReport::Text(style);
    ReadBack(text, style);

    size_t replaced = size_t(-1);
    const std::string bytes = StyleReport::Bytes(style, &replaced);
    size_t expectedReplaced = size_t(-1);
    FUZZ_CHECK(bytes == Cp1251::FromUtf8(text, &expectedReplaced));
    FUZZ_CHECK(replaced == expectedReplaced);
    // The labels are all in the code page: only the texts can cost a "?".
    size_t textsReplaced = 0;
    for (int i = 0; i < style.ColsCount; ++i) {
        size_t r = 0;
        Cp1251::FromUtf8(style.Columns[size_t(i)].LeftBracket, &r);
        textsReplaced += r;
        Cp1251::FromUtf8(style.Columns[size_t(i)].RightBracket, &r);
        textsReplaced += r;
    }
    FUZZ_CHECK(replaced == textsReplaced);
    if (replaced == 0) FUZZ_CHECK(Cp1251::ToUtf8(bytes) == text);
    return 0;
}
