/*
 * Holds one text in cell 0,0 of a one-cell table and streams it with alignment, grid limits and
 * size. Load reads the fields in the order save writes them, and applies them once the whole
 * record has arrived.
 */
#include "app/report/model/NoteItem.h"

#include "app/report/editor/NoteItemConfigUI.h"

#include <QCoreApplication>
#include <QDataStream>

namespace Ovrana {

NoteItem::NoteItem(QGraphicsItem *parent)
    : TableUnitItem(1, 1, parent)
{
    setConfigUI(new NoteItemConfigUI(this));
    setTitleText(QCoreApplication::translate("QObject", "AnnotationmbZXFoJNyH"));
    setCellData(0, 0, true, SelectableRole);
    setCellData(0, 0, true, WrapRole);
}

NoteItem::~NoteItem() = default;

QString NoteItem::note() const
{
    return cellData(0, 0, FullTextRole).toString();
}

void NoteItem::setNote(const QString &text)
{
    setCellData(0, 0, text, DisplayTextRole);
}

void NoteItem::update(ISubject<RadiometricCellItem> *subject)
{
    Q_UNUSED(subject);
}

void NoteItem::save(QDataStream &stream)
{
    stream << qint32(textAlignment()) << maximumGridSize() << minimumGridSize() << entityGeometry().size()
           << note();
}

void NoteItem::load(QDataStream &stream)
{
    qint32 alignment = 0;
    QSize maximum, minimum;
    QSizeF size;
    QString text;
    stream >> alignment >> maximum >> minimum >> size >> text;
    // A short record leaves the present note untouched.
    if (stream.status() != QDataStream::Ok)
        return;
    setTextAlignment(alignment);
    setMaximumGridSize(maximum.width(), maximum.height());
    setMinimumGridSize(minimum.width(), minimum.height());
    // Just the size is stored; the position is the one the cell has now.
    QRectF rect = entityGeometry();
    rect.setSize(size);
    applyStoredRect(rect);
    setNote(text);
}

} // namespace Ovrana
