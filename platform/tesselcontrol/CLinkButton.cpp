#include "platform/tesselcontrol/CLinkButton.h"

namespace TesselControl {

CLinkButton::CLinkButton(QWidget *parent)
    : CLinkButton(0, parent)
{
}

CLinkButton::CLinkButton(int mode, QWidget *parent)
    : QPushButton(parent)
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setMode(mode);
}

void CLinkButton::setMode(int mode)
{
    m_mode = mode;
    const bool underline = mode == 1;
    setStyleSheet(QStringLiteral("TesselControl--CLinkButton{border:none;background:transparent;color:#078DF5;"
                                 "padding:0px;text-decoration:%1;}"
                                 "TesselControl--CLinkButton:hover{color:#3AA8FF;}")
                      .arg(underline ? QStringLiteral("underline") : QStringLiteral("none")));
    if (underline)
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    adjustSize();
}

int CLinkButton::mode() const
{
    return m_mode;
}

} // namespace TesselControl
