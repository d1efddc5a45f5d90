#!/usr/bin/env python3
"""The first painted frame of the workbench against a minimal QListView
program, in paired rounds: in every round each program is started once per
platform, in shuffled order, and the ratio is taken within the round.

    firstframe_rounds.py BUILD_DIR [--rounds N] [--no-xcb]

Each start is timed twice: from the spawn of the process until it reports
its first frame (what the user waits for: loading the libraries included),
and inside the process from the start of main. Both programs report the
moment the window's paint and flush that first showed their list is done
(bench/FirstFrame.h). Under xcb the programs run
on a private Xvfb started here (skipped when Xvfb is missing). Prints one
JSON object: per round the figures, their medians and the medians of the
per-round ratios with their spread.
"""
import argparse
import json
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

from private_xvfb import start_xvfb

PROGRAMS = {"workbench": "bench_first_frame_workbench", "listview": "bench_first_frame_listview"}


def one_start(exe, env):
    started = time.perf_counter()
    proc = subprocess.Popen([exe], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, text=True)
    line = proc.stdout.readline()
    spawned_ms = (time.perf_counter() - started) * 1000.0
    proc.stdout.close()
    if proc.wait() != 0 or not line:
        raise RuntimeError(f"{exe} failed")
    return spawned_ms, json.loads(line)["from_main_ms"]


def summary(values):
    return {"median": statistics.median(values), "min": min(values), "max": max(values)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--no-xcb", action="store_true")
    args = parser.parse_args()
    exes = {k: os.path.join(args.build, "bench", v) for k, v in PROGRAMS.items()}
    # The workbench loads the component's translation from the build folder
    # at start, as a user's start does; without it the start is a little
    # shorter than theirs.
    translated = os.path.exists(os.path.join(args.build, "translations", "colorlist_ru.qm"))
    if not translated:
        print("firstframe_rounds: the component's translation is not built (target colorlist_translations);"
              " the workbench starts without it", file=sys.stderr)
    base = dict(os.environ, QT_QPA_PLATFORMTHEME="")
    base.pop("XDG_RUNTIME_DIR", None)
    platforms = {"offscreen": dict(base, QT_QPA_PLATFORM="offscreen")}
    with tempfile.TemporaryDirectory() as work:
        base["XDG_RUNTIME_DIR"] = work
        os.chmod(work, 0o700)
        for env in platforms.values():
            env["XDG_RUNTIME_DIR"] = work
        xvfb, display = (None, None) if args.no_xcb else start_xvfb(work, "1024x768x24")
        if display:
            platforms["xcb"] = dict(base, QT_QPA_PLATFORM="xcb", DISPLAY=display)
        try:
            # A first start of each, not counted: the page cache and the
            # font cache as a user's second start finds them.
            for env in platforms.values():
                for exe in exes.values():
                    one_start(exe, env)
            rounds = []
            for _ in range(max(1, args.rounds)):
                runs = [(p, k) for p in platforms for k in exes]
                random.shuffle(runs)
                r = {}
                for platform, kind in runs:
                    spawned, in_main = one_start(exes[kind], platforms[platform])
                    r[f"{platform}_{kind}_spawn_ms"] = spawned
                    r[f"{platform}_{kind}_main_ms"] = in_main
                rounds.append(r)
        finally:
            if xvfb:
                xvfb.terminate()
                xvfb.wait()
    figures = {k: summary([r[k] for r in rounds]) for k in rounds[0]}
    ratios = {}
    for platform in platforms:
        for clock in ("spawn", "main"):
            values = [r[f"{platform}_workbench_{clock}_ms"] / r[f"{platform}_listview_{clock}_ms"] for r in rounds]
            ratios[f"{platform}_{clock}"] = summary(values)
    print(json.dumps({"rounds": len(rounds), "platforms": list(platforms), "component_translation": translated,
                      "figures": figures,
                      "ratios": ratios, "each": rounds}))
    return 0


if __name__ == "__main__":
    sys.exit(main())
