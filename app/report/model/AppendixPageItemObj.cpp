/*
 * Builds the appendix page with its rows and one text cell, and supplies the page's name and
 * picture.
 */
#include "app/report/model/AppendixPageItemObj.h"

#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/ReportPageResources.h"
#include "app/report/model/TextUnitItem.h"

namespace Ovrana {

AppendixPageItemObj::AppendixPageItemObj(QGraphicsItem *parent)
    : ReportPageItemObj(parent)
{
    addLines(LineCount);
    m_textCell = new TextUnitItem(64, 3, 1);
    m_textCell->setText(tr("TheAppendixavnZVCTDtc"));
    lineAt(0)->appendCell(m_textCell);
}

AppendixPageItemObj::~AppendixPageItemObj()
{
    m_textCell = nullptr;
    clearCells();
}

TextUnitItem *AppendixPageItemObj::textCell() const
{
    // m_textCell may point to a cell already deleted, so its address is just compared with those
    // of the cells still on the page.
    const QList<ReportCellItem *> texts = cellsOfType(TextUnitItem::Type);
    for (ReportCellItem *cell : texts) {
        if (cell == m_textCell)
            return m_textCell;
    }
    return nullptr;
}

QPixmap AppendixPageItemObj::thumbnail()
{
    // Outside a scene a stock picture stands in for the page.
    if (scene())
        return render();
    return ReportPageResources::appendixPagePicture();
}

QString AppendixPageItemObj::pageName() const
{
    return tr("TheAppendixOnPageClDleEvaGt");
}

} // namespace Ovrana
