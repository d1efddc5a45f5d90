/// \file
/// The system calls by which a file's contents are replaced, one pointer
/// each, so that a test can make any single step fail as a sick disk would.
#pragma once

#include <cstddef>
#include <sys/types.h>

namespace colorlist {

/**
 * @brief The steps of a save that can fail on their own.
 *
 * The save makes these calls only through SaveCalls(); everything else it
 * does (opening, reading the old file, listing its attributes) fails before
 * anything is changed. A test replaces one pointer, saves, and puts the
 * table back (SaveCallsScope).
 */
struct SaveSystemCalls {
    // A file without a name in the folder (O_TMPFILE), or -1 with errno;
    // EOPNOTSUPP makes the save use a named temporary file instead.
    int (*openUnnamed)(int folder, mode_t mode);
    ssize_t (*pwrite)(int fd, const void* bytes, size_t count, off_t at);
    int (*fsync)(int fd);          // the new bytes of a file
    int (*fsyncFolder)(int fd);    // the names of a folder
    int (*linkat)(int fromFolder, const char* from, int toFolder, const char* to, int flags);
    int (*renameat)(int fromFolder, const char* from, int toFolder, const char* to);
    int (*fchown)(int fd, uid_t owner, gid_t group);
    int (*fchmod)(int fd, mode_t mode);
    int (*fsetxattr)(int fd, const char* name, const void* value, size_t size, int flags);
};

/// @brief The table the save uses; the system's own calls unless a test
/// changed it.
SaveSystemCalls& SaveCalls();

/// @brief The system's own calls.
SaveSystemCalls SystemSaveCalls();

/// @brief Puts the system's own calls back when it ends.
struct SaveCallsScope {
    SaveCallsScope() = default;
    SaveCallsScope(const SaveCallsScope&) = delete;
    SaveCallsScope& operator=(const SaveCallsScope&) = delete;
    ~SaveCallsScope() { SaveCalls() = SystemSaveCalls(); }
};

} // namespace colorlist
