#ifndef APP_REPORT_EDITOR_TEXTUNITCONFIGUI_H
#define APP_REPORT_EDITOR_TEXTUNITCONFIGUI_H

#include "app/report/editor/ConfigUI.h"

#include <QPointer>

namespace TesselControl {
class CLabel;
}

namespace Ovrana {

class AlignSettingWidget;
class TextEditWidget;
class TextUnitItem;

// Panel of the free-text cell: title, alignment buttons and a text box.
class TextUnitConfigUI : public ConfigUI
{
    Q_OBJECT
public:
    explicit TextUnitConfigUI(TextUnitItem *cell);

    void buildPanel(QWidget *container) override;
    // Makes the two connections of a built form again.
    void connectForm();

    // Null while the panel is not built.
    AlignSettingWidget *alignSettingWidget() const;
    TextEditWidget *textEditWidget() const;

public slots:
    void onAlignmentChanged(int iAlignment);
    void onTextEditFinished(QString strText);

private:
    TextUnitItem *textCell() const;

    QPointer<TesselControl::CLabel> m_titleLabel;
    QPointer<AlignSettingWidget> m_alignWidget;
    QPointer<TextEditWidget> m_textEditWidget;
};

} // namespace Ovrana

#endif
