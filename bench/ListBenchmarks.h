// The benchmarks of the list on a real picture box: registered from main,
// once the QApplication and the workbench's demo styles exist.
#pragma once

#include <QSize>

namespace bench {

// The surface every list benchmark draws on.
inline const QSize FullHd(1920, 1080);
inline constexpr int DemoStyleCount = 7;

// Each demo style against the QTableView peer; a page of mixed font styles
// against the same page in one plain font.
void RegisterRedrawBenchmarks();
// Redraw, hover and Down at the page edge with few rows and with very many;
// Down at the page edge is also set against one plain redraw.
void RegisterScaleBenchmarks();

// Draws every demo style with the list and with the floor and prints how
// many pixels differ; returns the number of styles that differ.
int CheckFloorAgainstList();

// The widgets the benchmarks made, gone before the QApplication is.
void ReleaseRedrawFixtures();
void ReleaseScaleFixtures();

} // namespace bench
