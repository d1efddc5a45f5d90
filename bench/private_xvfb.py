"""A private X server for the benchmarks under xcb: Xvfb on the first free
display it finds itself (-displayfd), with no network listener."""
import os
import shutil
import subprocess


def start_xvfb(work, screen):
    """The Xvfb process and its display (":N"), or (None, None) without Xvfb
    or when it gave no display. screen is WIDTHxHEIGHTxDEPTH; its log goes to
    work/xvfb.log."""
    if not shutil.which("Xvfb"):
        return None, None
    read_fd, write_fd = os.pipe()
    log = open(os.path.join(work, "xvfb.log"), "w")
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", screen,
                             "-nolisten", "tcp"], pass_fds=(write_fd,), stdout=log, stderr=log)
    os.close(write_fd)
    with os.fdopen(read_fd) as f:
        number = f.readline().strip()
    if not number:
        proc.kill()
        proc.wait()
        return None, None
    return proc, ":" + number
