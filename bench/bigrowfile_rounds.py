#!/usr/bin/env python3
"""The big row-file figures in rounds, for bench/table.py: each round runs
bench_big_rowfile (first page, whole index against the streaming floor,
resident memory) and bench_big_rowfile_list (redraw, hover and Down against
the same list at 302 rows) once each, in an order that changes, and reads
their figures off what they print. The list figures are those at the top of
the file, whose rows are the very texts of the 302 sample rows: like for
like. In the middle the row numbers are longer, so more text is drawn; the
program prints that block too. The file is made on the first round and
kept in the cache folder for the next runs.

With --kinds, each round also indexes files of those kinds (utf8: the same
rows in UTF-8, whose encoding stays open to the end; quoted: quoted items
across line ends), of --kind-gigabytes each, made beside FILE, against the
same streaming floor over each: figures <kind>_index_over_stream.

    bigrowfile_rounds.py BUILD FILE [--gigabytes G] [--rounds N]
                         [--kinds utf8 quoted] [--kind-gigabytes G]
"""
import argparse
import json
import os
import random
import re
import subprocess
import sys


def run(command):
    done = subprocess.run(command, capture_output=True, text=True, check=False)
    if done.returncode != 0:
        sys.exit(f"{command[0]} failed: {done.stderr.strip()}")
    return done.stdout


def number(pattern, text, what, which=-1):
    found = re.findall(pattern, text)
    if not found:
        sys.exit(f"no {what} in:\n{text}")
    return float(found[which])


def kind_round(build, path, gigabytes, kind):
    out = run([f"{build}/bench/bench_big_rowfile", path, str(gigabytes), "1", kind])
    return {f"{kind}_index_over_stream": number(r"whole index / floor \(paired\):\s+([\d.]+) x", out, "index ratio")}


def kind_file(path, kind, gigabytes):
    return os.path.join(os.path.dirname(path), f"big-rowfile-{kind}-{gigabytes:g}g.txt")


def index_round(build, path, gigabytes):
    out = run([f"{build}/bench/bench_big_rowfile", path, str(gigabytes), "1"])
    return {
        "first_page_ms": number(r"first page \(60 rows\) read:\s+([\d.]+) ms", out, "first page"),
        "index_over_stream": number(r"whole index / floor \(paired\):\s+([\d.]+) x", out, "index ratio"),
        "rss_over_file": number(r"resident memory \(peak seen\):.*= ([\d.]+) % of the file", out, "resident memory") / 100,
    }


def list_round(build, path):
    out = run([f"{build}/bench/bench_big_rowfile_list", path, "1"])
    # The first block printed is the top of the file.
    return {key: number(rf"{label}:\s+[\d.]+ us vs\s+[\d.]+ us at 302 rows = ([\d.]+) x", out, label, 0)
            for key, label in (("redraw_over_302", "redraw"), ("hover_over_302", "hover"), ("down_over_302", "Down"))}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("file")
    parser.add_argument("--gigabytes", type=float, default=10)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--kinds", nargs="*", default=[], choices=["utf8", "quoted"])
    parser.add_argument("--kind-gigabytes", type=float, default=3)
    args = parser.parse_args()
    rounds = []
    shuffle = random.Random(18)
    for r in range(args.rounds):
        figures = {}
        steps = [lambda: index_round(args.build, args.file, args.gigabytes), lambda: list_round(args.build, args.file)]
        steps += [lambda kind=kind: kind_round(args.build, kind_file(args.file, kind, args.kind_gigabytes),
                                               args.kind_gigabytes, kind) for kind in args.kinds]
        # Each figure once per round, in an order that changes.
        shuffle.shuffle(steps)
        for step in steps:
            figures.update(step())
        rounds.append(figures)
    print(json.dumps({"rounds": rounds}))


if __name__ == "__main__":
    main()
