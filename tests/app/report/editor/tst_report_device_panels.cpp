// Panels of the device and instrument information cells: filling without
// writing back, item boxes, value editing, alignment and relinking.
#include "app/report/editor/AlignSettingWidget.h"
#include "app/report/editor/ConfigUiContentWidget.h"
#include "app/report/editor/DeviceInfoConfigUI.h"
#include "app/report/editor/DeviceInfoWgt.h"
#include "app/report/editor/InstrumentInfoConfigUI.h"
#include "app/report/editor/InstrumentInfoWgt.h"
#include "app/report/editor/RelatedPicSelectWidget.h"
#include "app/report/editor/UnitCellWidget.h"
#include "app/report/editor/WidthAndHeightSettingWidget.h"
#include "app/report/model/TableGrid.h"
#include "tests/app/control/takedMaterial/TakedTestServer.h"
#include "tests/app/report/model/DeviceCellFixtures.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

using namespace Ovrana;
using namespace deviceCells;

namespace {

// Checks that the device and instrument panels and the table cells they configure stay in step.
// The tests take both cells from a DevicePage and hand a cell's panel to a ConfigUiContentWidget:
// setConfigUI builds the panel's widgets, and setConfigUI(nullptr) releases them again. Changes
// enter through box clicks, emitted signals, pressed grid cells or direct slot calls, and are read
// back from the table's texts, visibility map, alignment and linked picture. The last test gives
// each panel the other kind of cell, which it must leave untouched.
QList<bool> boxStates(ItemStateCheckList *list)
{
    QList<bool> states;
    for (QAbstractButton *box : list->buttonGroup()->buttons())
        states << box->isChecked();
    return states;
}

// Finds where the value of a key is now. Visible items fill the table without gaps, two to a row,
// so hiding one moves all later ones forward. Key 10 with keys 0 and 3 hidden has 8 visible keys
// before it, so its value is in row 4, column 1. The key itself must be visible; for a hidden one
// the result is the value of the item that took its place.
QString valueOf(const DeviceInfoItem &device, int key)
{
    // The layout number of a key is the count of visible keys before it.
    int n = 0;
    // A key missing from the map reads as false and so counts as hidden.
    for (int k = 0; k < key; ++k)
        n += device.rowVisibleMap().value(k) ? 1 : 0;
    // Titles are in columns 0 and 2 and values in columns 1 and 3, so an even layout number reads
    // column 1 and an odd one column 3.
    return device.cellData(n / 2, n % 2 ? 3 : 1, TableUnitItem::FullTextRole).toString();
}

} // namespace

class TestReportDevicePanels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A failure in initTestCase keeps the other tests from running, so nothing goes on with a
        // directory that could not be created.
        QVERIFY(m_config.isValid());
        // On Linux this variable is the base of the user's configuration. It is set before the
        // first test, pointing to a temporary directory, to keep the tests away from the user's
        // own settings.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    }

    void deviceFormAndFilling()
    {
        DevicePage fixture;
        fixture.linkPictures();
        // Two hidden items and a changed alignment put the cell in a state that differs from the
        // defaults, so a panel that showed only its own defaults would fail below.
        fixture.device->setRowVisible(2, false);
        fixture.device->setRowVisible(5, false);
        fixture.device->setTextAlignment(2);
        // These copies are taken before the panel is requested and are compared once it has been
        // filled.
        const QStringList texts = tableTexts(*fixture.device);
        const QMap<int, bool> visible = fixture.device->rowVisibleMap();

        auto *panel = static_cast<DeviceInfoConfigUI *>(fixture.device->configUI());
        ConfigUiContentWidget container;
        container.setConfigUI(panel);
        QCOMPARE(container.objectName(), QStringLiteral("DeviceInfoConfigUI"));
        QCOMPARE(container.size(), QSize(455, 534));
        QCOMPARE(container.windowTitle(), QStringLiteral("DeviceInfoConfigUI"));
        for (const char *name : {"pTitleLabel", "widthAndHeightWgt", "relatedSelector", "alignSettingWgt", "deviceWgt",
                                 "unitCellWgt"})
            QVERIFY2(container.findChild<QWidget *>(QLatin1String(name)), name);
        DeviceInfoWgt *boxes = panel->deviceWidget();
        QCOMPARE(boxes->buttonGroup()->buttons().size(), 14);
        // A button group is exclusive by default, which would allow one ticked box at a time; here
        // any number of items may be shown together.
        QVERIFY(!boxes->buttonGroup()->exclusive());
        QCOMPARE(boxes->box(10)->text(), DeviceInfoItem::itemTitle(10));
        QList<bool> expected;
        for (int key = 0; key < 14; ++key)
            expected << (key != 2 && key != 5);
        QCOMPARE(boxStates(boxes), expected);
        // The panel opens on the boxes, and the value editor stays hidden until a value cell is
        // pressed. isHidden is used because the container is never shown, so isVisible would be
        // false for every child.
        QVERIFY(panel->unitCellWidget()->isHidden());
        QVERIFY(!boxes->isHidden());
        QCOMPARE(panel->sizeWidget()->item(), fixture.device);
        // The checked button's id goes through alignmentOfId before the comparison, so the test
        // does not depend on how the buttons are numbered.
        QCOMPARE(AlignSettingWidget::alignmentOfId(panel->alignSettingWidget()->buttonGroup()->checkedId()), 2);
        RelatedPicSelectWidget *selector = panel->picSelectWidget();
        QCOMPARE(selector->count(), 2);
        // Both pictures on the page are offered, and the one the table is linked to is
        // preselected.
        QCOMPARE(selector->currentData().value<RadiometricCellItem *>(), fixture.first);
        // Filling wrote nothing back.
        QCOMPARE(tableTexts(*fixture.device), texts);
        QCOMPARE(fixture.device->rowVisibleMap(), visible);
        QCOMPARE(fixture.device->textAlignment(), 2);

        // The alignment buttons reach the table.
        emit panel->alignSettingWidget()->signalAlignmentChanged(4);
        QCOMPARE(fixture.device->textAlignment(), 4);
        container.setConfigUI(nullptr);
        QVERIFY(!panel->deviceWidget());
    }

    void deviceBoxesShowAndHide()
    {
        DevicePage fixture;
        fixture.linkPictures();
        auto *panel = static_cast<DeviceInfoConfigUI *>(fixture.device->configUI());
        ConfigUiContentWidget container;
        container.setConfigUI(panel);
        const QStringList all = tableTexts(*fixture.device);
        // The 14 items fill 7 rows. Without key 10, key 11 moves from row 5, column 2 to column 0
        // of that row, key 12 follows to row 5, column 2, and key 13 to row 6, column 0. That
        // leaves row 6, column 2 empty.
        panel->deviceWidget()->box(10)->click();
        QVERIFY(!fixture.device->rowVisibleMap().value(10));
        // Humidity's place now holds the ambient temperature.
        QCOMPARE(fixture.device->cellData(5, 0, 6).toString(), DeviceInfoItem::itemTitle(11));
        QCOMPARE(fixture.device->cellData(6, 2, 6).toString(), QString());
        panel->deviceWidget()->box(10)->click();
        QVERIFY(fixture.device->rowVisibleMap().value(10));
        // All texts come back, values included, so hiding an item does not discard what it holds.
        QCOMPARE(tableTexts(*fixture.device), all);
        container.setConfigUI(nullptr);
    }

    void deviceValueEditing()
    {
        DevicePage fixture;
        fixture.linkPictures();
        DeviceInfoItem *device = fixture.device;
        // Longer than its column: the table shows all of it, wrapped.
        const QString long_ = QStringLiteral("Relative humidity measured at the transformer hall entrance: 55 %");
        device->setItemValue(10, long_);
        QCOMPARE(device->cellData(5, 1, TableUnitItem::DisplayTextRole).toString(), long_);
        auto *panel = static_cast<DeviceInfoConfigUI *>(device->configUI());
        ConfigUiContentWidget container;
        container.setConfigUI(panel);
        UnitCellWidget *editor = panel->unitCellWidget();

        // A title cell changes nothing.
        panel->onTableCellSelected(5, 0);
        panel->onTableCellSelected(5, 2);
        QVERIFY(editor->isHidden());
        QVERIFY(!panel->deviceWidget()->isHidden());
        // The position (-1, -1) stands for no cell being edited.
        QCOMPARE(editor->cellPosition(), QPoint(-1, -1));

        device->setSelected(true);
        // The press goes through the table item and not through the panel's slot, so the way from
        // the grid to the panel is covered too.
        device->onCellPressed(device->grid()->cellAt(5, 1));
        QVERIFY(!editor->isHidden());
        QVERIFY(panel->deviceWidget()->isHidden());
        QVERIFY(panel->picSelectWidget()->isHidden());
        QCOMPARE(editor->findChild<QLabel *>(QStringLiteral("unitTitle"))->text(), DeviceInfoItem::itemTitle(10));
        // The whole value, not the cut one.
        QCOMPARE(editor->text(), long_);
        // The point carries the row as x and the column as y.
        QCOMPARE(editor->cellPosition(), QPoint(5, 1));
        // Finished unchanged, the whole value stays.
        emit editor->signalEditFinished(editor->text());
        // The editor's text is written to the item on every finish, so an editor filled with
        // shortened text would cut the stored value here.
        QCOMPARE(device->item(10).second, long_);

        emit editor->signalEditFinished(QStringLiteral("61 %"));
        QCOMPARE(device->cellData(5, 1, 6).toString(), QStringLiteral("61 %"));
        QCOMPARE(device->item(10).second, QStringLiteral("61 %"));
        // The value stays with its item when others are hidden or shown.
        device->setRowVisible(0, false);
        device->setRowVisible(3, false);
        QCOMPARE(valueOf(*device, 10), QStringLiteral("61 %"));
        QCOMPARE(device->cellData(4, 1, 6).toString(), QStringLiteral("61 %"));
        device->setRowVisible(0, true);
        device->setRowVisible(3, true);
        QCOMPARE(device->cellData(5, 1, 6).toString(), QStringLiteral("61 %"));
        // Row 4, column 1 belongs to key 8 again, whose value is empty here. No copy of the moved
        // value may stay behind.
        QCOMPARE(device->cellData(4, 1, 6).toString(), QString());

        // A right-hand value cell: layout number 2 x row + 1.
        device->onCellPressed(device->grid()->cellAt(0, 3));
        // Pressing another value cell while the editor is open moves the editor there, so the next
        // finished text must go to item 1 and no longer to item 10.
        QCOMPARE(editor->findChild<QLabel *>(QStringLiteral("unitTitle"))->text(), DeviceInfoItem::itemTitle(1));
        emit editor->signalEditFinished(QStringLiteral("09:30"));
        QCOMPARE(device->item(1).second, QStringLiteral("09:30"));

        // Built again: the boxes and the selector, not the editor.
        container.setConfigUI(nullptr);
        container.setConfigUI(panel);
        // The widgets are read through the accessors again, because the editor pointer above
        // belongs to the first build.
        QVERIFY(panel->unitCellWidget()->isHidden());
        QVERIFY(!panel->deviceWidget()->isHidden());
        QVERIFY(!panel->picSelectWidget()->isHidden());
        container.setConfigUI(nullptr);
    }

    void relinkThroughSelector()
    {
        DevicePage fixture;
        fixture.linkPictures();
        ConfigUiContentWidget container;
        auto *devicePanel = static_cast<DeviceInfoConfigUI *>(fixture.device->configUI());
        container.setConfigUI(devicePanel);
        RelatedPicSelectWidget *selector = devicePanel->picSelectWidget();
        const int other = selector->findData(RelatedPicSelectWidget::cellData(fixture.second));
        QVERIFY(other >= 0);
        emit selector->signalPicSelected(other);
        QCOMPARE(fixture.device->linkedPic(), fixture.second);
        // Item 3 shows the second picture's file name, so the table was refilled and not merely
        // relinked.
        QCOMPARE(fixture.device->item(3).second, QStringLiteral("IR_0002.jpg"));
        // Choosing a picture in the panel also makes it the page's current one.
        QCOMPARE(fixture.page->currentRadiometricCell(), fixture.second);
        // An index without a cell changes nothing.
        emit selector->signalPicSelected(7);
        QCOMPARE(fixture.device->linkedPic(), fixture.second);

        auto *instrumentPanel = static_cast<InstrumentInfoConfigUI *>(fixture.instrument->configUI());
        // One panel replaces another here without a setConfigUI(nullptr) in between.
        container.setConfigUI(instrumentPanel);
        selector = instrumentPanel->picSelectWidget();
        // The instrument table still has the first picture: relinking the device table does not
        // carry over to other cells of the page.
        QCOMPARE(selector->currentData().value<RadiometricCellItem *>(), fixture.first);
        emit selector->signalPicSelected(selector->findData(RelatedPicSelectWidget::cellData(fixture.second)));
        QCOMPARE(fixture.instrument->linkedPic(), fixture.second);
        QCOMPARE(tableTexts(*fixture.instrument),
                 (QStringList{InstrumentInfoItem::itemTitle(0) + QStringLiteral("|TX-640"),
                              InstrumentInfoItem::itemTitle(1) + QStringLiteral("|345678901"),
                              InstrumentInfoItem::itemTitle(2) + QStringLiteral("|2023-11-14 22:13:20")}));
        container.setConfigUI(nullptr);

        // Without a page nothing is relinked.
        instrumentPanel->setPage(nullptr);
        container.setConfigUI(instrumentPanel);
        QCOMPARE(instrumentPanel->picSelectWidget()->count(), 0);
        instrumentPanel->onRelatedPicChanged(0);
        QCOMPARE(fixture.instrument->linkedPic(), fixture.second);
        container.setConfigUI(nullptr);
    }

    void instrumentForm()
    {
        DevicePage fixture;
        fixture.linkPictures();
        fixture.instrument->setRowVisible(0, false);
        const QStringList texts = tableTexts(*fixture.instrument);
        auto *panel = static_cast<InstrumentInfoConfigUI *>(fixture.instrument->configUI());
        ConfigUiContentWidget container;
        container.setConfigUI(panel);
        QCOMPARE(container.objectName(), QStringLiteral("InstrumentInfoConfigUI"));
        QCOMPARE(container.size(), QSize(400, 643));
        QCOMPARE(container.windowTitle(), QStringLiteral("InstrumentInfoConfigUI"));
        QVERIFY(container.findChild<InstrumentInfoWgt *>(QStringLiteral("instrumentInfoWgt")));
        // Unlike the device panel, this one has no value editor, which is why selecting a grid
        // cell has no effect at the end of this test.
        QVERIFY(!container.findChild<UnitCellWidget *>());
        InstrumentInfoWgt *boxes = panel->instrumentWidget();
        QCOMPARE(boxStates(boxes), (QList<bool>{false, true, true}));
        QCOMPARE(boxes->box(2)->text(), InstrumentInfoItem::itemTitle(2));
        QCOMPARE(tableTexts(*fixture.instrument), texts);

        // Row 0 was hidden before the build, so hiding row 1 leaves the last row alone.
        boxes->box(1)->click();
        QCOMPARE(tableTexts(*fixture.instrument), QStringList{texts.last()});
        // Ticking both boxes again restores all three rows, and the model row returns with its
        // value.
        boxes->box(0)->click();
        boxes->box(1)->click();
        QCOMPARE(fixture.instrument->rowCount(), 3);
        QCOMPARE(tableTexts(*fixture.instrument).first(), InstrumentInfoItem::itemTitle(0) + QStringLiteral("|Model Y"));
        emit panel->alignSettingWidget()->signalAlignmentChanged(4);
        QCOMPARE(fixture.instrument->textAlignment(), 4);
        // A click on a grid cell does nothing here.
        panel->onTableCellSelected(0, 1);
        container.setConfigUI(nullptr);
    }

    void panelOnAnotherKind()
    {
        DevicePage fixture;
        fixture.linkPictures();
        const QStringList instrumentTexts = tableTexts(*fixture.instrument);
        const QStringList deviceTexts = tableTexts(*fixture.device);
        // Constructed directly on the wrong kind of cell, since configUI would give the matching
        // panel. The test owns this panel and takes it out of the container before it goes out of
        // scope.
        DeviceInfoConfigUI devicePanel(fixture.instrument);
        devicePanel.setPage(fixture.page);
        ConfigUiContentWidget container;
        container.setConfigUI(&devicePanel);
        // Nothing filled: every box ticked, no pictures offered.
        QCOMPARE(boxStates(devicePanel.deviceWidget()).count(true), 14);
        QCOMPARE(devicePanel.picSelectWidget()->count(), 0);
        // ignoreMessage covers a single message and fails the test if that message never comes. It
        // is therefore repeated before each of the three calls that must warn.
        QTest::ignoreMessage(QtWarningMsg, "deviceItem is nullptr");
        devicePanel.deviceWidget()->box(0)->click();
        QTest::ignoreMessage(QtWarningMsg, "deviceItem is nullptr");
        devicePanel.onTableCellSelected(0, 1);
        QCOMPARE(devicePanel.unitCellWidget()->cellPosition(), QPoint(-1, -1));
        QCOMPARE(devicePanel.unitCellWidget()->text(), QString());
        QTest::ignoreMessage(QtWarningMsg, "deviceItem is nullptr");
        devicePanel.onUnitCellEditFinished(QStringLiteral("x"));
        devicePanel.onAlignmentChanged(4);
        QCOMPARE(tableTexts(*fixture.instrument), instrumentTexts);
        // The alignment is still 1, so the 4 sent above did not reach the foreign cell.
        QCOMPARE(fixture.instrument->textAlignment(), 1);
        container.setConfigUI(nullptr);

        InstrumentInfoConfigUI instrumentPanel(fixture.device);
        instrumentPanel.setPage(fixture.page);
        container.setConfigUI(&instrumentPanel);
        // The reverse case: a box click and an alignment change in the instrument panel must leave
        // the device table as it was.
        instrumentPanel.instrumentWidget()->box(0)->click();
        instrumentPanel.onAlignmentChanged(4);
        QCOMPARE(tableTexts(*fixture.device), deviceTexts);
        QCOMPARE(fixture.device->textAlignment(), 1);
        container.setConfigUI(nullptr);
    }

private:
    // A member, so the directory lasts as long as the tests that use it; QTemporaryDir removes it
    // when the test object is destroyed.
    QTemporaryDir m_config;
};

// The test object is constructed before any application exists, and the returned value becomes the
// exit code of the process.
int main(int argc, char *argv[])
{
    TestReportDevicePanels test;
    return runTakedTestWithServer(argc, argv, &test);
}

#include "tst_report_device_panels.moc"
