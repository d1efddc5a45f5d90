/*
 * Keeps what is drawn in memory so that tests can read it back. The surface stores its print
 * position in pixels and converts through unit() at its interface, so callers may work in twips or
 * pixels. Lines, boxes and clearing reach the screen grid, and the persistent image too while
 * autoRedraw is on; texts become run records. The scroll bar funnels value changes through one
 * clamping step that raises the change event. The printer collects operations per job, and NewPage
 * has to open a job before its output counts.
 */
#include "FakeSurface.h"

#include "colorlist/engine/Rounding.h"
#include "colorlist/engine/Wheel.h"

#include <algorithm>
#include <cmath>

using namespace colorlist;

namespace fakes {

namespace {

// Saturating: a tab stop near the 32-bit limit puts its lines far off the
// grid, and converting such a position to int must not overflow.
int Px(float v) { return KXGRID::RoundToInt32(double(v)); }

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte character
// counts once.
size_t CodePoints(std::string_view text)
{
    return size_t(std::count_if(text.begin(), text.end(),
                                [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

// Walks the text one code point at a time, since a tab's width depends on where it starts. From x
// = 0, "ab\tc" goes to 14, then 56, then 63. A tab met exactly at 56 still advances, to 112.
float TextEndX(float x, const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '\t') {
            x = std::floor(x / TabWidth) * TabWidth + TabWidth;
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < text.size() && (static_cast<unsigned char>(text[j]) & 0xC0) == 0x80)
            ++j;
        x += CharWidth;
        i = j;
    }
    return x;
}

// Both grids start as 0, not as backColor; they take the background colour at the first Cls or
// Resize.
FakeSurface::FakeSurface(int w, int h)
    : width(w), height(h), screen(size_t(w) * size_t(h), 0), image(size_t(w) * size_t(h), 0)
{
}

FakeSurface::~FakeSurface()
{
    Relink(events, nullptr);
    // The hook is given back only if this window is the one registered, so destroying one surface
    // leaves another's hook in place.
    if (KXGRID::ListWnd == hWnd())
        KXGRID::UnhookList(hWnd());
    if (KXGRID::ScrollWnd == hWnd())
        KXGRID::UnhookScroll(hWnd());
}

float FakeSurface::ScaleWidth() const { return float(width) * unit(); }
float FakeSurface::ScaleHeight() const { return float(height) * unit(); }

// An empty text still measures one line; "a\nb" gives 26 pixels, or 390 in twips mode.
float FakeSurface::TextHeight(std::string_view text) const
{
    size_t lines = 1 + size_t(std::count(text.begin(), text.end(), '\n'));
    return float(lines * TextLineHeight) * unit();
}

float FakeSurface::CurrentX() const { return x_ * unit(); }
void FakeSurface::CurrentX(float x) { x_ = x / unit(); }
float FakeSurface::CurrentY() const { return y_ * unit(); }
void FakeSurface::CurrentY(float y) { y_ = y / unit(); }

void FakeSurface::Print(std::string_view text)
{
    TextRun run;
    run.x = x_;
    run.y = y_;
    run.text = std::string(text);
    run.endX = TextEndX(x_, run.text);
    run.color = foreColor;
    run.bold = bold;
    run.italic = italic;
    run.underline = underline;
    run.autoRedraw = autoRedraw;
    x_ = run.endX;
    runs.push_back(std::move(run));
}

void FakeSurface::NewLine()
{
    x_ = 0;
    y_ += float(TextLineHeight);
}

void FakeSurface::plot(int x, int y, KXGRID::Color color)
{
    // The grids are flat arrays, so an x beyond the width would otherwise land in a neighbouring
    // row.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    screen[index(x, y)] = color;
    if (autoRedraw)
        image[index(x, y)] = color;
}

void FakeSurface::Line(float x1, float y1, float x2, float y2, KXGRID::Color color)
{
    int ax = Px(x1 / unit()), ay = Px(y1 / unit()), bx = Px(x2 / unit()), by = Px(y2 / unit());
    // The engine draws only straight horizontal and vertical lines; those are
    // clipped to the grid first, so far-off end points cost nothing.
    if (ax == bx || ay == by) {
        // Ordering the ends lets one pair of loops serve both directions and a single point; both
        // ends are drawn.
        if (ax > bx) std::swap(ax, bx);
        if (ay > by) std::swap(ay, by);
        for (int y = std::max(ay, 0); y <= std::min(by, height - 1); ++y)
            for (int x = std::max(ax, 0); x <= std::min(bx, width - 1); ++x)
                plot(x, y, color);
        return;
    }
    // Bresenham, both end points included.
    int dx = std::abs(bx - ax), dy = -std::abs(by - ay);
    int sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
    // dy is held negative, so err balances the two axes. From (0,0) to (2,1) err starts at 1 and
    // the pixels are (0,0), (1,1) and (2,1).
    int err = dx + dy;
    for (;;) {
        plot(ax, ay, color);
        if (ax == bx && ay == by)
            break;
        int e2 = 2 * err;
        if (e2 >= dy) { err += dy; ax += sx; }
        if (e2 <= dx) { err += dx; ay += sy; }
    }
}

void FakeSurface::FilledBox(float x1, float y1, float x2, float y2, KXGRID::Color color)
{
    int ax = Px(x1 / unit()), ay = Px(y1 / unit()), bx = Px(x2 / unit()), by = Px(y2 / unit());
    if (ax > bx) std::swap(ax, bx);
    if (ay > by) std::swap(ay, by);
    // A box wholly off the grid ends up with its start past its end, and the loops draw nothing.
    ax = std::max(ax, 0);
    ay = std::max(ay, 0);
    bx = std::min(bx, width - 1);
    by = std::min(by, height - 1);
    for (int y = ay; y <= by; ++y)
        for (int x = ax; x <= bx; ++x)
            plot(x, y, color);
}

// Clears pixels and homes the print position; the recorded runs stay until ClearRecords.
void FakeSurface::Cls()
{
    ++clsCount;
    std::fill(screen.begin(), screen.end(), backColor);
    if (autoRedraw)
        std::fill(image.begin(), image.end(), backColor);
    x_ = y_ = 0;
}

void FakeSurface::AutoRedraw(bool on)
{
    // Turning it back on shows the persistent image again.
    if (on && !autoRedraw)
        screen = image;
    autoRedraw = on;
}

void FakeSurface::SendKeyDown(int16_t keyCode)
{
    if (events)
        events->OnKeyDown(keyCode, 0);
}

// Both grids are blanked whatever autoRedraw says. The event comes last so that the receiver
// already sees the new size.
void FakeSurface::Resize(int w, int h)
{
    width = w;
    height = h;
    screen.assign(size_t(w) * size_t(h), backColor);
    image.assign(size_t(w) * size_t(h), backColor);
    if (events)
        events->OnResize();
}

void FakeSurface::Wheel(int delta)
{
    if (hooked)
        KXGRID::WheelProc(this, KXGRID::WM_MOUSEWHEEL, KXGRID::MakeLong(0, int16_t(delta)), 0);
}

// Exact float comparison, so y must be the very pixel position at which the run was printed.
std::vector<TextRun> FakeSurface::RunsAt(float y) const
{
    std::vector<TextRun> out;
    for (const auto& r : runs)
        if (r.y == y)
            out.push_back(r);
    return out;
}

FakeScrollBar::~FakeScrollBar()
{
    Relink(events, nullptr);
    if (KXGRID::ScrollWnd == hWnd())
        KXGRID::UnhookScroll(hWnd());
    if (KXGRID::ListWnd == hWnd())
        KXGRID::UnhookList(hWnd());
}

// With max below min the upper bound becomes min, as std::clamp needs ordered bounds: min 5 and
// max 3 give 5. The value is stored before the event, so the handler reads the new one, and an
// unchanged value raises nothing.
void FakeScrollBar::setClamped(int32_t v)
{
    v = std::clamp(v, min, std::max(min, max));
    if (v == value)
        return;
    value = v;
    ++changes;
    if (events)
        events->OnChange();
}

// Moving a bound can move the value: Min(10) at value 0 sets 10 and raises a change.
void FakeScrollBar::Min(int32_t v)
{
    min = v;
    setClamped(value);
}

void FakeScrollBar::Max(int32_t v)
{
    max = v;
    setClamped(value);
}

void FakeScrollBar::Value(int32_t v) { setClamped(v); }

void FakeScrollBar::SendLineScroll(int16_t request)
{
    setClamped(request == 0 ? value - 1 : value + 1);
}

// Unlike setClamped, this raises a scroll even when the value stays the same, and no change event.
void FakeScrollBar::DragThumb(int32_t v)
{
    value = std::clamp(v, min, std::max(min, max));
    ++scrolls;
    if (events)
        events->OnScroll();
}

void FakeScrollBar::Wheel(int delta)
{
    if (hooked)
        KXGRID::WheelProc(this, KXGRID::WM_MOUSEWHEEL, KXGRID::MakeLong(0, int16_t(delta)), 0);
}

FakePrinter::FakePrinter(float w, float h, float th, float tpp)
    : width(w), height(h), textHeight(th), twipsPerPixel(tpp)
{
}

float FakePrinter::TextHeight(std::string_view text) const
{
    return textHeight * float(1 + std::count(text.begin(), text.end(), '\n'));
}

namespace {
// Output made while no job is open goes to a list shared by all printers, so it shows up in no job
// and jobs.back() is not called on an empty vector.
std::vector<PrintOp>& Target(std::vector<std::vector<PrintOp>>& jobs, bool open)
{
    static std::vector<PrintOp> stray;
    return open ? jobs.back() : stray;
}
} // namespace

void FakePrinter::Print(std::string_view text)
{
    PrintOp op;
    op.kind = PrintOp::Text;
    op.x1 = x_;
    op.y1 = y_;
    op.text = std::string(text);
    op.color = foreColor;
    op.bold = bold;
    op.italic = italic;
    op.underline = underline;
    // Here a tab advances like any other character; three code points move 315 twips at the
    // default width.
    x_ += charWidth * float(CodePoints(text));
    op.x2 = x_;
    Target(jobs, jobOpen).push_back(std::move(op));
}

void FakePrinter::NewLine()
{
    x_ = 0;
    y_ += textHeight;
}

void FakePrinter::Line(float x1, float y1, float x2, float y2, KXGRID::Color color)
{
    Target(jobs, jobOpen).push_back({PrintOp::Line, x1, y1, x2, y2, color, {}, false, false, false});
}

void FakePrinter::FilledBox(float x1, float y1, float x2, float y2, KXGRID::Color color)
{
    Target(jobs, jobOpen).push_back({PrintOp::Box, x1, y1, x2, y2, color, {}, false, false, false});
}

// The first call opens the job without recording an operation, so a job of three pages holds two
// NewPage entries.
void FakePrinter::NewPage()
{
    if (!jobOpen) {
        jobs.emplace_back();
        jobOpen = true;
    } else {
        PrintOp op;
        op.kind = PrintOp::NewPage;
        jobs.back().push_back(op);
    }
    x_ = y_ = 0;
}

void FakePrinter::EndDoc() { jobOpen = false; }

// An index past the last job throws std::out_of_range.
std::vector<std::string> FakePrinter::Texts(size_t job) const
{
    std::vector<std::string> out;
    for (const auto& op : jobs.at(job))
        if (op.kind == PrintOp::Text)
            out.push_back(op.text);
    return out;
}

} // namespace fakes
