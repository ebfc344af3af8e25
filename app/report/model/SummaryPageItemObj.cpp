#include "app/report/model/SummaryPageItemObj.h"

#include "app/report/model/ReportPageResources.h"

namespace Ovrana {

SummaryPageItemObj::SummaryPageItemObj(QGraphicsItem *parent)
    : ReportPageItemObj(parent)
{
    addLines(LineCount);
}

SummaryPageItemObj::~SummaryPageItemObj()
{
    clearCells();
}

QPixmap SummaryPageItemObj::thumbnail()
{
    const QPixmap pixmap = renderScene(QRectF(0, 0, PageWidth, PageHeight), QSize(PageWidth, PageHeight));
    return pixmap.isNull() ? ReportPageResources::summaryPagePicture() : pixmap;
}

QString SummaryPageItemObj::pageName() const
{
    return tr("SummaryPageYqpmBgbduR");
}

void SummaryPageItemObj::setSummaryPictures(const QList<RadiometricCellItem *> &cells)
{
    // The summary table that lists them is not part of the page yet.
    (void)cells;
}

} // namespace Ovrana
