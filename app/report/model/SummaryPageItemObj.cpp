/*
 * Builds a page whose first row holds the summary table and passes picture lists on to that table.
 * The table is searched for among the page's cells on each use instead of being kept in a pointer,
 * so a page without one simply ignores a new list.
 */
#include "app/report/model/SummaryPageItemObj.h"

#include "app/report/editor/ConfigUI.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/ReportPageResources.h"
#include "app/report/model/SummaryItem.h"

namespace Ovrana {

SummaryPageItemObj::SummaryPageItemObj(QGraphicsItem *parent)
    : ReportPageItemObj(parent)
{
    addLines(LineCount);
    auto *summary = new SummaryItem;
    summary->configUI()->setPage(this);
    lineAt(0)->appendCell(summary);
}

SummaryPageItemObj::~SummaryPageItemObj()
{
    // Cleared while the object is still a whole summary page; after this body, virtual calls reach
    // only the base classes.
    clearCells();
}

QPixmap SummaryPageItemObj::thumbnail()
{
    const QPixmap pixmap = renderScene(QRectF(0, 0, PageWidth, PageHeight), QSize(PageWidth, PageHeight));
    // A stock picture stands in when rendering yields nothing.
    return pixmap.isNull() ? ReportPageResources::summaryPagePicture() : pixmap;
}

void SummaryPageItemObj::setSummaryPictures(const std::vector<RadiometricCellItem *> &cells)
{
    if (SummaryItem *summary = summaryItem())
        summary->setPictures(cells);
}

SummaryItem *SummaryPageItemObj::summaryItem() const
{
    const QList<ReportCellItem *> tables = cellsOfType(SummaryItem::Type);
    return tables.isEmpty() ? nullptr : static_cast<SummaryItem *>(tables.first());
}

QString SummaryPageItemObj::pageName() const
{
    return tr("SummaryPageYqpmBgbduR");
}

} // namespace Ovrana
