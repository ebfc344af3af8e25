/*
 * Switches the ruler's two value tips on and off against their labels. Requests arrive as codes: 1
 * or 2 for one side, 3 for both, 0 for the end of a bar hover. Hovering a handle makes eventFilter
 * store a screen region and set that side's active flag; mouseMoveEvent later drops the side once
 * the pointer is outside the region. The active flags, the regions and m_bothTipsShown are shared
 * by these paths, so hideTips clears them together.
 */
#include "app/ui/MaterialTakedAnalyze/StatusBar/NewDoubleSliderRuler/DoubleSliderRuler.h"

#include "app/ui/MaterialTakedAnalyze/StatusBar/NewDoubleSliderRuler/SliderHandle.h"
#include "app/ui/MaterialTakedAnalyze/StatusBar/NewDoubleSliderRuler/SliderTip.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

// Value tips: a tip replaces its value label while the pointer is on its
// handle, on the bar between the handles, or after a double-click.
namespace Ovrana {

void DoubleSliderRuler::showTip(int which, bool shown)
{
    tip(which)->setVisible(shown);
    valueLabel(which)->setVisible(!shown);
}

// The other side is 3 - witch, so code 1 shows tip 1 and hides tip 2. Code 0 spares a side whose
// active flag is set, which keeps a tip up when the pointer goes from the bar straight onto a
// handle.
void DoubleSliderRuler::onShowTips(int witch)
{
    if (witch == 1 || witch == 2) {
        refresh();
        showTip(witch, true);
        handle(witch)->activateWindow();
        showTip(3 - witch, false);
    } else if (witch == 3) {
        showTip(1, true);
        showTip(2, true);
        // While this is set, mouseMoveEvent clears a side's region and flag but leaves its tip
        // visible, until code 0 or hideTips resets it.
        m_bothTipsShown = true;
        m_leftHandle->activateWindow();
        m_rightHandle->activateWindow();
    } else if (witch == 0) {
        if (!m_leftTipActive)
            showTip(1, false);
        if (!m_rightTipActive)
            showTip(2, false);
        m_bothTipsShown = false;
    } else {
        showTip(1, false);
        showTip(2, false);
    }
}

void DoubleSliderRuler::onDoubleClickTips(int witch)
{
    if (witch == 1 || witch == 2) {
        // Show before focusing: SliderTip::showEvent clears the spin box's focus, so a focus set
        // on a hidden tip would be lost.
        showTip(witch, true);
        tip(witch)->focusTip(true);
        showTip(3 - witch, false);
    } else if (witch == 3) {
        showTip(1, true);
        showTip(2, true);
    } else {
        showTip(1, false);
        showTip(2, false);
    }
}

void DoubleSliderRuler::onTipTabSwitch(const QString &objName)
{
    // Any name but the left tip's counts as the right tip, so the two object names must differ.
    const int from = objName == m_leftTip->objectName() ? 1 : 2;
    const int to = 3 - from;
    showTip(from, false);
    showTip(to, true);
    SliderTip *target = tip(to);
    // With the pointer inside the new tip, moving out of it produces the Leave event on which
    // eventFilter hides it.
    QCursor::setPos(target->mapToGlobal(target->rect().center()));
    target->focusTip(true);
}

bool DoubleSliderRuler::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::HoverMove && (watched == m_leftHandle || watched == m_rightHandle)) {
        auto *h = static_cast<SliderHandle *>(watched);
        // Both rectangles are in screen coordinates, as the tip is a window. Their union also
        // covers the gap between them, so the pointer can cross to the tip: a 20x20 handle at
        // (100, 200) and a 94x37 tip at (63, 160) give a 94x60 region at (63, 160).
        const QRect region = QRect(h->mapToGlobal(QPoint(0, 0)), h->size()).united(tip(h->which())->geometry());
        if (h->which() == 1) {
            m_leftTipRegion = region;
            m_leftTipActive = true;
        } else {
            m_rightTipRegion = region;
            m_rightTipActive = true;
        }
    } else if (event->type() == QEvent::Leave && (watched == m_leftTip || watched == m_rightTip)) {
        const int which = static_cast<SliderTip *>(watched)->which();
        showTip(which, false);
        (which == 1 ? m_leftTipRegion : m_rightTipRegion) = QRect();
        (which == 1 ? m_leftTipActive : m_rightTipActive) = false;
    }
    return QWidget::eventFilter(watched, event);
}

void DoubleSliderRuler::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint global = event->globalPos();
    // One side per move, the left one first.
    if (m_leftTipActive && !m_leftTipRegion.contains(global)) {
        if (!m_bothTipsShown)
            showTip(1, false);
        m_leftTipRegion = QRect();
        m_leftTipActive = false;
    } else if (m_rightTipActive && !m_rightTipRegion.contains(global)) {
        if (!m_bothTipsShown)
            showTip(2, false);
        m_rightTipRegion = QRect();
        m_rightTipActive = false;
    }
    QWidget::mouseMoveEvent(event);
}

void DoubleSliderRuler::hideTips()
{
    showTip(1, false);
    showTip(2, false);
    m_leftTipRegion = QRect();
    m_rightTipRegion = QRect();
    m_leftTipActive = false;
    m_rightTipActive = false;
    m_bothTipsShown = false;
}

// The tips are windows of their own: a pointer that leaves the ruler
// anywhere but into a tip, and a ruler that is hidden with its tab or its
// range mode, take them away, or they stay over whatever is shown next.
void DoubleSliderRuler::leaveEvent(QEvent *event)
{
    const QPoint pointer = QCursor::pos();
    // A tip that holds the keyboard focus stays, so that leaving the ruler does not interrupt
    // typing.
    for (int which : {1, 2}) {
        SliderTip *shown = tip(which);
        if (shown->isVisible() && !shown->geometry().contains(pointer) && !shown->isAncestorOf(QApplication::focusWidget()))
            showTip(which, false);
    }
    QWidget::leaveEvent(event);
}

void DoubleSliderRuler::hideEvent(QHideEvent *event)
{
    hideTips();
    QWidget::hideEvent(event);
}

} // namespace Ovrana
