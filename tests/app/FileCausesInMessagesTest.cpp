// What the user reads when a save or load fails: the sentence names the file
// and the real cause, not a neighbouring one (a full disk for a disk out of
// file records, an I/O error for a kernel file, a number for EEXIST).
#include "MainWindowFixture.h"

#include "app/SaveSystemCalls.h"

#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <vector>

using namespace colorlist;

namespace {

// Puts a prepared file name in place of the file dialog, so that a test can click save or load and
// read the resulting text in messages. A test may also swap single system calls in SaveCalls() to
// make a save fail.
class FileCauses : public apptest::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        // Reads answer when the form asks, not now, so a test can change the name between clicks.
        // The argument is ignored: saving and loading get the same name.
        form->AskFileName = [this](int16_t) { return answer; };
    }
    void TearDown() override
    {
        // Repeated here for a test that an ASSERT ended early, or its faked calls would stay for
        // the tests after it.
        SaveCalls() = SystemSaveCalls();
        MainWindowFixture::TearDown();
    }

    QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    QTemporaryDir dir;
    QString answer;
};

// Returns void because ASSERT needs it. A failed ASSERT leaves this function alone, and the caller
// goes on.
void WriteFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

} // namespace

TEST_F(FileCauses, TheMessageNamesTheFileAndTheRealCause)
{
    // Each prepare runs in its own round, just before the click, so a fault it injects touches no
    // other case.
    const struct Case {
        const char* what;
        bool save;
        std::function<QString()> prepare; // gives the name
        const char* sentence;             // %1 the quoted name
    } cases[] = {
        {"write-protected", true,
         [&] {
             WriteFile(Path("protected.CTS"), "old");
             QFile::setPermissions(Path("protected.CTS"), QFileDevice::ReadOwner | QFileDevice::ReadOther);
             return Path("protected.CTS");
         },
         "Стиль не сохранён в файл %1: файл только для чтения."},
        {"kernel file saved over", true, [] { return QStringLiteral("/proc/self/comm"); },
         "Стиль не сохранён в файл %1: это не обычный файл, а служебный файл ядра системы."},
        {"kernel file loaded", false, [] { return QStringLiteral("/proc/self/mem"); },
         "Строки из файла %1 не загружены: это не обычный файл, а служебный файл ядра системы."},
        {"every name taken", true,
         [&] {
             // Every attempt to link a name reports it as taken, though no file taken.CTS exists.
             // The lambda captures nothing.
             SaveCalls().linkat = [](int, const char*, int, const char*, int) {
                 errno = EEXIST;
                 return -1;
             };
             return Path("taken.CTS");
         },
         "Стиль не сохранён в файл %1: файл с таким именем уже есть."},
        {"disk fails on flushing", true,
         [&] {
             SaveCalls().fsync = [](int) {
                 errno = EIO;
                 return -1;
             };
             return Path("sick.txt");
         },
         "Стиль не сохранён в файл %1: ошибка ввода-вывода на диске."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sets up the fault as well as giving the name, so it must come before the click.
        answer = c.prepare();
        messages.clear();
        if (c.save)
            form->Command3_Click();
        else
            form->Command2_Click();
        // Put back before the ASSERT below and before the next case, which expects a different
        // cause.
        SaveCalls() = SystemSaveCalls();
        // Exactly one message, and the guard for messages[0].
        ASSERT_EQ(messages.size(), 1u);
        // The name gets its quotes first and then replaces %1: /proc/self/comm appears in the
        // sentence as «/proc/self/comm».
        EXPECT_EQ(messages[0].text, QString::fromUtf8(c.sentence).arg(QStringLiteral("«%1»").arg(answer)));
    }
    // The file refused stays as it was.
    QFile kept(Path("protected.CTS"));
    // The first case left the owner the right to read, so the file opens here without a change of
    // permissions.
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
}
