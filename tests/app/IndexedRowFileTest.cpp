// A row file large enough to be shown while it is indexed: its rows are the
// whole reading's, Отмена and every failure bring back the rows shown before,
// and a file that changes on disk while shown is told, never shown torn.
#include "MainWindowFixture.h"

#include "colorlist/files/RowFile.h"

#include <QDir>
#include <QImage>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>

#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

using apptest::MainWindowFixture;

namespace {

// Comfortably past the size from which files are indexed.
std::string BigRowFile()
{
    std::string text;
    text.reserve(size_t{20} << 20);
    for (size_t i = 0; text.size() < (size_t{20} << 20); ++i) {
        text += "строка " + std::to_string(i) + "\x1b" + "вторая колонка";
        text += i % 7 == 0 ? ",\"в кавычках,\r\n через строку\"\r\n" : "\r\n";
    }
    return text;
}

class IndexedRowFile : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        form->AskFileName = [this](int16_t) { return answer; };
        sampleRows = form->Rows;
    }

    QString write(QTemporaryDir& in, const QString& name, const std::string& bytes)
    {
        const QString full = in.filePath(name);
        QFile f(full);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes.data(), qsizetype(bytes.size()));
        return full;
    }

    void load(const QString& name)
    {
        answer = name;
        messages.clear();
        form->Command2_Click();
    }

    template <class Ready>
    bool waitFor(const Ready& ready)
    {
        QElapsedTimer clock;
        clock.start();
        while (!ready() && clock.elapsed() < 20000) {
            QApplication::processEvents();
            QThread::msleep(2);
        }
        return ready();
    }

    QPushButton* cancelButton() const
    {
        auto* indicator = form->findChild<QWidget*>(QStringLiteral("RowFileIndexing"));
        return indicator ? indicator->findChild<QPushButton*>() : nullptr;
    }

    // Every row found, and the scroll range set for them.
    bool settled(size_t count)
    {
        const int32_t style = form->MyList.CurrentStyle();
        return form->MyList.ItemCount() == int32_t(count) &&
               scrollBar().Max() == KXGRID::StepCount(style, int32_t(count) - 1).value_or(-1);
    }

    bool showsSampleRows() const
    {
        return form->MyList.ItemCount() == int32_t(sampleRows.size()) && form->MyList.RowText(0) == sampleRows[0];
    }

    QTemporaryDir dir;
    QString answer;
    std::vector<std::string> sampleRows;
};

TEST_F(IndexedRowFile, ShowsEveryRowOfTheWholeReadingAndScrollsToTheEnd)
{
    const std::string bytes = BigRowFile();
    std::vector<std::string> parsed;
    RowFile::Parse(bytes, parsed);
    load(write(dir, "big.txt", bytes));
    ASSERT_TRUE(waitFor([&] { return settled(parsed.size()); }));
    QApplication::processEvents();
    EXPECT_TRUE(messages.empty());
    for (size_t i = 0; i < parsed.size(); i += parsed.size() / 997)
        ASSERT_EQ(form->MyList.RowText(int32_t(i)), parsed[i]) << i;
    EXPECT_EQ(form->MyList.RowText(int32_t(parsed.size() - 1)), parsed.back());
    // The array of rows shown before is untouched: the file's rows are read
    // from it, not held.
    EXPECT_EQ(form->Rows, sampleRows);

    // End shows the last row, as the whole reading has it.
    form->Picture1->setFocus();
    sendKey(form->Picture1, Qt::Key_End);
    EXPECT_EQ(form->MyList.SelectedIndex(), int32_t(parsed.size() - 1));
    EXPECT_EQ(form->MyList.ShownItemText(form->MyList.SelectedIndex()).empty(), parsed.back().empty());

    // An edit is kept over the file, which is not written.
    ASSERT_TRUE(form->MyList.EditRow(5, "изменённая"));
    EXPECT_EQ(form->MyList.RowText(5), "изменённая");
    QFile f(dir.filePath("big.txt"));
    EXPECT_EQ(f.size(), qint64(bytes.size()));
}

// Rows enough that indexing them takes far longer than finding the first.
std::string HugeRowFile()
{
    std::string bytes;
    bytes.reserve(size_t{200} << 20);
    while (bytes.size() < (size_t{200} << 20)) bytes += "ячейка,другая ячейка,ещё одна\n";
    return bytes;
}

TEST_F(IndexedRowFile, TheFirstPageIsPaintedWhileTheRestIsIndexed)
{
    QTemporaryDir shm(QStringLiteral("/dev/shm/colorlist-test-XXXXXX"));
    QTemporaryDir& in = shm.isValid() ? shm : dir;
    const std::string bytes = HugeRowFile();
    const size_t total = size_t(std::count(bytes.begin(), bytes.end(), '\n')) * 3;
    load(write(in, "huge.txt", bytes));
    // Shown at once as the rows found so far: none yet, or the first page.
    if (form->MyList.ItemCount() == 0) {
        const QImage empty = form->Picture1->PersistentImage().copy();
        ASSERT_TRUE(waitFor([&] { return form->Picture1->PersistentImage() != empty; }));
    }
    // The picture changed while rows were still being found, and it shows
    // the file's first rows.
    EXPECT_LT(size_t(form->MyList.ItemCount()), total);
    EXPECT_GT(form->MyList.VisibleItemCount(), 10);
    EXPECT_EQ(form->MyList.RowText(0), "ячейка");
    EXPECT_EQ(form->MyList.RowText(2), "ещё одна");
    ASSERT_TRUE(waitFor([&] { return settled(total); }));
    EXPECT_TRUE(messages.empty());
}

TEST_F(IndexedRowFile, CancelBringsBackTheRowsShownBefore)
{
    // Large enough that the indexing is still running when Отмена is pressed
    // right after the load returns.
    std::string bytes = HugeRowFile();
    QTemporaryDir shm(QStringLiteral("/dev/shm/colorlist-test-XXXXXX"));
    QTemporaryDir& in = shm.isValid() ? shm : dir;
    load(write(in, "huge.txt", bytes));
    bytes.clear();
    bytes.shrink_to_fit();
    QPushButton* cancel = cancelButton();
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    ASSERT_TRUE(waitFor([&] { return showsSampleRows(); }));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(form->Combo1->count(), KXGRID::StylesCount());
}

TEST_F(IndexedRowFile, AFileThatShrinksWhileShownIsToldAndTheRowsBeforeComeBack)
{
    const std::string bytes = BigRowFile();
    std::vector<std::string> parsed;
    RowFile::Parse(bytes, parsed);
    const QString name = write(dir, "shrinks.txt", bytes);
    load(name);
    ASSERT_TRUE(waitFor([&] { return settled(parsed.size()); }));
    ASSERT_EQ(::truncate(QFile::encodeName(name).constData(), off_t(bytes.size() / 3)), 0);

    // The row wanted now lies past the new end: it is not shown torn or
    // empty, the user is told and the rows before come back.
    EXPECT_EQ(form->MyList.RowText(form->MyList.ItemCount() / 2), "");
    ASSERT_TRUE(waitFor([&] { return !messages.empty(); }));
    EXPECT_EQ(messages[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("изменился на диске"))) << messages[0].text.toStdString();
    EXPECT_TRUE(showsSampleRows());
}

TEST_F(IndexedRowFile, AFileWrittenInPlaceWhileShownIsToldEvenWithNothingNewRead)
{
    const std::string bytes = BigRowFile();
    std::vector<std::string> parsed;
    RowFile::Parse(bytes, parsed);
    const QString name = write(dir, "written.txt", bytes);
    load(name);
    ASSERT_TRUE(waitFor([&] { return settled(parsed.size()); }));
    QThread::msleep(20); // a time stamp of its own for the write
    {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(qint64(bytes.size() / 2)));
        f.write("XXXX", 4);
    }
    // Only the rows on the page are shown, all read before the write.
    ASSERT_TRUE(waitFor([&] { return !messages.empty(); }));
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("изменился на диске"))) << messages[0].text.toStdString();
    EXPECT_TRUE(showsSampleRows());
}

TEST_F(IndexedRowFile, AHoleToTheLargestSizeIsRefusedAndLeavesListRowsAndStyles)
{
    // Only a memory file system takes a file of 2^63 - 1 bytes.
    QTemporaryDir shm(QStringLiteral("/dev/shm/colorlist-test-XXXXXX"));
    if (!shm.isValid()) GTEST_SKIP() << "no /dev/shm";
    const QString name = shm.filePath("hole.txt");
    {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(::truncate(QFile::encodeName(name).constData(), off_t(INT64_MAX)), 0);
    const int styles = KXGRID::StylesCount();
    load(name);
    ASSERT_TRUE(waitFor([&] { return !messages.empty(); }));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("Строки из файла «"))) << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("длиннее"))) << messages[0].text.toStdString();
    EXPECT_TRUE(showsSampleRows());
    EXPECT_EQ(form->Rows, sampleRows);
    EXPECT_EQ(KXGRID::StylesCount(), styles);
}

} // namespace
