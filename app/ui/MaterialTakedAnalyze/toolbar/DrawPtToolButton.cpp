/*
 * Records a double click in a flag; QWidget's default handler, which would call mousePressEvent,
 * is not reached.
 */
#include "app/ui/MaterialTakedAnalyze/toolbar/DrawPtToolButton.h"

#include <QMouseEvent>

namespace Ovrana {

DrawPtToolButton::DrawPtToolButton(QWidget *parent)
    : TesselControl::CIconPushButton(parent)
{
}

void DrawPtToolButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_bKeepPointTool = true;
    event->accept();
}

} // namespace Ovrana
