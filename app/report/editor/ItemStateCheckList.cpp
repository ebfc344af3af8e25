/*
 * Keeps a column of check boxes whose button-group ids are item keys, so toggles come out as a key
 * and a flag.
 */
#include "app/report/editor/ItemStateCheckList.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QVBoxLayout>

namespace Ovrana {

ItemStateCheckList::ItemStateCheckList(QWidget *parent)
    : QWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setObjectName(QStringLiteral("verticalLayout"));
    m_layout->setSpacing(12);
    m_group = new QButtonGroup(this);
    // Button groups are exclusive by default, which would allow just one ticked box.
    m_group->setExclusive(false);
    connect(m_group, &QButtonGroup::idToggled, this, &ItemStateCheckList::signalItemStateChanged);
}

void ItemStateCheckList::addBox(QCheckBox *box, int id)
{
    // Ticked before joining the group, so this first tick emits no signalItemStateChanged.
    box->setChecked(true);
    m_group->addButton(box, id);
    m_layout->addWidget(box);
}

QAbstractButton *ItemStateCheckList::box(int id) const
{
    return m_group->button(id);
}

void ItemStateCheckList::setItemStates(const QMap<int, bool> &states)
{
    for (auto it = states.cbegin(); it != states.cend(); ++it) {
        if (QAbstractButton *button = m_group->button(it.key()))
            button->setChecked(it.value());
    }
}

} // namespace Ovrana
