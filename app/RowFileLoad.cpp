#include "RowFileLoad.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace colorlist {

namespace {

// Often enough that the scroll range follows the indexing smoothly, seldom
// enough to cost the window nothing.
constexpr int PollMs = 50;
// Until the first rows are found: the first page must not wait a whole poll.
constexpr int FirstPollMs = 2;
// A file indexed within this shows no indicator that would only flash.
constexpr int IndicatorAfterMs = 300;
constexpr int IndicatorHeight = 28;
// How soon a file changed on disk is told while its rows are only shown
// from the cache, with nothing new read from it.
constexpr int WatchMs = 1000;

int64_t Modified(const struct stat& st)
{
    return int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
}

// One core is left to the window, which must answer and paint while the
// file is indexed: with every core indexing, its timers and paints waited
// for the indexing to end.
unsigned IndexThreads() { return unsigned(std::clamp(QThread::idealThreadCount() - 1, 1, 8)); }

// The indexing threads give way to the window's where they share a core.
void LowerThreadPriority()
{
    errno = 0;
    (void)::setpriority(PRIO_PROCESS, 0, ::getpriority(PRIO_PROCESS, 0) + 5);
}

} // namespace

RowFileLoad::RowFileLoad(QWidget* window, QWidget* over, RegularFile file, Events events)
    : QObject(window), file_(std::move(file)), events_(std::move(events)), over_(over)
{
    struct stat st {};
    if (::fstat(file_.Descriptor(), &st) == 0) {
        openedSize_ = st.st_size;
        openedModified_ = Modified(st);
    }
    const int fd = file_.Descriptor();
    RowFile::ReadAt read = [fd](uint64_t offset, char* into, size_t room) -> size_t {
        for (;;) {
            const ssize_t got = ::pread(fd, into, room, off_t(offset));
            if (got >= 0)
                return size_t(got);
            if (errno != EINTR)
                throw std::system_error(errno, std::generic_category());
        }
    };
    RowFile::IndexOptions options;
    options.threads = IndexThreads();
    options.prepareThread = LowerThreadPriority;
    index_ = std::make_unique<RowFile::Index>(std::move(read), uint64_t(std::max<int64_t>(file_.Size(), 0)),
                                              [this] { return FileUnchanged(); }, options);
    rows_ = std::make_unique<IndexedRows>(*index_, [this](std::exception_ptr failure) {
        // Told from inside drawing: the window takes the rows away after it.
        QTimer::singleShot(0, this, [this, failure] { Fail(failure); });
    });

    indicator_ = new QWidget(window);
    indicator_->setObjectName(QStringLiteral("RowFileIndexing"));
    indicator_->setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(indicator_);
    layout->setContentsMargins(4, 2, 4, 2);
    auto* label = new QLabel(QStringLiteral("Чтение файла"), indicator_);
    progress_ = new QProgressBar(indicator_);
    progress_->setRange(0, 1000);
    progress_->setFormat(QStringLiteral("%p %"));
    cancel_ = new QPushButton(QStringLiteral("Отмена"), indicator_);
    cancel_->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(label);
    layout->addWidget(progress_, 1);
    layout->addWidget(cancel_);
    indicator_->hide();
    connect(cancel_, &QPushButton::clicked, this, [this] { Cancel(); });

    connect(&poll_, &QTimer::timeout, this, [this] { Poll(); });
    poll_.start(FirstPollMs);
    showIndicator_.setSingleShot(true);
    connect(&showIndicator_, &QTimer::timeout, this, [this] {
        if (index_->Status() != RowFile::Index::State::Indexing)
            return;
        PlaceIndicator();
        indicator_->show();
        indicator_->raise();
    });
    showIndicator_.start(IndicatorAfterMs);
    connect(&watch_, &QTimer::timeout, this, [this] {
        if (!FileUnchanged())
            Fail(std::make_exception_ptr(RowFile::FileChanged("the file changed on disk")));
    });
    watch_.start(WatchMs);
    index_->Start();
}

RowFileLoad::~RowFileLoad()
{
    // The index's threads are joined before the file they read is closed.
    index_.reset();
    delete indicator_;
}

// What the file held when it was opened is what was indexed: a write, a
// truncation or an append since makes its rows no longer the ones indexed.
bool RowFileLoad::FileUnchanged() const
{
    struct stat st {};
    if (::fstat(file_.Descriptor(), &st) != 0)
        return false;
    return st.st_size == openedSize_ && Modified(st) == openedModified_;
}

void RowFileLoad::Cancel()
{
    if (index_->Status() == RowFile::Index::State::Indexing)
        index_->Cancel();
}

void RowFileLoad::PlaceIndicator()
{
    if (!over_)
        return;
    const QRect r = over_->geometry();
    indicator_->setGeometry(r.x(), r.bottom() + 1 - IndicatorHeight, r.width(), IndicatorHeight);
}

void RowFileLoad::Poll()
{
    if (ended_)
        return;
    const RowFile::Index::State state = index_->Status();
    const uint64_t size = index_->Size();
    progress_->setValue(size ? int(index_->IndexedBytes() * 1000 / size) : 1000);
    if (indicator_->isVisible())
        PlaceIndicator();
    const size_t count = index_->Count();
    const uint64_t version = index_->Version();
    if (count > 0 && poll_.interval() != PollMs)
        poll_.setInterval(PollMs);
    if (count != toldCount_ || version != toldVersion_) {
        const bool reread = version != toldVersion_;
        toldCount_ = count;
        toldVersion_ = version;
        if (events_.grew)
            events_.grew(reread);
        if (ended_)
            return; // the rows could not be read while shown
    }
    if (state == RowFile::Index::State::Indexing)
        return;
    poll_.stop();
    indicator_->hide();
    ended_ = true;
    // The receiver may destroy this load: each is called from a copy, and
    // nothing of this is touched after it.
    if (state == RowFile::Index::State::Done) {
        if (const auto done = events_.done)
            done();
    } else if (state == RowFile::Index::State::Cancelled) {
        watch_.stop();
        if (const auto cancelled = events_.cancelled)
            cancelled();
    } else {
        failedTold_ = true;
        watch_.stop();
        if (const auto failed = events_.failed)
            failed(index_->Failure());
    }
}

void RowFileLoad::Fail(std::exception_ptr failure)
{
    if (failedTold_)
        return;
    failedTold_ = true;
    ended_ = true;
    index_->Cancel();
    poll_.stop();
    watch_.stop();
    indicator_->hide();
    if (const auto failed = events_.failed)
        failed(failure);
}

} // namespace colorlist
