// What one user action costs as the list grows: a redraw, one hover move onto
// another item and one Down key at the page edge, with the workbench's 302
// rows and with a million. Both lists show the same page (scrolled to the
// same group, in demo style 0), so any difference comes from the row count
// alone. The redraw and Down also with the paint to the window, against a
// QListView redrawing and scrolling one row on screen; and a jump to a page
// never drawn before, against the same jump of the QListView.
#include "ListBenchmarks.h"
#include "ListOnPicture.h"
#include "ListViewPeer.h"
#include "SampleRows.h"

#include "colorlist/engine/Style.h"

#include <QScrollBar>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>

using namespace colorlist;

namespace bench {
namespace {

constexpr int32_t SmallRows = 302;
constexpr int32_t BigRows = 1'000'000;
constexpr int32_t Style = 0;
// Away from the top, so that no first-group band is drawn, and low enough
// that a full page of the small list follows.
constexpr int32_t TopValue = 100;
// A point inside the first column, away from any column boundary.
constexpr int PointerX = 40;

// Made when first measured.
std::map<int32_t, std::unique_ptr<ListOnPicture>> lists_;
std::map<int32_t, std::unique_ptr<ListViewPeer>> peers_;

ListOnPicture& List(int32_t rows)
{
    auto& list = lists_[rows];
    if (!list)
        list = std::make_unique<ListOnPicture>(SampleRows(rows), FullHd);
    return *list;
}

ListViewPeer& Peer(int32_t rows)
{
    auto& peer = peers_[rows];
    if (!peer) {
        ListOnPicture& list = List(rows);
        list.ShowStyle(Style, TopValue);
        peer = std::make_unique<ListViewPeer>(list.Rows(), Separator, Style, list.Picture().font(),
                                              list.ItemHeight(), FullHd);
    }
    return *peer;
}

int32_t GroupRows()
{
    return KXGRID::StyleAt(Style).GridLineStep;
}

void Redraw(benchmark::State& state, int32_t rows)
{
    ListOnPicture& list = List(rows);
    list.ShowStyle(Style, TopValue);
    for (auto _ : state)
        list.RedrawIntoImage();
}

void RedrawOnScreen(benchmark::State& state, int32_t rows)
{
    ListOnPicture& list = List(rows);
    list.ShowStyle(Style, TopValue);
    const int64_t before = list.Paints();
    for (auto _ : state) {
        list.List().Refresh();
        list.RepaintPicture();
    }
    if (list.Paints() - before != state.iterations())
        state.SkipWithError("the picture box was not painted once per redraw");
}

void PeerRedrawOnScreen(benchmark::State& state, int32_t rows)
{
    ListViewPeer& peer = Peer(rows);
    peer.scrollTo(peer.model()->index(TopValue * GroupRows(), 0), QAbstractItemView::PositionAtTop);
    PaintPendingUpdates(peer.window());
    for (auto _ : state)
        peer.RedrawOnScreen();
}

// One row down and painted, as the view's own scrolling does it: the
// pixels moved, the new row painted. Scrolled back untimed now and then.
void PeerScrollOnScreen(benchmark::State& state, int32_t rows)
{
    using Clock = std::chrono::steady_clock;
    ListViewPeer& peer = Peer(rows);
    const int first = TopValue * GroupRows();
    peer.scrollTo(peer.model()->index(first, 0), QAbstractItemView::PositionAtTop);
    PaintPendingUpdates(peer.window());
    for (auto _ : state) {
        if (peer.TopRow() >= first + 64) {
            peer.scrollTo(peer.model()->index(first, 0), QAbstractItemView::PositionAtTop);
            PaintPendingUpdates(peer.window());
        }
        const int top = peer.TopRow();
        const int64_t paints = peer.Paints;
        const auto start = Clock::now();
        peer.ScrollOnScreen(1);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (peer.TopRow() != top + 1 || peer.Paints == paints) {
            state.SkipWithError("the list view did not scroll and paint one row");
            break;
        }
    }
}

// Pages far apart, each drawn for the first time: its texts never shaped.
// Every figure goes on from where it stopped, so no page is seen twice.
constexpr int32_t JumpPages = 2;

void JumpToNewPage(benchmark::State& state, int32_t rows)
{
    static int32_t next = 0;
    ListOnPicture& list = List(rows);
    list.ShowStyle(Style, TopValue);
    list.PaintPending();
    const int32_t page = list.ScrollBar().LargeChange();
    for (auto _ : state) {
        const int32_t value = 2 * TopValue + JumpPages * page * ++next;
        if (value > list.ScrollBar().Max()) {
            state.SkipWithError("no page left that was never drawn");
            break;
        }
        list.ScrollTo(value);
        list.PaintPending();
    }
}

// The same jump between two pages drawn before: their glyphs cached.
void JumpToSeenPage(benchmark::State& state, int32_t rows)
{
    ListOnPicture& list = List(rows);
    list.ShowStyle(Style, TopValue);
    list.PaintPending();
    const int32_t values[2] = {TopValue, TopValue + JumpPages * list.ScrollBar().LargeChange()};
    int64_t jumps = 0;
    for (auto _ : state) {
        list.ScrollTo(values[++jumps & 1]);
        list.PaintPending();
    }
}

void PeerJumpToNewPage(benchmark::State& state, int32_t rows)
{
    static int32_t next = 0;
    ListViewPeer& peer = Peer(rows);
    ListOnPicture& list = List(rows);
    const int32_t page = list.ScrollBar().LargeChange() * GroupRows();
    // Another stretch of the rows than the list's jumps visit.
    const int32_t offset = rows / 2;
    for (auto _ : state) {
        const int32_t top = offset + JumpPages * page * ++next;
        if (top + page >= rows) {
            state.SkipWithError("no page left that was never drawn");
            break;
        }
        peer.verticalScrollBar()->setValue(top);
        PaintPendingUpdates(peer.window());
    }
}

// Back and forth between two items, so that every move highlights anew:
// the old slot painted back, the new one painted highlighted.
void Hover(benchmark::State& state, int32_t rows)
{
    ListOnPicture& list = List(rows);
    list.ShowStyle(Style, TopValue);
    const int ys[2] = {list.SlotY(3), list.SlotY(5)};
    const int64_t before = list.MouseMoves;
    int64_t moves = 0;
    for (auto _ : state) {
        list.MoveMouseTo(PointerX, ys[moves++ & 1]);
        list.TakePixels();
    }
    if (list.MouseMoves - before != moves)
        state.SkipWithError("a hover move did not highlight a new item");
}

// The selection rests on the last whole slot, so every Down scrolls the list
// by one group, redraws it and highlights the new item there. Every so often
// the list is scrolled back, untimed, so that the page stays full.
void DownAtPageEdge(benchmark::State& state, int32_t rows, bool onScreen)
{
    using Clock = std::chrono::steady_clock;
    ListOnPicture& list = List(rows);
    list.ShowStyle(Style, TopValue);
    const int32_t edge = list.LastWholeSlot();
    const int32_t lastTop = std::min(TopValue + 64, SmallRows - edge - 2);
    if (lastTop <= TopValue) {
        state.SkipWithError("the surface holds more items than the small list has");
        return;
    }
    list.MoveMouseTo(PointerX, list.SlotY(edge));
    if (list.List().SelectedSlot() != edge) {
        state.SkipWithError("the pointer did not select the last whole slot");
        return;
    }
    for (auto _ : state) {
        if (list.ScrollBar().Value() >= lastTop)
            list.ScrollTo(TopValue);
        const int32_t value = list.ScrollBar().Value();
        const int64_t paints = list.Paints();
        const auto start = Clock::now();
        list.PressKey(Qt::Key_Down);
        if (onScreen)
            list.PaintPending();
        else
            list.TakePixels();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (list.ScrollBar().Value() != value + 1) {
            state.SkipWithError("Down at the page edge did not scroll one group");
            break;
        }
        if (onScreen && list.Paints() == paints) {
            state.SkipWithError("Down at the page edge was not painted");
            break;
        }
    }
}

} // namespace

void ReleaseScaleFixtures()
{
    peers_.clear();
    lists_.clear();
}

void RegisterScaleBenchmarks()
{
    // Only the big list has pages enough that every jump finds a new one.
    benchmark::RegisterBenchmark(("scale/jump_new_page/rows:" + std::to_string(BigRows)).c_str(), JumpToNewPage, BigRows)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(200);
    benchmark::RegisterBenchmark(("scale/jump_seen_page/rows:" + std::to_string(BigRows)).c_str(), JumpToSeenPage, BigRows)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("scale/qlistview_jump_new_page/rows:" + std::to_string(BigRows)).c_str(),
                                 PeerJumpToNewPage, BigRows)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(200);
    for (const int32_t rows : {SmallRows, BigRows}) {
        const std::string suffix = "/rows:" + std::to_string(rows);
        benchmark::RegisterBenchmark(("scale/redraw" + suffix).c_str(), Redraw, rows)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("scale/hover" + suffix).c_str(), Hover, rows)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("scale/down_at_edge" + suffix).c_str(), DownAtPageEdge, rows, false)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("scale/redraw_screen" + suffix).c_str(), RedrawOnScreen, rows)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("scale/down_at_edge_screen" + suffix).c_str(), DownAtPageEdge, rows, true)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("scale/qlistview_redraw_screen" + suffix).c_str(), PeerRedrawOnScreen, rows)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("scale/qlistview_scroll_screen" + suffix).c_str(), PeerScrollOnScreen, rows)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace bench
