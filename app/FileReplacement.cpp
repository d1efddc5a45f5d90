// Replacing a file's contents the way careful editors do (GLib's
// g_file_replace, Emacs's backup-by-copying):
//
// - The new bytes go to a file beside the old one that has no name until it
//   is whole and on the disk (O_TMPFILE), or, where the file system cannot
//   do that, a name nobody can guess. It gets the old file's owner, group,
//   permissions, ACLs and extended attributes, and only then the old name.
// - Where replacing would change what the user sees of the file (another
//   hard link to it, an owner or attribute this user may not give a new
//   file, a folder the user may not write), the file is written in place,
//   and a copy of its old bytes is kept beside it or in the user's cache
//   folder until the new bytes are on the disk.
// - Every name the save makes carries ".colorlist-<pid>-<random>": a save
//   removes those its own killed processes left in the folder, so that a
//   kill at any moment leaves nothing behind for good.
#include "RegularFile.h"
#include "SaveSystemCalls.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <optional>
#include <random>
#include <stdexcept>
#include <signal.h>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace colorlist {

namespace {

int OpenUnnamed(int folder, mode_t mode) { return ::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode); }

} // namespace

SaveSystemCalls SystemSaveCalls()
{
    return {OpenUnnamed, ::pwrite, ::fsync, ::fsync, ::linkat, ::renameat, ::fchown, ::fchmod, ::fsetxattr};
}

SaveSystemCalls& SaveCalls()
{
    static SaveSystemCalls calls = SystemSaveCalls();
    return calls;
}

namespace {

constexpr int MaxLinkHops = 40; // as the kernel's own limit
constexpr int NameTries = 16;
constexpr size_t CopyPiece = size_t(1) << 16;
constexpr std::string_view Mark = ".colorlist-";
constexpr std::string_view TemporaryEnd = ".tmp"; // new bytes not yet under the file's name
constexpr std::string_view KeptOldEnd = ".old";   // a second name of the old file while the new takes its name
constexpr std::string_view BackupEnd = ".bak";    // a copy of the old bytes while the file is written in place
constexpr const char* AccessAcl = "system.posix_acl_access";

class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { Reset(); }
    int get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    void Reset(int fd = -1)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_ = -1;
};

// Removes a name the save made on every way out, unless it was handed on.
class NameGuard {
public:
    NameGuard(int folder, std::string name) : folder_(folder), name_(std::move(name)) {}
    NameGuard(const NameGuard&) = delete;
    NameGuard& operator=(const NameGuard&) = delete;
    ~NameGuard()
    {
        if (!name_.empty())
            ::unlinkat(folder_, name_.c_str(), 0);
    }
    void Set(std::string name) { name_ = std::move(name); }
    void Release() { name_.clear(); }

private:
    int folder_;
    std::string name_;
};

std::string BaseOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name the bytes are finally written under: symbolic links followed by
// hand, since realpath gives up on a dangling link, whose target is where
// the file is to be made.
int ResolveLinks(const std::string& path, std::string& resolved)
{
    std::string current = path;
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            resolved = current;
            return 0; // what is missing or wrong there shows when it is opened
        }
        std::vector<char> target(size_t(info.st_size > 0 ? info.st_size : PATH_MAX) + 1);
        const ssize_t got = ::readlink(current.c_str(), target.data(), target.size());
        if (got < 0)
            return errno;
        if (size_t(got) >= target.size())
            return ENAMETOOLONG;
        const std::string to(target.data(), size_t(got));
        current = !to.empty() && to[0] == '/' ? to : FolderOf(current) + "/" + to;
    }
    return ELOOP;
}

std::string RandomTag()
{
    uint64_t value = 0;
    if (::getrandom(&value, sizeof value, 0) != ssize_t(sizeof value))
        value = (uint64_t(std::random_device{}()) << 32) ^ std::random_device{}();
    char text[17];
    for (int i = 15; i >= 0; --i, value >>= 4)
        text[i] = "0123456789abcdef"[value & 15];
    text[16] = '\0';
    return text;
}

// ".<base><Mark><pid>-<random><extra><end>", the base cut (at a character's
// start) so that the whole fits into one name.
std::string OurName(const std::string& base, const std::string& extra, std::string_view end)
{
    const std::string tail = std::string(Mark) + std::to_string(::getpid()) + "-" + RandomTag() + extra + std::string(end);
    size_t room = NAME_MAX - 1 - tail.size();
    if (room < base.size())
        while (room > 0 && (static_cast<unsigned char>(base[room]) & 0xC0) == 0x80)
            --room;
    return "." + base.substr(0, room) + tail;
}

struct ParsedName {
    pid_t pid = 0;
    std::string_view end;
    std::string_view key; // what a backup is a copy of
};

std::optional<ParsedName> ParseOurName(std::string_view name)
{
    const size_t at = name.rfind(Mark);
    if (name.empty() || name[0] != '.' || at == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = name.substr(at + Mark.size());
    ParsedName parsed;
    for (const std::string_view end : {TemporaryEnd, KeptOldEnd, BackupEnd})
        if (rest.size() > end.size() && rest.substr(rest.size() - end.size()) == end)
            parsed.end = end;
    if (parsed.end.empty())
        return std::nullopt;
    rest.remove_suffix(parsed.end.size());
    const auto [afterPid, failed] = std::from_chars(rest.data(), rest.data() + rest.size(), parsed.pid);
    const size_t pidLength = size_t(afterPid - rest.data());
    if (failed != std::errc() || parsed.pid <= 0 || pidLength + 17 > rest.size() || rest[pidLength] != '-')
        return std::nullopt;
    const std::string_view afterTag = rest.substr(pidLength + 17);
    if (parsed.end == BackupEnd) {
        if (afterTag.size() < 2 || afterTag[0] != '-')
            return std::nullopt;
        parsed.key = afterTag.substr(1);
    } else if (!afterTag.empty()) {
        return std::nullopt;
    }
    return parsed;
}

// Earlier versions of the workbench named their temporary files
// ".<base>.<pid>.<counter>.<time>.tmp" and could leave them behind when
// killed: those are removed as well.
std::optional<ParsedName> ParseEarlierName(std::string_view name)
{
    constexpr std::string_view end = ".tmp";
    if (name.size() <= end.size() + 1 || name[0] != '.' || name.substr(name.size() - end.size()) != end)
        return std::nullopt;
    std::string_view rest = name.substr(0, name.size() - end.size());
    uint64_t numbers[3] = {}; // time, counter, pid, read from the end
    for (uint64_t& number : numbers) {
        const size_t dot = rest.rfind('.');
        if (dot == std::string_view::npos || dot + 1 == rest.size())
            return std::nullopt;
        const std::string_view digits = rest.substr(dot + 1);
        const auto [stop, failed] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (failed != std::errc() || stop != digits.data() + digits.size())
            return std::nullopt;
        rest = rest.substr(0, dot);
    }
    constexpr uint64_t Year2001 = 1000000000;
    if (numbers[0] < Year2001 || numbers[1] == 0 || numbers[2] == 0 || numbers[2] > uint64_t(INT_MAX))
        return std::nullopt;
    ParsedName parsed;
    parsed.pid = pid_t(numbers[2]);
    parsed.end = TemporaryEnd;
    return parsed;
}

bool ProcessIsGone(pid_t pid) { return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH; }

// Ours and unused: an ordinary file of this user that nobody holds locked.
// The lock also keeps a file of a live saver safe whose process number
// means another process here (a container sharing the folder).
bool IsUnusedOwnFile(int folder, const char* name)
{
    struct stat info {};
    if (::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
        info.st_uid != ::geteuid())
        return false;
    // A lock needs an open file; one of a write-only file opens for writing.
    constexpr int Flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    Fd file(::openat(folder, name, O_RDONLY | Flags));
    if (!file.IsOpen() && errno == EACCES)
        file.Reset(::openat(folder, name, O_WRONLY | Flags));
    return file.IsOpen() && ::flock(file.get(), LOCK_EX | LOCK_NB) == 0;
}

// Removes the temporary files and second names a killed save left in the
// folder, and the copies of the file with backupKey, whose new bytes are
// now on the disk.
void RemoveStaleFiles(int folder, const std::string* backupKey)
{
    Fd listing(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listing.IsOpen())
        return;
    DIR* dir = ::fdopendir(listing.get());
    if (!dir)
        return;
    listing.Release();
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir)) {
        std::optional<ParsedName> parsed = ParseOurName(entry->d_name);
        if (!parsed)
            parsed = ParseEarlierName(entry->d_name);
        if (!parsed || (parsed->end == BackupEnd && (!backupKey || parsed->key != *backupKey)))
            continue;
        if (ProcessIsGone(parsed->pid))
            stale.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    for (const std::string& name : stale)
        if (IsUnusedOwnFile(folder, name.c_str()))
            ::unlinkat(folder, name.c_str(), 0);
}

// The folder for copies of files whose own folder the user may not write.
std::string CacheFolderPath()
{
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache && cache[0] == '/')
        return std::string(cache) + "/colorlist-workbench";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.cache/colorlist-workbench";
    return {};
}

int OpenCacheFolder(Fd& folder)
{
    const std::string path = CacheFolderPath();
    if (path.empty())
        return ENOENT;
    if (::mkdir(FolderOf(path).c_str(), 0700) != 0 && errno != EEXIST)
        return errno;
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return errno;
    folder.Reset(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    return folder.IsOpen() ? 0 : errno;
}

// A new file under a name nobody can guess, locked as in use while open.
int CreateNamed(int folder, const std::string& base, const std::string& extra, std::string_view end, mode_t mode,
                Fd& file, std::string& name)
{
    for (int attempt = 0; attempt < NameTries; ++attempt) {
        std::string candidate = OurName(base, extra, end);
        const int fd = ::openat(folder, candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode);
        if (fd >= 0) {
            file.Reset(fd);
            name = std::move(candidate);
            ::flock(fd, LOCK_EX | LOCK_NB);
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

// The file for the new bytes: without a name where the file system allows
// it, so that a kill leaves nothing; else under a name nobody can guess.
int CreateTemporary(int folder, const std::string& base, mode_t mode, Fd& file, std::string& name)
{
    const int fd = SaveCalls().openUnnamed(folder, mode);
    if (fd >= 0) {
        file.Reset(fd);
        name.clear();
        ::flock(fd, LOCK_EX | LOCK_NB);
        return 0;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return errno;
    return CreateNamed(folder, base, {}, TemporaryEnd, mode, file, name);
}

// A name for a file that has none (O_TMPFILE), or for the old file beside
// its own: linkat refuses a name in use, so another try takes another name.
int LinkUnderOurName(int fromFolder, const char* from, int flags, int folder, const std::string& base,
                     std::string_view end, std::string& name)
{
    for (int attempt = 0; attempt < NameTries; ++attempt) {
        std::string candidate = OurName(base, {}, end);
        if (SaveCalls().linkat(fromFolder, from, folder, candidate.c_str(), flags) == 0) {
            name = std::move(candidate);
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

int WriteAllAt(int fd, const char* bytes, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t wrote = SaveCalls().pwrite(fd, bytes + done, size - done, off_t(done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote < 0)
            return errno;
        if (wrote == 0)
            return ENOSPC;
        done += size_t(wrote);
    }
    return 0;
}

// Copies every byte of one file into another from their starts, with the
// system's own calls: this is the old content's safety, not the new one.
int CopyBytes(int from, int to, off_t& copied)
{
    std::vector<char> piece(CopyPiece);
    copied = 0;
    while (true) {
        const ssize_t got = ::pread(from, piece.data(), piece.size(), copied);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return 0;
        for (ssize_t done = 0; done < got;) {
            const ssize_t wrote = ::pwrite(to, piece.data() + done, size_t(got - done), copied + done);
            if (wrote < 0 && errno == EINTR)
                continue;
            if (wrote <= 0)
                return wrote < 0 ? errno : ENOSPC;
            done += wrote;
        }
        copied += got;
    }
}

bool InGroup(gid_t group)
{
    if (group == ::getegid())
        return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const int got = ::getgroups(count, groups.data());
    for (int i = 0; i < got; ++i)
        if (groups[size_t(i)] == group)
            return true;
    return false;
}

// Only the superuser may give a file to someone else, and only a member of
// a group to that group.
bool CanKeepOwner(const struct stat& old)
{
    const uid_t me = ::geteuid();
    return me == 0 || (old.st_uid == me && InGroup(old.st_gid));
}

// File systems without hard links (FAT, many FUSE ones) refuse a second
// name: the old file then goes without one.
bool HasNoHardLinks(int error) { return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK; }

// A copy step refused for this user: the file is then written in place,
// which keeps everything.
bool IsNotAllowed(int error) { return error == EPERM || error == EACCES || error == ENOTSUP || error == EOPNOTSUPP; }

int ListAttributes(const std::string& path, std::vector<std::string>& names)
{
    while (true) {
        const ssize_t size = ::listxattr(path.c_str(), nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP ? 0 : errno;
        std::vector<char> list(size_t(size) + 1);
        const ssize_t got = ::listxattr(path.c_str(), list.data(), list.size());
        if (got < 0 && errno == ERANGE)
            continue; // grew meanwhile
        if (got < 0)
            return errno;
        for (size_t at = 0; at < size_t(got); at += std::strlen(list.data() + at) + 1)
            names.emplace_back(list.data() + at);
        return 0;
    }
}

int ReadAttribute(const std::string& path, const std::string& name, std::vector<char>& value)
{
    while (true) {
        const ssize_t size = ::getxattr(path.c_str(), name.c_str(), nullptr, 0);
        if (size < 0)
            return errno;
        value.resize(size_t(size));
        const ssize_t got = ::getxattr(path.c_str(), name.c_str(), value.data(), value.size());
        if (got < 0 && errno == ERANGE)
            continue;
        if (got < 0)
            return errno;
        value.resize(size_t(got));
        return 0;
    }
}

// Extended attributes, the access ACL among them, as the old file has them.
int CopyAttributes(int oldFile, int newFile)
{
    const std::string from = DescriptorPath(oldFile);
    std::vector<std::string> names;
    if (const int error = ListAttributes(from, names))
        return error;
    bool hadAcl = false;
    std::vector<char> value;
    for (const std::string& name : names) {
        if (const int error = ReadAttribute(from, name, value))
            return error;
        if (SaveCalls().fsetxattr(newFile, name.c_str(), value.data(), value.size(), 0) != 0)
            return errno;
        hadAcl = hadAcl || name == AccessAcl;
    }
    // A default ACL of the folder gives the new file one the old lacked.
    if (!hadAcl)
        ::fremovexattr(newFile, AccessAcl);
    return 0;
}

// Owner and group first, since changing them clears the set-id bits, then
// the attributes. The permissions come after the bytes are written, which
// clears the set-id bits too.
int KeepOwnerAndAttributes(int oldFile, const struct stat& old, int newFile)
{
    if (SaveCalls().fchown(newFile, old.st_uid, old.st_gid) != 0)
        return errno;
    return CopyAttributes(oldFile, newFile);
}

// The old file's permissions exactly: the umask narrowed those the new file
// was made with.
int KeepPermissions(const struct stat& old, int newFile)
{
    return SaveCalls().fchmod(newFile, old.st_mode & 07777) == 0 ? 0 : errno;
}

// The disk may be full of bytes or of file records: the system says ENOSPC
// for both, and df shows plenty of room in the second case.
int NamedCause(int folder, int error)
{
    if (error != ENOSPC)
        return error;
    struct statvfs space {};
    if (::fstatvfs(folder, &space) == 0 && space.f_files > 0 && space.f_favail == 0 && space.f_bavail > 0)
        return NoFreeFileRecords;
    return error;
}

struct Target {
    std::string folderPath;
    std::string base;
    Fd folder;
    bool folderSyncable = false;
    Fd old; // O_PATH, when there is an old file
    struct stat info {};
};

int RefusalFor(mode_t mode)
{
    if (S_ISREG(mode))
        return 0;
    return S_ISDIR(mode) ? EISDIR : NotARegularFile;
}

int OpenTarget(const std::string& resolved, Target& target)
{
    target.folderPath = FolderOf(resolved);
    target.base = BaseOf(resolved);
    if (target.base.empty())
        return EISDIR;
    int folder = ::open(target.folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    target.folderSyncable = folder >= 0;
    if (folder < 0 && errno == EACCES)
        folder = ::open(target.folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return errno;
    target.folder.Reset(folder);
    // What killed saves left here may be what fills the disk, and a second
    // name of the old file left would make it look hard-linked.
    RemoveStaleFiles(folder, nullptr);

    const int old = ::openat(folder, target.base.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (old < 0)
        return errno == ENOENT ? 0 : errno;
    target.old.Reset(old);
    if (::fstat(old, &target.info) != 0)
        return errno;
    if (const int refusal = RefusalFor(target.info.st_mode))
        return refusal;
    if (IsOnKernelFileSystem(old))
        return KernelFile;
    // Renaming would replace a write-protected file as easily as any other,
    // and the superuser may write anything: the protection is meant for
    // them too.
    if ((target.info.st_mode & 0222) == 0)
        return ReadOnlyFile;
    if (::faccessat(folder, target.base.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0)
        return errno == EACCES ? ReadOnlyFile : errno;
    return 0;
}

bool FolderIsWritable(const Target& target)
{
    return ::faccessat(AT_FDCWD, target.folderPath.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// Replacing would change what the user sees of the file.
bool MustWriteInPlace(const Target& target)
{
    return target.info.st_nlink > 1 || !CanKeepOwner(target.info) || !FolderIsWritable(target);
}

// The new file, whole and on the disk, takes the old one's name. A second
// name of the old file stays until the folder holds the change, so that it
// can come back if the folder cannot be written to the disk.
int Replace(Target& target, const char* bytes, size_t size, bool& notAllowed)
{
    const bool hasOld = target.old.IsOpen();
    const int folder = target.folder.get();
    Fd file;
    std::string name;
    if (const int error = CreateTemporary(folder, target.base, hasOld ? 0600 : 0666, file, name))
        return error;
    NameGuard temporary(folder, name);
    if (hasOld) {
        const int error = KeepOwnerAndAttributes(target.old.get(), target.info, file.get());
        notAllowed = IsNotAllowed(error);
        if (error != 0)
            return notAllowed ? 0 : error;
    }
    if (const int error = WriteAllAt(file.get(), bytes, size))
        return error;
    if (hasOld)
        if (const int error = KeepPermissions(target.info, file.get()))
            return error;
    if (SaveCalls().fsync(file.get()) != 0)
        return errno;
    if (name.empty()) {
        if (const int error = LinkUnderOurName(AT_FDCWD, DescriptorPath(file.get()).c_str(), AT_SYMLINK_FOLLOW, folder,
                                               target.base, TemporaryEnd, name))
            return error;
        temporary.Set(name);
    }
    std::string keptName;
    if (hasOld)
        if (const int error = LinkUnderOurName(folder, target.base.c_str(), 0, folder, target.base, KeptOldEnd, keptName);
            error != 0 && !HasNoHardLinks(error))
            return error;
    NameGuard kept(folder, keptName);
    if (SaveCalls().renameat(folder, name.c_str(), folder, target.base.c_str()) != 0)
        return errno;
    temporary.Release();
    if (target.folderSyncable && SaveCalls().fsyncFolder(folder) != 0) {
        const int error = errno;
        if (!hasOld)
            ::unlinkat(folder, target.base.c_str(), 0);
        else if (!keptName.empty() && ::renameat(folder, keptName.c_str(), folder, target.base.c_str()) == 0)
            kept.Release();
        return error;
    }
    return 0;
}

// A copy of the old bytes, on the disk, beside the file when its folder
// takes it, else in the user's cache folder.
struct Backup {
    Fd ownFolder;
    int folder = -1;
    Fd file;
    std::string name;
    off_t size = 0;
    bool keep = false;

    Backup() = default;
    Backup(const Backup&) = delete;
    Backup& operator=(const Backup&) = delete;
    ~Backup()
    {
        if (!name.empty() && !keep)
            ::unlinkat(folder, name.c_str(), 0);
    }
};

std::string BackupKey(const struct stat& info)
{
    return std::to_string(uint64_t(info.st_dev)) + "-" + std::to_string(uint64_t(info.st_ino));
}

int MakeBackup(const Target& target, int oldFile, Backup& backup)
{
    bool folderSyncable = true;
    if (FolderIsWritable(target)) {
        backup.folder = target.folder.get();
        folderSyncable = target.folderSyncable;
    } else {
        if (const int error = OpenCacheFolder(backup.ownFolder))
            return error;
        backup.folder = backup.ownFolder.get();
    }
    if (const int error = CreateNamed(backup.folder, target.base, "-" + BackupKey(target.info), BackupEnd, 0600,
                                      backup.file, backup.name))
        return error;
    if (const int error = CopyBytes(oldFile, backup.file.get(), backup.size))
        return error;
    if (::fsync(backup.file.get()) != 0 || (folderSyncable && ::fsync(backup.folder) != 0))
        return errno;
    return 0;
}

int Restore(int file, const Backup& backup)
{
    off_t copied = 0;
    if (const int error = CopyBytes(backup.file.get(), file, copied))
        return error;
    if (::ftruncate(file, backup.size) != 0 || ::fsync(file) != 0)
        return errno;
    return 0;
}

int WriteInPlace(const Target& target, const char* bytes, size_t size)
{
    const Fd file(::open(DescriptorPath(target.old.get()).c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.IsOpen())
        return errno;
    struct stat opened {};
    if (::fstat(file.get(), &opened) != 0)
        return errno;
    if (opened.st_dev != target.info.st_dev || opened.st_ino != target.info.st_ino)
        return NotARegularFile;
    Backup backup;
    if (opened.st_size > 0)
        if (const int error = MakeBackup(target, file.get(), backup))
            return error;
    // Room for the new bytes first, so that a full disk stops the save
    // before the old bytes are touched.
    if (size > size_t(opened.st_size) && ::fallocate(file.get(), FALLOC_FL_KEEP_SIZE, 0, off_t(size)) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS)
        return errno;
    int error = WriteAllAt(file.get(), bytes, size);
    if (error == 0 && ::ftruncate(file.get(), off_t(size)) != 0)
        error = errno;
    // Writing clears the set-id bits of a file; the owner may set them again.
    if (error == 0 && (opened.st_mode & (S_ISUID | S_ISGID)) != 0)
        ::fchmod(file.get(), opened.st_mode & 07777);
    if (error == 0 && SaveCalls().fsync(file.get()) != 0)
        error = errno;
    if (error != 0 && !backup.name.empty())
        backup.keep = Restore(file.get(), backup) != 0; // the copy is then the only whole old content
    else if (error != 0) {
        // It was empty; the cause told stays the first error.
        [[maybe_unused]] const int emptied = ::ftruncate(file.get(), 0);
    }
    return error;
}

// Copies of this file that killed saves left behind: its bytes are on the
// disk now.
void RemoveStaleBackups(const Target& target)
{
    if (!target.old.IsOpen())
        return;
    const std::string key = BackupKey(target.info);
    RemoveStaleFiles(target.folder.get(), &key);
    const std::string cache = CacheFolderPath();
    const Fd cacheFolder(cache.empty() ? -1 : ::open(cache.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (cacheFolder.IsOpen())
        RemoveStaleFiles(cacheFolder.get(), &key);
}

} // namespace

namespace {

int ReplaceOrWriteInPlace(const std::string& path, const char* bytes, size_t size)
{
    if (const int refusal = CheckWritableTarget(path))
        return refusal;
    std::string resolved;
    if (const int error = ResolveLinks(path, resolved))
        return error;
    Target target;
    if (const int error = OpenTarget(resolved, target))
        return error;
    bool inPlace = target.old.IsOpen() && MustWriteInPlace(target);
    int error = 0;
    if (!inPlace)
        error = Replace(target, bytes, size, inPlace);
    if (inPlace)
        error = WriteInPlace(target, bytes, size);
    if (error == 0)
        RemoveStaleBackups(target);
    return NamedCause(target.folder.get(), error);
}

} // namespace

// Names, lists and copies take memory: running out of it is a cause like
// any other, and the guards of the steps have removed what was made.
int ReplaceFileContents(const std::string& path, const char* bytes, size_t size)
{
    try {
        return ReplaceOrWriteInPlace(path, bytes, size);
    } catch (const std::bad_alloc&) {
        return ENOMEM;
    } catch (const std::length_error&) {
        return ENOMEM;
    }
}

} // namespace colorlist
