/*
 * Lets files be dragged onto the strip and passes their URLs on through signalFileDragIn;
 * dragEnterEvent turns away a drag unless its URLs all count as JPEG.
 */
#include "app/ui/MaterialTakedAnalyze/canvas/FileListScene.h"

#include "senv/svc/util/FileHelpers.h"

#include <QGraphicsSceneDragDropEvent>
#include <QMimeData>

namespace Ovrana {

FileListScene::FileListScene(QObject *parent)
    : QGraphicsScene(parent)
{
}

void FileListScene::dragEnterEvent(QGraphicsSceneDragDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (!mime || !mime->hasUrls() || !areAllJpegUrls(mime->urls())) {
        event->ignore();
        return;
    }
    event->accept();
}

void FileListScene::dragMoveEvent(QGraphicsSceneDragDropEvent *event)
{
    // The base handler would ignore a move over places where no item accepts drops.
    event->accept();
}

void FileListScene::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    QList<QUrl> urls = event->mimeData() ? event->mimeData()->urls() : QList<QUrl>();
    emit signalFileDragIn(urls);
    QGraphicsScene::dropEvent(event);
}

} // namespace Ovrana
