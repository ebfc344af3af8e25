#ifndef PLATFORM_TESSELCONTROL_CICONPUSHBUTTON_H
#define PLATFORM_TESSELCONTROL_CICONPUSHBUTTON_H

#include <QIcon>
#include <QPushButton>

namespace TesselControl {

// Flat button that shows only its icon, filling the button. Its icons per
// state come from the dynamic properties "m_normalIcon", "m_hoverIcon",
// "m_checkedNormalIcon" and "m_checkedHoverIcon", each a QIcon or a path.
class CIconPushButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CIconPushButton(QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refreshIcon();

    bool m_hovered = false;
    bool m_stateIcons = false;
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CICONPUSHBUTTON_H
