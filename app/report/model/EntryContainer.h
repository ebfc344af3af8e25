#ifndef APP_REPORT_MODEL_ENTRYCONTAINER_H
#define APP_REPORT_MODEL_ENTRYCONTAINER_H

#include "app/report/model/EntryItem.h"

#include <QGraphicsWidget>
#include <QList>
#include <QMenu>
#include <QPointer>

class QGraphicsLinearLayout;

namespace Ovrana {

// The page list: a column of page entries, 16 apart, stacked from the top.
// Entries are reordered by dragging them; the view's scene rectangle
// follows the list's length. Indexes are layout positions, 0 at the top.
class EntryContainer : public QGraphicsWidget
{
    Q_OBJECT

public:
    enum { Type = PageListItemType::Container };
    static constexpr int MaximumItemCount = 515;
    static constexpr int Spacing = 16;
    static constexpr int VerticalMargin = 12;
    // Height of the strips above and below a dragged entry's top.
    static constexpr int DropStripHeight = 16;

    explicit EntryContainer(QGraphicsItem *parent = nullptr);
    ~EntryContainer() override;

    int type() const override { return Type; }

    // False for null or when the list is full.
    bool appendEntry(EntryItem *item);
    // A negative index appends; an entry already in the list moves there.
    // False for null, an index past the end or a full list.
    bool insertEntry(int index, EntryItem *item);
    // Hidden, out of the list and the scene; the caller owns it. Null for a
    // bad index.
    EntryItem *takeEntryAt(int index);
    void removeEntryAt(int index);
    void removeEntry(EntryItem *item);
    void removeFirstEntryOfType(int type);
    // Cancels every thumbnail task, then deletes the entries, last first.
    void clearEntries();

    int count() const;
    QList<EntryItem *> entryItems() const;
    EntryItem *entryAt(int index) const;
    int indexOfEntry(const EntryItem *item) const;
    bool hasEntryOfType(int type) const;
    QList<EntryItem *> entriesOfType(int type) const;
    // In the scene's selection order; empty outside a scene.
    QList<EntryItem *> selectedEntries() const;
    // Selecting makes the entry the only selected item.
    void selectEntry(EntryItem *item, bool select);

    // The menu of cover, summary and appendix entries, owned; its submenu
    // whose menu action carries the data 0 is the new-page menu, whose
    // cover, summary and appendix actions are enabled on show only while
    // the list has no entry of that kind.
    void setPageListMenu(QMenu *menu);
    QMenu *pageListMenu() const { return m_pageListMenu; }
    QMenu *newPageMenu() const { return m_newPageMenu; }
    // The menu of content entries, owned.
    void setContextMenu(QMenu *menu);
    QMenu *contextMenu() const { return m_contextMenu; }

    void updateGeometry() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void selectionChanged();
    void signalEntryItemCountChanged(int count);

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;

private:
    // The entry of this list a drag of this process carries, or null;
    // nothing is read through the carried address before it is found.
    EntryItem *draggedEntry(QGraphicsSceneDragDropEvent *event, QPointF *hotSpot = nullptr) const;
    // Places the dragged entry by its top `y` in container coordinates.
    void reorder(EntryItem *dragged, qreal y);
    EntryItem *firstEntryIn(const QRectF &strip) const;
    // Out of its place (if any) and in at `index`, clamped to the end.
    void placeEntry(EntryItem *item, int index);
    void enableNewPageActions();

    QGraphicsLinearLayout *m_layout;
    QPointer<QMenu> m_pageListMenu;
    QPointer<QMenu> m_contextMenu;
    QPointer<QMenu> m_newPageMenu;
};

} // namespace Ovrana

#endif
