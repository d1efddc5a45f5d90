#include "colorlist/files/RowFile.h"

#include "colorlist/files/Cp1251.h"
#include "colorlist/files/RowFileItems.h"
#include "colorlist/files/RowFileWorkers.h"
#include "colorlist/files/Utf8.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <thread>

namespace colorlist::RowFile {

namespace {

using namespace Items;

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


// A chunk of a piece that starts where an item starts and ends right after
// a comma or line end (the last chunk: at the end of the piece). Without
// quotes, reading the chunks one by one gives the same items as reading the
// whole, since no item can run across the end of a chunk.
struct Chunk {
    size_t begin = 0;
    size_t end = 0;
    size_t items = 0;
    size_t firstRow = 0;
    bool hasQuote = false;
    Encoding::Evidence evidence;
    uint64_t replaced = 0;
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
        Chunk chunk;
        chunk.begin = begin;
        chunk.end = end;
        chunks.push_back(chunk);
        begin = end;
    }
    return chunks;
}

// The rows of a piece are made (as empty strings) by the calling thread in
// steps while the other threads fill the first ones, so that the first touch
// of the list's memory is hidden behind the reading. The list must have the
// capacity already: the rows made never move.
class GrowingRows {
public:
    GrowingRows(std::vector<std::string>& rows, size_t count)
        : rows_(rows), base_(rows.size()), target_(rows.size() + count), first_(rows.data() + rows.size())
    {
    }

    void MakeAll() noexcept
    {
        for (size_t n = rows_.size(); n < target_;) {
            n = std::min(target_, n + Step);
            rows_.resize(n);
            made_.store(n - base_, std::memory_order_release);
            made_.notify_all();
        }
    }

    // Rows [from, from + n) of the piece, once they are made.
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
    const size_t base_;
    const size_t target_;
    std::string* first_;
    std::atomic<size_t> made_{0};
};


// Below this size one thread is quicker than sharing the work.
constexpr uint64_t ParallelFrom = uint64_t{1} << 20;
// Enough threads to spread the allocations and first touches of the rows'
// memory; more give little and cost memory for their heaps.
constexpr unsigned MostThreads = 8;
// Several chunks per thread, so that one slow thread does not hold up the rest.
constexpr size_t ChunksPerThread = 4;
constexpr size_t DefaultBuffer = size_t{2} << 20;

// A small file needs no more than its size (and a byte to see its end).
size_t BufferSize(size_t wanted, uint64_t sizeHint)
{
    if (wanted) return wanted;
    if (sizeHint > 0 && sizeHint < DefaultBuffer) return static_cast<size_t>(sizeHint) + 1;
    return DefaultBuffer;
}

// One reading of the whole source, in pieces that end after a complete item.
class PieceReader {
public:
    PieceReader(const ReadAt& source, uint64_t sizeHint, const Pieces& pieces, Workers& workers)
        : source_(source), sizeHint_(sizeHint), workers_(workers),
          buffers_{std::vector<char>(BufferSize(pieces.bufferBytes, sizeHint)), {}},
          chunkBytes_(pieces.chunkBytes)
    {
    }

    // Reads everything; with fixed set, in that encoding, else in the one
    // the evidence so far points to. Tells whether the rows hold non-ASCII
    // text read in another encoding than the whole file's.
    bool ReadAll(std::vector<std::string>& rows, const Encoding::Kind* fixed)
    {
        fixed_ = fixed;
        // Two buffers: while the rows of a piece are filled from one, the
        // next piece is read into the other.
        size_t current = 0;
        size_t have = Fill(buffers_[current], 0);
        bool first = true;
        while (!atEnd_ || have > 0) {
            std::vector<char>& buffer = buffers_[current];
            if (first && have < 3 && !atEnd_) {
                // Too little yet to tell whether a byte order mark is there.
                buffer.resize(2 * buffer.size() + 3);
                have = Fill(buffer, have);
                continue;
            }
            if (first) {
                first = false;
                if (Encoding::StartsWithByteOrderMark(std::string_view(buffer.data(), have))) {
                    total_.byteOrderMark = true;
                    std::memmove(buffer.data(), buffer.data() + 3, have - 3);
                    have -= 3;
                    consumed_ += 3;
                }
            }
            const std::string_view text(buffer.data(), have);
            const size_t cut = counted_.valid ? counted_.cut : atEnd_ ? text.size() : CompleteItemsEnd(text);
            if (cut == 0 && !atEnd_) {
                counted_ = {};
                // One item longer than the buffer: read on in a larger one.
                buffer.resize(2 * buffer.size());
                have = Fill(buffer, have);
                continue;
            }
            std::vector<char>& next = buffers_[1 - current];
            if (next.size() < buffer.size()) next.resize(buffer.size());
            const size_t carried = have - cut;
            std::memcpy(next.data(), buffer.data() + cut, carried);
            size_t nextHave = carried;
            std::exception_ptr readFailure;
            Counted ahead;
            const auto readAhead = [&]() noexcept {
                try {
                    nextHave = Fill(next, carried);
                    if (MayBeWindows1251()) ahead = Count(std::string_view(next.data(), nextHave), atEnd_);
                } catch (...) {
                    readFailure = std::current_exception();
                }
            };
            ReadPiece(text.substr(0, cut), rows, readAhead);
            counted_ = std::move(ahead);
            if (readFailure) std::rethrow_exception(readFailure);
            consumed_ += cut;
            current = 1 - current;
            have = nextHave;
        }
        return (nonAsciiRead_[0] && Final() != Encoding::Kind::Windows1251) ||
               (nonAsciiRead_[1] && Final() != Encoding::Kind::Utf8);
    }

    // Reads on into buffer after its first have bytes until it is full or
    // the source ends; the bytes it now holds.
    size_t Fill(std::vector<char>& buffer, size_t have)
    {
        while (have < buffer.size() && !atEnd_) {
            const size_t got = source_(offset_, buffer.data() + have, buffer.size() - have);
            atEnd_ = got == 0;
            have += got;
            offset_ += got;
        }
        return have;
    }

    Encoding::Kind Final() const { return fixed_ ? *fixed_ : Encoding::Decide(total_); }

private:
    // A piece cut into chunks, their items counted, ahead of its reading.
    struct Counted {
        bool valid = false;
        size_t cut = 0;
        std::vector<Chunk> chunks;
    };

    // Whether the next piece may be read as Windows-1251 without a survey;
    // counting it ahead is wasted otherwise.
    bool MayBeWindows1251() const
    {
        return (fixed_ ? *fixed_ : Encoding::Decide(total_)) == Encoding::Kind::Windows1251;
    }

    size_t ChunkBytes(size_t pieceBytes) const
    {
        return chunkBytes_ ? chunkBytes_ : pieceBytes / (workers_.Count() * ChunksPerThread) + 1;
    }

    // Where the piece read ahead ends and how many items its chunks hold, by
    // the thread that read it while the others fill the rows: once the
    // encoding is settled that is all a piece needs before its rows are
    // filled, and no round of all threads is spent on it. Its encoding, when
    // not yet settled, is still surveyed by all threads in a round.
    Counted Count(std::string_view buffer, bool atEnd) const
    {
        Counted counted;
        counted.cut = atEnd ? buffer.size() : CompleteItemsEnd(buffer);
        if (counted.cut == 0) return counted;
        const std::string_view piece = buffer.substr(0, counted.cut);
        counted.chunks = CutAtItemEnds(piece, ChunkBytes(piece.size()));
        for (Chunk& c : counted.chunks) Survey(piece, c, true);
        counted.valid = true;
        return counted;
    }

public:
    uint64_t Replaced() const { return replaced_; }

private:
    // Reads the rows of piece; readAhead (which must not throw) is run
    // meanwhile on the calling thread, once.
    void ReadPiece(std::string_view piece, std::vector<std::string>& rows, const std::function<void()>& readAhead)
    {
        if (piece.empty()) return readAhead();
        const bool encodingKnown = KnownToBeWindows1251(piece.size());
        std::vector<Chunk> chunks;
        if (encodingKnown && counted_.valid) {
            // Counted already, by the thread that read the piece.
            chunks = std::move(counted_.chunks);
        } else {
            chunks = CutAtItemEnds(piece, ChunkBytes(piece.size()));
            workers_.Run(chunks.size(), [&](size_t i) { Survey(piece, chunks[i], encodingKnown); });
        }
        counted_ = {};

        Encoding::Evidence evidence;
        bool anyQuote = false;
        size_t items = 0;
        for (Chunk& c : chunks) {
            evidence += c.evidence;
            anyQuote = anyQuote || c.hasQuote;
            c.firstRow = items;
            items += c.items;
        }
        total_ += evidence;
        const Encoding::Kind kind = fixed_ ? *fixed_ : Encoding::Decide(total_);
        const bool utf8 = kind == Encoding::Kind::Utf8;
        if (evidence.validSequences + evidence.invalidBytes > 0) nonAsciiRead_[utf8 ? 1 : 0] = true;

        if (anyQuote) {
            // A quoted item may run across line ends, so a chunk may begin
            // inside one: only a reading from the piece's start knows.
            Reader reader(piece, utf8, evidence.invalidBytes > 0);
            while (!reader.AtEnd()) {
                rows.emplace_back();
                reader.ReadItem(rows.back());
            }
            replaced_ += reader.Replaced();
            return readAhead();
        }
        MakeRoom(rows, items, piece.size());
        GrowingRows growing(rows, items);
        // The calling thread makes the list's rows, the first touch of its
        // memory and the one part that cannot be shared; the next piece is
        // read by the first helper free (task 0), not after the rows are
        // made, so that the two serial jobs overlap. With no helper the
        // calling thread reads it once the rows are made.
        const bool helped = workers_.Count() > 1;
        const size_t first = helped ? 1 : 0;
        workers_.Run(
            chunks.size() + first,
            [&](size_t i) {
                if (i < first) return readAhead();
                ReadChunk(piece, utf8, chunks[i - first], growing);
            },
            [&]() noexcept {
                growing.MakeAll();
                if (!helped) readAhead();
            });
        for (const Chunk& c : chunks) replaced_ += c.replaced;
    }

    // Windows-1251 whatever the rest of the file holds: its encoding need not
    // be looked at any more (a Windows-1251 file is known after its first
    // piece, a UTF-8 file never before its end).
    bool KnownToBeWindows1251(size_t pieceBytes) const
    {
        if (fixed_) return *fixed_ == Encoding::Kind::Windows1251;
        // This piece goes unsurveyed when the answer is yes, so its own bytes
        // count among those that could still change the decision.
        const uint64_t left = sizeHint_ > consumed_ ? sizeHint_ - consumed_ : 0;
        return Encoding::Decide(total_) == Encoding::Kind::Windows1251 && Encoding::DecidedWhatever(total_, left) &&
               consumed_ + pieceBytes <= sizeHint_;
    }

    static void Survey(std::string_view piece, Chunk& chunk, bool encodingKnown)
    {
        const PlainItems items = CountPlainItems(piece.data(), chunk.begin, chunk.end);
        chunk.items = items.count;
        chunk.hasQuote = items.quote;
        if (encodingKnown) return;
        // A chunk ends with an ASCII byte, so no UTF-8 sequence runs across
        // chunks: their counts add up to the piece's.
        chunk.evidence = Encoding::Survey(piece.substr(chunk.begin, chunk.end - chunk.begin));
    }

    static void ReadChunk(std::string_view piece, bool utf8, Chunk& chunk, const GrowingRows& rows)
    {
        std::string* out = rows.Await(chunk.firstRow, chunk.items);
        Reader reader(piece.substr(0, chunk.end), utf8, chunk.evidence.invalidBytes > 0);
        reader.SkipPrefix(chunk.begin);
        for (size_t i = 0; i < chunk.items; ++i) reader.ReadItem(out[i]);
        chunk.replaced = reader.Replaced();
    }

    // Capacity for the piece's rows and, judged by the pieces read so far,
    // for the rest of the file's: the list grows once, not by doubling, and
    // capacity never touched costs no memory. The margin is small so that a
    // list of a million rows stays below the size from which the heap gives
    // a block a fresh mapping of its own; should the rest be denser, the
    // list grows by half once more.
    void MakeRoom(std::vector<std::string>& rows, size_t items, size_t pieceBytes)
    {
        itemsSeen_ += items;
        const size_t needed = rows.size() + items;
        if (rows.capacity() >= needed) return;
        const uint64_t seenBytes = consumed_ + pieceBytes;
        size_t wanted = needed;
        if (sizeHint_ > seenBytes && seenBytes > 0) {
            const double perByte = static_cast<double>(itemsSeen_) / static_cast<double>(seenBytes);
            wanted += static_cast<size_t>(perByte * static_cast<double>(sizeHint_ - seenBytes) * 1.02) + 64;
        }
        rows.reserve(std::max(wanted, rows.capacity() + rows.capacity() / 2));
    }

    const ReadAt& source_;
    const uint64_t sizeHint_;
    Workers& workers_;
    std::vector<char> buffers_[2];
    uint64_t offset_ = 0;
    bool atEnd_ = false;
    const size_t chunkBytes_;
    const Encoding::Kind* fixed_ = nullptr;
    Counted counted_;
    Encoding::Evidence total_;
    bool nonAsciiRead_[2] = {false, false}; // as Windows-1251, as UTF-8
    uint64_t consumed_ = 0;
    uint64_t itemsSeen_ = 0;
    uint64_t replaced_ = 0;
};

unsigned ThreadsFor(uint64_t sizeHint, const Pieces& pieces)
{
    if (pieces.threads) return pieces.threads;
    if (sizeHint < ParallelFrom) return 1;
    const unsigned cores = pieces.cores ? pieces.cores : std::thread::hardware_concurrency();
    return std::max(1u, std::min(cores, MostThreads));
}

} // namespace

Result Read(const ReadAt& source, uint64_t sizeHint, std::vector<std::string>& rows, const Pieces& pieces)
{
    Workers workers(ThreadsFor(sizeHint, pieces), pieces.prepareThread);
    std::vector<std::string> read;
    PieceReader reader(source, sizeHint, pieces, workers);
    Encoding::Kind final = Encoding::Kind::Windows1251;
    uint64_t replaced = 0;
    if (reader.ReadAll(read, nullptr)) {
        // The first pieces pointed to the other encoding: read again in the
        // whole file's.
        final = reader.Final();
        read.clear();
        PieceReader again(source, sizeHint, pieces, workers);
        again.ReadAll(read, &final);
        replaced = again.Replaced();
    } else {
        final = reader.Final();
        replaced = reader.Replaced();
    }
    if (read.empty()) read.emplace_back();
    rows.swap(read);
    return {final, replaced};
}

Result Parse(std::string_view bytes, std::vector<std::string>& rows, const Pieces& pieces)
{
    const ReadAt source = [bytes](uint64_t offset, char* into, size_t room) -> size_t {
        if (offset >= bytes.size()) return 0;
        const size_t n = std::min<size_t>(room, bytes.size() - static_cast<size_t>(offset));
        std::memcpy(into, bytes.data() + offset, n);
        return n;
    };
    return Read(source, bytes.size(), rows, pieces);
}

} // namespace colorlist::RowFile
