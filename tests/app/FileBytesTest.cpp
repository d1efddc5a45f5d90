#include "app/FileBytes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cerrno>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace colorlist;

namespace {

std::string WriteFile(const QTemporaryDir& dir, const char* name, const std::string& bytes)
{
    const std::string path = dir.filePath(QString::fromLatin1(name)).toStdString();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string Pattern(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = char((i * 131 + i / 977) & 0xFF);
    return bytes;
}

} // namespace

// Below and above the size from which the bytes go into prepared memory, and
// empty: every byte comes back, in order.
TEST(FileBytes, ReadsEveryByteOfSmallLargeAndEmptyFiles)
{
    QTemporaryDir dir;
    for (const size_t size : {size_t(0), size_t(1), size_t(70000), size_t(1) << 20, (size_t(3) << 20) + 17}) {
        const std::string expected = Pattern(size);
        colorlist::FileBytes bytes;
        ASSERT_EQ(bytes.Read(WriteFile(dir, "file.bin", expected)), std::nullopt) << size;
        EXPECT_EQ(bytes.View(), expected) << size;
    }
}

// A file that grows after it was opened is read to its new end, in both the
// small and the prepared way; one that shrinks gives what is left.
TEST(FileBytes, AFileThatChangedSinceItWasOpenedIsReadAsItIsNow)
{
    QTemporaryDir dir;
    for (const size_t size : {size_t(100), size_t(70000), size_t(1) << 20, (size_t(2) << 20) + 3}) {
        const std::string first = Pattern(size);
        const std::string path = WriteFile(dir, "growing.bin", first);
        colorlist::RegularFile file = colorlist::RegularFile::OpenForReading(path);
        ASSERT_TRUE(file.IsOpen());
        const std::string more = Pattern(size + 200000).substr(size);
        std::ofstream(path, std::ios::binary | std::ios::app) << more;
        colorlist::FileBytes bytes;
        ASSERT_EQ(bytes.ReadFrom(file), 0) << size;
        EXPECT_EQ(bytes.View(), first + more) << size;

        colorlist::RegularFile shrinking = colorlist::RegularFile::OpenForReading(path);
        ASSERT_EQ(::truncate(path.c_str(), off_t(size / 2)), 0);
        ASSERT_EQ(bytes.ReadFrom(shrinking), 0) << size;
        EXPECT_EQ(bytes.View(), first.substr(0, size / 2)) << size;
    }
}

TEST(FileBytes, AFailedReadTellsWhyAndHoldsNothing)
{
    QTemporaryDir dir;
    colorlist::FileBytes bytes;
    ASSERT_EQ(bytes.Read(WriteFile(dir, "before.txt", "held before")), std::nullopt);
    const auto missing = bytes.Read(dir.filePath(QStringLiteral("missing.txt")).toStdString());
    ASSERT_TRUE(missing.has_value());
    EXPECT_FALSE(missing->empty());
    EXPECT_TRUE(bytes.View().empty());
    EXPECT_TRUE(bytes.Read(dir.path().toStdString()).has_value()); // a folder
    EXPECT_TRUE(bytes.View().empty());
}

TEST(FileBytes, MovingHandsTheBytesOver)
{
    QTemporaryDir dir;
    const std::string expected = Pattern((size_t(1) << 20) + 5);
    colorlist::FileBytes first;
    ASSERT_EQ(first.Read(WriteFile(dir, "big.bin", expected)), std::nullopt);
    colorlist::FileBytes second = std::move(first);
    EXPECT_EQ(second.View(), expected);
    colorlist::FileBytes third;
    third = std::move(second);
    EXPECT_EQ(third.View(), expected);
}

// Only the first limit bytes are read, in both the small and the prepared
// way; a file shorter than the limit is read whole.
TEST(FileBytes, AReadStopsAtItsLimit)
{
    QTemporaryDir dir;
    const struct {
        size_t size;
        size_t limit;
    } cases[] = {
        {0, 10},
        {100, 10},
        {100, 100},
        {100, 1000},
        {size_t(3) << 20, (size_t(1) << 20) + 3},
        {size_t(3) << 20, size_t(5) << 20},
        {size_t(3) << 20, 65536},
    };
    for (const auto& c : cases) {
        const std::string content = Pattern(c.size);
        colorlist::RegularFile file = colorlist::RegularFile::OpenForReading(WriteFile(dir, "limited.bin", content));
        colorlist::FileBytes bytes;
        ASSERT_EQ(bytes.ReadFrom(file, c.limit), 0) << c.size << " " << c.limit;
        EXPECT_EQ(bytes.View(), std::string_view(content).substr(0, c.limit)) << c.size << " " << c.limit;
    }
}

// A 100 GB sparse file costs no more than the bytes asked for.
TEST(FileBytes, AHugeSparseFileIsReadOnlyUpToTheLimit)
{
    QTemporaryDir dir;
    const std::string path = WriteFile(dir, "huge.bin", "head");
    ASSERT_EQ(::truncate(path.c_str(), off_t(100) << 30), 0);
    colorlist::RegularFile file = colorlist::RegularFile::OpenForReading(path);
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(file.Size(), int64_t(100) << 30);
    colorlist::FileBytes bytes;
    const size_t limit = size_t(32) << 20;
    ASSERT_EQ(bytes.ReadFrom(file, limit), 0);
    ASSERT_EQ(bytes.View().size(), limit);
    EXPECT_EQ(bytes.View().substr(0, 4), "head");
    EXPECT_EQ(bytes.View().find_first_not_of('\0', 4), std::string_view::npos);
}

TEST(FileBytes, SpecialFilesAreRefusedAndAClosedFileGivesItsError)
{
    colorlist::FileBytes bytes;
    EXPECT_EQ(bytes.Read("/dev/zero"), std::optional<std::string>("not a regular file"));
    EXPECT_TRUE(bytes.Read("/proc/self/status").has_value()); // the kernel's, of no true size
    EXPECT_TRUE(bytes.View().empty());
    colorlist::RegularFile missing = colorlist::RegularFile::OpenForReading("/nonexistent/x");
    EXPECT_EQ(bytes.ReadFrom(missing), ENOENT);
    EXPECT_TRUE(bytes.View().empty());
}

#if defined(__SANITIZE_ADDRESS__)
#define COLORLIST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define COLORLIST_ASAN 1
#endif
#endif

// A file larger than the memory left is an error code, never an exception
// or an abort. The address space is narrowed for the test alone.
TEST(FileBytes, AFileLargerThanTheMemoryLeftGivesENOMEM)
{
#ifdef COLORLIST_ASAN
    GTEST_SKIP() << "the sanitizer's own memory needs the whole address space";
#else
    QTemporaryDir dir;
    const std::string path = WriteFile(dir, "large.bin", "x");
    ASSERT_EQ(::truncate(path.c_str(), off_t(8) << 30), 0);
    colorlist::RegularFile file = colorlist::RegularFile::OpenForReading(path);
    ASSERT_TRUE(file.IsOpen());

    rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_AS, &saved), 0);
    rlimit narrow = saved;
    narrow.rlim_cur = rlim_t(4) << 30; // far beyond this test's own needs, far below the file
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &narrow), 0);
    colorlist::FileBytes bytes;
    const int error = bytes.ReadFrom(file);
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &saved), 0);

    EXPECT_EQ(error, ENOMEM);
    EXPECT_TRUE(bytes.View().empty());
#endif
}
