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
 * QAccessible::List) has one child per row with the item's text as shown.
 * Whenever the selected item changes (the highlight moved, or a scroll put
 * another item into the selected slot) the list sends
 * QAccessible::SelectionRemove for the item that lost the selection, and
 * QAccessible::Focus (while the surface has the focus) and
 * QAccessible::Selection for the new one; whenever it scrolls it sends
 * QAccessible::VisibleDataChanged.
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
 * one child (role QAccessible::ListItem) per row, as a QListView has.
 *
 * Child i is row i. An item's interface is made when a reader first asks for
 * it, so a list of a million rows costs nothing until then; those made are
 * kept (a few thousand at most, then those out of view are let go of). The
 * list's name and description are the surface's accessible ones, or, for
 * the surface of a ColorListWidget, the widget's; descriptions are plain
 * text, also where they come from a tool tip. An item's name is its text as the list
 * shows it in the current style: each column with its brackets and its value
 * in the column's number form; columns on one line joined by a space, a
 * column on a new line of the item by a line feed. The selected item (the
 * one Enter reports) is selected, and focused while the surface has the
 * focus.
 * @code
 * colorlist::ExposeListToAccessibility(*surface, list);   // a bare list on its surface
 * QAccessibleInterface* face = QAccessible::queryAccessibleInterface(surface);
 * int rows = face->childCount();                          // list.ItemCount()
 * @endcode
 */
class ListAccessible : public QAccessibleWidget {
public:
    /// @brief The interface of surface; Qt's factory makes it.
    explicit ListAccessible(colorlist::PictureBox* surface);
    /// @brief Unregisters the item interfaces it handed out.
    ~ListAccessible() override;

    /// @brief The number of rows (ColorList::ItemCount), 0 when no list is
    /// bound.
    int childCount() const override;
    /// @brief The interface of row index, made now if it was not before, or
    /// null for an index outside 0 to childCount() - 1.
    QAccessibleInterface* child(int index) const override;
    /// @brief The row of child, or -1 when it is no item of this list.
    int indexOfChild(const QAccessibleInterface* child) const override;
    /// @brief The visible item under the global point (x, y), or null.
    QAccessibleInterface* childAt(int x, int y) const override;
    /// @brief The selected item while the surface has the focus, or null.
    QAccessibleInterface* focusChild() const override;
    /// @brief The name and the description as a program set them on the
    /// surface or on the ColorListWidget around it; descriptions as plain
    /// text.
    QString text(QAccessible::Text t) const override;

    /// @brief The list the surface shows, or null when none was exposed or
    /// it is gone.
    const ColorList* List() const;
    /// @brief The surface.
    QWidget* Surface() const { return widget(); }
    /// @brief Lets go of the interfaces of the items out of view, but the
    /// selected one's.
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
 * while the list scrolls; out of view it is invisible and off screen, and
 * once the rows no longer reach it, it is invalid.
 * @code
 * QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view->surface());
 * if (QAccessibleInterface* item = list->child(2))
 *     qDebug() << item->text(QAccessible::Name);          // row 2 as the list shows it
 * @endcode
 */
class ListItemAccessible : public QAccessibleInterface {
public:
    /// @brief The item row of the list shown by list.
    ListItemAccessible(ListAccessible* list, int32_t row);

    /// @brief True while the surface exists and the rows reach the item.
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
    /// item, focused when also the surface has the focus; invisible and off
    /// screen while it is out of view.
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
