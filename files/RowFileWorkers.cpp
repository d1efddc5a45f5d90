#include "colorlist/files/RowFileWorkers.h"

namespace colorlist::RowFile {

namespace {

// A load runs two rounds per piece of the file, a few milliseconds each: a
// thread that waits for the next round, or for the others to finish one,
// first watches for some microseconds before it sleeps, since waking a
// sleeping thread can take longer than the round's work on a busy machine.
constexpr int WatchSteps = 20000;

template <class Ready>
bool Watch(const Ready& ready)
{
    for (int i = 0; i < WatchSteps; ++i)
        if (ready()) return true;
    return false;
}

} // namespace

Workers::Workers(unsigned threads, const std::function<void()>& prepare)
{
    if (threads < 2) return;
    helpers_.reserve(threads - 1);
    try {
        while (helpers_.size() + 1 < threads)
            helpers_.emplace_back([this, prepare] {
                try {
                    if (prepare) prepare();
                } catch (...) {
                    // Only a help: the thread reads just as well without.
                }
                Serve();
            });
    } catch (...) {
        // No more threads to be had: the ones running share the work.
    }
}

Workers::~Workers()
{
    {
        const std::lock_guard<std::mutex> hold(lock_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : helpers_) t.join();
}

void Workers::Work()
{
    try {
        for (size_t i = next_++; i < count_; i = next_++) (*task_)(i);
    } catch (...) {
        const std::lock_guard<std::mutex> hold(lock_);
        if (!failure_) failure_ = std::current_exception();
        next_ = count_;
    }
}

void Workers::Serve()
{
    uint64_t seen = 0;
    for (;;) {
        const auto ready = [&] { return stopping_.load() || round_.load() != seen; };
        if (!Watch(ready)) {
            std::unique_lock<std::mutex> hold(lock_);
            wake_.wait(hold, ready);
        }
        if (stopping_) return;
        seen = round_;
        Work();
        if (--busy_ == 0) {
            const std::lock_guard<std::mutex> hold(lock_);
            done_.notify_one();
        }
    }
}

void Workers::Run(size_t count, const std::function<void(size_t)>& task, const std::function<void()>& lead)
{
    {
        const std::lock_guard<std::mutex> hold(lock_);
        task_ = &task;
        count_ = count;
        next_ = 0;
        failure_ = nullptr;
        busy_ = helpers_.size();
        ++round_;
    }
    if (!helpers_.empty()) wake_.notify_all();
    lead();
    Work();
    std::exception_ptr failure;
    const auto finished = [&] { return busy_.load() == 0; };
    {
        std::unique_lock<std::mutex> hold(lock_);
        if (!finished()) {
            hold.unlock();
            Watch(finished);
            hold.lock();
            done_.wait(hold, finished);
        }
        failure = failure_;
        task_ = nullptr;
    }
    if (failure) std::rethrow_exception(failure);
}

void Workers::Run(size_t count, const std::function<void(size_t)>& task)
{
    Run(count, task, [] {});
}

} // namespace colorlist::RowFile
