#ifndef APP_UI_MATERIALSMGMT_MGMTTOOLBAR_H
#define APP_UI_MATERIALSMGMT_MGMTTOOLBAR_H

#include "app/control/material/MaterialEnums.h"
#include "app/model/materialInfoListModel/FilterStateData.h"
#include "app/model/materialInfoListModel/ShootDateKey.h"

#include <QWidget>

class QAction;
class QActionGroup;
class QFrame;
class QGridLayout;

namespace TesselControl {
class CDropDownPushButton;
class CIconPushButton;
class CIconTextPushButton;
class CMenu;
} // namespace TesselControl

namespace Ovrana {

class ColorTagOperate;

// The command row above the library's grouped view. Every button and menu
// entry becomes a signal for the library tab; the tool bar's own state is
// the view arrangement (grouping and sorting), read from the user record
// when built and written back when destroyed.
class MgmtToolBar : public QWidget
{
    Q_OBJECT

public:
    explicit MgmtToolBar(QWidget *parent = nullptr);
    ~MgmtToolBar() override;

    // Menus, popup, button visibility and connections; emits the start
    // grouping once. Called once, right after construction.
    void initToolBar();
    void createColorTagPopup();

    void showCustomCollectionButtons();
    // -2 all pictures, -3 managed, -4 unmanaged, -5 trash.
    void showSystemCollectionButtons(int collectionId);
    void setCollectionButtons(bool ordinary, int collectionId);
    void setAnalysisEnabled(bool enabled);
    void setDeleteEnabled(bool enabled);
    void setMoreEnabled(bool enabled);
    void setClearEnabled(bool enabled);
    // A null menu is ignored.
    void setMoreMenu(TesselControl::CMenu *menu);
    void setFilterFocus(bool focus);
    void showFilterActive();
    void showFilterIdle();

    int groupMode() const { return m_groupMode; }
    int dateFilterFlag() const { return m_dateFilterFlag; }
    int sortMode() const { return m_sortMode; }
    // The remembered direction of a sort mode; 1 for an unknown mode.
    int sortOrder(int mode) const;
    ColorTagOperate *colorTagPopup() const { return m_colorTagPopup; }
    TesselControl::CMenu *groupMenu() const { return m_groupMenu; }
    TesselControl::CMenu *sortMenu() const { return m_sortMenu; }
    TesselControl::CMenu *timeMenu() const { return m_timeMenu; }
    QAction *tagAction() const { return m_tagAction; }

    // The generated form.
    QGridLayout *gridLayout = nullptr;
    QWidget *buttonWidget_2 = nullptr;
    TesselControl::CIconTextPushButton *ClearnButton = nullptr;
    TesselControl::CIconTextPushButton *LeadButton = nullptr;
    TesselControl::CIconTextPushButton *DeleteButton = nullptr;
    TesselControl::CIconTextPushButton *MoreButton = nullptr;
    TesselControl::CIconTextPushButton *RefreshButton = nullptr;
    QFrame *line = nullptr;
    TesselControl::CIconTextPushButton *AnalysisButton = nullptr;
    TesselControl::CIconPushButton *ColorTagBtn = nullptr;
    TesselControl::CDropDownPushButton *GroupComboBtn = nullptr;
    TesselControl::CDropDownPushButton *SortComboBtn = nullptr;
    TesselControl::CIconPushButton *FilterBtn = nullptr;

signals:
    void signalMaterialsLeaded();
    void signalMaterialsDeleted();
    void signalMaterialsAnalysis();
    void signalClearnCollection();
    void signalFilterStateChanged();
    void signalRefreshView();
    void signalTimeGroupPreview(Ovrana::DateFilterFlag dateFilterFlag);
    void signalColorTagGroupPreview();
    void signalSortPreview(Ovrana::SortMode sortMode, Qt::SortOrder order = Qt::DescendingOrder);
    void signalColorTagClicked(Ovrana::ColorTag colorTag);

public slots:
    void onControlSystemShow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setupUi();
    void initGroupMenu();
    void initSortMenu();
    void initButtonVisibility();
    void initConnections();
    void onTimeActionTriggered(QAction *action);
    void onTagActionTriggered();
    void onSortActionTriggered(QAction *action);
    QAction *timeActionOf(int value) const;
    QAction *sortActionOf(int mode) const;
    void setSortOrderOf(int mode, int order);
    // Stores the grouping and the current sort mode with its direction.
    void keepArrangement() const;
    void showColorTagPopup();

    ColorTagOperate *m_colorTagPopup = nullptr;
    int m_groupMode = 0;
    int m_dateFilterFlag = DateFilterDay;
    int m_sortMode = SortByShootTime;
    int m_timeSortOrder = Qt::DescendingOrder;
    int m_colorTagSortOrder = Qt::DescendingOrder;
    int m_nameSortOrder = Qt::DescendingOrder;
    TesselControl::CMenu *m_groupMenu = nullptr;
    TesselControl::CMenu *m_sortMenu = nullptr;
    TesselControl::CMenu *m_timeMenu = nullptr;
    QActionGroup *m_timeGroup = nullptr;
    QActionGroup *m_sortGroup = nullptr;
    QAction *m_tagAction = nullptr;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALSMGMT_MGMTTOOLBAR_H
