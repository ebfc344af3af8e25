#ifndef APP_UI_MATERIALTAKEDANALYZE_PREFERENCESDIALOG_H
#define APP_UI_MATERIALTAKEDANALYZE_PREFERENCESDIALOG_H

#include "platform/tesselcontrol/CBaseDialogWithBottom.h"
#include "senv/svc/settings/InternationalSetting.h"

class QButtonGroup;
class QGridLayout;
class QRadioButton;

namespace TesselControl {
class CComboBox;
class CLabel;
class CPushButton;
} // namespace TesselControl

namespace Ovrana {

class PathSelectLineEdit;
struct LibraryMoveResult;

// The preferences of the program; one instance, kept by the main window.
// Units and the report-template mode change on confirmation; a new library
// folder is checked at acceptance and the library moved into it under the
// main window's busy cover.
class PreferencesDialog : public TesselControl::CBaseDialogWithBottom
{
    Q_OBJECT

public:
    explicit PreferencesDialog(QWidget *parent = nullptr);

    // True: ask for a template with each new report (500 x 484); false: use
    // the default template, shown with its change button (500 x 532).
    void showPage(bool withReportQuestion);

    // The library folder in use becomes `path`, shown with native separators;
    // no signal (the caller has stored it already).
    void updateManagePath(const QString &path);
    void setManagePath(const QString &path);
    QString managePath() const;

    // Runs the folder check; closes with result 1 only when it passes.
    void accept() override;

    // Outcome of the folder check for the typed text; `tip` is the refusal
    // text (empty when it passes) and `candidate` the folder to move to
    // (empty when nothing needs moving).
    struct FolderCheck
    {
        bool passed = false;
        QString tip;
        QString candidate;
    };
    FolderCheck checkFolder(const QString &text) const;

    // Progress units the library move reports over its whole run.
    static constexpr int MoveProgressTotal = 10000;

    QGridLayout *gridLayout = nullptr;
    TesselControl::CLabel *preferencesTitle = nullptr;
    TesselControl::CLabel *newReportLabel = nullptr;
    QRadioButton *eachTimeSelBtn = nullptr;
    QRadioButton *useDefaultBtn = nullptr;
    TesselControl::CLabel *CLabel_5 = nullptr;
    TesselControl::CPushButton *changeDefaultBtn = nullptr;
    TesselControl::CLabel *unitTitle = nullptr;
    TesselControl::CLabel *tempUnitLabel = nullptr;
    TesselControl::CComboBox *tempUnitComb = nullptr;
    TesselControl::CLabel *distUnitLabel = nullptr;
    TesselControl::CComboBox *distUnitComb = nullptr;
    TesselControl::CLabel *pathTitle = nullptr;
    TesselControl::CLabel *picPathLabel = nullptr;
    PathSelectLineEdit *pPathSelectEidt = nullptr;
    QButtonGroup *templateModeGroup = nullptr;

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
    void onTempComboChange(int index);
    void onDistComboChange(int index);
    void onTempRangeRelevComboChange(int index);

private slots:
    void onChangeDefaultTemplate();
    void onEachTimeToggled(bool checked);

private:
    void setupUi(QWidget *form);
    void initUi();
    void showFolderTip(const QString &text);
    // Starts the library move under the busy cover; false when it could not start.
    bool startLibraryMove(const QString &candidate);
    // Stores the new folder when pictures moved there, and tells which
    // pictures stayed where they were.
    void onLibraryMoveFinished(const LibraryMoveResult &result, const QString &candidate, const QString &current);
    static QString notMovedText(const QString &candidate, const QString &current);
    static QString stayedText(const LibraryMoveResult &result, const QString &candidate);

    InternationalSetting::TempUnitEnum m_pendingTempUnit = InternationalSetting::Celsius;
    InternationalSetting::TempUnitEnum m_tempUnit = InternationalSetting::Celsius;
    InternationalSetting::MetricSystemEnum m_pendingLengthUnit = InternationalSetting::Meter;
    InternationalSetting::MetricSystemEnum m_lengthUnit = InternationalSetting::Meter;
    InternationalSetting::TempRangeRelevanceEnum m_pendingRelevance = InternationalSetting::MeasuringRange;
    InternationalSetting::TempRangeRelevanceEnum m_relevance = InternationalSetting::MeasuringRange;
    QString m_managePath;
    QString m_previousManagePath;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_PREFERENCESDIALOG_H
