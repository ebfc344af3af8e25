#include "app/report/model/ReportCellItemWithLinkedPic.h"

#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/ReportLineItemObj.h"

#include <QDataStream>
#include <QtGlobal>

namespace Ovrana {

namespace {

ReportCellItem *cellOfPage(QGraphicsWidget *page, int row, int index)
{
    if (!page)
        return nullptr;
    const QList<QGraphicsItem *> children = page->childItems();
    for (QGraphicsItem *child : children) {
        if (child->type() != ReportLineItemObj::Type)
            continue;
        auto *line = static_cast<ReportLineItemObj *>(static_cast<QGraphicsWidget *>(child));
        if (line->lineIndex() == row)
            return line->cellAt(index);
    }
    return nullptr;
}

} // namespace

ReportCellItemWithLinkedPic::ReportCellItemWithLinkedPic(int width, int height, int nodeFlags,
                                                         DocContentGenerator *generator, ShapeEntity *painter,
                                                         QGraphicsItem *parent)
    : ReportCellItem(width, height, nodeFlags, generator, painter, parent)
{
}

ReportCellItemWithLinkedPic::~ReportCellItemWithLinkedPic()
{
    if (m_linkedPic)
        m_linkedPic->ISubject<RadiometricCellItem>::detach(this);
}

void ReportCellItemWithLinkedPic::setLinkedPic(RadiometricCellItem *cell)
{
    if (cell == m_linkedPic)
        return;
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

void ReportCellItemWithLinkedPic::restoreLink(qint32 row, qint32 index)
{
    if (row == -1 || index == -1)
        return;
    ReportCellItem *cell = cellOfPage(pageObj(), row, index);
    if (!cell) {
        qWarning("pReportCellItem is nullptr");
        return;
    }
    if (!cell->isTypeOf(RadiometricCellItem::Type)) {
        qWarning("pRadioMetricCellItem is nullptr");
        return;
    }
    setLinkedPic(static_cast<RadiometricCellItem *>(cell));
}

} // namespace Ovrana
