#include "platform/tesselcontrol/CIconPushButton.h"

#include <QDynamicPropertyChangeEvent>
#include <QResizeEvent>
#include <QVariant>

namespace TesselControl {

namespace {
QIcon iconProperty(const QObject *object, const char *name)
{
    const QVariant value = object->property(name);
    if (value.canConvert<QIcon>() && value.userType() == qMetaTypeId<QIcon>())
        return value.value<QIcon>();
    if (value.type() == QVariant::String && !value.toString().isEmpty())
        return QIcon(value.toString());
    return QIcon();
}
} // namespace

CIconPushButton::CIconPushButton(QWidget *parent)
    : QPushButton(parent)
{
    setFlat(true);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QPushButton::toggled, this, &CIconPushButton::refreshIcon);
}

bool CIconPushButton::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::DynamicPropertyChange: {
        const QByteArray name = static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName();
        if (name.startsWith("m_") && name.endsWith("Icon")) {
            m_stateIcons = true;
            refreshIcon();
        }
        break;
    }
    case QEvent::Enter:
        m_hovered = true;
        refreshIcon();
        break;
    case QEvent::Leave:
        m_hovered = false;
        refreshIcon();
        break;
    default:
        break;
    }
    return QPushButton::event(event);
}

void CIconPushButton::refreshIcon()
{
    if (!m_stateIcons)
        return;
    const QIcon normal = iconProperty(this, "m_normalIcon");
    QIcon chosen;
    if (isChecked()) {
        chosen = iconProperty(this, m_hovered ? "m_checkedHoverIcon" : "m_checkedNormalIcon");
        if (chosen.isNull() && m_hovered)
            chosen = iconProperty(this, "m_checkedNormalIcon");
    } else if (m_hovered) {
        chosen = iconProperty(this, "m_hoverIcon");
    }
    setIcon(chosen.isNull() ? normal : chosen);
}

void CIconPushButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    const int side = qMin(event->size().width(), event->size().height());
    setIconSize(QSize(side, side) * 3 / 4);
}

} // namespace TesselControl
