/*
 * Builds the settings panel of a chart cell and ties its two choosers together: the linked picture
 * decides which rules can be picked. buildPanel() creates the widgets, fills them from the cell
 * and only then connects them. Later, a chosen picture is stored in the cell and refills the rule
 * list through fillRules(), and a chosen rule is stored by its id.
 */
#include "app/report/editor/ChartCellConfigUI.h"

#include "app/report/editor/PanelFormHead.h"
#include "app/report/editor/RelatedPicSelectWidget.h"
#include "app/report/editor/RelatedTempRuleSelectWidget.h"
#include "app/report/editor/WidthAndHeightSettingWidget.h"
#include "app/report/model/ChartCellItem.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/ReportPageItemObj.h"
#include "platform/tesselcontrol/CLabel.h"

#include <QCoreApplication>
#include <QVBoxLayout>

namespace Ovrana {

ChartCellConfigUI::ChartCellConfigUI(ChartCellItem *cell)
    : ConfigUI(cell)
{
}

void ChartCellConfigUI::buildPanel(QWidget *container)
{
    if (!container)
        return;
    const Form f = form();
    const PanelFormHead head(container, f.context, f.size, f.layoutName);
    QVBoxLayout *main = head.layout;
    m_titleLabel = head.title;
    m_sizeWidget = head.sizeEditor;
    m_picSelectWidget = head.pictures;
    m_ruleSelectWidget = new RelatedTempRuleSelectWidget(container);
    m_ruleSelectWidget->setObjectName(QStringLiteral("pRalatedRuleSelectWidget"));
    m_ruleSelectWidget->setMinimumSize(0, 0);
    // This is Qt's own upper limit for widget sizes, so the maximum is lifted.
    m_ruleSelectWidget->setMaximumSize(16777215, 16777215);
    main->addWidget(m_ruleSelectWidget);
    buildExtra(container, main);
    // The context name doubles as the source text of the window title.
    container->setWindowTitle(QCoreApplication::translate(f.context, f.context));
    m_titleLabel->setText(QCoreApplication::translate(f.context, f.titleKey));
    QMetaObject::connectSlotsByName(container);

    // Filled before connecting, so filling never writes back into the cell.
    if (ChartCellItem *chart = chartCell()) {
        m_sizeWidget->setItem(chart);
        m_sizeWidget->show();
        m_picSelectWidget->show();
        // Without a page the picture list stays unfilled, but the rules of an already linked
        // picture are still loaded below.
        if (page()) {
            m_picSelectWidget->addCells(page()->radiometricCells());
            m_picSelectWidget->setCurrentIndex(
                m_picSelectWidget->findData(RelatedPicSelectWidget::cellData(chart->linkedPic())));
        }
        if (RadiometricCellItem *picture = chart->linkedPic()) {
            // The cell's rule is selected only after its picture's rules are in the list; before
            // that there is no entry for it to find.
            if (fillRules(picture))
                m_ruleSelectWidget->setCurrentIndex(m_ruleSelectWidget->findRule(cellRuleId()));
        }
        fillExtra();
    }
    connect(m_picSelectWidget.data(), &RelatedPicSelectWidget::signalPicSelected, this,
            &ChartCellConfigUI::onRelatePicSelected, Qt::UniqueConnection);
    connect(m_ruleSelectWidget.data(), &RelatedTempRuleSelectWidget::signalActive, this,
            &ChartCellConfigUI::onRelateRuleSelected, Qt::UniqueConnection);
    connectExtra();
}

// Returns true only when the list holds at least one rule. Otherwise it is emptied and disabled,
// so rules of the previous picture cannot be picked for this one. Callers select an entry only on
// true.
bool ChartCellConfigUI::fillRules(RadiometricCellItem *picture)
{
    std::map<int, Rule *> rules;
    // Nothing to choose from is as good as no answer.
    if (!askRules(picture, rules) || rules.empty()) {
        m_ruleSelectWidget->setRules({});
        m_ruleSelectWidget->setEnabled(false);
        return false;
    }
    m_ruleSelectWidget->setEnabled(true);
    m_ruleSelectWidget->setRules(rules);
    return true;
}

void ChartCellConfigUI::onRelatePicSelected(int index)
{
    ChartCellItem *chart = chartCell();
    if (!page() || !chart || !m_picSelectWidget)
        return;
    auto *chosen = m_picSelectWidget->itemData(index).value<RadiometricCellItem *>();
    // An entry that carries no picture leaves the cell's link as it was.
    if (!chosen)
        return;
    chart->setLinkedPic(chosen);
    // The new link is already stored when the rules are asked for. The entry to activate is looked
    // up after the refill, as indexes into the old list no longer apply.
    if (m_ruleSelectWidget && fillRules(chosen))
        m_ruleSelectWidget->activateIndex(entryAfterPictureChosen());
}

void ChartCellConfigUI::onRelateRuleSelected(int index)
{
    if (!m_ruleSelectWidget || !chartCell())
        return;
    const QVariant id = m_ruleSelectWidget->itemData(index);
    // An invalid value would convert to 0 and be stored as a rule id, so it is skipped.
    if (id.isValid())
        setCellRuleId(id.toInt());
}

// This getter and the three below hand out what buildPanel() stored, so they are of use only after
// it has run with a container.
TesselControl::CLabel *ChartCellConfigUI::titleLabel() const
{
    return m_titleLabel;
}

WidthAndHeightSettingWidget *ChartCellConfigUI::sizeWidget() const
{
    return m_sizeWidget;
}

RelatedPicSelectWidget *ChartCellConfigUI::picSelectWidget() const
{
    return m_picSelectWidget;
}

RelatedTempRuleSelectWidget *ChartCellConfigUI::ruleSelectWidget() const
{
    return m_ruleSelectWidget;
}

} // namespace Ovrana
