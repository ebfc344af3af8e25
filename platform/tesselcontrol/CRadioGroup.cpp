/*
 * Builds a row of mutually exclusive buttons and reports clicks by number. Text items and icon
 * buttons both pass through append, which gives each button its list position as its id in the
 * button group, so ids, list indexes and the numbers callers see agree. Icon buttons choose their
 * own picture from five icons whenever their state changes.
 */
#include "platform/tesselcontrol/CRadioGroup.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QToolButton>

namespace TesselControl {

namespace {
// Icon button that shows the icon of its state: normal, hover, pressed,
// selected (checked) or disabled.
class StateIconButton : public QToolButton
{
public:
    StateIconButton(const QList<QIcon> &icons, QWidget *parent)
        : QToolButton(parent)
        , m_icons(icons)
    {
        setCheckable(true);
        setAutoRaise(true);
        setFocusPolicy(Qt::NoFocus);
        connect(this, &QToolButton::toggled, this, [this] { refresh(); });
        connect(this, &QToolButton::pressed, this, [this] { refresh(); });
        connect(this, &QToolButton::released, this, [this] { refresh(); });
        refresh();
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::Enter)
            m_hovered = true;
        else if (event->type() == QEvent::Leave)
            m_hovered = false;
        // The hover flag is updated before the base class handles the event, and the icon is
        // refreshed after it.
        const bool handled = QToolButton::event(event);
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave || event->type() == QEvent::EnabledChange)
            refresh();
        return handled;
    }

private:
    void refresh()
    {
        // The first matching state wins, in the order disabled, checked, pressed, hovered. A
        // checked button under the mouse therefore shows icon 3, not icon 1.
        int which = 0;
        if (!isEnabled())
            which = 4;
        else if (isChecked())
            which = 3;
        else if (isDown())
            which = 2;
        else if (m_hovered)
            which = 1;
        // A state without an icon falls back to the normal one, so callers may pass null icons for
        // states they don't distinguish.
        setIcon(m_icons.value(which).isNull() ? m_icons.value(0) : m_icons.value(which));
    }

    QList<QIcon> m_icons;
    bool m_hovered = false;
};
} // namespace

CRadioGroup::CRadioGroup(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
    , m_group(new QButtonGroup(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_group->setExclusive(true);
    // idClicked follows clicks but not setChecked, so setCheckedItem changes the selection without
    // emitting buttonClicked.
    connect(m_group, &QButtonGroup::idClicked, this, &CRadioGroup::buttonClicked);
}

int CRadioGroup::addItem(const QString &text)
{
    auto *radio = new QRadioButton(text, this);
    // The spacing belongs to the whole row, so one text item also spreads out the icon buttons
    // beside it.
    m_layout->setSpacing(16);
    return append(radio);
}

int CRadioGroup::addButton(const QIcon &normal, const QIcon &hover, const QIcon &pressed, const QIcon &selected,
                           const QIcon &disabled)
{
    return append(new StateIconButton({normal, hover, pressed, selected, disabled}, this));
}

int CRadioGroup::addButton(const QString &normal, const QString &hover, const QString &pressed,
                           const QString &selected, const QString &disabled)
{
    return addButton(QIcon(normal), QIcon(hover), QIcon(pressed), QIcon(selected), QIcon(disabled));
}

int CRadioGroup::append(QAbstractButton *button)
{
    // Taken before the button is appended, so the first button gets 0.
    const int index = m_buttons.size();
    button->setObjectName(QStringLiteral("radioButton%1").arg(index));
    // The size stays invalid until setButtonSize is called, and it applies to icon buttons only;
    // text items keep their natural size.
    if (m_buttonSize.isValid() && qobject_cast<QToolButton *>(button)) {
        button->setFixedSize(m_buttonSize);
        button->setIconSize(m_buttonSize);
    }
    m_group->addButton(button, index);
    m_layout->addWidget(button);
    m_buttons.append(button);
    return index;
}

int CRadioGroup::count() const
{
    return m_buttons.size();
}

QAbstractButton *CRadioGroup::button(int index) const
{
    return m_buttons.value(index, nullptr);
}

void CRadioGroup::setCheckedItem(int index)
{
    if (QAbstractButton *target = button(index))
        target->setChecked(true);
}

int CRadioGroup::checkedItem() const
{
    // Gives -1 while no button is checked.
    return m_group->checkedId();
}

void CRadioGroup::setButtonSize(const QSize &size)
{
    m_buttonSize = size;
    for (QAbstractButton *each : qAsConst(m_buttons)) {
        if (qobject_cast<QToolButton *>(each)) {
            each->setFixedSize(size);
            each->setIconSize(size);
        }
    }
}

void CRadioGroup::setButtonSize(int width, int height)
{
    setButtonSize(QSize(width, height));
}

} // namespace TesselControl
