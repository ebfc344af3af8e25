/*
 * Lists rules by name in a combo box and identifies them by id through the entry data. setRules
 * replaces the list, findRule turns an id into an index, and itemData turns an index back into an
 * id. signalActive follows a user's choice or activateIndex, while setRules and setCurrentIndex
 * stay silent.
 */
#include "app/report/editor/RelatedTempRuleSelectWidget.h"

#include "app/control/takedMaterial/Rule.h"
#include "app/report/editor/RelatedPicSelectWidget.h"
#include "platform/tesselcontrol/CComboBox.h"
#include "platform/tesselcontrol/CLabel.h"

#include <QCoreApplication>

namespace Ovrana {

namespace {

// The form's window title, translated in the form's context.
[[maybe_unused]] const char *const FormTitle =
    QT_TRANSLATE_NOOP("RelatedTempRuleSelectWidget", "RelatedTempRuleSelectWidget");

} // namespace

RelatedTempRuleSelectWidget::RelatedTempRuleSelectWidget(QWidget *parent)
    : QWidget(parent)
{
    RelatedPicSelectWidget::buildSelectorForm(this, QSize(228, 58), "pRelatedTempRuleComboBox",
                                              QT_TRANSLATE_NOOP("RelatedTempRuleSelectWidget", "AssociationRulesqQRYggAqjc"),
                                              m_label, m_comboBox);
    connect(m_comboBox, qOverload<int>(&QComboBox::activated), this, &RelatedTempRuleSelectWidget::signalActive);
}

void RelatedTempRuleSelectWidget::setRules(const std::map<int, Rule *> &rules)
{
    m_comboBox->clear();
    for (const auto &entry : rules) {
        // Null rules get no entry, so positions can differ from those in the map: with ids 3, 5
        // and 9 and a null rule at 5, id 9 is at index 1.
        if (!entry.second)
            continue;
        const QString name = QString::fromStdString(entry.second->getSettings().name);
        m_comboBox->AddItem(name, name, QVariant::fromValue(uint(entry.first)));
    }
    // A combo box selects its first entry when filled from empty; this undoes it.
    m_comboBox->setCurrentIndex(-1);
}

void RelatedTempRuleSelectWidget::activateIndex(int index)
{
    m_comboBox->setCurrentIndex(index);
    // Emitted by hand, because activated does not fire for a change made in code. It goes out even
    // if the index was already selected.
    emit signalActive(index);
}

void RelatedTempRuleSelectWidget::setCurrentIndex(int index)
{
    m_comboBox->setCurrentIndex(index);
}

int RelatedTempRuleSelectWidget::findRule(int ruleId) const
{
    // The id is cast to uint just as setRules stores it, so both sides compare as the same type.
    // An unknown id gives -1.
    return m_comboBox->findData(QVariant::fromValue(uint(ruleId)), Qt::UserRole,
                                Qt::MatchExactly | Qt::MatchCaseSensitive);
}

QVariant RelatedTempRuleSelectWidget::itemData(int index, int role) const
{
    return m_comboBox->itemData(index, role);
}

} // namespace Ovrana
