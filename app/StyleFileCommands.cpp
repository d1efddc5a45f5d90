// Saving the selected style (Command3) and loading a style file or a row
// file (Command2). The name alone decides the format: ".CTS" at its end in
// any letter case means the binary style file, anything else text.
//
// Nothing is lost on a failure: a save goes to a new file beside the old one
// that replaces it only when everything was written, and a load changes the
// style table, the drop-down and the rows only after the whole record was
// read and understood. Only ordinary files are read or written: a FIFO would
// block the window and a device never ends or swallows the bytes. Every
// failure is told to the user with the file's name and the real cause, in
// Russian, as one sentence. The reading and writing run off the window
// thread, so that a file that is slow or never answers cannot freeze the
// window: after a moment a progress dialog offers "Отмена", which leaves
// everything as it was.
#include "MainWindow.h"

#include "BackgroundFileWork.h"
#include "ExceptionText.h"
#include "QuotedFileName.h"
#include "StyleFileErrorText.h"
#include "SystemErrorText.h"
#include "RussianPlural.h"
#include "colorlist/files/StyleFile.h"
#include "colorlist/files/StyleReport.h"
#include "FileBytes.h"
#include "colorlist/platform/PictureBox.h"
#include "RegularFile.h"
#include "colorlist/platform/VScrollBar.h"

#include <QFile>

#include <atomic>
#include <exception>
#include <optional>
#include <string>

using namespace colorlist;

namespace {

constexpr int16_t OpenMode = 1;
constexpr int16_t SaveMode = 2;

std::string LocalName(const QString& name) { return QFile::encodeName(name).toStdString(); }

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// The first bytes of the file up to the longest record there can be: a huge
// file, sparse or not, costs no more than that.
std::optional<QString> ReadRecordBytes(const std::string& name, colorlist::FileBytes& bytes)
{
    colorlist::RegularFile file = colorlist::RegularFile::OpenForReading(name);
    if (!file.IsOpen())
        return SystemErrorText(file.Error());
    if (const int error = bytes.ReadFrom(file, StyleFile::LargestRecordBytes))
        return SystemErrorText(error);
    return std::nullopt;
}

struct EncodedStyle {
    QByteArray bytes;
    size_t replaced = 0; // characters written as "?"
    size_t cut = 0;      // characters beyond a length field's 65535 bytes
};

EncodedStyle Encode(const KXGRID::ListStyle& style, bool styleFile)
{
    EncodedStyle encoded;
    if (styleFile) {
        const std::vector<uint8_t> record = StyleFile::Encode(style, &encoded.replaced, &encoded.cut);
        encoded.bytes = QByteArray(reinterpret_cast<const char*>(record.data()), qsizetype(record.size()));
    } else {
        const std::string report = StyleReport::Bytes(style, &encoded.replaced);
        encoded.bytes = QByteArray(report.data(), qsizetype(report.size()));
    }
    return encoded;
}

QString Declined(size_t n, const char* one, const char* few, const char* many)
{
    return FromUtf8(std::string(RussianPlural::FormFor(n, one, few, many)));
}

QString CharactersOf(size_t n) { return FromUtf8(CountWithNoun(n, "символ", "символа", "символов")); }

QString ReplacedNote(size_t replaced)
{
    return QStringLiteral("Вместо %1, %2 нет в кодировке Windows-1251, %3 «?».")
        .arg(FromUtf8(CountWithNoun(replaced, "символа", "символов", "символов")),
             Declined(replaced, "которого", "которых", "которых"),
             Declined(replaced, "записан знак", "записаны знаки", "записаны знаки"));
}

QString CutNote(size_t cut)
{
    return QStringLiteral("Надпись в файле стиля вмещает не больше 65535 байт: более длинные "
                          "надписи обрезаны, %1 %2.")
        .arg(Declined(cut, "отброшен", "отброшено", "отброшено"), CharactersOf(cut));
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
    const auto refuse = [&](const QString& reason) {
        ShowMessage(QMessageBox::Warning,
                    QStringLiteral("Стиль не сохранён в файл %1: %2.").arg(QuotedFileName(name), reason));
    };

    // What the worker needs, taken here: it must not touch the style table,
    // which belongs to the window thread.
    struct Saved {
        EncodedStyle encoded;
        int error = 0;
        bool written = false;
    };
    std::optional<Saved> saved;
    try {
        KXGRID::ListStyle style;
        KXGRID::GetStyle(style, index);
        const bool styleFile = StyleFile::IsStyleFileName(name.toStdString());
        saved = BackgroundFileWork::Run(
            this, QStringLiteral("Стиль сохраняется в файл %1…").arg(QuotedFileName(name)),
            [style = std::move(style), styleFile, localName = LocalName(name)](const std::atomic<bool>& cancelled) {
                Saved result;
                result.encoded = Encode(style, styleFile);
                // The last moment at which Отмена can still keep the old file
                // untouched; once the replacing has begun it runs to its end,
                // which leaves the old file or the new one whole.
                if (cancelled.load())
                    return result;
                result.error = colorlist::ReplaceFileContents(localName, result.encoded.bytes.constData(),
                                                              size_t(result.encoded.bytes.size()));
                result.written = true;
                return result;
            });
    } catch (const std::exception& error) {
        return refuse(ExceptionText(error));
    }
    if (!saved || !saved->written)
        return; // cancelled
    const EncodedStyle& encoded = saved->encoded;
    if (saved->error != 0)
        return refuse(SystemErrorText(saved->error));

    QStringList notes;
    if (encoded.replaced > 0)
        notes << ReplacedNote(encoded.replaced);
    if (encoded.cut > 0)
        notes << CutNote(encoded.cut);
    if (!notes.isEmpty())
        ShowMessage(QMessageBox::Warning,
                    QStringLiteral("Стиль сохранён в файл %1.\n").arg(QuotedFileName(name)) +
                        notes.join(QLatin1Char('\n')));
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
    const auto refuse = [&](const QString& reason) {
        ShowMessage(QMessageBox::Warning,
                    QStringLiteral("Стиль из файла %1 не загружен: %2.").arg(QuotedFileName(name), reason));
    };

    // Read and decoded on a worker; the window thread adds the style only
    // when the whole record was understood and the user did not cancel.
    struct Loaded {
        std::optional<KXGRID::ListStyle> style;
        QString failure;
    };
    std::optional<Loaded> loaded;
    try {
        loaded = BackgroundFileWork::Run(
            this, QStringLiteral("Стиль загружается из файла %1…").arg(QuotedFileName(name)),
            [localName = LocalName(name)](const std::atomic<bool>&) {
                Loaded result;
                colorlist::FileBytes bytes;
                if (const auto failure = ReadRecordBytes(localName, bytes)) {
                    result.failure = *failure;
                    return result;
                }
                const std::string_view view = bytes.View();
                StyleFile::DecodeResult decoded =
                    StyleFile::Decode(reinterpret_cast<const uint8_t*>(view.data()), view.size());
                if (decoded.style)
                    result.style = std::move(decoded.style);
                else
                    result.failure = StyleFileErrorText(decoded);
                return result;
            });
    } catch (const std::exception& error) {
        return refuse(ExceptionText(error));
    }
    if (!loaded)
        return; // cancelled
    if (!loaded->style)
        return refuse(loaded->failure);

    try {
        KXGRID::AddStyleRecord(*loaded->style);
    } catch (const std::exception& error) {
        return refuse(ExceptionText(error)); // the table took nothing
    }
    Combo1->addItem(name);
    static_cast<KXGRID::Surface*>(Picture1)->Cls();
    Combo1->setCurrentIndex(Combo1->count() - 1);
    SetScrollMaxFor(Combo1->currentIndex());
}
