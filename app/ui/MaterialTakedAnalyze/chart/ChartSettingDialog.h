#ifndef APP_UI_MATERIALTAKEDANALYZE_CHART_CHARTSETTINGDIALOG_H
#define APP_UI_MATERIALTAKEDANALYZE_CHART_CHARTSETTINGDIALOG_H

#include "platform/tesselcontrol/CBaseDialogWithBottom.h"

namespace TesselControl {
class CBaseComboBox;
class CLineEdit;
}

namespace Ovrana {

// Number of groups and bar colour of the temperature histogram.
class ChartSettingDialog : public TesselControl::CBaseDialogWithBottom
{
    Q_OBJECT

public:
    explicit ChartSettingDialog(QWidget *parent = nullptr);

    void setGroupNumber(const int &n);
    // The first entry of that colour becomes current; else nothing changes.
    void setColor(const uint &colour);
    // 0 when the field holds no number.
    int groupNumber() const;
    uint color() const;

    TesselControl::CLineEdit *numberEdit() const { return m_pNumber; }
    TesselControl::CBaseComboBox *colorCombo() const { return m_pColorCombox; }

public slots:
    void onConfirm();
    void onCancel();

private:
    TesselControl::CLineEdit *m_pNumber;
    TesselControl::CBaseComboBox *m_pColorCombox;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_CHART_CHARTSETTINGDIALOG_H
