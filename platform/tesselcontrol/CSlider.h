#ifndef PLATFORM_TESSELCONTROL_CSLIDER_H
#define PLATFORM_TESSELCONTROL_CSLIDER_H

#include <QSlider>

namespace TesselControl {

// Horizontal slider in the library's style.
class CSlider : public QSlider
{
    Q_OBJECT

public:
    explicit CSlider(QWidget *parent = nullptr);
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CSLIDER_H
