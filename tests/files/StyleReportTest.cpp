#include "colorlist/files/StyleReport.h"

#include "DemoStyleRecords.h"
#include "colorlist/files/Cp1251.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace colorlist;

namespace {

using KXGRID::ListStyle;

// Splits at CR LF and insists that the text ends with one.
std::vector<std::string> ReportLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t from = 0;
    while (from < text.size()) {
        const size_t end = text.find("\r\n", from);
        if (end == std::string::npos) {
            // ADD_FAILURE does not leave the function, so the break is needed: npos + 2 wraps
            // round to 1 and the loop would never end.
            ADD_FAILURE() << "last line has no CR LF: " << text.substr(from);
            break;
        }
        lines.push_back(text.substr(from, end - from));
        from = end + 2;
    }
    return lines;
}

TEST(StyleReport, DemoStyle2ListsTheStyleAndItsThreeColumns)
{
    const auto lines = ReportLines(StyleReport::Text(DemoStyleRecords::Style2()));
    // 7 + 3 * 10 lines. ASSERT stops the test here, since the checks below index the vector.
    ASSERT_EQ(lines.size(), 37u);
    const std::vector<std::string> expected = {
        "Всего колонок (ColsCount) = 3",
        "Шаг горизонтальной линии (GridLineStep) = 4",
        "Цвет фона таблицы (GridBackColor) = 8421376",
        "Цвет фона первой колонки (HdrBackColor) = 8421376",
        "Цвет фона выделенного элемента (SelectionBackColor) = 32768",
        "Цвет верхней разделительной линии (Line1_Color) = 8388608",
        "Цвет нижней разделительной линии (Line2_Color) = 16776960",
        "[Колонка 0]",
        "В новой строке (SubRow) = False",
        "Цвет шрифта (ForeColor) = 65280",
        "Полужирный (Bold) = True",
        "Курсив (Italic) = False",
        "Подчёркнутый (UnderLine) = False",
        "Надпись слева (LeftBracket) = ",
        "Надпись справа (RightBracket) = ",
        "Позиция по горизонтали от края (TabStop) = 5",
        "Тип отображения (TypeFlag) = 0 = строка",
        "[Колонка 1]",
        "В новой строке (SubRow) = False",
        "Цвет шрифта (ForeColor) = 16776960",
        "Полужирный (Bold) = False",
        "Курсив (Italic) = True",
    };
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
    // Column 2 begins at 7 + 10 * 2 = 27; its underline is 5 lines on, its tab stop 8.
    EXPECT_EQ(lines[27], "[Колонка 2]");
    EXPECT_EQ(lines[32], "Подчёркнутый (UnderLine) = True");
    EXPECT_EQ(lines[35], "Позиция по горизонтали от края (TabStop) = 230");
}

TEST(StyleReport, ListsOnlyTheUsedColumns)
{
    ListStyle none = DemoStyleRecords::Style2();
    // The column entries stay filled, yet only the 7 style lines remain: the count decides, not
    // the contents.
    none.ColsCount = 0;
    EXPECT_EQ(ReportLines(StyleReport::Text(none)).size(), 7u);

    ListStyle all;
    // With the count at 255 the last column listed is 254, although the record has a 256th entry.
    all.ColsCount = 255;
    const auto lines = ReportLines(StyleReport::Text(all));
    ASSERT_EQ(lines.size(), 7u + 10u * 255u);
    EXPECT_EQ(lines[7 + 10 * 254], "[Колонка 254]");
}

TEST(StyleReport, ValuesAreWrittenAsStored)
{
    ListStyle s;
    s.ColsCount = 1;
    // Five colours that differ, so that each line must show its own field.
    s.GridBackColor = static_cast<KXGRID::Color>(0x80000005); // a system colour
    // The report shows this in decimal: 1 * 65536 + 2 * 256 + 3 = 66051.
    s.HdrBackColor = 0x010203;
    s.SelectionBackColor = 0x040506;
    s.Line1_Color = 0x070809;
    s.Line2_Color = 0x0A0B0C;
    // An underline value of 2 reads True below, so any non-zero flag has to count as set, not just
    // -1.
    s.Columns[0] = DemoStyleRecords::Column(1, -1, -1, 0, 2, "\tЗначение этой колонки: ", " \"x\" ", -5, 1);
    const auto lines = ReportLines(StyleReport::Text(s));
    ASSERT_EQ(lines.size(), 17u);
    // Colours are written as signed 32-bit numbers: 5 - 2147483648 = -2147483643.
    EXPECT_EQ(lines[2], "Цвет фона таблицы (GridBackColor) = -2147483643");
    EXPECT_EQ(lines[3], "Цвет фона первой колонки (HdrBackColor) = 66051");
    EXPECT_EQ(lines[4], "Цвет фона выделенного элемента (SelectionBackColor) = 263430");
    EXPECT_EQ(lines[5], "Цвет верхней разделительной линии (Line1_Color) = 460809");
    EXPECT_EQ(lines[6], "Цвет нижней разделительной линии (Line2_Color) = 658188");
    EXPECT_EQ(lines[8], "В новой строке (SubRow) = True");
    EXPECT_EQ(lines[9], "Цвет шрифта (ForeColor) = -1");
    EXPECT_EQ(lines[10], "Полужирный (Bold) = True");
    EXPECT_EQ(lines[11], "Курсив (Italic) = False");
    EXPECT_EQ(lines[12], "Подчёркнутый (UnderLine) = True");
    EXPECT_EQ(lines[13], "Надпись слева (LeftBracket) = \tЗначение этой колонки: ");
    // The text's own leading blank follows the one after the equals sign, hence two.
    EXPECT_EQ(lines[14], "Надпись справа (RightBracket) =  \"x\" ");
    EXPECT_EQ(lines[15], "Позиция по горизонтали от края (TabStop) = -5");
}

TEST(StyleReport, TypeLineNamesTheKnownTypesOnly)
{
    // Types 0 to 4 have a name. For the others tried, the number is still written, with nothing
    // after the second equals sign.
    const struct {
        uint8_t flag;
        const char* line;
    } cases[] = {
        {0, "Тип отображения (TypeFlag) = 0 = строка"},
        {1, "Тип отображения (TypeFlag) = 1 = десятичное число"},
        {2, "Тип отображения (TypeFlag) = 2 = шестнадцатиричное число"},
        {3, "Тип отображения (TypeFlag) = 3 = двоичное число"},
        {4, "Тип отображения (TypeFlag) = 4 = восьмеричное число"},
        {5, "Тип отображения (TypeFlag) = 5 = "},
        {7, "Тип отображения (TypeFlag) = 7 = "},
        {255, "Тип отображения (TypeFlag) = 255 = "},
    };
    for (const auto& c : cases) {
        ListStyle s;
        s.ColsCount = 1;
        s.Columns[0].TypeFlag = c.flag;
        const auto lines = ReportLines(StyleReport::Text(s));
        ASSERT_EQ(lines.size(), 17u);
        EXPECT_EQ(lines[16], c.line);
    }
}

TEST(StyleReport, BytesAreTheTextInTheCodePage)
{
    ListStyle s = DemoStyleRecords::Style4();
    size_t replaced = 99;
    const std::string bytes = StyleReport::Bytes(s, &replaced);
    EXPECT_EQ(replaced, 0u);
    // 7 letters and a space make 8 bytes here; in UTF-8 they would take 15.
    EXPECT_EQ(bytes.substr(0, 8), "\xC2\xF1\xE5\xE3\xEE \xEA\xEE"); // "Всего ко"
    EXPECT_NE(bytes.find("\xCF\xEE\xE4\xF7\xB8\xF0\xEA\xED\xF3\xF2\xFB\xE9"), std::string::npos); // "Подчёркнутый"
    // This holds only while nothing was replaced, since a question mark does not turn back into
    // the lost character.
    EXPECT_EQ(Cp1251::ToUtf8(bytes), StyleReport::Text(s));

    s.Columns[0].LeftBracket = "日本";
    StyleReport::Bytes(s, &replaced);
    // Counted by character, not by the 6 bytes they take in UTF-8.
    EXPECT_EQ(replaced, 2u);
}

} // namespace
