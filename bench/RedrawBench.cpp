// A full redraw of the list (Refresh: clear, then draw into the persistent
// image) on a 1920x1080 picture box, in each demo style, into the image and
// painted to the window; side by side with the floor of the same pixels
// (into an image and to the window the same way), a QListView with its own
// delegate painting the same items to the window, and a QTableView rendering
// the same cells into an image. Also a page that mixes bold, italic and
// underline against the same page in one plain font.
#include "DrawingFloor.h"
#include "ListBenchmarks.h"
#include "ListOnPicture.h"
#include "ListViewPeer.h"
#include "SampleRows.h"
#include "TableViewPeer.h"

#include "colorlist/engine/Style.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

using namespace colorlist;

namespace bench {
namespace {

// The rows the workbench starts with.
constexpr int32_t SampleRowCount = 302;

// Made when first measured.
std::unique_ptr<ListOnPicture> page_;
// These arrays are indexed by demo style, so the functions that use them need a StyleIndex from 0
// to DemoStyleCount - 1.
std::array<std::unique_ptr<TableViewPeer>, DemoStyleCount> peers_;
std::array<std::unique_ptr<ListViewPeer>, DemoStyleCount> listViews_;
std::array<std::unique_ptr<DrawingFloor>, DemoStyleCount> floors_;
std::array<std::unique_ptr<FloorWidget>, DemoStyleCount> floorWidgets_;
std::array<std::unique_ptr<DirectFloorWidget>, DemoStyleCount> directFloors_;

// The measurements of this file share this one list. Its current style is whatever the last
// ShowStyle set, so each user sets its own style first.
ListOnPicture& Page()
{
    if (!page_)
        page_ = std::make_unique<ListOnPicture>(SampleRows(SampleRowCount), FullHd);
    return *page_;
}

// Each view holds its own model of the rows.
TableViewPeer& Peer(int32_t StyleIndex)
{
    auto& peer = peers_[StyleIndex];
    if (!peer) {
        ListOnPicture& page = Page();
        // ItemHeight belongs to the current style, so the style is shown before the peer is given
        // its sizes. This leaves the page on that style for whoever comes next.
        page.ShowStyle(StyleIndex, 0);
        // The peer takes over the page's font, item height and image format, so that both draw
        // items of the same height into the same kind of pixels.
        peer = std::make_unique<TableViewPeer>(page.Rows(), Separator, StyleIndex,
                                               page.Picture().font(), page.ItemHeight(), FullHd,
                                               page.Picture().PersistentImage().format());
    }
    return *peer;
}

ListViewPeer& ListView(int32_t StyleIndex)
{
    auto& peer = listViews_[StyleIndex];
    if (!peer) {
        ListOnPicture& page = Page();
        page.ShowStyle(StyleIndex, 0);
        // The view's model refers to page.Rows() without a copy, so page_ must outlive this peer.
        peer = std::make_unique<ListViewPeer>(page.Rows(), Separator, StyleIndex, page.Picture().font(),
                                              page.ItemHeight(), FullHd);
    }
    return *peer;
}

// Makes the floor from the page at scroll value 0, once per style. FloorRedraw and both floor
// widgets share it.
DrawingFloor& Floor(int32_t StyleIndex)
{
    auto& floor = floors_[StyleIndex];
    if (!floor) {
        ListOnPicture& page = Page();
        page.ShowStyle(StyleIndex, 0);
        floor = std::make_unique<DrawingFloor>(page.Picture(), page.Rows(), Separator, StyleIndex, 0);
    }
    return *floor;
}

FloorWidget& OnScreenFloor(int32_t StyleIndex)
{
    auto& widget = floorWidgets_[StyleIndex];
    if (!widget) {
        widget = std::make_unique<FloorWidget>(Floor(StyleIndex), FullHd);
        // Shown here, before the caller's timed loop, so that setting up the window stays out of
        // the figures.
        widget->show();
        QApplication::processEvents();
    }
    return *widget;
}

DirectFloorWidget& DirectFloor(int32_t StyleIndex)
{
    auto& widget = directFloors_[StyleIndex];
    if (!widget) {
        widget = std::make_unique<DirectFloorWidget>(Floor(StyleIndex), FullHd);
        widget->show();
        QApplication::processEvents();
    }
    return *widget;
}

int VisibleItems(ListOnPicture& page)
{
    // 1080 / 32 gives 33 whole items, and the one cut off at the bottom makes 34.
    return page.Picture().height() / page.ItemHeight() + 1;
}

// The style is set before the loop, so the time covers Refresh and the drawing of the kept image
// but not the change of style.
void ColorListRedraw(benchmark::State& state, int32_t StyleIndex)
{
    ListOnPicture& page = Page();
    page.ShowStyle(StyleIndex, 0);
    for (auto _ : state)
        page.RedrawIntoImage();
    state.counters["items"] = VisibleItems(page);
}

void ColorListRedrawOnScreen(benchmark::State& state, int32_t StyleIndex)
{
    ListOnPicture& page = Page();
    page.ShowStyle(StyleIndex, 0);
    // Read after ShowStyle, so that paints made during the change of style are not counted.
    const int64_t before = page.Paints();
    for (auto _ : state) {
        page.List().Refresh();
        page.RepaintPicture();
    }
    // One repaint must give one paint. A hidden picture box would give none and an extra pass
    // would give more, and either way the time would not be that of one redraw.
    if (page.Paints() - before != state.iterations())
        state.SkipWithError("the picture box was not painted once per redraw");
}

void FloorRedraw(benchmark::State& state, int32_t StyleIndex)
{
    DrawingFloor& floor = Floor(StyleIndex);
    // One image serves all passes, so its allocation stays out of the time.
    QImage image = floor.NewImage();
    for (auto _ : state)
        floor.Draw(image);
    state.counters["texts"] = floor.Texts();
}

void FloorRedrawOnScreen(benchmark::State& state, int32_t StyleIndex)
{
    FloorWidget& widget = OnScreenFloor(StyleIndex);
    for (auto _ : state)
        widget.RedrawOnScreen();
}

void DirectFloorRedrawOnScreen(benchmark::State& state, int32_t StyleIndex)
{
    DirectFloorWidget& widget = DirectFloor(StyleIndex);
    for (auto _ : state)
        widget.RedrawOnScreen();
}

void ListViewRedrawOnScreen(benchmark::State& state, int32_t StyleIndex)
{
    ListViewPeer& peer = ListView(StyleIndex);
    const int64_t before = peer.Paints;
    for (auto _ : state)
        peer.RedrawOnScreen();
    // The same check as in ColorListRedrawOnScreen, with the counter the view raises in its
    // paintEvent.
    if (peer.Paints - before != state.iterations())
        state.SkipWithError("the list view was not painted once per redraw");
}

void TableViewRedraw(benchmark::State& state, int32_t StyleIndex)
{
    TableViewPeer& peer = Peer(StyleIndex);
    for (auto _ : state)
        peer.Render();
    state.counters["items"] = peer.VisibleRows();
}

// Five columns on one line, each in its own colour; mixed gives each column
// another combination of bold, italic and underline, plain none at all.
int32_t AddFontStyle(bool mixed)
{
    struct Look {
        KXGRID::Color color;
        int16_t bold, italic, underline;
    };
    constexpr int16_t On = KXGRID::True16;
    static constexpr std::array<Look, 5> looks{{
        {0x000080, On, 0, 0},
        {0xFF0000, 0, On, 0},
        {0x008000, 0, 0, On},
        {0x808000, On, On, 0},
        {0x800080, On, On, On},
    }};
    // SetStyleColors and SetColumnStyle take no style index, so they must follow the AddStyle they
    // belong to, with no other style added in between.
    const int32_t index = KXGRID::AddStyle(1, uint8_t(looks.size()));
    KXGRID::SetStyleColors(0xFFFFFF, 0x00FF00, 0xFFFF00, 0x808080, 0xC0C0C0);
    for (size_t c = 0; c < looks.size(); ++c) {
        const Look& l = looks[c];
        // The plain style keeps the columns and colours and drops the three font flags, so the two
        // styles differ in fonts alone.
        KXGRID::SetColumnStyle(uint8_t(c), 0, l.color, mixed ? l.bold : int16_t(0),
                               mixed ? l.italic : int16_t(0), mixed ? l.underline : int16_t(0),
                               " ", " ", 0, 0);
    }
    return index;
}

} // namespace

int CheckFloorAgainstList()
{
    int failures = 0;
    for (int32_t s = 0; s < DemoStyleCount; ++s) {
        ListOnPicture& page = Page();
        page.ShowStyle(s, 0);
        page.List().Refresh();
        // The list's image and both floor pictures are brought to RGB32, so that a mere difference
        // in image format does not count as a different pixel.
        const QImage list = page.Picture().PersistentImage().convertToFormat(QImage::Format_RGB32);
        DrawingFloor floor(page.Picture(), page.Rows(), Separator, s, 0);
        QImage drawn = floor.NewImage();
        floor.Draw(drawn);
        drawn = drawn.convertToFormat(QImage::Format_RGB32);
        // And painted straight to a widget, as into the backing store.
        DirectFloorWidget direct(floor, page.Picture().size());
        const QImage painted = direct.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // -1 marks a grab of another size. Its pixels are not compared, as the coordinates could
        // fall outside it, and since -1 is not 0 the style still fails.
        int differences = 0, directDifferences = painted.size() == list.size() ? 0 : -1;
        for (int y = 0; y < list.height(); ++y)
            for (int x = 0; x < list.width(); ++x) {
                differences += list.pixel(x, y) != drawn.pixel(x, y);
                if (directDifferences >= 0)
                    directDifferences += list.pixel(x, y) != painted.pixel(x, y);
            }
        std::printf("style %d: %d texts, %d pixels differ, %d painted straight\n", s, floor.Texts(), differences,
                    directDifferences);
        // A style counts once however many pixels differ: 3 in the image and 5 painted straight
        // add 1. A floor without texts also fails, because two blank pictures would match.
        failures += differences != 0 || directDifferences != 0 || floor.Texts() == 0;
    }
    return failures;
}

// Frees users before what they were made from: the floor widgets before the floors, and the floors
// and peers before the page, whose rows the list views still refer to. A fixture that was not made
// is null, and its reset does nothing.
void ReleaseRedrawFixtures()
{
    for (auto& widget : floorWidgets_)
        widget.reset();
    for (auto& widget : directFloors_)
        widget.reset();
    for (auto& floor : floors_)
        floor.reset();
    for (auto& peer : listViews_)
        peer.reset();
    for (auto& peer : peers_)
        peer.reset();
    page_.reset();
}

// Registers names and arguments alone; the fixtures are made when a benchmark first runs, so a
// filtered run builds just what it measures. The demo styles must exist by then, as indices 0 to 6
// are passed on without a check.
void RegisterRedrawBenchmarks()
{
    for (int32_t s = 0; s < DemoStyleCount; ++s) {
        const std::string style = "/style:" + std::to_string(s);
        benchmark::RegisterBenchmark(("redraw/colorlist" + style).c_str(), ColorListRedraw, s)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("redraw/qtableview" + style).c_str(), TableViewRedraw, s)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("redraw/floor" + style).c_str(), FloorRedraw, s)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("redraw/colorlist_screen" + style).c_str(), ColorListRedrawOnScreen, s)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("redraw/floor_screen" + style).c_str(), FloorRedrawOnScreen, s)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("redraw/floor_direct_screen" + style).c_str(), DirectFloorRedrawOnScreen, s)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("redraw/qlistview_screen" + style).c_str(), ListViewRedrawOnScreen, s)
            ->Unit(benchmark::kMillisecond);
    }
    // These two indices go to ColorListRedraw, which uses the shared page and none of the arrays
    // sized for the demo styles.
    const int32_t mixed = AddFontStyle(true);
    const int32_t plain = AddFontStyle(false);
    benchmark::RegisterBenchmark("redraw/colorlist/mixed_fonts", ColorListRedraw, mixed)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("redraw/colorlist/plain_font", ColorListRedraw, plain)
        ->Unit(benchmark::kMillisecond);
}

} // namespace bench
