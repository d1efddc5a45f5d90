#!/usr/bin/env python3
"""A file system of one file whose every read blocks: the file work tests'
stand-in for a network disk that stopped answering.

Usage: slow_read_fs.py MOUNT_POINT FILE_NAME SIZE SECONDS

Mounts in the foreground at MOUNT_POINT one read-only file FILE_NAME of SIZE
bytes; each read of it sleeps SECONDS before answering zeros. Stops when
unmounted or sent SIGTERM.
"""
import errno
import stat
import sys
import time

from fusepy import FUSE, FuseOSError, Operations


class SlowRead(Operations):
    def __init__(self, name, size, seconds):
        self.name = "/" + name
        self.size = size
        self.seconds = seconds

    def getattr(self, path, fh=None):
        now = time.time()
        if path == "/":
            return dict(st_mode=stat.S_IFDIR | 0o755, st_nlink=2, st_ctime=now, st_mtime=now, st_atime=now)
        if path == self.name:
            return dict(st_mode=stat.S_IFREG | 0o444, st_nlink=1, st_size=self.size,
                        st_ctime=now, st_mtime=now, st_atime=now)
        raise FuseOSError(errno.ENOENT)

    def readdir(self, path, fh):
        return [".", "..", self.name[1:]]

    def open(self, path, flags):
        if path != self.name:
            raise FuseOSError(errno.ENOENT)
        return 0

    def read(self, path, size, offset, fh):
        time.sleep(self.seconds)
        return bytes(max(0, min(size, self.size - offset)))


def main():
    mount_point, name, size, seconds = sys.argv[1], sys.argv[2], int(sys.argv[3]), float(sys.argv[4])
    # direct_io: every read reaches the file system, none is served from the
    # page cache.
    FUSE(SlowRead(name, size, seconds), mount_point, foreground=True, nothreads=False, ro=True, direct_io=True)


if __name__ == "__main__":
    main()
