/*
 * Opens a report from file paths, material ids or ids of taked materials. The three entry points
 * share one path: settle the template, switch report mode on and fetch the report collection, fill
 * it, then start an asynchronous parse. An empty list or a cancelled dialog ends the attempt
 * before the mode is touched, while a later failure returns false with report mode still on. The
 * text in m_refusedPictures is taken out first, so a failed attempt drops it.
 */
#include "app/report/editor/ExportReportWidget.h"

#include "app/control/collection/CollectionManager.h"
#include "app/control/collection/TakedCollection.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/frame/EditorMainFrame.h"
#include "app/report/editor/ChooseTemplateDialog.h"
#include "app/report/editor/ConfigUiContentWidget.h"
#include "app/report/model/EntryContainer.h"
#include "app/report/editor/EntryView.h"

#include <string>
#include <utility>
#include <vector>

namespace Ovrana {

namespace {

void switchReportMode(bool on)
{
    if (EditorMainFrame *frame = EditorMainFrame::instance())
        frame->setReportMode(on);
}

} // namespace

// True means that the parse was started, not that it finished.
bool ExportReportWidget::openReportForMaterials(const QStringList &paths)
{
    // Told with this opening's report only.
    const QString refused = std::exchange(m_refusedPictures, QString());
    if (paths.isEmpty() || !confirmTemplateChoice())
        return false;
    TakedCollection *collection = prepareReportCollection();
    if (!collection)
        return false;
    std::vector<std::string> filePaths;
    filePaths.reserve(std::size_t(paths.size()));
    for (const QString &path : paths)
        filePaths.push_back(path.toStdString());
    std::vector<int> takedIds;
    if (!collection->addMaterialsChecked(takedIds, filePaths))
        return false;
    return startParsing(collection, refused);
}

bool ExportReportWidget::openReportForMaterialIds(const QList<int> &materialIds)
{
    // Told with this opening's report only.
    const QString refused = std::exchange(m_refusedPictures, QString());
    if (materialIds.isEmpty() || !confirmTemplateChoice())
        return false;
    TakedCollection *collection = prepareReportCollection();
    if (!collection)
        return false;
    if (!collection->addMaterialsByIdChecked(std::vector<int>(materialIds.cbegin(), materialIds.cend())))
        return false;
    return startParsing(collection, refused);
}

// Keeps to ids the registry already knows, so no new material is added. The list goes to retainAll
// only once its length and its ids have passed.
bool ExportReportWidget::openReportForTakedMaterials(const QList<int> &takedIds)
{
    // Told with this opening's report only.
    const QString refused = std::exchange(m_refusedPictures, QString());
    if (takedIds.isEmpty() || !confirmTemplateChoice())
        return false;
    TakedCollection *collection = prepareReportCollection();
    if (!collection)
        return false;
    // The collection takes the list before it checks it; a list it would
    // refuse is never handed over, so no unknown id sticks in it.
    MaterialTakedManager *registry = findMaterialTakedManager();
    if (!registry || takedIds.size() > TakedCollection::Capacity)
        return false;
    for (int takedId : takedIds) {
        if (!registry->materialTaked(takedId))
            return false;
    }
    if (!collection->retainAll(std::vector<int>(takedIds.cbegin(), takedIds.cend())))
        return false;
    return startParsing(collection, refused);
}

// Without askEachTime() the stored choice stands and no dialog appears. Otherwise the dialog
// starts from that choice, which is replaced only after acceptance, so cancelling changes nothing.
bool ExportReportWidget::confirmTemplateChoice()
{
    const ReportTemplateInfo choice = templateChoice();
    if (!choice.askEachTime())
        return true;
    ChooseTemplateDialog dialog(nullptr);
    dialog.enableContextMenu(true);
    dialog.showRememberCheck(true);
    dialog.setModels(coverModel(), templateModel(), choice);
    // QDialog::Accepted is 1; any other result counts as cancelled.
    if (dialog.exec() != 1)
        return false;
    setTemplateChoice(dialog.choice());
    return true;
}

// Null when there is no manager or it has no report collection; callers must check before adding.
TakedCollection *ExportReportWidget::prepareReportCollection()
{
    // The mode follows the confirmed choice, whatever happens next.
    switchReportMode(true);
    CollectionManager *manager = findCollectionManager();
    TakedCollection *collection = manager ? manager->getReportCollection() : nullptr;
    // Held before the add, so that leaving empties what a failed add left.
    if (collection) {
        m_pConfigContainer->setReportCollection(collection);
        m_pConfigContainer->setBasicReportCollection(manager->getBasicReportCollection());
    }
    return collection;
}

// The state is reset before the parse is launched, so that failures recorded from then on belong
// to this opening. The refused text waits in m_refusedBeforeParse until
// leaveOutUnreadablePictures() puts it in its message.
bool ExportReportWidget::startParsing(TakedCollection *collection, const QString &refused)
{
    m_refusedBeforeParse = refused;
    m_failedParses.clear();
    // Stops repaints of the entry view; leaveReport() sets minimal updates again.
    m_pEntryView->setViewportUpdateMode(QGraphicsView::NoViewportUpdate);
    collection->asynParseAllTakedMaterials();
    return true;
}

// Reads back what prepareReportCollection() stored; null if nothing is held or it is not a
// TakedCollection.
TakedCollection *ExportReportWidget::reportCollection() const
{
    return qobject_cast<TakedCollection *>(m_pConfigContainer->reportCollection());
}

} // namespace Ovrana
