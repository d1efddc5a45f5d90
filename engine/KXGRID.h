/// \file
/// The list engine: style table, drawing, number display, hit testing,
/// highlight, printing and the wheel hook. Free procedures over module state.
#pragma once

#include "colorlist/engine/Drawing.h"
#include "colorlist/engine/HitTest.h"
#include "colorlist/engine/Highlight.h"
#include "colorlist/engine/Numbers.h"
#include "colorlist/engine/Printing.h"
#include "colorlist/engine/Rounding.h"
#include "colorlist/engine/Rows.h"
#include "colorlist/engine/Style.h"
#include "colorlist/engine/Surface.h"
#include "colorlist/engine/Wheel.h"

/**
 * @namespace colorlist
 * @brief Every name of the ColorList component: the engine's module KXGRID,
 * the list control ColorList, the Qt layer (PictureBox, VScrollBar,
 * PagePrinter, ColorListWidget) and the style and row file readers.
 */

/**
 * @namespace colorlist::KXGRID
 * @brief The list engine: free procedures over state that the whole program
 * shares.
 *
 * One style table, one highlighted item, one printer slot and one wheel hook
 * serve every list of the program. Nothing here is thread-safe: call it from
 * the GUI thread. Positions on a surface are in its current unit (pixels
 * once ColorList::Start has run), on the printer in twips; colours are
 * 0xBBGGRR; truth values in style records are 16 bits, -1 true and 0 false
 * (any nonzero value counts as true). A StyleIndex handed to a procedure
 * must name an existing style (0 to StylesCount() - 1) unless the procedure
 * says otherwise: the engine does not check it, ColorList does.
 */
