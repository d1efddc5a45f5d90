/// \file
/// The abstract picture surface, vertical scroll bar and printer that the list
/// engine and the list control draw on and listen to. Only the members the
/// engine and the control actually use are here; a toolkit layer implements
/// them (see platform/ for the Qt one).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace colorlist::KXGRID {

/// @brief 32-bit colour with red in the low byte: 0x00BBGGRR. Signed,
/// because style files and reports store it as a signed 32-bit number.
using Color = int32_t;

/// @name Scale modes the system uses
/// @{
inline constexpr int16_t ScaleTwips = 1;  ///< twips, 1440 to the logical inch
inline constexpr int16_t ScalePixels = 3; ///< logical pixels
/// @}

/// @name Mouse pointer shapes the control sets
/// @{
inline constexpr int16_t PointerDefault = 0; ///< the usual arrow
inline constexpr int16_t PointerSizeWE = 9;  ///< the left-right arrow, over a column boundary
/// @}

class WheelWindow;
class Surface;

/// @brief The program's one highlight band lets go of a surface that goes
/// (see Highlight.h); every surface calls it as it is destroyed.
void ForgetHighlightOn(const Surface& surface);

/// @brief What a text-and-lines target offers; the picture surface and the
/// printer share these members, with the same meanings in their own unit.
///
/// Texts are UTF-8. Positions count from the top-left corner, x to the right
/// and y down, in the current unit (the surface's scale mode; twips on the
/// printer).
/// @code
/// // Draws on a surface or a printer alike.
/// void Caption(colorlist::KXGRID::Canvas& canvas, const std::string& text)
/// {
///     canvas.FilledBox(0, 0, canvas.ScaleWidth(), canvas.TextHeight(text), 0xE0F0FF);
///     canvas.CurrentX(0);
///     canvas.CurrentY(0);
///     canvas.FontBold(colorlist::KXGRID::True16);
///     canvas.Print(text);
///     canvas.NewLine();
/// }
/// @endcode
class Canvas {
public:
    virtual ~Canvas() = default;

    /// @brief Inner width in the current unit.
    virtual float ScaleWidth() const = 0;
    /// @brief Inner height in the current unit.
    virtual float ScaleHeight() const = 0;
    /// @brief Height of the text in the current font; one text line for a
    /// text without line breaks.
    virtual float TextHeight(std::string_view text) const = 0;

    /// @brief The print position's x: where the next Print begins.
    virtual float CurrentX() const = 0;
    /// @brief Moves the print position to x.
    virtual void CurrentX(float x) = 0;
    /// @brief The print position's y: the top of the next text.
    virtual float CurrentY() const = 0;
    /// @brief Moves the print position to y.
    virtual void CurrentY(float y) = 0;

    /// @brief Draws the text at the print position in ForeColor and the
    /// current font, glyphs only (the background shows through); CurrentX
    /// advances by the text's width. A tab moves to the target's next tab
    /// position.
    virtual void Print(std::string_view text) = 0;
    /// @brief Printing an empty text that ends the line: CurrentX becomes 0
    /// and CurrentY grows by one text line.
    virtual void NewLine() = 0;

    /// @brief A straight line one pixel wide from (x1, y1) to (x2, y2).
    virtual void Line(float x1, float y1, float x2, float y2, Color color) = 0;
    /// @brief A filled box, both corners included.
    virtual void FilledBox(float x1, float y1, float x2, float y2, Color color) = 0;

    /// @brief The colour of the texts printed from now on.
    virtual void ForeColor(Color color) = 0;
    /// @brief Bold text from now on; any nonzero value is on.
    virtual void FontBold(int16_t on) = 0;
    /// @brief Italic text from now on; any nonzero value is on.
    virtual void FontItalic(int16_t on) = 0;
    /// @brief Underlined text from now on; any nonzero value is on.
    virtual void FontUnderline(int16_t on) = 0;
};

class Surface;
class ScrollBar;

/// @brief Raw input of a picture surface, in the platform's values: Windows
/// virtual key codes (Up 38, Down 40), typed characters (Enter 13, Space
/// 32), mouse buttons 1 left, 2 right, 4 middle (summed when several are
/// down), shift 1 Shift, 2 Ctrl, 4 Alt (summed), positions in the surface's
/// current unit.
///
/// Lifetimes: a receiver hears one surface at a time, and the two may be
/// destroyed in either order. A surface that goes first, or that SetEvents
/// gives to another receiver, tells its receiver through OnSurfaceGone; a
/// receiver that goes first is let go by this base class's destructor.
/// @code
/// class KeyLog : public colorlist::KXGRID::SurfaceEvents {
///     void OnKeyDown(int16_t keyCode, int16_t) override { keys.push_back(keyCode); }
///     void OnKeyPress(int16_t) override {}
///     void OnMouseMove(int16_t, int16_t, float, float) override {}
///     void OnMouseUp(int16_t, int16_t, float, float) override {}
///     void OnResize() override {}
/// public:
///     std::vector<int16_t> keys;
/// };
/// KeyLog log;
/// surface.SetEvents(&log);          // surface: a colorlist::PictureBox, say
/// @endcode
class SurfaceEvents {
public:
    /// @brief Hears no surface until one's SetEvents names it.
    SurfaceEvents() = default;
    /// @brief A copy hears no surface: the link belongs to the original.
    SurfaceEvents(const SurfaceEvents&) {}
    /// @brief Keeps the link it has; the link belongs to the original.
    SurfaceEvents& operator=(const SurfaceEvents&) { return *this; }
    /// @brief Lets go of the surface it hears, which reports to no one then.
    virtual ~SurfaceEvents();

    /// @brief A key went down over the focused surface: its virtual key code.
    virtual void OnKeyDown(int16_t keyCode, int16_t shift) = 0;
    /// @brief A key typed a character: its code.
    virtual void OnKeyPress(int16_t keyAscii) = 0;
    /// @brief A button went down over the surface: button is the one pressed.
    virtual void OnMouseDown(int16_t /*button*/, int16_t /*shift*/, float /*x*/, float /*y*/) {}
    /// @brief The pointer moved over the surface (or, with a button held
    /// since a press on it, anywhere); button holds the buttons down.
    virtual void OnMouseMove(int16_t button, int16_t shift, float x, float y) = 0;
    /// @brief button is the one released. The surface reports the release of
    /// a press made over it even when the pointer has left it meanwhile.
    virtual void OnMouseUp(int16_t button, int16_t shift, float x, float y) = 0;
    /// @brief The surface's size changed.
    virtual void OnResize() = 0;
    /// @brief The surface no longer reports here (it is being destroyed, or
    /// reports to another receiver now): the receiver must not use it from
    /// now on.
    virtual void OnSurfaceGone(Surface& /*surface*/) {}

private:
    friend struct ReceiverLink;
    Surface* source_ = nullptr;
};

/// @brief The picture box the list is drawn on: a Canvas with a background,
/// a scale mode, persistent drawing and input.
/// @code
/// colorlist::PictureBox box;        // the Qt surface
/// colorlist::KXGRID::Surface& surface = box;
/// surface.ScaleMode(colorlist::KXGRID::ScalePixels);
/// surface.AutoRedraw(true);         // drawing lands in the persistent image
/// surface.Cls();
/// surface.Print("Hello");
/// @endcode
class Surface : public Canvas {
public:
    /// @brief A band still shown on the surface goes with it: the highlight
    /// never paints on a surface that no longer exists.
    ~Surface() override { ForgetHighlightOn(*this); }

    /// @brief The current unit: ScaleTwips or ScalePixels.
    virtual int16_t ScaleMode() const = 0;
    /// @brief Chooses the unit of every position and size from now on.
    virtual void ScaleMode(int16_t mode) = 0;

    /// @brief Fills the surface with BackColor; the print position becomes
    /// (0, 0).
    virtual void Cls() = 0;
    /// @brief The colour Cls fills with.
    virtual void BackColor(Color color) = 0;

    /// @brief On: drawing goes into a persistent image that repaints itself.
    /// Off: drawing shows on screen only, until the next repaint.
    virtual void AutoRedraw(bool on) = 0;

    /// @brief Moves the whole picture down by dy in the current unit (up when
    /// negative); what moves out is gone and what comes in is undefined
    /// until drawn. False, and nothing moved, where the surface cannot.
    virtual bool ScrollPicture(float dy)
    {
        (void)dy;
        return false;
    }
    /// @brief Until Unclip, drawing and Cls reach only the rows from top up
    /// to, not including, bottom (current unit).
    virtual void ClipRows(float top, float bottom)
    {
        (void)top;
        (void)bottom;
    }
    /// @brief Drawing and Cls reach the whole surface again.
    virtual void Unclip() {}

    /// @brief The pointer's shape over the surface: PointerDefault or
    /// PointerSizeWE.
    virtual void MousePointer(int16_t shape) = 0;
    /// @brief The tool tip; always shown as plain text, UTF-8.
    virtual void ToolTipText(const std::string& text) = 0;
    /// @brief Gives the surface the keyboard focus.
    virtual void SetFocus() = 0;

    /// @brief The window the wheel hook attaches to.
    virtual WheelWindow* hWnd() = 0;
    /// @brief Who receives the surface's key, mouse and resize notifications
    /// (nullptr: no one); the previous receiver, if another, is told
    /// OnSurfaceGone.
    ///
    /// Implementations keep the receiver through Relink, and call
    /// Relink(stored, nullptr) first thing in their destructor.
    virtual void SetEvents(SurfaceEvents* events) = 0;

protected:
    /// @brief Points stored at next and keeps the link both ways (see
    /// SurfaceEvents).
    void Relink(SurfaceEvents*& stored, SurfaceEvents* next);
};

/// @brief What a scroll bar reports to its receiver.
///
/// Lifetimes as for SurfaceEvents: a receiver hears one scroll bar at a time,
/// and either may be destroyed first.
/// @code
/// class TopWatch : public colorlist::KXGRID::ScrollBarEvents {
/// public:
///     explicit TopWatch(colorlist::KXGRID::ScrollBar& bar) : bar_(bar) { bar.SetEvents(this); }
///     void OnChange() override { top = bar_.Value(); }
///     void OnScroll() override { OnChange(); }
///     int32_t top = 0;
/// private:
///     colorlist::KXGRID::ScrollBar& bar_;
/// };
/// @endcode
class ScrollBarEvents {
public:
    /// @brief Hears no scroll bar until one's SetEvents names it.
    ScrollBarEvents() = default;
    /// @brief A copy hears no scroll bar: the link belongs to the original.
    ScrollBarEvents(const ScrollBarEvents&) {}
    /// @brief Keeps the link it has; the link belongs to the original.
    ScrollBarEvents& operator=(const ScrollBarEvents&) { return *this; }
    /// @brief Lets go of the scroll bar it hears.
    virtual ~ScrollBarEvents();

    /// @brief After each new Value, also one written by code, before the
    /// write returns.
    virtual void OnChange() = 0;
    /// @brief While the thumb is dragged, once for each new position.
    virtual void OnScroll() = 0;
    /// @brief The scroll bar no longer reports here: it must not be used from
    /// now on.
    virtual void OnScrollBarGone(ScrollBar& /*scrollBar*/) {}

private:
    friend struct ReceiverLink;
    ScrollBar* source_ = nullptr;
};

/// @brief The vertical scroll bar beside the surface. Its range is 32-bit: a
/// list of more than 32,767 groups must still scroll to its end.
///
/// The value counts groups (scroll steps) from the top of the list.
/// @code
/// colorlist::VScrollBar qtBar;      // the Qt scroll bar
/// colorlist::KXGRID::ScrollBar& bar = qtBar;
/// bar.Max(100'000);                 // beyond QScrollBar's 16-bit habits
/// bar.LargeChange(10);
/// bar.Value(bar.Value() + 1);       // Change is heard before this returns
/// @endcode
class ScrollBar {
public:
    virtual ~ScrollBar() = default;
    /// @brief The smallest value.
    virtual int32_t Min() const = 0;
    /// @brief Sets the smallest value; the value is brought into the range.
    virtual void Min(int32_t value) = 0;
    /// @brief The largest value.
    virtual int32_t Max() const = 0;
    /// @brief Sets the largest value; the value is brought into the range.
    virtual void Max(int32_t value) = 0;
    /// @brief The thumb's position, from Min to Max.
    virtual int32_t Value() const = 0;
    /// @brief A new value raises Change before this returns.
    virtual void Value(int32_t value) = 0;
    /// @brief The step of a page: a click beside the thumb, PageUp, PageDown.
    virtual int32_t LargeChange() const = 0;
    /// @brief Sets the page step.
    virtual void LargeChange(int32_t value) = 0;

    /// @brief The window the wheel hook attaches to.
    virtual WheelWindow* hWnd() = 0;
    /// @brief As Surface::SetEvents, with OnScrollBarGone.
    virtual void SetEvents(ScrollBarEvents* events) = 0;

protected:
    /// @brief As Surface::Relink.
    void Relink(ScrollBarEvents*& stored, ScrollBarEvents* next);
};

// ---- The links between the surface or scroll bar and its receiver ---------

/// @brief The two-way link between a surface or scroll bar and the receiver
/// of its notifications, kept the same way for both pairs.
/// @code
/// // A surface's SetEvents, as the platform's surfaces keep the link:
/// void MySurface::SetEvents(colorlist::KXGRID::SurfaceEvents* events) { Relink(events_, events); }
/// @endcode
struct ReceiverLink {
    /// @brief The receiver goes first: its source reports to no one from now.
    template <class Receiver>
    static void Release(Receiver& receiver)
    {
        // Cleared before SetEvents, so that no notification reaches the
        // half-destroyed receiver.
        if (auto* source = receiver.source_) {
            receiver.source_ = nullptr;
            source->SetEvents(nullptr);
        }
    }

    /// @brief source reports to next from now on; the receiver it had before
    /// hears gone.
    template <class Source, class Receiver>
    static void Relink(Source& source, Receiver*& stored, Receiver* next,
                       void (Receiver::*gone)(Source&))
    {
        Receiver* previous = stored;
        if (previous == next)
            return;
        // A receiver hears one source: its old one lets it go first.
        if (next && next->source_ && next->source_ != &source)
            next->source_->SetEvents(nullptr);
        stored = next;
        if (next)
            next->source_ = &source;
        if (previous && previous->source_ == &source) {
            previous->source_ = nullptr;
            (previous->*gone)(source);
        }
    }
};

inline SurfaceEvents::~SurfaceEvents() { ReceiverLink::Release(*this); }

inline void Surface::Relink(SurfaceEvents*& stored, SurfaceEvents* next)
{
    ReceiverLink::Relink(*this, stored, next, &SurfaceEvents::OnSurfaceGone);
}

inline ScrollBarEvents::~ScrollBarEvents() { ReceiverLink::Release(*this); }

inline void ScrollBar::Relink(ScrollBarEvents*& stored, ScrollBarEvents* next)
{
    ReceiverLink::Relink(*this, stored, next, &ScrollBarEvents::OnScrollBarGone);
}

/// @brief The printer, in twips. A job runs from the first NewPage to EndDoc.
///
/// Drawing while no job is open draws nothing.
/// @code
/// colorlist::KXGRID::Printer& printer = pagePrinter;  // a colorlist::PagePrinter, say
/// printer.NewPage();                                  // opens the job
/// printer.Print("Page one");
/// printer.EndDoc();                                   // the job goes to paper
/// @endcode
class Printer : public Canvas {
public:
    /// @brief A fresh page with the print position at its top-left corner;
    /// the first one opens a job.
    virtual void NewPage() = 0;
    /// @brief Ends the job and sends it to the printer.
    virtual void EndDoc() = 0;
    /// @brief Twips per printer pixel across: what a tab stop in pixels is
    /// multiplied by on paper.
    virtual float TwipsPerPixelX() const = 0;
    /// @brief Twips per printer pixel down.
    virtual float TwipsPerPixelY() const = 0;
};

/// @brief The interception point the wheel hook uses on a window. While a
/// hook is installed every wheel notch of the window goes to
/// KXGRID::WheelProc first.
/// @code
/// colorlist::PictureBox box;
/// colorlist::KXGRID::HookList(box.hWnd());   // notches over box reach the list as keys
/// // ...
/// colorlist::KXGRID::UnhookList(box.hWnd());
/// @endcode
class WheelWindow {
public:
    virtual ~WheelWindow() = default;
    /// @brief From now on the window's wheel events go to WheelProc first.
    virtual void InstallWheelHook() = 0;
    /// @brief Afterwards the window behaves exactly as before the hook.
    virtual void RemoveWheelHook() = 0;
    /// @brief Delivers a key down to the window's own handling; returns when
    /// handled.
    virtual void SendKeyDown(int16_t keyCode) = 0;
    /// @brief Asks a scroll bar to move one line: request 0 up, 1 down.
    virtual void SendLineScroll(int16_t request) = 0;
};

} // namespace colorlist::KXGRID
