#ifndef APP_REPORT_EDITOR_NOTEITEMCONFIGUI_H
#define APP_REPORT_EDITOR_NOTEITEMCONFIGUI_H

#include "app/report/editor/ConfigUIForTable.h"

#include <QPointer>

namespace TesselControl {
class CLabel;
}

namespace Ovrana {

class AlignSettingWidget;
class NoteItem;
class TextEditWidget;
class WidthAndHeightSettingWidget;

// Panel of the note cell: size and alignment, or, once the note's grid
// cell is pressed, a text box for the note.
class NoteItemConfigUI : public ConfigUIForTable
{
    Q_OBJECT
public:
    explicit NoteItemConfigUI(NoteItem *cell);

    void buildPanel(QWidget *container) override;
    void updateTableFromItem() override;
    void onTableCellSelected(int row, int column) override;

    // Null while the panel is not built.
    WidthAndHeightSettingWidget *sizeWidget() const;
    AlignSettingWidget *alignSettingWidget() const;
    TextEditWidget *textEditWidget() const;

public slots:
    void onAlignmentChanged(int iAlignment);
    void onCellContentEditFinished(QString strText);

private:
    NoteItem *noteCell() const;
    void showCellSettings();

    QPointer<TesselControl::CLabel> m_titleLabel;
    QPointer<WidthAndHeightSettingWidget> m_sizeWidget;
    QPointer<AlignSettingWidget> m_alignWidget;
    QPointer<TextEditWidget> m_textEditWidget;
};

} // namespace Ovrana

#endif
