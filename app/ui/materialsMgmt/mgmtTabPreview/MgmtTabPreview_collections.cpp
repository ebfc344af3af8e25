// Creating and deleting user collections and keeping the counts.
#include "app/ui/materialsMgmt/mgmtTabPreview/MgmtTabPreview.h"

#include "app/TServer.h"
#include "app/control/collection/Collection.h"
#include "app/control/collection/CollectionManager.h"
#include "app/control/database/FileMgmtDatabase.h"
#include "app/control/material/Material.h"
#include "app/control/material/MaterialManager.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/CollectionDelegate.h"
#include "platform/tesselcontrol/CIconTextPushButton.h"
#include "platform/tesselcontrol/CModalTipDialog.h"

#include "app/ui/materialsMgmt/CheckBoxDialogWithButton.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDateTime>
#include <QDebug>
#include <QListView>
#include <QPointer>
#include <QStandardItemModel>
#include <QTimer>

#include <algorithm>
#include <set>

namespace Ovrana {

namespace {

// A notice: it asks nothing, so it has one button, whatever its look.
int showModalTip(QWidget *parent, int model, const QString &text)
{
    // The dialog lives on the stack and exec blocks, so the caller goes on only after the notice
    // is closed.
    TesselControl::CModalTipDialog dialog(parent);
    dialog.setDialogModel(model);
    dialog.SetCancelBtnVisible(false);
    dialog.setContentText(text);
    return dialog.exec();
}

// Hands back the dialog's own result; deleteCustomCollection reads 0 as a refusal.
int askQuestion(int icon, bool checkBoxVisible, const QString &checkBoxText, bool checked, const QString &message)
{
    CheckBoxDialogWithButton dialog(false, nullptr);
    dialog.setTipIcon(icon);
    dialog.setCheckBoxInfo(checkBoxVisible, checkBoxText);
    dialog.setChecked(checked);
    dialog.setMessage(message);
    return dialog.exec();
}

// Gives null when the running slot was not started by a Collection's signal, for instance when it
// is called directly, so each count slot checks the result first.
Collection *senderCollection(QObject *sender)
{
    return qobject_cast<Collection *>(sender);
}

} // namespace

// Returns the base itself when it is free, else the first free name with a counter from 2, padded
// to two digits: with "Set" and "Set_02" taken it yields "Set_03", and after "_09" comes "_10".
// The result is empty when there is no collection manager.
std::string MgmtTabPreview::makeUniqueCollectionName(const std::string &base) const
{
    const CollectionManager *collections = findCollectionManager();
    if (!collections)
        return std::string();
    const std::vector<std::string> list = collections->getCustomCollectionNames();
    const std::set<std::string> names(list.begin(), list.end());
    if (!names.count(base))
        return base;
    for (int n = 2;; ++n) {
        const std::string candidate = base + "_" + (n < 10 ? "0" : "") + std::to_string(n);
        if (!names.count(candidate))
            return candidate;
    }
}

// Shows the new row first and registers the collection second, so a failed registration has to
// take back the row and the selection. On true, the new collection stands in row 0 and is the
// current entry.
bool MgmtTabPreview::createCustomCollection()
{
    // The hint goes before any check is made; refuse brings it back if the list is still without
    // rows at the end.
    const bool wasEmpty = collectionModel->rowCount() == 0;
    if (wasEmpty) {
        ui.MapToAddCollectionWidget->hide();
        emit signalCusCollectionEmpty(false);
    }
    // Whatever refuses the collection leaves the list as it was.
    const auto refuse = [this] {
        if (collectionModel->rowCount() == 0)
            showEmptyHint();
        return false;
    };

    CollectionManager *collections = findCollectionManager();
    if (!collections)
        return refuse();
    // With 31 collections one more is accepted, with 32 none. The test comes before the selection
    // is touched, so this refusal has nothing to restore there.
    if (collections->getCustomCollectionNames().size() >= static_cast<size_t>(MaxCustomCollections)) {
        showModalTip(this, TesselControl::CModalTipDialog::NoticeModel,
                     tr("TheMaterialSetHasReaxGkXzePV").replace(QStringLiteral("%1"),
                                                                QString::number(MaxCustomCollections)));
        return refuse();
    }

    // The checked entry and the current row's name are kept for the failure branch below. An id of
    // -1 means that no fixed entry is checked and a user collection may be current instead.
    const int checkedId = systemButtonGroup->checkedId();
    const QModelIndex previous = ui.listView->currentIndex();
    const QString previousName = previous.isValid() ? previous.data(collectionNameRole()).toString() : QString();
    if (checkedId != -1)
        systemButtonGroup->button(checkedId)->setChecked(false);
    if (checkedId == TrashId) {
        emit signalMoveToMenuRename(tr("MoveToThekbjgJbPkrG"));
        emit signalControlAllOrCustomShow();
    } else if (checkedId == UnManagedId || checkedId == ManagedId) {
        emit signalControlAllOrCustomShow();
    }

    const QString name = QString::fromStdString(makeUniqueCollectionName(tr("NewMaterialSetirHjqXDPRK").toStdString())).trimmed();
    // With append false the row goes to the top, which is why the code below addresses the new
    // entry as row 0.
    addCollectionRow(collectionIcon(), name, QStringLiteral("%1/%2").arg(0).arg(CollectionCapacity),
                     QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), false);
    QStandardItem *entry = collectionModel->item(0, 0);
    // The role holds the bare name, while the visible text also carries the count. Lookups compare
    // the role, so it must be set before anything searches for this row.
    entry->setData(name, collectionNameRole());
    entry->setData(0, collectionCountRole());
    entry->setToolTip(name);
    ui.listView->setCurrentIndex(collectionModel->index(0, 0));

    int id = 0;
    if (!collections->addCustomCollection(&id, name.toStdString())) {
        // No row may stand for a collection that does not exist.
        collectionModel->removeRow(0);
        // The earlier row is looked up by its name in column 1. A fixed entry that was checked
        // takes precedence, and all pictures is the fallback when neither can be restored.
        const QList<QStandardItem *> found = collectionModel->findItems(previousName, Qt::MatchExactly, 1);
        if (checkedId != -1)
            checkOnlySystemButton(checkedId);
        else if (!found.isEmpty())
            ui.listView->setCurrentIndex(collectionModel->index(found.first()->row(), 0));
        else
            checkOnlySystemButton(AllId);
        // The database's own words, such as a full disk, say why.
        const FileMgmtDatabase *database = findFileMgmtDatabase();
        const QString reason = database ? QString::fromStdString(database->lastError()) : QString();
        showModalTip(this, TesselControl::CModalTipDialog::WarningModel,
                     reason.isEmpty() ? tr("TheCollection%1WasNotCreated").arg(name)
                                      : tr("TheCollection%1WasNotCreated%2").arg(name, reason));
        return refuse();
    }
    // Works through the selection: the new row was made current above, so currentCollection leads
    // to the collection just added. Its signals must be connected for the counts to follow later
    // changes.
    connectCustomCollection(currentCollection());
    return true;
}

// The editor opens and the tab is told only after a successful creation; a refusal has already
// shown its notice or hint.
void MgmtTabPreview::addCollectionAndEdit()
{
    if (!createCustomCollection())
        return;
    ui.listView->edit(ui.listView->currentIndex());
    ui.listView->setCurrentIndex(collectionModel->index(0, 0));
    emit signalPreviewCollection();
}

// The row edited is the list's current one; the collection supplies only the picture count. The
// caller must therefore pass the collection that belongs to the current row.
void MgmtTabPreview::editCurrentCollectionName(Collection *collection)
{
    if (!collection || !collectionModel)
        return;
    const QModelIndex current = ui.listView->currentIndex();
    collectionModel->setData(current, static_cast<int>(collection->getMaterialIds().size()), collectionCountRole());
    ui.listView->edit(current);
}

// Works in a fixed order: ask, let the tab deal with the pictures, remove the collection, correct
// the reference counts, then drop the row. The collection to remove is found by the current row's
// name, so that row must be the one the argument stands for.
void MgmtTabPreview::deleteCustomCollection(Collection *collection)
{
    CollectionManager *collections = findCollectionManager();
    if (!collection || !collectionModel || !collections)
        return;
    // This is a copy, so the ids stay whole for the signal even if its receivers change the
    // collection meanwhile.
    const std::vector<int> ids = collection->getMaterialIds();
    const QString question = ids.empty() ? tr("DoYouWantToDeleteThiIYMeabQy") : tr("ThereAreStoriesInThefCRXvHPI");
    if (askQuestion(4, false, QString(), false, question) == 0)
        return;
    if (!ids.empty())
        emit signalDeleteBatchMaterial(ids);

    const QModelIndex current = ui.listView->currentIndex();
    const std::string name = current.data(collectionNameRole()).toString().toStdString();
    // Must come before the removal, while the name still leads to the collection.
    Collection *removed = collections->findCollection(CollectionManager::CustomKind, name);
    if (collections->removeCustomCollection(name)) {
        // Pictures the tab left in it are held by one collection fewer.
        if (removed) {
            if (MaterialManager *materials = findMaterialManager()) {
                // A picture held by two collections goes from 2 to 1 and stays managed; one held
                // only here goes from 1 to 0 and becomes unmanaged.
                for (int id : removed->getMaterialIds()) {
                    Material *material = materials->findMaterial(id);
                    if (material && material->customCollectionRefCount > 0)
                        --material->customCollectionRefCount;
                }
            }
            // From here on no signal of the removed collection may reach this widget's slots, or
            // its pictures could be counted down twice.
            removed->disconnect(this);
            scheduleManagedCountRefresh();
        }
        if (!collectionModel->removeRow(current.row()))
            qDebug() << "removeRow" << current.row() << "failed.";
    }
    // With no user collection left, the selection falls back to all pictures.
    if (collectionModel->rowCount() == 0) {
        checkOnlySystemButton(AllId);
        showEmptyHint();
    }
    // Sent even when the manager refused the removal; only the early returns above skip it.
    emit signalPreviewCollection();
}

// Runs on a Collection's signal. The name is taken from the button's present text, not from a
// translation, so a library name set there survives: "Pictures (12/10240)" becomes "Pictures
// (13/10240)". The managed split covers the same pictures, so it is recounted too.
void MgmtTabPreview::onUpdateMaterialNumOfAll()
{
    Collection *collection = senderCollection(sender());
    if (!collection)
        return;
    ui.AllButton->setText(entryText(collectionNamePart(ui.AllButton->text()),
                                    static_cast<int>(collection->getMaterialIds().size()), LibraryCapacity));
    scheduleManagedCountRefresh();
}

// Needs no managed recount, since that split reads only the all-pictures collection.
void MgmtTabPreview::onUpdateMaterialNumOfTrash()
{
    Collection *collection = senderCollection(sender());
    if (!collection)
        return;
    ui.TrashButton->setText(entryText(collectionNamePart(ui.TrashButton->text()),
                                      static_cast<int>(collection->getMaterialIds().size()), LibraryCapacity));
}

// Both positions are inclusive and index the collection's id list, which must already hold the new
// pictures: 3 and 5 raise the counts of three pictures. Positions outside the list end the loop.
void MgmtTabPreview::onCustomCollectionNumAdded(int startPos, int lastPos)
{
    MaterialManager *materials = findMaterialManager();
    Collection *collection = senderCollection(sender());
    if (!materials || !findCollectionManager() || !collection)
        return;
    const std::vector<int> &ids = collection->getMaterialIds();
    for (int pos = startPos; pos <= lastPos; ++pos) {
        if (pos < 0 || pos >= static_cast<int>(ids.size()))
            break;
        Material *material = materials->findMaterial(ids[static_cast<size_t>(pos)]);
        if (!material)
            return;
        ++material->customCollectionRefCount;
    }
    updateCustomCollectionEntry();
}

// Takes the picture's id rather than a position and lowers its count by one.
void MgmtTabPreview::onCustomCollectionNumDeleted(int id)
{
    MaterialManager *materials = findMaterialManager();
    Material *material = materials ? materials->findMaterial(id) : nullptr;
    if (!material)
        return;
    // A counter below zero would read as managed.
    if (material->customCollectionRefCount > 0)
        --material->customCollectionRefCount;
    updateCustomCollectionEntry();
}

// Reads sender() itself, so it must be called directly from a slot that a Collection's signal
// started, never from a deferred task.
void MgmtTabPreview::updateCustomCollectionEntry()
{
    Collection *collection = senderCollection(sender());
    if (!collection)
        return;
    const int count = static_cast<int>(collection->getMaterialIds().size());
    const QString name = QString::fromStdString(collection->getName());
    const QString countText = QStringLiteral("%1/%2").arg(count).arg(CollectionCapacity);
    for (int row = 0; row < collectionModel->rowCount(); ++row) {
        QStandardItem *entry = collectionModel->item(row, 0);
        if (!entry || entry->data(collectionNameRole()).toString() != name)
            continue;
        // For 5 pictures the text ends in " (5/256)", while the cell in column 2 holds the bare
        // "5/256". Both and the count role must change together.
        entry->setText(collectionNamePart(entry->text()) + QStringLiteral(" (%1)").arg(countText));
        entry->setData(count, collectionCountRole());
        if (QStandardItem *countCell = collectionModel->item(row, 2))
            countCell->setText(countText);
    }
    scheduleManagedCountRefresh();
}

// Requests are not merged: each call hands over one recount.
void MgmtTabPreview::scheduleManagedCountRefresh()
{
    // The widget may be destroyed before the task runs, so the task holds a guarded pointer and
    // does nothing once that is null.
    QPointer<MgmtTabPreview> guard(this);
    const auto task = [guard] {
        if (guard)
            guard->refreshManagedCounts();
    };
    if (TServer *server = TServer::instance())
        server->execOnMain(std::string(__FILE__) + ":" + std::to_string(__LINE__), task);
    else
        QTimer::singleShot(0, this, task);
}

// Counts afresh instead of adjusting the old numbers; if the split fails, both buttons keep their
// texts.
void MgmtTabPreview::refreshManagedCounts()
{
    std::vector<int> managed;
    std::vector<int> unmanaged;
    if (!splitManagedMaterials(managed, unmanaged))
        return;
    ui.ManagedButton->setText(entryText(tr("Managed"), static_cast<int>(managed.size()), LibraryCapacity));
    ui.UnManagedButton->setText(
        entryText(tr("NotManagementRVdnlpcpWP"), static_cast<int>(unmanaged.size()), LibraryCapacity));
}

// Sorts the pictures by reference count: counts of 0, 2 and 1 give one unmanaged and two managed.
// Ids are appended, so both vectors must arrive empty, and after false they may be partly filled
// and must not be used.
bool MgmtTabPreview::splitManagedMaterials(std::vector<int> &managed, std::vector<int> &unmanaged) const
{
    CollectionManager *collections = findCollectionManager();
    MaterialManager *materials = findMaterialManager();
    if (!collections || !materials)
        return false;
    Collection *all = collections->getAllCollection();
    if (!all) {
        qDebug() << "AllCollection is NULL.";
        return false;
    }
    for (int id : all->getMaterialIds()) {
        const Material *material = materials->findMaterial(id);
        if (!material)
            return false;
        (material->customCollectionRefCount != 0 ? managed : unmanaged).push_back(id);
    }
    return true;
}

} // namespace Ovrana
