#!/usr/bin/env python3
"""Turns the JSON output of one benchmark run into one table of figures,
ratios and targets (Markdown, so it can go into RESULTS.md as it is).

    table.py --gbench A.json [B.json ...] --python-csv P.json \
             --rss-ours R.json --rss-python Q.json

Google Benchmark files hold the medians of the repetitions
(--benchmark_report_aggregates_only); a figure missing from the input shows
as "-" and its line as "missing", so a partial run still prints a table.
The table reports; it never fails the run.
"""
import argparse
import json
import sys

DEMO_STYLES = 7
SCALE_ROWS = (302, 1_000_000)


def load_json(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def to_ms(value, unit):
    return value * {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[unit]


def gbench_medians(paths):
    """Median real time in milliseconds by benchmark name."""
    medians = {}
    for path in paths:
        for b in load_json(path).get("benchmarks", []):
            if b.get("error_occurred"):
                continue
            name = b.get("run_name", b["name"])
            # Manually timed benchmarks carry a suffix that names no figure.
            name = name.removesuffix("/manual_time")
            kind = b.get("aggregate_name")
            # A run of one repetition has no aggregates: its single figure is its median.
            if kind == "median" or (kind is None and name not in medians):
                medians[name] = to_ms(b["real_time"], b.get("time_unit", "ns"))
    return medians


class Table:
    def __init__(self):
        self.lines = []

    def ratio(self, figure, ours, base, ours_label, base_label, unit, target, better):
        """ratio = ours / base; better is "le" (ratio must not exceed target)
        or "ge" (base / ours must reach target, for "N times faster")."""
        if ours is None or base is None or base <= 0 or ours <= 0:
            self.lines.append((figure, fmt(ours, unit, ours_label), fmt(base, unit, base_label),
                               "-", target_text(target, better), "missing"))
            return
        if better == "ge":
            value = base / ours
            ok = value >= target
        else:
            value = ours / base
            ok = value <= target
        self.lines.append((figure, fmt(ours, unit, ours_label), fmt(base, unit, base_label),
                           f"{value:.2f}x", target_text(target, better), "pass" if ok else "FAIL"))

    def info(self, figure, ours, base, ours_label, base_label, unit):
        """A figure shown beside another for what it tells, with no target."""
        value = f"{ours / base:.2f}x" if ours and base and base > 0 else "-"
        self.lines.append((figure, fmt(ours, unit, ours_label), fmt(base, unit, base_label),
                           value, "-", "info" if ours is not None else "missing"))

    def markdown(self):
        head = ("Figure", "Ours", "Against", "Ratio", "Target", "Result")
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
    return f">= {target:g}x faster" if better == "ge" else f"<= {target:g}x"


def build(args):
    medians = gbench_medians(args.gbench)
    t = Table()
    get = medians.get

    for s in range(DEMO_STYLES):
        t.ratio(f"Redraw 1920x1080, demo style {s}: into the image vs the floor",
                get(f"redraw/colorlist/style:{s}"), get(f"redraw/floor/style:{s}"),
                "ColorList", "floor", "ms", 1.0, "le")
        t.ratio(f"Redraw 1920x1080, demo style {s}: on screen vs the floor on screen",
                get(f"redraw/colorlist_screen/style:{s}"), get(f"redraw/floor_screen/style:{s}"),
                "ColorList", "floor", "ms", 1.0, "le")
        t.ratio(f"Redraw 1920x1080, demo style {s}: on screen vs QListView on screen",
                get(f"redraw/colorlist_screen/style:{s}"), get(f"redraw/qlistview_screen/style:{s}"),
                "ColorList", "QListView", "ms", 0.5, "le")
        t.ratio(f"Redraw 1920x1080, demo style {s}: into the image vs QTableView into an image",
                get(f"redraw/colorlist/style:{s}"), get(f"redraw/qtableview/style:{s}"),
                "ColorList", "QTableView", "ms", 0.5, "le")
    t.ratio("Redraw, page mixing bold/italic/underline vs one plain font",
            get("redraw/colorlist/mixed_fonts"), get("redraw/colorlist/plain_font"),
            "mixed", "plain", "ms", 1.2, "le")

    small, big = SCALE_ROWS
    for key, label in (("redraw", "redraw"), ("hover", "hover onto a new item"),
                       ("down_at_edge", "Down at the page edge")):
        t.ratio(f"Scale: {label}, {big:,} vs {small} rows",
                get(f"scale/{key}/rows:{big}"), get(f"scale/{key}/rows:{small}"),
                f"{big:,} rows", f"{small} rows", "ms", 1.1, "le")

    t.ratio("Keys: Down at the page edge vs one plain redraw",
            get(f"scale/down_at_edge/rows:{small}"), get(f"scale/redraw/rows:{small}"),
            "Down", "redraw", "ms", 1.2, "le")

    for rows in SCALE_ROWS:
        t.ratio(f"On screen, {rows:,} rows: redraw vs QListView redraw",
                get(f"scale/redraw_screen/rows:{rows}"), get(f"scale/qlistview_redraw_screen/rows:{rows}"),
                "ColorList", "QListView", "ms", 0.5, "le")
        t.ratio(f"On screen, {rows:,} rows: Down at the page edge vs QListView one-row scroll",
                get(f"scale/down_at_edge_screen/rows:{rows}"), get(f"scale/qlistview_scroll_screen/rows:{rows}"),
                "ColorList", "QListView", "ms", 1.0, "le")
    jump = get(f"scale/jump_new_page/rows:{big}/iterations:200")
    t.ratio(f"On screen, {big:,} rows: jump to a never-drawn page vs QListView's jump",
            jump, get(f"scale/qlistview_jump_new_page/rows:{big}/iterations:200"),
            "ColorList", "QListView", "ms", 0.8, "le")
    t.ratio(f"On screen, {big:,} rows: jump to a never-drawn page vs to a page drawn before",
            jump, get(f"scale/jump_seen_page/rows:{big}"),
            "never drawn", "drawn before", "ms", 1.3, "le")

    python = load_json(args.python_csv) if args.python_csv else {}
    parse = get("rowfile/parse")
    lines = python.get("rows")
    t.ratio(f"Row file of {lines:,} lines: RowFile::Parse vs Python csv" if lines else
            "Row file: RowFile::Parse vs Python csv",
            parse, python.get("median_ms"), "Parse", "Python csv", "ms", 15, "ge")
    t.ratio("Row file: RowFile::Parse vs reading the file and counting lines",
            parse, get("rowfile/read_count"), "Parse", "read+count", "ms", 4, "le")
    t.info("Row file: RowFile::Parse alone, the bytes already in memory",
           get("rowfile/parse_only"), get("rowfile/read_count"), "Parse alone", "read+count", "ms")

    rss_ours = load_json(args.rss_ours).get("max_rss_kb") if args.rss_ours else None
    rss_python = load_json(args.rss_python).get("max_rss_kb") if args.rss_python else None
    t.ratio("Row file: peak memory of the load vs Python csv",
            rss_ours, rss_python, "ours", "Python", "kb", 0.75, "le")
    return t


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--gbench", nargs="*", default=[])
    parser.add_argument("--python-csv")
    parser.add_argument("--rss-ours")
    parser.add_argument("--rss-python")
    args = parser.parse_args()
    print(build(args).markdown())
    return 0


if __name__ == "__main__":
    sys.exit(main())
