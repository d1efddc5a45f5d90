#include "SystemErrorText.h"

#include "RegularFile.h"

#include <cerrno>

using namespace colorlist;

QString SystemErrorText(int error)
{
    if (error == colorlist::NotARegularFile)
        return QStringLiteral("это не обычный файл, а канал, сокет или устройство");
    switch (error) {
    case ENOSPC:
        return QStringLiteral("на диске не осталось места");
    case EDQUOT:
        return QStringLiteral("исчерпана дисковая квота");
    case EACCES:
    case EPERM:
        return QStringLiteral("нет прав доступа");
    case EROFS:
        return QStringLiteral("диск доступен только для чтения");
    case ENOENT:
        return QStringLiteral("такого файла или папки нет");
    case EISDIR:
        return QStringLiteral("это папка, а не файл");
    case ENOTDIR:
        return QStringLiteral("часть пути не является папкой");
    case ENAMETOOLONG:
        return QStringLiteral("слишком длинное имя файла");
    case EIO:
        return QStringLiteral("ошибка ввода-вывода на диске");
    case ENOMEM:
        return QStringLiteral("не хватает памяти");
    case EFBIG:
        return QStringLiteral("файл слишком велик");
    case ELOOP:
        return QStringLiteral("слишком много символических ссылок в пути");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("открыто слишком много файлов");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("файл занят другой программой");
    case EXDEV:
        return QStringLiteral("файл нельзя заменить на другом диске");
    default:
        return QStringLiteral("системная ошибка номер %1").arg(error);
    }
}
