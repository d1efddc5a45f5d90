/*
 * Turns an error code into a phrase by asking two tables in turn, first the workbench's own causes
 * and then the system's errno values. A table answers with an empty string when it does not know
 * the code, which sends the search on. A code in neither table is shown by its number, so the
 * caller gets some text for any value.
 */
#include "SystemErrorText.h"

#include "RegularFile.h"

#include <cerrno>

using namespace colorlist;

namespace {

// The causes the workbench names itself, beyond what the system's codes say.
QString OwnCauseText(int error)
{
    // These codes are negative while errno values are positive, so the two tables cannot claim the
    // same number.
    switch (error) {
    case NotARegularFile:
        return QStringLiteral("это не обычный файл, а канал, сокет или устройство");
    case ReadOnlyFile:
        return QStringLiteral("файл только для чтения");
    case NoFreeFileRecords:
        return QStringLiteral("не осталось свободных записей о файлах");
    case KernelFile:
        return QStringLiteral("это не обычный файл, а служебный файл ядра системы");
    default:
        return {};
    }
}

// Every code opening, reading, writing, linking, renaming or copying the
// attributes of a file can give, local disks and network or FUSE ones.
QString SystemCauseText(int error)
{
    // Codes that call for the same words share a return. On Linux some errno names are one number,
    // such as EAGAIN and EWOULDBLOCK or EOPNOTSUPP and ENOTSUP, so adding the second name as a
    // case would not compile.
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
    case EEXIST:
        return QStringLiteral("файл с таким именем уже есть");
    case EISDIR:
        return QStringLiteral("это папка, а не файл");
    case ENOTDIR:
        return QStringLiteral("часть пути не является папкой");
    case ENAMETOOLONG:
        return QStringLiteral("слишком длинное имя файла");
    case EILSEQ:
        return QStringLiteral("в имени файла есть знаки, которые этот диск не хранит");
    case EIO:
        return QStringLiteral("ошибка ввода-вывода на диске");
    case EUCLEAN:
    case EBADMSG:
        return QStringLiteral("файловая система на диске повреждена");
    case ENOMEM:
        return QStringLiteral("не хватает памяти");
    case EFBIG:
    case EOVERFLOW:
        return QStringLiteral("файл слишком велик");
    case ELOOP:
        return QStringLiteral("слишком много символических ссылок в пути");
    case EMLINK:
        return QStringLiteral("у файла или папки слишком много ссылок");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("открыто слишком много файлов");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("файл занят другой программой");
    case EAGAIN:
    case ENOLCK:
    case EDEADLK:
        return QStringLiteral("файл заблокирован другой программой");
    // Rename and hard links work only within one file system, and across two they give this code.
    case EXDEV:
        return QStringLiteral("файл нельзя заменить на другом диске");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("устройства этого файла нет");
    case EOPNOTSUPP:
    case ENOSYS:
    case EINVAL:
        return QStringLiteral("файловая система этого диска так не умеет");
    // Extended attribute calls give these: a value too big, a buffer too small, or no such
    // attribute.
    case E2BIG:
    case ERANGE:
    case ENODATA:
        return QStringLiteral("атрибуты файла нельзя перенести");
    case ESTALE:
        return QStringLiteral("файл на сетевом диске больше не доступен");
    case ENOTCONN:
    case ECONNABORTED:
    case ECONNRESET:
    case ECONNREFUSED:
    case ENETDOWN:
    case ENETUNREACH:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENOLINK:
    case ECOMM:
    case EREMOTEIO:
        return QStringLiteral("нет связи с сетевым диском");
    case ETIMEDOUT:
        return QStringLiteral("диск не ответил вовремя");
    case EINTR:
    case ECANCELED:
        return QStringLiteral("действие прервано");
    case EBADF:
        return QStringLiteral("файл закрыт раньше времени");
    default:
        return {};
    }
}

} // namespace

QString SystemErrorText(int error)
{
    // An empty text means "not known here", so a case that returned an empty string would fall
    // through to the next table.
    if (const QString own = OwnCauseText(error); !own.isEmpty())
        return own;
    if (const QString system = SystemCauseText(error); !system.isEmpty())
        return system;
    // EDOM, for example, is in neither table and is 33 on Linux, so it reads "системная ошибка
    // номер 33".
    return QStringLiteral("системная ошибка номер %1").arg(error);
}
