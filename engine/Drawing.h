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

// Shows the list at scroll value v on a surface that shows, as DrawList
// last left it (with at most the highlight band on it), the same rows in
// the same style at another value: moves the pixels that stay and draws
// only what comes in, the same picture as clearing and DrawList. False,
// with nothing changed, where that cannot be done; the caller then clears
// and draws in full.
bool ScrollList(int32_t v, const std::vector<std::string>& rows, const std::string& separator,
                int32_t StyleIndex, Surface& surface);

// The columns of one item at the print position, shared by the screen and
// the paper: tab stops are multiplied by tabScale (1 on screen, twips per
// printer pixel on paper).
void PrintColumns(Canvas& canvas, const std::vector<std::string_view>& parts, int32_t StyleIndex,
                  float tabScale);

} // namespace KXGRID
