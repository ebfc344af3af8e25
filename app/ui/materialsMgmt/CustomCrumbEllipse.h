/*
 * An icon button that announces hover, press and release as signals without arguments, so its
 * owner needs no event filter on it.
 */
#ifndef APP_UI_MATERIALSMGMT_CUSTOMCRUMBELLIPSE_H
#define APP_UI_MATERIALSMGMT_CUSTOMCRUMBELLIPSE_H

#include "platform/tesselcontrol/CIconPushButton.h"

namespace Ovrana {

// The button that stands for the folded breadcrumb nodes.
class CustomCrumbEllipse : public TesselControl::CIconPushButton
{
    Q_OBJECT

public:
    explicit CustomCrumbEllipse(QWidget *parent = nullptr);

signals:
    void enterEllipse();
    void leaveEllipse();
    void pressEllipse();
    // Also sent for a release that CustomCrumb forwards from its popover.
    void releaseEllipse();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALSMGMT_CUSTOMCRUMBELLIPSE_H
