#!/usr/bin/env python3
"""Turns the JSON output of one benchmark run into one table of figures,
ratios and targets (Markdown, so it can go into RESULTS.md as it is).

    table.py --gbench A.json [B.json ...] --rowfile-rounds R.json

Google Benchmark files hold the medians of the repetitions
(--benchmark_report_aggregates_only); a figure missing from the input shows
as "-" and its line as "missing", so a partial run still prints a table.
The row-file lines come from bench/rowfile_rounds.py: their ratios are the
medians of the ratios taken within each round.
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

    def given(self, figure, ours, base, ours_label, base_label, unit, value, target, better):
        """A line whose ratio was worked out elsewhere (a median of ratios)."""
        if value is None:
            self.lines.append((figure, fmt(ours, unit, ours_label), fmt(base, unit, base_label),
                               "-", target_text(target, better) if target else "-", "missing"))
            return
        if target is None:
            result = "info"
        elif better == "ge":
            result = "pass" if value >= target else "FAIL"
        else:
            result = "pass" if value <= target else "FAIL"
        self.lines.append((figure, fmt(ours, unit, ours_label), fmt(base, unit, base_label),
                           f"{value:.2f}x", target_text(target, better) if target else "-", result))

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


def add_rowfile_lines(t, m, r, parse_only):
    """The row-file lines: m the medians of the figures, r the medians of the ratios."""
    lines = m.get("rows")
    name = f"Row file of {lines:,.0f} lines" if lines else "Row file"
    t.given(f"{name}: load vs Python csv into a flat list", m.get("load_ms"), m.get("python_flat_ms"),
            "load", "Python flat", "ms", r.get("python_flat_over_load"), 15, "ge")
    t.given("Row file: load vs Python csv into a list of lists", m.get("load_ms"), m.get("python_nested_ms"),
            "load", "Python lists", "ms", r.get("python_nested_over_load"), None, "ge")
    t.given("Row file: load vs streaming read + memchr line count", m.get("load_ms"), m.get("stream_ms"),
            "load", "stream+count", "ms", r.get("load_over_stream"), 2, "le")
    t.given("Row file: load vs `wc -l` (a process, its start included)", m.get("load_ms"), m.get("wc_ms"),
            "load", "wc -l", "ms", r.get("load_over_wc"), None, "le")
    t.given("Row file: peak memory of one load vs Python's flat list", m.get("rss_ours_kb"),
            m.get("rss_python_kb"), "ours", "Python flat", "kb", r.get("rss_ours_over_python"), 0.7, "le")
    t.given("Row file: one load in a fresh process vs the floor in a fresh process", m.get("fresh_load_ms"),
            m.get("fresh_stream_ms"), "fresh load", "fresh floor", "ms",
            r.get("fresh_load_over_fresh_stream"), None, "le")
    t.given("Row file: first load in the workbench, command to painted, vs the streaming floor",
            m.get("first_command_ms"), m.get("stream_ms"), "first load", "stream+count", "ms",
            r.get("first_command_over_stream"), 3, "le")
    t.given("Row file: the same first load vs the floor in a fresh process", m.get("first_command_ms"),
            m.get("fresh_stream_ms"), "first load", "fresh floor", "ms",
            r.get("first_command_over_fresh_stream"), None, "le")
    t.given("Row file on two cores (taskset -c 0,1): load vs Python csv into a flat list",
            m.get("two_load_ms"), m.get("two_python_flat_ms"), "load", "Python flat", "ms",
            r.get("two_python_flat_over_two_load"), 10, "ge")
    t.given("Row file on two cores: load vs streaming read + memchr line count", m.get("two_load_ms"),
            m.get("two_stream_ms"), "load", "stream+count", "ms", r.get("two_load_over_two_stream"), None, "le")
    t.info("Row file: the parse alone, the bytes already in memory", parse_only, m.get("stream_ms"),
           "parse alone", "stream+count", "ms")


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

    rounds = load_json(args.rowfile_rounds) if args.rowfile_rounds else {}
    add_rowfile_lines(t, rounds.get("medians", {}), rounds.get("ratios", {}), get("rowfile/parse_only"))
    return t


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--gbench", nargs="*", default=[])
    parser.add_argument("--rowfile-rounds")
    args = parser.parse_args()
    print(build(args).markdown())
    return 0


if __name__ == "__main__":
    sys.exit(main())
