// ColorList: one list on one picture surface and one scroll bar, over the
// owner's array of rows. Forwards style building to the engine's style
// table, redraws, prints, switches the wheel hook and turns the raw input of
// its surface and scroll bar into five events of its own.
#pragma once

#include "../engine/KXGRID.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ColorList : private KXGRID::SurfaceEvents, private KXGRID::ScrollBarEvents {
public:
    using Color = KXGRID::Color;

    ColorList() = default;
    ColorList(const ColorList&) = delete;
    ColorList& operator=(const ColorList&) = delete;
    // Stops listening to the surface and the scroll bar, so that their later
    // notifications reach no destroyed control. The control and its surface
    // and scroll bar may be destroyed in any order: one that goes first tells
    // the control, which forgets it (without its surface it lets go of the
    // scroll bar too) and then draws and reports nothing until the next
    // SetObjects. The wheel hooks stay as the owner left them: switching them
    // off is the owner's job (a destroyed surface or bar takes its own hook
    // away).
    ~ColorList() override;

    // Events, raised synchronously from the input handlers; a receiver may
    // call the control again, and an empty one is not called.
    std::function<void(int32_t ListIndex)> KeyPress;
    std::function<void(int32_t ListIndex)> KeyDown;
    std::function<void(int32_t ListIndex, uint8_t ColIndex)> Click;
    std::function<void(int32_t ListIndex)> MouseMove;
    std::function<void(int32_t TopIndex)> Scroll;

    // Binds the surface and the scroll bar and takes over their
    // notifications; nothing is drawn. A surface or bar serves one control:
    // binding it to another makes this one forget it.
    void SetObjects(KXGRID::Surface& Pic, KXGRID::ScrollBar& Scrl);
    void ColsSeparator(const std::string& Separator);
    const std::string& ColsSeparator() const;
    void CreateStyle(uint8_t LinesStep, uint8_t ColsCount);
    void AddStyleColors(Color BackColor, Color FirstItemBackColor, Color SelectionBackColor,
                        Color Line1Color, Color Line2Color);
    void AddItemStyle(uint8_t ItemIndex, bool NextLine, Color ForeColor, bool Bold, bool Italic,
                      bool UnderLine, const std::string& TextBefore = {},
                      const std::string& TextAfter = {}, int32_t X = 0, uint8_t ShowAs = 0);
    void CurrentStyle(int32_t StyleIndex);
    int32_t CurrentStyle() const;
    // The control refers to the owner's array itself and sees every later
    // resize and refill; the owner keeps it alive.
    void SetArray(std::vector<std::string>& v);
    // Persistent drawing, pixels, and ScrollBar.Max = the current style's
    // step count (the last row's index would scroll into empty space).
    void Start();
    int32_t TopItem() const;
    // Redraws at the scroll bar's value; when the owner has changed the
    // number of rows since the scroll range was last set, ScrollBar.Max
    // first becomes the current style's step count for them.
    void Refresh();
    int32_t StyleCount() const;
    // The style table never shrinks (indices must stay valid for the whole
    // run), so this leaves it as it is.
    void RemoveLastStyle();
    // Prints NumOfPages whole pages from TopItem; writes back 0 and the first
    // item after the last page. Nothing happens for NumOfPages below 1.
    void PrintPages(int32_t& TopItem, int32_t& NumOfPages);
    void PrintPages(int32_t& TopItem);
    // Prints the items TopItem to TopItem + RowsCount on one page; a StyleIndex
    // of -1 becomes the current style and is written back.
    void PrintLines(int32_t& TopItem, int32_t& RowsCount, int32_t& StyleIndex);
    void PrintLines(int32_t& TopItem, int32_t& RowsCount);
    void List_MouseWheel(bool On_Off);
    void ScrollBar_MouseWheel(bool On_Off);

    // State the tests and the owner may look at.
    int32_t SelectedSlot() const { return SelectedSlot_; }
    bool Dragging() const { return Dragging_; }
    int32_t DragColumn() const { return DragColumn_; }

    // ---- What assistive technology reads: the shown items and their changes
    // The number of rows bound, 0 without rows.
    int32_t ItemCount() const;
    // How many items from TopItem have a slot that begins inside the
    // surface, as far as rows exist; 0 while nothing can be drawn.
    int32_t VisibleItemCount() const;
    // The item Enter and Space report (TopItem + SelectedSlot), or -1 when
    // that names no row.
    int32_t SelectedIndex() const;
    // The item's text as the list shows it in the current style (brackets
    // and number forms included), or empty for an index that names no row.
    std::string ShownItemText(int32_t ListIndex) const;
    // The height of one item on the surface, in its unit (pixels once
    // started); 0 while nothing can be drawn.
    int32_t ShownItemHeight() const;
    enum class ViewChange { Highlight, Scroll };
    // Called after the highlight has moved and after the list has scrolled,
    // before the matching event is raised; the Qt layer uses it to tell
    // assistive technology. Empty: not called.
    std::function<void(ViewChange)> ViewChanged;
    // ---- end of what assistive technology reads

private:
    // Surface notifications.
    void OnKeyDown(int16_t keyCode, int16_t shift) override;
    void OnKeyPress(int16_t keyAscii) override;
    void OnMouseDown(int16_t button, int16_t shift, float x, float y) override;
    void OnMouseMove(int16_t button, int16_t shift, float x, float y) override;
    void OnMouseUp(int16_t button, int16_t shift, float x, float y) override;
    void OnResize() override;
    void OnSurfaceGone(KXGRID::Surface& surface) override;
    // Scroll bar notifications.
    void OnChange() override;
    void OnScroll() override;
    void OnScrollBarGone(KXGRID::ScrollBar& scrollBar) override;

    // The mouse-move steps after the hover: pointer shape and column drag.
    void FollowButton(int16_t button, int32_t x);
    // The drag is over: the boundary settles at x, drawn into the
    // persistent image.
    void EndDrag(int32_t x);
    void ForgetDrag();
    // x and y lie on the surface.
    bool OnSurface(int32_t x, int32_t y) const;
    void RedrawList();
    void NotifyViewChanged(ViewChange change);
    void UpdateLargeChange();
    void UpdateScrollMax();

    // Until the caller has bound a surface, a scroll bar and rows with a
    // row 0, and chosen a style that exists, nothing can be drawn, measured
    // or printed: the members that would do so leave everything as it is.
    bool Bound() const;
    bool StyleExists(int32_t StyleIndex) const;
    bool CanDraw() const;
    bool HasRows() const;
    const std::vector<std::string>& Rows() const;
    int32_t UpperBound() const;
    int32_t SelectedItem() const;

    KXGRID::Surface* CList_ = nullptr;
    KXGRID::ScrollBar* ScrollBar_ = nullptr;
    std::string Separator_;
    int32_t CurrentStyle_ = 0;
    std::vector<std::string>* RowArray_ = nullptr;
    int32_t SelectedSlot_ = 0;
    bool Dragging_ = false;
    int32_t DragColumn_ = 0;
    // The left button went down on the grip of DragColumn_ and is held: the
    // next move with it starts the drag.
    bool GripHeld_ = false;
    // The number of rows ScrollBar.Max was last set for.
    size_t ScrollRows_ = 0;
};
