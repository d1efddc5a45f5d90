/// \file
/// Drawing a list on a picture surface.
#pragma once

#include "colorlist/engine/RowSource.h"
#include "colorlist/engine/Surface.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace colorlist::KXGRID {

/// @brief The highlighted item (-1 none), one for the whole program: it is
/// drawn on the list the pointer is on (see HighlightIsOn).
extern int32_t HighlightItem;
/// @brief The highlighted item's slot on the surface it is on (-1 no band
/// shown).
extern int32_t HighlightSlot;

/// @brief Draws the list from item GridLineStep x v downwards until the
/// surface is full, with the first group's band while v is 0, the separator
/// line after every group and the lines at the tab stops. Draws over what
/// is there: clear first (ClearList or Cls). A band this surface showed is
/// forgotten (HighlightSlot -1).
void DrawList(int32_t v, RowsView rows, const std::string& separator,
              int32_t StyleIndex, Surface& surface);
/// @brief Prints one item's columns (parts, the row already cut at the
/// separator) at the print position and leaves the position at the start of
/// the line below it.
void DrawItem(Surface& surface, const std::vector<std::string_view>& parts, int32_t StyleIndex);
/// @brief Sets the text colour and font styles of the canvas from column
/// entry ColumnIndex of the style.
void ApplyColumnFont(int32_t ColumnIndex, int32_t StyleIndex, Canvas& canvas);
/// @brief Text colour black (0); bold, italic and underline off.
void ResetFont(Canvas& canvas);
/// @brief Forgets the highlight when it is on this surface (HighlightItem
/// -1), sets the background to the style's GridBackColor and clears the
/// surface.
void ClearList(Surface& surface, int32_t StyleIndex);

/// @brief Shows the list at scroll value v on a surface that shows, as DrawList
/// last left it (with at most the highlight band on it), the same rows in
/// the same style at another value: moves the pixels that stay and draws
/// only what comes in, the same picture as clearing and DrawList. False,
/// with nothing changed, where that cannot be done; the caller then clears
/// and draws in full.
bool ScrollList(int32_t v, RowsView rows, const std::string& separator,
                int32_t StyleIndex, Surface& surface);

/// @brief The columns of one item at the print position, shared by the screen and
/// the paper: tab stops are multiplied by tabScale (1 on screen, twips per
/// printer pixel on paper).
void PrintColumns(Canvas& canvas, const std::vector<std::string_view>& parts, int32_t StyleIndex,
                  float tabScale);

} // namespace colorlist::KXGRID
