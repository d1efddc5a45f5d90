/// \file
/// The style table: every list is drawn in one style of this one table,
/// shared by all list controls. Only the last style can be taken away
/// (RemoveLastStyle), so every other index stays valid.
#pragma once

#include "colorlist/engine/Surface.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace colorlist::KXGRID {

/// @brief Truth values are 16 bits wide: -1 true, 0 false.
inline constexpr int16_t True16 = -1;
/// @copydoc True16
inline constexpr int16_t False16 = 0;

/// @brief How one column of an item looks. Truth fields are 16-bit: any
/// nonzero value is on for the font styles; SubRow counts only when it is
/// exactly True16.
/// @code
/// colorlist::KXGRID::ColumnStyle distance;
/// distance.ForeColor = 0x008000;                    // green, 0xBBGGRR
/// distance.Italic = colorlist::KXGRID::True16;
/// distance.RightBracket = " AU";
/// distance.TabStop = 110;
/// @endcode
struct ColumnStyle {
    int16_t SubRow = 0;       ///< starts on a new text line of the item
    Color ForeColor = 0;      ///< text colour, 0xBBGGRR
    int16_t Bold = 0;         ///< bold text
    int16_t Italic = 0;       ///< italic text
    int16_t UnderLine = 0;    ///< underlined text
    std::string LeftBracket;  ///< printed just before the value (UTF-8)
    std::string RightBracket; ///< printed just after the value (UTF-8)
    int32_t TabStop = 0;      ///< pixels from the left edge; 0 or less: none
    uint8_t TypeFlag = 0;     ///< 0 text, 1 dec, 2 hex, 3 bin, 4 oct, else nothing

    /// @brief Field by field.
    bool operator==(const ColumnStyle&) const = default;
};

/// @brief Column entries of a style: every 8-bit column index has one.
inline constexpr int ColumnEntries = 256;

/// @brief One style of the table: its columns, colours (0xBBGGRR) and
/// grouping. Style files hold exactly one of these.
/// @code
/// const int32_t index = colorlist::KXGRID::AddStyle(2, 3); // two items to a group, three columns
/// const colorlist::KXGRID::ListStyle& style = colorlist::KXGRID::StyleAt(index);
/// if (style.GridLineStep == 2 && style.ColsCount == 3) { /* as built */ }
/// @endcode
struct ListStyle {
    std::array<ColumnStyle, ColumnEntries> Columns{}; ///< the column entries, column 0 first
    uint8_t ColsCount = 0;         ///< columns an item shows, the first ColsCount entries
    Color GridBackColor = 0;       ///< the list's background
    Color HdrBackColor = 0;        ///< the band behind the first group, while it is at the top
    Color SelectionBackColor = 0;  ///< the highlight band
    Color Line1_Color = 0;         ///< the separator line after each group
    Color Line2_Color = 0;         ///< the vertical lines at the tab stops
    uint8_t GridLineStep = 0;      ///< items to a group and to one scroll step; 0: the list cannot scroll

    /// @brief Field by field.
    bool operator==(const ListStyle&) const = default;
};

/// @brief Appends a style with these two fields, everything else 0 and
/// empty; returns its index.
int32_t AddStyle(uint8_t GridLineStep, uint8_t ColsCount);
/// @brief The number of styles; 0 before the first AddStyle.
int32_t StylesCount();
/// @brief The five colours of the last style. The table must not be empty.
void SetStyleColors(Color GridBackColor, Color HdrBackColor, Color SelectionBackColor,
                    Color Line1_Color, Color Line2_Color);
/// @brief Column entry ColumnIndex of the last style, field by field (see
/// ColumnStyle). The table must not be empty.
void SetColumnStyle(uint8_t ColumnIndex, int16_t SubRow, Color ForeColor, int16_t Bold,
                    int16_t Italic, int16_t UnderLine, const std::string& LeftBracket,
                    const std::string& RightBracket, int32_t TabStop, uint8_t TypeFlag);
/// @brief ColsCount of the style.
uint8_t StyleColumns(int32_t StyleIndex);
/// @brief Appends a copy of the record (a style read from a file, say).
void AddStyleRecord(const ListStyle& record);
/// @brief Replaces the style at StyleIndex by a copy of the record.
void PutStyle(const ListStyle& record, int32_t StyleIndex);
/// @brief The caller's record becomes a copy of the style at StyleIndex.
void GetStyle(ListStyle& record, int32_t StyleIndex);
/// @brief TabStop of one column of one style, in pixels: what dragging a
/// column boundary writes.
void SetTabStop(uint8_t ColumnIndex, int32_t X, int32_t StyleIndex);

/// @brief Takes the last style out of the table; nothing while it is empty.
/// The indices of all other styles stay as they are.
void RemoveLastStyle();

/// @brief Read access for the drawing, hit testing and printing; valid until
/// the next style is added.
const ListStyle& StyleAt(int32_t StyleIndex);

/// @brief Text lines per item: 1, plus one for every shown column whose
/// SubRow is True16 (kept in 8 bits, so 256 lines wrap to 0).
uint8_t ItemLines(int32_t StyleIndex);
/// @brief Text lines per group: ItemLines x GridLineStep, kept in 8 bits.
uint8_t StepLines(int32_t StyleIndex);
/// @brief Scroll steps for n: n divided by GridLineStep, rounded up; nothing
/// when GridLineStep is 0.
std::optional<int32_t> StepCount(int32_t StyleIndex, int32_t n);
/// @brief The first item shown at scroll value v: GridLineStep x v,
/// saturated to 32 bits.
int32_t TopItemFor(int32_t StyleIndex, int32_t v);

} // namespace colorlist::KXGRID
