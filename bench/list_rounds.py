#!/usr/bin/env python3
"""Runs bench_list in rounds: every round is one process that runs each
benchmark once (one repetition, the mean of its iterations), in an order
Google Benchmark shuffles anew. Ratios are then taken within a round.

    list_rounds.py BUILD_DIR [--rounds N] [--platform offscreen|xcb]
                   [--filter REGEX] [--min-time SECONDS]

Under xcb the rounds run on a private Xvfb started here, large enough for
the 1920x1080 windows; without Xvfb the output holds no rounds. Prints one
JSON object: {"platform": ..., "rounds": [{name: milliseconds}, ...]}.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

from private_xvfb import start_xvfb

SCALE = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def one_round(exe, env, args):
    cmd = [exe, "--benchmark_repetitions=1", "--benchmark_enable_random_interleaving=true",
           "--benchmark_format=json", f"--benchmark_min_time={args.min_time}"]
    if args.filter:
        cmd.append(f"--benchmark_filter={args.filter}")
    out = subprocess.run(cmd, check=True, capture_output=True, text=True, env=env).stdout
    figures = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("error_occurred") or b.get("run_type") == "aggregate":
            continue
        name = b.get("run_name", b["name"]).removesuffix("/manual_time")
        figures[name] = b["real_time"] * SCALE[b.get("time_unit", "ns")]
    return figures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--platform", default="offscreen", choices=("offscreen", "xcb"))
    parser.add_argument("--filter", default="")
    parser.add_argument("--min-time", default="0.2")
    args = parser.parse_args()
    exe = os.path.join(args.build, "bench", "bench_list")
    rounds = []
    with tempfile.TemporaryDirectory() as work:
        os.chmod(work, 0o700)
        env = dict(os.environ, QT_QPA_PLATFORM=args.platform, QT_QPA_PLATFORMTHEME="", XDG_RUNTIME_DIR=work)
        xvfb = None
        if args.platform == "xcb":
            xvfb, display = start_xvfb(work, "2560x1600x24")
            if not display:
                print(json.dumps({"platform": args.platform, "rounds": [], "note": "no Xvfb"}))
                return 0
            env["DISPLAY"] = display
        try:
            for _ in range(max(1, args.rounds)):
                rounds.append(one_round(exe, env, args))
        finally:
            if xvfb:
                xvfb.terminate()
                xvfb.wait()
    print(json.dumps({"platform": args.platform, "rounds": rounds}))
    return 0


if __name__ == "__main__":
    sys.exit(main())
