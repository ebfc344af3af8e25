#ifndef APP_UI_MATERIALTAKEDANALYZE_CANVAS_WORKWIDGET_H
#define APP_UI_MATERIALTAKEDANALYZE_CANVAS_WORKWIDGET_H

#include <QColor>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <memory>

class QAction;
class QHBoxLayout;
class QMenu;

namespace TesselControl {
class CMenu;
}

namespace Ovrana {

class IRTakedMaterial;
class InfraredDiagram;
class MeasureItem;
class PseudoColorBarWidget;
class Rule;
class TabWindow;
struct RuleResult;
struct RuleSettings;

// The canvas of the analysis tab: the diagram with the current picture and
// its rules, and the palette bar beside it. It relays the diagram's item
// signals as rule signals, builds the rule items and the overlay of a
// picture, owns the two context menus of the picture area and the
// full-screen mode. It keeps no picture pointer: every call looks the
// picture up again by its taked id.
class WorkWidget : public QWidget
{
    Q_OBJECT

public:
    explicit WorkWidget(QWidget *parent = nullptr);
    ~WorkWidget() override;

    void init(TabWindow *tabWindow);

    // Tool-bar work modes: 0 select, 1 delete, 2 point, 3 line, 4 polyline,
    // 5 circle, 6 ellipse, 7 rectangle, 8 polygon; others select.
    void setWorkMode(int workMode);
    int workMode() const { return m_iWorkMode; }

    void loadRuleItems(int takedId);
    void updatePseudoColorBar(int takedId);
    void refreshRuleItemColors(int takedId);
    void updateInfoOverlay(int takedId);
    // The same in the display unit `unit`, for a caller that refreshes both
    // and reads the settings store once.
    void updatePseudoColorBar(int takedId, int unit);
    void updateInfoOverlay(int takedId, int unit);
    void reset();

    InfraredDiagram *infraredDiagram() const { return ui.m_pInfraredDiagram; }
    PseudoColorBarWidget *pseudoColorBar() const { return ui.m_pPseudoColorWidget; }
    QColor alarmColor() const { return m_alarmColor; }
    void setAlarmColor(const QColor &color) { m_alarmColor = color; }
    int currentTakedId() const { return m_iCurrentTakedId; }
    QMenu *itemMenu() const;
    QMenu *pictureMenu() const;

    // A stored per-mille point on a width x height display frame, in pixels.
    static QPoint perMilleToPixel(int x, int y, int width, int height);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void singalRuleInsert(MeasureItem *item);
    void signalRuleDeleted(QList<int> itemId);
    void signalRulePositionModified(MeasureItem *item);
    void signalRulesSelected(QList<MeasureItem *> &lstMeaItems);
    void signalSettingRule();
    void signalROISelected();
    void signalGlobalRuleSetting();
    void signalFilesBeDragedInWork(QList<QUrl> &lstFiles);
    void signalWorkModeChanged(int workMode);

private slots:
    void onRulesSelected();
    void onDeleteRule(bool bChecked);
    void onFullScreenMode(bool bChecked);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Form
    {
        QHBoxLayout *horizontalLayout = nullptr;
        InfraredDiagram *m_pInfraredDiagram = nullptr;
        PseudoColorBarWidget *m_pPseudoColorWidget = nullptr;
    };

    void setupUi();
    void buildMenus(TabWindow *tabWindow);
    void connectDiagramSignals();
    // The analysis tab's tab window: the main window's "FILE_ANALYSIS", else
    // the one handed to init.
    TabWindow *analysisTabWindow() const;
    QAction *fullScreenAction() const;
    void enterFullScreen();
    void leaveFullScreen();
    void leaveFullScreenWindow();
    QColor itemColorOf(const RuleSettings &settings, const RuleResult &result) const;
    QColor itemColorOf(Rule *rule) const;

    // The overlay of a radiometric picture, by position (WorkWidget_overlay.cpp).
    void buildInfoOverlay(IRTakedMaterial *picture, int unit);

    Form ui;
    int m_iCurrentTakedId = -1;
    QColor m_alarmColor;
    int m_iWorkMode = 0;
    std::unique_ptr<TesselControl::CMenu> m_itemMenu;
    TesselControl::CMenu *m_pictureMenu = nullptr;
    QPointer<TabWindow> m_tabWindow;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_CANVAS_WORKWIDGET_H
