#ifndef PLATFORM_TESSELCONTROL_CMENU_H
#define PLATFORM_TESSELCONTROL_CMENU_H

#include <QMenu>

namespace TesselControl {

// Pop-up menu of the library. Entries wider than the menu's widest allowed
// text are elided; the elided offset is the room kept beside the text for
// the check mark, icon and shortcut.
class CMenu : public QMenu
{
    Q_OBJECT

public:
    explicit CMenu(QWidget *parent = nullptr);

    void setElidedOffset(int offset);
    int elidedOffset() const;

    // QMenu::exec is not virtual: these go through the modal seam, which
    // answers at once where modal dialogs are suppressed.
    using QMenu::exec;
    QAction *exec();
    QAction *exec(const QPoint &pos, QAction *at = nullptr);

    // The widest a menu may grow; wider entries are elided to fit.
    static constexpr int MaximumMenuWidth = 480;

protected:
    void actionEvent(QActionEvent *event) override;

private:
    int m_elidedOffset = 0;
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CMENU_H
