/*
 * Turns a ListStyle into labelled text, one line per field. Text writes the table-wide values
 * first, then a ten-line block for each column below ColsCount, all gathered in one Lines object
 * whose string it hands over at the end. Bytes converts that same text, so both forms hold the
 * same lines.
 */
#include "colorlist/files/StyleReport.h"

#include "colorlist/files/Cp1251.h"

#include <array>
#include <string>
#include <utility>

namespace colorlist::StyleReport {

namespace {

using KXGRID::ColumnStyle;
using KXGRID::ListStyle;

constexpr const char* LineEnd = "\r\n";

// The record holds -1 for true, but a loaded file may hold any value; the
// drawing takes every nonzero value as true, and so does the report.
const char* TruthText(int16_t value) { return value != 0 ? "True" : "False"; }

std::string TypeName(uint8_t flag)
{
    // The flag is the index here; 5 and above give an empty name, so a TypeFlag of 7 is reported
    // as "7 = ".
    static const std::array<const char*, 5> names = {
        "строка", "десятичное число", "шестнадцатиричное число", "двоичное число", "восьмеричное число",
    };
    return flag < names.size() ? names[flag] : "";
}

class Lines {
public:
    void Add(const char* label, const std::string& value) { text_.append(label).append(value).append(LineEnd); }
    // Integer fields widen to this overload, so a one-byte value prints as a number, not as a
    // character.
    void Add(const char* label, long long value) { Add(label, std::to_string(value)); }
    std::string Take() { return std::move(text_); }

private:
    std::string text_;
};

void AddColumn(Lines& lines, int index, const ColumnStyle& c)
{
    // The label comes first, so the closing bracket travels with the value: index 0 gives
    // "[Колонка 0]".
    lines.Add("[Колонка ", std::to_string(index) + "]");
    lines.Add("В новой строке (SubRow) = ", TruthText(c.SubRow));
    lines.Add("Цвет шрифта (ForeColor) = ", c.ForeColor);
    lines.Add("Полужирный (Bold) = ", TruthText(c.Bold));
    lines.Add("Курсив (Italic) = ", TruthText(c.Italic));
    lines.Add("Подчёркнутый (UnderLine) = ", TruthText(c.UnderLine));
    lines.Add("Надпись слева (LeftBracket) = ", c.LeftBracket);
    lines.Add("Надпись справа (RightBracket) = ", c.RightBracket);
    lines.Add("Позиция по горизонтали от края (TabStop) = ", c.TabStop);
    lines.Add("Тип отображения (TypeFlag) = ", std::to_string(c.TypeFlag) + " = " + TypeName(c.TypeFlag));
}

} // namespace

std::string Text(const ListStyle& style)
{
    Lines lines;
    lines.Add("Всего колонок (ColsCount) = ", style.ColsCount);
    lines.Add("Шаг горизонтальной линии (GridLineStep) = ", style.GridLineStep);
    lines.Add("Цвет фона таблицы (GridBackColor) = ", style.GridBackColor);
    lines.Add("Цвет фона первой колонки (HdrBackColor) = ", style.HdrBackColor);
    lines.Add("Цвет фона выделенного элемента (SelectionBackColor) = ", style.SelectionBackColor);
    lines.Add("Цвет верхней разделительной линии (Line1_Color) = ", style.Line1_Color);
    lines.Add("Цвет нижней разделительной линии (Line2_Color) = ", style.Line2_Color);
    // A ColsCount read from a style file is one byte, so i stays below the 256 column entries; 0
    // writes no block.
    for (int i = 0; i < style.ColsCount; ++i) AddColumn(lines, i, style.Columns[static_cast<size_t>(i)]);
    return lines.Take();
}

std::string Bytes(const ListStyle& style, size_t* replaced)
{
    // The code page holds every character of the labels, so only the bracket texts can add to
    // replaced.
    return Cp1251::FromUtf8(Text(style), replaced);
}

} // namespace colorlist::StyleReport
