// The seven demo styles of the workbench, as data. Each builder appends one
// style and finishes it before the next appends another, because the colour
// and column setters act on the last style of the table. The first two take
// the drop-down's two entries from design time; the others append their own,
// so that entry i keeps naming style i.
#include "MainWindow.h"

#include "ColorDlg.h"

#include <string>

using namespace colorlist;

namespace {

using KXGRID::Color;

constexpr int16_t yes = KXGRID::True16;
constexpr int16_t no = KXGRID::False16;
// none and TAB are built during this file's static initialisation, so a builder must not run from
// another file's static initialiser, which could come first.
const std::string none;
const std::string TAB = "\t";

// The index must be 0 to 15, as the array access is unchecked. Colours are 0xBBGGRR: Palette(9) is
// 0xFF0000, which is blue, and Palette(4) is 0x000080, a dark red.
Color Palette(int index) { return ColorDlg::BasicPalette()[size_t(index)]; }

struct Column {
    // Yes starts a further row: in CustomStyle2 two of the four columns have it, which gives the
    // three rows its entry names.
    int16_t SubRow;
    Color ForeColor;
    int16_t Bold, Italic, UnderLine;
    std::string LeftBracket, RightBracket;
    // Zero in the styles that do not place their columns by tab stop; the others give rising
    // positions, such as 5, 100 and 230.
    int32_t TabStop;
    uint8_t TypeFlag;
};

// Fills the columns of the style appended last, numbering them from 0 in list order. The list must
// be as long as the column count the style was created with, as nothing here compares the two.
void SetColumns(std::initializer_list<Column> columns)
{
    uint8_t index = 0;
    for (const Column& c : columns)
        KXGRID::SetColumnStyle(index++, c.SubRow, c.ForeColor, c.Bold, c.Italic, c.UnderLine,
                               c.LeftBracket, c.RightBracket, c.TabStop, c.TypeFlag);
}

} // namespace

void Form1::KX_Style1()
{
    KXGRID::AddStyle(1, 3);
    KXGRID::SetStyleColors(Palette(15), Palette(10), Palette(11), Palette(8), Palette(7));
    SetColumns({
        {no, Palette(4), no, no, no, " ", " ", 0, 0},
        {no, Palette(9), yes, no, yes, none, none, 0, 0},
        {no, Palette(2), no, no, no, " (", ")", 0, 0},
    });
}

void Form1::KX_Style2()
{
    KXGRID::AddStyle(2, 3);
    KXGRID::SetStyleColors(Palette(15), Palette(7), Palette(14), Palette(8), Palette(15));
    SetColumns({
        {no, Palette(9), yes, no, yes, none, none, 0, 0},
        {no, Palette(2), yes, no, no, " (", ")", 0, 0},
        {yes, Palette(6), no, no, no, TAB + "Значение этой колонки: ", none, 0, 0},
    });
}

void Form1::CustomStyle()
{
    // The line step comes first, then the column count, the same 4 and 3 that the entry's text
    // below gives.
    KXGRID::AddStyle(4, 3);
    KXGRID::SetStyleColors(Palette(3), Palette(3), Palette(2), Palette(1), Palette(11));
    SetColumns({
        {no, Palette(10), yes, no, no, none, none, 5, 0},
        {no, Palette(11), no, yes, no, none, none, 100, 0},
        {no, Palette(14), no, no, yes, none, none, 230, 0},
    });
    Combo1->addItem(QStringLiteral("3 колонки (с табуляцией) в 1 ряд, шаг линий = 4"));
}

void Form1::CustomStyle2()
{
    KXGRID::AddStyle(4, 4);
    KXGRID::SetStyleColors(Palette(7), Palette(8), Palette(8), Palette(15), Palette(8));
    SetColumns({
        {no, Palette(0), yes, no, no, none, none, 0, 0},
        {yes, Palette(1), no, yes, no, TAB + TAB, none, 0, 0},
        {yes, Palette(15), no, no, yes, TAB, none, 0, 0},
        {no, Palette(0), no, no, no, TAB + "->" + TAB, none, 0, 0},
    });
    Combo1->addItem(QStringLiteral("4 колонки в 3 ряда, шаг линий = 4"));
}

void Form1::CustomStyle3()
{
    KXGRID::AddStyle(4, 4);
    KXGRID::SetStyleColors(Palette(0), Palette(0), Palette(8), Palette(8), Palette(7));
    // TypeFlag 1 to 4 goes with the number base named in the left bracket: decimal, hexadecimal,
    // binary, octal. The other styles leave it 0.
    SetColumns({
        {no, Palette(7), yes, no, no, "DEC=", " ", 0, 1},
        {no, Palette(15), no, no, no, "HEX=", " ", 0, 2},
        {no, Palette(7), yes, no, no, "BIN=", " ", 0, 3},
        {no, Palette(15), no, no, no, "OCT=", " ", 0, 4},
    });
    Combo1->addItem(QStringLiteral("4 колонки в 1 ряд, шаг линий = 4 (числовое)"));
}

void Form1::CustomStyle4()
{
    KXGRID::AddStyle(1, 4);
    KXGRID::SetStyleColors(Palette(7), Palette(0), Palette(8), Palette(0), Palette(15));
    SetColumns({
        {no, Palette(15), yes, no, no, TAB, none, 0, 0},
        {yes, Palette(15), yes, no, no, TAB + TAB, none, 0, 0},
        {yes, Palette(15), yes, no, no, TAB + TAB + TAB, none, 0, 0},
        {yes, Palette(15), yes, no, no, TAB + TAB + TAB + TAB, none, 0, 0},
    });
    Combo1->addItem(QStringLiteral("4 колонки в 4 ряда, шаг линий = 1"));
}

// Built through the list control, as a program using the component would.
void Form1::ZERAN_Style()
{
    // SetColumns below calls KXGRID directly, so it relies on this call having made the new style
    // the last one of the same table.
    MyList.CreateStyle(1, 4);
    MyList.AddStyleColors(0xC0C0C0, 0x808080, 0xFFFFFF, 0x000000, 0xFFFFFF);
    // The plain numbers are 0xBBGGRR too: 128 is 0x000080, the same as Palette(4), and 0x800000 is
    // the dark blue of Palette(1).
    SetColumns({
        {no, Palette(2), yes, no, no, none, none, 3, 0},
        {no, 128, yes, no, no, none, none, 65, 0},
        {no, 0x800000, yes, no, no, none, none, 160, 0},
        {no, 0x000000, no, no, no, none, none, 255, 0},
    });
    Combo1->addItem(QStringLiteral("KX ZERAN"));
}
