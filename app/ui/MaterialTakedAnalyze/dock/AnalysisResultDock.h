#ifndef APP_UI_MATERIALTAKEDANALYZE_DOCK_ANALYSISRESULTDOCK_H
#define APP_UI_MATERIALTAKEDANALYZE_DOCK_ANALYSISRESULTDOCK_H

#include "senv/svc/settings/InternationalSetting.h"

#include <QModelIndex>
#include <QWidget>

class QGridLayout;
class QStackedWidget;
class QStandardItemModel;

namespace TesselControl {
class CComboBox;
class CIconPushButton;
class CLabel;
class CMenu;
class CScrollArea;
}

namespace Ovrana {

class CommonDelegate;
class CurveWidget;
class CustomTableView;
class FreqHistogramWidget;
class IRTakedMaterial;
class Rule;

// The rule-result panel of the analysis window: one row per rule with its
// maximum, minimum and average, the shown difference rules coloured by
// their warning grade, and a chart of the selected rule. Every refresh
// reads the picture again; the dock keeps only the two ids.
class AnalysisResultDock : public QWidget
{
    Q_OBJECT

public:
    enum Roles { RuleIdRole = 307, SortKeyRole = 308 };

    // Celsius per pixel of a rule: offline grey values converted in one
    // batch; `ok` false when the conversion failed. Also read by report cells.
    static std::vector<double> rulePixelTemperatures(IRTakedMaterial *picture, Rule *rule, bool &ok);

    explicit AnalysisResultDock(QWidget *parent = nullptr);
    ~AnalysisResultDock() override;

    // Grade 0..5 of a difference value against the five gear levels
    // (Celsius differences; x 1.8 for Fahrenheit).
    static int differenceGrade(float value, const float gears[5], int tempUnit);
    static QColor gradeColour(int grade);
    // Condition symbol, value with 1 decimal, a space and the unit text.
    static QString temperatureText(float celsius, int condition, int tempUnit);

    QStandardItemModel *resultModel() const { return m_pResultModel; }
    QStandardItemModel *tempDiffModel() const { return m_pTempDiffModel; }
    CustomTableView *resultView() const { return m_pThermResultView; }
    CustomTableView *tempDiffView() const { return m_pTempDiffView; }
    TesselControl::CLabel *tempDiffLabel() const { return m_pTempDiffLabel; }
    TesselControl::CLabel *ruleNameLabel() const { return m_pRuleNameLabel; }
    TesselControl::CComboBox *chartComboBox() const { return m_pChartComboBox; }
    TesselControl::CIconPushButton *moreInfoButton() const { return m_pMoreInfoBtn; }
    TesselControl::CMenu *tempDiffMenu() const { return m_pMenu; }
    QStackedWidget *chartStack() const { return m_pChartStackedWidget; }
    FreqHistogramWidget *histogramWidget() const { return m_pHistogramWidget; }
    CurveWidget *curveWidget() const { return m_pCurveWidget; }
    int materiaIndex() const { return m_iMateriaIndex; }
    int ruleId() const { return m_iRuleId; }
    int pressedDiffRow() const { return m_iPressedDiffRow; }

public slots:
    void onUpdateWidget(int iMateriaIndex, int iRuleId);
    void onUpdateFreqHistogram(int iMateriaIndex, int iRuleId);
    void onUpdateTempUnit(InternationalSetting::TempUnitEnum previous, InternationalSetting::TempUnitEnum current);
    void onResetWidget();
    void onSetEnabled(bool bEnable);

signals:
    void signalSelectRule(int RuleId);
    void signalRefreshOSDShow(int materialId);

private slots:
    void onMouseClickedDeal(const QModelIndex &index);
    void onContextMenu(const QPoint &pos);
    void onEditRow(bool checked = false);
    void onRemoveRow(bool checked = false);
    void onChartSelectedChanged(int index);
    void onTempDiffMouseClickedDeal(const QModelIndex &index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupForm();
    void resizeModel(QStandardItemModel *model, int rows, bool ruleTable);
    void fillDifferenceRows(IRTakedMaterial *picture, int tempUnit);
    QString fillRuleRows(IRTakedMaterial *picture, int iRuleId, int tempUnit);
    void updateSelectedRule(IRTakedMaterial *picture, int pictureType, Rule *rule);
    void updateHistogramColours(IRTakedMaterial *picture, int pictureType, float minimum, float maximum);
    void showMoreInfoTip();
    // The difference-rule id of the row under the last context menu.
    bool contextRuleId(int &id) const;
    void emptyForOtherPicture();

    QGridLayout *m_pGridLayout = nullptr;
    TesselControl::CScrollArea *m_pScrollArea = nullptr;
    QWidget *m_pScrollContents = nullptr;
    CustomTableView *m_pThermResultView = nullptr;
    TesselControl::CLabel *m_pTempDiffLabel = nullptr;
    CustomTableView *m_pTempDiffView = nullptr;
    TesselControl::CLabel *m_pRuleNameLabel = nullptr;
    TesselControl::CComboBox *m_pChartComboBox = nullptr;
    TesselControl::CIconPushButton *m_pMoreInfoBtn = nullptr;
    QStackedWidget *m_pChartStackedWidget = nullptr;
    FreqHistogramWidget *m_pHistogramWidget = nullptr;
    CurveWidget *m_pCurveWidget = nullptr;

    QStandardItemModel *m_pResultModel = nullptr;
    CommonDelegate *m_pDelegate = nullptr;
    QStandardItemModel *m_pTempDiffModel = nullptr;
    TesselControl::CMenu *m_pMenu = nullptr;
    QModelIndex m_contextIndex;
    int m_iMateriaIndex = -1;
    int m_iRuleId = 0;
    int m_iPressedDiffRow = -1;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_DOCK_ANALYSISRESULTDOCK_H
