/*
 * Handles pictures that could not be parsed: it takes them out of the report collection, builds
 * one message naming them, and shows such a message as a notice. The message also carries the text
 * saved by startParsing() from before the parse. Building it clears both sources, so the same
 * failures are not told twice.
 */
#include "app/report/editor/ExportReportWidget.h"

#include "app/control/collection/TakedCollection.h"
#include "app/control/takedMaterial/TakedMaterial.h"
#include "app/ui/MaterialTakedAnalyze/UnreadablePictures.h"
#include "platform/tesselcontrol/CNomalMessage.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Ovrana {

namespace {

constexpr int NoticeSpacing = 8;

} // namespace

// Returns the earlier refusals first, then those of the parse, parted by a newline; empty if there
// is nothing to tell.
QString ExportReportWidget::leaveOutUnreadablePictures()
{
    TakedCollection *collection = reportCollection();
    std::vector<std::string> unreadable;
    for (int takedId : qAsConst(m_failedParses)) {
        TakedMaterial *picture = collection ? collection->getTakedMaterial(takedId) : nullptr;
        // A picture read before (one open in the analysis) still shows what
        // it holds.
        if (!picture || !picture->neverRead())
            continue;
        // The path is read before the release, after which the picture may no longer exist.
        unreadable.push_back(picture->fullPath());
        collection->releaseTakedMaterial(takedId);
    }
    m_failedParses.clear();

    UnreadablePictures named(unreadable);
    // The file reads now, but its parse found no picture in it.
    for (const std::string &path : std::vector<std::string>(named.readablePaths()))
        named.refuse(path, UnreadablePictures::reasonText(PictureProblem::DamagedData));
    QStringList lines;
    if (!m_refusedBeforeParse.isEmpty())
        lines << m_refusedBeforeParse;
    if (!named.isEmpty())
        lines << named.message();
    m_refusedBeforeParse.clear();
    return lines.join(QLatin1Char('\n'));
}

// Moves the new notice below the lowest visible one in the same window; it never moves up, because
// the search starts at its own position.
void ExportReportWidget::showUnreadableNotice(const QString &text)
{
    if (text.isEmpty())
        return;
    // A warning (state 2) that asks nothing and stays until closed.
    TesselControl::CNomalMessage *notice = TesselControl::CNomalMessage::showInWindow(this, 2, text, 0);
    QWidget *top = notice ? notice->parentWidget() : nullptr;
    if (!top)
        return;
    int below = notice->y();
    for (TesselControl::CNomalMessage *shown :
         top->findChildren<TesselControl::CNomalMessage *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (shown != notice && shown->isVisible())
            below = std::max(below, shown->geometry().bottom() + 1 + NoticeSpacing);
    }
    if (below != notice->y())
        notice->customMove(QPoint(notice->x(), below));
}

} // namespace Ovrana
