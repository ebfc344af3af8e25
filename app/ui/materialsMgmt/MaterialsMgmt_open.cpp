// Handing library pictures and local files to the analysis tab (through the
// working collection) and to the report editor, with the shared checks:
// the 256 opened pictures, invalid pictures, a collection still parsing and
// the question before the working collection is emptied.
#include "app/ui/materialsMgmt/MaterialsMgmt.h"

#include "app/control/collection/CollectionManager.h"
#include "app/control/material/Material.h"
#include "app/control/material/MaterialManager.h"
#include "app/frame/EditorMainFrame.h"
#include "app/report/editor/ExportReportWidget.h"
#include "app/report/editor/ProgressWidget.h"
#include "app/ui/MaterialTakedAnalyze/MateTakedAnlyzWidgetMag.h"
#include "app/ui/MaterialTakedAnalyze/UnreadablePictures.h"
#include "app/ui/MaterialTakedAnalyze/WorkAreaWidget.h"
#include "app/ui/materialsMgmt/CheckBoxDialogWithButton.h"
#include "app/ui/materialsMgmt/LocalFileView.h"
#include "app/ui/materialsMgmt/viewWidget/ViewWidget.h"

#include <QDebug>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QTabWidget>

#include <algorithm>

namespace Ovrana {

namespace {

// Places in the working collection. The report functions use the same bound.
constexpr int OpenedLimit = TakedCollection::Capacity;
// Page indices of tabWidget; the commands choose between library pictures and local files by them,
// so the page order must match.
constexpr int LibrarySide = 0;
constexpr int LocalSide = 1;
const QString analysisTab = QStringLiteral("FILE_ANALYSIS");
const QString libraryTab = QStringLiteral("MATERIAL_MGMT");

// Returns null both without a manager and without a working collection, and logs just the second
// case; callers test the result and stop.
TakedCollection *workingCollection(CollectionManager *manager)
{
    TakedCollection *work = manager ? manager->getWorkCollection() : nullptr;
    if (manager && !work)
        qCritical() << "[FAIL]" << "WorkingCollection is null.";
    return work;
}

// The views deliver signed ids while the opening functions take unsigned ones; the two converters
// keep order and length.
std::vector<unsigned int> toUnsigned(const std::vector<int> &ids)
{
    return std::vector<unsigned int>(ids.begin(), ids.end());
}

std::vector<int> toSigned(const std::vector<unsigned int> &ids)
{
    return std::vector<int>(ids.begin(), ids.end());
}

void switchToAnalysisTab()
{
    if (EditorMainFrame *frame = EditorMainFrame::instance())
        frame->switchToTab(analysisTab);
}

void addBadgeCount(muint32 count)
{
    if (EditorMainFrame *frame = EditorMainFrame::instance())
        frame->addAnalysisBadgeCount(QStringLiteral("%1").arg(count));
}

// Null if the frame, the analysis window or its work area is missing, so callers can test a single
// pointer.
WorkAreaWidget *analysisWorkArea()
{
    EditorMainFrame *frame = EditorMainFrame::instance();
    MateTakedAnlyzWidgetMag *window = frame ? frame->analysisWindow() : nullptr;
    return window ? window->workArea() : nullptr;
}

bool libraryTabShown()
{
    EditorMainFrame *frame = EditorMainFrame::instance();
    return frame && frame->currentTabName() == libraryTab;
}

// The report editor when the report collection is one of opened pictures.
ExportReportWidget *reportEditor(CollectionManager *manager)
{
    // The type of the report collection is tested as well as the editor, so a null result can mean
    // a report collection of another kind.
    EditorMainFrame *frame = EditorMainFrame::instance();
    ExportReportWidget *editor = frame ? frame->exportReportWidget() : nullptr;
    if (!editor || !manager || !qobject_cast<TakedCollection *>(manager->getReportCollection()))
        return nullptr;
    return editor;
}

// The ids whose files open, in order, and in `refused` the user's text
// naming every file that does not and why: files that do not read now, and
// pictures the library holds as no valid picture.
std::vector<int> idsThatOpen(const MaterialManager &materials, const std::vector<int> &ids, QString &refused)
{
    // paths and checked are filled together, so an index of the check fits both. For ids 4, 9, 7
    // with 9 unknown, checked is 4, 7 and a readable index 1 means id 7. Unknown ids drop out
    // without a reason in the text.
    std::vector<std::string> paths;
    std::vector<int> checked;
    for (int id : ids) {
        if (const Material *picture = materials.findMaterial(id)) {
            paths.push_back(picture->getFileDir());
            checked.push_back(id);
        }
    }
    UnreadablePictures check(paths);
    std::vector<int> opening;
    for (std::size_t index : check.readableIndices()) {
        const int id = checked[index];
        // A file can read well and still be held by the library as invalid; the reason is added to
        // the same list. The lookup cannot be null, as the id was found above.
        if (materials.findMaterial(id)->checkFileState() == 2)
            check.refuse(paths[index], UnreadablePictures::tr("NotAValidPicture"));
        else
            opening.push_back(id);
    }
    // Taken after the loop, so that it includes the refusals added there.
    refused = check.message();
    return opening;
}

} // namespace

// Shared gate before pictures enter the working collection. It overwrites valid and invalid, shows
// the reason for most refusals, and with replace asks to empty the collection and does so. That
// question comes last, so a request failing an earlier check closes nothing. Callers add the valid
// ids themselves.
bool MaterialsMgmt::selectValidMaterials(std::vector<unsigned int> &invalid, std::vector<unsigned int> &valid,
                                         const std::vector<unsigned int> &ids, bool replace)
{
    if (ids.empty()) {
        showMessageTip(this, 2, tr("PleaseCheckTheMaterialFirst"));
        return false;
    }
    CollectionManager *collections = findCollectionManager();
    MaterialManager *materials = findMaterialManager();
    if (!collections || !materials)
        return false;
    TakedCollection *work = workingCollection(collections);
    if (!work)
        return false;
    std::vector<int> validIds;
    std::vector<int> invalidIds;
    // Not strict: ids the library does not know are in neither list, so the count of invalid
    // pictures leaves them out.
    splitByFileState(*materials, toSigned(ids), false, validIds, invalidIds);
    valid = toUnsigned(validIds);
    invalid = toUnsigned(invalidIds);
    if (valid.empty()) {
        showMessageTip(this, 1, tr("InvalidFootageWillNofSbUBmtB", nullptr, int(invalid.size())));
        return false;
    }
    const int count = int(valid.size());
    // When replacing, every place counts as free, since the present pictures will be gone. When
    // adding with 256 places and 250 taken, 6 are free, and a request for 7 is refused as a whole.
    const int free = replace ? OpenedLimit : OpenedLimit - work->getMaterialCount();
    if (!replace && free <= 0) {
        showMessageTip(this, 2, tr("TheUpperLimitOfTheWotsWEWNaB", nullptr, int(count)).arg(OpenedLimit));
        return false;
    }
    if (free < count) {
        showMessageTip(this, 2, tr("TheNumberOfSelectedMUEsxuvta").arg(count).arg(OpenedLimit).arg(free));
        return false;
    }
    // No question is needed when nothing is closed: either pictures are being added or the
    // collection is empty.
    if (!replace || work->isEmpty())
        return true;
    if (clearWorkingCollection(work))
        return true;
    qDebug() << "clearWorkingCollection failed.";
    return false;
}

// Asks before closing the opened pictures, with another text when some have been modified. False
// means declined or no collection, and the pictures stay open.
bool MaterialsMgmt::clearWorkingCollection(TakedCollection *work)
{
    if (!work)
        return false;
    CheckBoxDialogWithButton question(false, this);
    question.setTipIcon(CheckBoxDialogWithButton::Information);
    question.setCheckBoxInfo(false, QString());
    question.setChecked(false);
    question.setMessage(work->hasModifiedMaterials() ? tr("HtxPswrhLHhMdBIENM") : tr("AllWorkingSetsWillBejCShfoTA"));
    if (question.exec() == 0)
        return false;
    work->clear();
    return true;
}

// Adds library pictures beside those already open. The ids are split into open and closed ones;
// the closed ones pass the file check and then the limit check, and both groups are added together
// in the order asked for. False means nothing was added.
bool MaterialsMgmt::addToWorkingCollection(const std::vector<unsigned int> &ids)
{
    TakedCollection *work = workingCollection(findCollectionManager());
    MaterialManager *materials = findMaterialManager();
    if (!work || !materials)
        return false;
    // Pictures open already are shown again, neither read nor counted
    // against the free places.
    std::vector<int> open;
    std::vector<int> closed;
    // -1 is the answer for a picture that is not open.
    for (const int id : toSigned(ids))
        (work->openedTakedIdOfLibraryPicture(id) != -1 ? open : closed).push_back(id);
    // Only files known to open are added; the others are named with the
    // reason before anything is announced.
    QString refused;
    const std::vector<int> opening = closed.empty() ? std::vector<int>() : idsThatOpen(*materials, closed, refused);
    if (!refused.isEmpty())
        showMessageTip(this, 2, refused);
    // Stops when none of the pictures can be opened and none is open already; the reasons have
    // been shown just above.
    if (!closed.empty() && opening.empty() && open.empty())
        return false;
    std::vector<unsigned int> invalid;
    std::vector<unsigned int> valid;
    // An empty request goes in for its message asking to check a picture. A request of pictures
    // that are all open skips the call, since they take no free place.
    if ((ids.empty() || !opening.empty()) && !selectValidMaterials(invalid, valid, toUnsigned(opening), false))
        return false;
    // In the order asked for.
    std::vector<int> adding;
    // Puts the two groups back into one list. Asked for 5, 8, 2 with 8 open and 2 refused, it adds
    // 5, 8.
    for (const int id : toSigned(ids)) {
        if (std::count(open.begin(), open.end(), id) || std::count(valid.begin(), valid.end(), unsigned(id)))
            adding.push_back(id);
    }
    if (work->addMaterials(adding))
        return true;
    showMessageTip(this, 2, tr("FailedToAddTheSelectVQnTDnVh"));
    return false;
}

// Adds the checked pictures, or all shown, to the working collection without leaving the tab.
// Every path returns false, so the result says nothing about success. One picture is announced
// directly; several report through the batch signals and the progress overlay.
bool MaterialsMgmt::analyseSelection()
{
    TakedCollection *work = workingCollection(findCollectionManager());
    if (!work)
        return false;
    // Refused while a batch is being parsed, so that the progress signals of two batches do not
    // mix.
    if (work->isParsing()) {
        showMessageTip(this, 2, tr("ThereAreStoriesBeinglpJcRr"));
        return false;
    }
    if (tabWidget->currentIndex() == LibrarySide) {
        std::vector<int> ids = m_materialView ? m_materialView->getCheckedMaterialIds() : std::vector<int>();
        if (ids.empty() && m_materialView)
            ids = m_materialView->getAllMaterialIds();
        if (ids.empty()) {
            showMessageTip(this, 2, tr("PleaseCheckTheValidMQrYUgtIp"));
        } else if (ids.size() == 1) {
            // Must be asked before adding, because afterwards the picture is open in either case
            // and the announcement could not tell the two apart.
            const bool open = work->openedTakedIdOfLibraryPicture(ids.front()) != -1;
            if (addToWorkingCollection(toUnsigned(ids))) {
                announceSingleAdd(open);
            } else {
                showMessageTip(this, 2, tr("FailedToAddToWorkingmOYIptUr"));
            }
        } else if (connectSignalWithPicAnalyzProgress() && !addToWorkingCollection(toUnsigned(ids))
                   && !disconnectSignalWithPicAnalyzProgress()) {
            // Reached when both adding and disconnecting failed. After a successful add the slots
            // stay connected until onMaterialsBatchParseEnd removes them.
            qDebug() << "disconnectSignalWithPicAnalyzProgress failed.";
        }
        return false;
    }
    // The local check comes before the paths are read, since they are taken from the view's
    // selection.
    if (tabWidget->currentIndex() != LocalSide || !checkLocalSelectionForImport())
        return false;
    const std::vector<std::string> paths = selectedLocalFilePaths();
    if (paths.empty())
        return false;
    // Compared with all selected files, before any is tested for opening: with 6 places free, 7
    // files are refused even if one of them would not open.
    const int free = OpenedLimit - work->getMaterialCount();
    const int count = int(paths.size());
    if (free <= 0) {
        showMessageTip(this, 2, tr("TheUpperLimitOfTheWotsWEWNaB", nullptr, int(count)).arg(OpenedLimit));
    } else if (free < count) {
        showMessageTip(this, 2, tr("TheNumberOfSelectedMUEsxuvta").arg(count).arg(OpenedLimit).arg(free));
    } else {
        // Files that do not open are named with the reason; only the others
        // are added and announced.
        const UnreadablePictures check(paths);
        if (!check.isEmpty())
            showMessageTip(this, 2, check.message());
        const std::vector<std::string> &opening = check.readablePaths();
        if (opening.size() == 1) {
            // Asked before the add for the same reason as on the library side, here by file path.
            const bool open = work->openedTakedIdOfFile(opening.front()) != -1;
            if (work->addMaterialsByPath(opening)) {
                announceSingleAdd(open);
            } else {
                showMessageTip(this, 2, tr("FailedToAddTheSelectVQnTDnVh"));
            }
        } else if (opening.size() > 1 && connectSignalWithPicAnalyzProgress() && !work->addMaterialsByPath(opening)
                   && !disconnectSignalWithPicAnalyzProgress()) {
            qDebug() << "disconnectSignalWithPicAnalyzProgress failed.";
        }
    }
    return false;
}

// A picture already open is merely shown again, so the badge, which counts additions, is left
// alone.
void MaterialsMgmt::announceSingleAdd(bool wasOpen)
{
    if (wasOpen) {
        showMessageTip(this, 0, tr("PicturesAlreadyOpen", nullptr, 1));
        return;
    }
    addBadgeCount(1);
    showMessageTip(this, 0, tr("TheSelectedValidMateJlVHHTzs", nullptr, 1));
}

// Works on everything shown. The false it returns is fixed and does not mean failure.
bool MaterialsMgmt::analyseAll()
{
    analyseShown(false);
    return false;
}

bool MaterialsMgmt::analyseSelected()
{
    analyseShown(true);
    return false;
}

// Unlike analyseSelection, this replaces the opened pictures and switches to the analysis tab. On
// the library side an empty list ends it without a message.
void MaterialsMgmt::analyseShown(bool selectedOnly)
{
    TakedCollection *work = workingCollection(findCollectionManager());
    if (!work)
        return;
    if (work->isParsing()) {
        showMessageTip(this, 2, tr("ThereAreMaterialsBeieAubZzK"));
        return;
    }
    if (tabWidget->currentIndex() == LibrarySide) {
        std::vector<int> ids;
        if (m_materialView)
            ids = selectedOnly ? m_materialView->getCheckedMaterialIds() : m_materialView->getAllMaterialIds();
        if (!ids.empty())
            openIdsInAnalysis(toUnsigned(ids));
    } else if (selectedOnly ? checkLocalSelection() : checkLocalFolderFiles()) {
        // Read after the local check has passed, and possibly empty even then, for instance when
        // just folders are selected.
        const std::vector<std::string> paths = selectedLocalFilePaths();
        if (!paths.empty())
            openPathsInAnalysis(paths);
    }
}

// Replaces the opened pictures with library pictures. Order matters: find the files that open, let
// selectValidMaterials check and empty the collection, switch tabs, hand over the refusals, then
// add.
void MaterialsMgmt::openIdsInAnalysis(const std::vector<unsigned int> &ids)
{
    CollectionManager *collections = findCollectionManager();
    TakedCollection *work = workingCollection(collections);
    MaterialManager *materials = findMaterialManager();
    if (!work || !materials)
        return;
    // Files that do not open are found out before the opened pictures are
    // closed for them.
    QString refused;
    const std::vector<int> opening = ids.empty() ? std::vector<int>() : idsThatOpen(*materials, toSigned(ids), refused);
    // If no file opens, the reasons are shown and the present pictures stay open. An empty request
    // passes on and gets its message from selectValidMaterials.
    if (!ids.empty() && opening.empty()) {
        showMessageTip(this, 2, refused);
        return;
    }
    std::vector<unsigned int> invalid;
    std::vector<unsigned int> valid;
    // False also when the user declined to close the opened pictures; the tab is then not
    // switched.
    if (!selectValidMaterials(invalid, valid, toUnsigned(opening), true))
        return;
    // The analysis tab is current before its pictures arrive.
    switchToAnalysisTab();
    // The analysis tab covers this one by now, so the reasons go to its work area instead of a tip
    // here.
    if (WorkAreaWidget *area = analysisWorkArea())
        area->noteRefusedPictures(refused);
    work->addMaterials(toSigned(valid));
}

// The counterpart for local files. There is no library record to test, so the limit and the file
// check are done here and the collection is emptied last, once something is known to open.
void MaterialsMgmt::openPathsInAnalysis(const std::vector<std::string> &paths)
{
    if (paths.empty())
        return;
    CollectionManager *collections = findCollectionManager();
    if (!collections || !findMaterialManager())
        return;
    TakedCollection *work = workingCollection(collections);
    if (!work)
        return;
    // The full limit applies, not the free places, because the opened pictures make room.
    if (int(paths.size()) > OpenedLimit) {
        showMessageTip(this, 2, tr("TheCurrentNumberOfSeXgYnEHWK").arg(OpenedLimit));
        return;
    }
    // Files that cannot be opened are found out before the opened pictures
    // are closed for them.
    const UnreadablePictures check(paths);
    if (check.readablePaths().empty()) {
        showMessageTip(this, 2, check.message());
        return;
    }
    if (!work->isEmpty() && !clearWorkingCollection(work))
        return;
    switchToAnalysisTab();
    if (WorkAreaWidget *area = analysisWorkArea())
        area->noteRefusedPictures(check.message());
    if (!work->addMaterialsByPath(check.readablePaths()))
        showMessageTip(this, 1, tr("FailedToAddToWorkingmOYIptUr"));
}

// Opens one picture in place of those now open. Trash, library state and file are tested first,
// each with its own message, so a picture that fails one of them costs the user nothing that is
// open.
void MaterialsMgmt::onDoubleClick(int id)
{
    CollectionManager *collections = findCollectionManager();
    MaterialManager *materials = findMaterialManager();
    if (!collections || !materials)
        return;
    TakedCollection *work = workingCollection(collections);
    // Null covers two cases, no working collection and an unknown id, and both end the call at the
    // next test.
    const Material *picture = work ? materials->findMaterial(id) : nullptr;
    if (!picture)
        return;
    if (picture->getMaterialFlag() == MaterialFlagTrash) {
        showMessageTip(this, 2, tr("GtijfJGHeLQMubXwMt"));
        return;
    }
    if (picture->checkFileState() == 2) {
        showMessageTip(this, 2,
                       tr("IsInvalidMaterialKaODWzboYK").arg(QString::fromStdString(picture->fileName()))
                           + tr("FailedToAddToWorkingmOYIptUr"));
        return;
    }
    // Known to open before the opened pictures are closed for it.
    const UnreadablePictures check({picture->getFileDir()});
    if (!check.isEmpty()) {
        showMessageTip(this, 2, check.message() + QLatin1Char('\n') + tr("FailedToAddToWorkingmOYIptUr"));
        return;
    }
    std::vector<unsigned int> invalid;
    std::vector<unsigned int> valid;
    // A list of one id with replace set, so this call asks about the opened pictures and empties
    // the collection.
    if (!selectValidMaterials(invalid, valid, {unsigned(id)}, true))
        return;
    switchToAnalysisTab();
    work->addMaterials({id});
}

// Sends the current page's pictures to the report editor, the selected ones or else all. The
// analysis badge is cleared first, whether or not a report follows.
void MaterialsMgmt::reportSelection()
{
    if (EditorMainFrame *frame = EditorMainFrame::instance())
        frame->clearAnalysisBadge();
    if (tabWidget->currentIndex() == LocalSide) {
        QItemSelectionModel *selection = m_localFileView ? m_localFileView->itemSelectionModel() : nullptr;
        if (!selection)
            return;
        // With a selection its files are checked, otherwise the folder's files. A failed check
        // gives an empty path list and no report.
        const bool checked = selection->hasSelection() ? checkLocalSelection() : checkLocalFolderFiles();
        const std::vector<std::string> paths = checked ? selectedLocalFilePaths() : std::vector<std::string>();
        if (!paths.empty())
            openPathsInReport(paths);
        // Keeps the local page from going on to the library pictures below.
        return;
    }
    if (!m_materialView)
        return;
    std::vector<int> ids = m_materialView->getCheckedMaterialIds();
    if (ids.empty())
        ids = m_materialView->getAllMaterialIds();
    openIdsInReport(toUnsigned(ids));
}

void MaterialsMgmt::openPathsInReport(const std::vector<std::string> &paths)
{
    CollectionManager *collections = findCollectionManager();
    if (paths.empty() || !collections)
        return;
    // Counts every path given, readable or not, so the refusal comes before any file is tested.
    if (int(paths.size()) > OpenedLimit) {
        showMessageTip(this, 2, tr("TheCurrentNumberOfSeaJXOUxUL").arg(paths.size()).arg(OpenedLimit));
        return;
    }
    ExportReportWidget *editor = reportEditor(collections);
    if (!editor)
        return;
    // Only files known to open reach the report; the others are named, by
    // the report itself once it is made, since the library is hidden then.
    const UnreadablePictures check(paths);
    if (!check.isEmpty())
        showMessageTip(this, 2, check.message());
    QStringList files;
    for (const std::string &path : check.readablePaths())
        files << QString::fromStdString(path);
    // The refusals are handed over before the report is opened, so that the editor has them when
    // it makes it. With no readable file the editor is left untouched.
    if (!files.isEmpty()) {
        editor->noteRefusedPictures(check.message());
        editor->openReportForMaterials(files);
    }
}

// Reports library pictures in two passes: the first, by library state, settles the limit; the
// second tests the files and collects the reasons.
void MaterialsMgmt::openIdsInReport(const std::vector<unsigned int> &ids)
{
    CollectionManager *collections = findCollectionManager();
    MaterialManager *materials = findMaterialManager();
    if (ids.empty() || !collections || !materials)
        return;
    std::vector<int> valid;
    std::vector<int> invalid;
    splitByFileState(*materials, toSigned(ids), false, valid, invalid);
    if (valid.empty()) {
        showMessageTip(this, 1, tr("InvalidMaterialWillNPYWWtfoL", nullptr, int(invalid.size())));
        return;
    }
    // Invalid pictures do not count: of 300 ids with 60 invalid, 240 remain and fit into 256.
    if (int(valid.size()) > OpenedLimit) {
        showMessageTip(this, 2, tr("TheCurrentNumberOfSeaJXOUxUL").arg(valid.size()).arg(OpenedLimit));
        return;
    }
    ExportReportWidget *editor = reportEditor(collections);
    if (!editor)
        return;
    QString refused;
    // Gets all ids rather than the valid ones, so that the invalid pictures are named in the
    // refusal text too.
    const std::vector<int> opening = idsThatOpen(*materials, toSigned(ids), refused);
    if (!refused.isEmpty())
        showMessageTip(this, 2, refused);
    if (!opening.empty()) {
        editor->noteRefusedPictures(refused);
        editor->openReportForMaterialIds(QList<int>(opening.begin(), opening.end()));
    }
}

// Paths of the selected local files, in selection order; empty without a view or a selection
// model.
std::vector<std::string> MaterialsMgmt::selectedLocalFilePaths() const
{
    std::vector<std::string> paths;
    QItemSelectionModel *selection = m_localFileView ? m_localFileView->itemSelectionModel() : nullptr;
    if (!selection)
        return paths;
    // The two pages share one selection; some of them select cells, not rows.
    for (const QModelIndex &row : selection->selectedIndexes()) {
        // A selected row can deliver one index per column. Keeping column 0 gives each file once:
        // a row of 4 selected cells yields 1 path.
        if (row.column() != 0)
            continue;
        // Role 257 must stay the one under which the file model keeps the entry's path.
        const QString path = row.data(257).toString();
        // Leaves out folders and files that have vanished since they were listed.
        if (QFileInfo(path).isFile())
            paths.push_back(path.toStdString());
    }
    return paths;
}

// Ties the overlay to the next batch and must run before the pictures are added, or the begin
// signal would be missed. Each call adds another set of connections, so it has to be paired with
// disconnectSignalWithPicAnalyzProgress; otherwise a later batch would run every slot twice.
bool MaterialsMgmt::connectSignalWithPicAnalyzProgress()
{
    TakedCollection *work = workingCollection(findCollectionManager());
    if (!work)
        return false;
    connect(work, &TakedCollection::signalMaterialsBatchParseBegin, this, &MaterialsMgmt::onMaterialBatchParseBegin);
    connect(work, &TakedCollection::signalMaterialParseStart, this, &MaterialsMgmt::onMaterialParseStart);
    connect(work, &TakedCollection::signalMaterialParseFinish, this, &MaterialsMgmt::onMaterialParseFinish);
    connect(work, &TakedCollection::signalMaterialsBatchParseEnd, this, &MaterialsMgmt::onMaterialsBatchParseEnd);
    return true;
}

// Removes all the batch connections to this widget, including repeated ones. Called after a failed
// add and at the end of a batch.
bool MaterialsMgmt::disconnectSignalWithPicAnalyzProgress()
{
    TakedCollection *work = workingCollection(findCollectionManager());
    if (!work)
        return false;
    disconnect(work, &TakedCollection::signalMaterialsBatchParseBegin, this,
               &MaterialsMgmt::onMaterialBatchParseBegin);
    disconnect(work, &TakedCollection::signalMaterialParseStart, this, &MaterialsMgmt::onMaterialParseStart);
    disconnect(work, &TakedCollection::signalMaterialParseFinish, this, &MaterialsMgmt::onMaterialParseFinish);
    disconnect(work, &TakedCollection::signalMaterialsBatchParseEnd, this, &MaterialsMgmt::onMaterialsBatchParseEnd);
    return true;
}

void MaterialsMgmt::onMaterialBatchParseBegin(muint32 iMaterialsCount)
{
    // With another tab in front no overlay is created; the later slots test the pointer and do
    // nothing.
    if (!libraryTabShown())
        return;
    // Created on first need, and reused if an earlier overlay was left standing.
    if (!m_progressWidget)
        m_progressWidget = new ProgressWidget(previewTabWidget);
    m_progressWidget->setTotal(int(iMaterialsCount));
    m_progressWidget->showOverParent();
}

void MaterialsMgmt::onMaterialParseStart(muint32 iCurrentMaterialNumb)
{
    if (m_progressWidget)
        m_progressWidget->setProgress(int(iCurrentMaterialNumb));
}

void MaterialsMgmt::onMaterialParseFinish(muint32 takedID, bool isFailed)
{
    qDebug() << "Ovrana::MaterialsMgmt::onMaterialParseFinish" << takedID << isFailed;
}

// Sums up the batch: badge, one message, then the overlay and the signal connections are removed.
// An early return keeps both, so nothing is announced for that end.
void MaterialsMgmt::onMaterialsBatchParseEnd(muint32 iSuccessedCount)
{
    // A batch that ends elsewhere leaves the overlay for a later end seen here.
    if (!m_progressWidget || !libraryTabShown() || m_progressWidget->total() != m_progressWidget->progress() + 1)
        return;
    TakedCollection *work = workingCollection(findCollectionManager());
    const int alreadyOpen = work ? work->alreadyOpenCount() : 0;
    // What is left after the new and the already open pictures. Of 10 with 6 added and 3 already
    // open, 1 was not added: the badge rises by 6 and the message has two lines.
    const int notAdded = m_progressWidget->total() - int(iSuccessedCount) - alreadyOpen;
    // Pictures that were already open are no failure, so the plain failure text needs both numbers
    // to be 0.
    if (iSuccessedCount == 0 && alreadyOpen == 0) {
        showMessageTip(this, 2, tr("FailedToAddToWorkingmOYIptUr"));
    } else {
        if (iSuccessedCount > 0)
            addBadgeCount(iSuccessedCount);
        QStringList lines;
        if (notAdded > 0)
            lines << tr("ValidMaterialWasAddegVgKSQu", nullptr, int(iSuccessedCount))
                         .arg(tr("PictureCount", nullptr, notAdded));
        else if (iSuccessedCount > 0)
            lines << tr("TheSelectedValidMateJlVHHTzs", nullptr, int(iSuccessedCount));
        if (alreadyOpen > 0)
            lines << tr("PicturesAlreadyOpen", nullptr, alreadyOpen);
        // One picture not added is enough to change the tip's kind from 0 to 2.
        showMessageTip(this, notAdded > 0 ? 2 : 0, lines.join(QLatin1Char('\n')));
    }
    m_progressWidget->resetAndHide();
    delete m_progressWidget;
    // Must be cleared, since the begin slot creates a new overlay on null and the other slots test
    // the pointer before using it.
    m_progressWidget = nullptr;
    // Done last, so that later batches started elsewhere no longer reach these slots until the
    // next connect.
    if (!disconnectSignalWithPicAnalyzProgress())
        qDebug() << "disconnectSignalWithPicAnalyzProgress failed.";
}

} // namespace Ovrana
