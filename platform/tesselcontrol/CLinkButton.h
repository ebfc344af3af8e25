#ifndef PLATFORM_TESSELCONTROL_CLINKBUTTON_H
#define PLATFORM_TESSELCONTROL_CLINKBUTTON_H

#include <QPushButton>

namespace TesselControl {

// Button drawn as a link: mode 0 plain accent text, mode 1 underlined
// accent text that sizes itself to its text.
class CLinkButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CLinkButton(QWidget *parent = nullptr);
    CLinkButton(int mode, QWidget *parent = nullptr);

    void setMode(int mode);
    int mode() const;

private:
    int m_mode = 0;
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CLINKBUTTON_H
