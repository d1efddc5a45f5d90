// Loading a row file (Command2 with any name but a style file's): the rows
// are replaced only after the whole file was read and understood; a failure
// leaves the rows the list shows as they were and tells the user why.
#include "MainWindow.h"

#include "files/RowFile.h"
#include "platform/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>
#include <new>
#include <optional>

namespace {

QString Quoted(const QString& name) { return QStringLiteral("«%1»").arg(QDir::toNativeSeparators(name)); }

std::optional<QString> ReadWhole(const QString& name, platform::FileBytes& bytes)
{
    const QFileInfo info(name);
    if (!info.exists())
        return QStringLiteral("такого файла нет");
    if (info.isDir())
        return QStringLiteral("это папка, а не файл");
    if (const auto error = bytes.Read(QFile::encodeName(name).toStdString()))
        return QStringLiteral("файл не читается (%1)").arg(QString::fromLocal8Bit(error->c_str()));
    return std::nullopt;
}

} // namespace

void Form1::LoadRows(const QString& name)
{
    const auto refuse = [&](const QString& reason) {
        ShowMessage(QMessageBox::Warning,
                    QStringLiteral("Строки из файла %1 не загружены: %2.").arg(Quoted(name), reason));
    };
    std::vector<std::string> loaded;
    // A file too large for the memory left must not take the workbench, or
    // the rows it shows, with it.
    try {
        platform::FileBytes bytes;
        if (const auto failure = ReadWhole(name, bytes))
            return refuse(*failure);
        RowFile::Parse(bytes.View(), loaded);
    } catch (const std::bad_alloc&) {
        return refuse(QStringLiteral("для него не хватает памяти"));
    } catch (const std::exception& e) {
        return refuse(QString::fromLocal8Bit(e.what()));
    }
    if (loaded.empty())
        loaded.emplace_back(); // row 0 must exist: its height is the list's line height

    // The list refers to this very vector: assign into it, never rebind.
    Rows = std::move(loaded);
    MyList.Refresh();
    SetScrollMaxFor(Combo1->currentIndex());
}
