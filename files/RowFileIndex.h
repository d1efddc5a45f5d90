/// \file
/// A row file of any size, shown at once: where its items begin is found on
/// worker threads and kept sparsely, and a row is read and converted only
/// when it is asked for.
#pragma once

#include "colorlist/files/Encoding.h"
#include "colorlist/files/RowFile.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace colorlist::RowFile {

class Workers;

/// @brief The file is no longer what was indexed: it shrank, grew or was
/// written while its rows were shown.
class FileChanged : public std::runtime_error {
public:
    /// @brief With what was seen.
    explicit FileChanged(const std::string& what) : std::runtime_error(what) {}
};

/// @brief How an index reads; 0 lets it choose. Tests set them to put block and
/// chunk boundaries where they like: every choice gives the same rows.
struct IndexOptions {
    size_t blockBytes = 0;   ///< read at a time (grown while one item is larger)
    size_t chunkBytes = 0;   ///< a block is cut into chunks of about this size...
    unsigned threads = 0;    ///< ...shared among this many threads
    size_t longestItem = 0;  ///< an item longer than this fails the index (std::length_error)
    size_t firstWindow = 0;  ///< bytes read first for one row (grown as needed)
    /// @brief Run first on each thread of the index (Start's own and the
    /// helpers, see RowFile::Workers), when given.
    std::function<void()> prepareThread;
};

/**
 * @brief The items of one row file, found while the file is being shown.
 * @headerfile RowFileIndex.h <colorlist/files/RowFileIndex.h>
 *
 * Every row reads exactly as RowFile::Read gives it for the whole file, once
 * the index is done; before that the encoding is the one the bytes indexed
 * so far point to, and Version() tells when that decision changes. The index
 * keeps one offset for every 64th item at most, and none closer than 1 KiB,
 * so that it never costs more than 1 % of the file's size.
 *
 * Rows are read on the caller's thread, while the index runs on its own.
 */
class Index {
public:
    /// @brief Where indexing stands.
    enum class State {
        Indexing,  ///< running, or not started
        Done,      ///< every item found
        Cancelled, ///< stopped by Cancel
        Changed,   ///< the file changed on disk: see Failure
        Failed     ///< the source could not be read, or no memory: see Failure
    };

    /// @brief An index of size bytes read through source, which must allow
    /// calls from several threads at once (pread does); unchanged, when given,
    /// tells after each read whether the file is still as it was opened.
    Index(ReadAt source, uint64_t size, std::function<bool()> unchanged = {}, IndexOptions options = {});
    Index(const Index&) = delete;
    Index& operator=(const Index&) = delete;
    /// @brief Cancels and waits for the indexing threads.
    ~Index();

    /// @brief Starts indexing on threads of its own; returns at once.
    void Start();
    /// @brief Indexes on the calling thread until done, cancelled or failed.
    void Run();
    /// @brief Asks the indexing to stop; it does after the block it reads.
    void Cancel();

    /// @brief Where indexing stands now.
    State Status() const { return state_.load(std::memory_order_acquire); }
    /// @brief Why it changed or failed (rethrow to see), else empty.
    std::exception_ptr Failure() const;
    /// @brief The file's size, as opened.
    uint64_t Size() const { return size_; }
    /// @brief Bytes indexed so far.
    uint64_t IndexedBytes() const { return indexed_.load(std::memory_order_acquire); }
    /// @brief The items found so far; once done at least 1 (a file without
    /// items gives one empty row).
    size_t Count() const;
    /// @brief The encoding the bytes indexed so far point to; the file's
    /// once done.
    Encoding::Kind Kind() const { return kind_.load(std::memory_order_acquire); }
    /// @brief Changes whenever Kind does, so that rows read before are read
    /// anew.
    uint64_t Version() const { return kindChanges_.load(std::memory_order_acquire); }
    /// @brief Once done, the bytes of a UTF-8 file that start no valid
    /// sequence, as RowFile::Read counts them.
    uint64_t ReplacedBytes() const { return replaced_.load(std::memory_order_acquire); }
    /// @brief The memory the index holds, in bytes.
    size_t IndexBytes() const;

    /// @brief Reads row index (below Count) into row, converted as Kind says.
    /// Throws FileChanged when the file is no longer what was indexed, and
    /// what the source throws.
    void ReadRow(size_t index, std::string& row) const;

private:
    struct Segment {
        uint64_t begin = 0;     // the offset of its first item
        uint64_t firstItem = 0; // that item's number
        size_t firstEntry = 0;  // its entries in entries_
    };
    struct Entry {
        uint32_t item = 0;   // counted from the segment's first item
        uint32_t offset = 0; // from the segment's begin
    };
    struct ItemRun;
    class Walker;
    struct Reading;
    struct Chunk;

    void IndexAll();
    void ReadInto(uint64_t at, char* into, size_t want) const;
    size_t ReadBlock(uint64_t at, std::vector<char>& buffer, size_t want) const;
    void CheckUnchanged() const;
    std::vector<Chunk> ChunksOf(std::string_view text, unsigned threads) const;
    void WalkChunk(std::string_view text, Chunk& chunk, bool first, bool moreFollows, bool surveying) const;
    size_t Cut(std::string_view text, std::vector<Chunk>& chunks, bool moreFollows, bool surveying) const;
    static uint64_t CountReplaced(std::string_view text, const Chunk& chunk);
    void CountAllReplaced(Workers& workers, std::string_view text, std::vector<Chunk>& chunks, bool surveying) const;
    void DecideKind();
    void AppendRun(const ItemRun& run, uint64_t pieceStart, uint64_t& first);
    void AppendEntries(const std::vector<Entry>& entries);
    void Publish(uint64_t pieceStart, const std::vector<Chunk>& chunks, uint64_t indexedTo);

    const ReadAt source_;
    const uint64_t size_;
    const std::function<bool()> unchanged_;
    const IndexOptions options_;

    mutable std::mutex lock_;
    std::vector<Segment> segments_;
    std::vector<Entry> entries_;
    std::exception_ptr failure_;

    std::atomic<State> state_{State::Indexing};
    std::atomic<bool> cancel_{false};
    std::atomic<uint64_t> indexed_{0};
    std::atomic<size_t> count_{0};
    std::atomic<Encoding::Kind> kind_{Encoding::Kind::Windows1251};
    std::atomic<uint64_t> kindChanges_{0};
    std::atomic<uint64_t> replaced_{0};
    Encoding::Evidence evidence_;
    uint64_t replacedSoFar_ = 0;
    std::thread thread_;
};

} // namespace colorlist::RowFile
