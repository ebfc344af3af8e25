// The heat-picture chooser, the picture chooser widgets, the radiometric
// cell's panel and the picture and rule selectors of linked panels.
#include "app/control/collection/TakedCollection.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/report/editor/ChooseHotPicDialog.h"
#include "app/report/editor/ChoosePictureWgt.h"
#include "app/report/editor/ChoosePictureWgtWithLabel.h"
#include "app/report/editor/ConfigUiContentWidget.h"
#include "app/report/editor/PictureCoverWgt.h"
#include "app/report/editor/RadioMetricConfigUI.h"
#include "app/report/editor/RelatedPicDelegate.h"
#include "app/report/editor/RelatedPicSelectWidget.h"
#include "app/report/editor/RelatedTempRuleSelectWidget.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/RadiometricCellItem.h"
#include "platform/tesselcontrol/CCheckBox.h"
#include "platform/tesselcontrol/CComboBox.h"
#include "platform/tesselcontrol/CIconTextPushButton.h"
#include "platform/tesselcontrol/CSearchLine.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/util/FileChooser.h"
#include "tests/app/control/takedMaterial/TakedTestPicture.h"

#include <QApplication>
#include <QBuffer>
#include <QGraphicsScene>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Ovrana;

namespace {

// Encodes a picture of 40 by 30 pixels in memory, for use both as file content and as the bytes
// carried by a test picture.
QByteArray jpegBytes(const QColor &colour)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    image.save(&buffer, "JPG");
    return bytes;
}

// Opened pictures made from files: "plain" in the name makes a plain JPEG,
// anything else a camera picture. Every picture carries a JPEG.
struct PictureRegistry
{
    // Installs a maker that builds a TestPicture for whatever path is asked for, without reading
    // the file. The tests do not pass the registry on to a collection; they declare it ahead of
    // their collections, so that it exists before the first picture is added and goes after the
    // last collection.
    PictureRegistry()
    {
        registry = std::make_unique<MaterialTakedManager>();
        TakedPictureMakers makers;
        makers.createForPath = [](const std::string &path) -> TakedMaterial * {
            const QString name = QString::fromStdString(path);
            // The kind follows from the path alone: "IR_0004_plain.jpg" gives 4 and "IR_0001.jpg"
            // gives 2.
            auto *picture = new TestPicture(path, name.contains(QStringLiteral("plain")) ? 4 : 2);
            // The bare file name is what the dialog's search matches and what the radiometric cell
            // later reports as its picture name.
            picture->setFileName(QFileInfo(name).fileName().toStdString());
            TakedDataBlock block;
            block.kind = TakedDataBlock::FileBytes;
            const QByteArray jpeg = jpegBytes(Qt::red);
            block.bytes.assign(jpeg.begin(), jpeg.end());
            picture->setPictureBytes(block);
            return picture;
        };
        registry->setPictureMakers(makers);
    }

    // The content is the same red JPEG for whatever name is given. Asking twice for one name
    // writes the same file again and returns the same path.
    QString file(const QString &name)
    {
        const QString path = folder.path() + QLatin1Char('/') + name;
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write(jpegBytes(Qt::red));
        return path;
    }

    // Returns the id given by the collection, or 0 if the collection refuses the picture. Callers
    // therefore test for a value above 0, and panelPictures uses the 0 to end its filling loop.
    int add(TakedCollection &collection, const QString &name)
    {
        int id = 0;
        return collection.addTakedMaterial(id, file(name).toStdString()) ? id : 0;
    }

    QTemporaryDir folder;
    std::unique_ptr<MaterialTakedManager> registry;
};

struct PageWithCells
{
    explicit PageWithCells(int count)
    {
        page = new ContentPageItemObj;
        scene.addItem(page);
        for (int i = 0; i < count; ++i) {
            auto *cell = new RadiometricCellItem(32, 9);
            // Here each cell gets a row of its own, so the order in cells is also the order from
            // top to bottom of the page.
            page->insertCell(cell, 0, i);
            cells.append(cell);
        }
    }
    QGraphicsScene scene;
    ContentPageItemObj *page = nullptr;
    QList<RadiometricCellItem *> cells;
};

// The rectangle has the tile size that the delegate reports as its size hint. The state passed in
// is added to the enabled state, so {} means a plain tile and State_MouseOver a hovered one.
QStyleOptionViewItem tileOption(QStyle::State state)
{
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 174, 154);
    option.state = QStyle::State_Enabled | state;
    return option;
}

} // namespace

class TestReportRadiometricPanel : public QObject
{
    Q_OBJECT

private slots:
    // The handlers set in the tests refer to local variables of the test function. They are gone
    // once it has returned, so the handlers have to be removed before the next test can open a
    // dialog.
    void cleanup()
    {
        FileChooser::setAnswer({});
        TesselControl::setSuppressedModalHandler({});
    }

    void heatPictureDialog()
    {
        PictureRegistry pictures;
        TakedCollection report(-7, "ReportCollection", 0, 0);
        // Of the four pictures, two names begin with "IR_", one with "ir_" and one is a plain
        // JPEG. The search and listing counts below follow from this mix.
        const int first = pictures.add(report, QStringLiteral("IR_0001.jpg"));
        pictures.add(report, QStringLiteral("IR_0002.jpg"));
        pictures.add(report, QStringLiteral("ir_0003.jpg"));
        pictures.add(report, QStringLiteral("IR_0004_plain.jpg"));
        QVERIFY(first > 0);

        ChooseHotPicDialog dialog;
        QCOMPARE(dialog.size(), QSize(609, 518));
        QCOMPARE(dialog.selectedId(), -1);
        QVERIFY(!dialog.GetConfirmBtn()->isEnabled());
        // A null collection is accepted and leaves the view without a model.
        dialog.setCollection(nullptr);
        QVERIFY(!dialog.listView()->model());
        dialog.setCollection(&report);
        // This pointer is used to the end of the test: the search narrows the rows of the same
        // model instead of replacing it.
        QAbstractItemModel *model = dialog.listView()->model();
        // The plain JPEG is never listed.
        QCOMPARE(model->rowCount(), 3);
        // The search is case-sensitive. "IR_0" finds IR_0001 and IR_0002, "ir_0" finds ir_0003,
        // and an empty text brings back all three.
        dialog.searchLine()->setText(QStringLiteral("IR_0"));
        QCOMPARE(model->rowCount(), 2);
        dialog.searchLine()->setText(QStringLiteral("ir_0"));
        QCOMPARE(model->rowCount(), 1);
        dialog.searchLine()->setText(QString());
        QCOMPARE(model->rowCount(), 3);

        dialog.show();
        // The tile position and the mouse clicks below need a window that has been laid out and
        // exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QListView *view = dialog.listView();
        const QRect tile = view->visualRect(model->index(0, 0));
        QVERIFY(tile.isValid());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, tile.center());
        QVERIFY(dialog.GetConfirmBtn()->isEnabled());
        QCOMPARE(view->selectionModel()->selectedIndexes().size(), 1);
        // Empty space below the thumbnails.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(5, view->viewport()->height() - 5));
        // A click beside the tiles must take back both the selection and the enabled state of the
        // confirm button, or the dialog could be confirmed with nothing chosen.
        QVERIFY(!dialog.GetConfirmBtn()->isEnabled());
        QVERIFY(view->selectionModel()->selectedIndexes().isEmpty());
        // Confirm without a selection changes nothing.
        dialog.onConfirmBtnClicked();
        // The slot was called directly because the disabled button would swallow a click. The id
        // stays at -1, the value for no choice.
        QCOMPARE(dialog.selectedId(), -1);

        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, tile.center());
        dialog.GetConfirmBtn()->click();
        // The first row stands for the picture that was added first, so its id is expected here.
        QCOMPARE(dialog.selectedId(), first);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));

        ChooseHotPicDialog cancelled;
        cancelled.setCollection(&report);
        cancelled.GetCancelBtn()->click();
        // Cancelling leaves -1 as well, so a caller can tell it from a choice by the id alone.
        QCOMPARE(cancelled.selectedId(), -1);
    }

    void pictureChooserModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("filter");
        // The mode decides which files the dialog offers: 1 is limited to JPEG names, 2 also takes
        // PNG and BMP.
        QTest::newRow("JPEG file") << 1 << QStringLiteral("(*.jpeg *.jpg)");
        QTest::newRow("picture file") << 2 << QStringLiteral("(*.jpeg *.jpg *.png *.bmp)");
    }

    void pictureChooserModes()
    {
        QFETCH(int, mode);
        QFETCH(QString, filter);
        PictureRegistry pictures;
        const QString path = pictures.file(QStringLiteral("picture.jpg"));
        ChoosePictureWgt chooser;
        chooser.resize(206, 150);
        chooser.setMode(mode);
        QString asked;
        QStringList answer{path};
        // Both variables are captured by reference. The filter that was asked for can be read
        // afterwards, and changing answer changes what the next dialog returns.
        FileChooser::setAnswer([&](const FileChooser::Request &request) {
            asked = request.filter;
            return answer;
        });
        // The signal is overloaded, for a file path and for a picture id, so the version has to be
        // picked by its argument type.
        QSignalSpy loaded(&chooser, qOverload<QString>(&ChoosePictureWgt::signalPictureLoaded));
        chooser.choosePicture();
        QCOMPARE(asked, filter);
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(loaded.first().first().toString(), path);
        QVERIFY(chooser.hasPicture());
        // The label is found by its object name, so renaming it in the widget breaks this check.
        // It is hidden while a picture is shown and comes back after deletion.
        QVERIFY(chooser.findChild<QWidget *>(QStringLiteral("addLabel"))->isHidden());

        // A cancelled dialog keeps the picture.
        answer.clear();
        // An empty list is how a cancelled dialog answers. No second signal may follow, or
        // listeners would load the same picture again.
        chooser.choosePicture();
        QCOMPARE(loaded.size(), 1);
        QVERIFY(chooser.hasPicture());

        // The cover's delete button empties the chooser.
        QSignalSpy deleted(&chooser, &ChoosePictureWgt::signalPictureDeleted);
        // click() needs an enabled button but not a visible one, so the cover does not have to be
        // brought up first.
        chooser.cover()->deleteButton()->click();
        QCOMPARE(deleted.size(), 1);
        QVERIFY(!chooser.hasPicture());
        QVERIFY(!chooser.findChild<QWidget *>(QStringLiteral("addLabel"))->isHidden());
        // The modify button chooses again.
        answer = QStringList{path};
        chooser.cover()->modifyButton()->click();
        QCOMPARE(loaded.size(), 2);
    }

    void heatPictureChoice()
    {
        PictureRegistry pictures;
        TakedCollection report(-7, "ReportCollection", 0, 0);
        const int id = pictures.add(report, QStringLiteral("IR_0001.jpg"));
        ChoosePictureWgtWithLabel labelled;
        ChoosePictureWgt *chooser = labelled.chooser();
        QCOMPARE(chooser->size(), QSize(206, 150));
        labelled.setCollection(&report);
        // Mode 0 asks for a picture of the collection through ChooseHotPicDialog, so the result is
        // an id and not a path. This is why the collection is set beforehand.
        labelled.setMode(0);
        QSignalSpy loaded(&labelled, qOverload<int>(&ChoosePictureWgtWithLabel::signalPictureLoaded));
        bool removeFirst = false;
        // Takes the place of the user while the dialog is open: it picks the first tile and
        // confirms, all within choosePicture().
        TesselControl::setSuppressedModalHandler([&](QDialog *dialog) {
            auto *chooseDialog = qobject_cast<ChooseHotPicDialog *>(dialog);
            QVERIFY(chooseDialog);
            QListView *view = chooseDialog->listView();
            const QModelIndex first = view->model()->index(0, 0);
            view->selectionModel()->select(first, QItemSelectionModel::Select);
            // Selecting through the selection model does not emit pressed, so the signal that a
            // real click would send is emitted by hand.
            emit view->pressed(first);
            // Empties the collection between selecting and confirming, so the dialog returns an id
            // that no longer leads to a picture.
            if (removeFirst)
                report.clear();
            chooseDialog->GetConfirmBtn()->click();
        });
        chooser->choosePicture();
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(loaded.first().first().toInt(), id);
        QVERIFY(chooser->hasPicture());

        // A picture gone from the collection meanwhile changes nothing.
        chooser->setPicture(QPixmap());
        removeFirst = true;
        chooser->choosePicture();
        // The count stays at 1 from the first choice: the id was not found, so nothing is reported
        // and the chooser stays empty.
        QCOMPARE(loaded.size(), 1);
        QVERIFY(!chooser->hasPicture());
    }

    void panelFillsWithoutWritingBack()
    {
        PageWithCells fixture(1);
        RadiometricCellItem *cell = fixture.cells.first();
        // Kind and colour bar are set before the panel is built. If filling the widgets triggered
        // their change handlers, the cell could be overwritten, which the checks on the cell below
        // would reveal.
        cell->setHeatMapKind(1);
        cell->setColorBarVisible(false);
        ConfigUiContentWidget container;
        container.setConfigUI(cell->configUI());
        auto *panel = qobject_cast<RadioMetricConfigUI *>(cell->configUI());
        QVERIFY(panel);
        QVERIFY(panel->kindComboBox());
        QCOMPARE(container.objectName(), QStringLiteral("RadioMetricConfigUI"));
        QCOMPARE(panel->kindComboBox()->count(), 2);
        QCOMPARE(panel->kindComboBox()->currentText(), panel->tr("BenchmarkHeatMapFkZWWkQdQh"));
        // The chooser's mode follows the kind of heat map: kind 1 asks for a JPEG file, kind 0 for
        // a picture of the report.
        QCOMPARE(panel->pictureChooser()->chooser()->mode(), 1);
        QVERIFY(!panel->colorBarCheckBox()->isChecked());
        QCOMPARE(cell->heatMapKind(), 1);
        QVERIFY(!cell->isColorBarVisible());

        panel->colorBarCheckBox()->setChecked(true);
        QVERIFY(cell->isColorBarVisible());
        panel->colorBarCheckBox()->setChecked(false);
        QVERIFY(!cell->isColorBarVisible());

        QSignalSpy activated(panel->kindComboBox(), qOverload<int>(&QComboBox::activated));
        panel->kindComboBox()->setCurrentIndex(0);
        // QComboBox emits activated for user actions and not for setCurrentIndex, so the test
        // sends it itself. The panel must then change both the cell's kind and the chooser's mode.
        emit panel->kindComboBox()->activated(0);
        QCOMPARE(cell->heatMapKind(), 0);
        QCOMPARE(panel->pictureChooser()->chooser()->mode(), 0);
        // Detaches the panel while both the container and the cell still exist.
        container.setConfigUI(nullptr);
    }

    void panelPictures()
    {
        PictureRegistry pictures;
        TakedCollection report(-7, "ReportCollection", 0, 0);
        TakedCollection basic(-8, "BasicReportCollection", 0, 0);
        const int reportId = pictures.add(report, QStringLiteral("IR_0001.jpg"));
        PageWithCells fixture(1);
        RadiometricCellItem *cell = fixture.cells.first();
        ConfigUiContentWidget container;
        // Both collections are handed over before the panel is set. Pictures chosen by id come
        // from the report, while files are added to the basic collection.
        container.setReportCollection(&report);
        container.setBasicReportCollection(&basic);
        container.setConfigUI(cell->configUI());
        auto *panel = qobject_cast<RadioMetricConfigUI *>(cell->configUI());

        // A picture of the report.
        panel->onPictureLoaded(reportId);
        QCOMPARE(cell->takedMaterial(), report.getTakedMaterial(reportId));
        panel->onPictureLoaded(reportId + 100);
        // An id that the report does not know leaves the cell with the picture it had.
        QCOMPARE(cell->takedMaterial(), report.getTakedMaterial(reportId));

        // A JPEG file goes into the basic report collection.
        const QString path = pictures.file(QStringLiteral("benchmark.jpg"));
        emit panel->pictureChooser()->signalPictureLoaded(path);
        // The file has become a picture of the basic collection, and the cell shows it under its
        // bare file name.
        QCOMPARE(basic.takedIdCount(), 1);
        QCOMPARE(cell->pictureName(), QStringLiteral("benchmark.jpg"));
        TakedMaterial *benchmark = cell->takedMaterial();

        // Deleting empties the cell.
        emit panel->pictureChooser()->signalPictureDeleted();
        QVERIFY(!cell->hasPicture());
        // Puts the picture back, so that the refusal below has something it could wrongly take
        // away.
        cell->setTakedMaterial(benchmark);

        // A full basic collection refuses the file; the cell keeps its picture.
        while (pictures.add(basic, QStringLiteral("fill.jpg")) > 0)
            QVERIFY(basic.takedIdCount() <= TakedCollection::Capacity);
        // The loop above ended when add() returned 0, so the collection is full at this point. The
        // count is kept to show that the next file is not added.
        const int full = basic.takedIdCount();
        QVERIFY(full >= TakedCollection::Capacity);
        emit panel->pictureChooser()->signalPictureLoaded(path);
        QCOMPARE(basic.takedIdCount(), full);
        QCOMPARE(cell->takedMaterial(), benchmark);

        // The panel of a built cell shows its picture.
        container.setConfigUI(nullptr);
        container.setConfigUI(cell->configUI());
        // The panel belongs to the cell and not to the container, so the same pointer is valid
        // after detaching. Building it again has to read the picture from the cell.
        QVERIFY(panel->pictureChooser()->chooser()->hasPicture());
        container.setConfigUI(nullptr);
    }

    void pictureSelector()
    {
        PageWithCells fixture(3);
        RadiometricCellItem loose(32, 9);
        QList<ReportCellItem *> cells = fixture.page->radiometricCells();
        cells.append(&loose); // in no row: not listed
        RelatedPicSelectWidget selector;
        selector.addCells(cells);
        QCOMPARE(selector.count(), 3);
        QCOMPARE(selector.itemData(0, Qt::DisplayRole).toString(), QStringLiteral("NULL"));
        // Entries are looked up by the cell stored as their data; the display text is no help, as
        // it does not name the cell.
        const int second = selector.findData(RelatedPicSelectWidget::cellData(fixture.cells[1]));
        QCOMPARE(second, 1);
        QCOMPARE(selector.findData(RelatedPicSelectWidget::cellData(&loose)), -1);
        QSignalSpy picked(&selector, &RelatedPicSelectWidget::signalPicSelected);
        selector.setCurrentIndex(2);
        // Setting the index from code is silent. Otherwise filling a panel would look like a
        // choice made by the user.
        QCOMPARE(picked.size(), 0);
        QCOMPARE(selector.currentData().value<RadiometricCellItem *>(), fixture.cells[2]);

        // Hovering tile 2 numbers it and its cell.
        RelatedPicDelegate delegate;
        QCOMPARE(delegate.sizeHint(tileOption({}), QModelIndex()), QSize(174, 154));
        // Row 1 is the second entry, and the number shown is the row plus one, hence 2 for both
        // the tile and its cell.
        const QModelIndex index = selector.comboBox()->model()->index(1, 0);
        QImage hovered(174, 154, QImage::Format_RGB32);
        hovered.fill(Qt::black);
        {
            QPainter painter(&hovered);
            delegate.paint(&painter, tileOption(QStyle::State_MouseOver), index);
        }
        // Painting a hovered tile has an effect beyond the image: it also switches on the number
        // of the linked cell on the page.
        QVERIFY(fixture.cells[1]->isSerialShown());
        QCOMPARE(fixture.cells[1]->serialNumber(), 2);
        QVERIFY(!fixture.cells[0]->isSerialShown());
        // The number is drawn over the tile.
        QImage withoutNumber(174, 154, QImage::Format_RGB32);
        withoutNumber.fill(Qt::black);
        // Switched off by hand before the second painting, so that the check after it shows that a
        // tile without the mouse does not turn the number on.
        fixture.cells[1]->setSerialShown(false);
        {
            QPainter painter(&withoutNumber);
            delegate.paint(&painter, tileOption({}), index);
        }
        // The painters end with their blocks, so both images are finished when they are compared.
        // With the same index and size, the hover state makes the difference.
        QVERIFY(hovered != withoutNumber);
        QVERIFY(!fixture.cells[1]->isSerialShown());

        // Leaving the list takes the number off the page.
        fixture.cells[1]->setSerialShown(true);
        QEvent leave(QEvent::Leave);
        // The event goes to the list view of the combo box, since that is what the mouse leaves
        // when the popup is open.
        QApplication::sendEvent(selector.comboBox()->view(), &leave);
        QVERIFY(!fixture.cells[1]->isSerialShown());
    }

    void ruleSelector()
    {
        RelatedTempRuleSelectWidget selector;
        // No rules give an empty list without a current entry, and not an error.
        selector.setRules({});
        QCOMPARE(selector.comboBox()->count(), 0);
        QCOMPARE(selector.comboBox()->currentIndex(), -1);

        RuleSettings settings;
        settings.name = "R5";
        Rule five(5, 4, settings);
        settings.name = "P2";
        Rule two(2, 2, settings);
        // Rule 5 is given first but listed second: the entries are ordered by rule id, so P2 with
        // id 2 comes first and findRule(5) gives 1.
        selector.setRules({{5, &five}, {2, &two}});
        QCOMPARE(selector.comboBox()->count(), 2);
        QCOMPARE(selector.comboBox()->itemText(0), QStringLiteral("P2"));
        // Filling the list selects nothing, although QComboBox by itself makes the first added
        // item current.
        QCOMPARE(selector.comboBox()->currentIndex(), -1);
        QCOMPARE(selector.findRule(5), 1);
        QCOMPARE(selector.findRule(7), -1);
        QSignalSpy active(&selector, &RelatedTempRuleSelectWidget::signalActive);
        // Restoring a rule from code sends no signal, whereas activateIndex stands for a user's
        // choice and sends it once.
        selector.setCurrentIndex(0);
        QCOMPARE(active.size(), 0);
        selector.activateIndex(1);
        QCOMPARE(active.size(), 1);
        // The rule id is stored as the entry's data, so a listener can get from the index back to
        // the rule.
        QCOMPARE(selector.itemData(1).toUInt(), 5u);
    }
};

QTEST_MAIN(TestReportRadiometricPanel)
#include "tst_report_radiometric_panel.moc"
