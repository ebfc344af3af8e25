#ifndef APP_UI_MATERIALSMGMT_CUSTOMICONPUSHBTN_H
#define APP_UI_MATERIALSMGMT_CUSTOMICONPUSHBTN_H

#include "platform/tesselcontrol/CIconTextPushButton.h"

namespace Ovrana {

// Fixed entry of the collection column: icon, a name shortened in the middle
// and its count in parentheses, blue while checked or under the mouse.
class CustomIconPushBtn : public TesselControl::CIconTextPushButton
{
    Q_OBJECT

public:
    explicit CustomIconPushBtn(QWidget *parent = nullptr);

    bool isHovered() const { return m_hovered; }
    // The text as painted at the current width.
    QString shownText() const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_hovered = false;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALSMGMT_CUSTOMICONPUSHBTN_H
