/*
 * Keeps a cell's pointer to its radiometric cell and its place in that cell's observer list in
 * step, with replaceLink making the switch. A link is saved as a position in the page and turned
 * back into a pointer by looking that position up.
 */
#include "app/report/model/ReportCellItemWithLinkedPic.h"

#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/ReportPageItemObj.h"

#include <QDataStream>
#include <QtGlobal>

namespace Ovrana {

ReportCellItemWithLinkedPic::ReportCellItemWithLinkedPic(int width, int height, int nodeFlags,
                                                         DocContentGenerator *generator, ShapeEntity *painter,
                                                         QGraphicsItem *parent)
    : ReportCellItem(width, height, nodeFlags, generator, painter, parent)
{
}

// Leaves the list so that the linked cell keeps no pointer to a destroyed observer.
ReportCellItemWithLinkedPic::~ReportCellItemWithLinkedPic()
{
    if (m_linkedPic)
        m_linkedPic->ISubject<RadiometricCellItem>::detach(this);
}

void ReportCellItemWithLinkedPic::setLinkedPic(RadiometricCellItem *cell)
{
    if (cell == m_linkedPic)
        return;
    replaceLink(cell);
    // Clearing the link leaves the page's current radiometric cell as it was.
    if (!m_linkedPic)
        return;
    // The page remembers the last picture any of its cells was linked to.
    auto *page = qobject_cast<ReportPageItemObj *>(pageObj());
    if (page && page->currentRadiometricCell() != m_linkedPic)
        page->setCurrentRadiometricCell(m_linkedPic);
}

void ReportCellItemWithLinkedPic::replaceLink(RadiometricCellItem *cell)
{
    if (m_linkedPic)
        m_linkedPic->ISubject<RadiometricCellItem>::detach(this);
    m_linkedPic = cell;
    if (m_linkedPic)
        m_linkedPic->ISubject<RadiometricCellItem>::attach(this);
}

void ReportCellItemWithLinkedPic::subjectDestroyed(ISubject<RadiometricCellItem> *subject)
{
    // The subject empties its own list; only the pointer goes.
    if (subject && subjectOf(subject) == m_linkedPic)
        m_linkedPic = nullptr;
}

void ReportCellItemWithLinkedPic::writeLink(QDataStream &stream) const
{
    stream << qint32(m_linkedPic ? m_linkedPic->lineIndex() : -1)
           << qint32(m_linkedPic ? m_linkedPic->indexInLine() : -1);
}

// Needs this cell to be in its page and the target already in its row, since the lookup goes
// through both.
bool ReportCellItemWithLinkedPic::restoreLink(qint32 row, qint32 index)
{
    if (row == -1 || index == -1)
        return true;
    auto *page = qobject_cast<ReportPageItemObj *>(pageObj());
    ReportCellItem *cell = page ? page->cellAt(row, index) : nullptr;
    if (!cell) {
        qWarning("pReportCellItem is nullptr");
        return false;
    }
    if (!cell->isTypeOf(RadiometricCellItem::Type)) {
        qWarning("pRadioMetricCellItem is nullptr");
        return false;
    }
    // The virtual call lets a subclass's override take part and also updates the page's current
    // radiometric cell.
    setLinkedPic(static_cast<RadiometricCellItem *>(cell));
    return true;
}

} // namespace Ovrana
