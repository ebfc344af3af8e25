#ifndef APP_CONTROL_COLLECTION_TAKEDCOLLECTION_H
#define APP_CONTROL_COLLECTION_TAKEDCOLLECTION_H

#include "app/control/collection/Collection.h"
#include "app/control/material/MaterialRefreshParam.h"
#include "app/control/takedMaterial/PictureEntry.h"
#include "senv/svc/cache/LifeGuard.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Ovrana {

class IRTakedMaterial;
class MaterialTakedManager;
class TakedMaterial;

using muint32 = std::uint32_t;

// The opened pictures of one screen (the analysis work area, the report),
// at most 256, as taked ids in adding order. The registry of opened pictures
// owns the pictures; the collection holds one reference on each. Added
// pictures are parsed in the GUI thread's free time or, for light pictures,
// one after the other on the pool. GUI thread only.
class TakedCollection : public Collection
{
    Q_OBJECT

public:
    static constexpr int Capacity = 256;

    TakedCollection(int id, const std::string &name, std::int64_t createTime, std::int64_t modifyTime,
                    QObject *parent = nullptr);
    ~TakedCollection() override;

    // Always empty: the taked ids are reached through takedIds().
    const std::vector<int> &getMaterialIds() const override;
    const std::vector<int> &materialIdList() const { return getMaterialIds(); }
    int getMaterialCount() const override { return int(m_takedIds.size()); }
    bool isEmpty() const override { return m_takedIds.empty(); }
    bool isFull() const override { return m_takedIds.size() == std::size_t(Capacity); }
    // Free-time adds: one full parse per item, announced by the signals.
    bool addMaterialsByPath(const std::vector<std::string> &paths) override;
    bool addMaterials(const std::vector<int> &ids) override;
    // Pictures leave through releaseTakedMaterial().
    bool removeMaterials(const std::vector<int> &) override { return true; }
    bool clear() override;
    bool rename(const std::string &) override { return false; }
    void sortMaterials() override {}

    std::vector<int> extraMaterialIds() const override { return {}; }
    bool hasModifiedMaterials() const override;
    bool extraCheck() const override { return false; }

    // The taked ids in adding order.
    const std::vector<int> &takedIds() const { return m_takedIds; }
    // The files of the latest free-time add that did not open, in order.
    const std::vector<std::string> &failedPaths() const { return m_failedPaths; }
    // How many items of the latest free-time add were open already.
    int alreadyOpenCount() const { return m_alreadyOpenCount; }
    int takedIdCount() const { return int(m_takedIds.size()); }
    // -1 outside the list.
    int takedIdAt(int index) const;

    // Registration without parsing (light pictures).
    bool addTakedMaterial(int &takedId, const std::string &path);
    bool addMaterialsChecked(std::vector<int> &takedIds, const std::vector<std::string> &paths);
    bool addMaterialIdsChecked(const std::vector<int> &materialIds);
    bool addMaterialsByIdChecked(const std::vector<int> &materialIds) { return addMaterialIdsChecked(materialIds); }
    bool retainAll(const std::vector<int> &takedIds);
    bool addLightTakedMaterialById(int materialId);
    // Full registrations.
    bool addTakedMaterialByPath(int &takedId, const std::string &path);
    bool addTakedMaterialById(int &takedId, int materialId);

    // Parses the held light pictures on the pool, one after the other.
    void asynParseAllTakedMaterials();

    bool containsTakedId(int takedId) const;
    TakedMaterial *getTakedMaterial(int takedId) const;
    PictureEntry getTakedMaterialInfo(int takedId) const;
    int pictureTypeOf(int takedId) const;
    int getTakedMaterialType(int takedId) const { return pictureTypeOf(takedId); }
    bool isParsing() const { return m_parsing; }
    // The taked id of the opened library picture, or -1.
    int indexOfPath(int materialId, const std::string &path) const;
    // The held picture opened from this library picture, or from this file,
    // or -1. A picture is open once: two copies in memory would each save
    // over what the other saved.
    int openedTakedIdOfLibraryPicture(int materialId) const;
    int openedTakedIdOfFile(const std::string &path) const;
    // A camera-format picture: its temperatures were measured with its own
    // parameters and cannot be measured again, so it keeps them.
    bool keepsOwnMeasurement(int takedId) const;

    bool releaseTakedMaterial(int takedId);
    bool releaseTakedMaterials(const std::vector<int> &takedIds);

    // The opened picture of that library picture goes on in its moved file;
    // its taked id, or -1 when it is not open.
    int followLibraryFile(int materialId, const std::string &path);

    // Applies a library change to the opened picture of that library picture.
    bool setMaterialRefreshParam(int materialId, const std::string &path, const MaterialRefreshParam &request);
    // The opened picture of that library picture takes the colour tag named
    // `tagName` and writes it into its file itself, as its card's tag does,
    // so that its next save knows the file as its own. False when the
    // picture is not open or did not write it (its file is still the user's
    // own, being imported, or the write failed); an open picture then still
    // holds the tag for its next save.
    bool writeColorTag(int materialId, const std::string &path, const std::string &tagName);

    // Palette settings (and, where the target allows it, the display mode)
    // of one radiometric picture copied onto another; both must be held.
    bool synchImgParam(int sourceTakedId, int targetTakedId);
    // Measurement parameters, rules and overlay copied within upper limits;
    // difference rules go along only between two offline pictures. A target
    // that is not radiometric is left alone.
    bool synchThermParam(int sourceTakedId, int targetTakedId);
    // The same copies onto every other held radiometric picture; the
    // measurement copy takes the values as they are and no difference rules.
    bool synchImgParamToAll(int sourceTakedId);
    bool synchThermParamToAll(int sourceTakedId);

    void setTaskFinishedCallback(std::function<void()> callback) { m_clearedCallback = std::move(callback); }
    void setTaskProgressCallback(std::function<void(int)> callback) { m_refreshedCallback = std::move(callback); }

signals:
    void signalMaterialsBatchParseBegin(muint32 iMaterialsCount);
    void signalMaterialParseStart(muint32 iCurrentMaterialNumb);
    void signalMaterialParseFinish(muint32 takedID, bool isFailed);
    void signalMaterialsBatchParseEnd(muint32 iSuccessedCount);
    void signalAddEnd(muint32 iSuccessCount);
    // An item of a free-time add that was open already: no copy is opened,
    // the held picture is the one to show.
    void signalMaterialAlreadyOpen(muint32 takedID);

private:
    // Registration of one item of a free-time add; false when it failed.
    using ItemRegistration = std::function<bool(MaterialTakedManager &, int &)>;
    // Where an item comes from: a library picture (id above 0) or a file.
    struct ItemSource
    {
        int materialId = 0;
        std::string path;
    };

    bool roomFor(std::size_t count) const;
    int openedTakedId(const ItemSource &source) const;
    bool startFreeTimeAdd(std::vector<ItemRegistration> items, std::vector<std::string> failureTexts,
                          std::vector<ItemSource> sources);
    void runFreeTimeItem(const ItemRegistration &item, const std::string &failureText, const ItemSource &source,
                         int index, int total);
    void parseNext(std::shared_ptr<std::vector<int>> ids, std::size_t index);
    bool appendWhenRegistered(bool registered, int takedId);
    // The held radiometric picture of a taked id, or null.
    IRTakedMaterial *heldRadiometricPicture(int takedId) const;
    // Every other held id, the source's copy applied to each radiometric
    // picture; false when one of them has no picture.
    bool copyToOthers(int sourceTakedId, const std::function<void(IRTakedMaterial &)> &copy) const;

    std::vector<int> m_takedIds;
    muint32 m_successCount = 0;
    std::function<void()> m_spareCallback;
    std::function<void()> m_clearedCallback;
    std::function<void(int)> m_refreshedCallback;
    bool m_parsing = false;
    int m_doneCount = 0;
    std::vector<std::string> m_failedPaths;
    int m_alreadyOpenCount = 0;
    // Tested by the queued tasks before they touch the collection.
    LifeGuard m_guard;
};

} // namespace Ovrana

#endif // APP_CONTROL_COLLECTION_TAKEDCOLLECTION_H
