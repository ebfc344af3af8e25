#ifndef APP_REPORT_EDITOR_SUMMARYITEMCONFIGUI_H
#define APP_REPORT_EDITOR_SUMMARYITEMCONFIGUI_H

#include "app/report/editor/ConfigUIForTable.h"

#include <QPointer>

namespace TesselControl {
class CLabel;
}

namespace Ovrana {

class AlignSettingWidget;
class SummaryItem;
class UnitCellWidget;

// Panel of the summary table: its alignment, and the editor of the remark
// cell the user pressed.
class SummaryItemConfigUI : public ConfigUIForTable
{
    Q_OBJECT
public:
    explicit SummaryItemConfigUI(SummaryItem *cell);

    void buildPanel(QWidget *container) override;
    void onTableCellSelected(int row, int column) override;
    void updateTableFromItem() override;

    // Null while the panel is not built.
    AlignSettingWidget *alignSettingWidget() const;
    UnitCellWidget *unitCellWidget() const;

public slots:
    void onUnitCellEditFinished(QString text);
    void onAlignmentChanged(int alignment);

private:
    SummaryItem *summaryCell() const;

    QPointer<TesselControl::CLabel> m_titleLabel;
    QPointer<AlignSettingWidget> m_alignWidget;
    QPointer<UnitCellWidget> m_unitCellWidget;
};

} // namespace Ovrana

#endif
