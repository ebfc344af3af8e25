#include "app/ui/MaterialTakedAnalyze/WorkAreaWidget.h"

namespace Ovrana {

// Rule editing is filled in with the tool-bar work.
void WorkAreaWidget::onSetWorkMode(int) {}
void WorkAreaWidget::onSetTempDiffRule() {}
void WorkAreaWidget::onSelectRule(int) {}
void WorkAreaWidget::onRuleInsert(MeasureItem *) {}
void WorkAreaWidget::onRulePostionModified(MeasureItem *) {}
void WorkAreaWidget::onRuleDeleted(QList<int>) {}
void WorkAreaWidget::onRulesSelected(QList<MeasureItem *>) {}
void WorkAreaWidget::onROIDeal() {}
void WorkAreaWidget::onSettingRule() {}
void WorkAreaWidget::onGlobalRuleSetting() {}

} // namespace Ovrana
