#ifndef APP_UI_MATERIALSMGMT_COLORTAGOPERATE_H
#define APP_UI_MATERIALSMGMT_COLORTAGOPERATE_H

#include "app/control/material/MaterialEnums.h"

#include <QFrame>

class QGridLayout;
class QHBoxLayout;

namespace TesselControl {
class CIconPushButton;
class CLabel;
} // namespace TesselControl

namespace Ovrana {

// Popup with a caption and four colour-tag buttons (red, yellow, green,
// none). It only reports the pick; it hides itself once the mouse leaves it
// and the 33 x 42 button zone just above its top-left corner.
class ColorTagOperate : public QFrame
{
    Q_OBJECT

public:
    explicit ColorTagOperate(QWidget *parent = nullptr);

    TesselControl::CLabel *TagLabel = nullptr;
    TesselControl::CIconPushButton *R_Button = nullptr;
    TesselControl::CIconPushButton *Y_Button = nullptr;
    TesselControl::CIconPushButton *G_Button = nullptr;
    TesselControl::CIconPushButton *N_Button = nullptr;

signals:
    void signalColorTagClicked(Ovrana::ColorTag colorTag);
    void signalColorOperateHide();

public slots:
    void onRedColorClicked();
    void onYellowColorClicked();
    void onGreenColorClicked();
    void onNoColorColorClicked();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void setupUi();
};

} // namespace Ovrana

#endif // APP_UI_MATERIALSMGMT_COLORTAGOPERATE_H
