/*
 * Keeps an "All" box and a group of parameter boxes in step in both directions. A toggled box
 * recounts the ticks, updates "All" and reports its id; "All" sets the whole group and reports
 * each id. While one side updates the other, the opposite connection is cut. buildBoxes must run
 * before either slot, as both use the group and the "All" box.
 */
#include "app/report/editor/ParameterCheckWgt.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace Ovrana {

ParameterCheckWgt::ParameterCheckWgt(QWidget *parent)
    : QWidget(parent)
{
}

void ParameterCheckWgt::buildBoxes(QLabel *caption, QCheckBox *showAll, const QList<QCheckBox *> &boxes)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(caption);
    m_showAll = showAll;
    m_showAll->setObjectName(QStringLiteral("m_pShowAllChk"));
    m_showAll->setChecked(true);
    layout->addWidget(m_showAll);
    m_group = new QButtonGroup(this);
    // Ticking one box must not untick the others.
    m_group->setExclusive(false);
    for (int id = 0; id < boxes.size(); ++id) {
        boxes.at(id)->setChecked(true);
        m_group->addButton(boxes.at(id), id);
        layout->addWidget(boxes.at(id));
    }
    layout->addStretch();
    // Connected last, so the initial ticks above are not reported as changes.
    connectGroup();
    connectShowAll();
}

void ParameterCheckWgt::connectShowAll()
{
    connect(m_showAll, &QCheckBox::stateChanged, this, &ParameterCheckWgt::onShowAllChkChanged,
            Qt::UniqueConnection);
}

void ParameterCheckWgt::connectGroup()
{
    connect(m_group, &QButtonGroup::idToggled, this, &ParameterCheckWgt::onExceptAllChkChanged,
            Qt::UniqueConnection);
}

QCheckBox *ParameterCheckWgt::itemBox(int id) const
{
    return m_group ? qobject_cast<QCheckBox *>(m_group->button(id)) : nullptr;
}

void ParameterCheckWgt::setItemStates(const QMap<int, bool> &states)
{
    // Ids without a box are skipped, and boxes the map does not list keep their state.
    for (auto it = states.cbegin(); it != states.cend(); ++it)
        if (QCheckBox *box = itemBox(it.key()))
            box->setChecked(it.value());
}

void ParameterCheckWgt::onExceptAllChkChanged(int id, bool state)
{
    // Left connected, unticking one of five boxes would set "partly", which onShowAllChkChanged
    // turns into "all", ticking the box again.
    disconnect(m_showAll, &QCheckBox::stateChanged, this, &ParameterCheckWgt::onShowAllChkChanged);
    int ticked = 0;
    const QList<QAbstractButton *> boxes = m_group->buttons();
    for (QAbstractButton *box : boxes)
        ticked += box->isChecked() ? 1 : 0;
    if (ticked == boxes.size())
        m_showAll->setCheckState(Qt::Checked);
    else if (ticked == 0)
        m_showAll->setCheckState(Qt::Unchecked);
    else
        m_showAll->setCheckState(Qt::PartiallyChecked);
    connectShowAll();
    emit signalItemStateChanged(id, state);
}

void ParameterCheckWgt::onShowAllChkChanged(int state)
{
    // A click cycles a three-state box through "partly"; that means "all".
    if (state == Qt::PartiallyChecked) {
        // Raises stateChanged again, now with Checked; that nested call ticks the boxes.
        m_showAll->setCheckState(Qt::Checked);
        return;
    }
    disconnect(m_group, &QButtonGroup::idToggled, this, &ParameterCheckWgt::onExceptAllChkChanged);
    const bool ticked = state != Qt::Unchecked;
    for (int id = 0; id < m_group->buttons().size(); ++id) {
        if (QAbstractButton *box = m_group->button(id))
            box->setChecked(ticked);
        // Sent even for a box that already had this state.
        emit signalItemStateChanged(id, ticked);
    }
    connectGroup();
}

} // namespace Ovrana
