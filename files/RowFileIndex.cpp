#include "colorlist/files/RowFileIndex.h"

#include "colorlist/files/RowFileItems.h"
#include "colorlist/files/RowFileWorkers.h"

#include <algorithm>
#include <limits>

namespace colorlist::RowFile {

using namespace Items;

namespace {

// A block read at a time: large enough that the threads' round per block
// costs little, small enough that the first page shows at once.
constexpr size_t DefaultBlock = size_t{8} << 20;
// The first block is small, so that the first page shows before a large
// block could have been read; the next ones double up to the default.
constexpr size_t FirstBlock = size_t{128} << 10;
constexpr size_t ChunksPerThread = 4;
// Each chunk costs the index a segment and an entry: never so small that
// they would count.
constexpr size_t SmallestChunk = size_t{64} << 10;
constexpr unsigned MostThreads = 8;
// One offset kept for every 64th item, but never two closer than this: 8
// bytes an entry, so the index stays below 1 % of the file however short
// its items are.
constexpr size_t EntryEvery = 64;
constexpr uint64_t EntryGap = 1024;
// Far more than a row can be shown or edited with; a file whose item runs
// past it (a hole of zeros, a binary file) is refused rather than read
// into memory whole.
constexpr size_t DefaultLongestItem = size_t{256} << 20;
constexpr size_t DefaultWindow = size_t{8} << 10;

unsigned ThreadsFor(const IndexOptions& options)
{
    if (options.threads) return options.threads;
    return std::max(1u, std::min(std::thread::hardware_concurrency(), MostThreads));
}

} // namespace

struct Index::Chunk {
    size_t begin = 0; // in the piece
    size_t end = 0;
    size_t items = 0;
    std::vector<Entry> entries;
    Encoding::Evidence evidence;
    uint64_t replaced = 0;
};

Index::Index(ReadAt source, uint64_t size, std::function<bool()> unchanged, IndexOptions options)
    : source_(std::move(source)), size_(size), unchanged_(std::move(unchanged)), options_(std::move(options))
{
    kind_.store(Encoding::Decide(evidence_));
}

Index::~Index()
{
    Cancel();
    if (thread_.joinable()) thread_.join();
}

void Index::Start()
{
    thread_ = std::thread([this] {
        try {
            if (options_.prepareThread) options_.prepareThread();
        } catch (...) {
            // Only a help: the thread indexes just as well without.
        }
        Run();
    });
}

void Index::Cancel() { cancel_.store(true, std::memory_order_release); }

std::exception_ptr Index::Failure() const
{
    const std::lock_guard<std::mutex> hold(lock_);
    return failure_;
}

size_t Index::Count() const
{
    const size_t found = count_.load(std::memory_order_acquire);
    return found == 0 && Status() == State::Done ? 1 : found;
}

size_t Index::IndexBytes() const
{
    const std::lock_guard<std::mutex> hold(lock_);
    return segments_.capacity() * sizeof(Segment) + entries_.capacity() * sizeof(Entry);
}

void Index::Run()
{
    State end = State::Done;
    try {
        IndexAll();
        if (cancel_.load(std::memory_order_acquire)) end = State::Cancelled;
    } catch (const FileChanged&) {
        const std::lock_guard<std::mutex> hold(lock_);
        failure_ = std::current_exception();
        end = State::Changed;
    } catch (...) {
        // Whatever it is (no memory, a length past the library's, a read
        // error), the rows found so far stay readable and the caller is told.
        const std::lock_guard<std::mutex> hold(lock_);
        failure_ = std::current_exception();
        end = State::Failed;
    }
    state_.store(end, std::memory_order_release);
}

void Index::CheckUnchanged() const
{
    if (unchanged_ && !unchanged_()) throw FileChanged("the file changed on disk");
}

// Reads want bytes from at, all of them: a file that ends sooner has shrunk.
size_t Index::ReadBlock(uint64_t at, std::vector<char>& buffer, size_t want) const
{
    if (buffer.size() < want) buffer.resize(want);
    size_t have = 0;
    while (have < want) {
        const size_t got = source_(at + have, buffer.data() + have, want - have);
        if (got == 0) throw FileChanged("the file is shorter than when it was opened");
        have += got;
    }
    CheckUnchanged();
    return have;
}

// The items of one chunk, from its start, which starts an item: every
// EntryEvery-th one's offset kept (EntryGap apart at least), its encoding
// surveyed, and, where it holds bytes that are not UTF-8, its items read as
// the whole file's reading would, to count what that reading replaces.
void Index::WalkChunk(std::string_view piece, Chunk& chunk, bool surveying) const
{
    const std::string_view bytes = piece.substr(0, chunk.end);
    if (surveying) chunk.evidence = Encoding::Survey(bytes.substr(chunk.begin));
    const bool counting = chunk.evidence.invalidBytes > 0;
    Reader reader(bytes, true, counting);
    reader.SkipPrefix(chunk.begin);
    std::string scratch;
    uint64_t lastEntry = 0;
    size_t items = 0;
    while (!reader.AtEnd()) {
        const size_t at = reader.Position();
        if (items % EntryEvery == 0 && (items == 0 || at - lastEntry >= EntryGap)) {
            chunk.entries.push_back({static_cast<uint32_t>(items), static_cast<uint32_t>(at - chunk.begin)});
            lastEntry = at;
        }
        if (counting) {
            scratch.clear();
            reader.ReadItem(scratch);
        } else {
            reader.SkipItem();
        }
        ++items;
    }
    chunk.items = items;
    chunk.replaced = reader.Replaced();
}

// Walks the items of text from its start, keeping entries as WalkChunk does,
// up to the first item that may run past its end (unless the file ends
// there); returns where that item starts.
size_t Index::WalkQuoted(std::string_view text, bool atEnd, Chunk& chunk) const
{
    Reader reader(text, true, false);
    uint64_t lastEntry = 0;
    size_t items = 0;
    while (!reader.AtEnd()) {
        const size_t at = reader.Position();
        reader.SkipItem();
        if (!atEnd && reader.Position() >= text.size()) {
            chunk.items = items;
            return at;
        }
        if (items % EntryEvery == 0 && (items == 0 || at - lastEntry >= EntryGap)) {
            chunk.entries.push_back({static_cast<uint32_t>(items), static_cast<uint32_t>(at)});
            lastEntry = at;
        }
        ++items;
    }
    chunk.items = items;
    return text.size();
}

// The encoding of a walked piece is surveyed by all threads, in parts cut
// right after ASCII bytes, so that no UTF-8 sequence runs across two: their
// counts add up to the piece's. lead runs meanwhile on the calling thread.
void Index::SurveyWalked(Workers& workers, std::string_view piece, Chunk& chunk, bool surveying,
                         const std::function<void()>& lead) const
{
    if (!surveying) return workers.Run(0, [](size_t) {}, lead);
    const size_t partBytes = std::max(piece.size() / (workers.Count() * ChunksPerThread) + 1, SmallestChunk);
    std::vector<std::string_view> parts;
    for (size_t begin = 0; begin < piece.size();) {
        size_t end = std::min(piece.size(), begin + partBytes);
        while (end < piece.size() && static_cast<unsigned char>(piece[end - 1]) >= 0x80) ++end;
        parts.push_back(piece.substr(begin, end - begin));
        begin = end;
    }
    std::vector<Encoding::Evidence> found(parts.size());
    workers.Run(parts.size(), [&](size_t i) { found[i] = Encoding::Survey(parts[i]); }, lead);
    for (const Encoding::Evidence& e : found) chunk.evidence += e;
    if (chunk.evidence.invalidBytes == 0) return;
    // What the whole reading replaces, counted as it reads.
    Reader reader(piece, true, true);
    std::string scratch;
    while (!reader.AtEnd()) {
        scratch.clear();
        reader.ReadItem(scratch);
    }
    chunk.replaced = reader.Replaced();
}

void Index::Publish(uint64_t pieceStart, std::vector<Chunk>& chunks, uint64_t indexedTo)
{
    Encoding::Evidence evidence;
    size_t items = 0;
    for (const Chunk& c : chunks) {
        evidence += c.evidence;
        replacedSoFar_ += c.replaced;
    }
    {
        const std::lock_guard<std::mutex> hold(lock_);
        uint64_t first = count_.load(std::memory_order_relaxed);
        for (const Chunk& c : chunks) {
            if (c.items == 0) continue;
            segments_.push_back({pieceStart + c.begin, first, entries_.size()});
            AppendEntries(c.entries);
            first += c.items;
            items += c.items;
        }
    }
    evidence_ += evidence;
    DecideKind();
    count_.fetch_add(items, std::memory_order_acq_rel);
    indexed_.store(indexedTo, std::memory_order_release);
}

void Index::DecideKind()
{
    const Encoding::Kind kind = Encoding::Decide(evidence_);
    if (kind != kind_.load(std::memory_order_relaxed)) {
        kind_.store(kind, std::memory_order_release);
        kindChanges_.fetch_add(1, std::memory_order_acq_rel);
    }
}

// Entries grow by an eighth at a time: doubling would leave up to half of
// the index's memory unused.
void Index::AppendEntries(const std::vector<Entry>& entries)
{
    const size_t needed = entries_.size() + entries.size();
    if (needed > entries_.capacity()) entries_.reserve(std::max(needed, entries_.capacity() + entries_.capacity() / 8));
    entries_.insert(entries_.end(), entries.begin(), entries.end());
}

void Index::IndexAll()
{
    Workers workers(ThreadsFor(options_), options_.prepareThread);
    const size_t longest = options_.longestItem ? options_.longestItem : DefaultLongestItem;
    size_t blockBytes = options_.blockBytes ? options_.blockBytes : FirstBlock;
    // Two buffers: while the threads walk the items of one block, the next
    // is read into the other.
    std::vector<char> buffers[2];
    size_t current = 0;
    // Room for the index as the sparsest files need it, so that it grows in
    // place: pages not yet used cost no memory.
    {
        const std::lock_guard<std::mutex> hold(lock_);
        entries_.reserve(static_cast<size_t>(std::min<uint64_t>(size_ / EntryGap + 16, uint64_t{1} << 28)));
    }
    uint64_t pos = 0;
    size_t have = 0;
    bool haveRead = false; // buffers[current] holds the block at pos
    while (pos < size_) {
        if (cancel_.load(std::memory_order_acquire)) return;
        std::vector<char>& buffer = buffers[current];
        const size_t want = static_cast<size_t>(std::min<uint64_t>(blockBytes, size_ - pos));
        if (!haveRead || have < want) have = ReadBlock(pos, buffer, want);
        haveRead = false;
        const bool atEnd = pos + have == size_;
        std::string_view text(buffer.data(), have);
        uint64_t start = pos;
        if (pos == 0) {
            if (!atEnd && have < 3) {
                blockBytes = 2 * blockBytes + 3;
                continue;
            }
            if (Encoding::StartsWithByteOrderMark(text)) {
                evidence_.byteOrderMark = true;
                text.remove_prefix(3);
                start = 3;
            }
        }
        // A quoted item may hold commas and line ends: only a walk from the
        // block's start knows where items begin, and it finds where the
        // complete ones end on the way.
        const bool quoted = HasQuote(text);
        Chunk walked;
        const size_t cut = quoted ? WalkQuoted(text, atEnd, walked)
                                  : atEnd ? text.size() : PlainItemsEnd(text.data(), text.size());
        if (cut == 0 && atEnd) break; // a byte order mark and nothing else
        if (cut == 0) {
            // One item longer than the block: read on in a larger one.
            if (blockBytes >= longest) throw std::length_error("an item of the row file is too long");
            blockBytes = std::min(2 * blockBytes, longest);
            continue;
        }
        const std::string_view piece = text.substr(0, cut);
        std::vector<Chunk> chunks;
        if (quoted) {
            walked.end = cut;
            chunks.push_back(std::move(walked));
        } else {
            const size_t chunkBytes = options_.chunkBytes
                                          ? options_.chunkBytes
                                          : std::max(piece.size() / (workers.Count() * ChunksPerThread) + 1, SmallestChunk);
            for (size_t begin = 0; begin < cut;) {
                size_t end = cut;
                if (cut - begin > chunkBytes)
                    end = SkipItemEnd(piece.data(), FindItemEnd(piece.data(), begin + chunkBytes - 1, cut), cut);
                chunks.emplace_back();
                chunks.back().begin = begin;
                chunks.back().end = end;
                begin = end;
            }
        }
        // A Windows-1251 file is known as one long before its end: once no
        // bytes left (this block's among them) could change that, its
        // encoding is no longer surveyed, as the whole reading does.
        const bool surveying = !(Encoding::Decide(evidence_) == Encoding::Kind::Windows1251 &&
                                 Encoding::DecidedWhatever(evidence_, size_ - start));
        const uint64_t next = start + cut;
        if (!options_.blockBytes && blockBytes < DefaultBlock) blockBytes = std::min(2 * blockBytes, DefaultBlock);
        std::exception_ptr readFailure;
        const auto readNext = [&]() noexcept {
            try {
                if (next >= size_) return;
                const size_t nextWant = static_cast<size_t>(std::min<uint64_t>(blockBytes, size_ - next));
                have = ReadBlock(next, buffers[1 - current], nextWant);
                haveRead = true;
            } catch (...) {
                readFailure = std::current_exception();
            }
        };
        if (quoted) {
            SurveyWalked(workers, piece, chunks.front(), surveying, readNext);
        } else {
            workers.Run(
                chunks.size(), [&](size_t i) { WalkChunk(piece, chunks[i], surveying); }, readNext);
        }
        if (readFailure) std::rethrow_exception(readFailure);
        Publish(start, chunks, next);
        pos = next;
        current = 1 - current;
    }
    DecideKind();
    replaced_.store(Kind() == Encoding::Kind::Utf8 ? replacedSoFar_ : 0, std::memory_order_release);
    indexed_.store(size_, std::memory_order_release);
}

void Index::ReadRow(size_t index, std::string& row) const
{
    row.clear();
    uint64_t offset = 0;
    size_t skip = 0;
    {
        const std::lock_guard<std::mutex> hold(lock_);
        if (segments_.empty()) return; // the one empty row of a file without items
        if (index >= count_.load(std::memory_order_acquire)) throw std::out_of_range("no such row in the row file");
        const auto after = std::upper_bound(segments_.begin(), segments_.end(), uint64_t(index),
                                            [](uint64_t i, const Segment& s) { return i < s.firstItem; });
        const Segment& segment = *(after - 1);
        const size_t lastEntry = after == segments_.end() ? entries_.size() : after->firstEntry;
        const uint64_t local = index - segment.firstItem;
        const auto entryEnd = entries_.begin() + static_cast<std::ptrdiff_t>(lastEntry);
        const auto entry = std::upper_bound(entries_.begin() + static_cast<std::ptrdiff_t>(segment.firstEntry),
                                            entryEnd, local, [](uint64_t i, const Entry& e) { return i < e.item; }) -
                           1;
        offset = segment.begin + entry->offset;
        skip = static_cast<size_t>(local - entry->item);
    }
    const Encoding::Kind kind = Kind();
    const size_t longest = options_.longestItem ? options_.longestItem : DefaultLongestItem;
    size_t window = options_.firstWindow ? options_.firstWindow : DefaultWindow;
    std::vector<char> buffer;
    for (;;) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(window, size_ - std::min(offset, size_)));
        if (want == 0) throw FileChanged("an indexed row lies past the end of the file");
        const size_t have = ReadBlock(offset, buffer, want);
        const bool atEnd = offset + have == size_;
        Reader reader(std::string_view(buffer.data(), have), kind == Encoding::Kind::Utf8, true);
        // An item is whole in the window when what follows it is there too
        // (a CR last in the window may be the first half of CR LF).
        const auto whole = [&] { return atEnd || reader.Position() < have; };
        bool complete = true;
        for (size_t i = 0; i < skip && complete; ++i) {
            reader.SkipItem();
            complete = whole();
        }
        if (complete) {
            row.clear();
            reader.ReadItem(row);
            if (whole()) return;
        }
        if (window >= longest + skip * 2 + 16) throw std::length_error("a row of the row file is too long");
        window *= 2;
    }
}

} // namespace colorlist::RowFile
