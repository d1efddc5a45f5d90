#include "colorlist/control/ColorList.h"

#include "colorlist/engine/ShownText.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <utility>
#include <vector>

namespace colorlist {

namespace {

using KXGRID::False16;
using KXGRID::True16;

int16_t Truth(bool on) { return on ? True16 : False16; }

// A receiver may replace or clear the very event it is running in; calling a
// copy keeps the running target alive until it returns.
template <class Event, class... Args>
void Raise(const Event& event, Args... args)
{
    if (!event)
        return;
    Event running = event;
    running(args...);
}

int32_t Saturated(int64_t value)
{
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

int32_t Position(float value) { return KXGRID::RoundToInt32(double(value)); }

// Every list of the program, so that taking a style out of the one table can
// move each list that shows it to one that still exists.
std::vector<ColorList*>& LiveLists()
{
    static std::vector<ColorList*> lists;
    return lists;
}

} // namespace

ColorList::ColorList() { LiveLists().push_back(this); }

// A surface or scroll bar that is destroyed first has told the control
// (OnSurfaceGone, OnScrollBarGone), which then no longer holds it: what it
// still holds is alive.
ColorList::~ColorList()
{
    std::erase(LiveLists(), this);
    if (CList_)
        CList_->SetEvents(nullptr);
    if (ScrollBar_)
        ScrollBar_->SetEvents(nullptr);
}

// Without its surface the list shows nothing, so its scroll bar has
// nothing to move either: the control lets go of both, and is unbound until
// the next SetObjects.
void ColorList::OnSurfaceGone(KXGRID::Surface& surface)
{
    if (CList_ != &surface)
        return;
    CList_ = nullptr;
    ForgetDrag();
    if (ScrollBar_)
        ScrollBar_->SetEvents(nullptr); // OnScrollBarGone forgets it
}

void ColorList::OnScrollBarGone(KXGRID::ScrollBar& scrollBar)
{
    if (ScrollBar_ == &scrollBar)
        ScrollBar_ = nullptr;
}

// ---- Binding and state -------------------------------------------------

void ColorList::SetObjects(KXGRID::Surface& Pic, KXGRID::ScrollBar& Scrl)
{
    // Objects bound before would otherwise keep reporting to this control.
    if (CList_ && CList_ != &Pic)
        CList_->SetEvents(nullptr);
    if (ScrollBar_ && ScrollBar_ != &Scrl)
        ScrollBar_->SetEvents(nullptr);
    CList_ = &Pic;
    ScrollBar_ = &Scrl;
    CList_->SetEvents(this);
    ScrollBar_->SetEvents(this);
}

void ColorList::ColsSeparator(const std::string& Separator) { Separator_ = Separator; }

const std::string& ColorList::ColsSeparator() const { return Separator_; }

void ColorList::SetArray(std::vector<std::string>& v)
{
    RowArray_ = &v;
    Edited_.reset();
}

void ColorList::SetRows(const RowSource& source)
{
    RowArray_ = nullptr;
    Edited_ = std::make_unique<EditedRows>(source);
}

std::string ColorList::RowText(int32_t ListIndex) const
{
    if (ListIndex < 0 || ListIndex > UpperBound())
        return {};
    return std::string(Rows()[size_t(ListIndex)]);
}

bool ColorList::EditRow(int32_t ListIndex, std::string Text)
{
    if (ListIndex < 0 || ListIndex > UpperBound())
        return false;
    if (RowArray_) {
        (*RowArray_)[size_t(ListIndex)] = std::move(Text);
        return true;
    }
    return Edited_->Edit(size_t(ListIndex), std::move(Text));
}

KXGRID::RowsView ColorList::RowsRead() const { return Rows(); }

int32_t ColorList::CurrentStyle() const { return CurrentStyle_; }

int32_t ColorList::StyleCount() const { return KXGRID::StylesCount(); }

int32_t ColorList::TopItem() const
{
    if (!ScrollBar_ || !StyleExists(CurrentStyle_))
        return 0;
    return KXGRID::TopItemFor(CurrentStyle_, ScrollBar_->Value());
}

bool ColorList::Bound() const { return CList_ != nullptr && ScrollBar_ != nullptr; }

bool ColorList::StyleExists(int32_t StyleIndex) const
{
    return StyleIndex >= 0 && StyleIndex < KXGRID::StylesCount();
}

bool ColorList::HasRows() const { return RowCount() > 0; }

bool ColorList::CanDraw() const { return Bound() && StyleExists(CurrentStyle_) && HasRows(); }

// Without rows bound, an empty array stands in: nothing is read from it.
KXGRID::RowsView ColorList::Rows() const
{
    static const std::vector<std::string> none;
    if (RowArray_)
        return *RowArray_;
    if (Edited_)
        return *Edited_;
    return none;
}

size_t ColorList::RowCount() const
{
    if (RowArray_)
        return RowArray_->size();
    return Edited_ ? Edited_->Count() : 0;
}

int32_t ColorList::UpperBound() const
{
    return Saturated(int64_t(RowCount()) - 1);
}

int32_t ColorList::SelectedItem() const { return Saturated(int64_t(TopItem()) + SelectedSlot_); }

// ---- Style building ----------------------------------------------------

void ColorList::CreateStyle(uint8_t LinesStep, uint8_t ColsCount)
{
    CurrentStyle_ = KXGRID::AddStyle(LinesStep, ColsCount);
}

void ColorList::AddStyleColors(Color BackColor, Color FirstItemBackColor, Color SelectionBackColor,
                               Color Line1Color, Color Line2Color)
{
    // The table's last style is written; with no style yet there is none.
    if (KXGRID::StylesCount() == 0)
        return;
    KXGRID::SetStyleColors(BackColor, FirstItemBackColor, SelectionBackColor, Line1Color, Line2Color);
}

void ColorList::AddItemStyle(uint8_t ItemIndex, bool NextLine, Color ForeColor, bool Bold,
                             bool Italic, bool UnderLine, const std::string& TextBefore,
                             const std::string& TextAfter, int32_t X, uint8_t ShowAs)
{
    if (KXGRID::StylesCount() == 0)
        return;
    KXGRID::SetColumnStyle(ItemIndex, Truth(NextLine), ForeColor, Truth(Bold), Truth(Italic),
                           Truth(UnderLine), TextBefore, TextAfter, X, ShowAs);
}

// Only the last style goes, so only the lists that show it move: to the
// style now last, the nearest one left. The drop-down of a program keeps
// its own entries; it is the program's to take the entry away.
void ColorList::RemoveLastStyle()
{
    const int32_t removed = KXGRID::StylesCount() - 1;
    if (removed < 0)
        return;
    KXGRID::RemoveLastStyle();
    for (ColorList* list : LiveLists()) {
        if (list->CurrentStyle_ != removed)
            continue;
        if (removed > 0)
            list->CurrentStyle(removed - 1);
        else if (list->Bound())
            list->CList_->Cls(); // nothing left to show it in
    }
}

// ---- Showing the list --------------------------------------------------

void ColorList::CurrentStyle(int32_t StyleIndex)
{
    CurrentStyle_ = StyleIndex;
    if (!Bound() || !StyleExists(CurrentStyle_))
        return;
    KXGRID::ClearList(*CList_, CurrentStyle_);
    UpdateScrollMax();
    UpdateLargeChange();
    RedrawList();
}

void ColorList::Start()
{
    if (!Bound())
        return;
    CList_->AutoRedraw(true);
    CList_->ScaleMode(KXGRID::ScalePixels);
    // The last row's index as the maximum would scroll into empty space: the step
    // count of the current style reaches every row and no further. Without
    // a style there are no steps, and the last index is all there is.
    if (StyleExists(CurrentStyle_))
        UpdateScrollMax();
    else
        ScrollBar_->Max(std::max(UpperBound(), 0)); // without rows nothing to scroll to
}

void ColorList::Refresh()
{
    if (!Bound())
        return;
    // Rows added or taken away by the owner since the range was set must
    // become reachable, or stop being scrolled to. Set before the redraw:
    // a smaller range moves the value, which redraws by itself.
    if (StyleExists(CurrentStyle_) && RowCount() != ScrollRows_)
        UpdateScrollMax();
    if (!Bound())
        return; // the Scroll receiver may have destroyed the surface or the bar
    CList_->Cls();
    RedrawList();
}

void ColorList::RedrawList()
{
    if (!CanDraw())
        return;
    KXGRID::DrawList(ScrollBar_->Value(), Rows(), Separator_, CurrentStyle_, *CList_);
}

void ColorList::UpdateScrollMax()
{
    const int32_t steps =
        HasRows() ? KXGRID::StepCount(CurrentStyle_, UpperBound()).value_or(0) : 0;
    ScrollRows_ = RowCount();
    ScrollBar_->Max(steps);
}

// One page scroll is as many whole groups as fit in the visible height; when
// not even one fits, the previous page size is the better guess.
void ColorList::UpdateLargeChange()
{
    if (!CanDraw())
        return;
    const uint8_t stepLines = KXGRID::StepLines(CurrentStyle_);
    if (stepLines == 0)
        return;
    const int32_t H = Position(CList_->ScaleHeight());
    const int32_t T = Position(CList_->TextHeight(Rows()[0]) * float(stepLines));
    if (T <= 0)
        return;
    const int32_t groups = H / T;
    if (groups > 0)
        ScrollBar_->LargeChange(groups);
}

// ---- Printing ----------------------------------------------------------

void ColorList::PrintPages(int32_t& TopItem, int32_t& NumOfPages)
{
    if (NumOfPages < 1 || !StyleExists(CurrentStyle_) || !HasRows() || !KXGRID::CurrentPrinter())
        return;
    KXGRID::PrintListPages(NumOfPages, TopItem, CurrentStyle_, Rows(), Separator_);
}

void ColorList::PrintPages(int32_t& TopItem)
{
    int32_t NumOfPages = 1;
    PrintPages(TopItem, NumOfPages);
}

void ColorList::PrintLines(int32_t& TopItem, int32_t& RowsCount, int32_t& StyleIndex)
{
    if (StyleIndex == -1)
        StyleIndex = CurrentStyle_;
    if (!StyleExists(StyleIndex) || !HasRows() || !KXGRID::CurrentPrinter())
        return;
    KXGRID::PrintRange(TopItem, Rows(), Separator_, StyleIndex, RowsCount);
}

void ColorList::PrintLines(int32_t& TopItem, int32_t& RowsCount)
{
    int32_t StyleIndex = -1;
    PrintLines(TopItem, RowsCount, StyleIndex);
}

// ---- Wheel -------------------------------------------------------------

void ColorList::List_MouseWheel(bool On_Off)
{
    if (!CList_)
        return;
    if (On_Off)
        KXGRID::HookList(CList_->hWnd());
    else
        KXGRID::UnhookList(CList_->hWnd());
}

void ColorList::ScrollBar_MouseWheel(bool On_Off)
{
    if (!ScrollBar_)
        return;
    if (On_Off)
        KXGRID::HookScroll(ScrollBar_->hWnd());
    else
        KXGRID::UnhookScroll(ScrollBar_->hWnd());
}

// ---- Input handling ----------------------------------------------------
// The handlers run only while bound: the surface and the scroll bar report
// to this control from SetObjects on. A list that cannot be drawn shows no
// items, so its input selects, clicks and reports nothing.

void ColorList::OnKeyDown(int16_t keyCode, int16_t)
{
    if (!CanDraw())
        return;
    // Scrolling at the edge of the page runs the change handling, and with
    // it Scroll, before MoveByKey returns.
    KXGRID::MoveByKey(*CList_, *ScrollBar_, keyCode, SelectedSlot_, Rows(), Separator_,
                      CurrentStyle_);
    NotifyViewChanged(ViewChange::Highlight);
    Raise(KeyDown, SelectedItem());
}

void ColorList::OnKeyPress(int16_t keyAscii)
{
    if (keyAscii != 13 && keyAscii != 32)
        return;
    if (!CanDraw())
        return;
    const int32_t index = SelectedItem();
    // A scroll bar that an owner let go below 0 puts the selection before
    // the first row; a receiver must never be handed an index that names
    // no row.
    if (index >= 0 && index <= UpperBound())
        Raise(KeyPress, index);
}

// The grip is taken where the left button goes down: at the first move with
// the button held, a quick drag is already past it.
void ColorList::OnMouseDown(int16_t button, int16_t, float x, float y)
{
    if (button != 1 || Dragging_ || !CanDraw())
        return;
    DragColumn_ = KXGRID::BoundaryAt(Position(x), CurrentStyle_);
    GripHeld_ = DragColumn_ >= 0;
    // The line moves by as much as the pointer does, wherever in the grip it
    // was taken, so a press and a release in one place leave it there.
    GrabOffset_ = GripHeld_ ? KXGRID::StyleAt(CurrentStyle_).Columns[size_t(DragColumn_)].TabStop - Position(x) : 0;
    // A click needs the release on the item of the press.
    PressedItem_ = ItemUnder(Position(x), Position(y));
}

int32_t ColorList::ItemUnder(int32_t x, int32_t y)
{
    // Only an item that is shown can be clicked: not one below the
    // surface's bottom, nor one beside the surface.
    if (!OnSurface(x, y))
        return -1;
    const std::string s = KXGRID::ItemAt(*CList_, y, Rows(), CurrentStyle_, ScrollBar_->Value(), True16);
    int32_t index = -1;
    if (s.empty() || std::from_chars(s.data(), s.data() + s.size(), index).ec != std::errc{})
        return -1;
    return index;
}

int32_t ColorList::GrabbedPosition(int32_t x) const
{
    return int32_t(std::clamp<int64_t>(int64_t(x) + GrabOffset_, INT32_MIN, INT32_MAX));
}

void ColorList::OnMouseMove(int16_t button, int16_t, float x, float y)
{
    if (!CanDraw())
        return;
    // While a boundary is dragged, or its drag is starting, nothing hovers.
    if (!Dragging_ && !(GripHeld_ && button == 1)) {
        const int32_t item =
            KXGRID::HighlightAt(*CList_, Position(y), Rows(), Separator_, CurrentStyle_, ScrollBar_->Value());
        if (item >= 0) {
            SelectedSlot_ = Saturated(int64_t(item) - TopItem());
            NotifyViewChanged(ViewChange::Highlight);
            Raise(MouseMove, item);
        }
    }
    FollowButton(button, Position(x));
}

void ColorList::FollowButton(int16_t button, int32_t x)
{
    // The MouseMove receiver may have changed the style or the rows.
    if (!CanDraw())
        return;
    if (button == 0 && !Dragging_) {
        GripHeld_ = false; // the release went elsewhere
        const bool onGrip = KXGRID::BoundaryAt(x, CurrentStyle_) >= 0;
        CList_->MousePointer(onGrip ? KXGRID::PointerSizeWE : KXGRID::PointerDefault);
    } else if (button == 0) {
        // The release was not reported: the drag ends here.
        EndDrag(x);
    } else if (button == 1 && !Dragging_) {
        // The first move with the button held on a grip starts the drag,
        // wherever it lands; a press elsewhere starts none.
        if (!GripHeld_)
            return;
        GripHeld_ = false;
        Dragging_ = true;
        FollowButton(button, x);
    } else if (button == 1) {
        // Live pictures go to the screen only, so the persistent image keeps
        // the list as it was until the drag ends.
        KXGRID::SetTabStop(uint8_t(DragColumn_), GrabbedPosition(x), CurrentStyle_);
        CList_->AutoRedraw(false);
        CList_->Cls();
        RedrawList();
        CList_->AutoRedraw(true);
    }
}

void ColorList::EndDrag(int32_t x)
{
    // A boundary never settles off the surface, where it could not be
    // seen or taken again.
    const int32_t right = std::max(Position(CList_->ScaleWidth()) - 1, 0);
    KXGRID::SetTabStop(uint8_t(DragColumn_), std::clamp(GrabbedPosition(x), 0, right), CurrentStyle_);
    DragColumn_ = -1;
    CList_->Cls();
    RedrawList();
    Dragging_ = false;
}

void ColorList::ForgetDrag()
{
    Dragging_ = false;
    GripHeld_ = false;
    DragColumn_ = -1;
    GrabOffset_ = 0;
    PressedItem_ = -1;
}

bool ColorList::OnSurface(int32_t x, int32_t y) const
{
    return x >= 0 && y >= 0 && x < Position(CList_->ScaleWidth()) && y < Position(CList_->ScaleHeight());
}

void ColorList::OnMouseUp(int16_t button, int16_t, float x, float y)
{
    if (button != 1 || !CanDraw())
        return;
    GripHeld_ = false;
    const int32_t pressed = PressedItem_;
    PressedItem_ = -1;
    // The drag ends at the release, not at a later move: a release outside
    // the surface is followed by none. A drag is never a click.
    if (Dragging_) {
        EndDrag(Position(x));
        return;
    }
    // As in Qt's item views, a press on one row and a release on another
    // is no click of either.
    const int32_t listIndex = ItemUnder(Position(x), Position(y));
    if (listIndex < 0 || listIndex != pressed)
        return;
    const auto colIndex = uint8_t(KXGRID::ColumnAt(Position(x), CurrentStyle_) + 1);
    Raise(Click, listIndex, colIndex);
}

void ColorList::OnResize()
{
    CList_->Cls();
    UpdateLargeChange();
    RedrawList();
    CList_->AutoRedraw(true);
}

void ColorList::OnChange()
{
    // A scroll by a few groups keeps most of the page: moving its pixels and
    // drawing only what comes in gives the same picture for a fraction of a
    // redraw. During a column drag the kept image is not what was last drawn.
    const bool moved = CanDraw() && !Dragging_
        && KXGRID::ScrollList(ScrollBar_->Value(), Rows(), Separator_, CurrentStyle_, *CList_);
    if (!moved) {
        CList_->Cls();
        if (!CanDraw())
            return;
        RedrawList();
    }
    NotifyViewChanged(ViewChange::Scroll);
    Raise(Scroll, TopItem());
}

void ColorList::OnScroll() { OnChange(); }

// ---- What assistive technology reads ----------------------------------

int32_t ColorList::ItemCount() const { return Saturated(int64_t(RowCount())); }

int32_t ColorList::VisibleItemCount() const
{
    if (!CanDraw())
        return 0;
    const int32_t E = ShownItemHeight();
    const int64_t top = TopItem();
    if (E <= 0 || top < 0 || top > UpperBound())
        return 0;
    // Every slot whose top lies above the bottom edge shows at least a part.
    const int64_t height = std::max(Position(CList_->ScaleHeight()), 0);
    const int64_t slots = (height + E - 1) / E;
    return Saturated(std::min<int64_t>(slots, int64_t(UpperBound()) - top + 1));
}

int32_t ColorList::SelectedIndex() const
{
    if (!Bound() || !StyleExists(CurrentStyle_))
        return -1;
    const int32_t index = SelectedItem();
    return index >= 0 && index <= UpperBound() ? index : -1;
}

// The band is painted where the arrow keys paint it: at the pixel row just
// below the top of the slot, so both find the same slot.
bool ColorList::SelectItem(int32_t ListIndex)
{
    const int32_t E = ShownItemHeight();
    if (E <= 0 || ListIndex < 0 || ListIndex > UpperBound())
        return false;
    const int64_t slot = int64_t(ListIndex) - TopItem();
    const int64_t wholeSlots = std::max<int64_t>(Position(CList_->ScaleHeight()) / E, 1);
    if (slot < 0 || slot >= wholeSlots)
        return false;
    SelectedSlot_ = int32_t(slot);
    const float H = CList_->TextHeight(Rows()[0]);
    const double lines = double(KXGRID::ItemLines(CurrentStyle_));
    const int32_t y = KXGRID::RoundToInt32(KXGRID::RoundHalfEven(lines * double(H) * double(slot)) + 1);
    KXGRID::HighlightAt(*CList_, y, Rows(), Separator_, CurrentStyle_, ScrollBar_->Value());
    NotifyViewChanged(ViewChange::Highlight);
    return true;
}

std::string ColorList::ShownItemText(int32_t ListIndex) const
{
    if (ListIndex < 0 || ListIndex > UpperBound())
        return {};
    return KXGRID::ShownText(Rows()[size_t(ListIndex)], Separator_, CurrentStyle_);
}

int32_t ColorList::ShownItemHeight() const
{
    return CanDraw() ? std::max(KXGRID::ItemHeight(*CList_, Rows(), CurrentStyle_), 0) : 0;
}

void ColorList::NotifyViewChanged(ViewChange change)
{
    Raise(ViewChanged, change);
}

} // namespace colorlist
