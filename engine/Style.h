// The style table: every list is drawn in one style of this one table,
// shared by all list controls. The table only grows, so indices stay valid.
#pragma once

#include "Surface.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace KXGRID {

// Truth values are 16 bits wide: -1 true, 0 false.
inline constexpr int16_t True16 = -1;
inline constexpr int16_t False16 = 0;

struct ColumnStyle {
    int16_t SubRow = 0;       // starts on a new text line of the item
    Color ForeColor = 0;
    int16_t Bold = 0;
    int16_t Italic = 0;
    int16_t UnderLine = 0;
    std::string LeftBracket;  // printed just before the value
    std::string RightBracket; // printed just after the value
    int32_t TabStop = 0;      // pixels from the left edge; 0 or less: none
    uint8_t TypeFlag = 0;     // 0 text, 1 dec, 2 hex, 3 bin, 4 oct, else nothing

    bool operator==(const ColumnStyle&) const = default;
};

inline constexpr int ColumnEntries = 256;

struct ListStyle {
    std::array<ColumnStyle, ColumnEntries> Columns{};
    uint8_t ColsCount = 0;
    Color GridBackColor = 0;
    Color HdrBackColor = 0;
    Color SelectionBackColor = 0;
    Color Line1_Color = 0;
    Color Line2_Color = 0;
    uint8_t GridLineStep = 0;

    bool operator==(const ListStyle&) const = default;
};

int32_t AddStyle(uint8_t GridLineStep, uint8_t ColsCount);
int32_t StylesCount();
void SetStyleColors(Color GridBackColor, Color HdrBackColor, Color SelectionBackColor,
                    Color Line1_Color, Color Line2_Color);
void SetColumnStyle(uint8_t ColumnIndex, int16_t SubRow, Color ForeColor, int16_t Bold,
                    int16_t Italic, int16_t UnderLine, const std::string& LeftBracket,
                    const std::string& RightBracket, int32_t TabStop, uint8_t TypeFlag);
uint8_t StyleColumns(int32_t StyleIndex);
void AddStyleRecord(const ListStyle& record);
void PutStyle(const ListStyle& record, int32_t StyleIndex);
void GetStyle(ListStyle& record, int32_t StyleIndex);
void SetTabStop(uint8_t ColumnIndex, int32_t X, int32_t StyleIndex);

// Read access for the drawing, hit testing and printing.
const ListStyle& StyleAt(int32_t StyleIndex);

// Derived counts.
uint8_t ItemLines(int32_t StyleIndex);
uint8_t StepLines(int32_t StyleIndex);
// Scroll steps for n; nothing when GridLineStep is 0.
std::optional<int32_t> StepCount(int32_t StyleIndex, int32_t n);
int32_t TopItemFor(int32_t StyleIndex, int32_t v);

// Empties the table again. Only tests use it: the program's table lives as
// long as the program and never shrinks.
void ResetStylesForTesting();

} // namespace KXGRID
