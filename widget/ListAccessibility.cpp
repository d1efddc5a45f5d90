#include "colorlist/widget/ListAccessibility.h"

#include "colorlist/platform/PictureBox.h"

#include <QHash>
#include <QWindow>

#include <memory>

namespace colorlist {

namespace {

// Which list each exposed surface shows. An entry goes with whichever of
// the two is destroyed first: the surface by its destroyed signal, the list
// by its ViewChanged member, which holds the link that removes the entry.
QHash<const QObject*, const ColorList*>& ListsBySurface()
{
    static QHash<const QObject*, const ColorList*> lists;
    return lists;
}

class SurfaceLink {
public:
    SurfaceLink(colorlist::PictureBox& surface, const ColorList& list) : surface_(&surface), list_(&list)
    {
        ListsBySurface().insert(&surface, &list);
    }
    ~SurfaceLink()
    {
        if (surface_ && ListsBySurface().value(surface_) == list_)
            ListsBySurface().remove(surface_);
    }
    SurfaceLink(const SurfaceLink&) = delete;
    SurfaceLink& operator=(const SurfaceLink&) = delete;

    void Tell(ColorList::ViewChange change) const
    {
        if (!surface_)
            return;
        if (change == ColorList::ViewChange::Scroll)
            TellScrolled();
        else
            TellHighlightMoved();
    }

private:
    void TellScrolled() const
    {
        if (auto* list = dynamic_cast<ListAccessible*>(QAccessible::queryAccessibleInterface(surface_)))
            list->ForgetHiddenItems();
        QAccessibleEvent event(surface_, QAccessible::VisibleDataChanged);
        QAccessible::updateAccessibility(&event);
    }

    void TellHighlightMoved() const
    {
        const int32_t slot = list_->SelectedIndex() - list_->TopItem();
        if (list_->SelectedIndex() < 0 || slot < 0 || slot >= list_->VisibleItemCount())
            return;
        if (surface_->hasFocus()) {
            QAccessibleEvent focus(surface_, QAccessible::Focus);
            focus.setChild(slot);
            QAccessible::updateAccessibility(&focus);
        }
        QAccessibleEvent selection(surface_, QAccessible::Selection);
        selection.setChild(slot);
        QAccessible::updateAccessibility(&selection);
    }

    QPointer<colorlist::PictureBox> surface_;
    const ColorList* list_;
};

QAccessibleInterface* ListFactory(const QString& className, QObject* object)
{
    if (className != QLatin1String(colorlist::PictureBox::staticMetaObject.className()))
        return nullptr;
    auto* surface = qobject_cast<colorlist::PictureBox*>(object);
    return surface ? new ListAccessible(surface) : nullptr;
}

QString Utf8(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

} // namespace

void InstallListAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(ListFactory);
        return true;
    }();
    (void)installed;
}

void ExposeListToAccessibility(colorlist::PictureBox& surface, ColorList& list)
{
    InstallListAccessibility();
    auto link = std::make_shared<SurfaceLink>(surface, list);
    QObject::connect(&surface, &QObject::destroyed, [object = static_cast<QObject*>(&surface)] {
        ListsBySurface().remove(object);
    });
    list.ViewChanged = [link](ColorList::ViewChange change) { link->Tell(change); };
}

// ---- The list ----------------------------------------------------------

ListAccessible::ListAccessible(colorlist::PictureBox* surface) : QAccessibleWidget(surface, QAccessible::List) {}

ListAccessible::~ListAccessible()
{
    for (const auto& [row, id] : items_)
        QAccessible::deleteAccessibleInterface(id);
}

const ColorList* ListAccessible::List() const { return ListsBySurface().value(object(), nullptr); }

int ListAccessible::childCount() const
{
    const ColorList* list = List();
    return list ? int(list->VisibleItemCount()) : 0;
}

QAccessibleInterface* ListAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    return ItemFor(List()->TopItem() + index);
}

QAccessibleInterface* ListAccessible::ItemFor(int32_t row) const
{
    if (const auto known = items_.find(row); known != items_.end())
        return QAccessible::accessibleInterface(known->second);
    auto* item = new ListItemAccessible(const_cast<ListAccessible*>(this), row);
    items_.emplace(row, QAccessible::registerAccessibleInterface(item));
    return item;
}

int ListAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const auto* item = dynamic_cast<const ListItemAccessible*>(child);
    const ColorList* list = List();
    if (!item || !list || item->parent() != this)
        return -1;
    const int32_t index = item->Row() - list->TopItem();
    return index >= 0 && index < list->VisibleItemCount() ? int(index) : -1;
}

QAccessibleInterface* ListAccessible::childAt(int x, int y) const
{
    for (int i = 0; i < childCount(); ++i) {
        QAccessibleInterface* item = child(i);
        if (item->rect().contains(x, y))
            return item;
    }
    return nullptr;
}

QAccessibleInterface* ListAccessible::focusChild() const
{
    const ColorList* list = List();
    if (!list || !widget()->hasFocus())
        return nullptr;
    return child(int(list->SelectedIndex() - list->TopItem()));
}

void ListAccessible::ForgetHiddenItems()
{
    const ColorList* list = List();
    const int32_t top = list ? list->TopItem() : 0;
    const int32_t end = list ? top + list->VisibleItemCount() : 0;
    for (auto it = items_.begin(); it != items_.end();) {
        if (it->first >= top && it->first < end) {
            ++it;
            continue;
        }
        QAccessible::deleteAccessibleInterface(it->second);
        it = items_.erase(it);
    }
}

// ---- One item ----------------------------------------------------------

ListItemAccessible::ListItemAccessible(ListAccessible* list, int32_t row)
    : surface_(list->Surface()), list_(list), row_(row)
{
}

bool ListItemAccessible::isValid() const { return !surface_.isNull(); }
QObject* ListItemAccessible::object() const { return nullptr; }
QWindow* ListItemAccessible::window() const { return list_->window(); }
QAccessibleInterface* ListItemAccessible::parent() const { return list_; }
QAccessibleInterface* ListItemAccessible::child(int) const { return nullptr; }
int ListItemAccessible::childCount() const { return 0; }
int ListItemAccessible::indexOfChild(const QAccessibleInterface*) const { return -1; }
QAccessibleInterface* ListItemAccessible::childAt(int, int) const { return nullptr; }
void ListItemAccessible::setText(QAccessible::Text, const QString&) {}
QAccessible::Role ListItemAccessible::role() const { return QAccessible::ListItem; }

const ColorList* ListItemAccessible::List() const { return surface_ ? list_->List() : nullptr; }

bool ListItemAccessible::Visible() const
{
    const ColorList* list = List();
    if (!list)
        return false;
    const int32_t slot = row_ - list->TopItem();
    return slot >= 0 && slot < list->VisibleItemCount();
}

QString ListItemAccessible::text(QAccessible::Text t) const
{
    const ColorList* list = List();
    if (t != QAccessible::Name || !list)
        return {};
    return Utf8(list->ShownItemText(row_));
}

QRect ListItemAccessible::rect() const
{
    if (!Visible())
        return {};
    const ColorList* list = List();
    const int height = int(list->ShownItemHeight());
    const QRect slot(0, int(row_ - list->TopItem()) * height, surface_->width(), height);
    const QRect shown = slot.intersected(surface_->rect());
    return QRect(surface_->mapToGlobal(shown.topLeft()), shown.size());
}

QAccessible::State ListItemAccessible::state() const
{
    QAccessible::State s;
    s.selectable = true;
    s.focusable = true;
    const ColorList* list = List();
    if (!Visible()) {
        s.invisible = true;
        return s;
    }
    if (list->SelectedIndex() == row_) {
        s.selected = true;
        s.focused = surface_->hasFocus();
    }
    return s;
}

} // namespace colorlist
