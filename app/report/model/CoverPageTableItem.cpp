/*
 * Builds a table of four rows and two columns for the cover page, with a label and a preset value
 * in each row, and writes its layout and texts to a stream. Label and value are paired by row
 * index alone, so the two lists in the constructor must keep the same order.
 */
#include "app/report/model/CoverPageTableItem.h"

#include "app/report/editor/CoverPageTableConfigUI.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDate>

namespace Ovrana {

CoverPageTableItem::CoverPageTableItem(int width, QGraphicsItem *parent)
    : TableUnitItem(width, RowCount, 2, 0, parent)
{
    setTitleVisible(false);
    const QString labels[RowCount] = {
        QCoreApplication::translate("QObject", "CUSTOMER/SITE: "),
        QCoreApplication::translate("QObject", "ADDRESS: "),
        QCoreApplication::translate("QObject", "THERMOGRAPHY DATA: "),
        QCoreApplication::translate("QObject", "THERMOGRAPHER: "),
    };
    const QString values[RowCount] = {
        QCoreApplication::translate("QObject", "[CUSTOMER/SITE]"),
        QCoreApplication::translate("QObject", "[ADDRESS]"),
        QDate::currentDate().toString(Qt::ISODate),
        QCoreApplication::translate("QObject", "[THERMOGRAPHER]"),
    };
    for (int row = 0; row < RowCount; ++row) {
        setCellData(row, 0, labels[row], DisplayTextRole);
        setCellData(row, 0, 2, AlignmentRole);
        setCellData(row, 1, values[row], DisplayTextRole);
        // Only the value column is made selectable here; the labels don't get this role.
        setCellData(row, 1, true, SelectableRole);
    }
    setConfigUI(new CoverPageTableConfigUI(this));
}

CoverPageTableItem::~CoverPageTableItem() = default;

void CoverPageTableItem::save(QDataStream &stream)
{
    // The counts go ahead of the texts, which follow row by row: label 0, value 0, label 1 and so
    // on, eight strings for the 4 by 2 table.
    stream << qint32(textAlignment()) << qint32(rowCount()) << qint32(columnCount()) << maximumGridSize()
           << minimumGridSize() << entityGeometry().size();
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < columnCount(); ++column)
            stream << cellData(row, column, FullTextRole);
    }
}

void CoverPageTableItem::load(QDataStream &stream)
{
    Q_UNUSED(stream);
}

void CoverPageTableItem::update(ISubject<RadiometricCellItem> *subject)
{
    Q_UNUSED(subject);
}

} // namespace Ovrana
