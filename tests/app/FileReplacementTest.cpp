// The save path: the new bytes replace the old ones whole or not at all, the
// file keeps what the user sees of it (owner, group, permissions, ACLs,
// extended attributes, hard links, a link to it), every failing step names
// its cause and leaves the old file and no temporary file behind.
#include "app/RegularFile.h"
#include "app/SaveSystemCalls.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <grp.h>
#include <iterator>
#include <optional>
#include <random>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace colorlist;

namespace {

constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;
// Owners and groups no account here has; only the superuser can give a
// file to them, and nothing needs to be made or removed for them.
constexpr uid_t OtherOwner = 47111;
constexpr gid_t SharedGroup = 47112;

bool IsSuperuser() { return ::geteuid() == 0; }

struct stat StatOf(const std::string& path)
{
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info;
}

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

int Save(const std::string& path, const std::string& bytes)
{
    return ReplaceFileContents(path, bytes.data(), bytes.size());
}

// The command's output, for getfacl.
std::string Output(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (const size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
            out.append(buffer, got);
        ::pclose(pipe);
    }
    return out;
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// Runs body in a child process under another user, with these groups;
// gives body's result, or nullopt when the child could not become that user.
std::optional<int> RunAs(uid_t uid, gid_t gid, const std::vector<gid_t>& groups, const std::function<int()>& body)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(1);
        const int result = body();
        const ssize_t wrote = ::write(channel[1], &result, sizeof result);
        ::_exit(wrote == ssize_t(sizeof result) ? 0 : 1);
    }
    ::close(channel[1]);
    int result = 0;
    const ssize_t got = child > 0 ? ::read(channel[0], &result, sizeof result) : -1;
    ::close(channel[0]);
    int status = 0;
    if (child > 0)
        ::waitpid(child, &status, 0);
    if (got != ssize_t(sizeof result))
        return std::nullopt;
    return result;
}

class SaveFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // Copies of files whose folder cannot take them go here, not to the
        // user's own cache folder.
        const char* cache = std::getenv("XDG_CACHE_HOME");
        savedCache_ = cache ? std::optional<std::string>(cache) : std::nullopt;
        ASSERT_EQ(::mkdir(Path("cache").c_str(), 0777), 0);
        ::setenv("XDG_CACHE_HOME", Path("cache").c_str(), 1);
        ASSERT_EQ(::mkdir(Path("work").c_str(), 0755), 0);
        savedUmask_ = ::umask(022);
    }
    void TearDown() override
    {
        ::umask(savedUmask_);
        SaveCalls() = SystemSaveCalls();
        if (savedCache_)
            ::setenv("XDG_CACHE_HOME", savedCache_->c_str(), 1);
        else
            ::unsetenv("XDG_CACHE_HOME");
    }

    std::string Path(const std::string& name) const { return dir_.path().toStdString() + "/" + name; }
    std::string Work(const std::string& name) const { return Path("work/" + name); }

    // Names a save made and left: in the folder and in the cache folder.
    std::vector<std::string> Leftovers() const
    {
        std::vector<std::string> found;
        for (const QString& folder : {QStringLiteral("work"), QStringLiteral("cache/colorlist-workbench")})
            for (const QString& name : QDir(dir_.filePath(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
                if (name.contains(QLatin1String(".colorlist-")))
                    found.push_back((folder + QLatin1Char('/') + name).toStdString());
        return found;
    }
    std::string LeftoversText() const
    {
        std::string text;
        for (const std::string& name : Leftovers())
            text += " " + name;
        return text;
    }

    // Lets another user reach the work folder.
    void OpenToOthers(mode_t workMode)
    {
        ASSERT_EQ(::chmod(dir_.path().toLocal8Bit().constData(), 0755), 0);
        ASSERT_EQ(::chmod(Work("").c_str(), workMode), 0);
        ASSERT_EQ(::chown(Path("cache").c_str(), Nobody, NoGroup), 0);
    }

    QTemporaryDir dir_;

private:
    std::optional<std::string> savedCache_;
    mode_t savedUmask_ = 022;
};

// As on a file system without O_TMPFILE: the save falls back to a named
// temporary file.
void UseNamedTemporaries()
{
    SaveCalls().openUnnamed = [](int, mode_t) {
        errno = EOPNOTSUPP;
        return -1;
    };
}

bool UserAttributesWork(const std::string& path)
{
    return ::setxattr(path.c_str(), "user.colorlist-probe", "x", 1, 0) == 0 &&
           ::removexattr(path.c_str(), "user.colorlist-probe") == 0;
}

} // namespace

// A new file gets the usual permissions; a replaced one keeps its own, also
// those the umask would narrow, and its bytes are exactly the new ones.
TEST_F(SaveFolder, ReplacingKeepsThePermissionsAndLeavesNothingBeside)
{
    EXPECT_EQ(Save(Work("fresh.CTS"), "fresh"), 0);
    EXPECT_EQ(Contents(Work("fresh.CTS")), "fresh");
    EXPECT_EQ(StatOf(Work("fresh.CTS")).st_mode & 07777, 0644u); // 0666 under the umask 022

    for (const mode_t mode : {mode_t(0666), mode_t(0664), mode_t(0640), mode_t(0600), mode_t(02775), mode_t(0200)}) {
        const std::string path = Work("old.txt");
        Write(path, std::string(5000, 'o'));
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        const ino_t before = StatOf(path).st_ino;
        EXPECT_EQ(Save(path, "new"), 0) << std::oct << mode;
        EXPECT_EQ(StatOf(path).st_mode & 07777, mode) << std::oct << mode;
        EXPECT_NE(StatOf(path).st_ino, before) << "replaced, not written in place";
        ::chmod(path.c_str(), 0600);
        EXPECT_EQ(Contents(path), "new") << std::oct << mode;
    }
    EXPECT_EQ(Save(Work("empty.txt"), ""), 0);
    EXPECT_EQ(Contents(Work("empty.txt")), "");
    EXPECT_TRUE(Leftovers().empty()) << LeftoversText();
}

// The link stays a link, pointing where it did; the file is made or
// replaced where it points, through a chain of links too.
TEST_F(SaveFolder, ALinkKeepsPointingAndADanglingOneGetsItsTargetMade)
{
    ASSERT_EQ(::mkdir(Work("sub").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("sub/target.CTS", Work("relative").c_str()), 0);
    ASSERT_EQ(::symlink(Work("sub/absolute.CTS").c_str(), Work("absolute").c_str()), 0);
    ASSERT_EQ(::symlink("relative", Work("chain").c_str()), 0);
    ASSERT_EQ(::symlink("loop", Work("loop").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere/x.CTS", Work("nofolder").c_str()), 0);

    EXPECT_EQ(Save(Work("relative"), "made"), 0);
    EXPECT_EQ(Contents(Work("sub/target.CTS")), "made");
    EXPECT_EQ(Save(Work("absolute"), "made too"), 0);
    EXPECT_EQ(Contents(Work("sub/absolute.CTS")), "made too");
    EXPECT_EQ(Save(Work("chain"), "replaced"), 0);
    EXPECT_EQ(Contents(Work("sub/target.CTS")), "replaced");
    for (const char* link : {"relative", "absolute", "chain"})
        EXPECT_TRUE(S_ISLNK(StatOf(Work(link)).st_mode)) << link;
    EXPECT_EQ(Save(Work("loop"), "x"), ELOOP);
    EXPECT_EQ(Save(Work("nofolder"), "x"), ENOENT);
    EXPECT_TRUE(S_ISLNK(StatOf(Work("nofolder")).st_mode));
    EXPECT_TRUE(Leftovers().empty()) << LeftoversText();
}

// Both names show the new bytes: the file is written in place, and the copy
// of the old bytes is gone once the new ones are on the disk.
TEST_F(SaveFolder, AHardLinkedFileIsWrittenInPlace)
{
    Write(Work("one.CTS"), std::string(100000, 'o'));
    ASSERT_EQ(::link(Work("one.CTS").c_str(), Work("two.CTS").c_str()), 0);
    const ino_t inode = StatOf(Work("one.CTS")).st_ino;
    for (const std::string& bytes : {std::string("shorter"), std::string(300000, 'l'), std::string()}) {
        ASSERT_EQ(Save(Work("one.CTS"), bytes), 0) << bytes.size();
        EXPECT_EQ(Contents(Work("two.CTS")), bytes);
        EXPECT_EQ(StatOf(Work("one.CTS")).st_ino, inode);
        EXPECT_EQ(StatOf(Work("two.CTS")).st_nlink, 2u);
    }
    EXPECT_TRUE(Leftovers().empty()) << LeftoversText();
    // A folder the user may write but not list cannot be flushed; the copy
    // beside the file is made all the same. (The superuser lists anything.)
    ASSERT_EQ(::chmod(Work("").c_str(), 0300), 0);
    EXPECT_EQ(Save(Work("one.CTS"), "unlisted"), 0);
    ASSERT_EQ(::chmod(Work("").c_str(), 0755), 0);
    EXPECT_EQ(Contents(Work("two.CTS")), "unlisted");
    EXPECT_TRUE(Leftovers().empty()) << LeftoversText();
}

TEST_F(SaveFolder, AFileWithoutWritePermissionIsRefusedForTheSuperuserToo)
{
    Write(Work("protected.CTS"), "keep");
    ASSERT_EQ(::chmod(Work("protected.CTS").c_str(), 0444), 0);
    EXPECT_EQ(Save(Work("protected.CTS"), "new"), ReadOnlyFile);
    EXPECT_EQ(Contents(Work("protected.CTS")), "keep");
    if (!IsSuperuser()) {
        std::printf("[ note ] the case of another user's file needs the superuser; not run\n");
        return;
    }
    // Another user's file that only its owner may write.
    Write(Work("theirs.CTS"), "theirs");
    ASSERT_EQ(::chmod(Work("theirs.CTS").c_str(), 0644), 0);
    OpenToOthers(0777);
    const std::string path = Work("theirs.CTS");
    EXPECT_EQ(RunAs(Nobody, NoGroup, {NoGroup}, [&] { return Save(path, "new"); }), ReadOnlyFile);
    EXPECT_EQ(Contents(path), "theirs");
    EXPECT_TRUE(Leftovers().empty()) << LeftoversText();
}

// The superuser's save keeps another user's file theirs; a member of the
// file's group, who cannot give a new file to its owner, writes it in
// place: in an ordinary folder, a sticky one, and one they may not write.
TEST_F(SaveFolder, OwnerAndGroupAreKept)
{
    if (!IsSuperuser())
        GTEST_SKIP() << "giving files to other users and saving as one needs the superuser";
    const auto shared = [&](const std::string& path) {
        Write(path, std::string(3000, 'o'));
        EXPECT_EQ(::chown(path.c_str(), OtherOwner, SharedGroup), 0);
        EXPECT_EQ(::chmod(path.c_str(), 0664), 0);
    };
    shared(Work("root.CTS"));
    ASSERT_EQ(Save(Work("root.CTS"), "by root"), 0);
    EXPECT_EQ(Contents(Work("root.CTS")), "by root");
    EXPECT_EQ(StatOf(Work("root.CTS")).st_uid, OtherOwner);
    EXPECT_EQ(StatOf(Work("root.CTS")).st_gid, SharedGroup);
    EXPECT_EQ(StatOf(Work("root.CTS")).st_mode & 07777, 0664u);

    const struct {
        const char* name;
        mode_t folderMode;
    } folders[] = {{"ordinary", 0777}, {"sticky", 01777}, {"unwritable", 0755}};
    OpenToOthers(0755);
    for (const auto& f : folders) {
        const std::string folder = Work(f.name);
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        ASSERT_EQ(::chmod(folder.c_str(), f.folderMode), 0);
        const std::string path = folder + "/shared.CTS";
        shared(path);
        const ino_t inode = StatOf(path).st_ino;
        const std::optional<int> result =
            RunAs(Nobody, NoGroup, {SharedGroup}, [&] { return Save(path, std::string("by a member in ") + f.name); });
        EXPECT_EQ(result, 0) << f.name;
        EXPECT_EQ(Contents(path), std::string("by a member in ") + f.name);
        EXPECT_EQ(StatOf(path).st_ino, inode) << f.name;
        EXPECT_EQ(StatOf(path).st_uid, OtherOwner) << f.name;
        EXPECT_EQ(StatOf(path).st_gid, SharedGroup) << f.name;
        EXPECT_EQ(StatOf(path).st_mode & 07777, 0664u) << f.name;
    }
    // The user's own file in a sticky folder is theirs to replace.
    const std::string own = Work("sticky/own.CTS");
    EXPECT_EQ(RunAs(Nobody, NoGroup, {NoGroup}, [&] { return Save(own, "made") + Save(own, "replaced"); }), 0);
    EXPECT_EQ(Contents(own), "replaced");
    EXPECT_EQ(StatOf(own).st_uid, Nobody);
    EXPECT_TRUE(Leftovers().empty()) << LeftoversText();
}

TEST_F(SaveFolder, AclsAndExtendedAttributesAreKept)
{
    const std::string path = Work("shared.CTS");
    Write(path, "old");
    if (!UserAttributesWork(path))
        GTEST_SKIP() << "the file system of the temporary folder keeps no user attributes";
    if (std::system("command -v setfacl >/dev/null && command -v getfacl >/dev/null") != 0)
        GTEST_SKIP() << "setfacl and getfacl (Debian's acl) are not installed";
    ASSERT_EQ(std::system(("setfacl -m u:65534:rw,g:65534:r " + Quoted(path)).c_str()), 0);
    ASSERT_EQ(::setxattr(path.c_str(), "user.colorlist-test", "value\0with zero", 15, 0), 0);
    const std::string acl = Output("getfacl -cpn " + Quoted(path) + " 2>/dev/null");
    ASSERT_NE(acl.find("user:65534:rw-"), std::string::npos) << acl;
    // A default ACL of the folder must not give the file entries it lacked.
    const std::string plain = Work("plain.CTS");
    Write(plain, "old");
    const std::string plainAcl = Output("getfacl -cpn " + Quoted(plain) + " 2>/dev/null");
    ASSERT_EQ(std::system(("setfacl -d -m u:65534:rwx " + Quoted(Work(""))).c_str()), 0);

    ASSERT_EQ(Save(path, "new"), 0);
    ASSERT_EQ(Save(plain, "new"), 0);
    EXPECT_EQ(Output("getfacl -cpn " + Quoted(path) + " 2>/dev/null"), acl);
    EXPECT_EQ(Output("getfacl -cpn " + Quoted(plain) + " 2>/dev/null"), plainAcl);
    char value[32] = {};
    EXPECT_EQ(::getxattr(path.c_str(), "user.colorlist-test", value, sizeof value), 15);
    EXPECT_EQ(std::string(value, 15), std::string("value\0with zero", 15));
    EXPECT_EQ(Contents(path), "new");
    EXPECT_TRUE(Leftovers().empty()) << LeftoversText();
}

// One failing step at a time, as a sick disk or a refusing file system
// gives it: the save says why, the old file is whole, nothing is left.
TEST_F(SaveFolder, EveryFailingStepNamesItsCauseAndKeepsTheOldFile)
{
    static int failure = 0;
    const struct {
        const char* step;
        void (*inject)(SaveSystemCalls&);
        bool needsAttribute;
    } steps[] = {
        {"write", [](SaveSystemCalls& c) { c.pwrite = [](int, const void*, size_t, off_t) -> ssize_t { errno = failure; return -1; }; }, false},
        {"fsync", [](SaveSystemCalls& c) { c.fsync = [](int) { errno = failure; return -1; }; }, false},
        {"link", [](SaveSystemCalls& c) { c.linkat = [](int, const char*, int, const char*, int) { errno = failure; return -1; }; }, false},
        {"rename", [](SaveSystemCalls& c) { c.renameat = [](int, const char*, int, const char*) { errno = failure; return -1; }; }, false},
        {"fchown", [](SaveSystemCalls& c) { c.fchown = [](int, uid_t, gid_t) { errno = failure; return -1; }; }, false},
        {"fchmod", [](SaveSystemCalls& c) { c.fchmod = [](int, mode_t) { errno = failure; return -1; }; }, false},
        {"attributes", [](SaveSystemCalls& c) { c.fsetxattr = [](int, const char*, const void*, size_t, int) { errno = failure; return -1; }; }, true},
        {"folder fsync", [](SaveSystemCalls& c) { c.fsyncFolder = [](int) { errno = failure; return -1; }; }, false},
    };
    const std::string old(20000, 'o');
    const std::string path = Work("style.CTS");
    bool attributes = true;
    for (const auto& s : steps) {
        for (const int error : {EIO, ENOSPC, EDQUOT}) {
          for (const bool named : {false, true}) {
            Write(path, old);
            ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
            attributes = UserAttributesWork(path);
            if (s.needsAttribute && !attributes)
                continue;
            if (s.needsAttribute) {
                ASSERT_EQ(::setxattr(path.c_str(), "user.colorlist-test", "v", 1, 0), 0);
            }
            const struct stat before = StatOf(path);
            failure = error;
            if (named)
                UseNamedTemporaries();
            s.inject(SaveCalls());
            const int result = Save(path, std::string(30000, 'n'));
            SaveCalls() = SystemSaveCalls();
            const std::string where = std::string(s.step) + (named ? ", named temporary" : "");
            EXPECT_EQ(result, error) << where;
            EXPECT_EQ(Contents(path), old) << where;
            EXPECT_EQ(StatOf(path).st_ino, before.st_ino) << where;
            EXPECT_EQ(StatOf(path).st_nlink, 1u) << where;
            EXPECT_EQ(StatOf(path).st_mode & 07777, 0664u) << where;
            EXPECT_TRUE(Leftovers().empty()) << where << ":" << LeftoversText();
          }
        }
    }
    if (!attributes)
        std::printf("[ note ] the temporary folder keeps no user attributes: their copy's failure was not run\n");
}

// Written in place (another hard link), a failing write or flush puts the
// old bytes back from their copy, which is then removed.
TEST_F(SaveFolder, AFailureInPlacePutsTheOldBytesBack)
{
    static int writes = 0;
    const struct {
        const char* step;
        void (*inject)(SaveSystemCalls&);
    } steps[] = {
        // The disk fills after the first piece of the new bytes.
        {"write", [](SaveSystemCalls& c) {
             c.pwrite = [](int fd, const void* bytes, size_t count, off_t at) -> ssize_t {
                 if (writes++ == 0)
                     return ::pwrite(fd, bytes, std::min<size_t>(count, 4096), at);
                 errno = ENOSPC;
                 return -1;
             };
         }},
        {"fsync", [](SaveSystemCalls& c) { c.fsync = [](int) { errno = EIO; return -1; }; }},
    };
    for (const auto& s : steps) {
      for (const std::string& old : {std::string(50000, 'o'), std::string()}) {
        Write(Work("one.CTS"), old);
        ::unlink(Work("two.CTS").c_str());
        ASSERT_EQ(::link(Work("one.CTS").c_str(), Work("two.CTS").c_str()), 0);
        writes = 0;
        s.inject(SaveCalls());
        const int result = Save(Work("one.CTS"), std::string(80000, 'n'));
        SaveCalls() = SystemSaveCalls();
        EXPECT_EQ(result, std::string(s.step) == "write" ? ENOSPC : EIO) << s.step;
        EXPECT_EQ(Contents(Work("two.CTS")), old) << s.step << ", " << old.size() << " bytes before";
        EXPECT_TRUE(Leftovers().empty()) << s.step << ":" << LeftoversText();
      }
    }
}

// The order that makes the save safe: the new bytes are flushed before
// they take the name, in the file's own folder, and the folder is flushed
// after. A step skipped, moved or sent elsewhere breaks this test.
TEST_F(SaveFolder, TheNewBytesAreOnTheDiskBeforeTheyTakeTheNameInTheFilesOwnFolder)
{
    static std::vector<std::string> events;
    static std::string folder;
    events.clear();
    folder = Work("");
    folder.pop_back();
    SaveCalls().pwrite = [](int fd, const void* bytes, size_t count, off_t at) {
        events.push_back("write " + std::to_string(fd));
        return ::pwrite(fd, bytes, count, at);
    };
    SaveCalls().fsync = [](int fd) {
        events.push_back("fsync " + std::to_string(fd));
        return ::fsync(fd);
    };
    SaveCalls().linkat = [](int fromFolder, const char* from, int toFolder, const char* to, int flags) {
        // An unnamed file must come from the same folder.
        char target[4096] = {};
        if ((flags & AT_SYMLINK_FOLLOW) && ::readlink(from, target, sizeof target - 1) > 0 &&
            std::string(target).rfind(folder + "/", 0) != 0)
            events.push_back(std::string("link from elsewhere: ") + target);
        return ::linkat(fromFolder, from, toFolder, to, flags);
    };
    SaveCalls().renameat = [](int fromFolder, const char* from, int toFolder, const char* to) {
        struct stat a {}, b {};
        ::fstat(fromFolder, &a);
        ::fstat(toFolder, &b);
        events.push_back(a.st_ino == b.st_ino && a.st_dev == b.st_dev ? "rename" : "rename from elsewhere");
        return ::renameat(fromFolder, from, toFolder, to);
    };
    SaveCalls().fsyncFolder = [](int fd) {
        events.push_back("folder fsync");
        return ::fsync(fd);
    };
    for (const bool exists : {false, true}) {
        events.clear();
        ASSERT_EQ(Save(Work("style.CTS"), std::string(200000, exists ? 'b' : 'a')), 0);
        std::string all;
        for (const std::string& e : events)
            all += e + "; ";
        const auto at = [&](const std::string& e) { return std::find(events.begin(), events.end(), e) - events.begin(); };
        const auto rename = at("rename");
        ASSERT_LT(size_t(rename), events.size()) << all;
        ASSERT_GT(rename, 0) << all;
        // The file written last before the rename is the one flushed.
        std::string lastWrite;
        for (auto i = 0; i < rename; ++i)
            if (events[size_t(i)].rfind("write ", 0) == 0)
                lastWrite = events[size_t(i)].substr(6);
        ASSERT_FALSE(lastWrite.empty()) << all;
        const auto flush = at("fsync " + lastWrite);
        EXPECT_LT(flush, rename) << all;
        for (auto i = flush; i < rename; ++i)
            EXPECT_NE(events[size_t(i)], "write " + lastWrite) << all;
        EXPECT_GT(at("folder fsync"), rename) << all;
        EXPECT_LT(size_t(at("folder fsync")), events.size()) << all;
        EXPECT_EQ(all.find("elsewhere"), std::string::npos) << all;
    }
}

// Steps a file system or the user's rights may refuse have another way:
// an owner that cannot be given to a new file means writing in place; a
// file system without O_TMPFILE gets a named temporary file; one without
// hard links saves without a second name for the old file.
TEST_F(SaveFolder, RefusedStepsHaveAnotherWay)
{
    const struct {
        const char* step;
        void (*refuse)(SaveSystemCalls&);
        bool inPlace;
    } cases[] = {
        {"fchown", [](SaveSystemCalls& c) { c.fchown = [](int, uid_t, gid_t) { errno = EPERM; return -1; }; }, true},
        {"attributes", [](SaveSystemCalls& c) { c.fsetxattr = [](int, const char*, const void*, size_t, int) { errno = ENOTSUP; return -1; }; }, true},
        {"O_TMPFILE", [](SaveSystemCalls& c) { c.openUnnamed = [](int, mode_t) { errno = EOPNOTSUPP; return -1; }; }, false},
        {"second name", [](SaveSystemCalls& c) {
             c.linkat = [](int fromFolder, const char* from, int toFolder, const char* to, int flags) {
                 if (flags == 0) { // the old file's, not the unnamed one's
                     errno = EPERM;
                     return -1;
                 }
                 return ::linkat(fromFolder, from, toFolder, to, flags);
             };
         }, false},
    };
    const std::string path = Work("style.CTS");
    for (const auto& c : cases) {
        Write(path, "old");
        if (std::string(c.step) == "attributes" && !UserAttributesWork(path)) {
            std::printf("[ note ] the temporary folder keeps no user attributes: that case was not run\n");
            continue;
        }
        if (std::string(c.step) == "attributes") {
            ASSERT_EQ(::setxattr(path.c_str(), "user.colorlist-test", "v", 1, 0), 0);
        }
        const ino_t inode = StatOf(path).st_ino;
        c.refuse(SaveCalls());
        EXPECT_EQ(Save(path, "new"), 0) << c.step;
        SaveCalls() = SystemSaveCalls();
        EXPECT_EQ(Contents(path), "new") << c.step;
        EXPECT_EQ(StatOf(path).st_ino == inode, c.inPlace) << c.step;
        EXPECT_TRUE(Leftovers().empty()) << c.step << ":" << LeftoversText();
    }
}

// Killed at any moment, a save leaves the old or the new bytes whole under
// the name (or, written in place, a whole copy beside it); the next save
// there removes what the killed one left.
TEST_F(SaveFolder, AKillAtAnyMomentLosesNothingAndTheNextSaveRemovesWhatItLeft)
{
    const std::string first(3 << 20, 'a');
    const std::string second(2 << 20, 'b');
    const std::string original = "original";
    std::mt19937 chance(std::random_device{}());
    for (const std::string way : {"unnamed", "named", "in place"}) {
        const bool linked = way == "in place";
        SaveCalls() = SystemSaveCalls();
        if (way == "named")
            UseNamedTemporaries();
        const std::string path = Work(way + ".CTS");
        Write(path, original);
        if (linked) {
            ASSERT_EQ(::link(path.c_str(), Work("other name").c_str()), 0);
        }
        for (int kill = 0; kill < 12; ++kill) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                for (int i = 0;; ++i)
                    Save(path, i % 2 ? first : second);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 40000)(chance)));
            ASSERT_EQ(::kill(child, SIGKILL), 0);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);

            const auto whole = [&](const std::string& bytes) { return bytes == first || bytes == second || bytes == original; };
            bool safe = whole(Contents(path));
            for (const std::string& left : Leftovers())
                if (left.size() > 4 && left.substr(left.size() - 4) == ".bak")
                    safe = safe || whole(Contents(Path(left)));
            EXPECT_TRUE(safe) << way << ", kill " << kill << ":" << LeftoversText();
        }
        ASSERT_EQ(Save(path, "after"), 0);
        EXPECT_EQ(Contents(path), "after");
        EXPECT_TRUE(Leftovers().empty()) << LeftoversText();
    }
}

// Only files of the save's own making (now or in earlier versions) whose
// process is gone are removed:
// not those of a live process, not other files, not the copy of another
// file that a killed save may still hold as the only whole one.
TEST_F(SaveFolder, OnlyOurOwnStaleFilesAreRemoved)
{
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ASSERT_GT(gone, 0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::string dead = std::to_string(gone);
    const std::string alive = std::to_string(::getpid());
    const std::string tag = "-0123456789abcdef";
    const struct {
        std::string name;
        bool removed;
    } files[] = {
        {".style.CTS.colorlist-" + dead + tag + ".tmp", true},
        {".other.colorlist-" + dead + tag + ".old", true},
        {".style.CTS.colorlist-" + alive + tag + ".tmp", false},
        {".other.colorlist-" + dead + tag + "-1-2.bak", false},
        {"style.CTS.colorlist-" + dead + tag + ".tmp", false},
        {".style.colorlist-" + dead + ".tmp", false},
        {".style.colorlist-" + dead + tag + ".tmp.keep", false},
        // as earlier versions named theirs
        {".style.CTS." + dead + ".3.1766700000.tmp", true},
        {"." + dead + ".1.1766700000.tmp", true},
        {".style.CTS." + alive + ".3.1766700000.tmp", false},
        {".style.CTS." + dead + ".3.17667.tmp", false},
        {".style.CTS." + dead + ".x.1766700000.tmp", false},
    };
    for (const auto& f : files)
        Write(Work(f.name), "x");
    // Left by a save of a write-only file.
    ASSERT_EQ(::chmod(Work(files[0].name).c_str(), 0200), 0);
    // A second name of the file itself, left by a save killed just before
    // the new file took the name: gone first, the file is not taken for
    // hard-linked and is replaced.
    Write(Work("style.CTS"), "old");
    const std::string secondName = Work(".style.CTS.colorlist-" + dead + tag + ".old");
    ASSERT_EQ(::link(Work("style.CTS").c_str(), secondName.c_str()), 0);
    const ino_t inode = StatOf(Work("style.CTS")).st_ino;
    ASSERT_EQ(Save(Work("style.CTS"), "new"), 0);
    EXPECT_NE(StatOf(Work("style.CTS")).st_ino, inode);
    EXPECT_EQ(StatOf(Work("style.CTS")).st_nlink, 1u);
    EXPECT_NE(::access(secondName.c_str(), F_OK), 0);
    for (const auto& f : files)
        EXPECT_EQ(::access(Work(f.name).c_str(), F_OK) != 0, f.removed) << f.name;
}

// A mount namespace of the process's own, where a file system can be
// mounted that nobody else sees and that goes with the process: the
// superuser needs only the namespace, anyone else a user namespace too,
// where they are the superuser.
namespace {
bool EnterOwnMountNamespace()
{
    if (IsSuperuser())
        return ::unshare(CLONE_NEWNS) == 0;
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    const auto put = [](const char* file, const std::string& text) {
        std::ofstream out(file);
        out << text;
        out.close();
        return bool(out);
    };
    return put("/proc/self/setgroups", "deny") && put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
           put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}
} // namespace

// ENOSPC means no room for bytes or no free file records; only the second
// leaves df showing free space. A small file system of its own, mounted in
// a child's own mount namespace, goes with the child.
TEST_F(SaveFolder, NoFreeFileRecordsIsToldApartFromAFullDisk)
{
    const std::string mountPoint = Work("small");
    ASSERT_EQ(::mkdir(mountPoint.c_str(), 0755), 0);
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int results[2] = {1, 1};
        if (EnterOwnMountNamespace() && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
            ::mount("colorlist-test", mountPoint.c_str(), "tmpfs", 0, "size=1m,nr_inodes=4") == 0) {
            for (int i = 0; i < 8; ++i)
                Write(mountPoint + "/filler" + std::to_string(i), "x");
            results[0] = Save(mountPoint + "/new.CTS", "x");
            results[1] = Save(mountPoint + "/filler0", "y");
        }
        const ssize_t wrote = ::write(channel[1], results, sizeof results);
        ::_exit(wrote == ssize_t(sizeof results) ? 0 : 1);
    }
    ::close(channel[1]);
    int results[2] = {0, 0};
    const ssize_t got = ::read(channel[0], results, sizeof results);
    ::close(channel[0]);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    ASSERT_EQ(got, ssize_t(sizeof results));
    if (results[0] == 1)
        GTEST_SKIP() << "no mount namespace of its own could be made here (neither superuser nor user namespaces)";
    EXPECT_EQ(results[0], NoFreeFileRecords);
    EXPECT_EQ(results[1], NoFreeFileRecords);
}

// The kernel's own files are never written: as the superuser that would
// change the running system.
TEST_F(SaveFolder, KernelFilesAreNeverWritten)
{
    char before[64] = {};
    std::ifstream("/proc/self/comm").getline(before, sizeof before);
    EXPECT_EQ(Save("/proc/self/comm", "changed"), KernelFile);
    char after[64] = {};
    std::ifstream("/proc/self/comm").getline(after, sizeof after);
    EXPECT_STREQ(before, after);
}

// A file the user may write in a folder they may not: written in place,
// while a copy of its old bytes waits in the user's cache folder (the write
// fails here unless the copy is there), removed once the new bytes are on
// the disk.
TEST_F(SaveFolder, AFileInAFolderTheUserMayNotWriteIsWrittenInPlaceWithACopyInTheCache)
{
    static std::string cacheFolder;
    cacheFolder = Path("cache/colorlist-workbench");
    SaveCalls().pwrite = [](int fd, const void* bytes, size_t count, off_t at) -> ssize_t {
        bool copied = false;
        for (const QString& name : QDir(QString::fromStdString(cacheFolder)).entryList(QDir::Hidden | QDir::Files))
            copied = copied || name.endsWith(QLatin1String(".bak"));
        if (!copied) {
            errno = EIO;
            return -1;
        }
        return ::pwrite(fd, bytes, count, at);
    };
    const std::string folder = Work("locked");
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    const std::string path = folder + "/own.CTS";
    Write(path, std::string(10000, 'o'));
    const ino_t inode = StatOf(path).st_ino;
    std::optional<int> result;
    if (IsSuperuser()) {
        ASSERT_EQ(::chown(path.c_str(), Nobody, NoGroup), 0);
        OpenToOthers(0755);
        result = RunAs(Nobody, NoGroup, {NoGroup}, [&] { return Save(path, "new"); });
    } else {
        ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
        result = Save(path, "new");
        ::chmod(folder.c_str(), 0755);
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Contents(path), "new");
    EXPECT_EQ(StatOf(path).st_ino, inode);
    EXPECT_TRUE(Leftovers().empty()) << LeftoversText();
}
