#include "app/RegularFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/inotify.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace colorlist;

namespace {

// A temporary folder with the special files a user can pick: a FIFO with
// nobody at its other end, a listening-free socket, links to devices, and a
// plain file that a path tries to go through as if it were a folder.
class SpecialFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);
        Write("plain", "abc");
        ASSERT_EQ(::symlink("/dev/zero", Path("zero.CTS").c_str()), 0);
        ASSERT_EQ(::symlink("plain", Path("link").c_str()), 0);
        MakeSocket();
    }
    void TearDown() override
    {
        if (socket_ >= 0)
            ::close(socket_);
    }

    std::string Path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)).toStdString(); }
    void Write(const char* name, const std::string& bytes) const
    {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    std::string Contents(const char* name) const
    {
        std::ifstream in(Path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    QStringList Names() const { return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot); }

private:
    void MakeSocket()
    {
        socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(socket_, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = Path("socket");
        ASSERT_LT(path.size(), sizeof address.sun_path);
        path.copy(address.sun_path, path.size());
        ASSERT_EQ(::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    }

    QTemporaryDir dir_;
    int socket_ = -1;
};

} // namespace

TEST_F(SpecialFiles, OnlyOrdinaryFilesOpenForReadingAndNothingBlocks)
{
    const std::string longName(300, 'n');
    const struct {
        std::string path;
        int error;
    } cases[] = {
        {Path("plain"), 0},
        {Path("link"), 0},
        {Path("fifo"), colorlist::NotARegularFile},
        {Path("socket"), colorlist::NotARegularFile},
        {Path("zero.CTS"), colorlist::NotARegularFile},
        {"/dev/null", colorlist::NotARegularFile},
        {Path(""), EISDIR},
        {Path("missing"), ENOENT},
        {Path("plain") + "/inside", ENOTDIR},
        {Path(longName.c_str()), ENAMETOOLONG},
        {"/proc/self/mem", colorlist::KernelFile},
        {"/proc/self/status", colorlist::KernelFile},
        {"/sys/kernel/mm/transparent_hugepage/enabled", colorlist::KernelFile},
    };
    for (const auto& c : cases) {
        if (c.path.rfind("/sys/", 0) == 0 && ::access(c.path.c_str(), F_OK) != 0) {
            std::printf("[ note ] %s is not here; that case was not run\n", c.path.c_str());
            continue;
        }
        const colorlist::RegularFile file = colorlist::RegularFile::OpenForReading(c.path);
        EXPECT_EQ(file.Error(), c.error) << c.path;
        EXPECT_EQ(file.IsOpen(), c.error == 0) << c.path;
        EXPECT_EQ(file.Descriptor() >= 0, c.error == 0) << c.path;
    }
}

TEST_F(SpecialFiles, AnOpenedFileKnowsItsSizeReadsBlockinglyAndMovesItsDescriptor)
{
    colorlist::RegularFile file = colorlist::RegularFile::OpenForReading(Path("plain"));
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(file.Size(), 3);
    colorlist::RegularFile moved = std::move(file);
    EXPECT_FALSE(file.IsOpen());
    ASSERT_TRUE(moved.IsOpen());
    char bytes[8] = {};
    EXPECT_EQ(moved.ReadUpTo(bytes, sizeof bytes), 3);
    EXPECT_EQ(std::string(bytes, 3), "abc");
    EXPECT_EQ(moved.ReadUpTo(bytes, sizeof bytes), 0);

    const int descriptor = moved.Descriptor();
    { colorlist::RegularFile gone = std::move(moved); }
    EXPECT_EQ(::fcntl(descriptor, F_GETFD), -1); // closed with its last owner
}

TEST_F(SpecialFiles, ReplacingWritesExactlyTheBytesAndKeepsLinksAndPermissions)
{
    Write("old", std::string(10000, 'x'));
    ASSERT_EQ(::chmod(Path("old").c_str(), 0640), 0);
    ASSERT_EQ(colorlist::ReplaceFileContents(Path("old"), "new", 3), 0);
    EXPECT_EQ(Contents("old"), "new");
    struct stat info {};
    ASSERT_EQ(::stat(Path("old").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    ASSERT_EQ(colorlist::ReplaceFileContents(Path("link"), "via link", 8), 0);
    struct stat link {};
    ASSERT_EQ(::lstat(Path("link").c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    EXPECT_EQ(Contents("plain"), "via link");

    ASSERT_EQ(colorlist::ReplaceFileContents(Path("fresh"), "", 0), 0);
    EXPECT_EQ(Contents("fresh"), "");
    EXPECT_FALSE(Names().join(QLatin1Char(' ')).contains(QLatin1String(".tmp")));
}

// The old file stays whole and no temporary file is left when the target is
// refused; a FIFO or a device is never opened, so nothing waits.
TEST_F(SpecialFiles, ReplacingRefusesWhatIsNoOrdinaryFileAndLeavesEverythingAsItWas)
{
    const std::string longName(300, 'n');
    const struct {
        std::string path;
        int error;
    } cases[] = {
        {Path("fifo"), colorlist::NotARegularFile},
        {Path("socket"), colorlist::NotARegularFile},
        {Path("zero.CTS"), colorlist::NotARegularFile},
        {"/dev/full", colorlist::NotARegularFile},
        {Path(""), EISDIR},
        {Path("missing/x.CTS"), ENOENT},
        {Path("plain") + "/x.CTS", ENOTDIR},
        {Path(longName.c_str()), ENAMETOOLONG},
    };
    const QStringList before = Names();
    for (const auto& c : cases) {
        EXPECT_EQ(colorlist::CheckWritableTarget(c.path), c.error) << c.path;
        EXPECT_EQ(colorlist::ReplaceFileContents(c.path, "data", 4), c.error) << c.path;
    }
    EXPECT_EQ(Names(), before);
    EXPECT_EQ(Contents("plain"), "abc");
}

// A write-protected file stays as it is, though renaming over it would
// work: checked as an ordinary user (the superuser may write anything, so a
// child process gives its rights up first when it has them).
TEST_F(SpecialFiles, AWriteProtectedFileIsNotReplaced)
{
    Write("protected", "keep");
    ASSERT_EQ(::chmod(Path("protected").c_str(), 0444), 0);
    ASSERT_EQ(::chmod(Path("").c_str(), 0777), 0);
    const std::string path = Path("protected");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(100);
        ::_exit(colorlist::ReplaceFileContents(path, "new", 3) == colorlist::ReadOnlyFile ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Contents("protected"), "keep");
    ASSERT_EQ(::chmod(Path("").c_str(), 0700), 0);
}

// Only the ordinary file is ever opened: special files are looked at
// through a descriptor that opens nothing (no FIFO wakes its writer, no
// device acts), as the watch on each name shows.
TEST_F(SpecialFiles, NothingButAnOrdinaryFileIsEverOpened)
{
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    const struct {
        const char* name;
        bool opened;
    } cases[] = {{"fifo", false}, {"socket", false}, {"zero.CTS", false}, {"plain", true}, {"link", true}};
    for (const auto& c : cases) {
        const int wd = ::inotify_add_watch(watch, Path(c.name).c_str(), IN_OPEN);
        ASSERT_GE(wd, 0) << c.name;
        char events[4096];
        while (::read(watch, events, sizeof events) > 0) {
        }
        { const colorlist::RegularFile file = colorlist::RegularFile::OpenForReading(Path(c.name)); }
        EXPECT_EQ(::read(watch, events, sizeof events) > 0, c.opened) << c.name;
        ::inotify_rm_watch(watch, wd);
    }
    ::close(watch);
}

// A name that changes between a regular file and a link to a FIFO while it
// is opened, again and again: the FIFO is never opened, since the check is
// made on the very descriptor that is then opened for reading.
TEST_F(SpecialFiles, AFifoSwappedInWhileOpeningIsNeverOpened)
{
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, Path("fifo").c_str(), IN_OPEN), 0);
    const std::string swapped = Path("swapped");
    const std::string staged = Path("staged");
    const std::string plain = Path("plain");
    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        for (bool toFifo = false; !stop; toFifo = !toFifo) {
            const int made = toFifo ? ::symlink("fifo", staged.c_str()) : ::link(plain.c_str(), staged.c_str());
            if (made == 0)
                ::rename(staged.c_str(), swapped.c_str());
        }
    });
    int opened = 0;
    int refused = 0;
    for (int i = 0; i < 20000; ++i) {
        const colorlist::RegularFile file = colorlist::RegularFile::OpenForReading(swapped);
        opened += file.IsOpen() ? 1 : 0;
        refused += file.Error() == colorlist::NotARegularFile ? 1 : 0;
    }
    stop = true;
    swapper.join();
    char events[4096];
    EXPECT_LE(::read(watch, events, sizeof events), 0) << "the FIFO was opened";
    ::close(watch);
    EXPECT_GT(opened, 0);
    EXPECT_GT(refused, 0);
    ::unlink(swapped.c_str());
    ::unlink(staged.c_str());
}
