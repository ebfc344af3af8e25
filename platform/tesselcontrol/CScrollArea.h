#ifndef PLATFORM_TESSELCONTROL_CSCROLLAREA_H
#define PLATFORM_TESSELCONTROL_CSCROLLAREA_H

#include <QScrollArea>

namespace TesselControl {

// Scroll area of the library, frameless, whose vertical bar may stay shown
// and keep a margin at its right.
class CScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit CScrollArea(QWidget *parent = nullptr);

    void setScrollBarAlwaysShow(bool show);
    bool scrollBarAlwaysShow() const;
    // Room between the content and the vertical bar.
    void setVerMarginRigth(int margin);
    int verMarginRigth() const;

private:
    bool m_alwaysShow = false;
    int m_rightMargin = 0;
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CSCROLLAREA_H
