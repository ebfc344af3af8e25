#include "app/ui/MaterialTakedAnalyze/WorkAreaWidget.h"

#include "app/control/collection/TakedCollection.h"
#include "app/frame/EditorMainFrame.h"
#include "app/report/editor/ProgressWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/FileListItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/InfraredDiagram.h"
#include "app/ui/MaterialTakedAnalyze/canvas/ThumbnailWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/WorkWidget.h"
#include "senv/svc/task/IdleProcesser.h"

#include <QPointer>

#include <algorithm>

namespace Ovrana {

namespace {

void setTabBarEnabled(bool enabled)
{
    if (EditorMainFrame *frame = EditorMainFrame::instance())
        frame->setTabBarEnabled(enabled);
}

} // namespace

void WorkAreaWidget::onSynchThermParamToAll(int)
{
    synchParamsToAll(true);
}

void WorkAreaWidget::onSynchImgParamToAll(int)
{
    synchParamsToAll(false);
}

void WorkAreaWidget::synchParamsToAll(bool thermal)
{
    TakedCollection *collection = findWorkCollection();
    ThumbnailWidget *strip = ui.m_pThumbnailWidget;
    if (!collection || !strip->currentItem())
        return;
    const std::vector<int> ids = collection->takedIds();
    const int source = strip->currentTakedId();
    const auto found = std::find(ids.begin(), ids.end(), source);
    if (found == ids.end())
        return;
    const int n = int(ids.size());
    const int s = int(found - ids.begin());

    m_iSuccessCount = 0;
    m_iKeptOwnCount = 0;
    if (n - 1 > 1) {
        if (!m_pProgressWidget)
            m_pProgressWidget = new ProgressWidget(ui.m_pWorkWidget);
        m_pProgressWidget->setTotal(n - 1);
        m_pProgressWidget->showOverParent();
    }
    if (InfraredDiagram *diagram = ui.m_pWorkWidget->infraredDiagram())
        diagram->clearSelection();
    emit signalUpdate(source, 0);
    emit signalSetAllBtnEnabled(false);
    emit signalSetDockEnabled(false);
    setTabBarEnabled(false);
    strip->setEnabled(false);
    // The docks are refreshed once at the end, not for every target.
    blockSignals(true);

    // The steps run later from the idle queue; the work area may be gone by then.
    QPointer<WorkAreaWidget> self(this);
    for (int j = s + 1, progress = 0; j <= s + n; ++j, ++progress) {
        postIdleTask([self, thermal, ids, source, j, progress] {
            if (self)
                self->runSynchStep(thermal, ids, source, j, progress);
        });
    }
}

void WorkAreaWidget::runSynchStep(bool thermal, const std::vector<int> &ids, int source, int position, int progress)
{
    const int n = int(ids.size());
    const int target = ids[std::size_t(position > n - 1 ? position - n : position)];
    ThumbnailWidget *strip = ui.m_pThumbnailWidget;
    if (target == source) {
        // Back at the source: the run ends here.
        strip->selectItemOf(source);
        blockSignals(false);
        materialsBatchParseEnd(muint32(m_iSuccessCount));
        m_iSuccessCount = 0;
        m_iKeptOwnCount = 0;
        emit signalSetAllBtnEnabled(true);
        emit signalSetDockEnabled(true);
        setTabBarEnabled(true);
        strip->setEnabled(true);
        return;
    }
    if (m_pProgressWidget)
        m_pProgressWidget->setProgress(progress);
    TakedCollection *collection = findWorkCollection();
    const bool copied = collection
                        && (thermal ? collection->synchThermParam(source, target)
                                    : collection->synchImgParam(source, target));
    if (copied)
        ++m_iSuccessCount;
    if (copied && thermal && collection->keepsOwnMeasurement(target))
        ++m_iKeptOwnCount;
    // Showing the target re-measures and recolours it with what it got. The
    // cards follow the collection's order, but one closed meanwhile must not
    // shift the selection onto another picture.
    strip->selectItemOf(target);
}

} // namespace Ovrana
