/// \file
/// ColorList: one list on one picture surface and one scroll bar, over the
/// owner's array of rows.

#pragma once

#include "colorlist/control/RowSource.h"
#include "colorlist/engine/KXGRID.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace colorlist {

/**
 * @brief One list on one picture surface and one scroll bar, over the
 * owner's array of rows.
 * @headerfile ColorList.h <colorlist/control/ColorList.h>
 *
 * Forwards style building to the engine's style table, redraws, prints,
 * switches the wheel hook and turns the raw input of its surface and scroll
 * bar into five events of its own (KeyPress, KeyDown, Click, MouseMove,
 * Scroll).
 *
 * Rows, the separator and every text of a style are UTF-8. Item indices
 * count from 0 in the row array; the scroll bar's value counts groups of
 * ListStyle::GridLineStep items. Colours are 0xBBGGRR. Until a surface, a
 * scroll bar and rows with a row 0 are bound and an existing style is
 * current, nothing can be drawn, measured or printed: the members that
 * would do so leave everything as it is.
 *
 * A Qt program usually takes colorlist::ColorListWidget, which owns a
 * ColorList bound to its own surface and scroll bar.
 * @code
 * colorlist::PictureBox surface;
 * colorlist::VScrollBar bar;
 * std::vector<std::string> rows{"Mercury|0.39|88", "Venus|0.72|225"};
 * colorlist::ColorList list;
 * list.SetObjects(surface, bar);
 * list.SetArray(rows);
 * list.Start();
 * list.ColsSeparator("|");
 * list.CreateStyle(1, 3);
 * list.AddStyleColors(0xFFFFFF, 0xE0F0FF, 0xFFFF00, 0x808080, 0xC0C0C0);
 * list.AddItemStyle(0, false, 0x800000, true, false, false);
 * list.AddItemStyle(1, false, 0x008000, false, false, false, "", " AU", 120);
 * list.AddItemStyle(2, false, 0x000080, false, false, false, "", " days", 200);
 * list.CurrentStyle(list.CurrentStyle());    // draws
 * list.Click = [](int32_t row, uint8_t column) { (void)row; (void)column; }; // row from 0, column from 1
 * @endcode
 */
class ColorList : private KXGRID::SurfaceEvents, private KXGRID::ScrollBarEvents {
public:
    /// @brief 32-bit colour, 0x00BBGGRR (red in the low byte).
    using Color = KXGRID::Color;

    /// @brief An unbound control: no surface, scroll bar or rows, no
    /// separator, current style 0.
    ColorList();
    ColorList(const ColorList&) = delete;
    ColorList& operator=(const ColorList&) = delete;
    /// @brief Stops listening to the surface and the scroll bar, so that
    /// their later notifications reach no destroyed control.
    ///
    /// The control and its surface and scroll bar may be destroyed in any
    /// order: one that goes first tells the control, which forgets it
    /// (without its surface it lets go of the scroll bar too) and then draws
    /// and reports nothing until the next SetObjects. The wheel hooks stay as
    /// the owner left them: switching them off is the owner's job (a
    /// destroyed surface or bar takes its own hook away).
    ~ColorList() override;

    /// @name Events
    /// Raised synchronously from the input handlers; a receiver may call the
    /// control again, and an empty one is not called.
    /// @{

    /// @brief Enter (13) or Space (32) was typed on the surface while the
    /// selected item names a row; ListIndex is that item (TopItem +
    /// SelectedSlot).
    std::function<void(int32_t ListIndex)> KeyPress;
    /// @brief A key went down on the surface, after the arrow and page keys
    /// (and the wheel's notches) have moved the highlight; ListIndex is the
    /// selected item, not checked against the rows.
    std::function<void(int32_t ListIndex)> KeyDown;
    /// @brief The left button was released over an existing item while no
    /// column boundary was being dragged; ColIndex is the column under the
    /// pointer counted from 1, or 0 when the pointer lies in no column.
    std::function<void(int32_t ListIndex, uint8_t ColIndex)> Click;
    /// @brief The pointer moved onto another item and the highlight followed
    /// it (not while a boundary is dragged); ListIndex is the newly
    /// highlighted item.
    std::function<void(int32_t ListIndex)> MouseMove;
    /// @brief The scroll bar's value changed (by the user, a key, the wheel
    /// or code) or its thumb is being dragged, after the list was redrawn;
    /// TopIndex is the first visible item.
    std::function<void(int32_t TopIndex)> Scroll;
    /// @}

    /// @brief Binds the surface and the scroll bar and takes over their
    /// notifications; nothing is drawn.
    ///
    /// A surface or bar serves one control: binding it to another makes this
    /// one forget it. Both must outlive their use by the control, or tell it
    /// when they go (they do, through their destructors).
    void SetObjects(KXGRID::Surface& Pic, KXGRID::ScrollBar& Scrl);
    /// @brief Sets the text that cuts a row into its column values: an exact
    /// byte match of the whole separator. Empty (the start): every row is
    /// one column.
    void ColsSeparator(const std::string& Separator);
    /// @brief The separator, as set.
    const std::string& ColsSeparator() const;
    /// @brief Appends a style to the program's style table and makes it the
    /// current style; nothing is drawn and the scroll bar is not touched.
    /// @param LinesStep Items to a group (ListStyle::GridLineStep): one
    /// scroll step, and a separator line after every group; 0 gives a style
    /// that cannot scroll.
    /// @param ColsCount Columns an item shows (ListStyle::ColsCount), 0 to 255.
    void CreateStyle(uint8_t LinesStep, uint8_t ColsCount);
    /// @brief Sets the five colours (0xBBGGRR) of the table's last style,
    /// whichever list made it; nothing while the table is empty.
    /// @param BackColor The list's background (ListStyle::GridBackColor).
    /// @param FirstItemBackColor The band behind the first group
    /// (ListStyle::HdrBackColor).
    /// @param SelectionBackColor The highlight band.
    /// @param Line1Color The separator line after each group.
    /// @param Line2Color The vertical lines at the tab stops.
    void AddStyleColors(Color BackColor, Color FirstItemBackColor, Color SelectionBackColor,
                        Color Line1Color, Color Line2Color);
    /// @brief Sets one column entry of the table's last style; nothing while
    /// the table is empty.
    /// @param ItemIndex The column, from 0 (any of the 256 entries; only the
    /// first ColsCount are shown).
    /// @param NextLine The column starts a new text line of the item.
    /// @param ForeColor The text colour, 0xBBGGRR.
    /// @param Bold, Italic, UnderLine The font styles.
    /// @param TextBefore, TextAfter UTF-8 texts printed just before and just
    /// after the value.
    /// @param X The column's tab stop in pixels from the left edge; 0 or less:
    /// the column follows the previous one.
    /// @param ShowAs The value's form: 0 the text itself, 1 decimal, 2
    /// hexadecimal, 3 binary, 4 octal of the number the text starts with;
    /// anything else shows nothing.
    void AddItemStyle(uint8_t ItemIndex, bool NextLine, Color ForeColor, bool Bold, bool Italic,
                      bool UnderLine, const std::string& TextBefore = {},
                      const std::string& TextAfter = {}, int32_t X = 0, uint8_t ShowAs = 0);
    /// @brief Switches the list to style StyleIndex: clears the surface, sets
    /// the scroll bar's maximum to the style's step count for the rows and
    /// its page size to the groups that fit, and draws.
    ///
    /// Writing the current style again is how the scroll range follows rows
    /// the owner has changed. An index that names no style is stored, and
    /// nothing else happens until it exists; so is any index while nothing is
    /// bound.
    void CurrentStyle(int32_t StyleIndex);
    /// @brief The current style's index, as last written (0 at the start).
    int32_t CurrentStyle() const;
    /// @brief Binds the owner's row array, UTF-8 texts, one item each.
    ///
    /// The control refers to the owner's array itself and sees every later
    /// resize and refill; the owner keeps it alive as long as the control is
    /// used.
    void SetArray(std::vector<std::string>& v);
    /// @brief Binds a row source in place of an array: the list reads only
    /// the rows it draws, measures, hits, prints or hands out, through it.
    ///
    /// The source must outlive its use by the control. Rows edited through
    /// EditRow are kept by the control over the source, which is never
    /// written; binding a source or an array forgets them.
    void SetRows(const RowSource& source);
    /// @brief Row ListIndex as the list has it (an edit included), or empty
    /// for an index that names no row.
    std::string RowText(int32_t ListIndex) const;
    /// @brief Replaces the text of row ListIndex: in the bound array itself,
    /// or kept over a bound source. False, with nothing changed, for an index
    /// that names no row. Nothing is drawn (Refresh shows it).
    bool EditRow(int32_t ListIndex, std::string Text);
    /// @brief The rows as the control reads them, for measuring with the
    /// engine (KXGRID::ItemsPerPage); empty without rows.
    KXGRID::RowsView RowsRead() const;
    /// @brief Persistent drawing, pixels, and ScrollBar.Max = the current
    /// style's step count (the last row's index would scroll into empty
    /// space); without an existing style, the last row's index. Nothing is
    /// drawn.
    void Start();
    /// @brief The index of the first visible item: GridLineStep times the
    /// scroll bar's value.
    int32_t TopItem() const;
    /// @brief Redraws at the scroll bar's value; when the owner has changed
    /// the number of rows since the scroll range was last set, ScrollBar.Max
    /// first becomes the current style's step count for them.
    void Refresh();
    /// @brief The number of styles in the program's table; 0 before the first.
    int32_t StyleCount() const;
    /// @brief Takes the last style out of the program's table; nothing while
    /// the table is empty. Every list of the program that shows that style
    /// falls back to the style now last and is drawn again; a list left with
    /// no style at all shows nothing until one is added and made current.
    void RemoveLastStyle();
    /// @brief Prints NumOfPages whole pages from TopItem, each page a print
    /// job of its own; writes back 0 and the first item after the last page.
    ///
    /// Nothing happens, and nothing is written back, for NumOfPages below 1,
    /// without rows or an existing current style, or while the engine has no
    /// printer (KXGRID::SetPrinter).
    void PrintPages(int32_t& TopItem, int32_t& NumOfPages);
    /// @brief One page from TopItem; TopItem becomes the first item after it.
    void PrintPages(int32_t& TopItem);
    /// @brief Prints the items TopItem to TopItem + RowsCount (RowsCount + 1
    /// items, as far as they exist and fit) on one fresh page, one job.
    ///
    /// A StyleIndex of -1 becomes the current style and is written back.
    /// Nothing is printed for a style that does not exist, without rows, or
    /// while the engine has no printer.
    void PrintLines(int32_t& TopItem, int32_t& RowsCount, int32_t& StyleIndex);
    /// @brief The same in the current style.
    void PrintLines(int32_t& TopItem, int32_t& RowsCount);
    /// @brief Hooks (true) or unhooks (false) the wheel of the bound surface:
    /// a notch over it then moves the highlight one item, as Down or Up.
    ///
    /// The hook is program-wide: hooking this surface takes it from any
    /// other. Nothing happens without a surface. Switch it off before the
    /// surface goes.
    void List_MouseWheel(bool On_Off);
    /// @brief Hooks or unhooks the wheel of the bound scroll bar: a notch
    /// over it then moves it one step. Program-wide as List_MouseWheel.
    void ScrollBar_MouseWheel(bool On_Off);

    /// @brief The highlighted item's slot on the surface, counted from the
    /// top item; what Enter and Space report is TopItem + SelectedSlot.
    int32_t SelectedSlot() const { return SelectedSlot_; }
    /// @brief True while a column boundary is being dragged with the left
    /// button.
    bool Dragging() const { return Dragging_; }
    /// @brief The column whose boundary (tab stop) is dragged or grabbed.
    int32_t DragColumn() const { return DragColumn_; }

    /// @name What assistive technology reads
    /// The shown items and their changes.
    /// @{

    /// @brief The number of rows bound, 0 without rows.
    int32_t ItemCount() const;
    /// @brief How many items from TopItem have a slot that begins inside the
    /// surface, as far as rows exist; 0 while nothing can be drawn.
    int32_t VisibleItemCount() const;
    /// @brief The item Enter and Space report (TopItem + SelectedSlot), or -1
    /// when that names no row.
    int32_t SelectedIndex() const;
    /// @brief Makes ListIndex the selected item and highlights it, drawn as a
    /// key move draws it; raises no event. The item must be shown wholly on
    /// the page at the scroll bar's value (scroll there first): false, with
    /// nothing changed, for an item that is not, or names no row.
    bool SelectItem(int32_t ListIndex);
    /// @brief The item's text as the list shows it in the current style
    /// (brackets and number forms included), or empty for an index that
    /// names no row.
    std::string ShownItemText(int32_t ListIndex) const;
    /// @brief The height of one item on the surface, in its unit (pixels once
    /// started); 0 while nothing can be drawn.
    int32_t ShownItemHeight() const;
    /// @brief What ViewChanged reports.
    enum class ViewChange {
        Highlight, ///< the highlight moved (or a key was handled)
        Scroll     ///< the list scrolled
    };
    /// @brief Called after the highlight has moved and after the list has
    /// scrolled, before the matching event is raised; the Qt layer uses it to
    /// tell assistive technology. Empty: not called.
    std::function<void(ViewChange)> ViewChanged;
    /// @}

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
    int32_t ItemUnder(int32_t x, int32_t y);
    int32_t GrabbedPosition(int32_t x) const;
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
    KXGRID::RowsView Rows() const;
    size_t RowCount() const;
    int32_t UpperBound() const;
    int32_t SelectedItem() const;

    KXGRID::Surface* CList_ = nullptr;
    KXGRID::ScrollBar* ScrollBar_ = nullptr;
    std::string Separator_;
    int32_t CurrentStyle_ = 0;
    std::vector<std::string>* RowArray_ = nullptr;
    // A bound source, with the edits kept over it.
    std::unique_ptr<EditedRows> Edited_;
    int32_t SelectedSlot_ = 0;
    bool Dragging_ = false;
    int32_t DragColumn_ = 0;
    // The left button went down on the grip of DragColumn_ and is held: the
    // next move with it starts the drag.
    bool GripHeld_ = false;
    // The grabbed line's tab stop minus the pointer's x at the press.
    int32_t GrabOffset_ = 0;
    // The item under the press of the left button, -1 for none.
    int32_t PressedItem_ = -1;
    // The number of rows ScrollBar.Max was last set for.
    size_t ScrollRows_ = 0;
};

} // namespace colorlist
