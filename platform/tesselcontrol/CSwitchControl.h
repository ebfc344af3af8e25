#ifndef PLATFORM_TESSELCONTROL_CSWITCHCONTROL_H
#define PLATFORM_TESSELCONTROL_CSWITCHCONTROL_H

#include <QWidget>

namespace TesselControl {

// On/off switch. A click flips it; toggled is emitted only when the state
// really changes, by click or by setToggle.
class CSwitchControl : public QWidget
{
    Q_OBJECT

public:
    explicit CSwitchControl(QWidget *parent = nullptr);

    void setToggle(bool on);
    bool isToggled() const;
    QSize sizeHint() const override;

signals:
    void toggled(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_on = false;
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CSWITCHCONTROL_H
