/*
 * Paints a ruler handle and turns a drag into horizontal distances from the press point. A left
 * press stores the start and makes the handle an event filter on the whole application, so moves
 * are followed outside its own area too. The filter updates the travel and emits sliderMove, after
 * which a receiver can combine travel() with positionAtPress(). The release removes the filter
 * again.
 */
#include "app/ui/MaterialTakedAnalyze/StatusBar/NewDoubleSliderRuler/SliderHandle.h"

#include "app/ui/MaterialTakedAnalyze/DockWidgetResources.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace Ovrana {

SliderHandle::SliderHandle(int which, QWidget *parent)
    : QWidget(parent)
    , m_which(which)
{
    initDockWidgetResources();
    m_normal = QPixmap(QStringLiteral(":/Editor/Slider/Images/Slider/normal_slider.png"));
    m_hover = QPixmap(QStringLiteral(":/Editor/Slider/Images/Slider/hover_slider.png"));
    // Copies of a QPixmap share one cache key, which is how isHovered() can tell which picture is
    // current.
    m_current = m_normal;
    setAttribute(Qt::WA_Hover, true);
    setMouseTracking(true);
}

SliderHandle::~SliderHandle()
{
    if (m_pressed)
        qApp->removeEventFilter(this);
}

void SliderHandle::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressPos = event->globalPos();
    m_lastMove = m_pressPos;
    // The start stays fixed during the drag even if setPosition is called meanwhile, so travel
    // must be added to this value and not to the current position.
    m_positionAtPress = m_position;
    m_travel = 0;
    if (!m_pressed)
        qApp->installEventFilter(this);
    m_pressed = true;
    event->accept();
}

void SliderHandle::mouseReleaseEvent(QMouseEvent *event)
{
    endDrag();
    event->accept();
}

void SliderHandle::endDrag()
{
    // A release arrives here twice, first through eventFilter and then through mouseReleaseEvent;
    // the second call stops here.
    if (!m_pressed)
        return;
    m_pressed = false;
    m_pressPos = QPoint();
    qApp->removeEventFilter(this);
}

bool SliderHandle::eventFilter(QObject *watched, QEvent *event)
{
    // The QWindow that gets the event before the widgets is let through. Moves sent to widgets are
    // consumed below, so the ruler's mouseMoveEvent does not run during a handle drag.
    if (m_pressed && event->type() == QEvent::MouseMove && watched->isWidgetType()) {
        auto *move = static_cast<QMouseEvent *>(event);
        // One move reaches several receivers on its way; handle it once.
        if (move->globalPos() == m_lastMove)
            return true;
        m_lastMove = move->globalPos();
        // With a press at x 400, a move to 403 gives 3 and emits nothing, while 404 gives 4 and is
        // reported.
        const int dx = move->globalPos().x() - m_pressPos.x();
        // Odd travel is skipped, which halves the updates of a fast drag.
        if (dx != 0 && dx % 2 == 0) {
            m_travel = dx;
            emit sliderMove(m_which);
        }
        return true;
    }
    if (m_pressed && event->type() == QEvent::MouseButtonRelease && watched == this)
        endDrag();
    return QWidget::eventFilter(watched, event);
}

void SliderHandle::mouseDoubleClickEvent(QMouseEvent *event)
{
    emit sliderDoubleClickTips(m_which);
    event->accept();
}

void SliderHandle::enterEvent(QEvent *event)
{
    m_current = m_hover;
    update();
    emit signalShowTips(m_which);
    QWidget::enterEvent(event);
}

void SliderHandle::leaveEvent(QEvent *event)
{
    m_current = m_normal;
    update();
    QWidget::leaveEvent(event);
}

void SliderHandle::paintEvent(QPaintEvent *)
{
    if (m_current.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // A handle narrower than the picture shows a part cut from its centre. Below 20 pixels that
    // part is fixed at 21x21 and scaled down, so a 16 pixel handle still shows the same detail; at
    // 20 or more it has the handle's own size.
    QRect source = m_current.rect();
    if (width() < m_current.width()) {
        const QSize size = width() < 20 ? QSize(21, 21) : this->size();
        source = QRect(QPoint(0, 0), size);
        source.moveCenter(m_current.rect().center());
    }
    painter.drawPixmap(rect(), m_current, source);
}

} // namespace Ovrana
