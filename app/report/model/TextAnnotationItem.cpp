/*
 * Keeps a one-cell table filled with the text remark of its linked picture. Linking a cell, a
 * notice from it and its destruction each end in refreshText(), which asks the current link anew.
 * save() and load() carry the layout and the link but not the remark.
 */
#include "app/report/model/TextAnnotationItem.h"

#include "app/report/editor/TextAnnotationConfigUI.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/ReportPageItemObj.h"

#include <QCoreApplication>
#include <QDataStream>

namespace Ovrana {

TextAnnotationItem::TextAnnotationItem(QGraphicsItem *parent)
    : TableUnitItem(1, 1, parent)
{
    setConfigUI(new TextAnnotationConfigUI(this));
    setTitleText(QCoreApplication::translate("QObject", "TheTextRemarksMRIZhdaCec"));
    setCellData(0, 0, false, SelectableRole);
    setCellData(0, 0, true, WrapRole);
    refreshText();
}

TextAnnotationItem::~TextAnnotationItem() = default;

QString TextAnnotationItem::remark() const
{
    return cellData(0, 0, FullTextRole).toString();
}

void TextAnnotationItem::refreshText()
{
    QString text;
    RadiometricCellItem *cell = linkedPic();
    // A picture whose data are still missing answers later through update().
    if (cell && cell->isTypeOf(RadiometricCellItem::Type))
        cell->textRemark(text);
    // Written even when no picture answered, so that an earlier picture's remark does not stay in
    // the cell.
    setCellData(0, 0, text, DisplayTextRole);
}

void TextAnnotationItem::setLinkedPic(RadiometricCellItem *cell)
{
    if (!cell || !cell->isTypeOf(RadiometricCellItem::Type))
        return;
    // The link must stand before the refresh, which reads linkedPic().
    replaceLink(cell);
    refreshText();
}

void TextAnnotationItem::update(ISubject<RadiometricCellItem> *subject)
{
    Q_UNUSED(subject);
    refreshText();
}

void TextAnnotationItem::subjectDestroyed(ISubject<RadiometricCellItem> *subject)
{
    // The base handles the lost subject first; the refresh after it looks at the link again.
    TableUnitItem::subjectDestroyed(subject);
    refreshText();
}

void TextAnnotationItem::save(QDataStream &stream)
{
    if (!pageObj()) {
        qWarning("pageObj is nullptr");
        return;
    }
    // load() reads the values in this order, with the link's row and index last.
    stream << qint32(textAlignment()) << qint32(rowCount()) << qint32(columnCount()) << maximumGridSize()
           << minimumGridSize() << entityGeometry();
    writeLink(stream);
}

void TextAnnotationItem::load(QDataStream &stream)
{
    auto *page = qobject_cast<ReportPageItemObj *>(pageObj());
    if (!page) {
        qWarning("pageObj is nullptr");
        return;
    }
    qint32 alignment = 0, rows = 0, columns = 0, linkRow = -1, linkIndex = -1;
    QSize maximum, minimum;
    QRectF rect;
    stream >> alignment >> rows >> columns >> maximum >> minimum >> rect >> linkRow >> linkIndex;
    // Nothing is applied until everything has been read, so a short stream leaves the item as it
    // was.
    if (stream.status() != QDataStream::Ok)
        return;
    if (linkRow != -1 && linkIndex != -1) {
        restoreLink(linkRow, linkIndex);
        // A link to a missing or foreign cell applies nothing else.
        if (!linkedPic() || static_cast<ReportCellItem *>(linkedPic()) != page->cellAt(linkRow, linkIndex))
            return;
    }
    // The column count is read only to keep the stream in step.
    setTextAlignment(alignment);
    setRowCount(rows);
    setMaximumGridSize(maximum.width(), maximum.height());
    setMinimumGridSize(minimum.width(), minimum.height());
    applyStoredRect(rect);
}

} // namespace Ovrana
