// Loading rows through the main window's load command: the encoding the
// user is told about, and failures that leave the rows as they were.
#include "MainWindowFixture.h"

#include "colorlist/files/Cp1251.h"

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <string>
#include <vector>

using apptest::MainWindowFixture;

namespace {

// Each test works through load(): it sets answer, empties messages and clicks the load command,
// whose file prompt is replaced by a callback that returns answer.
class RowFileCommands : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The callback reads answer when it is called, not now, so a later load() can change the
        // name without installing it again.
        form->AskFileName = [this](int16_t) { return answer; };
    }

    // Returns the full path. The file is closed when f goes out of scope, so its bytes are on disk
    // before the caller loads it.
    QString write(const QString& name, const std::string& bytes)
    {
        const QString full = dir.filePath(name);
        QFile f(full);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes.data(), qsizetype(bytes.size()));
        return full;
    }

    void load(const QString& name)
    {
        answer = name;
        // Clearing first means that whatever is in messages afterwards came from this one load.
        messages.clear();
        form->Command2_Click();
    }

    QTemporaryDir dir;
    QString answer;
};

std::string Times(const std::string& text, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) out += text;
    return out;
}

// Rows are compared only where a case lists them; one.txt leaves them out and checks just the
// message. In short-cp1251.txt each pair of bytes would also be valid UTF-8, yet the expected rows
// are the Windows-1251 reading, with no message.
TEST_F(RowFileCommands, StrayBytesOfAUtf8FileAreReplacedAndCounted)
{
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> rows;
        QString count; // empty: no message
    } cases[] = {
        {"one.txt", Times("ёж,", 100) + "\xFF", {}, QStringLiteral("1 байт.")},
        {"two.txt", "\xEF\xBB\xBF\xFE,\xFF", {"\uFFFD", "\uFFFD"}, QStringLiteral("2 байта.")},
        {"five.txt", "\xEF\xBB\xBF\x80\x81\x82\x83\x84", {"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"}, QStringLiteral("5 байт.")},
        {"short-cp1251.txt", "\xC5\xA8,\xD0\xAB,\xC2\xB2", {"ЕЁ", "Р«", "ВІ"}, {}},
        {"clean-utf8.txt", "Привет,мир", {"Привет", "мир"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        load(write(c.name, c.bytes));
        if (!c.rows.empty()) {
            EXPECT_EQ(form->Rows, c.rows);
        }
        if (c.count.isEmpty()) {
            EXPECT_TRUE(messages.empty());
            continue;
        }
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].icon, QMessageBox::Information);
        EXPECT_TRUE(messages[0].text.contains(QStringLiteral("UTF-8"))) << messages[0].text.toStdString();
        EXPECT_TRUE(messages[0].text.endsWith(c.count)) << messages[0].text.toStdString();
        EXPECT_TRUE(messages[0].text.contains(QString(c.name))) << messages[0].text.toStdString();
    }
    // No comma, so one row. The expected ending includes the colon and space, so that a longer
    // number ending in 21 would not pass.
    load(write("many.txt", Times("ж", 2000) + Times("\xFF", 21)));
    EXPECT_EQ(form->Rows.size(), 1u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.endsWith(QStringLiteral(": 21 байт."))) << messages[0].text.toStdString();
}

TEST_F(RowFileCommands, AFileThatCannotBeReadLeavesTheRows)
{
    load(write("first.txt", "a,b"));
    const std::vector<std::string> before = form->Rows;
    ASSERT_EQ(before, (std::vector<std::string>{"a", "b"}));

    // Opening a pipe for reading normally waits for a writer. None comes here, so a load that
    // opened it that way would hang instead of reporting.
    const QString fifo = dir.filePath("pipe.txt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        QString name;
        QString reason;
    } cases[] = {
        {dir.filePath("missing.txt"), QStringLiteral("такого файла или папки нет")},
        {dir.path(), QStringLiteral("это папка, а не файл")},
        {fifo, QStringLiteral("это не обычный файл")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        load(c.name);
        EXPECT_EQ(form->Rows, before);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].icon, QMessageBox::Warning);
        EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("Строки из файла «"))) << messages[0].text.toStdString();
        EXPECT_TRUE(messages[0].text.contains(c.reason)) << messages[0].text.toStdString();
        // The sentence must end in exactly one full stop, also after the inserted reason.
        EXPECT_TRUE(messages[0].text.endsWith(QStringLiteral("."))) << messages[0].text.toStdString();
        EXPECT_FALSE(messages[0].text.endsWith(QStringLiteral(".."))) << messages[0].text.toStdString();
    }
}

} // namespace
