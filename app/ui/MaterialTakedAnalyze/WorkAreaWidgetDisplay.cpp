#include "app/ui/MaterialTakedAnalyze/WorkAreaWidget.h"

namespace Ovrana {

// Display, palette and unit changes are filled in with the tool-bar work.
void WorkAreaWidget::onPseudoColorChanged(PseudoColorMode) {}
void WorkAreaWidget::onShowModeChanged(int) {}
void WorkAreaWidget::onShowTempChanged(ShowTemp) {}
void WorkAreaWidget::onTextShowPosChanged(TextShowPos) {}
void WorkAreaWidget::onShowHidePt(bool) {}
void WorkAreaWidget::onSelectColor() {}
void WorkAreaWidget::onUpdateWorkWidget(int) {}
void WorkAreaWidget::onLengthUnitChanged(InternationalSetting::MetricSystemEnum, InternationalSetting::MetricSystemEnum) {}
void WorkAreaWidget::onTempUnitChanged(InternationalSetting::TempUnitEnum, InternationalSetting::TempUnitEnum) {}
void WorkAreaWidget::onSetDisplay() {}

QString WorkAreaWidget::pointTemperatureText(QPointF, MeasureItem *)
{
    return QString();
}

} // namespace Ovrana
