#ifndef APP_UI_MATERIALTAKEDANALYZE_PREFERENCESDIALOG_H
#define APP_UI_MATERIALTAKEDANALYZE_PREFERENCESDIALOG_H

#include "platform/tesselcontrol/CBaseDialogWithBottom.h"
#include "senv/svc/settings/InternationalSetting.h"

namespace Ovrana {

// The preferences of the program; one instance, kept by the main window.
class PreferencesDialog : public TesselControl::CBaseDialogWithBottom
{
    Q_OBJECT

public:
    explicit PreferencesDialog(QWidget *parent = nullptr);

    // True: the page with the report question (500 x 484); false: 500 x 532.
    void showPage(bool withReportQuestion);

signals:
    void signalTempUnitChanged(InternationalSetting::TempUnitEnum previous, InternationalSetting::TempUnitEnum current);
    void signalDistUnitChanged(InternationalSetting::MetricSystemEnum previous,
                               InternationalSetting::MetricSystemEnum current);
    void signalTempRangeRelevanceChanged(InternationalSetting::TempRangeRelevanceEnum previous,
                                         InternationalSetting::TempRangeRelevanceEnum current);
    void signalManagePathChanged(const QString &path);
    void signalMagmtPathChaged(QString strPath);

public slots:
    void onConfirmBtnClicked();
    void onCancelBtnClicked();
    void onManagePathChanged(const QString &path);
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_PREFERENCESDIALOG_H
