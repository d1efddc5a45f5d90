// A failure of a print job, in the workbench's Russian.
#pragma once

#include "colorlist/platform/PrintError.h"

#include <QString>

namespace colorlist {

// One sentence: "Не удалось начать печать в файл «/home/a/x.pdf»."
QString PrintErrorText(const PrintError& error);

} // namespace colorlist
