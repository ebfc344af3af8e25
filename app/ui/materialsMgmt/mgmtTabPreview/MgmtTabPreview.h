#ifndef APP_UI_MATERIALSMGMT_MGMTTABPREVIEW_MGMTTABPREVIEW_H
#define APP_UI_MATERIALSMGMT_MGMTTABPREVIEW_MGMTTABPREVIEW_H

#include <QModelIndex>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

class QButtonGroup;
class QFrame;
class QHBoxLayout;
class QIcon;
class QListView;
class QMenu;
class QStandardItemModel;
class QVBoxLayout;

namespace TesselControl {
class CIconPushButton;
class CIconTextPushButton;
class CLabel;
} // namespace TesselControl

namespace Ovrana {

class Collection;

// The left column of the library tab: the four fixed entries (all pictures,
// managed, unmanaged, trash) with their counts, and the list of user
// collections. It stores no library data; it tells the tab through signals
// which collection to show.
class MgmtTabPreview : public QWidget
{
    Q_OBJECT

public:
    // Ids of the fixed entries in systemButtonGroup.
    enum SystemButtonId { AllId = -2, ManagedId = -3, UnManagedId = -4, TrashId = -5 };
    // Capacities shown beside the counts.
    static constexpr int LibraryCapacity = 10240;
    static constexpr int CollectionCapacity = 256;
    static constexpr int MaxCustomCollections = 32;

    // The widgets of the column's form, by object name.
    struct Form
    {
        QVBoxLayout *verticalLayout = nullptr;
        QVBoxLayout *verticalLayout_5 = nullptr;
        // CustomIconPushBtn buttons; typed by their widget-library base.
        TesselControl::CIconTextPushButton *AllButton = nullptr;
        TesselControl::CIconTextPushButton *ManagedButton = nullptr;
        TesselControl::CIconTextPushButton *UnManagedButton = nullptr;
        TesselControl::CIconTextPushButton *TrashButton = nullptr;
        QFrame *frame = nullptr;
        QHBoxLayout *horizontalLayout_3 = nullptr;
        TesselControl::CLabel *collectionsLabel = nullptr;
        TesselControl::CIconPushButton *AddButton = nullptr;
        QWidget *MapToAddCollectionWidget = nullptr;
        QHBoxLayout *horizontalLayout_4 = nullptr;
        QVBoxLayout *verticalLayout_2 = nullptr;
        QHBoxLayout *horizontalLayout_2 = nullptr;
        TesselControl::CLabel *IconLabel = nullptr;
        QHBoxLayout *horizontalLayout = nullptr;
        TesselControl::CLabel *TextLabel = nullptr;
        QListView *listView = nullptr;
    };

    explicit MgmtTabPreview(QWidget *parent = nullptr);
    ~MgmtTabPreview() override;

    // Builds the form, the entries and the user-collection list; once.
    void init();

    // The chosen collection: the trash or all pictures for those entries,
    // null for the managed and unmanaged views, else the current user
    // collection.
    Collection *currentCollection() const;
    std::string currentCollectionName() const;
    // The library's name as its entry shows it.
    QString libraryName() const;

    // The add button's action and the tab's new-collection command.
    void addCollectionAndEdit();
    bool createCustomCollection();
    // Asks, then deletes the current user collection.
    void deleteCustomCollection(Collection *collection);
    // The tab's rename command for a user collection.
    void editCurrentCollectionName(Collection *collection);
    // Relabels the all-pictures entry after the library folder changed.
    void setAllCollectionName(const QString &name);
    QString allCollectionText() const;

    bool eventFilter(QObject *watched, QEvent *event) override;

    // "name (count/capacity)".
    static QString entryText(const QString &base, int count, int capacity);

    // Read by the tab; the menus are built and owned by the tab.
    QStandardItemModel *collectionModel = nullptr;
    QMenu *customCollectionMenu = nullptr;
    QMenu *allCollectionMenu = nullptr;
    QButtonGroup *systemButtonGroup = nullptr;
    Form ui;

signals:
    void signalControlAllOrCustomShow();
    void signalMoveToMenuRename(QString strName);
    void signalPreviewCollection();
    void signalSystemButtonClicked(int id);
    void signalCustomBtnClicked();
    void signalDeleteBatchMaterial(std::vector<int> idVec);
    void signalPasteToCusCollection(Ovrana::Collection *curSelCollction);
    void signalCusCollectionEmpty(bool bTrue);

private slots:
    void onAllCollectionContextMenu(QPoint pos);
    void onCustomCollectionContextMenu(QPoint pos);
    void onSystemButtonClicked(int id);
    void onCustomButtonClicked(QModelIndex index);
    void onUpdateMaterialNumOfAll();
    void onUpdateMaterialNumOfTrash();
    void onCustomCollectionNumAdded(int startPos, int lastPos);
    void onCustomCollectionNumDeleted(int id);

private:
    void setupUi();
    void retranslateUi();
    void initCollectionList();
    void loadEntries();
    void initConnections();
    void connectCustomCollection(Collection *collection);
    // Column 0 carries the icon, "name (count)" and the roles.
    void addCollectionRow(const QIcon &icon, const QString &name, const QString &countText,
                          const QString &dateText, bool append);
    void updateCustomCollectionEntry();
    void scheduleManagedCountRefresh();
    void refreshManagedCounts();
    bool splitManagedMaterials(std::vector<int> &managed, std::vector<int> &unmanaged) const;
    std::string makeUniqueCollectionName(const std::string &base) const;
    void checkOnlySystemButton(int id);
    void uncheckSystemButtons();
    // The user-collection list is empty again: hint and signal.
    void showEmptyHint();
    static QIcon collectionIcon();
};

} // namespace Ovrana

#endif // APP_UI_MATERIALSMGMT_MGMTTABPREVIEW_MGMTTABPREVIEW_H
