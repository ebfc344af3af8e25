/*
 * Fills a report page's rows from a stream and tracks which radiometric cell is the main one. That
 * cell drives the waiting logic: preload starts its picture load, isReady polls for the result,
 * and refresh queues a job that ends in onMainCellRefreshed on the GUI thread. The main cell is
 * looked up anew on each call rather than stored, so a cell that has been removed or replaced is
 * not kept by pointer.
 */
#include "app/report/model/ContentPageItemObj.h"

#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/ReportPageResources.h"

#include <QDataStream>
#include <QPointer>
#include <QtDebug>

namespace Ovrana {

namespace {

// The end marks are read from the same position as row numbers, so neither value can serve as a
// row. A stream runs: ignored string, 0, codes of row 0, 1, codes of row 1, StructureEnd, 0, cells
// of row 0, PageEnd.
constexpr qint32 StructureEnd = qint32(0x7ffffffe);
constexpr qint32 PageEnd = qint32(0x7fffffff);

bool streamOk(const QDataStream &stream)
{
    return stream.status() == QDataStream::Ok;
}

} // namespace

ContentPageItemObj::ContentPageItemObj()
    : ReportPageItemObj(nullptr)
    , m_templateName(tr("NoTemplateChBGpSGtxX"))
{
    addLines(LineCount);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

ContentPageItemObj::~ContentPageItemObj()
{
    // Cells go before the observers hear that the page goes.
    clearCells();
}

QPixmap ContentPageItemObj::thumbnail()
{
    if (scene())
        return render();
    return ReportPageResources::summaryPagePicture();
}

void ContentPageItemObj::load(QDataStream &stream)
{
    if (!cellsOfType(-1).isEmpty())
        clearCells();
    stream.setVersion(0);
    QString ignored;
    qint32 value = 0;
    stream >> ignored >> value;
    if (!streamOk(stream)) {
        qWarning(" pageIn stream error");
        return;
    }
    while (value != StructureEnd && streamOk(stream)) {
        if (ReportLineItemObj *line = lineAt(value)) {
            line->readStructure(stream);
        } else {
            // A row this page does not have: its codes are read and dropped.
            qint32 code = 0;
            // The codes must be consumed up to the end mark, or the next one would be taken for a
            // row number. The status check ends the loop on a truncated stream, where the mark
            // never comes.
            do {
                stream >> code;
            } while (code != ReportLineItemObj::EndMark && streamOk(stream));
        }
        stream >> value;
    }
    if (!streamOk(stream)) {
        qWarning(" pageIn stream error");
        return;
    }
    stream >> value;
    while (value != PageEnd && streamOk(stream)) {
        if (ReportLineItemObj *line = lineAt(value))
            line->readCells(stream);
        stream >> value;
    }
}

RadiometricCellItem *ContentPageItemObj::mainRadiometricCell() const
{
    for (ReportCellItem *cell : radiometricCells()) {
        auto *radiometric = static_cast<RadiometricCellItem *>(cell);
        if (radiometric->isMain())
            return radiometric;
    }
    return nullptr;
}

void ContentPageItemObj::setMainRadiometricCell(RadiometricCellItem *cell)
{
    if (cell) {
        // Unmarking comes first because the list can hold the new cell itself; the other way
        // round, its fresh mark would be wiped again.
        for (ReportCellItem *other : radiometricCells())
            static_cast<RadiometricCellItem *>(other)->setMain(false);
        cell->setMain(true);
        const int id = cell->pictureTakedId();
        if (id != m_mainPictureId)
            m_mainPictureId = id;
    } else {
        m_mainPictureId = 0;
    }
    ISubject<ContentPageItemObj>::notify();
}

// A page without a main cell is ready at once, as there is nothing to wait for. Callers may poll:
// once the cell reports its observers as notified, further calls don't notify them again.
bool ContentPageItemObj::isReady()
{
    RadiometricCellItem *cell = mainRadiometricCell();
    if (!cell)
        return true;
    if (!cell->isPictureValid())
        return false;
    if (cell->observersNotified())
        qDebug("HOLD");
    else
        cell->notifyObservers();
    return true;
}

bool ContentPageItemObj::refresh(std::function<void()> done)
{
    RadiometricCellItem *cell = mainRadiometricCell();
    if (!cell)
        return false;
    // One callback is kept per page. If a second refresh comes before the first completes, its
    // callback replaces the first and both completions call it.
    m_refreshCallback = std::move(done);
    QPointer<ContentPageItemObj> page(this);
    // The queue's job only marks the moment; the completion runs on the GUI
    // thread and skips a page that is gone.
    return cell->runOnPicture([page] {
        RadiometricCellItem::postToMain([page] {
            if (page)
                page->onMainCellRefreshed();
        });
    });
}

void ContentPageItemObj::preload()
{
    RadiometricCellItem *cell = mainRadiometricCell();
    // The job only starts the load; isReady sees the result later.
    if (cell && !cell->isPictureValid())
        cell->runOnPicture([] {});
}

void ContentPageItemObj::onMainCellRefreshed()
{
    // The main cell may have changed or gone since the job was queued, so it is fetched again; the
    // callback runs even without one.
    if (RadiometricCellItem *cell = mainRadiometricCell()) {
        if (cell->observersNotified())
            qDebug("HOLD");
        else
            cell->notifyObservers();
    }
    if (m_refreshCallback)
        m_refreshCallback();
}

} // namespace Ovrana
