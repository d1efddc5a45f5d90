// Three of the workbench's demo styles as plain records, written out by hand
// from their tables, so the file codecs are checked against known styles
// without the application or the shared style table.
#pragma once

#include "colorlist/engine/Style.h"

#include <string>
#include <utility>

using namespace colorlist;

namespace DemoStyleRecords {

inline constexpr int16_t Yes = KXGRID::True16;
inline constexpr int16_t No = KXGRID::False16;

inline KXGRID::ColumnStyle Column(int16_t subRow, KXGRID::Color fore, int16_t bold, int16_t italic,
                                  int16_t underLine, std::string left, std::string right, int32_t tabStop,
                                  uint8_t typeFlag)
{
    return {subRow, fore, bold, italic, underLine, std::move(left), std::move(right), tabStop, typeFlag};
}

inline KXGRID::ListStyle Style(uint8_t gridLineStep, uint8_t colsCount, KXGRID::Color gridBack,
                               KXGRID::Color hdrBack, KXGRID::Color selectionBack, KXGRID::Color line1,
                               KXGRID::Color line2)
{
    KXGRID::ListStyle s;
    s.GridLineStep = gridLineStep;
    s.ColsCount = colsCount;
    s.GridBackColor = gridBack;
    s.HdrBackColor = hdrBack;
    s.SelectionBackColor = selectionBack;
    s.Line1_Color = line1;
    s.Line2_Color = line2;
    return s;
}

// "3 колонки в один ряд"
inline KXGRID::ListStyle Style0()
{
    auto s = Style(1, 3, 0xFFFFFF, 0x00FF00, 0xFFFF00, 0x808080, 0xC0C0C0);
    s.Columns[0] = Column(No, 0x000080, No, No, No, " ", " ", 0, 0);
    s.Columns[1] = Column(No, 0xFF0000, Yes, No, Yes, "", "", 0, 0);
    s.Columns[2] = Column(No, 0x008000, No, No, No, " (", ")", 0, 0);
    return s;
}

// "3 колонки (с табуляцией) в 1 ряд, шаг линий = 4"
inline KXGRID::ListStyle Style2()
{
    auto s = Style(4, 3, 0x808000, 0x808000, 0x008000, 0x800000, 0xFFFF00);
    s.Columns[0] = Column(No, 0x00FF00, Yes, No, No, "", "", 5, 0);
    s.Columns[1] = Column(No, 0xFFFF00, No, Yes, No, "", "", 100, 0);
    s.Columns[2] = Column(No, 0x00FFFF, No, No, Yes, "", "", 230, 0);
    return s;
}

// "4 колонки в 1 ряд, шаг линий = 4 (числовое)"
inline KXGRID::ListStyle Style4()
{
    auto s = Style(4, 4, 0x000000, 0x000000, 0x808080, 0x808080, 0xC0C0C0);
    s.Columns[0] = Column(No, 0xC0C0C0, Yes, No, No, "DEC=", " ", 0, 1);
    s.Columns[1] = Column(No, 0xFFFFFF, No, No, No, "HEX=", " ", 0, 2);
    s.Columns[2] = Column(No, 0xC0C0C0, Yes, No, No, "BIN=", " ", 0, 3);
    s.Columns[3] = Column(No, 0xFFFFFF, No, No, No, "OCT=", " ", 0, 4);
    return s;
}

} // namespace DemoStyleRecords
