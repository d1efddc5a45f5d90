// Printing the list page by page on the printer, in twips.
#pragma once

#include "Surface.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace KXGRID {

// The printer the printing procedures use; the application sets it once.
void SetPrinter(Printer* printer);
Printer* CurrentPrinter();

int32_t ItemsPerPage(int32_t StyleIndex, const std::vector<std::string>& rows);
void PrintListPages(int32_t& NumOfPages, int32_t& TopItem, int32_t StyleIndex,
                    const std::vector<std::string>& rows, const std::string& separator);
void PrintRange(int32_t TopItem, const std::vector<std::string>& rows, const std::string& separator,
                int32_t StyleIndex, int32_t RowsCount);
void PrintItem(const std::vector<std::string_view>& fields, int32_t StyleIndex);

} // namespace KXGRID
