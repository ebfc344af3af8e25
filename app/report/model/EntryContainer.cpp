/*
 * Holds page entries in a vertical layout and adds, moves, takes, deletes and selects them.
 * Insertions and moves end in placeEntry(), and lookups read the layout afresh, so the layout is
 * the one record of the order. Changes of children or scene arrive through itemChange(), which
 * emits the entry count and moves the selection connection to the new scene. An event filter on
 * the new-page menu refreshes its actions when it is shown.
 */
#include "app/report/model/EntryContainer.h"

#include <QAction>
#include <QEvent>
#include <QGraphicsLinearLayout>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMenu>

namespace Ovrana {

EntryContainer::EntryContainer(QGraphicsItem *parent)
    : QGraphicsWidget(parent)
    , m_layout(new QGraphicsLinearLayout(Qt::Vertical))
{
    m_layout->setContentsMargins(0, VerticalMargin, 0, VerticalMargin);
    m_layout->setSpacing(Spacing);
    // Stays after the last entry, so the entries stack from the top.
    m_layout->addStretch(1);
    setLayout(m_layout);
    setAcceptDrops(true);
}

EntryContainer::~EntryContainer()
{
    if (m_newPageMenu)
        m_newPageMenu->removeEventFilter(this);
    // The entries go after this body; the selection changes their going
    // makes must not reach a container that is no longer whole.
    if (QGraphicsScene *current = scene())
        disconnect(current, nullptr, this, nullptr);
    // Both menus are owned; one that was already deleted elsewhere reads as null here.
    delete m_pageListMenu.data();
    delete m_contextMenu.data();
}

int EntryContainer::count() const
{
    // The closing stretch is spacing, not a layout item, so this counts entries only.
    return m_layout->count();
}

bool EntryContainer::appendEntry(EntryItem *item)
{
    return insertEntry(-1, item);
}

bool EntryContainer::insertEntry(int index, EntryItem *item)
{
    if (!item)
        return false;
    const int current = count();
    if (index > current)
        return false;
    // Moving an entry of the list does not grow it, so a full list can
    // still be reordered.
    if (current >= MaximumItemCount && indexOfEntry(item) < 0)
        return false;
    // A negative index has passed the checks above and becomes the place after the last entry.
    // With 3 entries, index 3 appends as well and 4 is refused.
    if (index < 0)
        index = current;
    // takeEntryAt() hides what it takes, so an entry that is put back has to be shown again.
    if (!item->isVisible())
        item->show();
    placeEntry(item, index);
    return true;
}

void EntryContainer::placeEntry(EntryItem *item, int index)
{
    const int current = indexOfEntry(item);
    if (current >= 0) {
        // The index is the final position, counted after the entry has left its old place. In A B
        // C D, moving A to 2 gives B C A D, and INT_MAX becomes 3, the last position.
        const int target = qBound(0, index, count() - 1);
        if (target == current)
            return;
        m_layout->removeItem(item);
    }
    // Never past the stretch that closes the list.
    m_layout->insertItem(qBound(0, index, count()), item);
    m_layout->setAlignment(item, Qt::AlignCenter);
}

EntryItem *EntryContainer::takeEntryAt(int index)
{
    EntryItem *item = entryAt(index);
    if (!item)
        return nullptr;
    item->hide();
    m_layout->removeAt(index);
    if (QGraphicsScene *scene = item->scene())
        scene->removeItem(item);
    // Without a scene the entry would still be this container's child and be deleted with it,
    // although the caller now owns it.
    if (item->parentItem())
        item->setParentItem(nullptr);
    return item;
}

void EntryContainer::removeEntryAt(int index)
{
    EntryItem *item = entryAt(index);
    if (!item)
        return;
    // Out of the layout before the delete, so the count emitted when the child goes no longer
    // includes it.
    m_layout->removeAt(index);
    delete item;
}

void EntryContainer::removeEntry(EntryItem *item)
{
    const int index = indexOfEntry(item);
    if (index >= 0)
        removeEntryAt(index);
}

void EntryContainer::removeFirstEntryOfType(int type)
{
    const QList<EntryItem *> entries = entryItems();
    // placeEntry() puts only entries into the layout, so a position in this list is also the
    // layout index.
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i)->type() == type) {
            removeEntryAt(i);
            return;
        }
    }
}

void EntryContainer::clearEntries()
{
    const QList<EntryItem *> entries = entryItems();
    for (EntryItem *entry : entries)
        entry->cancelThumbnailTask();
    // Counting down leaves the indexes of the entries still to be removed unchanged.
    for (int i = count() - 1; i >= 0; --i) {
        QGraphicsLayoutItem *layoutItem = m_layout->itemAt(i);
        m_layout->removeAt(i);
        if (EntryItem *entry = layoutItem ? EntryItem::entryOf(layoutItem->graphicsItem()) : nullptr)
            delete entry;
    }
}

EntryItem *EntryContainer::entryAt(int index) const
{
    // Checked here because the layout prints a warning for an index out of range.
    if (index < 0 || index >= count())
        return nullptr;
    QGraphicsLayoutItem *layoutItem = m_layout->itemAt(index);
    return layoutItem ? EntryItem::entryOf(layoutItem->graphicsItem()) : nullptr;
}

QList<EntryItem *> EntryContainer::entryItems() const
{
    QList<EntryItem *> entries;
    for (int i = 0; i < count(); ++i) {
        if (EntryItem *entry = entryAt(i))
            entries.append(entry);
    }
    return entries;
}

int EntryContainer::indexOfEntry(const EntryItem *item) const
{
    if (!item)
        return -1;
    for (int i = 0; i < count(); ++i) {
        if (entryAt(i) == item)
            return i;
    }
    return -1;
}

bool EntryContainer::hasEntryOfType(int type) const
{
    const QList<EntryItem *> entries = entryItems();
    for (const EntryItem *entry : entries) {
        if (entry->type() == type)
            return true;
    }
    return false;
}

QList<EntryItem *> EntryContainer::entriesOfType(int type) const
{
    QList<EntryItem *> found;
    const QList<EntryItem *> entries = entryItems();
    for (EntryItem *entry : entries) {
        if (entry->type() == type)
            found.append(entry);
    }
    return found;
}

QList<EntryItem *> EntryContainer::selectedEntries() const
{
    QList<EntryItem *> selected;
    const QGraphicsScene *scene = this->scene();
    if (!scene)
        return selected;
    const QList<QGraphicsItem *> items = scene->selectedItems();
    for (QGraphicsItem *item : items) {
        EntryItem *entry = EntryItem::entryOf(item);
        // The scene may hold other selected items; only direct children of this container count.
        if (entry && entry->parentItem() == this)
            selected.append(entry);
    }
    return selected;
}

void EntryContainer::selectEntry(EntryItem *item, bool select)
{
    if (!item)
        return;
    if (select) {
        if (QGraphicsScene *scene = this->scene())
            scene->clearSelection();
        item->setSelected(true);
    } else {
        item->setSelected(false);
    }
}

void EntryContainer::setPageListMenu(QMenu *menu)
{
    // The filter comes off the old submenu before the menu it belongs to may be deleted. Passing
    // the same menu again keeps it and looks its submenu up anew.
    if (m_newPageMenu)
        m_newPageMenu->removeEventFilter(this);
    m_newPageMenu = nullptr;
    if (m_pageListMenu && m_pageListMenu != menu)
        delete m_pageListMenu.data();
    m_pageListMenu = menu;
    if (!menu)
        return;
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions) {
        if (action->menu() && action->data() == QVariant(0)) {
            m_newPageMenu = action->menu();
            m_newPageMenu->installEventFilter(this);
            break;
        }
    }
}

void EntryContainer::setContextMenu(QMenu *menu)
{
    if (m_contextMenu && m_contextMenu != menu)
        delete m_contextMenu.data();
    m_contextMenu = menu;
}

void EntryContainer::enableNewPageActions()
{
    const QList<QAction *> actions = m_newPageMenu->actions();
    for (QAction *action : actions) {
        // Actions whose data is not a number keep their state.
        bool isNumber = false;
        const int kind = action->data().toInt(&isNumber);
        if (!isNumber)
            continue;
        // One cover, one summary and one appendix at most.
        if (kind == PageListItemType::CoverEntry || kind == PageListItemType::SummaryEntry
            || kind == PageListItemType::AppendixEntry)
            action->setEnabled(!hasEntryOfType(kind));
    }
}

bool EntryContainer::eventFilter(QObject *watched, QEvent *event)
{
    if (m_newPageMenu && watched == m_newPageMenu && event->type() == QEvent::Show)
        enableNewPageActions();
    // The base filter lets the event through, so the menu still opens.
    return QGraphicsWidget::eventFilter(watched, event);
}

void EntryContainer::updateGeometry()
{
    // The list's length sets the view's scroll range.
    if (QGraphicsScene *scene = this->scene()) {
        const QList<QGraphicsView *> views = scene->views();
        if (!views.isEmpty()) {
            const QSizeF preferred = sizeHint(Qt::PreferredSize);
            // A view without a rectangle of its own answers the scene's
            // growing one; the list's own corner is the position then.
            QGraphicsView *view = views.first();
            QRectF rect = view->sceneRect();
            if (rect == scene->sceneRect())
                rect.moveTopLeft(scenePos());
            // The position stays and only the size follows the list: 200.4 by 900.6 becomes 200 by
            // 901. Views after the first are left alone.
            rect.setSize(QSizeF(qRound(preferred.width()), qRound(preferred.height())));
            view->setSceneRect(rect);
        }
    }
    QGraphicsWidget::updateGeometry();
}

QVariant EntryContainer::itemChange(GraphicsItemChange change, const QVariant &value)
{
    switch (change) {
    case ItemChildAddedChange:
        // The child is announced before the layout has taken it in, so one is added. The removal
        // methods take the entry out of the layout first, so the next case needs no correction.
        emit signalEntryItemCountChanged(count() + 1);
        break;
    case ItemChildRemovedChange:
        emit signalEntryItemCountChanged(count());
        break;
    case ItemSceneChange:
        // This change is sent ahead of the move, so scene() is still the old scene.
        if (QGraphicsScene *old = scene())
            disconnect(old, nullptr, this, nullptr);
        break;
    case ItemSceneHasChanged:
        // Now scene() is the new scene, or null when the container has left one.
        if (QGraphicsScene *current = scene())
            connect(current, &QGraphicsScene::selectionChanged, this, &EntryContainer::selectionChanged);
        break;
    default:
        break;
    }
    return QGraphicsWidget::itemChange(change, value);
}

} // namespace Ovrana
