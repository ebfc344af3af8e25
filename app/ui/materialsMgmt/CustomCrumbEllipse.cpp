/*
 * Turns pointer events on the button into signals and then lets the base button handle them. The
 * signal goes first, so a slot must not delete the button: the base call still follows.
 */
#include "app/ui/materialsMgmt/CustomCrumbEllipse.h"

namespace Ovrana {

CustomCrumbEllipse::CustomCrumbEllipse(QWidget *parent)
    : CIconPushButton(parent)
{
}

void CustomCrumbEllipse::enterEvent(QEvent *event)
{
    emit enterEllipse();
    CIconPushButton::enterEvent(event);
}

void CustomCrumbEllipse::leaveEvent(QEvent *event)
{
    emit leaveEllipse();
    CIconPushButton::leaveEvent(event);
}

void CustomCrumbEllipse::mousePressEvent(QMouseEvent *event)
{
    emit pressEllipse();
    CIconPushButton::mousePressEvent(event);
}

void CustomCrumbEllipse::mouseReleaseEvent(QMouseEvent *event)
{
    emit releaseEllipse();
    CIconPushButton::mouseReleaseEvent(event);
}

} // namespace Ovrana
