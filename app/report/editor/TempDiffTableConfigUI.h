#ifndef APP_REPORT_EDITOR_TEMPDIFFTABLECONFIGUI_H
#define APP_REPORT_EDITOR_TEMPDIFFTABLECONFIGUI_H

#include "app/report/editor/ConfigUIForTable.h"
#include "senv/svc/settings/InternationalSetting.h"

#include <QPointer>

namespace TesselControl {
class CLabel;
}

namespace Ovrana {

class RelatedPicSelectWidget;
class TempDiffTableItem;
class TempDiffWarnSettingWidget;
class WidthAndHeightSettingWidget;

// Panel of the temperature-difference table: size, linked picture and the
// range bar of the five levels. While built it follows the program's unit.
class TempDiffTableConfigUI : public ConfigUIForTable
{
    Q_OBJECT
public:
    explicit TempDiffTableConfigUI(TempDiffTableItem *cell);

    void buildPanel(QWidget *container) override;
    void releasePanel(QWidget *container) override;

    // Null while the panel is not built.
    WidthAndHeightSettingWidget *sizeWidget() const;
    RelatedPicSelectWidget *picSelectWidget() const;
    TesselControl::CLabel *unitLabel() const;
    TempDiffWarnSettingWidget *rangeBar() const;

    // The unit label's text for a temperature unit.
    static QString unitLabelText(int unit);

public slots:
    void onGearTempChanged();
    void onTempUnitChanged(InternationalSetting::TempUnitEnum previous, InternationalSetting::TempUnitEnum current);
    void onRelatedPicSelected(int index);

private:
    TempDiffTableItem *diffCell() const;
    void fillFromCell();

    QPointer<TesselControl::CLabel> m_titleLabel;
    QPointer<WidthAndHeightSettingWidget> m_sizeWidget;
    QPointer<RelatedPicSelectWidget> m_picSelectWidget;
    QPointer<TesselControl::CLabel> m_unitLabel;
    QPointer<TempDiffWarnSettingWidget> m_rangeBar;
};

} // namespace Ovrana

#endif
