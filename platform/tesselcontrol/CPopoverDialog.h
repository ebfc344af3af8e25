#ifndef PLATFORM_TESSELCONTROL_CPOPOVERDIALOG_H
#define PLATFORM_TESSELCONTROL_CPOPOVERDIALOG_H

#include "platform/tesselcontrol/CBaseDialog.h"

#include <QRectF>

namespace TesselControl {

// Bubble beside a target rectangle, with an arrow pointing at it. It has no
// title bar; callers fill GetSetUpUiWidget or SetContentWnd. Closing it hides
// it, so watchers of the popover see a Hide event.
class CPopoverDialog : public CBaseDialog
{
    Q_OBJECT

public:
    // Where the bubble lies from its target: 0 below, 1 above, 2 right of it,
    // 3 left of it; 7 no arrow (the caller places it). Others count as 0.
    enum PopoverDirection { Below = 0, Above = 1, RightOf = 2, LeftOf = 3, NoArrow = 7 };

    explicit CPopoverDialog(QWidget *parent = nullptr, int direction = Below);

    // Global rectangle of the target; the bubble moves beside it when shown,
    // kept inside the screen's available area: on the other side of the
    // target when its own side has no room, and slid along the target
    // otherwise, the arrow still pointing at the target.
    void setTargetRect(const QRectF &globalRect);
    QRectF targetRect() const;
    void setPopoverDirection(int direction);
    int popoverDirection() const;
    // The side it was last placed on: the asked one or, short of room, the
    // opposite one.
    int placedDirection() const;
    // Room between the bubble's edge and the content.
    void setContentMargin(int margin);
    int contentMargin() const;

    static constexpr int ArrowSize = 8;

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void applyMargins();
    void placeAtTarget();

    QRectF m_targetRect;
    int m_direction = Below;
    // The side it shows on, and where along that edge the arrow's tip is.
    int m_placedDirection = Below;
    int m_arrowAt = -1;
    int m_contentMargin = 8;
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CPOPOVERDIALOG_H
