// File work off the window thread: a job that blocks leaves the window
// painting, shows a progress dialog with "Отмена" after a moment, and Отмена
// ends the wait with the job's result dropped. The file case is a FUSE file
// whose read blocks in the kernel; the mechanism itself is tested first on a
// job that blocks on a condition.
#include "MainWindowFixture.h"

#include "app/BackgroundFileWork.h"

#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QThread>
#include <QTemporaryDir>

#include <condition_variable>
#include <csignal>
#include <mutex>
#include <stdexcept>
#include <sys/types.h>
#include <sys/wait.h>

using namespace colorlist;

namespace {

// A job waits at the gate until the test opens it.
struct Gate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    void Open()
    {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        opened.notify_all();
    }
    void Wait()
    {
        std::unique_lock lock(mutex);
        opened.wait(lock, [this] { return open; });
    }
};

// Counts the paints a widget gets.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

QProgressDialog* ShownProgress()
{
    for (QWidget* w : QApplication::allWidgets()) {
        auto* dialog = qobject_cast<QProgressDialog*>(w);
        if (dialog && dialog->isVisible() && dialog->objectName() == BackgroundFileWork::ProgressName)
            return dialog;
    }
    return nullptr;
}

QAbstractButton* CancelButton(QProgressDialog& dialog)
{
    for (auto* button : dialog.findChildren<QAbstractButton*>())
        if (button->text() == QStringLiteral("Отмена"))
            return button;
    return nullptr;
}

// While a wait runs: asks widget to repaint every few milliseconds and,
// once the progress dialog shows, notes what it shows and runs act on it.
class WhileWaiting {
public:
    WhileWaiting(QWidget* widget, std::function<void(QProgressDialog&)> act)
        : count_(widget), act_(std::move(act))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this, widget] {
            widget->update();
            if (shown_ || !(dialog_ = ShownProgress()))
                return;
            shown_ = true;
            paintsBeforeDialog = count_.paints;
            label = dialog_->labelText();
            hasCancel = CancelButton(*dialog_) != nullptr;
            // A little longer, for paints while the dialog is up.
            QTimer::singleShot(100, dialog_, [this] {
                paintsWithDialog = count_.paints - paintsBeforeDialog;
                act_(*dialog_);
            });
        });
        timer_.start(10);
    }
    bool shown() const { return shown_; }

    int paintsBeforeDialog = 0;
    int paintsWithDialog = 0;
    QString label;
    bool hasCancel = false;

private:
    PaintCount count_;
    std::function<void(QProgressDialog&)> act_;
    QTimer timer_;
    QProgressDialog* dialog_ = nullptr;
    bool shown_ = false;
};

class BackgroundFileWorkTest : public apptest::MainWindowFixture {};

TEST_F(BackgroundFileWorkTest, AQuickJobGivesItsResultWithoutADialog)
{
    bool dialogShown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] { dialogShown = dialogShown || ShownProgress(); });
    watch.start(1);
    const std::optional<int> result =
        BackgroundFileWork::Run(form.get(), QStringLiteral("Работа"), [](const std::atomic<bool>&) { return 42; });
    EXPECT_EQ(result, 42);
    EXPECT_FALSE(dialogShown);
}

TEST_F(BackgroundFileWorkTest, ABlockedJobLeavesTheWindowPaintingAndOtmenaEndsTheWait)
{
    auto gate = std::make_shared<Gate>();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    WhileWaiting waiting(form->Picture1, [](QProgressDialog& dialog) { CancelButton(dialog)->click(); });
    const std::optional<int> result = BackgroundFileWork::Run(
        form.get(), QStringLiteral("Стиль загружается из файла «<b>x</b>»…"),
        [gate, finished](const std::atomic<bool>& cancelled) {
            gate->Wait();
            finished->store(true);
            return cancelled.load() ? -1 : 42;
        });
    EXPECT_FALSE(result);
    EXPECT_TRUE(waiting.shown());
    EXPECT_TRUE(waiting.hasCancel);
    EXPECT_EQ(waiting.label, QStringLiteral("Стиль загружается из файла «<b>x</b>»…"));
    EXPECT_GT(waiting.paintsBeforeDialog, 0);
    EXPECT_GT(waiting.paintsWithDialog, 0);
    EXPECT_FALSE(finished->load()); // Отмена did not wait for the job
    EXPECT_EQ(ShownProgress(), nullptr);

    // The abandoned job ends on its own; nothing of it reaches the window.
    gate->Open();
    QElapsedTimer clock;
    clock.start();
    while (!finished->load() && clock.elapsed() < 5000)
        QThread::msleep(5);
    EXPECT_TRUE(finished->load());
}

TEST_F(BackgroundFileWorkTest, AJobThatEndsWhileTheDialogShowsGivesItsResult)
{
    auto gate = std::make_shared<Gate>();
    WhileWaiting waiting(form->Picture1, [gate](QProgressDialog&) { gate->Open(); });
    const std::optional<int> result = BackgroundFileWork::Run(form.get(), QStringLiteral("Работа"),
                                                              [gate](const std::atomic<bool>&) {
                                                                  gate->Wait();
                                                                  return 42;
                                                              });
    EXPECT_TRUE(waiting.shown());
    EXPECT_EQ(result, 42);
    EXPECT_EQ(ShownProgress(), nullptr);
}

TEST_F(BackgroundFileWorkTest, AJobsExceptionIsThrownOnTheWindowThread)
{
    EXPECT_THROW(BackgroundFileWork::Run(form.get(), QStringLiteral("Работа"),
                                         [](const std::atomic<bool>&) -> int { throw std::length_error("reserve"); }),
                 std::length_error);
}

// A FUSE file system whose reads sleep, mounted in a temporary folder for
// the test and unmounted after it, also when the test fails.
class SlowFuseMount {
public:
    static constexpr int ReadSeconds = 30;

    explicit SlowFuseMount(const QString& fileName)
    {
        if (!QFileInfo::exists(QStringLiteral("/dev/fuse"))) {
            skipReason = "no /dev/fuse: FUSE file systems cannot be mounted here";
            return;
        }
        fusermount_ = QStandardPaths::findExecutable(QStringLiteral("fusermount3"));
        if (fusermount_.isEmpty()) {
            skipReason = "fusermount3 is missing (Debian package fuse3)";
            return;
        }
        // Debian's own Python, where python3-fusepy installs.
        const QString python = QStringLiteral("/usr/bin/python3");
        if (QProcess::execute(python, {QStringLiteral("-c"), QStringLiteral("import fusepy")}) != 0) {
            skipReason = "python3-fusepy is missing";
            return;
        }
        if (!folder_.isValid()) {
            skipReason = "no temporary folder";
            return;
        }
        point_ = folder_.filePath(QStringLiteral("mnt"));
        QDir().mkpath(point_);
        fs_.setProgram(python);
        fs_.setArguments({QStringLiteral(COLORLIST_TEST_SOURCE_DIR "/app/fuse/slow_read_fs.py"), point_, fileName,
                          QStringLiteral("6000"), QString::number(ReadSeconds)});
        fs_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        fs_.start();
        if (!fs_.waitForStarted(5000)) {
            skipReason = "the FUSE file system did not start";
            return;
        }
        QElapsedTimer clock;
        clock.start();
        while (!QFileInfo::exists(filePath(fileName)) && clock.elapsed() < 10000 &&
               fs_.state() == QProcess::Running)
            QThread::msleep(20);
        if (!QFileInfo::exists(filePath(fileName)))
            skipReason = "the FUSE file system could not be mounted (not allowed here?)";
    }

    ~SlowFuseMount()
    {
        // The file system goes first, which ends the read still blocked in
        // the kernel (a killed FUSE server aborts its connection); then the
        // mount, lazily, as that read may still hold the file open for a
        // moment.
        if (fs_.state() != QProcess::NotRunning) {
            fs_.kill();
            fs_.waitForFinished(5000);
        }
        if (!fusermount_.isEmpty() && !point_.isEmpty())
            QProcess::execute(fusermount_, {QStringLiteral("-u"), QStringLiteral("-z"), point_});
    }

    QString filePath(const QString& name) const { return point_ + QLatin1Char('/') + name; }

    const char* skipReason = nullptr;

private:
    QTemporaryDir folder_;
    QString point_;
    QString fusermount_;
    QProcess fs_;
};

// A style file and a row file alike: the load command's read runs off the
// window thread, so a read that blocks leaves the window painting and
// Отмена ends the wait with nothing changed.
TEST_F(BackgroundFileWorkTest, AFileWhoseReadBlocksCanBeCancelledAndTheWindowRepaints)
{
    const struct {
        const char* file;
        const char* label;
    } cases[] = {
        {"slow.CTS", "Стиль загружается из файла «%1»…"},
        {"slow.txt", "Строки загружаются из файла «%1»…"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        SlowFuseMount mount(QString::fromUtf8(c.file));
        if (mount.skipReason)
            GTEST_SKIP() << mount.skipReason;

        const QString name = mount.filePath(QString::fromUtf8(c.file));
        form->AskFileName = [name](int16_t) { return name; };
        std::vector<QString> texts;
        form->ShowMessage = [&](QMessageBox::Icon, const QString& text) { texts.push_back(text); };
        const int32_t styles = KXGRID::StylesCount();
        const int entries = form->Combo1->count();
        const int current = form->Combo1->currentIndex();
        const std::vector<std::string> rows = form->Rows;

        QElapsedTimer clock;
        clock.start();
        WhileWaiting waiting(form->Picture1, [](QProgressDialog& dialog) { CancelButton(dialog)->click(); });
        form->Command2_Click();

        EXPECT_LT(clock.elapsed(), SlowFuseMount::ReadSeconds * 1000 / 2); // Отмена, not the read, ended it
        EXPECT_TRUE(waiting.shown());
        EXPECT_TRUE(waiting.hasCancel);
        EXPECT_EQ(waiting.label, QString::fromUtf8(c.label).arg(QDir::toNativeSeparators(name)));
        EXPECT_GT(waiting.paintsBeforeDialog, 0);
        EXPECT_GT(waiting.paintsWithDialog, 0);
        EXPECT_TRUE(texts.empty());
        EXPECT_EQ(KXGRID::StylesCount(), styles);
        EXPECT_EQ(form->Combo1->count(), entries);
        EXPECT_EQ(form->Combo1->currentIndex(), current);
        EXPECT_EQ(form->Rows, rows);
    }
}

} // namespace
