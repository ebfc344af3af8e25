/*
 * Paints the scene as usual and, while no picture is set, draws an icon and a hint over it.
 * setHasImage flips the flag that paintEvent tests and asks for a repaint; the drawing is static,
 * so it can serve another painter and size.
 */
#include "app/ui/MaterialTakedAnalyze/canvas/InfraredDiagramGraphicsView.h"

#include "app/ui/MaterialTakedAnalyze/canvas/CanvasResources.h"

#include <QFontMetrics>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace Ovrana {

InfraredDiagramGraphicsView::InfraredDiagramGraphicsView(QWidget *parent)
    : QGraphicsView(parent)
{
    initCanvasResources();
}

InfraredDiagramGraphicsView::~InfraredDiagramGraphicsView() = default;

void InfraredDiagramGraphicsView::setHasImage(bool hasImage)
{
    m_hasImage = hasImage;
    viewport()->update();
}

QString InfraredDiagramGraphicsView::hintText()
{
    return tr("YouCanDirectlyDragAnNiLRzBAm");
}

void InfraredDiagramGraphicsView::paintEvent(QPaintEvent *event)
{
    QGraphicsView::paintEvent(event);
    if (m_hasImage)
        return;
    // Opened after the base class has painted, so the hint lies on top of the scene.
    QPainter painter(viewport());
    QFont font;
    font.setPointSize(12);
    painter.setFont(font);
    paintEmptyHint(painter, size(), hintText());
}

void InfraredDiagramGraphicsView::paintEmptyHint(QPainter &painter, const QSize &size, const QString &text)
{
    const int w = size.width();
    const int h = size.height();
    // In a 600 x 400 view the icon starts at (268, 168).
    const QRect icon((w - 64) / 2, (h - 64) / 2, 64, 64);
    QSvgRenderer svg(QStringLiteral(":/Editor/DockWidget/Images/DockWidget/default_no_data_d.svg"));
    svg.render(&painter, icon);
    painter.setPen(QColor(255, 255, 255, 255));
    // Set after the icon is rendered, so it fades just the text.
    painter.setOpacity(0.4);
    const QFontMetrics metrics(painter.font());
    // Estimates the wrapped lines: 900 pixels of text in a width of 600 gives 2. A zero width
    // would divide by zero, hence the fallback to 1.
    const int lines = w > 0 ? int(std::ceil(double(metrics.horizontalAdvance(text)) / w)) : 1;
    painter.drawText(QRect(0, icon.bottom() + 10, w, std::max(1, lines) * metrics.height()),
                     Qt::AlignCenter | Qt::TextWordWrap, text);
}

} // namespace Ovrana
