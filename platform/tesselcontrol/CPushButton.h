#ifndef PLATFORM_TESSELCONTROL_CPUSHBUTTON_H
#define PLATFORM_TESSELCONTROL_CPUSHBUTTON_H

#include <QPointer>
#include <QPushButton>

class QMenu;

namespace TesselControl {

// Text push button in the library's style; the dynamic property
// "m_textPadding" widens it by that many pixels on each side of the text.
// Its menu opens under it on a press and runs through the modal seam.
class CPushButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CPushButton(QWidget *parent = nullptr);

    // QPushButton::setMenu is not virtual; the library keeps the menu itself.
    void setMenu(QMenu *menu);
    QMenu *menu() const;
    // With true the button is never narrower than its text and icon.
    void setLayoutExpand(bool expand);
    bool layoutExpand() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showMenu();

private:
    QPointer<QMenu> m_menu;
    bool m_layoutExpand = false;
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CPUSHBUTTON_H
