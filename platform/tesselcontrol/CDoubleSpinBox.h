#ifndef PLATFORM_TESSELCONTROL_CDOUBLESPINBOX_H
#define PLATFORM_TESSELCONTROL_CDOUBLESPINBOX_H

#include <QDoubleSpinBox>

namespace TesselControl {

// Spin box for decimals; the wheel changes it only while it has the focus.
class CDoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit CDoubleSpinBox(QWidget *parent = nullptr);

protected:
    void wheelEvent(QWheelEvent *event) override;
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CDOUBLESPINBOX_H
