/*
 * Checks that platform::FileBytes reads a whole file and that View shows exactly its bytes. Read
 * returns nullopt on success and a reason otherwise; after a failure View is empty.
 */
#include "platform/FileBytes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <string>

namespace {

std::string WriteFile(const QTemporaryDir& dir, const char* name, const std::string& bytes)
{
    const std::string path = dir.filePath(QString::fromLatin1(name)).toStdString();
    // The stream is a temporary, so the file is flushed and closed when this statement ends,
    // before the path is used.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string Pattern(size_t size)
{
    std::string bytes(size, '\0');
    // The quotient shifts the series by one every 977 bytes: byte 256 is 0 like byte 0, but byte
    // 1024 is 1. Blocks out of place therefore show.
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
        platform::FileBytes bytes;
        ASSERT_EQ(bytes.Read(WriteFile(dir, "file.bin", expected)), std::nullopt) << size;
        EXPECT_EQ(bytes.View(), expected) << size;
    }
}

TEST(FileBytes, FilesOfUnknownSizeAreReadToTheirEnd)
{
    platform::FileBytes bytes;
    // Linux reports a size of 0 for such files, so the size cannot tell when to stop.
    ASSERT_EQ(bytes.Read("/proc/self/status"), std::nullopt);
    EXPECT_NE(bytes.View().find("Name:"), std::string_view::npos);
}

TEST(FileBytes, AFailedReadTellsWhyAndHoldsNothing)
{
    QTemporaryDir dir;
    platform::FileBytes bytes;
    // Bytes must be held first, or the empty view below would prove nothing.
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
    platform::FileBytes first;
    ASSERT_EQ(first.Read(WriteFile(dir, "big.bin", expected)), std::nullopt);
    platform::FileBytes second = std::move(first);
    EXPECT_EQ(second.View(), expected);
    platform::FileBytes third;
    third = std::move(second);
    EXPECT_EQ(third.View(), expected);
}
