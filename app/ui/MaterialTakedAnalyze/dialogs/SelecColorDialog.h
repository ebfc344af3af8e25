#ifndef APP_UI_MATERIALTAKEDANALYZE_DIALOGS_SELECCOLORDIALOG_H
#define APP_UI_MATERIALTAKEDANALYZE_DIALOGS_SELECCOLORDIALOG_H

#include "platform/tesselcontrol/CBaseDialogWithBottom.h"

#include <QColor>

namespace TesselControl {
class CComboBox;
} // namespace TesselControl

namespace Ovrana {

// Picks the colour rules are drawn in and the colour of rules in alarm.
class SelecColorDialog : public TesselControl::CBaseDialogWithBottom
{
    Q_OBJECT

public:
    explicit SelecColorDialog(QWidget *parent = nullptr);

    // Selects the entry of the colour (alpha ignored); unknown colours change nothing.
    void setColor(const QColor &color);
    void setAlarmColor(const QColor &color);
    QColor getColor() const;
    QColor getAlarmColor() const;

public slots:
    void onConfirm();

private:
    TesselControl::CComboBox *m_pColorCombox = nullptr;
    TesselControl::CComboBox *m_pAlarmColorCombox = nullptr;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_DIALOGS_SELECCOLORDIALOG_H
