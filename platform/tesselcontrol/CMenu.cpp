#include "platform/tesselcontrol/CMenu.h"

#include "platform/tesselcontrol/ModalRun.h"

#include <QActionEvent>

namespace TesselControl {

CMenu::CMenu(QWidget *parent)
    : QMenu(parent)
{
    setMaximumWidth(MaximumMenuWidth);
}

void CMenu::setElidedOffset(int offset)
{
    m_elidedOffset = qMax(0, offset);
}

int CMenu::elidedOffset() const
{
    return m_elidedOffset;
}

QAction *CMenu::exec()
{
    return runMenu(this, pos());
}

QAction *CMenu::exec(const QPoint &pos, QAction *at)
{
    return runMenu(this, pos, at);
}

void CMenu::actionEvent(QActionEvent *event)
{
    QMenu::actionEvent(event);
    // A long entry keeps its full text as tool tip and shows it shortened.
    if (event->type() != QEvent::ActionAdded && event->type() != QEvent::ActionChanged)
        return;
    QAction *action = event->action();
    const int room = MaximumMenuWidth - m_elidedOffset;
    if (m_elidedOffset <= 0 || room <= 0 || fontMetrics().horizontalAdvance(action->text()) <= room)
        return;
    if (action->toolTip() == action->text() || action->toolTip().isEmpty())
        action->setToolTip(action->text());
    const QString shortened = fontMetrics().elidedText(action->text(), Qt::ElideRight, room);
    const QSignalBlocker blocker(action);
    action->setText(shortened);
}

} // namespace TesselControl
