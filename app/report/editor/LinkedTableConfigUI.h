#ifndef APP_REPORT_EDITOR_LINKEDTABLECONFIGUI_H
#define APP_REPORT_EDITOR_LINKEDTABLECONFIGUI_H

#include "app/report/editor/ConfigUIForTable.h"

#include <QPointer>
#include <QSize>

class QVBoxLayout;

namespace TesselControl {
class CLabel;
}

namespace Ovrana {

class AlignSettingWidget;
class RelatedPicSelectWidget;
class TableUnitItem;
class WidthAndHeightSettingWidget;

// Frame of the panels of tables that follow a picture: a title, the size,
// the picture selector and the alignment, above what each kind adds.
class LinkedTableConfigUI : public ConfigUIForTable
{
    Q_OBJECT
public:
    // Null while the panel is not built.
    TesselControl::CLabel *titleLabel() const;
    WidthAndHeightSettingWidget *sizeWidget() const;
    RelatedPicSelectWidget *picSelectWidget() const;
    AlignSettingWidget *alignSettingWidget() const;

public slots:
    void onAlignmentChanged(int iAlignment);
    // Relinks the cell to the chosen radiometric cell of the page.
    void onRelatedPicChanged(int index);

protected:
    // cellType: the type number of the cells this panel edits.
    LinkedTableConfigUI(ReportCellItem *cell, int cellType);
    // The cell when it is of the panel's kind, else null.
    TableUnitItem *tableCell() const;
    // Names and sizes the container (the form's class name as context) and
    // lays out the four widgets in a vertical box, which it returns.
    QVBoxLayout *buildFrame(QWidget *container, const char *context, const QSize &size, const char *titleKey);
    // The closing spacer.
    void closeFrame(QVBoxLayout *layout);
    // Shows the cell's alignment, size and linked picture; writes nothing.
    void fillFrame();
    void connectFrame();

private:
    int m_cellType = 0;
    QPointer<TesselControl::CLabel> m_titleLabel;
    QPointer<WidthAndHeightSettingWidget> m_sizeWidget;
    QPointer<RelatedPicSelectWidget> m_picSelectWidget;
    QPointer<AlignSettingWidget> m_alignWidget;
};

} // namespace Ovrana

#endif
