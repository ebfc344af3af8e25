#ifndef PLATFORM_TESSELCONTROL_CCHECKBOX_H
#define PLATFORM_TESSELCONTROL_CCHECKBOX_H

#include <QCheckBox>

namespace TesselControl {

// Check box in the library's style.
class CCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit CCheckBox(QWidget *parent = nullptr);
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CCHECKBOX_H
