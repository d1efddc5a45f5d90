#!/usr/bin/env python3
"""Turns the rounds of one benchmark run into one table of figures, ratios,
their spread and the targets (Markdown, so it can go into RESULTS.md as it
is).

    table.py [--list-rounds OFFSCREEN.json] [--xcb-rounds XCB.json]
             [--rowfile-rounds R.json] [--firstframe-rounds F.json]
             [--bigrowfile B.json] [--gbench PARSE_ONLY.json ...]

Every input holds rounds: in each round every figure was measured once, in
shuffled order. A ratio is taken within each round; the table shows the
median of those ratios and their spread (lowest to highest), and beside it
the medians of the two figures. A line whose input was not given shows
"not run"; a line whose figure is absent from its input shows "missing";
the 10 GB row-file lines show "not measured" while their program is not
there. The table reports; it never fails the run.
"""
import argparse
import json
import statistics
import sys

DEMO_STYLES = 7
SCALE_ROWS = (302, 1_000_000)
SCALE = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def load_json(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def gbench_medians(paths):
    """Median real time in milliseconds by benchmark name (Google Benchmark
    output with --benchmark_report_aggregates_only)."""
    medians = {}
    for path in paths:
        for b in load_json(path).get("benchmarks", []):
            if b.get("error_occurred"):
                continue
            name = b.get("run_name", b["name"]).removesuffix("/manual_time")
            kind = b.get("aggregate_name")
            if kind == "median" or (kind is None and name not in medians):
                medians[name] = b["real_time"] * SCALE[b.get("time_unit", "ns")]
    return medians


class Rounds:
    """Figures by name, one dict per round; None: the input was not given."""

    def __init__(self, rounds):
        self.rounds = rounds

    def given(self):
        return self.rounds is not None

    def values(self, key):
        return [r[key] for r in self.rounds or [] if r.get(key) is not None]

    def median(self, key):
        v = self.values(key)
        return statistics.median(v) if v else None

    def ratios(self, top, bottom):
        return [r[top] / r[bottom] for r in self.rounds or []
                if r.get(top) and r.get(bottom) and r[bottom] > 0]


class Table:
    def __init__(self):
        self.lines = []

    def line(self, figure, rounds, ours, base, ours_label, base_label, unit, target, better, invert=False):
        """ours / base within each round (base / ours with invert, for "N
        times faster"); better: "le" (must not exceed target) or "ge"."""
        goal = target_text(target, better)
        if not rounds.given():
            self.lines.append((figure, f"{ours_label}: -", f"{base_label}: -", "-", "-", goal, "not run"))
            return
        values = rounds.ratios(base, ours) if invert else rounds.ratios(ours, base)
        a, b = rounds.median(ours), rounds.median(base)
        if not values:
            self.lines.append((figure, fmt(a, unit, ours_label), fmt(b, unit, base_label), "-", "-", goal,
                               "missing"))
            return
        value = statistics.median(values)
        if target is None:
            result = "info"
        elif better == "ge":
            result = "pass" if value >= target else "FAIL"
        else:
            result = "pass" if value <= target else "FAIL"
        spread = f"{min(values):.2f}-{max(values):.2f} ({len(values)})"
        self.lines.append((figure, fmt(a, unit, ours_label), fmt(b, unit, base_label), f"{value:.2f}x", spread,
                           goal, result))

    def plain(self, figure, ours, base, ratio, spread, target, result):
        self.lines.append((figure, ours, base, ratio, spread, target, result))

    def markdown(self):
        head = ("Figure", "Ours", "Against", "Ratio", "Spread (rounds)", "Target", "Result")
        rows = [head, ("---",) * len(head)] + self.lines
        return "\n".join("| " + " | ".join(r) + " |" for r in rows)


def fmt(value, unit, label):
    if value is None:
        return f"{label}: -"
    if unit == "ms":
        text = f"{value:.3f} ms" if value < 10 else f"{value:.1f} ms"
    else:
        text = f"{value / 1024:.1f} MiB"
    return f"{label}: {text}"


def target_text(target, better):
    if target is None:
        return "-"
    return f">= {target:g}x faster" if better == "ge" else f"<= {target:g}x"


def add_rowfile_lines(t, r, parse_only):
    lines = r.median("rows")
    name = f"Row file of {lines:,.0f} lines" if lines else "Row file"
    t.line(f"{name}: first load until painted vs the streaming floor", r, "first_command_ms", "stream_ms",
           "first load", "stream+count", "ms", 1.5, "le")
    t.line(f"{name}: peak resident memory of the load the workbench makes (indexed) vs Python csv into a flat list", r, "rss_ours_kb",
           "rss_python_kb", "ours", "Python flat", "kb", 0.4, "le")
    t.line(f"{name}: peak resident memory of the whole file read into strings vs Python csv", r, "rss_strings_kb",
           "rss_python_kb", "ours", "Python flat", "kb", None, "info")
    t.line(f"{name}: load vs Python csv into a flat list, the pinned cores", r, "load_ms", "python_flat_ms",
           "load", "Python flat", "ms", 15, "ge", invert=True)
    t.line(f"{name}: the same on two of them", r, "two_load_ms", "two_python_flat_ms", "load", "Python flat",
           "ms", 10, "ge", invert=True)
    t.line(f"{name}: load vs streaming read + memchr line count", r, "load_ms", "stream_ms", "load",
           "stream+count", "ms", 2, "le")
    t.line("Row file: load vs Python csv into a list of lists", r, "load_ms", "python_nested_ms", "load",
           "Python lists", "ms", None, "ge", invert=True)
    t.line("Row file: load vs `wc -l` (a process, its start included)", r, "load_ms", "wc_ms", "load", "wc -l",
           "ms", None, "le")
    t.line("Row file: one load in a fresh process vs the floor in a fresh process", r, "fresh_load_ms",
           "fresh_stream_ms", "fresh load", "fresh floor", "ms", None, "le")
    t.line("Row file: first load until painted vs the floor in a fresh process", r, "first_command_ms",
           "fresh_stream_ms", "first load", "fresh floor", "ms", None, "le")
    t.line("Row file on two cores: load vs streaming read + memchr line count", r, "two_load_ms",
           "two_stream_ms", "load", "stream+count", "ms", None, "le")
    if parse_only is not None:
        t.plain("Row file: the parse alone, the bytes already in memory", fmt(parse_only, "ms", "parse alone"),
                "-", "-", "-", "-", "info")


# The 10 GB row-file figures: what the big-row-file program reports per
# round (see bench/run.sh), its key, the target and how it is compared.
BIG_ROW_FILE = (
    ("10 GB row file: first page painted", "first_page_ms", 200, "ms"),
    ("10 GB row file: whole index vs the streaming floor over the file", "index_over_stream", 1.5, "x"),
    ("10 GB row file: resident memory vs the file's size", "rss_over_file", 0.02, "x"),
    ("10 GB row file: redraw vs the same at 302 rows", "redraw_over_302", 1.1, "x"),
    ("10 GB row file: hover vs the same at 302 rows", "hover_over_302", 1.1, "x"),
    ("10 GB row file: Down vs the same at 302 rows", "down_over_302", 1.1, "x"),
    ("UTF-8 row file: whole index vs the streaming floor over the file", "utf8_index_over_stream", 1.5, "x"),
    ("Quoted-items row file: whole index vs the streaming floor over the file", "quoted_index_over_stream", 1.5, "x"),
)


def add_bigrowfile_lines(t, big):
    for figure, key, target, unit in BIG_ROW_FILE:
        goal = f"<= {target:g} {unit}" if unit == "ms" else f"<= {target:g}x"
        values = big.values(key) if big.given() else []
        if not values:
            why = "not measured" if not big.given() else "missing"
            t.plain(figure, "-", "-", "-", "-", goal, why)
            continue
        value = statistics.median(values)
        shown = f"{value:.1f} ms" if unit == "ms" else f"{value:.3f}x"
        t.plain(figure, shown, "-", shown, f"{min(values):.3g}-{max(values):.3g} ({len(values)})", goal,
                "pass" if value <= target else "FAIL")


def add_drawing_lines(t, o, x):
    for s in range(DEMO_STYLES):
        style = f"/style:{s}"
        t.line(f"Redraw 1920x1080, style {s}: into the image vs the QStaticText floor", o,
               "redraw/colorlist" + style, "redraw/floor" + style, "ColorList", "floor", "ms", 1.0, "le")
    for s in range(DEMO_STYLES):
        style = f"/style:{s}"
        t.line(f"Redraw, style {s}: on screen vs the floor drawn into an image and copied", o,
               "redraw/colorlist_screen" + style, "redraw/floor_screen" + style, "ColorList", "floor", "ms",
               1.0, "le")
    for s in range(DEMO_STYLES):
        style = f"/style:{s}"
        t.line(f"Redraw, style {s}: on screen vs the floor painted straight into the backing store", o,
               "redraw/colorlist_screen" + style, "redraw/floor_direct_screen" + style, "ColorList",
               "floor", "ms", 1.3, "le")
    for s in range(DEMO_STYLES):
        style = f"/style:{s}"
        t.line(f"Redraw, style {s}: on screen under xcb (Xvfb) vs QListView", x,
               "redraw/colorlist_screen" + style, "redraw/qlistview_screen" + style, "ColorList", "QListView",
               "ms", 1.0, "le")
    for s in range(DEMO_STYLES):
        style = f"/style:{s}"
        t.line(f"Redraw, style {s}: on screen, offscreen platform, vs QListView", o,
               "redraw/colorlist_screen" + style, "redraw/qlistview_screen" + style, "ColorList", "QListView",
               "ms", None, "le")
        t.line(f"Redraw, style {s}: into the image vs QTableView into an image", o, "redraw/colorlist" + style,
               "redraw/qtableview" + style, "ColorList", "QTableView", "ms", 0.5, "le")
    t.line("Redraw, page mixing bold/italic/underline vs one plain font", o, "redraw/colorlist/mixed_fonts",
           "redraw/colorlist/plain_font", "mixed", "plain", "ms", 1.2, "le")

    small, big = SCALE_ROWS
    for key, label in (("redraw", "redraw"), ("hover", "hover onto a new item"),
                       ("down_at_edge", "Down at the page edge")):
        t.line(f"Scale: {label}, {big:,} vs {small} rows", o, f"scale/{key}/rows:{big}",
               f"scale/{key}/rows:{small}", f"{big:,} rows", f"{small} rows", "ms", 1.1, "le")
    t.line("Keys: Down at the page edge vs one plain redraw", o, f"scale/down_at_edge/rows:{small}",
           f"scale/redraw/rows:{small}", "Down", "redraw", "ms", 1.2, "le")
    for rows in SCALE_ROWS:
        t.line(f"On screen, {rows:,} rows: redraw vs QListView redraw", o, f"scale/redraw_screen/rows:{rows}",
               f"scale/qlistview_redraw_screen/rows:{rows}", "ColorList", "QListView", "ms", None, "le")
        t.line(f"On screen, {rows:,} rows: Down at the page edge vs QListView one-row scroll", o,
               f"scale/down_at_edge_screen/rows:{rows}", f"scale/qlistview_scroll_screen/rows:{rows}",
               "ColorList", "QListView", "ms", 1.0, "le")
    jump = f"scale/jump_new_page/rows:{big}/iterations:200"
    t.line(f"On screen, {big:,} rows: jump to a never-drawn page vs QListView's jump", o, jump,
           f"scale/qlistview_jump_new_page/rows:{big}/iterations:200", "ColorList", "QListView", "ms", 0.8, "le")
    t.line(f"On screen, {big:,} rows: jump to a never-drawn page vs to a page drawn before", o, jump,
           f"scale/jump_seen_page/rows:{big}", "never drawn", "drawn before", "ms", 1.3, "le")


def add_firstframe_lines(t, f):
    for platform, shown in (("offscreen", "offscreen"), ("xcb", "under xcb (Xvfb)")):
        t.line(f"Workbench first painted frame, {shown}, from the process start, vs a minimal QListView program",
               f, f"{platform}_workbench_spawn_ms", f"{platform}_listview_spawn_ms", "workbench", "QListView",
               "ms", 1.5, "le")
        t.line(f"The same, {shown}, from the start of main", f, f"{platform}_workbench_main_ms",
               f"{platform}_listview_main_ms", "workbench", "QListView", "ms", 1.5, "le")


def rounds_of(path, key):
    if not path:
        return Rounds(None)
    data = load_json(path)
    return Rounds(data.get(key, []))


def build(args):
    t = Table()
    add_rowfile_lines(t, rounds_of(args.rowfile_rounds, "each"),
                      gbench_medians(args.gbench).get("rowfile/parse_only") if args.gbench else None)
    add_bigrowfile_lines(t, rounds_of(args.bigrowfile, "rounds"))
    add_drawing_lines(t, rounds_of(args.list_rounds, "rounds"), rounds_of(args.xcb_rounds, "rounds"))
    add_firstframe_lines(t, rounds_of(args.firstframe_rounds, "each"))
    return t


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--list-rounds")
    parser.add_argument("--xcb-rounds")
    parser.add_argument("--rowfile-rounds")
    parser.add_argument("--firstframe-rounds")
    parser.add_argument("--bigrowfile")
    parser.add_argument("--gbench", nargs="*", default=[])
    args = parser.parse_args()
    print(build(args).markdown())
    return 0


if __name__ == "__main__":
    sys.exit(main())
