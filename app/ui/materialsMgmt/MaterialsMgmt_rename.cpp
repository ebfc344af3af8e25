// Renaming, colour tags, the library information box and the library size.
#include "app/ui/materialsMgmt/MaterialsMgmt.h"

#include "app/control/collection/Collection.h"
#include "app/control/collection/CollectionManager.h"
#include "app/control/collection/TakedCollection.h"
#include "app/control/material/Material.h"
#include "app/control/material/MaterialManager.h"
#include "app/model/materialInfoListModel/MaterialInfoListModel.h"
#include "app/ui/materialsMgmt/MaterialLibInfoDlg.h"
#include "app/ui/materialsMgmt/RenameDialog.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/MgmtTabPreview.h"
#include "app/ui/materialsMgmt/viewWidget/ViewWidget.h"
#include "senv/svc/settings/UIRecord.h"
#include "senv/svc/util/CodeTables.h"

#include <QDebug>
#include <QFileInfo>

#include <set>

namespace Ovrana {

namespace {

// The extension a picture keeps through a rename: ".thm.jpg" for a camera
// picture named so, else the part after the last dot.
std::string keptExtension(const Material &material)
{
    // Splits at each dot, so "a.b.jpg" gives three parts and only the last one or two can count as
    // extension. A name without a dot gives a single part and an empty result, which makes the new
    // name the bare stem.
    const QString name = QString::fromStdString(material.fileName());
    const QStringList sections = name.split(QLatin1Char('.'));
    if (sections.size() < 2)
        return std::string();
    // Three parts are required so that a stem is left in front of ".thm.jpg": "thm.jpg" keeps only
    // ".jpg", while "IMG1.thm.jpg" keeps ".thm.jpg". The comparison is case-sensitive.
    if (material.getType() == MaterialCameraFormat && sections.size() >= 3
        && sections.at(sections.size() - 2) == QLatin1String("thm"))
        return (QLatin1Char('.') + name.section(QLatin1Char('.'), -2)).toStdString();
    return (QLatin1Char('.') + sections.last()).toStdString();
}

} // namespace

// Picks what gets renamed from what is checked and which entry is current: checked pictures come
// first, then the collection itself. Without a current collection only the fixed groups -3 and -4
// are accepted, and there only for checked pictures.
void MaterialsMgmt::renameSelection()
{
    Collection *collection = m_collectionColumn ? m_collectionColumn->currentCollection() : nullptr;
    const int fixedId = checkedSystemButtonId();
    if (!collection && (!hasSystemButtonGroup() || (fixedId != -3 && fixedId != -4)))
        return;
    if (!m_listModel->checkedMaterialIds().empty()) {
        if (m_materialView)
            m_materialView->editCheckedMaterials();
        return;
    }
    // In a fixed group with nothing checked there is no collection name to edit.
    if (!collection)
        return;
    // The all-pictures entry has no name edit here; it leads to a dialog instead.
    if (collection->getType() == Collection::AllType)
        openAllPicturesRenameDialog();
    else
        m_collectionColumn->editCurrentCollectionName(collection);
}

// A single checked picture is edited in place, while other counts go through the prefix and start
// number dialog. With nothing checked the dialog still opens, and applyBatchRename then returns
// false without changing a name.
void MaterialsMgmt::onRenameChoose()
{
    if (m_listModel->checkedMaterialIds().size() == 1) {
        if (m_materialView)
            m_materialView->editCheckedMaterials();
        return;
    }
    QString prefix;
    QString start;
    if (RenameDialog::askRenameParams(this, &prefix, &start))
        applyBatchRename(prefix, start);
}

void MaterialsMgmt::onBaseInfoCheck()
{
    QString created;
    QString modified;
    {
        // The inner block ends the record's life before the modal dialog starts, so it is not held
        // while the user reads.
        UIRecord record;
        created = record.materialLibCreateTime();
        modified = record.materialLibModifyTime();
    }
    // The all-pictures entry ends in "(count/limit)".
    const QString entry = m_collectionColumn ? m_collectionColumn->allCollectionText() : QString();
    // Searching from the end skips brackets inside the entry's own name: "All (new) (12/500)"
    // gives "12". Without a bracket, or with nothing before the slash, the count shown is "0".
    const int open = entry.lastIndexOf(QLatin1Char('('));
    QString count = open < 0 ? QString() : entry.mid(open + 1).section(QLatin1Char('/'), 0, 0).trimmed();
    if (count.isEmpty())
        count = QStringLiteral("0");
    MaterialLibInfoDlg dialog(this);
    dialog.setLibInfo(created, modified, QStringLiteral("%1").arg(10240) + tr("Zhang"), count + tr("Zhang"));
    dialog.exec();
}

// Works out the full list of new names first and hands it to the manager in one call, so clashes
// are settled before a name changes. Returns false when nothing was renamed.
bool MaterialsMgmt::applyBatchRename(const QString &prefix, const QString &start)
{
    MaterialManager *manager = findMaterialManager();
    const std::vector<int> ids = m_materialView ? m_materialView->getCheckedMaterialIds() : std::vector<int>();
    if (!manager || ids.empty())
        return false;

    // One stem is needed per checked picture, because the loop below pairs them by position. A
    // list of another length means the numbering could not be made, and the rename stops here.
    const QStringList stems = RenameDialog::numberedNames(prefix, start, int(ids.size()));
    if (stems.size() != int(ids.size())) {
        showMessageTip(this, 2, tr("RenameFailedjTPJxaxxtS"));
        return false;
    }

    // Names held by the renamed pictures themselves are free again.
    const std::set<int> renamed(ids.begin(), ids.end());
    std::set<std::string> given;
    // A name is free if this run has not given it out and its present holder, if there is one, is
    // also being renamed. Renumbering "x1.jpg" and "x2.jpg" to "x2.jpg" and "x3.jpg" therefore
    // works, although "x2.jpg" is still in use at this point.
    const auto isFree = [&](const std::string &name) {
        return !given.count(name) && (!manager->isNameUsed(name) || renamed.count(manager->findIdByName(name)));
    };
    std::vector<int> found;
    std::vector<std::string> names;
    // The index k ties id and stem together. A picture that is no longer found leaves a gap in the
    // numbers: if the second of three is gone, the third still gets the third stem.
    for (std::size_t k = 0; k < ids.size(); ++k) {
        const Material *material = manager->findMaterial(ids[k]);
        if (!material)
            continue;
        const std::string stem = stems.at(int(k)).toStdString();
        const std::string extension = keptExtension(*material);
        // A clash is told apart the library's way: "name (2).jpg" and on.
        std::string name = stem + extension;
        // The number goes between stem and extension so that the file type survives. Whole names
        // are compared, so "Trip.jpg" and "Trip.png" do not clash.
        for (int n = 2; !isFree(name); ++n)
            name = stem + " (" + std::to_string(n) + ")" + extension;
        // Recorded at once, so that later pictures in this loop see the name as taken.
        given.insert(name);
        found.push_back(ids[k]);
        names.push_back(name);
    }
    if (found.empty() || !manager->renameBatchMaterialById(found, names))
        return false;
    // The rows are not matched to the renamed ids; the whole list is told to redraw its text. The
    // test for zero rows avoids asking for index -1.
    const int rows = m_listModel->rowCount();
    if (rows > 0)
        emit m_listModel->dataChanged(m_listModel->index(0), m_listModel->index(rows - 1), {Qt::DisplayRole});
    return true;
}

void MaterialsMgmt::clearColorTag()
{
    MaterialManager *manager = findMaterialManager();
    if (!manager)
        return;
    // Pictures without a tag are left out, so their files and records are not written for nothing.
    std::vector<int> ids;
    for (int id : m_listModel->checkedMaterialIds()) {
        const Material *material = manager->findMaterial(id);
        if (material && material->getColorTag() != ColorTagNone)
            ids.push_back(id);
    }
    applyColorTag(ids, ColorTagNone);
}

void MaterialsMgmt::onColorTagClicked(ColorTag colorTag)
{
    const std::vector<int> checked = m_listModel->checkedMaterialIds();
    if (checked.empty())
        return;
    MaterialManager *manager = findMaterialManager();
    if (!manager)
        return;
    // A picture that already has this tag is skipped; clicking the same tag again does not take it
    // off.
    std::vector<int> ids;
    for (int id : checked) {
        const Material *material = manager->findMaterial(id);
        if (material && material->getColorTag() != colorTag)
            ids.push_back(id);
    }
    applyColorTag(ids, colorTag);
}

// Sends each tag down one of two ways, through the opened picture or through the library in one
// batch. An empty list does nothing, so the callers need not test for it.
void MaterialsMgmt::applyColorTag(const std::vector<int> &ids, ColorTag colorTag)
{
    MaterialManager *manager = findMaterialManager();
    CollectionManager *collections = findCollectionManager();
    TakedCollection *work = collections ? collections->getWorkCollection() : nullptr;
    if (!manager)
        return;
    std::vector<int> byLibrary;
    for (int id : ids) {
        // An opened picture writes the tag into its file itself: a save after
        // it then knows the file as its own, and asks only about changes
        // made by another window or program.
        const Material *material = manager->findMaterial(id);
        // If there is no work collection, or writeColorTag returns false, the id falls through to
        // the library batch.
        if (material && work && work->writeColorTag(id, material->getFileDir(), colorTagName(int(colorTag))))
            continue;
        byLibrary.push_back(id);
    }
    // A failure is only logged; the callers get no result.
    if (!byLibrary.empty() && !manager->modBatchMaterialColorTag(byLibrary, colorTag))
        qDebug() << "modBatchMaterialColorTag failed.";
}

qint64 MaterialsMgmt::materialLibrarySize() const
{
    const MaterialManager *manager = findMaterialManager();
    if (!manager)
        return 0;
    qint64 total = 0;
    // Asks the disk for each file's size on every call, so the time taken grows with the library.
    // A file that is gone counts as 0 bytes.
    for (int id : manager->getOriginalMaterialIds()) {
        if (const Material *material = manager->findMaterial(id))
            total += QFileInfo(QString::fromStdString(material->getFileDir())).size();
    }
    return total;
}

} // namespace Ovrana
