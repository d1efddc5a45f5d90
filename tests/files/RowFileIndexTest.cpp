// The index of a row file read on demand gives exactly the rows that reading
// the whole file gives: on the fuzz corpus, on generated files cut at every
// kind of boundary, and while it is still running.
#include "colorlist/files/RowFileIndex.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <random>
#include <thread>
#include <tuple>

using namespace colorlist;
using RowFile::Index;

namespace {

RowFile::ReadAt ReadFrom(const std::string& bytes)
{
    return [&bytes](uint64_t offset, char* into, size_t room) -> size_t {
        if (offset >= bytes.size()) return 0;
        const size_t n = std::min<size_t>(room, bytes.size() - size_t(offset));
        std::memcpy(into, bytes.data() + offset, n);
        return n;
    };
}

struct Indexed {
    std::vector<std::string> rows;
    Encoding::Kind kind = Encoding::Kind::Windows1251;
    uint64_t replaced = 0;
};

Indexed IndexWhole(const std::string& bytes, const RowFile::IndexOptions& options = {})
{
    Index index(ReadFrom(bytes), bytes.size(), {}, options);
    index.Run();
    EXPECT_EQ(index.Status(), Index::State::Done);
    if (const auto failure = index.Failure()) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
    Indexed out;
    out.rows.resize(index.Count());
    for (size_t i = 0; i < out.rows.size(); ++i) index.ReadRow(i, out.rows[i]);
    out.kind = index.Kind();
    out.replaced = index.ReplacedBytes();
    return out;
}

void ExpectAsParsed(const std::string& bytes, const RowFile::IndexOptions& options, const std::string& what)
{
    std::vector<std::string> parsed;
    const RowFile::Result result = RowFile::Parse(bytes, parsed);
    const Indexed indexed = IndexWhole(bytes, options);
    ASSERT_EQ(indexed.rows.size(), parsed.size()) << what;
    for (size_t i = 0; i < parsed.size(); ++i) ASSERT_EQ(indexed.rows[i], parsed[i]) << what << ", row " << i;
    EXPECT_EQ(indexed.kind, result.encoding) << what;
    EXPECT_EQ(indexed.replaced, result.replacedBytes) << what;
}

// Block, chunk and window sizes that put boundaries everywhere: inside CR
// LF, inside UTF-8 sequences, inside quoted items, right after a BOM.
std::vector<RowFile::IndexOptions> Cuts()
{
    std::vector<RowFile::IndexOptions> cuts;
    for (const size_t block : {size_t{1}, size_t{7}, size_t{64}, size_t{0}})
        for (const size_t chunk : {size_t{1}, size_t{5}, size_t{0}})
            for (const unsigned threads : {1u, 3u}) {
                RowFile::IndexOptions o;
                o.blockBytes = block;
                o.chunkBytes = chunk;
                o.threads = threads;
                o.firstWindow = block == 1 ? 1 : block == 7 ? 16 : 0;
                cuts.push_back(o);
            }
    return cuts;
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Text made of what row files hold: words in both encodings, commas, every
// kind of line end, quotes, spaces, stray bytes and now and then a BOM.
std::string Generated(std::mt19937& random, size_t length)
{
    static const char* const pieces[] = {"abc", "Zz", " ", "  ", ",", "\n", "\r", "\r\n", "\"", "\"q,\r\nr\"",
                                         "\xcf\xf0\xe8\xe2\xe5\xf2", // Windows-1251 "Привет"
                                         "\xd0\x9f\xd1\x80\xd0\xb8",  // UTF-8 "При"
                                         "\xff", "\xc3", "\xe2\x82", "\t", "1234567890"};
    std::uniform_int_distribution<size_t> pick(0, std::size(pieces) - 1);
    std::string text = random() % 8 == 0 ? "\xef\xbb\xbf" : "";
    while (text.size() < length) text += pieces[pick(random)];
    return text;
}

TEST(RowFileIndex, GivesTheRowsOfTheWholeReadingOnTheCorpus)
{
    const auto corpus = std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "fuzz" / "corpus" / "row_file";
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        const std::string bytes = ReadFile(entry.path());
        for (const auto& cut : Cuts()) ExpectAsParsed(bytes, cut, entry.path().filename().string());
        ++files;
    }
    EXPECT_GT(files, 0u);
}

TEST(RowFileIndex, GivesTheRowsOfTheWholeReadingOnGeneratedFiles)
{
    std::mt19937 random(18);
    const std::vector<RowFile::IndexOptions> cuts = Cuts();
    for (int n = 0; n < 300; ++n) {
        const std::string bytes = Generated(random, random() % 400);
        ExpectAsParsed(bytes, cuts[size_t(n) % cuts.size()], "file " + std::to_string(n));
        if (HasFailure()) return;
    }
    // The plain edge cases, each at every cut.
    const char* const edges[] = {"", "\xef\xbb\xbf", ",", "\r", "\r\n", "a,", "a,b\r\n", "   ", "\"", "\"a", "\"a\"  x,b",
                                 "a\r\r\nb", "\"x\r\ny\"\r\n"};
    for (const char* edge : edges)
        for (const auto& cut : cuts) ExpectAsParsed(edge, cut, "edge case");
}

TEST(RowFileIndex, GivesTheRowsOfTheWholeReadingOnLargeFiles)
{
    std::mt19937 random(22);
    // Mostly Windows-1251 with long lines, then a UTF-8 file that turns only
    // at its end, then rows of only commas (the densest the index meets).
    std::string cp1251;
    while (cp1251.size() < (size_t{6} << 20)) cp1251 += Generated(random, 60) + "\xc0\xc1\xc2\r\n";
    ExpectAsParsed(cp1251, {}, "Windows-1251");
    std::string utf8;
    while (utf8.size() < (size_t{5} << 20)) utf8 += "line " + std::to_string(utf8.size()) + ",\"quoted, \n item\"\n";
    utf8 += "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82\xff\n";
    ExpectAsParsed(utf8, {}, "UTF-8 at the end");
    ExpectAsParsed(std::string(size_t{256} << 10, ','), {}, "commas");

    const std::string commas(size_t{3} << 20, ',');
    Index index(ReadFrom(commas), commas.size());
    index.Run();
    EXPECT_LE(index.IndexBytes(), commas.size() / 100);
}

// Larger files, read in many chunks to a block and many blocks, where the
// paths that only long files take are met: quoted items with commas and line
// ends across chunk and block boundaries, a quote that flips what is quoted
// for a long way, UTF-8 sequences of every length cut at chunk boundaries,
// stray bytes inside quoted items, a file that is UTF-8 until it ends in
// Windows-1251, and BOMs.
std::string QuotedUtf8Lines(std::mt19937& random, size_t length, bool strays)
{
    static const char* const words[] = {"row", "Строка", "ёлка", "—", "€", "\xf0\x9f\x98\x80", "12345", "x y",
                                        "КОЛОНКА_4", "\x1b", "«Ы»"};
    std::uniform_int_distribution<size_t> pick(0, std::size(words) - 1);
    std::string text;
    while (text.size() < length) {
        const auto kind = random() % 8;
        std::string item;
        for (auto n = 1 + random() % 6; n-- > 0;) item += words[pick(random)];
        if (strays && random() % 30 == 0) item += "\xff";
        if (kind == 0) item = "\"" + item + ",\r\n" + item + "\n\r" + item + "\"";
        else if (kind == 1) item = "  \"" + item + "\"  " + item + ", " + item; // skipped after the quote
        text += item;
        text += kind == 2 ? "\r\n" : kind == 3 ? "\r" : kind == 4 ? "," : "\n";
    }
    return text;
}

std::string Repeated(const std::string& text, size_t times)
{
    std::string out;
    for (size_t i = 0; i < times; ++i) out += text;
    return out;
}

std::vector<RowFile::IndexOptions> LargeCuts()
{
    std::vector<RowFile::IndexOptions> cuts;
    for (const auto& [block, chunk, threads] : {std::tuple{size_t{7919}, size_t{1000}, 4u},
                                                std::tuple{size_t{64} << 10, size_t{4093}, 3u},
                                                std::tuple{size_t{0}, size_t{0}, 4u}}) {
        RowFile::IndexOptions o;
        o.blockBytes = block;
        o.chunkBytes = chunk;
        o.threads = threads;
        cuts.push_back(o);
    }
    return cuts;
}

TEST(RowFileIndex, GivesTheRowsOfTheWholeReadingAcrossChunksAndBlocks)
{
    std::mt19937 random(64);
    const std::string bom = "\xef\xbb\xbf";
    const std::string lines = QuotedUtf8Lines(random, 300'000, false);
    const std::string strayed = QuotedUtf8Lines(random, 300'000, true);
    // An item opened by a lone quote deep in the file runs for 100 KB: every
    // chunk in it starts inside quotes, and after it as before. Another
    // never closes.
    const std::string head = QuotedUtf8Lines(random, 150'000, false);
    std::string unquoted = QuotedUtf8Lines(random, 100'000, false);
    std::erase(unquoted, '"');
    const std::string flipped = head + "\"" + unquoted + "\"\n" + lines;
    const std::string unclosed = head + "  \"" + unquoted;
    std::string windows1251Late = lines;
    while (windows1251Late.size() < 400'000) windows1251Late += "\xcf\xf0\xe8\xe2\xe5\xf2,\xc0\xc1\r\n";
    using Encoding::Kind;
    const struct {
        const char* name;
        std::string bytes;
        Kind kind;         // what the whole reading decides, so that each
        bool replacing;    // file takes the path it is here for
    } files[] = {
        {"quoted UTF-8 lines", lines, Kind::Utf8, false},
        {"with a BOM", bom + lines, Kind::Utf8, false},
        {"with stray bytes", strayed, Kind::Utf8, true},
        {"with stray bytes and a BOM", bom + strayed, Kind::Utf8, true},
        {"a quote flips deep in the file", flipped, Kind::Utf8, false},
        {"an unclosed quote deep in the file", unclosed, Kind::Utf8, false},
        {"UTF-8 until it ends in Windows-1251", windows1251Late, Kind::Windows1251, false},
        {"quoted line ends, the two readings never meet", Repeated("\"\n\"\n", 30'000), Kind::Windows1251, false},
    };
    for (const auto& file : files) {
        std::vector<std::string> rows;
        const RowFile::Result parsed = RowFile::Parse(file.bytes, rows);
        ASSERT_EQ(parsed.encoding, file.kind) << file.name;
        ASSERT_EQ(parsed.replacedBytes > 0, file.replacing) << file.name;
        for (const auto& cut : LargeCuts()) ExpectAsParsed(file.bytes, cut, file.name);
    }
}

// A source that holds back every read from past its first bytes until let go.
class HeldSource {
public:
    explicit HeldSource(std::string bytes, size_t free) : bytes_(std::move(bytes)), free_(free) {}
    HeldSource(const HeldSource&) = delete;
    HeldSource& operator=(const HeldSource&) = delete;
    ~HeldSource() { Release(); }

    RowFile::ReadAt Reader()
    {
        return [this](uint64_t offset, char* into, size_t room) -> size_t {
            // The rows shown are read on the test's own thread, never held.
            if (offset >= free_ && std::this_thread::get_id() != shower_) {
                std::unique_lock<std::mutex> hold(lock_);
                wake_.wait(hold, [&] { return released_; });
            }
            if (offset >= bytes_.size()) return 0;
            const size_t n = std::min<size_t>(room, bytes_.size() - size_t(offset));
            std::memcpy(into, bytes_.data() + offset, n);
            return n;
        };
    }
    void Release()
    {
        const std::lock_guard<std::mutex> hold(lock_);
        released_ = true;
        wake_.notify_all();
    }
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
    size_t free_;
    std::thread::id shower_ = std::this_thread::get_id();
    std::mutex lock_;
    std::condition_variable wake_;
    bool released_ = false;
};

// Lets the source go when the test ends, before the index waits for its
// thread: a failed check must not leave that thread held forever.
struct ReleasedAtEnd {
    HeldSource& source;
    ~ReleasedAtEnd() { source.Release(); }
};

// The index reads the bytes after a block while it walks that block: held
// past two blocks, it shows the first and waits in the second.
constexpr size_t HeldBlock = 64 << 10;

std::string NumberedLines(size_t count)
{
    std::string text;
    for (size_t i = 0; i < count; ++i) text += "row " + std::to_string(i) + "\r\n";
    return text;
}

template <class Ready>
bool WaitFor(const Ready& ready)
{
    for (int i = 0; i < 5000 && !ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return ready();
}

TEST(RowFileIndex, RowsAreReadableWhileTheRestIsIndexed)
{
    HeldSource source(NumberedLines(200'000), 2 * HeldBlock);
    RowFile::IndexOptions options;
    options.blockBytes = HeldBlock;
    Index index(source.Reader(), source.Bytes().size(), {}, options);
    const ReleasedAtEnd release{source};
    index.Start();
    ASSERT_TRUE(WaitFor([&] { return index.Count() > 0; }));
    EXPECT_EQ(index.Status(), Index::State::Indexing);
    const size_t early = index.Count();
    EXPECT_LT(early, 200'000u);
    std::string row;
    index.ReadRow(early - 1, row);
    EXPECT_EQ(row, "row " + std::to_string(early - 1));
    EXPECT_LT(index.IndexedBytes(), index.Size());

    source.Release();
    ASSERT_TRUE(WaitFor([&] { return index.Status() != Index::State::Indexing; }));
    EXPECT_EQ(index.Status(), Index::State::Done);
    EXPECT_EQ(index.Count(), 200'000u);
    index.ReadRow(199'999, row);
    EXPECT_EQ(row, "row 199999");
}

TEST(RowFileIndex, CancelStopsTheIndexingAndKeepsWhatWasFound)
{
    HeldSource source(NumberedLines(100'000), 2 * HeldBlock);
    RowFile::IndexOptions options;
    options.blockBytes = HeldBlock;
    Index index(source.Reader(), source.Bytes().size(), {}, options);
    const ReleasedAtEnd release{source};
    index.Start();
    ASSERT_TRUE(WaitFor([&] { return index.Count() > 0; }));
    index.Cancel();
    source.Release();
    ASSERT_TRUE(WaitFor([&] { return index.Status() != Index::State::Indexing; }));
    EXPECT_EQ(index.Status(), Index::State::Cancelled);
    EXPECT_LT(index.Count(), 100'000u);
}

TEST(RowFileIndex, AFileThatChangesOrShrinksIsToldAndNoRowIsTorn)
{
    const std::string bytes = NumberedLines(50'000);
    struct Case {
        const char* name;
        bool shrink;
    };
    for (const Case c : {Case{"written in place", false}, Case{"shrunk", true}}) {
        SCOPED_TRACE(c.name);
        std::string file = bytes;
        bool changed = false;
        Index index(ReadFrom(file), file.size(), [&] { return !changed; });
        index.Run();
        ASSERT_EQ(index.Status(), Index::State::Done);
        std::string row;
        index.ReadRow(40'000, row);
        EXPECT_EQ(row, "row 40000");
        if (c.shrink) {
            file.resize(file.size() / 2);
        } else {
            file.replace(file.size() / 2, 4, "ROW ");
            changed = true;
        }
        EXPECT_THROW(index.ReadRow(40'000, row), RowFile::FileChanged);
    }
    // While indexing: the index stops and says why.
    std::string file = bytes;
    RowFile::IndexOptions options;
    options.blockBytes = 4096;
    int reads = 0;
    Index index([&](uint64_t offset, char* into, size_t room) -> size_t {
                    if (++reads == 5) file.resize(20'000);
                    return ReadFrom(file)(offset, into, room);
                }, file.size(), {}, options);
    index.Run();
    EXPECT_EQ(index.Status(), Index::State::Changed);
    EXPECT_THROW(std::rethrow_exception(index.Failure()), RowFile::FileChanged);
}

TEST(RowFileIndex, AnyFailureOfTheSourceOrOfTheLengthIsKeptNotThrown)
{
    // A hole of 2^63 - 1 zero bytes: one item longer than any row can be.
    RowFile::IndexOptions options;
    options.longestItem = 1 << 20;
    Index hole([](uint64_t, char* into, size_t room) -> size_t {
                   std::memset(into, 0, room);
                   return room;
               }, uint64_t(INT64_MAX), {}, options);
    hole.Run();
    EXPECT_EQ(hole.Status(), Index::State::Failed);
    EXPECT_THROW(std::rethrow_exception(hole.Failure()), std::length_error);

    Index broken([](uint64_t, char*, size_t) -> size_t { throw std::system_error(EIO, std::generic_category()); }, 100);
    broken.Run();
    EXPECT_EQ(broken.Status(), Index::State::Failed);
    EXPECT_THROW(std::rethrow_exception(broken.Failure()), std::system_error);
}

} // namespace
