// Loading a row file (Command2 with any name but a style file's): the rows
// are replaced only after the whole file was read and understood; a failure
// leaves the rows the list shows as they were and tells the user why.
#include "MainWindow.h"

#include "QuotedFileName.h"
#include "SystemErrorText.h"
#include "colorlist/files/RowFile.h"
#include "RussianPlural.h"
#include "RegularFile.h"
#include "RowFileLoad.h"
#include "colorlist/files/RowFileIndex.h"
#include "colorlist/platform/PictureBox.h"

#include <QFile>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <malloc.h>
#include <new>
#include <string>
#include <system_error>
#include <unistd.h>

using namespace colorlist;

namespace {

// The file's bytes for the reader, in pieces at any offset (it reads a
// file twice when its first pieces pointed to the wrong encoding).
RowFile::ReadAt ReadFrom(const colorlist::RegularFile& file)
{
    return [fd = file.Descriptor()](uint64_t offset, char* into, size_t room) -> size_t {
        for (;;) {
            const ssize_t got = ::pread(fd, into, room, static_cast<off_t>(offset));
            if (got >= 0) return static_cast<size_t>(got);
            if (errno != EINTR) throw std::system_error(errno, std::generic_category());
        }
    };
}

// A new thread's heap grows one page at a time, each step an mprotect that
// stops every other thread's page faults: a first load of a million rows
// spent most of its time waiting on them. Grown once to this size, later
// growth within it costs nothing of the kind. The threshold lets a block of
// that size come from the thread's heap rather than a mapping of its own.
void PrepareThreadHeap()
{
    constexpr size_t Heap = size_t{24} << 20;
    // The largest threshold glibc takes: that block, and the list of a
    // million rows (about 31 MiB), come from the heap rather than mappings
    // of their own, which are fresh pages on every load and unmapped again.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(size_t{32} << 20));
    // Nor is the grown heap, or the list's, given back when they are freed:
    // the next load would touch fresh pages again.
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(size_t{64} << 20));
    // Through a volatile pointer: a malloc freed unused is otherwise dropped.
    void* volatile grown = std::malloc(Heap);
    std::free(grown);
}

RowFile::Pieces LoadPieces()
{
    RowFile::Pieces pieces;
    // The cores this process may use (taskset narrows them), not the machine's.
    pieces.cores = static_cast<unsigned>(std::max(1, QThread::idealThreadCount()));
    pieces.prepareThread = PrepareThreadHeap;
    return pieces;
}

QString ReplacedBytesNote(const QString& name, uint64_t replaced)
{
    const std::string count = CountWithNoun(replaced, "байт", "байта", "байт");
    return QStringLiteral("Файл %1 прочитан как текст UTF-8. Не составляющие его байты заменены знаком «\uFFFD»: %2.")
        .arg(QuotedFileName(name), QString::fromStdString(count));
}

// Whatever the reading threw, in the words the user is shown.
QString ReadFailureText(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const RowFile::FileChanged&) {
        return QStringLiteral("файл изменился на диске, пока его строки читались");
    } catch (const std::bad_alloc&) {
        return SystemErrorText(ENOMEM);
    } catch (const std::length_error&) {
        return QStringLiteral("в файле есть строка длиннее, чем можно показать");
    } catch (const std::system_error& e) {
        return SystemErrorText(e.code().value());
    } catch (const std::exception&) {
        return QStringLiteral("файл не удалось прочитать");
    } catch (...) {
        return QStringLiteral("файл не удалось прочитать");
    }
}

// Below this a file is read whole before its rows replace the list's, as it
// always was; from it on the rows are shown while the file is indexed.
constexpr int64_t IndexedFrom = int64_t{16} << 20;

} // namespace

void Form1::LoadRows(const QString& name)
{
    const auto refuse = [&](const QString& reason) {
        ShowMessage(QMessageBox::Warning,
                    QStringLiteral("Строки из файла %1 не загружены: %2.").arg(QuotedFileName(name), reason));
    };
    std::vector<std::string> loaded;
    RowFile::Result result;
    // A file too large for the memory left, or one whose sizes no container
    // can take, must not take the workbench, or the rows it shows, with it.
    try {
        colorlist::RegularFile file = colorlist::RegularFile::OpenForReading(QFile::encodeName(name).toStdString());
        if (!file.IsOpen())
            return refuse(SystemErrorText(file.Error()));
        if (file.Size() >= IndexedFrom)
            return LoadIndexedRows(name, std::move(file));
        result = RowFile::Read(ReadFrom(file), static_cast<uint64_t>(file.Size()), loaded, LoadPieces());
    } catch (...) {
        return refuse(ReadFailureText(std::current_exception()));
    }
    if (loaded.empty())
        loaded.emplace_back(); // row 0 must exist: its height is the list's line height

    // The list refers to this very vector: assign into it, never rebind.
    ShowRowArray();
    Rows = std::move(loaded);
    ShowReplacedRows(true);

    if (result.replacedBytes > 0)
        ShowMessage(QMessageBox::Information, ReplacedBytesNote(name, result.replacedBytes));
}

void Form1::ShowRowArray()
{
    RowFile_.reset();
    ShownBefore_.reset();
    MyList.SetArray(Rows);
}

// The first page shows as soon as the first block is indexed; what was shown
// before stays at hand until the whole file is, so that a failure or Отмена
// can bring it back.
void Form1::LoadIndexedRows(const QString& name, colorlist::RegularFile file)
{
    colorlist::RowFileLoad::Events events;
    events.grew = [this](bool reread) {
        // The page is drawn again while rows come onto it that were not there
        // when it was drawn, or when every row reads anew; after that only
        // the scroll range follows the rows found.
        const int64_t wanted = int64_t(MyList.TopItem()) + MyList.VisibleItemCount();
        if (reread || int64_t(IndexedPageRows_) < wanted || MyList.VisibleItemCount() == 0) {
            IndexedPageRows_ = size_t(std::max(MyList.ItemCount(), 0));
            MyList.Refresh();
        } else {
            SetScrollMaxFor(Combo1->currentIndex());
        }
    };
    events.done = [this, name] {
        ShownBefore_.reset();
        MyList.Refresh();
        const uint64_t replaced = RowFile_ ? RowFile_->Index().ReplacedBytes() : 0;
        if (replaced > 0)
            ShowMessage(QMessageBox::Information, ReplacedBytesNote(name, replaced));
    };
    events.cancelled = [this] { ShowRowsBefore(); };
    events.failed = [this, name](std::exception_ptr failure) {
        const bool wasDone = RowFile_ && RowFile_->Index().Status() == RowFile::Index::State::Done;
        ShowRowsBefore();
        if (wasDone)
            ShowMessage(QMessageBox::Warning,
                        QStringLiteral("Файл %1 изменился на диске или не читается, пока его строки были показаны: %2. "
                                       "Строки из него больше не показываются.")
                            .arg(QuotedFileName(name), ReadFailureText(failure)));
        else
            ShowMessage(QMessageBox::Warning, QStringLiteral("Строки из файла %1 не загружены: %2.")
                                                  .arg(QuotedFileName(name), ReadFailureText(failure)));
    };
    // Made before anything shown is let go: should it throw, the list and
    // its rows stay as they were.
    auto load = std::make_unique<colorlist::RowFileLoad>(this, Picture1, std::move(file), std::move(events));
    if (RowFile_ && RowFile_->Index().Status() != RowFile::Index::State::Done)
        RowFile_.reset(); // a file still indexed gives way; what it replaced stays
    else if (RowFile_)
        ShownBefore_ = std::move(RowFile_);
    IndexedPageRows_ = 0;
    RowFile_ = std::move(load);
    MyList.SetRows(RowFile_->Rows());
    ShowReplacedRows(true);
}

// Back to the rows shown before the file: another file's, or the array.
void Form1::ShowRowsBefore()
{
    // Destroyed later: this may run inside the load's own event.
    if (RowFile_)
        RowFile_.release()->deleteLater();
    if (ShownBefore_) {
        RowFile_ = std::move(ShownBefore_);
        MyList.SetRows(RowFile_->Rows());
    } else {
        MyList.SetArray(Rows);
    }
    ShowReplacedRows(true);
}
