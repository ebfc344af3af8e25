/*
 * Push button that keeps its menu in its own pointer and opens it itself. With a menu set, a left
 * press, Space or Down goes to showMenu; other input goes to QPushButton. The size hints add room
 * for the text padding and the menu.
 */
#include "platform/tesselcontrol/CPushButton.h"

#include "platform/tesselcontrol/ModalRun.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QVariant>

namespace TesselControl {

CPushButton::CPushButton(QWidget *parent)
    : QPushButton(parent)
{
}

void CPushButton::setMenu(QMenu *menu)
{
    m_menu = menu;
    updateGeometry();
}

QMenu *CPushButton::menu() const
{
    return m_menu;
}

void CPushButton::setLayoutExpand(bool expand)
{
    m_layoutExpand = expand;
    setSizePolicy(expand ? QSizePolicy::Minimum : QSizePolicy::Preferred, sizePolicy().verticalPolicy());
    updateGeometry();
}

bool CPushButton::layoutExpand() const
{
    return m_layoutExpand;
}

QSize CPushButton::sizeHint() const
{
    QSize hint = QPushButton::sizeHint();
    // An unset property converts to 0, so no padding is added.
    const int padding = property("m_textPadding").toInt();
    if (padding > 0)
        hint.rwidth() += 2 * padding;
    if (m_menu)
        hint.rwidth() += 16;
    return hint;
}

QSize CPushButton::minimumSizeHint() const
{
    return m_layoutExpand ? sizeHint() : QPushButton::minimumSizeHint();
}

void CPushButton::mousePressEvent(QMouseEvent *event)
{
    if (m_menu && event->button() == Qt::LeftButton) {
        // The base press handler is skipped on this path, so the pressed look is set by hand.
        setDown(true);
        showMenu();
        return;
    }
    QPushButton::mousePressEvent(event);
}

void CPushButton::keyPressEvent(QKeyEvent *event)
{
    if (m_menu && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Down)) {
        showMenu();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void CPushButton::showMenu()
{
    // An action run from the menu may delete this button, so it is touched afterwards only if it
    // still exists.
    QPointer<CPushButton> self(this);
    runMenu(m_menu, mapToGlobal(QPoint(0, height())));
    if (self)
        setDown(false);
}

} // namespace TesselControl
