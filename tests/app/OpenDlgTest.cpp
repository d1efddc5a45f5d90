/*
 * Drives the picker behind OpenDlg::ShowFileDlg through its real dialog and checks the names it
 * returns, modes 1 and 3 opening a file and modes 2 and 4 saving one. ShowFileDlg returns only
 * when the dialog has ended, so a test arms WhenShown with an action first and makes the call
 * afterwards. The action runs from a timer inside the dialog's event loop, where it types, accepts
 * or rejects and so lets the call return. Message boxes raised on the way get a driver of their
 * own. What an action sees goes into locals of the test, which are checked after the call.
 */
#include "app/OpenDlg.h"
#include "ModalDriver.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

namespace {

// Each test works in its own temporary folder, made the process's current
// folder, which is where the picker opens.
class OpenDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Read before the switch, since TearDown has nothing else to go back to.
        previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
    }
    // Runs before the member dir is destroyed, so the process has left the temporary folder by the
    // time it is deleted; some systems refuse to remove a current folder.
    void TearDown() override { QDir::setCurrent(previous); }

    QString Path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    // Creates an empty file, or empties one that exists. ASSERT_TRUE leaves only this helper when
    // it fails: the test is marked as failed but its body goes on.
    void Touch(const QString& name) const
    {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    QTemporaryDir dir;
    QString previous;
};

// Copies of what the dialog showed, taken while it was up, because the checks run after
// ShowFileDlg has returned.
struct Seen {
    QString title;
    QString folder;
    // Stays at -1 when the type box is not found, so a check for the first pair fails instead of
    // passing by accident.
    int filterShown = -1;
    QStringList filters;
};

void TypeName(QFileDialog* d, const QString& typed)
{
    // fileNameEdit is the object name inside Qt's own widget dialog; a native platform dialog has
    // no such child to find.
    d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(typed);
}

// The user types a name, picks a filter pair by position and confirms.
void Choose(const QString& typed, int pair)
{
    // Captures by value because Choose returns before the timer first fires, when its parameters
    // are already gone.
    WhenShown<QFileDialog>([=](QFileDialog* d) {
        // The pair is selected before the name is typed, so nothing the switch does to the name
        // field can touch the typed text. A position past the end gives an empty filter string.
        d->selectNameFilter(d->nameFilters().value(pair));
        TypeName(d, typed);
        // accept() is protected in QFileDialog but public in QDialog. The cast makes the call
        // compile, and virtual dispatch still runs the file dialog's version with its checks.
        static_cast<QDialog*>(d)->accept();
    });
}

// The user looks at the dialog and cancels it.
void LookAndCancel(Seen* seen)
{
    // Only the pointer is copied, so the caller's Seen must live until ShowFileDlg has returned.
    WhenShown<QFileDialog>([=](QFileDialog* d) {
        seen->title = d->windowTitle();
        seen->folder = d->directory().absolutePath();
        auto* types = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        seen->filterShown = types ? types->currentIndex() : -1;
        for (int i = 0; types && i < types->count(); ++i)
            seen->filters << types->itemText(i);
        d->reject();
    });
}

TEST_F(OpenDlgTest, ModesOutsideOneToFourShowNothingAndGiveNothing)
{
    // 0 and 5 are the direct neighbours of the valid range, and 32767 is the largest int16_t. No
    // driver is armed here, as no dialog is expected.
    for (int16_t mode : {int16_t(0), int16_t(5), int16_t(-1), int16_t(32767)}) {
        EXPECT_EQ(OpenDlg::ShowFileDlg(nullptr, mode, QString()), QString()) << mode;
        EXPECT_EQ(VisibleTopLevel<QFileDialog>(), nullptr);
    }
}

TEST_F(OpenDlgTest, ANameWithoutExtensionGetsTheOneOfTheSelectedPair)
{
    Touch(QStringLiteral("plain"));
    Touch(QStringLiteral("both"));
    Touch(QStringLiteral("both.CTS"));
    Touch(QStringLiteral("known.cts"));
    // Description and pattern alternate, each closed by a NUL, and one more NUL ends the list. The
    // third pattern, a lone asterisk, holds no extension to add.
    const QString threePairs = QStringLiteral("Стили (*.CTS)") + QChar(0) + QStringLiteral("*.cts") +
                               QChar(0) + QStringLiteral("Отчёты") + QChar(0) +
                               QStringLiteral("*.txt") + QChar(0) + QStringLiteral("Все") +
                               QChar(0) + QStringLiteral("*") + QChar(0) + QChar(0);
    struct Case {
        int16_t mode;
        const char* typed;
        int pair;
        QString filter;
        QString expected; // a name in the folder, or bare for modes 3 and 4
        bool bare;
    };
    // Traced for "both" in mode 1: pair 0 makes both.CTS, which exists and wins over the plain
    // file; pair 1 would make both.TXT, which does not exist, so "both" itself is returned. In
    // mode 2 "second" with the pattern *.txt becomes second.TXT, in capitals, while a typed
    // extension such as notes.txt stays under any pair tried here.
    const Case cases[] = {
        {2, "style", 0, {}, QStringLiteral("style.CTS"), false},
        {2, "report", 1, {}, QStringLiteral("report.TXT"), false},
        {2, "notes.txt", 0, {}, QStringLiteral("notes.txt"), false},
        {2, "style.cts", 1, {}, QStringLiteral("style.cts"), false},
        {4, "bare", 0, {}, QStringLiteral("bare.CTS"), true},
        {4, "bare", 1, {}, QStringLiteral("bare.TXT"), true},
        {2, "third", 2, threePairs, QStringLiteral("third"), false},
        {2, "second", 1, threePairs, QStringLiteral("second.TXT"), false},
        // Opening a file without extension gets one when that names a file;
        // when it names none, the file as chosen is opened.
        {1, "plain", 0, {}, QStringLiteral("plain"), false},
        {1, "both", 0, {}, QStringLiteral("both.CTS"), false},
        {1, "both", 1, {}, QStringLiteral("both"), false},
        {1, "known.cts", 1, {}, QStringLiteral("known.cts"), false},
        {3, "known.cts", 0, {}, QStringLiteral("known.cts"), true},
        {3, "plain", 1, {}, QStringLiteral("plain"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " typed " << c.typed << " pair "
                                        << c.pair);
        Choose(QString::fromUtf8(c.typed), c.pair);
        const QString result = OpenDlg::ShowFileDlg(nullptr, c.mode, c.filter);
        EXPECT_EQ(result, c.bare ? c.expected : Path(c.expected));
    }
}

TEST_F(OpenDlgTest, OpensInTheCurrentFolderOnTheFirstPairWithItsTitle)
{
    struct Case {
        int16_t mode;
        const char* title;
    };
    for (const Case c : {Case{1, "Открыть файл"}, Case{2, "Сохранить файл"},
                         Case{3, "Открыть файл"}, Case{4, "Сохранить файл"}}) {
        // Made anew for each mode, because LookAndCancel appends to filters and would otherwise
        // add to the previous mode's list.
        Seen seen;
        LookAndCancel(&seen);
        EXPECT_EQ(OpenDlg::ShowFileDlg(nullptr, c.mode, QString()), QString());
        EXPECT_EQ(seen.title, QString::fromUtf8(c.title));
        // Both sides are made canonical since a temporary folder may be reached through a symbolic
        // link and then has two spellings.
        EXPECT_EQ(QDir(seen.folder).canonicalPath(), QDir(dir.path()).canonicalPath());
        EXPECT_EQ(seen.filterShown, 0);
        QStringList filters{QStringLiteral("В двоичном формате (*.CTS)"),
                            QStringLiteral("Текстовый отчёт о стиле (*.*)")};
        // Loading also takes row files, which have no extension of their own.
        if (c.mode == 1 || c.mode == 3)
            filters << QStringLiteral("Файл строк — текст в UTF-8 или Windows-1251 (*.*)");
        EXPECT_EQ(seen.filters, filters);
    }
}

TEST_F(OpenDlgTest, CancelGivesAnEmptyName)
{
    for (int16_t mode = 1; mode <= 4; ++mode) {
        WhenShown<QFileDialog>([](QFileDialog* d) {
            // A name is typed before the cancel, so the empty result shows that the text is
            // dropped and not merely that the field was empty.
            TypeName(d, QStringLiteral("typed"));
            d->reject();
        });
        EXPECT_EQ(OpenDlg::ShowFileDlg(nullptr, mode, QString()), QString()) << mode;
    }
}

TEST_F(OpenDlgTest, OpeningAMissingFileIsRefused)
{
    bool warned = false;
    bool stayedOpen = false;
    // Capturing by reference works because the action runs while ShowFileDlg below is still on the
    // stack, and the flags with it.
    WhenShown<QFileDialog>([&](QFileDialog* d) {
        TypeName(d, QStringLiteral("missing.cts"));
        // Armed before accept(), which may run the warning in an event loop of its own and come
        // back only once the box is closed.
        WhenShown<QMessageBox>([&](QMessageBox* box) {
            warned = true;
            box->close();
        });
        static_cast<QDialog*>(d)->accept();
        // Read between accept() and reject(): a refused name must leave the picker up, and the
        // reject that ends the call would hide it.
        stayedOpen = d->isVisible();
        d->reject();
    });
    EXPECT_EQ(OpenDlg::ShowFileDlg(nullptr, 1, QString()), QString());
    EXPECT_TRUE(warned);
    EXPECT_TRUE(stayedOpen);
}

// Saving asks before replacing a file, also when it is the default extension
// that makes the name one of an existing file.
// A name typed without an extension opens the file that saving that name
// with the same type wrote.
TEST_F(OpenDlgTest, OpenFindsWhatSaveWrote)
{
    // The files are made by hand under the names saving gives: "mystyle" with pair 0 becomes
    // mystyle.CTS and "notes" with pair 1 becomes notes.TXT.
    Touch(QStringLiteral("mystyle.CTS"));
    Touch(QStringLiteral("notes.TXT"));
    Touch(QStringLiteral("rows"));
    struct Case {
        const char* typed;
        int pair;
        QString expected;
    };
    const Case cases[] = {
        {"mystyle", 0, Path(QStringLiteral("mystyle.CTS"))},
        {"notes", 1, Path(QStringLiteral("notes.TXT"))},
        {"rows", 2, Path(QStringLiteral("rows"))},
        {"rows", 0, Path(QStringLiteral("rows"))}, // the name itself exists
        {"mystyle.CTS", 1, Path(QStringLiteral("mystyle.CTS"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed << " with pair " << c.pair);
        Choose(QString::fromUtf8(c.typed), c.pair);
        EXPECT_EQ(OpenDlg::ShowFileDlg(nullptr, 1, QString()), c.expected);
    }
    // A name that exists with no extension of any type is still refused,
    // and the picker stays under the refusal.
    bool refusedOverThePicker = false;
    WhenShown<QFileDialog>([&](QFileDialog* d) {
        // The picker opens on pair 0, so "notes" could only become notes.CTS. Neither that nor
        // "notes" exists, and notes.TXT belongs to another pair, so the name is refused.
        TypeName(d, QStringLiteral("notes"));
        WhenShown<QMessageBox>([&](QMessageBox* box) {
            refusedOverThePicker = d->isVisible();
            box->close();
        });
        static_cast<QDialog*>(d)->accept();
        d->reject();
    });
    EXPECT_EQ(OpenDlg::ShowFileDlg(nullptr, 1, QString()), QString());
    EXPECT_TRUE(refusedOverThePicker);
}

TEST_F(OpenDlgTest, SavingOverAnExistingFileAsksFirst)
{
    Touch(QStringLiteral("taken.CTS"));
    struct Case {
        const char* typed;
        QMessageBox::StandardButton answer;
        QString expected;
    };
    // "taken" matches no file as typed; it does so only once .CTS is added. The question therefore
    // has to be asked about the completed name.
    const Case cases[] = {
        {"taken", QMessageBox::Yes, Path(QStringLiteral("taken.CTS"))},
        {"taken.CTS", QMessageBox::Yes, Path(QStringLiteral("taken.CTS"))},
        {"taken", QMessageBox::No, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed << " " << int(c.answer));
        bool asked = false;
        Choose(QString::fromUtf8(c.typed), 0);
        // Polls at the same time as the driver from Choose. Each looks for its own kind of dialog,
        // so this one waits until the question appears over the picker.
        WhenShown<QMessageBox>([&](QMessageBox* box) {
            asked = true;
            // Only "No" brings the picker back. A driver armed after "Yes" would go on polling and
            // reject the dialog of the next case.
            box->button(c.answer)->click();
            // "No" goes back to the file dialog, where the user gives up.
            if (c.answer == QMessageBox::No)
                WhenShown<QFileDialog>([](QFileDialog* d) { d->reject(); });
        });
        EXPECT_EQ(OpenDlg::ShowFileDlg(nullptr, 2, QString()), c.expected);
        EXPECT_TRUE(asked);
    }
}

// Gives the names the dialog lists at this moment, or an empty set when the view or model is
// missing. The model fills in the background, so an early call may see only part of the folder. A
// set makes the order of rows irrelevant.
std::set<QString> Listed(QFileDialog* d)
{
    std::set<QString> names;
    auto* view = d->findChild<QListView*>(QStringLiteral("listView"));
    auto* model = d->findChild<QFileSystemModel*>();
    if (!view || !model)
        return names;
    // The view's root is the folder on display; rows of the model are counted beneath it.
    const QModelIndex root = view->rootIndex();
    for (int r = 0; r < model->rowCount(root); ++r)
        names.insert(model->index(r, 0, root).data().toString());
    return names;
}

TEST_F(OpenDlgTest, StyleFilesAreListedInAnyLetterCase)
{
    // The names differ before the dot as well, so no two fall together on a file system that
    // ignores letter case.
    for (const char* name : {"a.CTS", "b.Cts", "c.cts", "d.txt", "e"})
        Touch(QString::fromLatin1(name));
    struct Case {
        int pair;
        std::set<QString> expected;
    };
    const Case cases[] = {
        {0, {"a.CTS", "b.Cts", "c.cts"}},
        {1, {"a.CTS", "b.Cts", "c.cts", "d.txt", "e"}},
    };
    for (const Case& c : cases) {
        std::set<QString> seen;
        WhenShown<QFileDialog>([&](QFileDialog* d) {
            d->selectNameFilter(d->nameFilters().value(c.pair));
            // The folder is read in the background: wait until it settles on
            // the expected listing or give up after a while.
            auto* poll = new QTimer(d);
            // Shared because the lambda's own copies are const, while the counter must go down.
            // 400 polls of 5 ms give the listing about two seconds.
            auto tries = std::make_shared<int>(400);
            // d, poll and tries are copied because the enclosing action has returned when the
            // timer fires; seen and c belong to the test and outlive the dialog. With d as parent
            // and context, the timer ends with the dialog.
            QObject::connect(poll, &QTimer::timeout, d, [&, d, poll, tries] {
                seen = Listed(d);
                // After the last try seen keeps the final listing, so a failure prints what was
                // really shown.
                if (seen == c.expected || --*tries == 0) {
                    poll->stop();
                    d->reject();
                }
            });
            poll->start(5);
        });
        EXPECT_EQ(OpenDlg::ShowFileDlg(nullptr, 1, QString()), QString());
        EXPECT_EQ(seen, c.expected) << "pair " << c.pair;
    }
}

TEST_F(OpenDlgTest, SwitchingTheFileTypeKeepsTheTypedName)
{
    struct Case {
        const char* typed;
        std::vector<int> switches;
        QString expected;
    };
    // The switch {1, 0} goes to the second type and back, and {0} picks the type already selected.
    // "style" must stay bare in the field and gain .CTS only in the returned path.
    const Case cases[] = {
        {"report.txt", {1, 0}, QStringLiteral("report.txt")},
        {"report.txt", {0}, QStringLiteral("report.txt")},
        {"style", {1, 0}, QStringLiteral("style.CTS")},
        {"notes.md", {1}, QStringLiteral("notes.md")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QString shown;
        WhenShown<QFileDialog>([&](QFileDialog* d) {
            TypeName(d, QString::fromUtf8(c.typed));
            auto* types = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            for (int pair : c.switches) {
                // As a choice in the drop-down reports it.
                types->setCurrentIndex(pair);
                // setCurrentIndex alone does not emit activated or textActivated, which Qt keeps
                // for a user's choice, so both are sent by hand.
                emit types->activated(pair);
                emit types->textActivated(types->itemText(pair));
            }
            // Taken before accept(), so it shows the effect of the switches alone.
            shown = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            static_cast<QDialog*>(d)->accept();
        });
        EXPECT_EQ(OpenDlg::ShowFileDlg(nullptr, 2, QString()), Path(c.expected));
        EXPECT_EQ(shown, QString::fromUtf8(c.typed));
    }
}

TEST_F(OpenDlgTest, SavingIntoAFolderThatDoesNotExistIsRefused)
{
    QString told;
    bool backInTheDialog = false;
    bool pickerUnderTheMessage = false;
    WhenShown<QFileDialog>([&](QFileDialog* d) {
        TypeName(d, Path(QStringLiteral("no such folder/style.cts")));
        WhenShown<QMessageBox>([&](QMessageBox* box) {
            told = box->text();
            pickerUnderTheMessage = d->isVisible() && box->parentWidget() == d;
            // Its first poll comes only when the event loop runs again, after box->accept() below
            // has dismissed the message. The picker it then finds is the one the user is back in.
            WhenShown<QFileDialog>([&](QFileDialog* again) {
                backInTheDialog = true;
                again->reject();
            });
            box->accept();
        });
        // No reject follows here: the innermost driver ends the dialog, which proves that the
        // picker could be used again.
        static_cast<QDialog*>(d)->accept();
    });
    EXPECT_EQ(OpenDlg::ShowFileDlg(nullptr, 2, QString()), QString());
    EXPECT_TRUE(told.contains(QStringLiteral("no such folder"))) << told.toStdString();
    EXPECT_TRUE(backInTheDialog);
    EXPECT_TRUE(pickerUnderTheMessage) << "the picker left the screen while its refusal showed";
    // The refusal must not create the folder as a side effect.
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("no such folder"))));
}

TEST_F(OpenDlgTest, TheOverwriteQuestionShowsANameThatLooksLikeMarkupAsTyped)
{
    // Read as rich text, the tag would vanish and the opened comment could swallow the rest of the
    // question. The name already ends in .CTS, so nothing is added to it.
    const QString name = QStringLiteral("<b>ok<!--.CTS");
    Touch(name);
    QString question;
    // Starts at a value other than the expected one, so the check fails if no box ever appears.
    Qt::TextFormat format = Qt::AutoText;
    Choose(name, 0);
    WhenShown<QMessageBox>([&](QMessageBox* box) {
        question = box->text();
        format = box->textFormat();
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(OpenDlg::ShowFileDlg(nullptr, 2, QString()), Path(name));
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_TRUE(question.contains(name));
    EXPECT_TRUE(question.contains(QStringLiteral("уже существует.\nЗаменить его?")));
}

TEST(OpenDlgFilter, PairsAreReadUpToTheClosingNul)
{
    const QChar nul(0);
    struct Case {
        QString filter;
        QStringList expected; // description, pattern, description, pattern...
    };
    // A null filter gives the two default pairs; the third one for row files, seen in the dialog
    // when opening, is not among them. A pattern with a semicolon stays one string.
    const Case cases[] = {
        {QString(),
         {QStringLiteral("В двоичном формате (*.CTS)"), QStringLiteral("*.cts"),
          QStringLiteral("Текстовый отчёт о стиле (*.*)"), QStringLiteral("*.*")}},
        {QStringLiteral("Rows") + nul + QStringLiteral("*.txt;*.csv") + nul + nul,
         {QStringLiteral("Rows"), QStringLiteral("*.txt;*.csv")}},
        {QStringLiteral("A") + nul + QStringLiteral("*.a") + nul + QStringLiteral("B") + nul +
             QStringLiteral("*.b") + nul + nul,
         {QStringLiteral("A"), QStringLiteral("*.a"), QStringLiteral("B"), QStringLiteral("*.b")}},
        // Cut short after a description: the lone description is dropped.
        {QStringLiteral("A") + nul + QStringLiteral("*.a") + nul + QStringLiteral("B"),
         {QStringLiteral("A"), QStringLiteral("*.a")}},
    };
    for (const Case& c : cases) {
        QStringList got;
        // Flattened to one list, so a single comparison covers the number of pairs, their order
        // and both texts.
        for (const auto& pair : OpenDlg::ParseFilter(c.filter))
            got << pair.Description << pair.Pattern;
        EXPECT_EQ(got, c.expected);
    }
}

} // namespace
