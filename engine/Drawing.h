// Drawing a list on a picture surface.
#pragma once

#include "Surface.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace KXGRID {

// Highlighted item (-1 none) and its slot on the surface (-1 no band shown).
extern int32_t HighlightItem;
extern int32_t HighlightSlot;

void DrawList(int32_t v, const std::vector<std::string>& rows, const std::string& separator,
              int32_t StyleIndex, Surface& surface);
void DrawItem(Surface& surface, const std::vector<std::string_view>& parts, int32_t StyleIndex);
void ApplyColumnFont(int32_t ColumnIndex, int32_t StyleIndex, Canvas& canvas);
void ResetFont(Canvas& canvas);
void ClearList(Surface& surface, int32_t StyleIndex);

// The columns of one item at the print position, shared by the screen and
// the paper: tab stops are multiplied by tabScale (1 on screen, twips per
// printer pixel on paper).
void PrintColumns(Canvas& canvas, const std::vector<std::string_view>& parts, int32_t StyleIndex,
                  float tabScale);

} // namespace KXGRID
