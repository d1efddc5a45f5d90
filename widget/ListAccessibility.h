// The list as assistive technology sees it: Qt's accessibility interfaces
// for the surface a ColorList is drawn on and for each item shown on it.
#pragma once

#include "colorlist/control/ColorList.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include <map>

namespace colorlist {
class PictureBox;
}

namespace colorlist {

/**
 * @brief Makes the items of a list readable through Qt's accessibility.
 *
 * From now on the surface's accessible interface (a ListAccessible, role
 * QAccessible::List) has one child per visible item with the item's text as
 * shown, and the list sends QAccessible::Focus and QAccessible::Selection
 * for the newly highlighted item whenever the highlight moves, and
 * QAccessible::VisibleDataChanged whenever it scrolls.
 *
 * ColorListWidget calls this itself; a program that puts a ColorList on a
 * bare colorlist::PictureBox calls it once after ColorList::SetObjects. It
 * sets the list's ColorList::ViewChanged member, which must stay as it is.
 * Either side may be destroyed first: the surface then reports no items, or
 * the list stops reporting.
 *
 * The first call also installs the interface factory for the surface class
 * (QAccessible::installFactory); a surface that no list was exposed on
 * shows as an empty list.
 */
void ExposeListToAccessibility(colorlist::PictureBox& surface, ColorList& list);

/**
 * @brief Installs the factory that gives every colorlist::PictureBox a
 * ListAccessible; calling it again does nothing.
 */
void InstallListAccessibility();

/**
 * @brief The accessible interface of a list surface: role QAccessible::List,
 * one child (role QAccessible::ListItem) per item that has a slot on the
 * surface, from ColorList::TopItem on.
 *
 * Child i is the item TopItem + i. An item's name is its text as the list
 * shows it in the current style: each column with its brackets and its value
 * in the column's number form; columns on one line joined by a space, a
 * column on a new line of the item by a line feed. The selected item (the
 * one Enter reports) is selected, and focused while the surface has the
 * focus.
 */
class ListAccessible : public QAccessibleWidget {
public:
    /// @brief The interface of surface; Qt's factory makes it.
    explicit ListAccessible(colorlist::PictureBox* surface);
    /// @brief Unregisters the item interfaces it handed out.
    ~ListAccessible() override;

    /// @brief The number of visible items (ColorList::VisibleItemCount), 0
    /// when no list is bound.
    int childCount() const override;
    /// @brief The interface of visible item index, or null for an index
    /// outside 0 to childCount() - 1.
    QAccessibleInterface* child(int index) const override;
    /// @brief The position of child among the visible items, or -1 when it is
    /// no visible item of this list.
    int indexOfChild(const QAccessibleInterface* child) const override;
    /// @brief The visible item under the global point (x, y), or null.
    QAccessibleInterface* childAt(int x, int y) const override;
    /// @brief The selected item while it is visible and the surface has the
    /// focus, or null.
    QAccessibleInterface* focusChild() const override;

    /// @brief The list the surface shows, or null when none was exposed or
    /// it is gone.
    const ColorList* List() const;
    /// @brief The surface.
    QWidget* Surface() const { return widget(); }
    /// @brief Lets go of the interfaces of items that have left the view.
    void ForgetHiddenItems();

private:
    QAccessibleInterface* ItemFor(int32_t row) const;

    mutable std::map<int32_t, QAccessible::Id> items_;
};

/**
 * @brief The accessible interface of one item of a list: role
 * QAccessible::ListItem, its shown text as the name, selectable and
 * focusable.
 *
 * It names an item by its index in the rows, so it stays with that item
 * while the list scrolls; once the item has left the view it is invisible
 * and no child of the list.
 */
class ListItemAccessible : public QAccessibleInterface {
public:
    /// @brief The item row of the list shown by list.
    ListItemAccessible(ListAccessible* list, int32_t row);

    /// @brief True while the surface exists.
    bool isValid() const override;
    /// @brief Null: an item is no object of its own.
    QObject* object() const override;
    /// @brief The window of the surface.
    QWindow* window() const override;
    /// @brief The list's interface.
    QAccessibleInterface* parent() const override;
    /// @brief Null: an item has no children.
    QAccessibleInterface* child(int index) const override;
    /// @brief 0.
    int childCount() const override;
    /// @brief -1.
    int indexOfChild(const QAccessibleInterface* child) const override;
    /// @brief Null.
    QAccessibleInterface* childAt(int x, int y) const override;
    /// @brief The shown text for QAccessible::Name, empty for the others.
    QString text(QAccessible::Text t) const override;
    /// @brief Texts cannot be set.
    void setText(QAccessible::Text t, const QString& text) override;
    /// @brief The item's slot in global pixels, clipped to the surface;
    /// empty once the item has left the view.
    QRect rect() const override;
    /// @brief QAccessible::ListItem.
    QAccessible::Role role() const override;
    /// @brief Selectable and focusable; selected when it is the selected
    /// item, focused when also the surface has the focus; invisible once it
    /// has left the view.
    QAccessible::State state() const override;

    /// @brief The item's index in the rows.
    int32_t Row() const { return row_; }

private:
    const ColorList* List() const;
    bool Visible() const;

    QPointer<QWidget> surface_;
    ListAccessible* list_;
    int32_t row_;
};

} // namespace colorlist
