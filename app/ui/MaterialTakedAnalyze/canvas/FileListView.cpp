/*
 * Sets up the strip's view and paints a hint when its scene is absent or has no items.
 */
#include "app/ui/MaterialTakedAnalyze/canvas/FileListView.h"

#include "app/ui/MaterialTakedAnalyze/canvas/CanvasResources.h"
#include "app/ui/MaterialTakedAnalyze/canvas/InfraredDiagramGraphicsView.h"

#include <QPainter>

namespace Ovrana {

FileListView::FileListView(QWidget *parent)
    : QGraphicsView(parent)
{
    initCanvasResources();
    setOptimizationFlag(QGraphicsView::DontSavePainterState);
    setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    // A scene smaller than the viewport sits at the top left instead of being centred.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

QString FileListView::hintText()
{
    return tr("NoMateriallWNYhAPOPR");
}

void FileListView::paintEvent(QPaintEvent *event)
{
    if (!scene() || scene()->items().isEmpty()) {
        // The painter ends with this block, before the base class opens its own on the same
        // viewport.
        QPainter painter(viewport());
        InfraredDiagramGraphicsView::paintEmptyHint(painter, size(), hintText());
    }
    QGraphicsView::paintEvent(event);
}

} // namespace Ovrana
