#ifndef APP_UI_MATERIALSMGMT_VIEWWIDGET_VIEWWIDGET_H
#define APP_UI_MATERIALSMGMT_VIEWWIDGET_VIEWWIDGET_H

#include "app/model/materialInfoListModel/FilterStateData.h"
#include "app/model/materialInfoListModel/ShootDateKey.h"

#include <QRect>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <string>
#include <vector>

class QDragEnterEvent;
class QDropEvent;
class QFontMetrics;
class QGridLayout;
class QMenu;
class QMimeData;
class QModelIndex;
class QMouseEvent;
class QMovie;
class QResizeEvent;

namespace TesselControl {
class CScrollArea;
}

namespace Ovrana {

class MaterialInfoListModel;
class MaterialListView;
class ProxyModelManager;
class ScrollAreaItemWgt;
class VoiceRemark;

// Page 0 of the library tab: the pictures of the current collection as a
// scrolling stack of foldable groups, one per display group (shoot year,
// month or day, or colour tag). A picture is selected when its check mark
// in the list model is set. Groups are created on demand and reused for
// every regrouping; their number only grows.
class ViewWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ViewWidget(QWidget *parent = nullptr);
    ~ViewWidget() override;

    // Second construction step, once, after the tab has built its window.
    void init();
    // viewKind: 1 managed, 2 unmanaged, 0 any other collection.
    void setSourceModel(MaterialInfoListModel *model, const int &viewKind);

    std::vector<int> getAllMaterialIds() const;
    std::vector<int> getCheckedMaterialIds() const;
    void clearAllSelection();
    void selectAll();
    void groupByColorTag();
    void groupByDate(DateFilterFlag granularity);
    void setFilter(const FilterStateData &data);
    void sortMaterials(const SortMode &sortMode, const Qt::SortOrder &order);
    void setScrollBarValue(int value);
    void editCheckedMaterials();
    int materialCount() const;
    bool isEmpty() const;

    MaterialInfoListModel *sourceModel() const { return m_sourceModel; }
    ProxyModelManager *proxyModelManager() const { return proxyModelMgr; }
    const QVector<ScrollAreaItemWgt *> &groupWidgets() const { return groups; }
    TesselControl::CScrollArea *scrollArea() const { return m_scrollArea; }
    QWidget *groupContainerWidget() const { return groupContainer; }
    QWidget *loadWidget() const { return m_loadWidget; }
    QWidget *limitWidget() const { return m_limitWidget; }
    VoiceRemark *voicePopup() const { return voiceRemarkPopup; }
    int currentGroupMode() const { return groupMode; }
    int currentDateGranularity() const { return dateGranularity; }
    QRect lastIconRect() const { return iconRect; }
    // The text tip's line breaking: outer blanks trimmed, a line ends at a
    // line feed or once it is `maxWidth` pixels wide.
    static QString wrapRemarkText(const QString &remark, const QFontMetrics &metrics, int maxWidth = 142);

    // Written by the tab.
    QMenu *pictureMenu = nullptr;
    QMenu *pictureMenuNoSubmenus = nullptr;
    QMenu *trashPictureMenu = nullptr;
    QMenu *missingFileMenu = nullptr;
    QMenu *emptyAreaMenu = nullptr;
    bool managedFilterView = false;

signals:
    void signalDelete(int &id);
    void signalDragMaterials(QStringList materialsList);
    void signalSelctAllCheckBoxChanged(int state);
    void signalCountUpdate();
    // The voice pop-up's play gave no sound; `reason` says why.
    void signalVoiceFailed(const QString &reason);

public slots:
    void onShowMenu(QPoint pos);
    void onRenameFailed(std::string &oldName, std::string &newName);
    void onFoldAll();
    void onUnfoldAll();
    void onClearAllSelection();
    void onProxyModelMgrChanged();
    void onShowTextAnnotation(int id);
    void onShowAudioAnnotation(int id);
    void onShowMaterialType(int id, QRect iconRect);
    void onIconRectMod(QRect iconRect);

private slots:
    void onScrollBarValueChanged(int value);
    // Binds the list views of the groups within a screen of the visible part.
    void bindGroupsNearView();
    void onSourceModelCountChanged();
    // The view's settings for a group's list view once it is made.
    void setUpListView(Ovrana::MaterialListView *list);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildForm();
    void setupProxyModelManager(MaterialInfoListModel *model, const int &viewKind);
    ScrollAreaItemWgt *addGroup();
    void refreshGroups();
    void resetGroups();
    void setFoldAll(bool unfolded);
    // Readies the group's list view for an editor at `index`: made, bound,
    // unfolded and laid out; with `scrollTo` the cell is scrolled into view.
    MaterialListView *showForEditing(ScrollAreaItemWgt *group, const QModelIndex &index, bool scrollTo);
    bool acceptsDrag(const QMimeData *mime) const;

    // Form.
    QGridLayout *m_gridLayout = nullptr;
    TesselControl::CScrollArea *m_scrollArea = nullptr;
    QWidget *m_scrollAreaWidgetContents = nullptr;
    QWidget *m_loadWidget = nullptr;
    QWidget *m_limitWidget = nullptr;

    MaterialInfoListModel *m_sourceModel = nullptr;
    QVector<ScrollAreaItemWgt *> groups;
    ProxyModelManager *proxyModelMgr = nullptr;
    QWidget *groupContainer = nullptr;
    int groupMode = 0;
    int dateGranularity = DateFilterDay;
    VoiceRemark *voiceRemarkPopup = nullptr;
    QRect iconRect;
    QMovie *loadingMovie = nullptr;
    // Set while a scroll step adds groups: its own value changes are no new
    // scroll to the bottom.
    bool growing = false;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALSMGMT_VIEWWIDGET_VIEWWIDGET_H
