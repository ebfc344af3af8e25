#ifndef APP_MODEL_MATERIALINFOLISTMODEL_MATERIALINFOLISTMODEL_H
#define APP_MODEL_MATERIALINFOLISTMODEL_MATERIALINFOLISTMODEL_H

#include "app/control/material/MaterialEnums.h"
#include "app/model/materialInfoListModel/MaterialItemRoles.h"

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVector>

#include <ctime>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Ovrana {

class Collection;
class Material;
class MaterialManager;

// The pictures of the library collection the user browses, one row per id
// of the collection's list (newest first). Rows are resolved on demand
// through the picture manager; the model keeps only check states and the
// small grouping indexes (dates, colour tags, device serials) that the
// display groups read. Delegates write command roles, which become signals.
// GUI thread only.
class MaterialInfoListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit MaterialInfoListModel(QObject *parent = nullptr);
    ~MaterialInfoListModel() override;

    // False for null, for the current collection or without a picture manager.
    bool setCurrentCollection(Collection *collection);
    Collection *currentCollection() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Ids in state 2, ascending.
    std::vector<int> getCheckedIds() const;
    std::vector<int> checkedMaterialIds() const { return getCheckedIds(); }
    // One group's rows: the listed ids get `state`, every other id 0.
    // Reports nothing; the caller does.
    void setIdsCheckState(int state, const std::vector<int> &ids);
    void setCheckStateOfIds(int state, const std::vector<int> &ids) { setIdsCheckState(state, ids); }
    // Only the listed ids change.
    void setCheckStates(int state, const std::vector<int> &ids);

    // yyyymmdd of the row's shoot time, -1 without a picture; remembered per
    // id, so the display groups need not convert a time for every row.
    int dayKeyOfRow(int row) const;
    // The row's stored shoot time, so that sorting compares numbers instead
    // of date-times (shootSeconds orders them as the shoot-time role does);
    // false without a picture.
    bool shootTimeOfRow(int row, qint64 &shootTime) const;

    QVector<int> yearKeys() const;
    QVector<int> monthKeys() const;
    QVector<int> dayKeys() const;
    // Tags with pictures, in the order red, yellow, green, none.
    QVector<int> colorTagsInUse() const;
    QVector<QString> deviceSerials() const;

signals:
    void signalCurrentCollectionChanged(Ovrana::Collection *pCurCollection);
    void signalChecked();
    void signalUnChecked();
    void signalMaterialAdded(int startPos, int lastPos);
    void signalMaterialAboutToRemove(int iMaterialID);
    void signalMaterialTimeChanged(int iMaterialID, time_t preT, time_t aftT);
    void signalMaterialColorTagChanged(int id, Ovrana::ColorTag oldTag, Ovrana::ColorTag newTag);
    void signalInstrumentAdded(std::string strNewInstrument);
    void signalInstrumentRemoved(std::string strOldInstrument);
    void signalDBClicked(int id);
    void signalDeleteClicked(int id);
    void signalRenameFailed(std::string &oldName, std::string &newName);
    void signalShowTextAnnotation(int id);
    void signalShowAudioAnnotation(int id);
    void signalHideToolTip();
    void signalShowMaterialType(int id, QRect iconRect);
    void signalIconRectMod(QRect iconRect);

public slots:
    void onMaterialAboutToBeAdded(int startPos, int lastPos);
    void onEndMaterialAdded(int startPos, int lastPos);
    void onMaterialAboutToBeRemoved(int id);
    void onEndMaterialRemoved();
    void onMaterialRemanentInfoRefreshed();
    void onMaterialOrderChanged();
    void onImageScaleFinished();
    void onMaterialColorTagChanged(Ovrana::ColorTag newColorTag, Ovrana::ColorTag oldColorTag);
    void onMaterialAnnotationChanged(Ovrana::AnnotationFlag newAnnotationFlag,
                                     Ovrana::AnnotationFlag oldAnnotationFlag);
    void onMaterialShootTimeChanged(time_t newShootTime, time_t oldShootTime);

private:
    Material *materialAt(int row) const;
    // The row of an id in the current list, -1 when it has none.
    int rowOfId(int id) const;
    void connectMaterial(Material *material);
    void rebuildDateCounts(MaterialManager &manager);
    void rebuildColorTagLists(MaterialManager &manager);
    void rebuildSerialCounts(MaterialManager &manager);
    void addDate(qint64 shootTime);
    void removeDate(qint64 shootTime);
    QVector<int> &tagList(int tag);
    void arrive(Material &material);
    void leave(Material &material);
    void refreshRow(int id, int role);
    // The picture slots' work, with the picture that signalled.
    void imageScaled(Material *material);
    void colorTagChanged(Material *material, ColorTag newColorTag, ColorTag oldColorTag);
    void shootTimeChanged(Material *material, time_t newShootTime, time_t oldShootTime);
    void remanentInfoRefreshed(Material *material);
    void refreshPendingThumbnails(Collection *postedFor);
    // One dataChanged per run of consecutive rows.
    void emitRowRuns(std::vector<int> rows, int role);
    void emitCheckedOrUnchecked();
    // Ticks as they were before a press on a picture changed them: the
    // press that starts a double click is undone when the double click opens
    // the picture.
    void notePressedTicks(int id);
    void undoPressedTicks(int id);
    bool rename(const QModelIndex &index, const QString &typed);

    QPointer<Collection> m_collection;
    QMap<int, int> m_yearCounts;
    QMap<int, int> m_monthCounts;
    QMap<int, int> m_dayCounts;
    QVector<int> m_redIds;
    QVector<int> m_yellowIds;
    QVector<int> m_greenIds;
    QVector<int> m_untaggedIds;
    QMap<QString, int> m_serialCounts;
    std::map<int, int> m_checkStates;
    std::map<int, int> m_ticksBeforePress;
    int m_pressedId = -1;
    QElapsedTimer m_pressTime;
    QString m_renameSuffix;
    std::map<int, std::set<int>> m_pendingThumbnails;
    mutable QHash<int, int> m_dayKeyCache;
    // The same by row, checked against the row's id: every display group
    // asks for every row, and a row that moved just misses once.
    struct RowDayKey
    {
        int id = -1;
        int key = -1;
    };
    mutable std::vector<RowDayKey> m_rowDayKeys;
    // Set between a begun row removal and its end.
    bool m_removing = false;
};

} // namespace Ovrana

#endif // APP_MODEL_MATERIALINFOLISTMODEL_MATERIALINFOLISTMODEL_H
