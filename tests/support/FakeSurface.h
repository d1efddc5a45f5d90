// Raster fakes of the engine's surface, scroll bar and printer, with fixed
// metrics so that tests can assert exact pixels and text runs:
//   7 pixels per character (per UTF-8 code point), 13 pixels text height,
//   a tab moves to the next multiple of 56 pixels, 15 twips per pixel.
// Lines, boxes and clearing fill a pixel grid; printed texts are recorded as
// runs with their position, colour and font flags (they fill no pixels).
#pragma once

#include "colorlist/engine/Surface.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace colorlist;

namespace fakes {

inline constexpr int CharWidth = 7;
inline constexpr int TextLineHeight = 13;
inline constexpr int TabWidth = 56;
inline constexpr int TwipsPerPixel = 15;

// Width in pixels of a text printed from x (tabs depend on the start).
float TextEndX(float x, const std::string& text);

struct TextRun {
    float x = 0, y = 0;  // start, in pixels
    float endX = 0;      // print position after the run, in pixels
    std::string text;
    KXGRID::Color color = 0;
    bool bold = false, italic = false, underline = false;
    bool autoRedraw = true; // printed while AutoRedraw was on
};

struct WheelEndpoint : KXGRID::WheelWindow {
    bool hooked = false;
    int installs = 0, removes = 0;
    void InstallWheelHook() override { hooked = true; ++installs; }
    void RemoveWheelHook() override { hooked = false; ++removes; }
};

class FakeSurface : public KXGRID::Surface, public WheelEndpoint {
public:
    FakeSurface(int width = 400, int height = 260);
    // Tells its receiver, and gives its wheel hook back, as a real one does.
    ~FakeSurface() override;

    // Canvas
    float ScaleWidth() const override;
    float ScaleHeight() const override;
    float TextHeight(std::string_view text) const override;
    float CurrentX() const override;
    void CurrentX(float x) override;
    float CurrentY() const override;
    void CurrentY(float y) override;
    void Print(std::string_view text) override;
    void NewLine() override;
    void Line(float x1, float y1, float x2, float y2, KXGRID::Color color) override;
    void FilledBox(float x1, float y1, float x2, float y2, KXGRID::Color color) override;
    void ForeColor(KXGRID::Color color) override { foreColor = color; }
    void FontBold(int16_t on) override { bold = on != 0; }
    void FontItalic(int16_t on) override { italic = on != 0; }
    void FontUnderline(int16_t on) override { underline = on != 0; }
    // Surface
    int16_t ScaleMode() const override { return scaleMode; }
    void ScaleMode(int16_t mode) override { scaleMode = mode; }
    void Cls() override;
    void BackColor(KXGRID::Color color) override { backColor = color; }
    void AutoRedraw(bool on) override;
    void MousePointer(int16_t shape) override { mousePointer = shape; }
    void ToolTipText(const std::string& text) override { toolTip = text; }
    void SetFocus() override { ++focusCount; }
    KXGRID::WheelWindow* hWnd() override { return this; }
    void SetEvents(KXGRID::SurfaceEvents* e) override { Relink(events, e); }
    // WheelWindow
    void SendKeyDown(int16_t keyCode) override;
    void SendLineScroll(int16_t) override {}

    // Test helpers: the platform's notifications.
    void Resize(int width, int height);
    // A wheel message as the platform reports it: through the hook when one
    // is installed, else nothing.
    void Wheel(int delta);

    // The pixel at (x, y) of the screen, or of the persistent image.
    KXGRID::Color Pixel(int x, int y) const { return screen[index(x, y)]; }
    KXGRID::Color ImagePixel(int x, int y) const { return image[index(x, y)]; }
    // Runs whose start lies on the text line beginning at y.
    std::vector<TextRun> RunsAt(float y) const;
    void ClearRecords() { runs.clear(); }

    int width, height;
    std::vector<KXGRID::Color> screen, image;
    std::vector<TextRun> runs;
    int16_t scaleMode = KXGRID::ScaleTwips;
    KXGRID::Color backColor = 0xFFFFFF, foreColor = 0;
    bool bold = false, italic = false, underline = false;
    bool autoRedraw = false;
    int16_t mousePointer = 0;
    std::string toolTip;
    int focusCount = 0, clsCount = 0;
    KXGRID::SurfaceEvents* events = nullptr;

private:
    size_t index(int x, int y) const { return size_t(y) * size_t(width) + size_t(x); }
    float unit() const { return scaleMode == KXGRID::ScaleTwips ? float(TwipsPerPixel) : 1.0f; }
    void plot(int x, int y, KXGRID::Color color);
    float x_ = 0, y_ = 0; // print position in pixels
};

class FakeScrollBar : public KXGRID::ScrollBar, public WheelEndpoint {
public:
    FakeScrollBar() = default;
    ~FakeScrollBar() override;
    int32_t Min() const override { return min; }
    void Min(int32_t v) override;
    int32_t Max() const override { return max; }
    void Max(int32_t v) override;
    int32_t Value() const override { return value; }
    void Value(int32_t v) override;
    int32_t LargeChange() const override { return largeChange; }
    void LargeChange(int32_t v) override { largeChange = v; }
    KXGRID::WheelWindow* hWnd() override { return this; }
    void SetEvents(KXGRID::ScrollBarEvents* e) override { Relink(events, e); }
    void SendKeyDown(int16_t) override {}
    void SendLineScroll(int16_t request) override;

    // The thumb dragged to v: Scroll instead of Change.
    void DragThumb(int32_t v);
    void Wheel(int delta);

    int32_t min = 0, max = 32767, value = 0, largeChange = 1;
    int changes = 0, scrolls = 0;
    KXGRID::ScrollBarEvents* events = nullptr;

private:
    void setClamped(int32_t v);
};

// One recorded drawing primitive of the fake printer, in twips.
struct PrintOp {
    enum Kind { Text, Line, Box, NewPage } kind = Text;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    KXGRID::Color color = 0;
    std::string text;
    bool bold = false, italic = false, underline = false;
};

class FakePrinter : public KXGRID::Printer {
public:
    // A page of the given size in twips; text height in twips.
    FakePrinter(float width = 11520, float height = 15000, float textHeight = 195,
                float twipsPerPixel = 2.4f);

    float ScaleWidth() const override { return width; }
    float ScaleHeight() const override { return height; }
    float TextHeight(std::string_view text) const override;
    float CurrentX() const override { return x_; }
    void CurrentX(float x) override { x_ = x; }
    float CurrentY() const override { return y_; }
    void CurrentY(float y) override { y_ = y; }
    void Print(std::string_view text) override;
    void NewLine() override;
    void Line(float x1, float y1, float x2, float y2, KXGRID::Color color) override;
    void FilledBox(float x1, float y1, float x2, float y2, KXGRID::Color color) override;
    void ForeColor(KXGRID::Color color) override { foreColor = color; }
    void FontBold(int16_t on) override { bold = on != 0; }
    void FontItalic(int16_t on) override { italic = on != 0; }
    void FontUnderline(int16_t on) override { underline = on != 0; }
    void NewPage() override;
    void EndDoc() override;
    float TwipsPerPixelX() const override { return twipsPerPixel; }
    float TwipsPerPixelY() const override { return twipsPerPixel; }

    // Texts of a job, in print order.
    std::vector<std::string> Texts(size_t job) const;

    float width, height, textHeight, twipsPerPixel;
    float charWidth = 105; // twips per character
    std::vector<std::vector<PrintOp>> jobs; // finished and open jobs
    bool jobOpen = false;
    KXGRID::Color foreColor = 0;
    bool bold = false, italic = false, underline = false;

private:
    float x_ = 0, y_ = 0;
};

} // namespace fakes
