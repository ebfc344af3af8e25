#ifndef APP_UI_MATERIALTAKEDANALYZE_WORKAREAWIDGET_H
#define APP_UI_MATERIALTAKEDANALYZE_WORKAREAWIDGET_H

#include "app/control/collection/TakedCollection.h"
#include "app/control/material/MaterialEnums.h"
#include "app/control/takedMaterial/TakedDataBlock.h"
#include "app/ui/MaterialTakedAnalyze/AnalysisTypes.h"
#include "app/ui/MaterialTakedAnalyze/RebuiltImageMemo.h"
#include "app/ui/MaterialTakedAnalyze/RuleMeasureMemo.h"
#include "platform/tesselcontrol/CNomalMessage.h"
#include "senv/svc/settings/InternationalSetting.h"

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <vector>

class QHBoxLayout;
class QImage;
class QPaintEvent;
class QPushButton;

namespace Ovrana {

class FileListItem;
struct ColorizeRecord;
class IRTakedMaterial;
class MaterialTakedManager;
class MeasureItem;
class PicTempStatisticAlgo;
class ProgressWidget;
class Rule;
struct RuleMeasureRecord;
struct RuleResult;
class TabWindow;
class TakedCollection;
class TakedMaterial;
class ThumbnailWidget;
class WorkWidget;

// The analysis work area: the thumbnail strip of opened pictures, the canvas
// of the current one, and the controller that routes every action of the
// analysis tab to the pictures.
class WorkAreaWidget : public QWidget
{
    Q_OBJECT

public:
    explicit WorkAreaWidget(QWidget *parent = nullptr);
    ~WorkAreaWidget() override;

    void init(TabWindow *tabWindow);

    // Shows the current picture again with fresh results and images.
    void reselectCurrentMaterial();

    // The application object's registry of opened pictures, or null.
    static MaterialTakedManager *findMaterialTakedManager();
    // The working collection of opened pictures, or null.
    static TakedCollection *findWorkCollection();

    ThumbnailWidget *thumbnailWidget() const { return ui.m_pThumbnailWidget; }
    WorkWidget *workWidget() const { return ui.m_pWorkWidget; }
    QPushButton *showHideButton() const { return m_pShowHideBtn; }
    TesselControl::CNomalMessage *messageTip() const { return m_pMessageTip; }
    ProgressWidget *progressWidget() const { return m_pProgressWidget; }
    bool isThumbnailVisible() const { return m_bThumbnailVisible; }

    int selectedRuleId() const;
    void showMessage(int state, const QString &text, bool closable = true);
    // Takes the tip away, whatever it says.
    void closeMessage();
    // Files refused before an open began; told with the open's result.
    void noteRefusedPictures(const QString &text) { m_refusedPictures = text; }
    // The result of opening pictures, after the files refused before it.
    void showOpenResult(int state, const QString &text);

    bool canQuit();
    void rebuildImages(IRTakedMaterial *picture);
    void remeasureAllRules(IRTakedMaterial *picture);
    // Why the picture's rules have no temperatures; empty when they all have.
    static QString temperatureFailureText(IRTakedMaterial *picture);
    void measureRuleGeometry(Rule *rule, MeasureItem *item);
    void showImageAnalysisFailure();
    QString pointTemperatureText(QPointF point, MeasureItem *item);
    static QPointF cursorPoint(QPointF point, MeasureItem *item);

    // Batch counter of the synchronisation runs; not zero while one runs.
    int successCount() const { return m_iSuccessCount; }
    void setSuccessCount(int count) { m_iSuccessCount = count; }

signals:
    void signalUpdate(int iMaterialndex, int iRuleId);
    void signalUpdateFreqHist(int iMaterialndex, int iRuleId);
    void signalReset();
    void signalResetDrawTool();
    void signalWorkModeChanged(int workMode);
    void signalSetAllBtnEnabled(bool bEnable);
    void signalSetDockEnabled(bool bEnable);
    void signalColorTagSelected(ColorTag colorTag);

public slots:
    void onSetWorkMode(int workMode);
    void onExportPic();
    void onSave();
    void onSaveAs();
    void onSetTempDiffRule();
    void onAdvancedEdit();
    void onExportTempMatrix();
    void onSelectTag(ColorTag colorTag);
    void onPseudoColorChanged(PseudoColorMode pseudoColorMode);
    void onShowModeChanged(int showMode);
    void onShowTempChanged(ShowTemp showTemp);
    void onTextShowPosChanged(TextShowPos textShowPos);
    void onShowHidePt(bool showCenPt);
    void onClearAllRules();
    void onSelectColor();
    void onExportReport();
    void onChangeTAParam();
    void onChangeIAParam(TextShowPos showPos);
    void onSelectRule(int ruleId);
    void onUpdateWorkWidget(int materialId);
    void onChangeAGCMode(AgcMode agcmode);
    void onChangeManualAGCValues(double LeftSliderValue, double RightSliderValue);
    void onLengthUnitChanged(InternationalSetting::MetricSystemEnum previous,
                             InternationalSetting::MetricSystemEnum current);
    void onTempUnitChanged(InternationalSetting::TempUnitEnum previous,
                           InternationalSetting::TempUnitEnum current);
    void onSetDisplay();
    void onShowMessage(int state, QString message, bool closable = true);
    void materialBatchParseBegin(muint32 iMaterialsCount);
    void materialParseStart(muint32 iCurrentMaterialNumb);
    void materialParseFinish(muint32 takedID, bool isFailed);
    void materialsBatchParseEnd(muint32 iSuccessedCount);

private slots:
    void onMaterialChanged(FileListItem *preItem, FileListItem *curItem);
    void onFilesBeDragIn(QList<QUrl> lstFiles);
    void onSynchThermParamToAll(int index);
    void onSynchImgParamToAll(int index);
    void onRemoveOneMaterial(int index);
    void onWillRemovedMaterial(FileListItem *item);
    void onRuleInsert(MeasureItem *item);
    void onRulePostionModified(MeasureItem *item);
    void onRuleDeleted(QList<int> itemId);
    void onRulesSelected(QList<MeasureItem *> lst);
    void onROIDeal();
    void onSettingRule();
    void onGlobalRuleSetting();
    void onMaterialParseFininshed(muint32 takedID, bool isFailed);
    void onMaterialBatchParseEnd(muint32 iSuccessedCount);
    void onShowHideThumbnail();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Form
    {
        QHBoxLayout *horizontalLayout = nullptr;
        ThumbnailWidget *m_pThumbnailWidget = nullptr;
        WorkWidget *m_pWorkWidget = nullptr;
    };

    void setupUi();
    void initConnections(TakedCollection *collection);
    void placeShowHideButton();
    void onWorkCollectionCleared();
    void onMaterialRefreshed(unsigned takedId);
    // Open library pictures whose files were moved go on in the moved files.
    void onLibraryFilesMoved(const std::vector<int> &materialIds);
    // Open library pictures deleted for good close, unsaved changes and all:
    // the delete's question named them. A card kept would name an id and a
    // file that are no picture's any more.
    void onLibraryPicturesDeleting(const std::vector<int> &materialIds);
    // The current picture when it is radiometric (type 2 or 3), else null.
    IRTakedMaterial *currentRadiometricPicture(int *takedId = nullptr) const;
    void setAnalysisActionsEnabled(bool enabled);

    Form ui;
    QPushButton *m_pShowHideBtn = nullptr;
    QPointer<TesselControl::CNomalMessage> m_pMessageTip;
    bool m_bThumbnailVisible = true;
    ProgressWidget *m_pProgressWidget = nullptr;
    int m_iSuccessCount = 0;
    // Camera pictures of a measurement run to all that kept their own values.
    int m_iKeptOwnCount = 0;
    QString m_refusedPictures;
    // Why the current picture has no temperatures, as last shown; kept on
    // show by the open result that follows it.
    QString m_temperatureFailure;
    // The pixel vectors of the last re-measurement, handed to the next one:
    // fresh picture-sized vectors per parameter change each mapped and
    // zeroed new pages before the values were written.
    std::vector<std::vector<double>> m_pixelBuffers;
    // The last rebuilt camera image and its inputs.
    RebuiltImageMemo m_rebuiltImage;
    // The last measurement of each rule of the picture re-measured last.
    RuleMeasureMemo m_ruleMeasures;
    // The matched photo's block handed to the picture at a rebuild, its
    // storage kept for the next one.
    TakedDataBlock m_colourBlock;
    // The grey image bytes handed to the picture at each rebuild, their
    // storage kept for the next one.
    std::vector<char> m_greyBytes;

    // The canvas rendering with its rules as the picture's JPEG bytes, scaled
    // to `size` (empty: the size of its current JPEG); false when nothing
    // could be rendered or encoded.
    bool storeRendering(TakedMaterial *picture, QSize size, Qt::AspectRatioMode mode);
    // Drops the card's thumbnail of the modified picture and repaints it.
    static void dropModifiedThumbnail(FileListItem *item);
    // True when the picture's own file may be replaced: unchanged since the
    // picture read it, or the user said Yes to the question naming it. No
    // is told as not saved.
    bool confirmReplacingChangedFile(TakedMaterial *picture);
    // The question itself, for a file already known to have changed.
    bool askReplacingChangedFile(TakedMaterial *picture);

    // ---- rule editing, display, matrix export and synchronisation ----
    enum RuleMeasureOutcome { RuleMeasured, RuleMeasureFailed, RuleConversionFailed };
    // Measures one rule and stores its result; a failure keeps the old one.
    RuleMeasureOutcome measureSingleRule(IRTakedMaterial *picture, Rule *rule);
    // The record's pixels move into the rule.
    static void storeRuleResult(IRTakedMaterial *picture, Rule *rule, RuleMeasureRecord &record,
                                RuleResult &result);
    // The same for a kept measurement: the rule keeps its pixels.
    static void storeRuleValues(IRTakedMaterial *picture, Rule *rule, RuleMeasureRecord &record,
                                RuleResult &result);
    // Measures the records that are not `kept` in one call of the algorithm.
    static bool measureUnkept(PicTempStatisticAlgo *statistic, std::vector<RuleMeasureRecord> &records,
                              const std::vector<bool> &kept);
    // Colours the picture's grey image again and shows it, in `displayMode`
    // when given, else in the picture's own; the palette's own colour bar,
    // where it makes one, goes to `paletteBar`.
    bool recolourPicture(IRTakedMaterial *picture, QImage *paletteBar = nullptr, int displayMode = -1);
    void synchParamsToAll(bool thermal);
    void runSynchStep(bool thermal, const std::vector<int> &ids, int source, int position, int progress);
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_WORKAREAWIDGET_H
