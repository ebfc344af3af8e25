#include "platform/tesselcontrol/CScrollArea.h"

namespace TesselControl {

CScrollArea::CScrollArea(QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
}

void CScrollArea::setScrollBarAlwaysShow(bool show)
{
    m_alwaysShow = show;
    setVerticalScrollBarPolicy(show ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
}

bool CScrollArea::scrollBarAlwaysShow() const
{
    return m_alwaysShow;
}

void CScrollArea::setVerMarginRigth(int margin)
{
    m_rightMargin = qMax(0, margin);
    setViewportMargins(0, 0, m_rightMargin, 0);
}

int CScrollArea::verMarginRigth() const
{
    return m_rightMargin;
}

} // namespace TesselControl
