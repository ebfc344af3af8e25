#ifndef PLATFORM_TESSELCONTROL_CTOOLPUSHBUTTON_H
#define PLATFORM_TESSELCONTROL_CTOOLPUSHBUTTON_H

#include <QToolButton>

namespace TesselControl {

// Tool button that shows its icon above nothing but itself; used for the unit buttons.
class CToolPushButton : public QToolButton
{
    Q_OBJECT

public:
    explicit CToolPushButton(QWidget *parent = nullptr);
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CTOOLPUSHBUTTON_H
