#include "platform/tesselcontrol/CScrollBarDelegate.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollBar>

namespace TesselControl {

namespace {
constexpr int OverlayThickness = 6;

int slotOf(Qt::Orientation orientation)
{
    return orientation == Qt::Horizontal ? 0 : 1;
}
} // namespace

CScrollBarDelegate::CScrollBarDelegate(QAbstractScrollArea *view)
    : QObject(view)
    , m_view(view)
{
    if (view)
        view->installEventFilter(this);
}

void CScrollBarDelegate::hideScrollBar(int orientations)
{
    if (orientations & Qt::Horizontal)
        hideScrollBar(Qt::Horizontal);
    if (orientations & Qt::Vertical)
        hideScrollBar(Qt::Vertical);
}

void CScrollBarDelegate::hideScrollBar(bool hide)
{
    if (hide)
        hideScrollBar(int(Qt::Horizontal | Qt::Vertical));
}

void CScrollBarDelegate::hideScrollBar(Qt::Orientation orientation)
{
    if (!m_view || m_overlays[slotOf(orientation)])
        return;
    QScrollBar *native = orientation == Qt::Horizontal ? m_view->horizontalScrollBar() : m_view->verticalScrollBar();
    if (orientation == Qt::Horizontal)
        m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    else
        m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The native bar keeps scrolling the view; the overlay mirrors it.
    auto *overlay = new QScrollBar(orientation, m_view);
    overlay->setObjectName(orientation == Qt::Horizontal ? QStringLiteral("overlayHorizontalBar")
                                                         : QStringLiteral("overlayVerticalBar"));
    overlay->setRange(native->minimum(), native->maximum());
    overlay->setPageStep(native->pageStep());
    overlay->setValue(native->value());
    connect(native, &QScrollBar::rangeChanged, overlay, [overlay, native](int min, int max) {
        overlay->setRange(min, max);
        overlay->setPageStep(native->pageStep());
        overlay->setVisible(max > min);
    });
    connect(native, &QScrollBar::valueChanged, overlay, &QScrollBar::setValue);
    connect(overlay, &QScrollBar::valueChanged, native, &QScrollBar::setValue);
    overlay->setVisible(native->maximum() > native->minimum());
    m_overlays[slotOf(orientation)] = overlay;
    place();
}

bool CScrollBarDelegate::isScrollBarHidden(Qt::Orientation orientation) const
{
    return m_overlays[slotOf(orientation)] != nullptr;
}

QScrollBar *CScrollBarDelegate::overlayScrollBar(Qt::Orientation orientation) const
{
    return m_overlays[slotOf(orientation)];
}

bool CScrollBarDelegate::eventFilter(QObject *watched, QEvent *event)
{
    // The type is asked first: while the view is being destroyed it is no
    // longer a scroll area, and reading m_view then would cast it to one.
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Show) && watched == m_view)
        place();
    return QObject::eventFilter(watched, event);
}

void CScrollBarDelegate::place()
{
    if (!m_view)
        return;
    const QRect area = m_view->rect();
    if (QScrollBar *bar = m_overlays[0]) {
        bar->setGeometry(area.left(), area.bottom() - OverlayThickness + 1, area.width(), OverlayThickness);
        bar->raise();
    }
    if (QScrollBar *bar = m_overlays[1]) {
        bar->setGeometry(area.right() - OverlayThickness + 1, area.top(), OverlayThickness, area.height());
        bar->raise();
    }
}

} // namespace TesselControl
