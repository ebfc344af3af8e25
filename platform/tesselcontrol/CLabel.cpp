#include "platform/tesselcontrol/CLabel.h"

#include <QHelpEvent>
#include <QToolTip>

namespace TesselControl {

CLabel::CLabel(QWidget *parent)
    : QLabel(parent)
{
}

void CLabel::SetText(const QString &text)
{
    setText(text);
}

void CLabel::setShowTooltip(bool show)
{
    m_showTooltip = show;
}

bool CLabel::showTooltip() const
{
    return m_showTooltip;
}

bool CLabel::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && m_showTooltip && toolTip().isEmpty()) {
        // The text as it stands now, so the tip never lags behind setText.
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text(), this);
        return true;
    }
    return QLabel::event(event);
}

} // namespace TesselControl
