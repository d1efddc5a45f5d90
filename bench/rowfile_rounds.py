#!/usr/bin/env python3
"""Runs the row-file figures in rounds and prints them as one JSON object:
in every round each loader and each floor once, in turns, so that the
ratios are taken within a round and their medians reported.

    rowfile_rounds.py BUILD_DIR ROWFILE [--rounds N] [--two-cores CPUS]

Per round:
- warm: bench_rowfile's rowfile/load (the workbench's reading: the file
  opened as a regular file and streamed in pieces into rows) and
  rowfile/stream_count (the floor: read() into one 1 MiB buffer, memchr
  line count), each the mean of its iterations in one process;
- Python: csv into a flat list of items and into a list of lists
  (bench/peers/csv_rows.py, one of each);
- `wc -l` of the same file, as a process (its start included);
- fresh: one load, and one floor, each in a process of its own
  (bench_rowfile_load), timed inside the process; peak memory of the load
  and of Python's flat list, each in a fresh process;
- first load: the workbench made offscreen, the load command until the
  list's picture box is painted (bench_rowfile_first_load), timed from the
  command and from the start of main;
- the warm load and Python's flat list again on two cores (taskset).
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def run_json(cmd, env=None):
    out = subprocess.run(cmd, check=True, capture_output=True, text=True, env=env).stdout
    return json.loads(out.strip().splitlines()[-1])


def gbench_means(build, rowfile, prefix):
    cmd = prefix + [os.path.join(build, "bench", "bench_rowfile"), f"--rowfile={rowfile}",
                    "--benchmark_filter=^rowfile/(load|stream_count)/", "--benchmark_format=json",
                    "--benchmark_enable_random_interleaving=true"]
    out = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout
    means = {}
    for b in json.loads(out)["benchmarks"]:
        name = b["run_name"].removesuffix("/manual_time")
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
        means[name] = b["real_time"] * scale
    return means


def python_csv(rowfile, prefix):
    r = run_json(prefix + [sys.executable, os.path.join(HERE, "peers", "csv_rows.py"), rowfile,
                           "--repetitions", "1"])
    return r["flat_median_ms"], r["nested_median_ms"], r["rows"]


def wc_ms(rowfile):
    start = time.perf_counter()
    subprocess.run(["wc", "-l", rowfile], check=True, capture_output=True)
    return (time.perf_counter() - start) * 1000.0


def one_round(build, rowfile, cpus):
    r = {}
    warm = gbench_means(build, rowfile, [])
    r["load_ms"] = warm.get("rowfile/load")
    r["stream_ms"] = warm.get("rowfile/stream_count")
    r["python_flat_ms"], r["python_nested_ms"], r["python_rows"] = python_csv(rowfile, [])
    r["wc_ms"] = wc_ms(rowfile)
    load_exe = os.path.join(build, "bench", "bench_rowfile_load")
    fresh = run_json([load_exe, rowfile])
    r["fresh_load_ms"], r["rows"], r["rss_strings_kb"] = fresh["ms"], fresh["rows"], fresh["max_rss_kb"]
    # What the workbench holds for a file this size: the index, the rows read
    # when shown.
    r["rss_ours_kb"] = run_json([load_exe, rowfile, "--indexed"])["max_rss_kb"]
    r["fresh_stream_ms"] = run_json([load_exe, rowfile, "--floor"])["ms"]
    r["rss_python_kb"] = run_json([sys.executable, os.path.join(HERE, "peers", "csv_rows.py"), rowfile,
                                   "--once"])["max_rss_kb"]
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", QT_QPA_PLATFORMTHEME="")
    first = run_json([os.path.join(build, "bench", "bench_rowfile_first_load"), rowfile], env)
    r["first_command_ms"], r["first_main_ms"] = first["from_command_ms"], first["from_main_ms"]
    if cpus:
        prefix = ["taskset", "-c", cpus]
        two = gbench_means(build, rowfile, prefix)
        r["two_load_ms"] = two.get("rowfile/load")
        r["two_stream_ms"] = two.get("rowfile/stream_count")
        r["two_python_flat_ms"], _, _ = python_csv(rowfile, prefix)
    return r


RATIOS = {
    "python_flat_over_load": ("python_flat_ms", "load_ms"),
    "python_nested_over_load": ("python_nested_ms", "load_ms"),
    "load_over_stream": ("load_ms", "stream_ms"),
    "load_over_wc": ("load_ms", "wc_ms"),
    "rss_ours_over_python": ("rss_ours_kb", "rss_python_kb"),
    "fresh_load_over_fresh_stream": ("fresh_load_ms", "fresh_stream_ms"),
    "first_command_over_fresh_stream": ("first_command_ms", "fresh_stream_ms"),
    "first_command_over_stream": ("first_command_ms", "stream_ms"),
    "two_python_flat_over_two_load": ("two_python_flat_ms", "two_load_ms"),
    "two_load_over_two_stream": ("two_load_ms", "two_stream_ms"),
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("rowfile")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--two-cores", default="0,1")
    args = parser.parse_args()
    cpus = args.two_cores if shutil.which("taskset") else ""
    rounds = [one_round(args.build, args.rowfile, cpus) for _ in range(max(1, args.rounds))]
    medians = {}
    for key in rounds[0]:
        values = [r[key] for r in rounds if r.get(key) is not None]
        if values:
            medians[key] = statistics.median(values)
    ratios = {}
    for name, (top, bottom) in RATIOS.items():
        values = [r[top] / r[bottom] for r in rounds if r.get(top) and r.get(bottom)]
        if values:
            ratios[name] = statistics.median(values)
    print(json.dumps({"rounds": len(rounds), "cpus_two": cpus, "medians": medians, "ratios": ratios,
                      "each": rounds}))
    return 0


if __name__ == "__main__":
    sys.exit(main())
