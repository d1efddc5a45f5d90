#include "files/RowFile.h"

#include "files/Cp1251.h"
#include "files/Utf8.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>

namespace RowFile {

namespace {

bool EndsItem(char c) { return c == ',' || c == '\n' || c == '\r'; }

// The first comma or line end at or after pos, or end. Rows are long and
// their ends few, so sixteen bytes are tested at once (compiler vector types,
// which need no platform header and become plain SIMD compares).
using Bytes16 = unsigned char __attribute__((vector_size(16)));
static_assert(std::endian::native == std::endian::little, "the lowest set byte of a half comes first");

Bytes16 Load16(const char* p)
{
    Bytes16 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

Bytes16 Splat(char c) { return Bytes16{} + static_cast<unsigned char>(c); }

size_t FindItemEnd(const char* data, size_t pos, size_t end)
{
    const Bytes16 comma = Splat(','), lf = Splat('\n'), cr = Splat('\r');
    while (end - pos >= 16) {
        const Bytes16 v = Load16(data + pos);
        const auto hit = (v == comma) | (v == lf) | (v == cr);
        uint64_t halves[2];
        std::memcpy(halves, &hit, sizeof halves);
        if (halves[0]) return pos + static_cast<size_t>(__builtin_ctzll(halves[0]) / 8);
        if (halves[1]) return pos + 8 + static_cast<size_t>(__builtin_ctzll(halves[1]) / 8);
        pos += 16;
    }
    while (pos < end && !EndsItem(data[pos])) ++pos;
    return pos;
}

size_t FindByte(const char* data, size_t pos, size_t end, char c)
{
    const void* hit = std::memchr(data + pos, c, end - pos);
    return hit ? static_cast<size_t>(static_cast<const char*>(hit) - data) : end;
}

size_t FindLineEnd(const char* data, size_t pos, size_t end)
{
    while (pos < end && data[pos] != '\n' && data[pos] != '\r') ++pos;
    return pos;
}

// Steps over the comma or line end at pos (a CR LF pair as one).
size_t SkipItemEnd(const char* data, size_t pos, size_t end)
{
    if (pos >= end) return pos;
    if (data[pos] == '\r' && pos + 1 < end && data[pos + 1] == '\n') return pos + 2;
    return pos + 1;
}

// What a piece of the file holds, learnt in one pass over its bytes.
struct PlainItems {
    size_t count = 0;
    bool quote = false;
};

using Hits16 = signed char __attribute__((vector_size(16)));

// Sums the lanes of per-lane counters, each at most 127.
size_t SumLanes(Hits16 counts)
{
    signed char lanes[16];
    std::memcpy(lanes, &counts, sizeof lanes);
    size_t sum = 0;
    for (const signed char n : lanes) sum += static_cast<size_t>(n);
    return sum;
}

// How many items [begin, end) holds when no quote is among them: one per
// comma or line end (CR LF as one), and one more for any bytes after the
// last of them. A CR LF pair must not be split by end. Also tells whether a
// quote is there, in which case the count does not hold.
PlainItems CountPlainItems(const char* data, size_t begin, size_t end)
{
    if (begin >= end) return {};
    const Bytes16 comma = Splat(','), lf = Splat('\n'), cr = Splat('\r'), quote = Splat('"');
    size_t ends = 0;
    Hits16 quotes{};
    size_t pos = begin;
    // Each hit lane is -1, so subtracting counts it; 127 blocks at most
    // before the lane counters are summed, so that none overflows. The byte
    // after each one is loaded too, to tell CR LF from a lone CR.
    while (end - pos >= 17) {
        Hits16 counts{};
        for (int blocks = 0; blocks < 127 && end - pos >= 17; ++blocks, pos += 16) {
            const Bytes16 v = Load16(data + pos);
            const Bytes16 next = Load16(data + pos + 1);
            counts -= (v == comma) | (v == lf) | ((v == cr) & (next != lf));
            quotes |= (v == quote);
        }
        ends += SumLanes(counts);
    }
    bool quoted = SumLanes(quotes & 1) > 0;
    for (; pos < end; ++pos) {
        const char c = data[pos];
        if (c == ',' || c == '\n' || (c == '\r' && !(pos + 1 < end && data[pos + 1] == '\n'))) ++ends;
        quoted = quoted || c == '"';
    }
    return {ends + (EndsItem(data[end - 1]) ? 0 : 1), quoted};
}

class Reader {
public:
    Reader(std::string_view bytes, bool utf8) : data_(bytes.data()), end_(bytes.size()), utf8_(utf8) {}

    bool AtEnd() const { return pos_ >= end_; }
    void SkipPrefix(size_t n) { pos_ = n; }

    // Reads one item into row, which must be empty, and steps past the comma
    // or line end after it.
    void ReadItem(std::string& row)
    {
        while (pos_ < end_ && data_[pos_] == ' ') ++pos_;
        if (pos_ < end_ && data_[pos_] == '"')
            ReadQuoted(row);
        else
            ReadPlain(row);
    }

private:
    void ReadPlain(std::string& row)
    {
        const size_t stop = FindItemEnd(data_, pos_, end_);
        Assign(row, pos_, stop);
        pos_ = SkipItemEnd(data_, stop, end_);
    }

    void ReadQuoted(std::string& row)
    {
        const size_t first = pos_ + 1;
        const size_t close = FindByte(data_, first, end_, '"');
        size_t from = first;
        for (size_t at = FindLineEnd(data_, from, close); at < close; at = FindLineEnd(data_, from, close)) {
            Append(row, from, at);
            row += ' ';
            from = SkipItemEnd(data_, at, close);
        }
        Append(row, from, close);
        if (close >= end_) {
            pos_ = end_;
            return;
        }
        const size_t stop = FindItemEnd(data_, close + 1, end_);
        pos_ = SkipItemEnd(data_, stop, end_);
    }

    // A whole item at once: converted into the scratch buffer, then copied
    // into a row string of exactly its size, one allocation per row.
    void Assign(std::string& row, size_t from, size_t to)
    {
        if (to <= from) return;
        const std::string_view text(data_ + from, to - from);
        if (utf8_) {
            row.assign(text);
            return;
        }
        const size_t room = Cp1251::Utf8Room(text.size());
        if (scratch_.size() < room) scratch_.resize(std::max(room, 2 * scratch_.size()));
        row.assign(scratch_.data(), Cp1251::WriteUtf8(scratch_.data(), text));
    }

    void Append(std::string& row, size_t from, size_t to) const
    {
        if (to <= from) return;
        if (utf8_)
            row.append(data_ + from, to - from);
        else
            Cp1251::AppendUtf8(row, std::string_view(data_ + from, to - from));
    }

    const char* data_;
    size_t end_;
    size_t pos_ = 0;
    bool utf8_;
    std::string scratch_;
};

bool StartsWithByteOrderMark(std::string_view bytes) { return bytes.substr(0, 3) == "\xEF\xBB\xBF"; }

size_t TextStart(std::string_view bytes, bool utf8) { return utf8 && StartsWithByteOrderMark(bytes) ? 3 : 0; }

void ParseInOnePass(std::string_view bytes, bool utf8, std::vector<std::string>& rows)
{
    Reader reader(bytes, utf8);
    reader.SkipPrefix(TextStart(bytes, utf8));

    // No reserve from a line count: counting first cost more than the
    // list's growth copies that it saved.
    rows.clear();
    rows.emplace_back();
    while (!reader.AtEnd()) {
        reader.ReadItem(rows.back());
        rows.emplace_back();
    }
    if (rows.size() > 1) rows.pop_back();
}

// A piece of the file that starts where an item starts and ends right after
// a comma or line end (the last piece: at the end of the file). Without
// quotes in the file, reading the pieces one by one gives the same items as
// reading the whole, since no item can run across the end of a piece.
struct Chunk {
    size_t begin = 0;
    size_t end = 0;
    size_t items = 0;
    size_t firstRow = 0;
    bool hasQuote = false;
    bool utf8 = false;
};

// Cuts after the first comma or line end at or after every chunkBytes-th
// byte, never between the CR and LF of a pair.
std::vector<Chunk> CutAtItemEnds(std::string_view bytes, size_t chunkBytes)
{
    std::vector<Chunk> chunks;
    const char* data = bytes.data();
    const size_t size = bytes.size();
    size_t begin = 0;
    while (begin < size) {
        size_t end = size;
        if (size - begin > chunkBytes) {
            const size_t stop = FindItemEnd(data, begin + chunkBytes - 1, size);
            end = SkipItemEnd(data, stop, size);
        }
        chunks.push_back({begin, end});
        begin = end;
    }
    return chunks;
}

// Runs task(0) .. task(count - 1), in that order of starting, on up to
// threads threads; the calling thread first runs lead, which must not
// throw, and then joins in. Fewer threads when the system gives no more; the
// first exception of any task is passed on once all have stopped.
template <class Task, class Lead>
void RunInParallel(size_t count, unsigned threads, const Task& task, const Lead& lead)
{
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto work = [&] {
        try {
            for (size_t i = next++; i < count; i = next++) task(i);
        } catch (...) {
            const std::lock_guard<std::mutex> hold(failureLock);
            if (!failure) failure = std::current_exception();
            next = count;
        }
    };
    const size_t wanted = std::min<size_t>(threads, count);
    std::vector<std::thread> helpers;
    helpers.reserve(wanted);
    try {
        while (helpers.size() + 1 < wanted) helpers.emplace_back(work);
    } catch (...) {
        // No more threads to be had: the ones running share the work.
    }
    lead();
    work();
    for (std::thread& t : helpers) t.join();
    if (failure) std::rethrow_exception(failure);
}

template <class Task>
void RunInParallel(size_t count, unsigned threads, const Task& task)
{
    RunInParallel(count, threads, task, [] {});
}

// The rows are made (as empty strings) by the calling thread in steps while
// the other threads fill the first ones, so that the first touch of the
// list's memory (20 to 30 ms for a million rows) is hidden behind the
// reading. The capacity is reserved first: the rows already made never move.
class GrowingRows {
public:
    GrowingRows(std::vector<std::string>& rows, size_t count) : rows_(rows), count_(count)
    {
        rows_.clear();
        rows_.reserve(count_);
        first_ = rows_.data();
    }

    void MakeAll() noexcept
    {
        for (size_t n = rows_.size(); n < count_;) {
            n = std::min(count_, n + Step);
            rows_.resize(n);
            made_.store(n, std::memory_order_release);
            made_.notify_all();
        }
    }

    // Rows [from, from + n), once they are made.
    std::string* Await(size_t from, size_t n) const
    {
        for (size_t made = made_.load(std::memory_order_acquire); made < from + n;
             made = made_.load(std::memory_order_acquire))
            made_.wait(made, std::memory_order_acquire);
        return first_ + from;
    }

private:
    static constexpr size_t Step = size_t{1} << 14;

    std::vector<std::string>& rows_;
    const size_t count_;
    std::string* first_ = nullptr;
    std::atomic<size_t> made_{0};
};

void Survey(std::string_view bytes, Chunk& chunk)
{
    const PlainItems items = CountPlainItems(bytes.data(), chunk.begin, chunk.end);
    chunk.items = items.count;
    chunk.hasQuote = items.quote;
    // A piece ends with an ASCII byte, so no UTF-8 sequence runs across
    // pieces: the file is valid exactly when every piece is.
    chunk.utf8 = Utf8::IsValid(bytes.substr(chunk.begin, chunk.end - chunk.begin));
}

void ReadChunk(std::string_view bytes, bool utf8, const Chunk& chunk, const GrowingRows& rows)
{
    std::string* out = rows.Await(chunk.firstRow, chunk.items);
    Reader reader(bytes.substr(0, chunk.end), utf8);
    reader.SkipPrefix(chunk.begin);
    for (size_t i = 0; i < chunk.items; ++i) reader.ReadItem(out[i]);
}

// Below this size one pass is quicker than starting threads.
constexpr size_t ParallelFrom = size_t{1} << 20;
// Enough threads to spread the allocations and first touches of the rows'
// memory; more give little and cost memory for their heaps.
constexpr unsigned MostThreads = 8;
// Several pieces per thread, so that one slow thread does not hold up the rest.
constexpr size_t ChunksPerThread = 4;

} // namespace

void Parse(std::string_view bytes, std::vector<std::string>& rows)
{
    const unsigned threads =
        bytes.size() < ParallelFrom ? 1 : std::min(std::thread::hardware_concurrency(), MostThreads);
    if (threads < 2) {
        // Pure ASCII reads the same either way; UTF-8 is taken only when
        // the whole file is valid, so a Windows-1251 file is never half
        // misread.
        ParseInOnePass(bytes, Utf8::IsValid(bytes), rows);
        return;
    }
    Parse(bytes, rows, bytes.size() / (threads * ChunksPerThread) + 1, threads);
}

void Parse(std::string_view bytes, std::vector<std::string>& rows, size_t chunkBytes, unsigned threads)
{
    std::vector<Chunk> chunks = CutAtItemEnds(bytes, std::max<size_t>(chunkBytes, 1));
    threads = std::max(threads, 1u);
    RunInParallel(chunks.size(), threads, [&](size_t i) { Survey(bytes, chunks[i]); });

    const bool utf8 = std::all_of(chunks.begin(), chunks.end(), [](const Chunk& c) { return c.utf8; });
    const bool anyQuote = std::any_of(chunks.begin(), chunks.end(), [](const Chunk& c) { return c.hasQuote; });
    if (anyQuote) {
        // A quoted item may run across line ends, so a piece may begin
        // inside one: only a reading from the start knows.
        ParseInOnePass(bytes, utf8, rows);
        return;
    }
    if (const size_t skip = TextStart(bytes, utf8); skip > 0 && !chunks.empty()) {
        chunks.front().begin = skip;
        chunks.front().items = CountPlainItems(bytes.data(), skip, chunks.front().end).count;
    }

    size_t total = 0;
    for (Chunk& c : chunks) {
        c.firstRow = total;
        total += c.items;
    }
    GrowingRows growing(rows, std::max<size_t>(total, 1));
    RunInParallel(
        chunks.size(), threads, [&](size_t i) { ReadChunk(bytes, utf8, chunks[i], growing); },
        [&]() noexcept { growing.MakeAll(); });
}

} // namespace RowFile
