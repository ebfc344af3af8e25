/*
 * Turns drags, typed values and calls from outside into a pair of integer positions, and lays out
 * all child widgets from them. Every such change is clamped and goes through moveHandles(), which
 * applies it through applyPositions(), at once or in a queued task. layoutRuler() then computes
 * the rectangles from positions and widget size, and refresh() places handles, labels and tips on
 * them, so the two run in that order. Values are converted through m_S, m_offset and m_k, which
 * setRange() sets.
 */
#include "app/ui/MaterialTakedAnalyze/StatusBar/NewDoubleSliderRuler/DoubleSliderRuler.h"

#include "app/TServer.h"
#include "app/ui/MaterialTakedAnalyze/StatusBar/NewDoubleSliderRuler/SliderHandle.h"
#include "app/ui/MaterialTakedAnalyze/StatusBar/NewDoubleSliderRuler/SliderTip.h"
#include "app/ui/MaterialTakedAnalyze/StatusBar/NewDoubleSliderRuler/SpaceHover.h"
#include "senv/svc/util/LocaleText.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QtMath>

#include <cmath>
#include <cstdlib>

namespace Ovrana {

namespace {

// Indexed by the precision, which is why the constructor bounds it to 0..9.
const double powersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

} // namespace

DoubleSliderRuler::DoubleSliderRuler(QWidget *parent, int precision, const QString &unit)
    : QWidget(parent)
    , m_unit(unit)
    , m_precision(qBound(0, precision, 9))
    , m_S(powersOfTen[qBound(0, precision, 9)])
    , m_grooveColor(QStringLiteral("#2C333B"))
    , m_bandColor(QStringLiteral("#4B5562"))
    , m_barColor(QStringLiteral("#2196F3"))
{
    setObjectName(QStringLiteral("DoubleSliderRuler"));
    resize(854, 48);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(200, 48);
    setWindowTitle(tr("DoubleSliderRuler"));
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    setMouseTracking(true);

    m_spaceHover = new SpaceHover(this);
    m_spaceHover->setColor(m_barColor);
    // The ids 1 for left and 2 for right come back as `witch` in the slots and select the widget
    // in handle(), tip() and valueLabel(), which give null for other numbers.
    m_leftHandle = new SliderHandle(1, this);
    m_rightHandle = new SliderHandle(2, this);
    const QString labelStyle = QStringLiteral("color: rgba(255, 255, 255, 0.70);font-size: 10px;");
    m_leftLabel = new QLabel(QStringLiteral("LEFT"), this);
    m_rightLabel = new QLabel(QStringLiteral("Right"), this);
    for (QLabel *label : {m_leftLabel, m_rightLabel}) {
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(labelStyle);
    }
    // Tips and labels show m_labelDecimals places, whatever the precision used for the positions.
    m_leftTip = new SliderTip(1, m_labelDecimals, this);
    m_leftTip->setObjectName(QStringLiteral("leftTip"));
    m_rightTip = new SliderTip(2, m_labelDecimals, this);
    m_rightTip->setObjectName(QStringLiteral("rightTip"));
    for (SliderTip *tip : {m_leftTip, m_rightTip}) {
        tip->setUnit(m_unit);
        tip->hide();
        tip->installEventFilter(this);
        connect(tip, &SliderTip::valueChanged, this, &DoubleSliderRuler::onSliderTipValueChanged);
        connect(tip, &SliderTip::tabSwitch, this, &DoubleSliderRuler::onTipTabSwitch);
    }
    for (SliderHandle *handle : {m_leftHandle, m_rightHandle}) {
        handle->installEventFilter(this);
        connect(handle, &SliderHandle::sliderMove, this, &DoubleSliderRuler::onSliderMoved);
        connect(handle, &SliderHandle::signalShowTips, this, &DoubleSliderRuler::onShowTips);
        connect(handle, &SliderHandle::sliderDoubleClickTips, this, &DoubleSliderRuler::onDoubleClickTips);
    }
    connect(m_spaceHover, &SpaceHover::signalSpacerMoved, this, &DoubleSliderRuler::onSpacerMoved);
    connect(m_spaceHover, &SpaceHover::signalShowTips, this, &DoubleSliderRuler::onShowTips);
}

DoubleSliderRuler::~DoubleSliderRuler() = default;

SliderHandle *DoubleSliderRuler::handle(int which) const
{
    return which == 1 ? m_leftHandle : which == 2 ? m_rightHandle : nullptr;
}

SliderTip *DoubleSliderRuler::tip(int which) const
{
    return which == 1 ? m_leftTip : which == 2 ? m_rightTip : nullptr;
}

QLabel *DoubleSliderRuler::valueLabel(int which) const
{
    return which == 1 ? m_leftLabel : which == 2 ? m_rightLabel : nullptr;
}

// Scales both ends to integers and spreads the 100000 positions over them. With precision 2 and a
// range of 20 to 120, lo is 2000, hi is 12000 and m_k is 10 positions per hundredth. Handles and
// marks keep their positions and so stand for other values afterwards; set marks and values after
// the range.
void DoubleSliderRuler::setRange(double min, double max)
{
    const int lo = qRound(std::round(m_S * min));
    int hi = qRound(std::round(m_S * max));
    // Ends that round to one scaled integer have no scale: one unit wide.
    if (hi <= lo)
        hi = lo + 1;
    m_offset = lo;
    m_k = double(PositionMaximum) / (hi - lo);
    for (SliderTip *tip : {m_leftTip, m_rightTip})
        tip->setRange(lo / m_S, hi / m_S);
    layoutRuler();
    refresh();
}

int DoubleSliderRuler::positionOf(double value) const
{
    return qRound(m_k * (std::round(m_S * value) - m_offset));
}

// The inverse of positionOf(): 5370 / 10 + 2000 is 2537, which over 100 gives 25.37. If the range
// has more than 100000 steps, m_k is below 1 and neighbouring values share a position.
double DoubleSliderRuler::valueOf(int position) const
{
    return (position / m_k + m_offset) / m_S;
}

void DoubleSliderRuler::setTargetMarks(double low, double high)
{
    m_lowerMark = positionOf(low);
    m_upperMark = positionOf(high);
    layoutRuler();
    refresh();
}

void DoubleSliderRuler::setValues(double low, double high)
{
    if (low > high)
        return;
    const int right = positionOf(high);
    // The left handle gives way first and the right one is then tested against the result. With
    // equal limits in mid-scale the left handle therefore moves down and the right one stays.
    const int left = clampLeft(positionOf(low), right);
    moveHandles(left, clampRight(right, left));
}

void DoubleSliderRuler::setUnit(const QString &unit)
{
    m_unit = unit;
    for (SliderTip *tip : {m_leftTip, m_rightTip})
        tip->setUnit(unit);
    layoutRuler();
    refresh();
}

double DoubleSliderRuler::spanPerPixel() const
{
    // Positions per pixel of the groove. The span's own ratio (its values
    // over its truncated pixel width) drifts when the span is only a few
    // pixels wide, and a handle dragged onto the other one would jump back.
    const int length = width() - m_grooveRect.height() + 1 - 54;
    // The groove's height is h + 1, so this is the same width - h - 54 that layoutRuler() uses;
    // both must change together. At 854 by 48 it is 785 pixels, about 127.4 positions each. Zero
    // avoids a division when there is no room.
    return length > 0 ? double(PositionMaximum - PositionMinimum) / length : 0.0;
}

// The gap between the handles is set in pixels and converted to positions, so it depends on the
// widget's width. At 125 positions per pixel 5 pixels are 625 positions: a left handle asked to go
// to 50000 with the right one at 50300 stops at 49675.
int DoubleSliderRuler::clampLeft(int value, int other) const
{
    if (value < m_minimum)
        return m_minimum;
    if (value > m_maximum)
        value = m_maximum;
    const double limit = other - m_minimumDistance * spanPerPixel();
    if (value > limit)
        value = qRound(limit);
    return value;
}

int DoubleSliderRuler::clampRight(int value, int other) const
{
    if (value > m_maximum)
        return m_maximum;
    if (value < m_minimum)
        value = m_minimum;
    const double limit = other + m_minimumDistance * spanPerPixel();
    if (value < limit)
        value = qRound(limit);
    return value;
}

void DoubleSliderRuler::moveHandles(int left, int right)
{
    if (left == m_leftValue && right == m_rightValue)
        return;
    // If both handles move by less than about 1/6.5 of a scaled unit, the move is applied at once
    // and no signal is sent. With m_k = 50, d is 7, so a move of 6 positions stays silent. With
    // m_k below 6.5, d is 0 and every change is posted.
    const int d = int(m_k / 6.5);
    if (std::abs(left - m_leftValue) < d && std::abs(right - m_rightValue) < d) {
        applyPositions(left, right);
        return;
    }
    // Posted without coalescing: each task carries its own positions and
    // sends its own signal, in order.
    QPointer<DoubleSliderRuler> self(this);
    // The ruler may be destroyed before the task runs, hence the guarded pointer. Until then the
    // getters return the old positions; the signal follows the update, so its receivers read the
    // new ones.
    auto task = [self, left, right] {
        if (!self)
            return;
        self->applyPositions(left, right);
        emit self->signalSliderValueChanged(self->leftSliderValue(), self->rightSliderValue());
    };
    if (TServer *server = TServer::instance())
        server->runOnMain(task);
    else
        QMetaObject::invokeMethod(this, task, Qt::QueuedConnection);
}

// Stores the positions as given, without clamping or signal; callers clamp beforehand. The layout
// must precede refresh(), which reads the new span.
void DoubleSliderRuler::applyPositions(int left, int right)
{
    m_leftValue = left;
    m_rightValue = right;
    layoutRuler();
    refresh();
}

void DoubleSliderRuler::onSliderMoved(int witch)
{
    SliderHandle *moved = handle(witch);
    if (!moved || m_spanRect.width() <= 0)
        return;
    // Counted from the position at the press plus the whole travel, so truncation does not add up
    // during a drag. From 25000, 10 pixels at about 127.39 positions each give 26273.
    const int position = int(moved->positionAtPress() + spanPerPixel() * moved->travel());
    if (witch == 1)
        moveHandles(clampLeft(position, m_rightValue), m_rightValue);
    else
        moveHandles(m_leftValue, clampRight(position, m_leftValue));
}

void DoubleSliderRuler::onSpacerMoved()
{
    if (m_spanRect.width() <= 0)
        return;
    // Both ends take the same shift but are clamped separately, each against the other's current
    // position. From 60000 and 95000 a shift of 10000 gives 70000 and 100000, so the span narrows
    // at the end of the scale; the press positions are kept, so moving back widens it again.
    const int shift = int(spanPerPixel() * m_spaceHover->travel());
    const int left = clampLeft(m_spaceHover->leftAtPress() + shift, m_rightValue);
    const int right = clampRight(m_spaceHover->rightAtPress() + shift, m_leftValue);
    moveHandles(left, right);
}

void DoubleSliderRuler::onSliderTipValueChanged(int witch, double value)
{
    const int current = witch == 1 ? m_leftValue : m_rightValue;
    // The difference is rounded to whole scaled units before it becomes positions. With m_k = 10,
    // offset 2000 and m_S = 100, position 5370 stands for 2537; typing 25.40 gives a difference of
    // 3, so 30 positions and 5400. A value less than half a unit away leaves the handle where it
    // is.
    const int delta = qRound(m_k * qRound(std::round(value * m_S - (current / m_k + m_offset))));
    const int position = current + delta;
    if (witch == 1)
        moveHandles(clampLeft(position, m_rightValue), m_rightValue);
    else if (witch == 2)
        moveHandles(m_leftValue, clampRight(position, m_leftValue));
}

void DoubleSliderRuler::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutRuler();
    refresh();
}

void DoubleSliderRuler::layoutRuler()
{
    const int W = width();
    const int H = height();
    const int h = int(H * 0.32);
    const int top = int(H * 0.42);
    // Negative, so subtracting it moves the groove to the right, which leaves room for half a
    // handle at the ends. At 854 by 48, h is 15, half is -7 and the groove runs from x = 34 to
    // 819.
    const int half = int(h * -0.5);
    m_grooveRect = QRect(QPoint(27 - half, top), QPoint(W - h - 27 - half, top + h));
    const double px = double(W - h - 54) / PositionMaximum;
    const QPoint origin = m_grooveRect.topLeft();
    m_bandRect = QRect(origin + QPoint(int(std::round((m_lowerMark - m_minimum) * px)), 0),
                       origin + QPoint(int(std::round((m_upperMark - m_minimum) * px)), h));
    m_spanRect = QRect(origin + QPoint(int((m_leftValue - m_minimum) * px), 0),
                       origin + QPoint(int((m_rightValue - m_minimum) * px), h));
    const int grooveHeight = h + 1;
    // Tips are sized here because refresh() needs their width to centre them.
    for (SliderTip *tip : {m_leftTip, m_rightTip})
        tip->setFixedSize(5 * grooveHeight, int(2.375 * grooveHeight));
}

void DoubleSliderRuler::refresh()
{
    if (m_grooveRect.isEmpty())
        return;
    update();
    m_spaceHover->setGeometry(m_spanRect);
    m_spaceHover->setPositions(m_leftValue, m_rightValue);
    const int gh = m_grooveRect.height();
    const int side = gh + 1;
    const int offsets[2] = {m_spanRect.left() - m_grooveRect.left(), m_spanRect.right() - m_grooveRect.left()};
    SliderHandle *handles[2] = {m_leftHandle, m_rightHandle};
    QLabel *labels[2] = {m_leftLabel, m_rightLabel};
    SliderTip *tips[2] = {m_leftTip, m_rightTip};
    const int values[2] = {m_leftValue, m_rightValue};
    for (int i = 0; i < 2; ++i) {
        const int x = qBound(0, offsets[i], m_grooveRect.width());
        SliderHandle *h = handles[i];
        h->setPosition(values[i]);
        h->setGeometry(int(m_grooveRect.left() + x - gh * 0.5), int(m_grooveRect.top() + gh * 0.5), side, side);
        // Keeps the handle above the span widget, which would otherwise cover it and take its
        // mouse events.
        h->raise();

        QLabel *label = labels[i];
        label->setMinimumSize(int(2.5 * gh), int(1.25 * gh));
        label->setMaximumSize(int(6.25 * gh), int(1.25 * gh));
        label->setText(localeDoubleText(valueOf(values[i]), 'f', m_labelDecimals) + m_unit);
        // The size must follow the new text before the label is centred by its width.
        label->adjustSize();
        QPoint labelPos = h->pos()
            + QPoint(qCeil((h->width() - label->width()) * 0.5), -int(1.8125 * gh));
        // Labels wider than the span would overlap, so each moves outwards by half the excess plus
        // one: at 40 pixels over a span of 20, the left goes 11 to the left and the right 11 to
        // the right.
        if (m_spanRect.width() < label->width()) {
            const int shift = qCeil((label->width() - m_spanRect.width()) * 0.5) + 1;
            labelPos.rx() += i == 0 ? -shift : shift;
        }
        label->move(labelPos);

        SliderTip *tip = tips[i];
        // Tips are placed in global coordinates, while labels use the ruler's own. A tip pushed
        // aside gets the opposite arrow offset.
        QPoint tipPos = h->mapToGlobal(QPoint(0, 0))
            + QPoint(qCeil((h->width() - tip->width()) * 0.5), -int(gh * 0.5 + gh * 2.65));
        int arrow = 0;
        if (m_spanRect.width() < tip->width()) {
            const int c = qCeil((tip->width() - m_spanRect.width()) * 0.5) + 1;
            tipPos.rx() += i == 0 ? -c : c;
            arrow = i == 0 ? c : -c;
        }
        tip->move(tipPos);
        tip->setArrowOffset(arrow);
        // Otherwise setValue() could come back through onSliderTipValueChanged() and move the
        // handle again.
        const bool blocked = tip->blockSignals(true);
        tip->setValue(valueOf(values[i]));
        tip->blockSignals(blocked);
    }
}

// Paints just the groove and the band between the marks; the span is left to the SpaceHover child
// lying on it.
void DoubleSliderRuler::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_grooveColor);
    painter.drawRoundedRect(m_grooveRect, 1, 1);
    painter.setBrush(m_bandColor);
    painter.drawRoundedRect(m_bandRect, 1, 1);
}

} // namespace Ovrana
