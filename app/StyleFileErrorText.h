// Why a style file gave no style, in the workbench's Russian.
#pragma once

#include "colorlist/files/StyleFile.h"

#include <QString>

namespace colorlist {

// Lower-case first and without a full stop, to fit into the load message:
// "файл обрывается раньше конца записи стиля (в нём 22 байта, а запись
// занимает не меньше 5398 байт)". Empty when there is a style.
QString StyleFileErrorText(const StyleFile::DecodeResult& result);

} // namespace colorlist
