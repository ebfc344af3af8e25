/*
 * Edits a device-information cell, either as a whole or one value at a time. buildPanel puts the
 * item boxes and the value editor into the frame supplied by the base class, fills them and then
 * connects them. A press on a value cell hides the boxes and the picture selector and opens the
 * editor, which carries the pressed position until the edit is finished and written back.
 */
#include "app/report/editor/DeviceInfoConfigUI.h"

#include "app/report/editor/DeviceInfoWgt.h"
#include "app/report/editor/RelatedPicSelectWidget.h"
#include "app/report/editor/UnitCellWidget.h"
#include "app/report/model/DeviceInfoItem.h"
#include "senv/svc/util/CodeTables.h"

#include <QVBoxLayout>

namespace Ovrana {

namespace {

// The form's window title, translated in the form's context.
[[maybe_unused]] const char *const FormTitle = QT_TRANSLATE_NOOP("DeviceInfoConfigUI", "DeviceInfoConfigUI");

} // namespace

DeviceInfoConfigUI::DeviceInfoConfigUI(ReportCellItem *cell)
    : LinkedTableConfigUI(cell, DeviceInfoItem::Type)
{
}

DeviceInfoItem *DeviceInfoConfigUI::deviceCell() const
{
    // The cast holds only as long as tableCell() yields nothing but cells of the type passed to
    // the base constructor.
    auto *device = static_cast<DeviceInfoItem *>(tableCell());
    if (!device)
        qWarning("deviceItem is nullptr");
    return device;
}

void DeviceInfoConfigUI::buildPanel(QWidget *container)
{
    if (!container)
        return;
    QVBoxLayout *main = buildFrame(container, "DeviceInfoConfigUI", QSize(455, 534),
                                   QT_TRANSLATE_NOOP("DeviceInfoConfigUI", "DeviceInformationUniCPdiJPSv"));
    m_deviceWidget = new DeviceInfoWgt(container);
    m_deviceWidget->setObjectName(QStringLiteral("deviceWgt"));
    main->addWidget(m_deviceWidget);
    m_unitCellWidget = new UnitCellWidget(container);
    m_unitCellWidget->setObjectName(QStringLiteral("unitCellWgt"));
    main->addWidget(m_unitCellWidget);
    closeFrame(main);

    // Filled before connecting, so filling never writes back into the cell.
    fillFrame();
    // Asks tableCell() directly, so building without a cell does not log the warning of
    // deviceCell(). With a cell the panel starts on the item boxes, the value editor hidden.
    if (auto *device = static_cast<DeviceInfoItem *>(tableCell())) {
        m_deviceWidget->setItemStates(device->rowVisibleMap());
        m_deviceWidget->show();
        m_unitCellWidget->hide();
    }
    connect(m_deviceWidget.data(), &DeviceInfoWgt::signalItemStateChanged, this,
            &DeviceInfoConfigUI::onButtonGrpToggled, Qt::UniqueConnection);
    connect(m_unitCellWidget.data(), &UnitCellWidget::signalEditFinished, this,
            &DeviceInfoConfigUI::onUnitCellEditFinished, Qt::UniqueConnection);
    connectFrame();
}

void DeviceInfoConfigUI::onTableCellSelected(int row, int column)
{
    // Values stand in columns 1 and 3, with the label one column to the left. A press in another
    // column leaves the panel as it is.
    if (column != 1 && column != 3)
        return;
    DeviceInfoItem *device = deviceCell();
    if (!device || !m_unitCellWidget)
        return;
    // The full texts: the shown ones may be cut to the column's width, and
    // the edit is written back whole.
    m_unitCellWidget->setLabelText(device->cellData(row, column - 1, TableUnitItem::FullTextRole).toString());
    m_unitCellWidget->setText(device->cellData(row, column, TableUnitItem::FullTextRole).toString());
    // The point holds the row in x and the column in y. A press on row 2, column 3 takes the label
    // from (2, 2), the text from (2, 3) and stores (2, 3), which onUnitCellEditFinished reads in
    // the same order.
    m_unitCellWidget->setCellPosition(QPoint(row, column));
    m_unitCellWidget->show();
    if (RelatedPicSelectWidget *selector = picSelectWidget())
        selector->hide();
    if (m_deviceWidget)
        m_deviceWidget->hide();
}

void DeviceInfoConfigUI::onButtonGrpToggled(int id, bool state)
{
    // The id is the key its box was given in DeviceInfoWgt, passed on unchanged.
    if (DeviceInfoItem *device = deviceCell())
        device->setRowVisible(id, state);
}

void DeviceInfoConfigUI::onUnitCellEditFinished(QString text)
{
    DeviceInfoItem *device = deviceCell();
    if (!device || !m_unitCellWidget)
        return;
    const QPoint position = m_unitCellWidget->cellPosition();
    const int index = pairIndex(position.x(), position.y());
    // A position that maps to no item is dropped before anything is written.
    if (index < 0)
        return;
    // The text goes to the grid cell and to the item's value; writing just one would let the two
    // differ.
    device->setCellData(position.x(), position.y(), text, TableUnitItem::DisplayTextRole);
    device->setItemValue(index, text);
}

DeviceInfoWgt *DeviceInfoConfigUI::deviceWidget() const
{
    return m_deviceWidget;
}

UnitCellWidget *DeviceInfoConfigUI::unitCellWidget() const
{
    return m_unitCellWidget;
}

} // namespace Ovrana
