#include "colorlist/files/RowFileIndex.h"

#include "colorlist/files/RowFileItems.h"
#include "colorlist/files/RowFileWorkers.h"

#include <algorithm>
#include <cstring>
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
// The next block is read while the threads walk this one, right after its
// end; the bytes of this block after its last complete item go in front of
// it, into this much room kept there.
constexpr size_t CarryRoom = size_t{64} << 10;
constexpr size_t NoPlace = std::numeric_limits<size_t>::max();
// A read of the next block is shared among the threads in parts of at least
// this size: the first small blocks are read whole.
constexpr size_t SmallestReadPart = size_t{1} << 20;

unsigned ThreadsFor(const IndexOptions& options)
{
    if (options.threads) return options.threads;
    return std::max(1u, std::min(std::thread::hardware_concurrency(), MostThreads));
}

} // namespace

// The items one reading of a chunk finds, from the first item start it
// meets on: how many, and every EntryEvery-th one's offset (EntryGap apart
// at least).
struct Index::ItemRun {
    size_t begin = 0; // in the piece: where its first item starts
    size_t items = 0;
    std::vector<Entry> entries;
    size_t lastEntry = 0;

    void Add(size_t at)
    {
        if (items == 0) begin = at;
        if (items % EntryEvery == 0 && (items == 0 || at - lastEntry >= EntryGap)) {
            entries.push_back({static_cast<uint32_t>(items), static_cast<uint32_t>(at - begin)});
            lastEntry = at;
        }
        ++items;
    }

    void DropLast()
    {
        --items;
        while (!entries.empty() && entries.back().item >= items) entries.pop_back();
    }
};

// How a chunk reads when it starts in one of the two states its start may be
// in (see Chunk).
struct Index::Reading {
    ItemRun own;           // the items before it meets the other reading
    bool joined = false;   // met it: the rest is the chunk's shared run
    bool inQuotes = false; // ends inside a quoted item that runs on
    // The item still running at the end: the quoted one that runs on, or in
    // the last chunk of a piece, the first that may run past it, where the
    // next piece begins. NoPlace when it began before the chunk.
    size_t open = NoPlace;

    // The run its last item is in.
    ItemRun& LastRun(ItemRun& shared) { return joined && shared.items > 0 ? shared : own; }
};

// A piece of a block is cut into chunks, each but the first starting right
// after a comma or a line end. There the file is either at an item's start
// or inside a quoted item that holds the comma or line end, and only the
// chunks before can tell which. So every chunk is read both ways at once, by
// separate threads for separate chunks; once the states are passed on from
// the first chunk, the reading that holds is kept. The two readings mostly
// meet within an item or two (the first quote one of them reads as closing,
// the other as opening, and both go on after the next comma or line end that
// follows it outside quotes), and from there on the chunk is read once.
struct Index::Chunk {
    size_t begin = 0;      // in the piece
    size_t end = 0;
    Reading from[2];       // [0] from an item's start, [1] from inside a quoted item
    ItemRun shared;        // from where the two readings meet
    bool inQuotes = false; // the state it starts in, once known
    size_t surveyedTo = 0;
    Encoding::Evidence evidence;
    uint64_t replaced = 0;

    Reading& Chosen() { return from[inQuotes]; }
    const Reading& Chosen() const { return from[inQuotes]; }
};

// One reading of a chunk's items, item by item from where one starts.
class Index::Walker {
public:
    // Over text [0, end); more of the file follows end when moreFollows.
    Walker(std::string_view text, size_t end, bool moreFollows)
        : data_(text.data()), end_(end), moreFollows_(moreFollows)
    {
    }

    // From an item's start at pos.
    void StartAt(size_t pos) { pos_ = pos; }

    // From inside a quoted item at pos: past its closing quote and the
    // comma or line end after it.
    void StartInQuotes(size_t pos)
    {
        const size_t close = FindByte(data_, pos, end_, '"');
        if (close >= end_) return Stop(true, NoPlace);
        pos_ = SkipItemEnd(data_, FindItemEnd(data_, close + 1, end_), end_);
        if (moreFollows_ && pos_ >= end_) Stop(false, NoPlace);
    }

    // Read no further: the other reading is chosen always.
    void Skip() { Stop(false, NoPlace); }

    bool Done() const { return done_; }
    size_t Position() const { return pos_; }

    // Counts the item at Position into run and steps past it, as
    // Reader::SkipItem does.
    void Step(ItemRun& run)
    {
        if (pos_ >= end_) return Stop(false, NoPlace);
        const size_t at = pos_;
        size_t pos = at;
        while (pos < end_ && data_[pos] == ' ') ++pos;
        bool unclosed = false;
        if (pos < end_ && data_[pos] == '"') {
            const size_t close = FindByte(data_, pos + 1, end_, '"');
            unclosed = close >= end_;
            pos = unclosed ? end_ : close + 1;
        }
        pos_ = unclosed ? end_ : SkipItemEnd(data_, FindItemEnd(data_, pos, end_), end_);
        // An item that reaches the end of the block may run on past it (a CR
        // last may be the first half of CR LF): the next piece reads it.
        if (moreFollows_ && pos_ >= end_) return Stop(false, at);
        run.Add(at);
        if (unclosed) Stop(true, at);
    }

    void WalkToEnd(ItemRun& run)
    {
        while (!done_) Step(run);
    }

    // How the reading ended.
    void Finish(Reading& reading) const
    {
        reading.inQuotes = inQuotes_;
        reading.open = open_;
    }

private:
    void Stop(bool inQuotes, size_t open)
    {
        done_ = true;
        inQuotes_ = inQuotes;
        open_ = open;
    }

    const char* data_;
    size_t end_;
    bool moreFollows_;
    size_t pos_ = 0;
    bool done_ = false;
    bool inQuotes_ = false;
    size_t open_ = NoPlace;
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

// Reads want bytes from at into into, all of them: a file that ends sooner
// has shrunk.
void Index::ReadInto(uint64_t at, char* into, size_t want) const
{
    size_t have = 0;
    while (have < want) {
        const size_t got = source_(at + have, into + have, want - have);
        if (got == 0) throw FileChanged("the file is shorter than when it was opened");
        have += got;
    }
    CheckUnchanged();
}

size_t Index::ReadBlock(uint64_t at, std::vector<char>& buffer, size_t want) const
{
    if (buffer.size() < want) buffer.resize(want);
    ReadInto(at, buffer.data(), want);
    return want;
}

// Reads chunk both ways (only from an item's start when it is the piece's
// first), then surveys its encoding over what it holds of the piece.
void Index::WalkChunk(std::string_view text, Chunk& chunk, bool first, bool moreFollows, bool surveying) const
{
    const bool last = chunk.end == text.size();
    Walker outside(text, chunk.end, last && moreFollows);
    Walker inside(text, chunk.end, last && moreFollows);
    outside.StartAt(chunk.begin);
    if (first)
        inside.Skip();
    else
        inside.StartInQuotes(chunk.begin);
    while (!outside.Done() && !inside.Done()) {
        if (outside.Position() == inside.Position()) {
            chunk.from[0].joined = chunk.from[1].joined = true;
            Walker shared(text, chunk.end, last && moreFollows);
            shared.StartAt(outside.Position());
            shared.WalkToEnd(chunk.shared);
            shared.Finish(chunk.from[0]);
            shared.Finish(chunk.from[1]);
            break;
        }
        if (outside.Position() < inside.Position())
            outside.Step(chunk.from[0].own);
        else
            inside.Step(chunk.from[1].own);
    }
    if (!chunk.from[0].joined) {
        outside.WalkToEnd(chunk.from[0].own);
        inside.WalkToEnd(chunk.from[1].own);
        outside.Finish(chunk.from[0]);
        inside.Finish(chunk.from[1]);
    }
    // Surveyed up to where the piece would end were the chunk's start an
    // item's, which it mostly is; Cut mends the rest.
    chunk.surveyedTo = last && moreFollows ? chunk.from[0].open : chunk.end;
    if (surveying) chunk.evidence = Encoding::Survey(text.substr(chunk.begin, chunk.surveyedTo - chunk.begin));
}

// The chunks of a block: each ends right after a comma or line end (a CR
// LF pair kept whole), the last at the block's end.
std::vector<Index::Chunk> Index::ChunksOf(std::string_view text, unsigned threads) const
{
    const size_t chunkBytes = options_.chunkBytes ? options_.chunkBytes
                                                  : std::max(text.size() / (threads * ChunksPerThread) + 1, SmallestChunk);
    std::vector<Chunk> chunks;
    for (size_t begin = 0; begin < text.size();) {
        size_t end = text.size();
        if (end - begin > chunkBytes)
            end = SkipItemEnd(text.data(), FindItemEnd(text.data(), begin + chunkBytes - 1, end), end);
        chunks.emplace_back();
        chunks.back().begin = begin;
        chunks.back().end = end;
        begin = end;
    }
    return chunks;
}

// Passes the state on from the first chunk, which starts at an item's
// start, and finds where the piece ends: the start of the first item that
// may run past the block, when more of the file follows. Drops the chunks
// after it, and the item itself from the one it starts in. Returns the
// piece's size, 0 when not one item is complete.
size_t Index::Cut(std::string_view text, std::vector<Chunk>& chunks, bool moreFollows, bool surveying) const
{
    bool inQuotes = false;
    for (Chunk& chunk : chunks) {
        chunk.inQuotes = inQuotes;
        inQuotes = chunk.Chosen().inQuotes;
    }
    if (!moreFollows) return text.size();
    size_t kept = chunks.size() - 1;
    size_t cut = chunks[kept].Chosen().open;
    if (cut == NoPlace) {
        // A quoted item that runs past the block began in a chunk before: the
        // ones after it only lie inside it.
        while (kept > 0 && chunks[kept].Chosen().open == NoPlace) --kept;
        Chunk& holder = chunks[kept];
        cut = holder.Chosen().open;
        holder.Chosen().LastRun(holder.shared).DropLast();
        chunks.resize(kept + 1);
    }
    Chunk& last = chunks.back();
    if (surveying && cut != last.surveyedTo) {
        const std::string_view bytes(text.data(), cut);
        if (cut > last.surveyedTo)
            last.evidence += Encoding::Survey(bytes.substr(last.surveyedTo));
        else
            last.evidence = Encoding::Survey(bytes.substr(last.begin));
    }
    last.end = cut;
    return cut;
}

// What the whole reading of the file replaces in a chunk: every byte of its
// items that starts no valid sequence, which is every such byte of the chunk
// (surveyed already) but those it skips, after the closing quote of a quoted
// item up to the comma or line end. Each part reads alone as within the
// whole, since all of them are cut at ASCII bytes (quotes, commas, line
// ends), which no sequence runs across.
uint64_t Index::CountReplaced(std::string_view text, const Chunk& chunk)
{
    const char* data = text.data();
    const size_t end = chunk.end;
    uint64_t skipped = 0;
    // Steps past what follows a closing quote at close, counting it.
    const auto pastClose = [&](size_t close) {
        const size_t stop = FindItemEnd(data, close + 1, end);
        if (stop > close + 1) skipped += Encoding::Survey(text.substr(close + 1, stop - close - 1)).invalidBytes;
        return SkipItemEnd(data, stop, end);
    };
    size_t pos = chunk.begin;
    if (chunk.inQuotes) {
        const size_t close = FindByte(data, pos, end, '"');
        pos = close >= end ? end : pastClose(close);
    }
    while (pos < end) {
        while (pos < end && data[pos] == ' ') ++pos;
        if (pos < end && data[pos] == '"') {
            const size_t close = FindByte(data, pos + 1, end, '"');
            if (close >= end) break;
            pos = pastClose(close);
        } else {
            pos = SkipItemEnd(data, FindItemEnd(data, pos, end), end);
        }
    }
    return chunk.evidence.invalidBytes - skipped;
}

// Counts what a chunk replaces when it holds bytes that are not UTF-8, on
// all threads: a file that may yet be UTF-8 and has some.
void Index::CountAllReplaced(Workers& workers, std::string_view text, std::vector<Chunk>& chunks, bool surveying) const
{
    if (!surveying) return;
    std::vector<Chunk*> counted;
    for (Chunk& c : chunks)
        if (c.evidence.invalidBytes > 0) counted.push_back(&c);
    if (counted.empty()) return;
    workers.Run(counted.size(), [&](size_t i) { counted[i]->replaced = CountReplaced(text, *counted[i]); });
}

void Index::AppendRun(const ItemRun& run, uint64_t pieceStart, uint64_t& first)
{
    if (run.items == 0) return;
    segments_.push_back({pieceStart + run.begin, first, entries_.size()});
    AppendEntries(run.entries);
    first += run.items;
}

void Index::Publish(uint64_t pieceStart, const std::vector<Chunk>& chunks, uint64_t indexedTo)
{
    Encoding::Evidence evidence;
    for (const Chunk& c : chunks) {
        evidence += c.evidence;
        replacedSoFar_ += c.replaced;
    }
    size_t items = 0;
    {
        const std::lock_guard<std::mutex> hold(lock_);
        const uint64_t start = count_.load(std::memory_order_relaxed);
        uint64_t first = start;
        for (const Chunk& c : chunks) {
            AppendRun(c.Chosen().own, pieceStart, first);
            if (c.Chosen().joined) AppendRun(c.shared, pieceStart, first);
        }
        items = static_cast<size_t>(first - start);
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
    // Two buffers: while the threads walk the items of one block, the bytes
    // after it are read into the other.
    std::vector<char> buffers[2];
    size_t current = 0;
    // Room for the index as the sparsest files need it, so that it grows in
    // place: pages not yet used cost no memory.
    {
        const std::lock_guard<std::mutex> hold(lock_);
        entries_.reserve(static_cast<size_t>(std::min<uint64_t>(size_ / EntryGap + 16, uint64_t{1} << 28)));
    }
    uint64_t pos = 0;     // the file offset of the block
    size_t blockAt = 0;   // where in buffers[current] it starts...
    size_t have = 0;      // ...and how much of it is there
    while (pos < size_) {
        if (cancel_.load(std::memory_order_acquire)) return;
        std::vector<char>& buffer = buffers[current];
        const size_t want = static_cast<size_t>(std::min<uint64_t>(blockBytes, size_ - pos));
        if (have < want) {
            if (buffer.size() < blockAt + want) buffer.resize(blockAt + want);
            ReadInto(pos + have, buffer.data() + blockAt + have, want - have);
            have = want;
        }
        const bool atEnd = pos + have == size_;
        std::string_view text(buffer.data() + blockAt, have);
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
        if (text.empty()) break; // a byte order mark and nothing else
        std::vector<Chunk> chunks = ChunksOf(text, workers.Count());
        // A Windows-1251 file is known as one long before its end: once no
        // bytes left (this block's among them) could change that, its
        // encoding is no longer surveyed, as the whole reading does.
        const bool surveying = !(Encoding::Decide(evidence_) == Encoding::Kind::Windows1251 &&
                                 Encoding::DecidedWhatever(evidence_, size_ - start));
        if (!options_.blockBytes && blockBytes < DefaultBlock) blockBytes = std::min(2 * blockBytes, DefaultBlock);
        // What follows the block is read meanwhile into the other buffer,
        // behind room for the bytes of this block that the next one begins
        // with: in parts, on every thread, since one thread copying from the
        // page cache alone would take about as long as the walk on all.
        std::vector<char>& other = buffers[1 - current];
        const uint64_t after = pos + have;
        const size_t ahead = static_cast<size_t>(std::min<uint64_t>(blockBytes, size_ - after));
        if (other.size() < CarryRoom + ahead) other.resize(CarryRoom + ahead);
        const size_t partBytes = std::max(ahead / workers.Count() + 1, SmallestReadPart);
        const size_t parts = (ahead + partBytes - 1) / partBytes;
        workers.Run(parts + chunks.size(), [&](size_t i) {
            if (i < parts) {
                const size_t from = i * partBytes;
                ReadInto(after + from, other.data() + CarryRoom + from, std::min(partBytes, ahead - from));
            } else {
                WalkChunk(text, chunks[i - parts], i == parts, !atEnd, surveying);
            }
        });
        const size_t cut = Cut(text, chunks, !atEnd, surveying);
        if (cut == 0) {
            // One item longer than the block: read on in a larger one.
            if (blockBytes >= longest) throw std::length_error("an item of the row file is too long");
            blockBytes = std::min(2 * blockBytes, longest);
            continue;
        }
        CountAllReplaced(workers, text, chunks, surveying);
        Publish(start, chunks, start + cut);
        // The next block: this one's bytes after the cut, then those read ahead.
        const std::string_view carried = text.substr(cut);
        if (carried.size() <= CarryRoom) {
            blockAt = CarryRoom - carried.size();
        } else {
            other.resize(carried.size() + ahead);
            std::memmove(other.data() + carried.size(), other.data() + CarryRoom, ahead);
            blockAt = 0;
        }
        std::memcpy(other.data() + blockAt, carried.data(), carried.size());
        have = carried.size() + ahead;
        pos = start + cut;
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
