#ifndef APP_REPORT_EDITOR_COVERPAGETABLECONFIGUI_H
#define APP_REPORT_EDITOR_COVERPAGETABLECONFIGUI_H

#include "app/report/editor/ConfigUIForTable.h"

#include <QPointer>

namespace TesselControl {
class CLabel;
}

namespace Ovrana {

class AlignSettingWidget;
class CoverPageTableItem;
class TextEditWidget;
class WidthAndHeightSettingWidget;

// Panel of the cover table: the table's size and alignment, or, once a
// value cell was pressed, that cell's alignment and text.
class CoverPageTableConfigUI : public ConfigUIForTable
{
    Q_OBJECT
public:
    explicit CoverPageTableConfigUI(CoverPageTableItem *cell);

    void buildPanel(QWidget *container) override;
    void onTableCellSelected(int row, int column) override;
    void updateTableFromItem() override;

    int currentRow() const { return m_row; }
    int currentColumn() const { return m_column; }
    // Null while the panel is not built.
    WidthAndHeightSettingWidget *sizeWidget() const;
    AlignSettingWidget *alignSettingWidget() const;
    TextEditWidget *textEditWidget() const;

public slots:
    void onAlignmentChanged(int iAlignment);
    void onTextEidtFinished(QString strText);

private:
    CoverPageTableItem *coverTable() const;

    int m_row = -1;
    int m_column = -1;
    QPointer<TesselControl::CLabel> m_titleLabel;
    QPointer<WidthAndHeightSettingWidget> m_sizeWidget;
    QPointer<AlignSettingWidget> m_alignWidget;
    QPointer<TextEditWidget> m_textEditWidget;
};

} // namespace Ovrana

#endif
