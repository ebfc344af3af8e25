#ifndef APP_REPORT_EDITOR_TEXTANNOTATIONCONFIGUI_H
#define APP_REPORT_EDITOR_TEXTANNOTATIONCONFIGUI_H

#include "app/report/editor/ConfigUIForTable.h"

#include <QPointer>

namespace TesselControl {
class CLabel;
}

namespace Ovrana {

class AlignSettingWidget;
class RelatedPicSelectWidget;
class TextAnnotationItem;
class TextEditWidget;
class WidthAndHeightSettingWidget;

// Panel of the text-remark cell: size, the picture whose remark it shows
// and alignment; a text box only for a grid cell the table lets the user pick.
class TextAnnotationConfigUI : public ConfigUIForTable
{
    Q_OBJECT
public:
    explicit TextAnnotationConfigUI(TextAnnotationItem *cell);

    void buildPanel(QWidget *container) override;
    void updateTableFromItem() override;
    void onTableCellSelected(int row, int column) override;

    // Null while the panel is not built.
    WidthAndHeightSettingWidget *sizeWidget() const;
    RelatedPicSelectWidget *picSelectWidget() const;
    AlignSettingWidget *alignSettingWidget() const;
    TextEditWidget *textEditWidget() const;

public slots:
    void onAlignmentChanged(int iAlignment);
    void onCellContentEditFinished(QString strText);
    void onRelatePicSelected(int index);

private:
    TextAnnotationItem *remarkCell() const;
    void showCellSettings();

    // The grid cell the text box edits; (-1, -1) lies outside the grid.
    int m_editRow = -1;
    int m_editColumn = -1;
    QPointer<TesselControl::CLabel> m_titleLabel;
    QPointer<WidthAndHeightSettingWidget> m_sizeWidget;
    QPointer<RelatedPicSelectWidget> m_picSelectWidget;
    QPointer<AlignSettingWidget> m_alignWidget;
    QPointer<TextEditWidget> m_textEditWidget;
};

} // namespace Ovrana

#endif
