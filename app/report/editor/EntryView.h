#ifndef APP_REPORT_EDITOR_ENTRYVIEW_H
#define APP_REPORT_EDITOR_ENTRYVIEW_H

#include <QGraphicsView>
#include <QList>
#include <QPointer>

class QGraphicsScene;
class QMenu;

namespace TesselControl {
class CScrollBarDelegate;
}

namespace Ovrana {

class AutoScroller;
class EntryContainer;
class EntryItem;

// The page list at the side of the report editor: keyboard moves of the
// selection, the Delete key, the menu of a right click into empty space,
// and scrolling while an entry is dragged near the top or bottom edge.
class EntryView : public QGraphicsView
{
    Q_OBJECT

public:
    // Drags this close to the top or bottom edge scroll the list.
    static constexpr int EdgeBand = 30;

    explicit EntryView(QWidget *parent = nullptr);
    ~EntryView() override;

    EntryContainer *container() const { return m_container; }
    AutoScroller *autoScroller() const { return m_autoScroller; }

    // Shown on a right click where no entry lies; not owned.
    void setViewMenu(QMenu *menu) { m_viewMenu = menu; }
    QMenu *viewMenu() const { return m_viewMenu; }

    // The entry under a viewport position, or null.
    EntryItem *entryAtViewPos(const QPoint &pos) const;

signals:
    // The entries the Delete key took out of the list, in the order they
    // were taken. A receiver connected directly takes them over with their
    // pages; without one the view deletes them after the signal.
    void entriesRemoved(const QList<Ovrana::EntryItem *> &entries);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void selectNext();
    void selectPrevious();
    void removeSelected();

    QGraphicsScene *m_scene;
    EntryContainer *m_container;
    AutoScroller *m_autoScroller;
    TesselControl::CScrollBarDelegate *m_scrollBarDelegate;
    QPointer<QMenu> m_viewMenu;
};

} // namespace Ovrana

Q_DECLARE_METATYPE(QList<Ovrana::EntryItem *>)

#endif
