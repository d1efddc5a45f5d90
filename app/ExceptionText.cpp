#include "ExceptionText.h"

#include "SystemErrorText.h"

#include <cerrno>
#include <new>
#include <stdexcept>
#include <system_error>

QString ExceptionText(const std::exception& error)
{
    // A length beyond what a container can hold comes from a size read from
    // outside (a file's length, a row's); to the user it is memory that
    // does not suffice, as bad_alloc is.
    if (dynamic_cast<const std::bad_alloc*>(&error) || dynamic_cast<const std::length_error*>(&error))
        return SystemErrorText(ENOMEM);
    if (const auto* system = dynamic_cast<const std::system_error*>(&error)) {
        const std::error_code code = system->code();
        if (code.category() == std::generic_category() || code.category() == std::system_category())
            return SystemErrorText(code.value());
    }
    // What() is English, written for developers, and may hold anything.
    return QStringLiteral("непредвиденная ошибка в программе");
}
