#ifndef APP_UI_MATERIALTAKEDANALYZE_TOOLBAR_TOOLBAR_H
#define APP_UI_MATERIALTAKEDANALYZE_TOOLBAR_TOOLBAR_H

#include "app/control/material/MaterialEnums.h"
#include "app/ui/MaterialTakedAnalyze/AnalysisTypes.h"

#include <QFrame>
#include <QPointer>

class QAbstractButton;
class QAction;
class QActionGroup;
class QButtonGroup;
class QDoubleSpinBox;
class QHBoxLayout;
class QModelIndex;
class QSpacerItem;

namespace TesselControl {
class CBaseComboBox;
class CIconPushButton;
class CMenu;
class CPrimaryButton;
class CToolButton;
} // namespace TesselControl

namespace Ovrana {

class ColorTagOperate;
class DrawPtToolButton;
class IRTakedMaterial;
class TabWindow;

// The one-row tool bar of the analysis tab: work modes and drawing tools with
// the rule limit, the palette with its highlight bounds, the display mode and
// the picture commands. It keeps no picture data: it remembers the taked id
// on show, looks the picture up whenever it decides something and turns
// clicks into work-mode numbers and command signals for the work area.
class ToolBar : public QFrame
{
    Q_OBJECT

public:
    explicit ToolBar(QWidget *parent = nullptr);
    ~ToolBar() override;

    // Finishes the set-up once; a null tab window leaves the menus alone.
    void initMenuActions(TabWindow *tabWindow);

    // The rule limit of the picture on show.
    bool canAddRule() const;
    bool canAddTempDiffRule() const;

    int materialIndex() const { return m_iMateriaIndex; }
    int workMode() const { return m_iWorkMode; }
    int pseudoColor() const { return m_iPseudoColor; }

    QButtonGroup *toolGroup() const { return m_pToolGroup; }
    QActionGroup *drawActionGroup() const { return m_pDrawActionGroup; }
    QActionGroup *pseudoColorActionGroup() const { return m_pPseudoColorActions; }
    QActionGroup *showModeActionGroup() const { return m_pShowModeActions; }
    TesselControl::CMenu *ellipseMenu() const { return m_pEllipseMenu; }
    TesselControl::CMenu *moreMenu() const { return m_pMoreMenu; }
    ColorTagOperate *colorTagOperate() const { return m_pColorTagOperate; }
    // The drawing action of a work mode (2 to 8), or of "Delta" for -1.
    QAction *drawAction(int workMode) const;

signals:
    void signalWorkModeSelected(int workMode);
    void signalShowHideCenPt(bool bShowCenPt);
    void signalClearAllRules();
    void signalSetTempDiffRule();
    void signalExportTempMatrix();
    void signalExportPic();
    void signalAdvanceEdit();
    void signalSaveAs();
    void signalSave();
    void signalShowTempChanged(Ovrana::ShowTemp showTemp);
    void signalTextShowPosChanged(Ovrana::TextShowPos textShowPos);
    void signalPseudoColorChanged(Ovrana::PseudoColorMode pseudoColorMode);
    void signalShowModeChanged(int showMode);
    void signalSelectColor();
    void signalExportReport();
    void signalColorTagSelected(Ovrana::ColorTag colorTag);
    void signalSetDisplay();

public slots:
    void onUpdateToolBar(int index, int iRuleId);
    void onResetToolBar();
    void onResetDrawTool();
    void onCenterWorkAreaModeChanged(int workMode);
    void onSetAllBtnEnabled(bool bEnable);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void onArrowModeSelected();
    void onDrawPtRuleSelected();
    void onDrawLineSelected();
    void onDrawFoldLineRuleSelected();
    void onDrawRectSelected();
    void onDrawElliSelected(QAction *action);
    void onDrawElliButtonClicked();
    void onDrawPolygonSelected();
    void onDrawTempDiffRuleSelected();
    void onDelRuleSelected();
    void onDrawingToolSelected(QAbstractButton *button);
    void onClearAllRules();

    void onPseudoColorChanged(int index);
    void onPseudoColorActionChanged(QAction *action);
    void onTempEditFinished();
    void onShowModeChanged(int index);
    void onShowModeActionChanged(QAction *action);
    void onExportReport();
    void onMoreClicked();
    void onMoreMenuHide();

private:
    // Where a press on the circle/ellipse button opens its menu at once: the
    // corner with the menu arrow, in the button's coordinates.
    QRect ellipseMenuArrowRect() const;

    struct Form
    {
        QHBoxLayout *horizontalLayout = nullptr;
        TesselControl::CIconPushButton *m_pArrowModeBtn = nullptr;
        QFrame *line = nullptr;
        DrawPtToolButton *m_pDrawPtRuleBtn = nullptr;
        TesselControl::CIconPushButton *m_pDrawLineRuleBtn = nullptr;
        TesselControl::CIconPushButton *m_pDrawFoldLineRuleBtn = nullptr;
        TesselControl::CIconPushButton *m_pDrawRectRuleBtn = nullptr;
        TesselControl::CToolButton *m_pDrawEllipseRuleBtn = nullptr;
        TesselControl::CIconPushButton *m_pDrawPolygonRuleBtn = nullptr;
        TesselControl::CIconPushButton *m_pDrawTempDiffRuleBtn = nullptr;
        QFrame *line_2 = nullptr;
        TesselControl::CIconPushButton *m_pDelRuleBtn = nullptr;
        TesselControl::CIconPushButton *m_pClearRulesBtn = nullptr;
        QFrame *line_3 = nullptr;
        TesselControl::CIconPushButton *m_pTagBtn = nullptr;
        TesselControl::CIconPushButton *m_pSetDisplayBtn = nullptr;
        QFrame *line_4 = nullptr;
        TesselControl::CIconPushButton *m_pSaveAsBtn = nullptr;
        TesselControl::CIconPushButton *m_pSaveBtn = nullptr;
        TesselControl::CToolButton *m_pMoreBtn = nullptr;
        QSpacerItem *horizontalSpacer = nullptr;
        TesselControl::CBaseComboBox *m_pPseudoColorCob = nullptr;
        QDoubleSpinBox *m_pMinTempEdit = nullptr;
        QFrame *m_pMaxMinLine = nullptr;
        QDoubleSpinBox *m_pMaxTempEdit = nullptr;
        TesselControl::CBaseComboBox *m_pShowModeCob = nullptr;
        TesselControl::CPrimaryButton *m_pExportReportBtn = nullptr;
    };

    // Tool frame (ToolBar.cpp, ToolBar_tools.cpp).
    void setupUi();
    void createDrawActions();
    void initMeasurementEntries();
    void connectTools();
    void runDrawTool(int mode, QAbstractButton *button);
    void refuseRule();
    void clickSelect();
    // The opened picture of `takedId` with its type; {1, null} when missing.
    static IRTakedMaterial *lookUp(int takedId, int *type);
    // The analysis tab window: the one given at set-up, else looked up.
    TabWindow *tabWindow() const;
    QList<QWidget *> commandWidgets() const;
    void setActionsEnabled(const QList<QAction *> &actions, bool enabled);

    // Palette and display controls (ToolBar_palette.cpp).
    void initDisplayControls();
    void initCommandEntries();
    void connectDisplayControls();
    void applyPseudoColor(int index);
    void syncPseudoColorActions();
    void syncShowModeActions();
    void showPictureDisplay(IRTakedMaterial *picture);
    void applyInputRange(IRTakedMaterial *picture);
    void setUnitSuffix();
    void showBoundEdits(bool lower, bool upper);
    void storeEditsInto(int palette);
    void resetPaletteMemory();
    float lowerEditCelsius() const;
    float upperEditCelsius() const;
    void setLowerEditCelsius(float celsius);
    void setUpperEditCelsius(float celsius);

    Form ui;
    QPointer<TabWindow> m_pTabWindow;
    QButtonGroup *m_pToolGroup = nullptr;
    TesselControl::CMenu *m_pEllipseMenu = nullptr;
    QActionGroup *m_pDrawActionGroup = nullptr;
    QAction *m_pPointAction = nullptr;
    QAction *m_pLineAction = nullptr;
    QAction *m_pFoldLineAction = nullptr;
    QAction *m_pRectAction = nullptr;
    QAction *m_pCircleAction = nullptr;
    QAction *m_pEllipseAction = nullptr;
    QAction *m_pPolygonAction = nullptr;
    QAction *m_pTempDiffAction = nullptr;

    QActionGroup *m_pPseudoColorActions = nullptr;
    QActionGroup *m_pShowModeActions = nullptr;
    TesselControl::CMenu *m_pMoreMenu = nullptr;
    ColorTagOperate *m_pColorTagOperate = nullptr;

    int m_iMateriaIndex = -1;
    int m_iWorkMode = 0;
    int m_iEllipseTool = 5; // the tool the circle/ellipse button shows and starts: 5 circle, 6 ellipse
    int m_iPseudoColor = 22;
    float m_fHighThreshold = 0;
    float m_fLowThreshold = 0;
    float m_fIntervalHigh = 0;
    float m_fIntervalLow = 0;
    float m_fHeatHigh = 0;
    float m_fHeatLow = 0;
    bool m_bMenusDone = false;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_TOOLBAR_TOOLBAR_H
