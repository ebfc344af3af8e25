#ifndef APP_REPORT_EDITOR_MEASURETABLECONFIGUI_H
#define APP_REPORT_EDITOR_MEASURETABLECONFIGUI_H

#include "app/report/editor/ConfigUIForTable.h"

#include <QPointer>
#include <QSize>

namespace TesselControl {
class CLabel;
}

namespace Ovrana {

class AlignSettingWidget;
class ParameterCheckWgt;
class RelatedPicSelectWidget;
class MeasureTableItem;
class WidthAndHeightSettingWidget;

// Panel of a measurement table that follows one radiometric cell: size,
// linked picture, alignment and the boxes of the parameters it shows.
class MeasureTableConfigUI : public ConfigUIForTable
{
    Q_OBJECT
public:
    // `kind` the type number the cell must pass for the controls to act.
    MeasureTableConfigUI(MeasureTableItem *cell, int kind);

    // Null while the panel is not built.
    WidthAndHeightSettingWidget *sizeWidget() const;
    RelatedPicSelectWidget *picSelectWidget() const;
    AlignSettingWidget *alignSettingWidget() const;
    ParameterCheckWgt *parameterWidget() const;

public slots:
    void onItemStateChanged(int id, bool state);
    void onAlignmentChanged(int alignment);
    void onRelatedPicChanged(int index);

protected:
    struct Form
    {
        const char *context;  // object name and translation context
        QSize size;
        bool styleMargins;    // top and bottom margins from the style, else 11
        const char *titleKey;
        const char *chooserName;
    };
    // Builds the form around the chooser, fills it from the cell, then connects.
    void buildForm(QWidget *container, const Form &form, ParameterCheckWgt *chooser);

    // The cell when it is of the panel's kind, else null.
    MeasureTableItem *table() const;

private:
    void fillFromCell();

    int m_kind;
    QPointer<TesselControl::CLabel> m_titleLabel;
    QPointer<WidthAndHeightSettingWidget> m_sizeWidget;
    QPointer<RelatedPicSelectWidget> m_picSelectWidget;
    QPointer<AlignSettingWidget> m_alignWidget;
    QPointer<ParameterCheckWgt> m_parameterWidget;
};

} // namespace Ovrana

#endif
