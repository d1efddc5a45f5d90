// Saving the selected style (Command3) and loading a style file or a row
// file (Command2). The name alone decides the format: ".CTS" at its end in
// any letter case means the binary style file, anything else text.
//
// Nothing is lost on a failure: a save goes to a temporary file that
// replaces the old one only when everything was written, and a load changes
// the style table, the drop-down and the rows only after the whole file was
// read and understood. Every failure is told to the user with the file's
// name and the reason.
#include "MainWindow.h"

#include "files/StyleFile.h"
#include "files/StyleReport.h"
#include "platform/FileBytes.h"
#include "platform/PictureBox.h"
#include "platform/VScrollBar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <exception>
#include <new>
#include <optional>

namespace {

constexpr int16_t OpenMode = 1;
constexpr int16_t SaveMode = 2;

QString Quoted(const QString& name) { return QStringLiteral("«%1»").arg(QDir::toNativeSeparators(name)); }

// Why a name cannot be read as a file, or nothing when it names one.
std::optional<QString> NotAReadableFile(const QString& name)
{
    const QFileInfo info(name);
    if (!info.exists())
        return QStringLiteral("такого файла нет");
    if (info.isDir())
        return QStringLiteral("это папка, а не файл");
    return std::nullopt;
}

// Why a file could not be read, or nothing when it was read whole. Row files
// may be large: they go without a copy of their own into prepared memory.
std::optional<QString> ReadWhole(const QString& name, platform::FileBytes& bytes)
{
    if (const auto reason = NotAReadableFile(name))
        return reason;
    if (const auto error = bytes.Read(QFile::encodeName(name).toStdString()))
        return QStringLiteral("файл не читается (%1)").arg(QString::fromLocal8Bit(error->c_str()));
    return std::nullopt;
}

// A device such as a terminal or /dev/full cannot be replaced by renaming a
// temporary file over it; it is written in place.
std::optional<QString> WriteInPlace(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("файл не открывается для записи (%1)").arg(file.errorString());
    if (file.write(bytes) != bytes.size() || !file.flush())
        return QStringLiteral("ошибка записи (%1)").arg(file.errorString());
    file.close();
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("ошибка записи (%1)").arg(file.errorString());
    return std::nullopt;
}

// Why the bytes could not be stored under the name, or nothing when the file
// now holds exactly them. An existing file stays whole when anything fails.
std::optional<QString> WriteWhole(const QString& name, const QByteArray& bytes)
{
    const QFileInfo info(name);
    if (info.isDir())
        return QStringLiteral("под этим именем уже есть папка");
    if (!info.absoluteDir().exists())
        return QStringLiteral("папки %1 нет").arg(Quoted(info.absolutePath()));
    if (info.exists() && !info.isFile())
        return WriteInPlace(name, bytes);

    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("файл не создаётся (%1)").arg(file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return QStringLiteral("ошибка записи (%1)").arg(reason);
    }
    if (!file.commit())
        return QStringLiteral("ошибка записи (%1)").arg(file.errorString());
    return std::nullopt;
}

QString ReplacedNote(size_t replaced)
{
    return QStringLiteral("Символов, которых нет в кодировке Windows-1251, записано "
                          "как «?»: %1.")
        .arg(qulonglong(replaced));
}

} // namespace

void Form1::Command3_Click()
{
    const QString name = AskFileName(SaveMode);
    if (name.isEmpty())
        return;
    SaveStyle(name);
}

void Form1::SaveStyle(const QString& name)
{
    const int index = Combo1->currentIndex();
    if (index < 0 || index >= KXGRID::StylesCount())
        return;
    KXGRID::ListStyle style;
    KXGRID::GetStyle(style, index);

    size_t replaced = 0;
    QByteArray bytes;
    if (StyleFile::IsStyleFileName(name.toStdString())) {
        const std::vector<uint8_t> record = StyleFile::Encode(style, &replaced);
        bytes = QByteArray(reinterpret_cast<const char*>(record.data()), qsizetype(record.size()));
    } else {
        const std::string report = StyleReport::Bytes(style, &replaced);
        bytes = QByteArray(report.data(), qsizetype(report.size()));
    }

    if (const auto failure = WriteWhole(name, bytes)) {
        ShowMessage(QMessageBox::Warning,
                    QStringLiteral("Стиль не сохранён в файл %1: %2.").arg(Quoted(name), *failure));
        return;
    }
    if (replaced > 0)
        ShowMessage(QMessageBox::Warning,
                    QStringLiteral("Стиль сохранён в файл %1.\n").arg(Quoted(name)) +
                        ReplacedNote(replaced));
}

void Form1::Command2_Click()
{
    const QString name = AskFileName(OpenMode);
    if (name.isEmpty())
        return;
    if (StyleFile::IsStyleFileName(name.toStdString()))
        LoadStyle(name);
    else
        LoadRows(name);
}

void Form1::LoadStyle(const QString& name)
{
    platform::FileBytes bytes;
    if (const auto failure = ReadWhole(name, bytes)) {
        ShowMessage(QMessageBox::Warning,
                    QStringLiteral("Стиль из файла %1 не загружен: %2.").arg(Quoted(name), *failure));
        return;
    }
    const std::string_view view = bytes.View();
    const StyleFile::DecodeResult decoded =
        StyleFile::Decode(reinterpret_cast<const uint8_t*>(view.data()), view.size());
    if (!decoded.style) {
        ShowMessage(QMessageBox::Warning,
                    QStringLiteral("Стиль из файла %1 не загружен: %2.")
                        .arg(Quoted(name), QString::fromStdString(decoded.error)));
        return;
    }

    KXGRID::AddStyleRecord(*decoded.style);
    Combo1->addItem(name);
    static_cast<KXGRID::Surface*>(Picture1)->Cls();
    Combo1->setCurrentIndex(Combo1->count() - 1);
    SetScrollMaxFor(Combo1->currentIndex());
}
