#include "platform/tesselcontrol/CDropDownPushButton.h"

#include <QIcon>
#include <QPainter>

namespace TesselControl {

CDropDownPushButton::CDropDownPushButton(QWidget *parent)
    : CIconTextPushButton(parent)
{
}

QSize CDropDownPushButton::sizeHint() const
{
    QSize hint = CIconTextPushButton::sizeHint();
    hint.rwidth() += 16;
    return hint;
}

void CDropDownPushButton::paintEvent(QPaintEvent *event)
{
    CIconTextPushButton::paintEvent(event);
    QPainter painter(this);
    const QRect arrow(width() - 20, (height() - 16) / 2, 16, 16);
    QIcon(QStringLiteral(":/TesselControl/Images/angle-down.svg")).paint(&painter, arrow);
}

} // namespace TesselControl
