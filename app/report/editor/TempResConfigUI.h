#ifndef APP_REPORT_EDITOR_TEMPRESCONFIGUI_H
#define APP_REPORT_EDITOR_TEMPRESCONFIGUI_H

#include "app/report/editor/ConfigUIForTable.h"

#include <QPointer>

namespace TesselControl {
class CLabel;
}

namespace Ovrana {

class AlignSettingWidget;
class RelatedPicSelectWidget;
class TempResTableItem;
class TempResultWidget;
class WidthAndHeightSettingWidget;

// Panel of the rule-result table: size, linked picture, alignment and the
// tree of listed values.
class TempResConfigUI : public ConfigUIForTable
{
    Q_OBJECT
public:
    explicit TempResConfigUI(TempResTableItem *cell);

    void buildPanel(QWidget *container) override;

    // Null while the panel is not built.
    WidthAndHeightSettingWidget *sizeWidget() const;
    RelatedPicSelectWidget *picSelectWidget() const;
    AlignSettingWidget *alignSettingWidget() const;
    TempResultWidget *tempResultWidget() const;

public slots:
    void onAlignmentChanged(int iAlignment);
    void onPicSelected(int index);

private:
    TempResTableItem *tableCell() const;

    QPointer<TesselControl::CLabel> m_titleLabel;
    QPointer<WidthAndHeightSettingWidget> m_sizeWidget;
    QPointer<RelatedPicSelectWidget> m_picSelectWidget;
    QPointer<AlignSettingWidget> m_alignWidget;
    QPointer<TempResultWidget> m_resultWidget;
};

} // namespace Ovrana

#endif
