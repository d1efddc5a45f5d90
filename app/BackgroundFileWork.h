// File work off the window thread. A read or write can take long or block
// outright (a slow network disk, a FUSE file whose read never returns), and
// done on the window thread it would freeze the window with no way out. A job
// runs on a worker thread of its own while the window keeps handling its
// events; one that has not finished within ProgressDelay shows a progress
// dialog with "Отмена". Cancelling stops the wait at once, even when the job
// is stuck in the kernel: the job is left to finish on its own and what it
// produces is dropped, so the window's state is as it was before.
//
// A job must own everything it touches (take its inputs by value), because
// a cancelled one may go on after the caller has returned. It may look at
// the cancel flag to stop early, and must not touch widgets.
#pragma once

#include <QString>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace colorlist {

class BackgroundFileWork {
public:
    static constexpr std::chrono::milliseconds ProgressDelay{300};

    // The object name of the progress dialog, for tests and accessibility.
    static constexpr const char* ProgressName = "FileWorkProgress";

    // Runs job on a worker thread and waits for it, the window thread still
    // handling events (input to the window held back until the progress
    // dialog, modal to owner, takes over). label is the dialog's text, such
    // as "Загрузка файла «…»". Gives the job's result, or nothing when the
    // user cancelled. An exception of the job is thrown here, on the window
    // thread, where the caller's handling catches it.
    template <typename Job>
    static auto Run(QWidget* owner, const QString& label, Job job)
        -> std::optional<decltype(job(std::declval<const std::atomic<bool>&>()))>
    {
        using Result = decltype(job(std::declval<const std::atomic<bool>&>()));
        auto result = std::make_shared<std::optional<Result>>();
        const bool finished = RunErased(owner, label, [result, job = std::move(job)](const std::atomic<bool>& cancelled) mutable {
            result->emplace(job(cancelled));
        });
        if (!finished)
            return std::nullopt;
        return std::move(*result);
    }

private:
    using ErasedJob = std::function<void(const std::atomic<bool>& cancelled)>;
    // True when the job finished, false when cancelled; rethrows its exception.
    static bool RunErased(QWidget* owner, const QString& label, ErasedJob job);
};

} // namespace colorlist
