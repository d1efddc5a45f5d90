// Saving and loading styles and rows through the main window's commands,
// with the file picker answered by the test: the exact bytes of a style
// file, the format chosen by the name, loading into the drop-down and the
// rows, and the failures, each told to the user with nothing lost.
#include "MainWindowFixture.h"

#include "app/RowEditDialog.h"
#include "colorlist/files/Cp1251.h"
#include "app/RussianPlural.h"
#include "colorlist/files/StyleFile.h"
#include "tests/support/FakeSurface.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

using namespace colorlist;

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

// A message a Russian reader takes as finished sentences: each ends in one
// full stop, and the reason after the colon goes on in lower case.
void ExpectSentences(const QString& text)
{
    SCOPED_TRACE(text.toStdString());
    EXPECT_TRUE(text.endsWith(QLatin1Char('.')));
    EXPECT_FALSE(text.contains(QLatin1String("..")));
    EXPECT_FALSE(text.contains(QLatin1String(".)")));
    const qsizetype colon = text.lastIndexOf(QLatin1String("»: "));
    if (colon >= 0) {
        EXPECT_TRUE(text.at(colon + 3).isLower());
    }
    for (const char* english : {"error", "Error", "No such", "denied", "Unknown"})
        EXPECT_FALSE(text.contains(QLatin1String(english)));
}

QString Quoted(const QString& name) { return QStringLiteral("«%1»").arg(QDir::toNativeSeparators(name)); }

// A socket file such as a running program leaves in a folder; nobody listens.
class SocketFile {
public:
    explicit SocketFile(const QString& name)
    {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(name);
        if (fd_ < 0 || size_t(path.size()) >= sizeof address.sun_path)
            return;
        std::copy(path.begin(), path.end(), address.sun_path);
        bound_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    SocketFile(const SocketFile&) = delete;
    SocketFile& operator=(const SocketFile&) = delete;
    ~SocketFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool bound() const { return bound_; }

private:
    int fd_ = -1;
    bool bound_ = false;
};

bool IsFifo(const QString& name)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(name).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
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
        if (StyleFile::IsStyleFileName(name.toStdString()))
            ExpectSentences(messages[0].text);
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
             // A file there that the user may write is written in place; a
             // new one cannot be made.
             return folder + "/new.CTS";
         },
         [&](const QString& name) {
             if (QFileInfo(name).path() == path("not-a-folder")) {
                 keepsOld(path("not-a-folder"));
             } else {
                 EXPECT_FALSE(QFileInfo(name).exists());
                 keepsOld(QFileInfo(name).path() + "/kept.CTS");
             }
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
        ExpectSentences(messages[0].text);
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
        EXPECT_EQ(messages[0].text, QStringLiteral("Стиль сохранён в файл %1.\nВместо 2 символов, которых нет в "
                                                   "кодировке Windows-1251, записаны знаки «?».")
                                        .arg(Quoted(path(c.name))));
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

// The two notes of a save tell apart what was changed and why: characters
// the code page lacks, and text beyond what a length field counts. Counts
// are declined as a Russian reader says them.
TEST_F(StyleFileCommands, SaveNotesSayWhatWasChangedAndWhyInDeclinedCounts)
{
    struct Case {
        const char* left;
        size_t extra; // characters beyond 65535 in the right text
        const char* notes;
    };
    const std::vector<Case> cases = {
        {"字", 0, "Вместо 1 символа, которого нет в кодировке Windows-1251, записан знак «?»."},
        {"字字字字字", 0, "Вместо 5 символов, которых нет в кодировке Windows-1251, записаны знаки «?»."},
        {"", 1, "Надпись в файле стиля вмещает не больше 65535 байт: более длинные надписи обрезаны, "
                "отброшен 1 символ."},
        {"", 22, "Надпись в файле стиля вмещает не больше 65535 байт: более длинные надписи обрезаны, "
                 "отброшено 22 символа."},
        {"字字", 11, "Вместо 2 символов, которых нет в кодировке Windows-1251, записаны знаки «?».\n"
                     "Надпись в файле стиля вмещает не больше 65535 байт: более длинные надписи обрезаны, "
                     "отброшено 11 символов."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notes);
        KXGRID::ListStyle style = KXGRID::StyleAt(0);
        style.Columns[1].LeftBracket = c.left;
        style.Columns[1].RightBracket = c.extra ? std::string(65535 + c.extra, 'z') : std::string();
        KXGRID::PutStyle(style, 0);
        messages.clear();
        save(0, path("notes.CTS"));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, QStringLiteral("Стиль сохранён в файл %1.\n").arg(Quoted(path("notes.CTS"))) +
                                        QString::fromUtf8(c.notes));
        EXPECT_EQ(QFileInfo(path("notes.CTS")).size(),
                  qint64(5403 + std::string_view(c.left).size() / 3 + (c.extra ? 65535 : 0)));
    }
}

// Cuts at any byte give the one reason, with the file's size and the least
// size of a record; the table, drop-down and rows stay as they were.
TEST_F(StyleFileCommands, CutStyleFilesAreRefusedWithOneReason)
{
    save(2, path("whole.CTS"));
    const QByteArray whole = ReadFile(path("whole.CTS"));
    for (const int size : {13, 14, 15, 16, 22, 5397}) {
        const QString name = path(QString("cut%1.CTS").arg(size));
        WriteFile(name, whole.left(size));
        const State before = state();
        messages.clear();
        load(name);
        EXPECT_EQ(state(), before);
        ASSERT_EQ(messages.size(), 1u);
        const QString bytes = QString::fromStdString(CountWithNoun(uint64_t(size), "байт", "байта", "байт"));
        EXPECT_EQ(messages[0].text, QStringLiteral("Стиль из файла %1 не загружен: файл обрывается раньше конца "
                                                   "записи стиля (в нём %2, а запись занимает не меньше 5398 байт).")
                                        .arg(Quoted(name), bytes));
    }
}

// FIFOs, sockets and devices are refused at once with the cause; a FIFO
// with nobody at its other end would otherwise hold the window in open().
TEST_F(StyleFileCommands, SpecialFilesAreRefusedAtOnceOnLoadAndSave)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.CTS")).constData(), 0644), 0);
    const SocketFile socket(path("sock.CTS"));
    ASSERT_TRUE(socket.bound());
    ASSERT_TRUE(QFile::link("/dev/zero", path("x.CTS")));
    ASSERT_TRUE(QFile::link("/dev/null", path("null.CTS")));
    QDir(dir.path()).mkdir("folder.CTS");
    const QString special = QStringLiteral("это не обычный файл, а канал, сокет или устройство");
    const QString folder = QStringLiteral("это папка, а не файл");
    const struct {
        QString name;
        QString reason;
    } cases[] = {
        {path("pipe.CTS"), special}, {path("sock.CTS"), special}, {path("x.CTS"), special},
        {path("null.CTS"), special}, {path("folder.CTS"), folder},
    };
    selectStyle(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const State before = state();
        messages.clear();
        load(c.name);
        save(3, c.name);
        EXPECT_EQ(state(), before);
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[0].text,
                  QStringLiteral("Стиль из файла %1 не загружен: %2.").arg(Quoted(c.name), c.reason));
        EXPECT_EQ(messages[1].text, QStringLiteral("Стиль не сохранён в файл %1: %2.").arg(Quoted(c.name), c.reason));
    }
    EXPECT_TRUE(IsFifo(path("pipe.CTS")));
    EXPECT_EQ(QFileInfo(path("x.CTS")).symLinkTarget(), QStringLiteral("/dev/zero"));
    EXPECT_TRUE(QFileInfo(path("folder.CTS")).isDir());
    EXPECT_EQ(QDir(path("folder.CTS")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());

    // A device by its own name: a save onto /dev/full must never report
    // success, nor write there.
    messages.clear();
    save(3, QStringLiteral("/dev/full"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              QStringLiteral("Стиль не сохранён в файл «/dev/full»: %1.").arg(special));
}

// Only the first record's worth of a file is read: a 100 GB sparse file
// loads the record at its start (and whatever follows is ignored), at the
// cost of that record alone.
TEST_F(StyleFileCommands, AHugeSparseStyleFileLoadsTheRecordAtItsStart)
{
    save(4, path("style4.CTS"));
    const QString name = path("huge.CTS");
    ASSERT_TRUE(QFile::copy(path("style4.CTS"), name));
    ASSERT_EQ(::truncate(QFile::encodeName(name).constData(), off_t(100) << 30), 0);

    load(name);
    EXPECT_TRUE(messages.empty()) << messages[0].text.toStdString();
    ASSERT_EQ(KXGRID::StylesCount(), 8);
    EXPECT_EQ(KXGRID::StyleAt(7), KXGRID::StyleAt(4));
    EXPECT_EQ(form->Combo1->itemText(7), name);
    EXPECT_EQ(QFileInfo(name).size(), qint64(100) << 30);
}

// A name that looks like markup stays a name: in the drop-down, in the
// messages, and on disk.
TEST_F(StyleFileCommands, ANameThatLooksLikeMarkupIsUsedAndShownLiterally)
{
    const QString name = path("<b>ok<!--.CTS");
    save(2, name);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(QFileInfo(name).size(), 5398);
    load(name);
    ASSERT_EQ(form->Combo1->count(), 8);
    EXPECT_EQ(form->Combo1->itemText(7), name);
    EXPECT_EQ(KXGRID::StyleAt(7), KXGRID::StyleAt(2));

    WriteFile(name, ReadFile(name).left(100));
    const State before = state();
    load(name);
    EXPECT_EQ(state(), before);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("Стиль из файла %1 не загружен: файл обрывается раньше конца записи "
                                               "стиля (в нём 100 байт, а запись занимает не меньше 5398 байт).")
                                    .arg(Quoted(name)));
}

namespace {

// Large allocations fail while armed, as they do when the memory is used up;
// small ones go on, as a message box needs a few. On every thread: the file
// work runs on a worker.
std::atomic<size_t> failAllocationsFrom = 0;

class AllocationsFailFrom {
public:
    explicit AllocationsFailFrom(size_t bytes) { failAllocationsFrom = bytes; }
    AllocationsFailFrom(const AllocationsFailFrom&) = delete;
    AllocationsFailFrom& operator=(const AllocationsFailFrom&) = delete;
    ~AllocationsFailFrom() { failAllocationsFrom = 0; }
};

} // namespace

void* operator new(size_t size)
{
    if (failAllocationsFrom != 0 && size >= failAllocationsFrom)
        throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// Every form that could meet a block of the one above is replaced too: a
// sanitizer's own array or nothrow forms would otherwise hand out blocks that
// the free() below must not take back.
void* operator new[](size_t size) { return ::operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

// Memory running out while a style is read or written is a message, not
// an abort; the table, drop-down, rows and the file on disk stay whole.
TEST_F(StyleFileCommands, RunningOutOfMemoryIsToldAndChangesNothing)
{
    KXGRID::ListStyle style = KXGRID::StyleAt(1);
    style.Columns[0].LeftBracket = std::string(60000, 'w');
    KXGRID::PutStyle(style, 1);
    save(1, path("wide.CTS"));
    const QByteArray kept = ReadFile(path("wide.CTS"));
    ASSERT_GT(kept.size(), 5398 + 60000);
    ASSERT_TRUE(messages.empty());

    const State before = state();
    {
        const AllocationsFailFrom failing(50000);
        load(path("wide.CTS"));
        save(1, path("wide.CTS"));
        save(1, path("wide.txt"));
    }
    EXPECT_EQ(state(), before);
    EXPECT_EQ(ReadFile(path("wide.CTS")), kept);
    EXPECT_FALSE(QFileInfo(path("wide.txt")).exists());
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].text,
              QStringLiteral("Стиль из файла %1 не загружен: не хватает памяти.").arg(Quoted(path("wide.CTS"))));
    EXPECT_EQ(messages[1].text,
              QStringLiteral("Стиль не сохранён в файл %1: не хватает памяти.").arg(Quoted(path("wide.CTS"))));
    EXPECT_EQ(messages[2].text,
              QStringLiteral("Стиль не сохранён в файл %1: не хватает памяти.").arg(Quoted(path("wide.txt"))));
}

// A write that fails halfway (here the file size limit of the process, as a
// full disk would) leaves the old file whole and no stray file beside it.
TEST_F(StyleFileCommands, AWriteThatFailsHalfwayLeavesTheOldFileWhole)
{
    const QByteArray old(3000, 'o');
    WriteFile(path("kept.CTS"), old);
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    save(2, path("kept.CTS"));
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(ReadFile(path("kept.CTS")), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              QStringLiteral("Стиль не сохранён в файл %1: файл слишком велик.").arg(Quoted(path("kept.CTS"))));
}
