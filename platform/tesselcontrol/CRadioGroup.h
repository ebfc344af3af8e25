#ifndef PLATFORM_TESSELCONTROL_CRADIOGROUP_H
#define PLATFORM_TESSELCONTROL_CRADIOGROUP_H

#include <QIcon>
#include <QList>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;

namespace TesselControl {

// Row of exclusive buttons, numbered from 0 in the order they are added:
// text items (addItem) or icon buttons (addButton). buttonClicked tells the
// number of the button the user clicked.
class CRadioGroup : public QWidget
{
    Q_OBJECT

public:
    explicit CRadioGroup(QWidget *parent = nullptr);

    int addItem(const QString &text);
    // Icons for normal, under the mouse, pressed, selected and disabled.
    int addButton(const QIcon &normal, const QIcon &hover, const QIcon &pressed, const QIcon &selected,
                  const QIcon &disabled);
    int addButton(const QString &normal, const QString &hover, const QString &pressed, const QString &selected,
                  const QString &disabled);
    int count() const;
    QAbstractButton *button(int index) const;
    // Out of range: nothing changes.
    void setCheckedItem(int index);
    int checkedItem() const;
    void setButtonSize(const QSize &size);
    void setButtonSize(int width, int height);

signals:
    void buttonClicked(int index);

private:
    int append(QAbstractButton *button);

    QHBoxLayout *m_layout = nullptr;
    QButtonGroup *m_group = nullptr;
    QList<QAbstractButton *> m_buttons;
    QSize m_buttonSize;
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CRADIOGROUP_H
