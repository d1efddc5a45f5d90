// Saving and loading styles and rows through the main window's commands,
// with the file picker answered by the test: the exact bytes of a style
// file, the format chosen by the name, loading into the drop-down and the
// rows, and the failures, each told to the user with nothing lost.
#include "MainWindowFixture.h"

#include "app/RowEditDialog.h"
#include "files/Cp1251.h"
#include "files/StyleFile.h"
#include "tests/support/FakeSurface.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

using apptest::ESC;
using apptest::MainWindowFixture;

namespace {

QByteArray ReadFile(const QString& name)
{
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void WriteFile(const QString& name, const QByteArray& bytes)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

QByteArray Cp1251Of(const std::string& utf8)
{
    const std::string bytes = Cp1251::FromUtf8(utf8);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// Permission bits do not stop the superuser (tests may run as root), so a
// test that needs an unreadable or unwritable place checks that it is one.
bool CanRead(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly);
}

bool CanCreateIn(const QString& folder)
{
    QFile probe(folder + "/probe");
    const bool created = probe.open(QIODevice::WriteOnly);
    if (created) {
        probe.close();
        probe.remove();
    }
    return created;
}

class StyleFileCommands : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        form->AskFileName = [this](int16_t mode) {
            askedModes.push_back(mode);
            return answer;
        };
    }

    void TearDown() override
    {
        // A folder made read-only by a test must not outlive it.
        for (const QString& d : lockedFolders)
            QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner);
        MainWindowFixture::TearDown();
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    void save(int style, const QString& name)
    {
        selectStyle(style);
        answer = name;
        form->Command3_Click();
    }
    void load(const QString& name)
    {
        answer = name;
        form->Command2_Click();
    }

    // What a failure must leave alone.
    struct State {
        int32_t styles;
        int entries;
        int current;
        std::vector<std::string> rows;
        bool operator==(const State&) const = default;
    };
    State state() const
    {
        return {KXGRID::StylesCount(), form->Combo1->count(), form->Combo1->currentIndex(),
                form->Rows};
    }

    QTemporaryDir dir;
    QString answer;
    std::vector<int16_t> askedModes;
    QStringList lockedFolders;
};

} // namespace

TEST_F(StyleFileCommands, StyleTwoSavedAsStyleFileHoldsExactlyTheDesignedRecord)
{
    save(2, path("style2.CTS"));

    EXPECT_EQ(askedModes, std::vector<int16_t>{2});
    const QByteArray bytes = ReadFile(path("style2.CTS"));
    ASSERT_EQ(bytes.size(), 5398);
    EXPECT_EQ(bytes.left(21), Bytes({0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00,
                                     0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(bytes.mid(5376), Bytes({0x03, 0x00, 0x80, 0x80, 0x00, 0x00, 0x80, 0x80, 0x00, 0x00, 0x80,
                                      0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x04}));
    EXPECT_TRUE(messages.empty());
}

TEST_F(StyleFileCommands, StyleFileSizesGrowWithTheBracketTexts)
{
    struct Case {
        int style;
        qint64 size;
    };
    for (const Case& c : {Case{0, 5403}, Case{2, 5398}, Case{4, 5418}}) {
        const QString name = path(QString("s%1.CTS").arg(c.style));
        save(c.style, name);
        EXPECT_EQ(QFileInfo(name).size(), c.size) << "style " << c.style;
    }
}

TEST_F(StyleFileCommands, TheLastFourCharactersOfTheNameChooseTheFormat)
{
    struct Case {
        const char* name;
        bool binary;
    };
    const std::vector<Case> cases = {
        {"a.CTS", true},      {"b.cts", true},  {"c.Cts", true},      {"d.cTs", true},
        {"e.TXT", false},     {"f.txt", false}, {"g.cts.bak", false}, {"h", false},
        {"iCTS", false},
    };
    const QByteArray reportStart = Cp1251Of("Всего колонок (ColsCount) = 3\r\n");
    for (const Case& c : cases) {
        save(2, path(c.name));
        const QByteArray bytes = ReadFile(path(c.name));
        if (c.binary) {
            EXPECT_EQ(bytes.size(), 5398) << c.name;
        } else {
            EXPECT_TRUE(bytes.startsWith(reportStart)) << c.name;
            EXPECT_TRUE(bytes.endsWith("\r\n")) << c.name;
        }
    }
}

TEST_F(StyleFileCommands, SavingOverALongerFileLeavesOnlyTheNewRecord)
{
    WriteFile(path("old.CTS"), QByteArray(9000, 'x'));
    save(2, path("old.CTS"));
    EXPECT_EQ(QFileInfo(path("old.CTS")).size(), 5398);
}

TEST_F(StyleFileCommands, LoadingAStyleFileAddsItsPathAsEntryAndShowsIt)
{
    const QString name = path("style2.CTS");
    save(2, name);
    load(name);

    EXPECT_EQ(askedModes.back(), 1);
    ASSERT_EQ(KXGRID::StylesCount(), 8);
    ASSERT_EQ(form->Combo1->count(), 8);
    EXPECT_EQ(form->Combo1->itemText(7), name);
    EXPECT_EQ(form->Combo1->currentIndex(), 7);
    EXPECT_EQ(form->MyList.CurrentStyle(), 7);
    EXPECT_EQ(KXGRID::StyleAt(7), KXGRID::StyleAt(2));
    EXPECT_EQ(scrollBar().Max(), 76); // rows 0 to 301 in groups of 4

    // Saved again it is the same file, byte for byte.
    save(7, path("again.CTS"));
    EXPECT_EQ(ReadFile(path("again.CTS")), ReadFile(name));

    load(name);
    ASSERT_EQ(form->Combo1->count(), 9);
    EXPECT_EQ(form->Combo1->itemText(8), name);
    EXPECT_EQ(KXGRID::StyleAt(8), KXGRID::StyleAt(7));
    EXPECT_TRUE(messages.empty());
}

TEST_F(StyleFileCommands, LoadingARowFileReplacesTheRowsAndKeepsTheStyle)
{
    struct Case {
        const char* name;
        QByteArray content;
        std::vector<std::string> rows;
        int32_t scrollMax; // groups of 4 up to the last row's index
    };
    const std::vector<Case> cases = {
        {"two-lines.txt", "один\r\nдва,три\r\n", {"один", "два", "три"}, 1},
        {"cp1251.txt", Cp1251Of("ряд") + "," + Cp1251Of("столбец"), {"ряд", "столбец"}, 1},
        {"columns.txt", "a\x1b" "b\n\"c,d\x1b" "e\"", {"a" + ESC + "b", "c,d" + ESC + "e"}, 1},
        {"empty.txt", "", {""}, 0},
    };
    selectStyle(3);
    for (const Case& c : cases) {
        WriteFile(path(c.name), c.content);
        scrollBar().Value(0);
        load(path(c.name));
        EXPECT_EQ(form->Rows, c.rows) << c.name;
        EXPECT_EQ(form->MyList.CurrentStyle(), 3) << c.name;
        EXPECT_EQ(form->Combo1->count(), 7) << c.name;
        EXPECT_EQ(scrollBar().Max(), c.scrollMax) << c.name;
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(StyleFileCommands, CancellingThePickerDoesNothing)
{
    const State before = state();
    answer.clear();
    form->Command3_Click();
    form->Command2_Click();
    EXPECT_EQ(askedModes, (std::vector<int16_t>{2, 1}));
    EXPECT_EQ(state(), before);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(StyleFileCommands, LoadFailuresAreToldAndChangeNothing)
{
    save(2, path("whole.CTS"));
    const QByteArray whole = ReadFile(path("whole.CTS"));
    QByteArray runaway = whole;
    runaway[12] = char(0xFF); // the first text length runs past the end
    runaway[13] = char(0xFF);

    struct Case {
        const char* what;
        std::function<QString()> prepare; // gives the name to load
    };
    const std::vector<Case> cases = {
        {"missing style file", [&] { return path("missing.CTS"); }},
        {"missing row file", [&] { return path("missing.txt"); }},
        {"missing folder", [&] { return path("no/such/folder/rows.txt"); }},
        {"shorter than one record",
         [&] {
             WriteFile(path("short.CTS"), whole.left(100));
             return path("short.CTS");
         }},
        {"empty style file",
         [&] {
             WriteFile(path("empty.CTS"), {});
             return path("empty.CTS");
         }},
        {"text length past the end",
         [&] {
             WriteFile(path("runaway.CTS"), runaway);
             return path("runaway.CTS");
         }},
        {"a folder by that name",
         [&] {
             QDir(dir.path()).mkdir("folder.CTS");
             return path("folder.CTS");
         }},
        {"unreadable row file",
         [&] {
             const QString name = path("locked.txt");
             WriteFile(name, "a,b");
             QFile::setPermissions(name, QFileDevice::Permissions());
             if (CanRead(name)) { // the superuser reads it anyway: use a folder
                 QDir(dir.path()).mkdir("locked-folder.txt");
                 return path("locked-folder.txt");
             }
             return name;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = c.prepare();
        selectStyle(1);
        const State before = state();
        messages.clear();

        load(name);

        EXPECT_EQ(state(), before);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].icon, QMessageBox::Warning);
        EXPECT_TRUE(messages[0].text.contains(QFileInfo(name).fileName()))
            << messages[0].text.toStdString();
    }
}

TEST_F(StyleFileCommands, SaveFailuresAreToldAndLeaveTheFileOnDiskAsItWas)
{
    struct Case {
        const char* what;
        std::function<QString()> prepare; // gives the name to save under
        std::function<void(const QString&)> unchanged;
    };
    const QByteArray old = "the old file\r\n";
    const auto keepsOld = [&](const QString& name) { EXPECT_EQ(ReadFile(name), old); };
    const std::vector<Case> cases = {
        {"read-only folder",
         [&] {
             QDir(dir.path()).mkdir("ro");
             const QString folder = path("ro");
             WriteFile(folder + "/kept.CTS", old);
             QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
             lockedFolders << folder;
             if (CanCreateIn(folder)) { // the superuser writes anyway: a file in place of the folder
                 WriteFile(path("not-a-folder"), old);
                 return path("not-a-folder/kept.CTS");
             }
             return folder + "/kept.CTS";
         },
         [&](const QString& name) {
             if (QFileInfo(name).exists())
                 keepsOld(name);
             else
                 keepsOld(path("not-a-folder"));
         }},
        {"missing folder", [&] { return path("nowhere/style.txt"); },
         [&](const QString& name) { EXPECT_FALSE(QFileInfo(name).exists()); }},
        {"a folder by that name",
         [&] {
             QDir(dir.path()).mkdir("taken.CTS");
             return path("taken.CTS");
         },
         [&](const QString& name) { EXPECT_TRUE(QFileInfo(name).isDir()); }},
        {"full device", [] { return QStringLiteral("/dev/full"); },
         [](const QString& name) {
             struct stat st {};
             ASSERT_EQ(stat(name.toLocal8Bit().constData(), &st), 0);
             EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device must stay a device";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = c.prepare();
        selectStyle(2);
        const State before = state();
        messages.clear();

        save(2, name);

        c.unchanged(name);
        EXPECT_EQ(state(), before);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].icon, QMessageBox::Warning);
        EXPECT_TRUE(messages[0].text.contains(QFileInfo(name).fileName()))
            << messages[0].text.toStdString();
    }
}

TEST_F(StyleFileCommands, CharactersOutsideTheCodePageAreWrittenAsQuestionMarksAndCounted)
{
    KXGRID::ListStyle style = KXGRID::StyleAt(0);
    style.Columns[0].LeftBracket = "字✓"; // two characters code page 1251 lacks
    KXGRID::PutStyle(style, 0);

    struct Case {
        const char* name;
        qint64 size;
    };
    for (const Case& c : {Case{"wide.CTS", 5404}, Case{"wide.txt", -1}}) {
        messages.clear();
        save(0, path(c.name));
        const QByteArray bytes = ReadFile(path(c.name));
        if (c.size >= 0) {
            EXPECT_EQ(bytes.size(), c.size) << c.name;
        }
        EXPECT_TRUE(bytes.contains("??")) << c.name;
        ASSERT_EQ(messages.size(), 1u) << c.name;
        EXPECT_TRUE(messages[0].text.contains("2")) << messages[0].text.toStdString();
        EXPECT_TRUE(messages[0].text.contains("?")) << messages[0].text.toStdString();
    }
}

// A style file is taken as it is, however odd its values; the window must
// go on working in such a style rather than crash.
TEST_F(StyleFileCommands, LoadedStyleWithoutColumnsOrStepStillLetsTheWindowWork)
{
    KXGRID::ListStyle odd; // no columns, no line step, all colours black
    odd.Columns[0].TypeFlag = 9;
    const std::vector<uint8_t> record = StyleFile::Encode(odd);
    WriteFile(path("odd.CTS"),
              QByteArray(reinterpret_cast<const char*>(record.data()), qsizetype(record.size())));

    load(path("odd.CTS"));
    ASSERT_EQ(form->MyList.CurrentStyle(), 7);
    EXPECT_EQ(KXGRID::StyleAt(7), odd);
    EXPECT_EQ(scrollBar().Max(), 0);

    moveTo(slotCentre(2));
    sendKey(form->Picture1, Qt::Key_Down);
    sendWheel(form->Picture1, -120);
    sendWheel(form->VScroll1, -120);
    apptest::WhenShown<RowEdit> editor([](RowEdit& d) {
        for (QLineEdit* box : d.Text1)
            EXPECT_FALSE(box->isEnabled());
        d.reject();
    });
    click(slotCentre(2));

    fakes::FakePrinter printer;
    KXGRID::SetPrinter(&printer);
    apptest::WhenShown<QInputDialog> box([](QInputDialog& d) {
        d.setTextValue("1");
        d.accept();
    });
    form->Command4_Click();
    EXPECT_TRUE(box.ran());
    EXPECT_LE(printer.jobs.size(), 1u);
    EXPECT_TRUE(messages.empty());
}
