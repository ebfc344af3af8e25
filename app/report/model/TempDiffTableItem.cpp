/*
 * Shows four condition classes with the temperature range of each, worked out from a list of
 * levels in degrees Celsius. The levels come from the linked picture, from setCriteria or from a
 * stream; each route stores them in m_criteria and then has fillRanges write the second row in the
 * unit held by m_tempUnit. When a picture has no levels to give, the previous ones stay in use.
 */
#include "app/report/model/TempDiffTableItem.h"

#include "app/report/editor/TempDiffTableConfigUI.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/ReportPageItemObj.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/util/LocaleText.h"
#include "senv/svc/util/UnitConversion.h"

#include <QCoreApplication>
#include <QDataStream>

namespace Ovrana {

TempDiffTableItem::TempDiffTableItem(int width, int nodeFlags, QGraphicsItem *parent)
    : TableUnitItem(width, 2, 4, nodeFlags, parent)
    , m_tempUnit(InternationalSetting().tempUnit())
{
    setConfigUI(new TempDiffTableConfigUI(this));
    // Minimum and maximum height are both 3, one unit for the title and one for each of the two
    // rows, so the limits differ in width alone.
    setMinimumGridSize(32, 3);
    setMaximumGridSize(64, 3);
    setTitleText(QCoreApplication::translate("QObject", "JudgmentCriteriaBaseFlqxOnUs"));
    // The array holds untranslated keys; they are looked up below under the same context they are
    // marked with.
    static const char *const classes[] = {
        QT_TRANSLATE_NOOP("QObject", "Normal"),
        QT_TRANSLATE_NOOP("QObject", "HptgpJnWnyOXlBZPJn"),
        QT_TRANSLATE_NOOP("QObject", "LaterMaintenancepfvmbppjiS"),
        QT_TRANSLATE_NOOP("QObject", "ImmediateRepairRRoAwceNnk"),
    };
    for (int column = 0; column < 4; ++column)
        setCellData(0, column, QCoreApplication::translate("QObject", classes[column]), DisplayTextRole);
    takeLevelsFromPicture();
    fillRanges();
}

TempDiffTableItem::~TempDiffTableItem() = default;

void TempDiffTableItem::setCriteria(const QList<double> &criteria)
{
    // criteria() hands out the list itself, so a caller may edit it in place and pass it back.
    // Then there is nothing to copy, but the texts must still be rewritten.
    if (!criteria.isSharedWith(m_criteria))
        m_criteria = criteria;
    fillRanges();
}

void TempDiffTableItem::takeLevelsFromPicture()
{
    RadiometricCellItem *cell = linkedPic();
    if (!cell || !cell->isTypeOf(RadiometricCellItem::Type))
        return;
    QList<double> levels;
    // Not loaded yet: the cell reports again once the picture is there.
    if (!cell->measureParameterValues(levels) || levels.isEmpty())
        return;
    if (levels != m_criteria)
        m_criteria = levels;
}

void TempDiffTableItem::fillRanges()
{
    // Entries 1 to 3 are shown; a shorter list comes only from a damaged
    // stream and leaves the row as it is.
    if (m_criteria.size() < 4)
        return;
    // In Celsius the levels 0, 10, 20, 30, 50 give "<10.0", "10.0 - 20.0", "20.0 - 30.0" and
    // ">30.0", with the locale's number format. The conversion's last argument is true for these
    // differences; TempResTableItem passes false for temperatures.
    QString text[3];
    for (int i = 0; i < 3; ++i)
        text[i] = localeDoubleText(
            convertTemperature(m_criteria.at(i + 1), InternationalSetting::Celsius, m_tempUnit, true), 'f', 1);
    setCellData(1, 0, QStringLiteral("<%1").arg(text[0]), DisplayTextRole);
    setCellData(1, 1, QStringLiteral("%1 - %2").arg(text[0], text[1]), DisplayTextRole);
    setCellData(1, 2, QStringLiteral("%1 - %2").arg(text[1], text[2]), DisplayTextRole);
    setCellData(1, 3, QStringLiteral(">%1").arg(text[2]), DisplayTextRole);
}

void TempDiffTableItem::onTempUnitChanged(int previous, int current)
{
    Q_UNUSED(previous);
    if (current == m_tempUnit)
        return;
    // m_criteria stays in Celsius, so switching units back and forth only rewrites texts and adds
    // no rounding error.
    m_tempUnit = current;
    fillRanges();
}

void TempDiffTableItem::setLinkedPic(RadiometricCellItem *cell)
{
    // Observing anything but a radiometric cell would corrupt its subject list.
    if (cell && !cell->isTypeOf(RadiometricCellItem::Type))
        return;
    // The link has to be set first, because takeLevelsFromPicture reads linkedPic(). After
    // unlinking, the old levels stay.
    TableUnitItem::setLinkedPic(cell);
    takeLevelsFromPicture();
    fillRanges();
}

void TempDiffTableItem::update(ISubject<RadiometricCellItem> *subject)
{
    Q_UNUSED(subject);
    takeLevelsFromPicture();
    fillRanges();
}

void TempDiffTableItem::subjectDestroyed(ISubject<RadiometricCellItem> *subject)
{
    // The last levels and texts stay.
    TableUnitItem::subjectDestroyed(subject);
}

QList<double> TempDiffTableItem::readCriteria(QDataStream &stream)
{
    QList<double> values;
    quint32 count = 0;
    stream >> count;
    for (quint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        double value = 0;
        stream >> value;
        if (stream.status() != QDataStream::Ok)
            break;
        values.append(value);
    }
    // A partial list is not handed out: a count of 5 with data for three values ends empty. A
    // stored count of 0 is empty too, so callers tell the two apart by the stream status.
    if (stream.status() != QDataStream::Ok)
        values.clear();
    return values;
}

void TempDiffTableItem::save(QDataStream &stream)
{
    // Not the layout of writeHead: only the size is stored, not the position, and the levels stand
    // before the link. load must read in this order.
    stream << qint32(textAlignment()) << qint32(rowCount()) << qint32(columnCount()) << maximumGridSize()
           << minimumGridSize() << entityGeometry().size() << m_criteria;
    writeLink(stream);
}

void TempDiffTableItem::load(QDataStream &stream)
{
    qint32 alignment = 0, rows = 0, columns = 0, linkRow = -1, linkIndex = -1;
    QSize maximum, minimum;
    QSizeF size;
    stream >> alignment >> rows >> columns >> maximum >> minimum >> size;
    const QList<double> criteria = readCriteria(stream);
    stream >> linkRow >> linkIndex;
    // Nothing has been applied up to here, so a damaged payload leaves the table as it was.
    if (stream.status() != QDataStream::Ok)
        return;
    setTextAlignment(alignment);
    setRowCount(rows);
    // The limits come before applyStoredRect, which bounds the width by them.
    setMaximumGridSize(maximum.width(), maximum.height());
    setMinimumGridSize(minimum.width(), minimum.height());
    QRectF rect = entityGeometry();
    rect.setSize(size);
    applyStoredRect(rect);
    if (criteria != m_criteria)
        m_criteria = criteria;
    fillRanges();
    // The stored levels are already shown at this point, so the table has its ranges even if the
    // picture cannot supply any.
    if (linkRow != -1 && linkIndex != -1)
        restoreLink(linkRow, linkIndex);
}

} // namespace Ovrana
