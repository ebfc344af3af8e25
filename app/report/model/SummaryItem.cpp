/*
 * Fills a table with a header row and one row per picture, and carries the typed remarks over from
 * one filling to the next. setPictures() first collects the remarks under the old row order, then
 * sets the new order, fits the row count and writes the rows again. m_rowPictures ties row i + 1
 * to a picture key, and m_remarks holds the text under that key, so a remark can outlive its row.
 */
#include "app/report/model/SummaryItem.h"

#include "app/report/editor/SummaryItemConfigUI.h"
#include "app/report/model/RadiometricCellItem.h"
#include "senv/svc/util/DateTimeText.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDateTime>

#include <algorithm>
#include <cstdint>

namespace Ovrana {

SummaryItem::SummaryItem(QGraphicsItem *parent)
    : TableUnitItem(Width, 1, ColumnCount, 0, parent)
{
    setConfigUI(new SummaryItemConfigUI(this));
    writeHeader();
}

SummaryItem::~SummaryItem() = default;

void SummaryItem::writeHeader()
{
    setTitleVisible(false);
    static const char *const keys[ColumnCount] = {
        QT_TRANSLATE_NOOP("QObject", "TheFileName"),
        QT_TRANSLATE_NOOP("QObject", "Date"),
        QT_TRANSLATE_NOOP("QObject", "Time"),
        QT_TRANSLATE_NOOP("QObject", "Remark"),
    };
    for (int column = 0; column < ColumnCount; ++column)
        setCellData(0, column, QCoreApplication::translate("QObject", keys[column]), DisplayTextRole);
}

void SummaryItem::setPictures(const std::vector<RadiometricCellItem *> &all)
{
    std::vector<RadiometricCellItem *> cells;
    for (RadiometricCellItem *cell : all) {
        if (cell && cell->hasPicture())
            cells.push_back(cell);
    }
    // Has to come before m_rowPictures is cleared and rows are removed: the remarks still sit in
    // the cells, and the old list alone tells whose they are.
    keepRowRemarks();
    m_rowPictures.clear();
    std::map<int, int> rowsOfPicture;
    for (RadiometricCellItem *cell : cells) {
        const int takedId = cell->pictureTakedId();
        // Counts repeats of one picture from 0: ids 7, 9, 7 give the keys (7,0), (9,0), (7,1), so
        // two rows of the same picture keep separate remarks.
        m_rowPictures.emplace_back(takedId, rowsOfPicture[takedId]++);
    }
    writeHeader();
    // The extra row is the header: three pictures need four rows, none needs one.
    const int wanted = int(cells.size()) + 1;
    if (wanted > rowCount())
        appendRows(wanted - rowCount());
    else if (wanted < rowCount())
        removeLastRows(rowCount() - wanted);
    for (int i = 0; i < int(cells.size()); ++i) {
        RadiometricCellItem *cell = cells[size_t(i)];
        const QString name = cell->pictureName();
        std::int64_t time = 0;
        if (!cell->shootTime(time))
            time = 0;
        QString date;
        QString clock;
        if (time == 0 || time == -1 || time == UnknownShootTime) {
            date = clock = QCoreApplication::translate("QObject", "Unknown");
        } else {
            // The cast keeps the low 32 bits and reads them as unsigned, so a time held as a
            // negative 32-bit number becomes one past the signed limit: -2147483648 turns into
            // 2147483648.
            const QDateTime local = QDateTime::fromSecsSinceEpoch(qint64(quint32(time)));
            date = local.toString(QStringLiteral("yyyy-MM-dd"));
            clock = local.toString(QStringLiteral("hh:mm:ss"));
        }
        setCellData(i + 1, DateColumn, date, DisplayTextRole);
        setCellData(i + 1, TimeColumn, clock, DisplayTextRole);
        setCellData(i + 1, NameColumn, name, DisplayTextRole);
        // Written even when there is no remark, since the cell may still show the text of the
        // picture that had this row before.
        const auto remark = m_remarks.find(m_rowPictures[size_t(i)]);
        setCellData(i + 1, RemarkColumn, remark == m_remarks.end() ? QString() : remark->second, DisplayTextRole);
    }
    for (int row = 1; row < rowCount(); ++row)
        setCellData(row, RemarkColumn, true, SelectableRole);
}

void SummaryItem::keepRowRemarks()
{
    // The panel writes a remark into its cell; the row tells whose it is.
    const int rows = std::min(rowCount() - 1, int(m_rowPictures.size()));
    // The smaller of the two counts bounds both the cells and the list; on the first filling the
    // list is empty and nothing is read. An emptied cell erases its entry, so a remark the user
    // deleted does not return.
    for (int i = 0; i < rows; ++i) {
        const QString remark = cellData(i + 1, RemarkColumn, FullTextRole).toString();
        if (remark.isEmpty())
            m_remarks.erase(m_rowPictures[size_t(i)]);
        else
            m_remarks[m_rowPictures[size_t(i)]] = remark;
    }
}

void SummaryItem::save(QDataStream &stream)
{
    stream << qint32(textAlignment()) << qint32(rowCount()) << qint32(columnCount()) << maximumGridSize()
           << minimumGridSize() << entityGeometry().size();
}

void SummaryItem::load(QDataStream &stream)
{
    Q_UNUSED(stream);
}

void SummaryItem::setLinkedPic(RadiometricCellItem *cell)
{
    Q_UNUSED(cell);
}

void SummaryItem::update(ISubject<RadiometricCellItem> *subject)
{
    Q_UNUSED(subject);
}

} // namespace Ovrana
