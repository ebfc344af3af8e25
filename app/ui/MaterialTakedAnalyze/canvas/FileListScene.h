#ifndef APP_UI_MATERIALTAKEDANALYZE_CANVAS_FILELISTSCENE_H
#define APP_UI_MATERIALTAKEDANALYZE_CANVAS_FILELISTSCENE_H

#include <QGraphicsScene>
#include <QList>
#include <QUrl>

class QMenu;

namespace Ovrana {

// The scene of the thumbnail strip: holds the cards, their context menu and
// takes dropped picture files.
class FileListScene : public QGraphicsScene
{
    Q_OBJECT

public:
    explicit FileListScene(QObject *parent = nullptr);

    QMenu *contextMenu() const { return m_pContextMenu; }
    void setContextMenu(QMenu *menu) { m_pContextMenu = menu; }

signals:
    void signalFileDragIn(QList<QUrl> &lstFiles);

protected:
    void dragEnterEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;

private:
    QMenu *m_pContextMenu = nullptr;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_CANVAS_FILELISTSCENE_H
