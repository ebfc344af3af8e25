#ifndef APP_UI_MATERIALTAKEDANALYZE_STATUSBAR_STATUSBAR_H
#define APP_UI_MATERIALTAKEDANALYZE_STATUSBAR_STATUSBAR_H

#include "app/ui/MaterialTakedAnalyze/AnalysisTypes.h"
#include "senv/svc/settings/InternationalSetting.h"

#include <QPair>
#include <QPointer>
#include <QString>
#include <QWidget>

class QAction;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace TesselControl {
class CRadioIconGroup;
}

namespace Ovrana {

class DoubleSliderRuler;
class HintLabel;
class TabWindow;
class TakedMaterial;

// Bar at the bottom of the analysis tab: the manual AGC switch, the level
// and span ruler with its range switch (camera range or target range), the
// device model and the device tip. Every refresh reads the opened picture
// again; the only thing written back is the manual range of its palette.
class StatusBar : public QWidget
{
    Q_OBJECT

public:
    explicit StatusBar(QWidget *parent = nullptr);
    ~StatusBar() override;

    // Finishes the set-up; a null tab window leaves the menu alone.
    void initMenuActions(TabWindow *tabWindow);

    QCheckBox *agcCheckBox() const { return m_agcCheckBox; }
    DoubleSliderRuler *ruler() const { return m_ruler; }
    TesselControl::CRadioIconGroup *switchButton() const { return m_switchButton; }
    QLabel *deviceModelLabel() const { return m_deviceModelLabel; }
    HintLabel *hintLabel() const { return m_hintLabel; }
    int currentAgcMode() const { return m_agcMode; }
    int currentTakedId() const { return m_takedId; }
    // Display action 2, the menu twin of the check box, or null.
    QAction *displayAction() const;

signals:
    void signalChangeAGCMode(Ovrana::AgcMode agcmode);

public slots:
    void onUpdateWidget(int iMateriaIndex, int iRuleId);
    void onResetWidget();
    void onSetEnabled(bool bEnable);
    void onUpdateTempUnit(Ovrana::InternationalSetting::TempUnitEnum previous,
                          Ovrana::InternationalSetting::TempUnitEnum current);
    void onUpdateTempRangeRelv(Ovrana::InternationalSetting::TempRangeRelevanceEnum previous,
                               Ovrana::InternationalSetting::TempRangeRelevanceEnum current);
    void onSwitchButtonClicked(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void onAgcStateChanged(int state);

private:
    void setupForm();
    void refreshFromMaterial(int takedId, int ruleId, bool bySwitch);
    void applyAgcMode(int mode);
    // (serial number, model)
    void setDeviceTexts(const QPair<QString, QString> &texts);
    void refreshDeviceTexts(TakedMaterial *picture);

    QVBoxLayout *m_verticalLayout = nullptr;
    QHBoxLayout *m_horizontalLayout = nullptr;
    QCheckBox *m_agcCheckBox = nullptr;
    DoubleSliderRuler *m_ruler = nullptr;
    TesselControl::CRadioIconGroup *m_switchButton = nullptr;
    QLabel *m_deviceModelLabel = nullptr;
    HintLabel *m_hintLabel = nullptr;
    QPointer<TabWindow> m_tabWindow;
    int m_agcMode = 1;
    int m_takedId = 0;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_STATUSBAR_STATUSBAR_H
