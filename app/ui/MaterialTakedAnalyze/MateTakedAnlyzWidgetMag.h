#ifndef APP_UI_MATERIALTAKEDANALYZE_MATETAKEDANLYZWIDGETMAG_H
#define APP_UI_MATERIALTAKEDANALYZE_MATETAKEDANLYZWIDGETMAG_H

#include "app/control/collection/TakedCollection.h"

#include <QObject>
#include <QPointer>

class QAction;
class QDockWidget;

namespace Ovrana {

class AnalysisResultDock;
class DockHeader;
class ParamSettingDock;
class PictureInfoDock;
class ProgressWidget;
class StatusBar;
class TabWindow;
class ToolBar;
class WorkAreaWidget;

// The analysis window: creates the analysis tab's work area, tool bar, docks
// and status bar, wires them to each other in one place, puts them into the
// tab window and follows the background parsing of the working collection.
class MateTakedAnlyzWidgetMag : public QObject
{
    Q_OBJECT

public:
    explicit MateTakedAnlyzWidgetMag(QObject *parent = nullptr);
    ~MateTakedAnlyzWidgetMag() override;

    // Menu actions, the components' own set-up and all connections.
    void initMenus(TabWindow *tabWindow);
    // Content (work area, kind 1), tool bar, the three docks, status bar.
    void initDockWidgets(TabWindow *tabWindow);
    void hideDocks();
    void showDocks();

    WorkAreaWidget *workArea() const;
    ToolBar *toolBar() const;
    StatusBar *statusBar() const;
    AnalysisResultDock *resultDock() const;
    ParamSettingDock *paramDock() const;
    PictureInfoDock *pictureDock() const;
    // Result, parameter and picture dock, in this order.
    QList<QDockWidget *> docks() const;
    QList<DockHeader *> dockHeaders() const;
    QAction *restoreLayoutAction() const;
    ProgressWidget *progressWidget() const;

public slots:
    void onMaterialBatchParseBegin(muint32 iMaterialsCount);
    void onMaterialParseStart(muint32 iCurrentMaterialNumb);
    void onMaterialParseFinish(muint32 takedID, bool isFailed);
    void onMaterialsBatchParseEnd(muint32 iSuccessedCount);

private slots:
    void onDefaultLayout();
    void onDefaultLayoutDeal();

private:
    QString failedOpensText(qint64 failed) const;
    void connectComponents();

    QPointer<TabWindow> m_tabWindow;
    QPointer<QAction> m_restoreLayoutAction;
    // Created without parent; the tab window takes them over.
    QPointer<WorkAreaWidget> m_workArea;
    QPointer<ToolBar> m_toolBar;
    QPointer<StatusBar> m_statusBar;
    QPointer<AnalysisResultDock> m_resultContent;
    QPointer<QDockWidget> m_resultDock;
    QPointer<DockHeader> m_resultHeader;
    QPointer<ParamSettingDock> m_paramContent;
    QPointer<QDockWidget> m_paramDock;
    QPointer<DockHeader> m_paramHeader;
    QPointer<PictureInfoDock> m_pictureContent;
    QPointer<QDockWidget> m_pictureDock;
    QPointer<DockHeader> m_pictureHeader;
    QPointer<ProgressWidget> m_progressWidget;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_MATETAKEDANLYZWIDGETMAG_H
