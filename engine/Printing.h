/// \file
/// Printing the list page by page on the printer, in twips.
#pragma once

#include "colorlist/engine/RowSource.h"
#include "colorlist/engine/Surface.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace colorlist::KXGRID {

/// @brief The printer the printing procedures use, for the whole program;
/// the application sets it once.
///
/// The engine only refers to it: the printer must stay alive while it is
/// set, so set nullptr before it goes. While none is set, nothing is
/// printed.
void SetPrinter(Printer* printer);
/// @brief The printer set with SetPrinter, or nullptr.
Printer* CurrentPrinter();

/// @brief How many items fit on one page: the page height divided by the
/// item height (row 0's text height x ItemLines), both rounded, in whole
/// items; 0 without a printer or with no item height.
int32_t ItemsPerPage(int32_t StyleIndex, RowsView rows);
/// @brief Prints NumOfPages pages of ItemsPerPage items from TopItem, each
/// page a job of its own (PrintRange); afterwards NumOfPages is 0 and TopItem
/// the first item after the last page. Nothing without a printer, and
/// nothing for NumOfPages of 0 or less.
void PrintListPages(int32_t& NumOfPages, int32_t& TopItem, int32_t StyleIndex,
                    RowsView rows, const std::string& separator);
/// @brief One print job of one page holding the items TopItem to TopItem +
/// RowsCount (RowsCount + 1 items), as far as they exist and fit on the
/// page.
///
/// From item 0 the page begins with the first group's band in HdrBackColor;
/// groups are separated by lines as on the screen. The highlight band is
/// forgotten (HighlightSlot -1). Nothing without a printer.
void PrintRange(int32_t TopItem, RowsView rows, const std::string& separator,
                int32_t StyleIndex, int32_t RowsCount);
/// @brief Prints one item's columns (its fields, already cut at the
/// separator) at the printer's print position, tab stops scaled from pixels
/// to twips. Nothing without a printer.
void PrintItem(const std::vector<std::string_view>& fields, int32_t StyleIndex);

} // namespace colorlist::KXGRID
