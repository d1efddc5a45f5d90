// The cause of a failure that came as a C++ exception, in the same words as
// SystemErrorText: Russian, lower-case, without a full stop, to end a
// sentence such as "Стиль из файла «…» не загружен: <cause>."
#pragma once

#include <QString>

#include <exception>

QString ExceptionText(const std::exception& error);
