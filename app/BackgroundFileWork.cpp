#include "BackgroundFileWork.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QProgressDialog>
#include <QTimer>

#include <thread>

namespace colorlist {

namespace {

// Shared by the window thread and the worker, which may outlive the wait.
struct JobState {
    std::atomic<bool> done{false};
    std::atomic<bool> cancelled{false};
    std::exception_ptr error; // written by the worker before done
};

// How often the window thread looks whether the job has finished: short
// enough that a quick load feels immediate, long enough to cost nothing.
constexpr std::chrono::milliseconds PollEvery{5};

// Spins an event loop until the job is done, the time is up or the loop is
// told to quit (by Отмена).
void WaitIn(QEventLoop& loop, const JobState& state, QEventLoop::ProcessEventsFlags flags,
            std::optional<std::chrono::milliseconds> limit)
{
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.setInterval(PollEvery);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (state.done.load() || (limit && clock.elapsed() >= limit->count()))
            loop.quit();
    });
    poll.start();
    if (!state.done.load())
        loop.exec(flags);
}

} // namespace

bool BackgroundFileWork::RunErased(QWidget* owner, const QString& label, ErasedJob job)
{
    auto state = std::make_shared<JobState>();
    // Detached: a job stuck in a read cannot be stopped, and the window must
    // not wait for it. The state and the job's own data live on with it.
    std::thread([state, job = std::move(job)] {
        try {
            job(state->cancelled);
        } catch (...) {
            state->error = std::current_exception();
        }
        state->done.store(true);
    }).detach();

    {
        // Until the progress dialog shows, the window repaints but takes no
        // input: a second command must not start over the first.
        QEventLoop loop;
        WaitIn(loop, *state, QEventLoop::ExcludeUserInputEvents, ProgressDelay);
    }
    if (!state->done.load()) {
        QProgressDialog progress(label, QStringLiteral("Отмена"), 0, 0, owner);
        progress.setObjectName(QString::fromLatin1(ProgressName));
        // The text names a file: "<b>" in a name is part of it, not markup.
        auto* text = new QLabel(&progress);
        text->setTextFormat(Qt::PlainText);
        progress.setLabel(text);
        progress.setLabelText(label);
        progress.setWindowTitle(owner ? owner->window()->windowTitle() : QString());
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(0);
        progress.setAutoClose(false);
        progress.setAutoReset(false);
        QEventLoop loop;
        QObject::connect(&progress, &QProgressDialog::canceled, &loop, [&] {
            state->cancelled.store(true);
            loop.quit();
        });
        progress.show();
        WaitIn(loop, *state, QEventLoop::AllEvents, std::nullopt);
        if (state->cancelled.load())
            return false;
    }
    if (state->error)
        std::rethrow_exception(state->error);
    return true;
}

} // namespace colorlist
