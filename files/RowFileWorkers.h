/// \file
/// A few threads kept for the whole of one row-file load: each piece of the
/// file is shared among them, and starting threads for every piece would cost
/// more than some pieces take to read.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace colorlist::RowFile {

/// @brief The threads of one row-file load.
class Workers {
public:
    /// @brief Up to threads - 1 helpers beside the calling thread; fewer when the
    /// system gives no more, none for threads of 0 or 1.
    /// Each helper runs prepare first (when given): what its thread needs
    /// before it reads, such as a heap of its own made ready.
    explicit Workers(unsigned threads, const std::function<void()>& prepare = {});
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;
    /// @brief Stops and joins the helpers.
    ~Workers();

    /// @brief The threads that run tasks: the helpers and the calling thread.
    unsigned Count() const { return static_cast<unsigned>(helpers_.size()) + 1; }

    /// @brief Runs task(0) .. task(count - 1), in that order of starting, on every
    /// thread; the calling thread first runs lead (which must not throw),
    /// then joins in. The first exception of any task is passed on once all
    /// have stopped.
    void Run(size_t count, const std::function<void(size_t)>& task, const std::function<void()>& lead);
    /// @brief The same without a lead.
    void Run(size_t count, const std::function<void(size_t)>& task);

private:
    void Serve();
    void Work();

    std::vector<std::thread> helpers_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::atomic<uint64_t> round_{0};
    std::atomic<bool> stopping_{false};
    std::atomic<size_t> busy_{0};

    const std::function<void(size_t)>* task_ = nullptr;
    size_t count_ = 0;
    std::atomic<size_t> next_{0};
    std::exception_ptr failure_;
};

} // namespace colorlist::RowFile
