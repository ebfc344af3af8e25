/*
 * Edits one value in a small frameless window and paints the bubble with its arrow. The spin box
 * reports changes through onSpinboxValueChanged, which adds the side number and emits
 * valueChanged. An event filter on the spin box handles Return, Escape, Tab and loss of focus
 * around m_committed, the value to fall back to. Hiding the tip blocks the spin box's signals and
 * showing it unblocks them, so updates to a tip that has been hidden stay silent.
 */
#include "app/ui/MaterialTakedAnalyze/StatusBar/NewDoubleSliderRuler/SliderTip.h"

#include "platform/tesselcontrol/CDoubleSpinBox.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QSpacerItem>
#include <QtMath>

namespace Ovrana {

SliderTip::SliderTip(int which, int decimals, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
    , m_which(which)
    , m_decimals(decimals)
{
    setObjectName(QStringLiteral("SliderTip"));
    resize(94, 37);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAutoFillBackground(true);
    setAttribute(Qt::WA_TranslucentBackground, true);
    setWindowTitle(tr("Form"));
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    m_spinBox = new TesselControl::CDoubleSpinBox(this);
    m_spinBox->setObjectName(QStringLiteral("doubleSpinBox"));
    m_spinBox->setFixedHeight(30);
    // Provisional: setRange applies m_decimals, so it has to run before setValue or the spin box
    // rounds to one decimal.
    m_spinBox->setDecimals(1);
    // Without keyboard tracking, typing does not emit valueChanged at every key, so half-typed
    // numbers are not reported.
    m_spinBox->setKeyboardTracking(false);
    m_spinBox->setFocusPolicy(Qt::ClickFocus);
    m_spinBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_spinBox->setAlignment(Qt::AlignCenter);
    m_spinBox->setStyleSheet(QStringLiteral("background: transparent; border: none; color: #FFFFFF;"));
    grid->addWidget(m_spinBox, 0, 0);
    // Keeps the bottom strip free for the arrow; paintEvent uses the same m_arrowHeight.
    grid->addItem(new QSpacerItem(20, m_arrowHeight, QSizePolicy::Minimum, QSizePolicy::Fixed), 1, 0);
    m_spinBox->installEventFilter(this);
    connect(m_spinBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &SliderTip::onSpinboxValueChanged);
}

void SliderTip::setRange(double minimum, double maximum)
{
    // A new range can clamp the current value, which must not look like an edit. The former state
    // is restored instead of plainly unblocking, because a hidden tip has its signals blocked
    // already.
    const bool blocked = m_spinBox->blockSignals(true);
    m_spinBox->setMaximum(maximum);
    m_spinBox->setMinimum(minimum);
    m_spinBox->setDecimals(m_decimals);
    // Two decimals give a step of 0.01.
    m_spinBox->setSingleStep(qPow(10.0, -m_decimals));
    m_spinBox->blockSignals(blocked);
}

void SliderTip::setUnit(const QString &unit)
{
    m_unit = unit;
    m_spinBox->setSuffix(unit);
}

void SliderTip::setValue(double value)
{
    // Rounds by formatting and parsing in the same locale, so the number equals its printed form:
    // 23.456 with two decimals becomes 23.46.
    const QLocale locale;
    const double shown = locale.toDouble(locale.toString(value, 'f', m_decimals));
    // On a visible tip a changed value emits valueChanged here, before m_committed is updated, so
    // a directly connected slot still reads the previous committedValue().
    m_spinBox->setValue(shown);
    m_committed = shown;
}

void SliderTip::setArrowOffset(int offset)
{
    m_arrowOffset = offset;
    update();
}

void SliderTip::focusTip(bool select)
{
    activateWindow();
    if (select) {
        m_spinBox->setFocus(Qt::OtherFocusReason);
        m_spinBox->selectAll();
    } else {
        m_spinBox->clearFocus();
    }
}

void SliderTip::onSpinboxValueChanged(double value)
{
    emit valueChanged(m_which, value);
}

void SliderTip::restoreCommitted()
{
    // Silent, because going back to the committed value is not an edit.
    const bool blocked = m_spinBox->blockSignals(true);
    m_spinBox->setValue(m_committed);
    m_spinBox->blockSignals(blocked);
}

bool SliderTip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_spinBox) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // The spin box takes the typed text first and signals it.
                m_spinBox->interpretText();
                // Read back from the spin box, so the commit holds the number it accepted and not
                // the raw text.
                m_committed = m_spinBox->value();
                return true;
            }
            if (key == Qt::Key_Escape) {
                // Clearing the focus sends FocusOut through this same filter, which restores the
                // value already; the explicit call then changes nothing and covers a spin box
                // without focus.
                m_spinBox->clearFocus();
                restoreCommitted();
                return true;
            }
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
                // The FocusOut this causes discards uncommitted text before the other tip is
                // requested.
                m_spinBox->clearFocus();
                emit tabSwitch(objectName());
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Before the spin box would take a pending text on its own.
            restoreCommitted();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SliderTip::showEvent(QShowEvent *event)
{
    m_spinBox->blockSignals(false);
    // A tip appears without focus; focusTip has to be called after it is shown.
    m_spinBox->clearFocus();
    QWidget::showEvent(event);
}

void SliderTip::hideEvent(QHideEvent *event)
{
    m_spinBox->blockSignals(true);
    QWidget::hideEvent(event);
}

void SliderTip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(QStringLiteral("#4B5562")));
    const qreal w = width();
    const qreal h = height();
    const qreal a = m_arrowHeight;
    const qreal radius = 0.2 * w;
    painter.drawRoundedRect(QRectF(0, 0, w, h - a), radius, radius, Qt::AbsoluteSize);
    // Centres the arrow's base and shifts it by the offset while the body stays put. At 94x37 with
    // a 5 pixel arrow and offset 0, the base runs from 44.5 to 49.5 at y 32 and the point is at
    // (47, 37).
    const qreal x = m_arrowOffset + (w - a) / 2;
    QPainterPath arrow;
    arrow.moveTo(x, h - a);
    arrow.lineTo(x + a, h - a);
    arrow.lineTo(x + a / 2, h);
    arrow.closeSubpath();
    painter.drawPath(arrow);
}

} // namespace Ovrana
