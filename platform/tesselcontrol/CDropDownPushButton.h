#ifndef PLATFORM_TESSELCONTROL_CDROPDOWNPUSHBUTTON_H
#define PLATFORM_TESSELCONTROL_CDROPDOWNPUSHBUTTON_H

#include "platform/tesselcontrol/CIconTextPushButton.h"

namespace TesselControl {

// Icon and text button with a down arrow at its right end; a press opens its
// menu (setMenu) under it.
class CDropDownPushButton : public CIconTextPushButton
{
    Q_OBJECT

public:
    explicit CDropDownPushButton(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CDROPDOWNPUSHBUTTON_H
