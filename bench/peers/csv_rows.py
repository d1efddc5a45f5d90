#!/usr/bin/env python3
"""The peer of the row-file load: Python's csv module reading the same
Windows-1251 file, the way a competent Python program would.

    csv_rows.py PATH [--repetitions N]      time N rounds, print JSON with the medians
    csv_rows.py PATH --once [--nested]      load once, print rows and peak memory

Two loads, timed in turns in each round:
- flat: the loader's job, one list of every item, built by
  itertools.chain.from_iterable over the reader (no Python loop per row);
- nested: list(csv.reader(...)), one list per line, the familiar idiom.

Peak memory is this process's ru_maxrss (kilobytes on Linux), the same
measure the C++ loader prints, so the two can be compared.
"""
import argparse
import csv
import gc
import itertools
import json
import resource
import statistics
import sys
import time


def load_flat(path):
    with open(path, encoding="cp1251", newline="") as f:
        return list(itertools.chain.from_iterable(csv.reader(f)))


def load_nested(path):
    with open(path, encoding="cp1251", newline="") as f:
        return list(csv.reader(f))


def peak_rss_kb():
    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss


def timed(load, path):
    start = time.perf_counter()
    rows = load(path)
    elapsed = time.perf_counter() - start
    count = len(rows)
    # Freed outside the timing, and before the next load, so that two
    # lists never live at once.
    del rows
    return elapsed, count


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("path")
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--once", action="store_true")
    parser.add_argument("--nested", action="store_true")
    args = parser.parse_args()

    if args.once:
        rows = (load_nested if args.nested else load_flat)(args.path)
        print(json.dumps({"rows": len(rows), "max_rss_kb": peak_rss_kb()}))
        return 0

    # The lists hold no cycles: a competent loader of a million strings
    # switches the cycle collector off while it builds them.
    gc.disable()
    flat, nested = [], []
    flat_rows = nested_rows = 0
    for _ in range(max(1, args.repetitions)):
        t, flat_rows = timed(load_flat, args.path)
        flat.append(t)
        t, nested_rows = timed(load_nested, args.path)
        nested.append(t)
    print(json.dumps({
        "name": "rowfile/python_csv",
        "rows": flat_rows,
        "flat_times_s": flat,
        "flat_median_ms": statistics.median(flat) * 1000.0,
        "nested_rows": nested_rows,
        "nested_times_s": nested,
        "nested_median_ms": statistics.median(nested) * 1000.0,
        "python": sys.version.split()[0],
    }))
    return 0


if __name__ == "__main__":
    sys.exit(main())
