// Loading a row file (Command2 with any name but a style file's): the rows
// are replaced only after the whole file was read and understood; a failure
// leaves the rows the list shows as they were and tells the user why.
#include "MainWindow.h"

#include "app/QuotedFileName.h"
#include "app/SystemErrorText.h"
#include "files/RowFile.h"
#include "files/RussianPlural.h"
#include "platform/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <new>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

// The file's bytes for the reader, in pieces at any offset (it reads a
// file twice when its first pieces pointed to the wrong encoding).
RowFile::ReadAt ReadFrom(const platform::RegularFile& file)
{
    return [fd = file.Descriptor()](uint64_t offset, char* into, size_t room) -> size_t {
        for (;;) {
            const ssize_t got = ::pread(fd, into, room, static_cast<off_t>(offset));
            if (got >= 0) return static_cast<size_t>(got);
            if (errno != EINTR) throw std::system_error(errno, std::generic_category());
        }
    };
}

QString ReplacedBytesNote(const QString& name, uint64_t replaced)
{
    const std::string count = CountWithNoun(replaced, "байт", "байта", "байт");
    return QStringLiteral("Файл %1 прочитан как текст UTF-8. Не составляющие его байты заменены знаком «\uFFFD»: %2.")
        .arg(QuotedFileName(name), QString::fromStdString(count));
}

} // namespace

void Form1::LoadRows(const QString& name)
{
    const auto refuse = [&](const QString& reason) {
        ShowMessage(QMessageBox::Warning,
                    QStringLiteral("Строки из файла %1 не загружены: %2.").arg(QuotedFileName(name), reason));
    };
    std::vector<std::string> loaded;
    RowFile::Result result;
    // A file too large for the memory left must not take the workbench, or
    // the rows it shows, with it.
    try {
        platform::RegularFile file = platform::RegularFile::OpenForReading(QFile::encodeName(name).toStdString());
        if (!file.IsOpen())
            return refuse(SystemErrorText(file.Error()));
        result = RowFile::Read(ReadFrom(file), static_cast<uint64_t>(file.Size()), loaded);
    } catch (const std::bad_alloc&) {
        return refuse(SystemErrorText(ENOMEM));
    } catch (const std::system_error& e) {
        return refuse(SystemErrorText(e.code().value()));
    }
    if (loaded.empty())
        loaded.emplace_back(); // row 0 must exist: its height is the list's line height

    // The list refers to this very vector: assign into it, never rebind.
    Rows = std::move(loaded);
    ShowReplacedRows(true);

    if (result.replacedBytes > 0)
        ShowMessage(QMessageBox::Information, ReplacedBytesNote(name, result.replacedBytes));
}
