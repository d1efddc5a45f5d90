#!/usr/bin/env python3
"""The peer of the row-file load: Python's csv module reading the same
Windows-1251 file into a list of rows, the way a Python program would.

    csv_rows.py PATH [--repetitions N]   time N loads, print JSON with the median
    csv_rows.py PATH --once              load once, print rows and peak memory

Peak memory is this process's ru_maxrss (kilobytes on Linux), the same
measure the C++ loader prints, so the two can be compared.
"""
import argparse
import csv
import json
import resource
import statistics
import sys
import time


def load(path):
    with open(path, encoding="cp1251", newline="") as f:
        return list(csv.reader(f))


def peak_rss_kb():
    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("path")
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--once", action="store_true")
    args = parser.parse_args()

    if args.once:
        rows = load(args.path)
        print(json.dumps({"rows": len(rows), "max_rss_kb": peak_rss_kb()}))
        return 0

    times = []
    rows_count = 0
    for _ in range(max(1, args.repetitions)):
        start = time.perf_counter()
        rows = load(args.path)
        times.append(time.perf_counter() - start)
        rows_count = len(rows)
        # Freed outside the timing, and before the next load, so that two
        # lists never live at once.
        del rows
    print(json.dumps({
        "name": "rowfile/python_csv",
        "rows": rows_count,
        "times_s": times,
        "median_ms": statistics.median(times) * 1000.0,
        "python": sys.version.split()[0],
    }))
    return 0


if __name__ == "__main__":
    sys.exit(main())
