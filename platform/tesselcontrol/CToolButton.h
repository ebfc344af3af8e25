#ifndef PLATFORM_TESSELCONTROL_CTOOLBUTTON_H
#define PLATFORM_TESSELCONTROL_CTOOLBUTTON_H

#include <QToolButton>

namespace TesselControl {

// Tool button in the library's style.
class CToolButton : public QToolButton
{
    Q_OBJECT

public:
    explicit CToolButton(QWidget *parent = nullptr);
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CTOOLBUTTON_H
