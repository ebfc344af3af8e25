// Which collections hold a picture: adding to and moving between user
// collections, restoring from the trash, and the connections of these
// commands and of the deletion and refresh commands.
#include "app/ui/materialsMgmt/MaterialsMgmt.h"

#include "app/control/collection/Collection.h"
#include "app/control/collection/CollectionManager.h"
#include "app/control/material/Material.h"
#include "app/control/material/MaterialManager.h"
#include "app/model/materialInfoListModel/MaterialInfoListModel.h"
#include "app/ui/materialsMgmt/CheckBoxDialogWithButton.h"
#include "app/ui/materialsMgmt/MgmtToolBar.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/MgmtTabPreview.h"
#include "app/ui/materialsMgmt/viewWidget/ViewWidget.h"
#include "platform/tesselcontrol/CMenu.h"

#include <QAction>
#include <QDebug>

#include <algorithm>
#include <map>

namespace Ovrana {

namespace {

// Upper bound on the pictures in one user collection; appending and moving compare it with the
// target's present count before anything is written.
constexpr int CollectionLimit = MgmtTabPreview::CollectionCapacity;
// Bound for the collection of all pictures, checked in movetoCollection because a restore from the
// trash adds pictures there as well.
constexpr int LibraryLimit = MgmtTabPreview::LibraryCapacity;

} // namespace

// Call this once, after initCollectionMenus: the two submenu connections are skipped while their
// pointers are null, and a second call would connect every command twice, so one click would run
// it twice.
void MaterialsMgmt::connectCollectionCommands()
{
    connect(m_collectionColumn, &MgmtTabPreview::signalDeleteBatchMaterial, this,
            [this](std::vector<int> idVec) { deleteMaterials(idVec); });
    // The checked ids are read when the signal arrives, not when the connection is made, so the
    // lambda sees the selection of that moment.
    connect(m_toolBar, &MgmtToolBar::signalMaterialsDeleted, this,
            [this] { deleteMaterials(m_listModel->checkedMaterialIds()); });
    // There is no fallback to all pictures here. With nothing checked the empty list goes through
    // openIdsInAnalysis to selectValidMaterials, which asks the user to check a picture.
    connect(m_toolBar, &MgmtToolBar::signalMaterialsAnalysis, this, [this] {
        const std::vector<int> ids = m_materialView->getCheckedMaterialIds();
        openIdsInAnalysis(std::vector<unsigned int>(ids.begin(), ids.end()));
    });
    connect(m_toolBar, &MgmtToolBar::signalRefreshView, this, &MaterialsMgmt::refreshView);
    connect(m_toolBar, &MgmtToolBar::signalClearnCollection, this, &MaterialsMgmt::onClearnCollection);
    // Connected on the menu rather than on its entries, because fillCollectionSubmenu deletes and
    // recreates the entries; the signal hands over the chosen one, whose data names the target.
    if (m_moveToMenu)
        connect(m_moveToMenu, &QMenu::triggered, this, &MaterialsMgmt::onMovetoCollections);
    if (m_appendToMenu)
        connect(m_appendToMenu, &QMenu::triggered, this, &MaterialsMgmt::onAppendtoCollections);
}

// Sorts ids into two lists by checkFileState, where 2 means invalid, keeping their order. Results
// are appended, so callers pass empty vectors. An id unknown to the manager is skipped, or with
// strict ends the call with false; the lists then hold just the ids before it. Ids 3, 7, 9 with 7
// in state 2 give valid 3, 9 and invalid 7.
bool MaterialsMgmt::splitByFileState(const MaterialManager &materials, const std::vector<int> &ids, bool strict,
                                     std::vector<int> &valid, std::vector<int> &invalid)
{
    for (const int id : ids) {
        const Material *picture = materials.findMaterial(id);
        if (!picture) {
            if (strict)
                return false;
            continue;
        }
        (picture->checkFileState() == 2 ? invalid : valid).push_back(id);
    }
    return true;
}

// The ids a collection command works on: the checked pictures, or every picture of the view when
// none is checked. Callers must still handle an empty result, which a missing view or an empty
// collection gives.
std::vector<int> MaterialsMgmt::viewMaterialIds() const
{
    if (!m_materialView)
        return {};
    std::vector<int> ids = m_materialView->getCheckedMaterialIds();
    return ids.empty() ? m_materialView->getAllMaterialIds() : ids;
}

void MaterialsMgmt::onAppendtoCollections(QAction *action)
{
    if (!appendtoCollection(action, viewMaterialIds()))
        qDebug() << "appendtoCollection failed.";
}

void MaterialsMgmt::onMovetoCollections(QAction *action)
{
    if (!movetoCollection(action, viewMaterialIds()))
        qDebug() << "movetoCollection failed.";
}

// False also covers a missing manager or an unknown collection name, so it does not prove that the
// collection exists. Each call looks up the collection and scans its ids from the start.
bool MaterialsMgmt::isMaterialInCustomCollection(int id, const std::string &name) const
{
    CollectionManager *collections = findCollectionManager();
    Collection *target = collections ? collections->findCollection(Collection::CustomType, name) : nullptr;
    if (!target)
        return false;
    const std::vector<int> &ids = target->getMaterialIds();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Copies pictures into the user collection named by the action's data; the current collection
// keeps them. True means the command ran through, even if every picture was invalid or already
// there and nothing was copied.
bool MaterialsMgmt::appendtoCollection(QAction *action, const std::vector<int> &ids)
{
    if (ids.empty()) {
        showMessageTip(this, 2, tr("PleaseCheckTheMaterialFirst"));
        return false;
    }
    CollectionManager *collections = findCollectionManager();
    MaterialManager *materials = findMaterialManager();
    if (!collections || !materials || !action)
        return false;
    const std::string name = action->data().toString().trimmed().toStdString();
    Collection *target = collections->findCollection(Collection::CustomType, name);
    if (!target)
        return false;
    // The room is compared with all ids asked for, before invalid ones and duplicates are sorted
    // out, and the request is refused as a whole: with room for 3, a request of 4 adds none.
    const int room = CollectionLimit - target->getMaterialCount();
    if (room < int(ids.size())) {
        showMessageTip(this, 2, tr("TheNumberOfRemainingBVxxvOWv", nullptr, room));
        return false;
    }
    std::vector<int> candidates;
    std::vector<int> invalidIds;
    // Not strict, so an id the manager no longer knows drops out without a count and the rest are
    // still added.
    splitByFileState(*materials, ids, false, candidates, invalidIds);
    const int invalid = int(invalidIds.size());
    std::vector<int> added;
    // Duplicates are counted among the valid pictures alone, so no picture is in both counts. Of 5
    // ids with 1 invalid and 2 already in the target, 2 are copied and the tip names 2 duplicates
    // and 1 invalid.
    int duplicates = 0;
    for (const int id : candidates) {
        if (isMaterialInCustomCollection(id, name))
            ++duplicates;
        else
            added.push_back(id);
    }
    if (!added.empty() && !collections->copyToCollection(added, name, Collection::CustomType)) {
        qDebug() << "copyToCollection failed.";
        return false;
    }
    // One tip at most: invalid pictures, duplicates, or both joined in one text. When both counts
    // are 0 nothing is shown.
    if (duplicates == 0 && invalid > 0)
        showMessageTip(this, 2, tr("InvalidFootageWillNoNAtUqNYy", nullptr, invalid));
    else if (invalid == 0 && duplicates > 0)
        showMessageTip(this, 2, tr("XOrQELSdCptuGfAavc", nullptr, duplicates));
    else if (duplicates > 0 && invalid > 0)
        showMessageTip(this, 2,
                       tr("IygxGrbNTTaSrkFZUt", nullptr, duplicates)
                           .arg(tr("InvalidPictureCount", nullptr, invalid)));
    return true;
}

// Moves pictures to a user collection, or restores them when the trash is shown. All room and id
// checks come first, so a refusal there changes nothing. The restore branch has its own handling
// of used names and returns before the plain move below.
bool MaterialsMgmt::movetoCollection(QAction *action, const std::vector<int> &ids)
{
    if (ids.empty()) {
        showMessageTip(this, 2, tr("PleaseCheckTheMaterialFirst"));
        return false;
    }
    CollectionManager *collections = findCollectionManager();
    if (!collections || !action)
        return false;
    std::string name = action->data().toString().trimmed().toStdString();
    Collection *target = collections->findCollection(Collection::CustomType, name);
    // A name that matches no user collection stands for the library itself; the submenu's
    // "AllCollection" entry arrives here that way.
    const bool toUser = target != nullptr;
    const int count = int(ids.size());
    if (toUser) {
        const int room = CollectionLimit - target->getMaterialCount();
        if (count > room) {
            showMessageTip(this, 2, tr("TheNumberOfRemainingBVxxvOWv", nullptr, room));
            return false;
        }
    } else if (m_collectionColumn) {
        // Drops the bracketed tail of the column's text. The last bracket is taken so that one
        // inside the name survives: "Trip (old) (12)" becomes "Trip (old)".
        const QString entry = m_collectionColumn->allCollectionText();
        const int bracket = entry.lastIndexOf(QLatin1Char('('));
        name = (bracket < 0 ? entry : entry.left(bracket)).trimmed().toStdString();
    }
    Collection *all = collections->getAllCollection();
    const int roomAll = LibraryLimit - (all ? all->getMaterialCount() : 0);
    if (count > roomAll) {
        showMessageTip(this, 2, tr("TheNumberOfRemainingBVxxvOWv", nullptr, roomAll));
        return false;
    }
    MaterialManager *materials = findMaterialManager();
    if (!materials)
        return false;
    std::vector<int> candidates;
    std::vector<int> invalidIds;
    // Strict, so one unknown id stops the move before any change. The restore branch relies on
    // this when it uses findMaterial's result without a null test.
    if (!splitByFileState(*materials, ids, true, candidates, invalidIds))
        return false;
    const int invalid = int(invalidIds.size());

    Collection *current = m_listModel->currentCollection();
    if (current && current->getType() == Collection::TrashType) {
        // Restore: a name taken in the library meanwhile needs a new one.
        std::vector<int> plain;
        // Keyed by id, so the questions come in ascending id order, not in the order of the
        // selection.
        std::map<int, std::string> conflicts;
        for (const int id : ids) {
            const Material *picture = materials->findMaterial(id);
            if (materials->isNameUsed(picture->fileName()))
                conflicts.emplace(id, picture->fileName());
            else
                plain.push_back(id);
        }
        // Pictures without a name conflict are restored before the first question, so cancelling a
        // question later does not hold them back.
        if (!plain.empty() && !recoverFromTrash(plain, !toUser, name)) {
            qDebug() << "vecUnRepetNameId recoverFromTrash failed.";
            return false;
        }
        // Counts the conflicts still to settle, the current one included: three conflicts run as
        // 3, 2, 1. It is lowered in the loop header, so the continue below keeps it in step.
        int open = int(conflicts.size());
        for (auto conflict = conflicts.begin(); conflict != conflicts.end(); ++conflict, --open) {
            const int id = conflict->first;
            const std::string newName = materials->makeUniqueName(conflict->second);
            CheckBoxDialogWithButton question(false, this);
            question.setTipIcon(open == 1 ? CheckBoxDialogWithButton::Information
                                          : CheckBoxDialogWithButton::Question);
            // The check box appears when more conflicts follow and names how many: with 3 open it
            // speaks of 2.
            question.setCheckBoxInfo(open > 1,
                                     open > 1 ? tr("DoThisForTheNextStorcWfxqrsL", nullptr, open - 1) : QString());
            question.setChecked(false);
            question.setMessage(tr("EMonpjkloYahQESYMG")
                                    .arg(QString::fromStdString(conflict->second), QString::fromStdString(newName)));
            const bool accepted = question.exec() != 0;
            if (!accepted) {
                // The last one simply stays; otherwise every open one stays.
                break;
            }
            // Applies the answer to this conflict and all later ones in a single batch. rest and
            // names run in parallel, so entry i of one belongs to entry i of the other.
            if (open > 1 && question.isChecked()) {
                std::vector<int> rest;
                std::vector<std::string> names;
                for (auto left = conflict; left != conflicts.end(); ++left) {
                    rest.push_back(left->first);
                    names.push_back(materials->makeUniqueName(left->second));
                }
                if (!materials->renameBatchMaterialById(rest, names))
                    qDebug() << "renameBatchMaterialById failed.";
                if (!recoverFromTrash(rest, !toUser, name))
                    qDebug() << "vecUnRepetNameId recoverFromTrash failed.";
                break;
            }
            // The new name must be in place before the picture returns to the library. If renaming
            // fails, this picture stays in the trash and the next conflict is asked about.
            if (!materials->renameToSoleNewName(id, newName))
                continue;
            if (!recoverFromTrash({id}, !toUser, name)) {
                if (open == 1)
                    qDebug() << "vecRepetId recoverFromTrash failed.";
                else
                    showMessageTip(this, 1,
                                   tr("YwsGSruOZHjJNQKAY").arg(QString::fromStdString(materials->findMaterial(id)
                                                                                          ->fileName())));
            }
        }
        if (invalid > 0)
            showMessageTip(this, 2, tr("InvalidFootageWillNodXvaIrH", nullptr, invalid));
        return true;
    }

    std::vector<int> moved;
    int duplicates = 0;
    for (const int id : candidates) {
        if (isMaterialInCustomCollection(id, name))
            ++duplicates;
        else
            moved.push_back(id);
    }
    // Copying comes before removing, so a failed copy leaves the pictures in their present
    // collection. Duplicates are not in the list and stay where they are.
    if (!moved.empty()) {
        if (!collections->copyToCollection(moved, name, Collection::CustomType))
            return false;
        if (!current || !current->removeMaterials(moved))
            return false;
    }
    if (duplicates == 0 && invalid > 0)
        showMessageTip(this, 2, tr("InvalidFootageWillNoBuqJuxLO", nullptr, invalid));
    else if (invalid == 0 && duplicates > 0)
        showMessageTip(this, 2, tr("VSImOFDBQnjAmnEHNz", nullptr, duplicates));
    else if (duplicates > 0 && invalid > 0)
        showMessageTip(this, 2,
                       tr("BwrFyOckjsgPVmHzF", nullptr, duplicates)
                           .arg(tr("InvalidPictureCount", nullptr, invalid)));
    return true;
}

// Takes pictures out of the trash, puts them into the library and, unless toAllOnly is set, copies
// them to the named user collection; with toAllOnly the name is not used. Callers settle name
// conflicts first. The selection display is reset once every step has succeeded.
bool MaterialsMgmt::recoverFromTrash(const std::vector<int> &ids, bool toAllOnly, std::string collectionName)
{
    CollectionManager *collections = findCollectionManager();
    Collection *trash = collections ? collections->getTrashCollection() : nullptr;
    Collection *all = collections ? collections->getAllCollection() : nullptr;
    if (!trash || !all)
        return false;
    if (!trash->removeMaterials(ids)) {
        qDebug() << "vecId removeMaterials failed.";
        return false;
    }
    if (!all->addMaterials(ids)) {
        qDebug() << "vecId addMaterials failed.";
        return false;
    }
    if (!toAllOnly && !collections->copyToCollection(ids, collectionName, Collection::CustomType)) {
        qDebug() << "vecId copyToCollection failed.";
        return false;
    }
    refreshAfterRestore();
    return true;
}

// Sends a selected count of 0 to the signal's listeners and to the actions, since the restored
// pictures have left the trash. One restore with several conflicts may come here several times.
void MaterialsMgmt::refreshAfterRestore()
{
    emit signalSelectedNumChanged(0);
    refreshActions(0);
}

} // namespace Ovrana
