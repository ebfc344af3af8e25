// Report editor commands: where a new unit goes, the main and link-source
// roles of radiometric cells, cell deletion, and the page commands of the
// editor widget (content page limit, deleting the last page, replacing a
// page's template).
#include "tests/TipAnswer.h"
#include "tests/app/report/PageListMenu.h"

#include "app/control/collection/TakedCollection.h"
#include "app/report/editor/ChooseTemplateDialog.h"
#include "app/report/editor/ConfigUiContentWidget.h"
#include "app/report/editor/ExportReportWidget.h"
#include "app/report/editor/EntryView.h"
#include "app/report/editor/ProgressWidget.h"
#include "app/report/editor/ReportTemplateMgr.h"
#include "app/report/editor/ReportTemplateSettingWidget.h"
#include "app/report/editor/SaveAsTemplateDialog.h"
#include "app/report/editor/ToolBarWidget.h"
#include "app/report/model/ContentPageEntryItem.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/EntryContainer.h"
#include "app/report/model/EntryItem.h"
#include "app/report/model/HistogramChartItem.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/TextUnitItem.h"
#include "platform/tesselcontrol/CBaseDialogWithBottom.h"
#include "platform/tesselcontrol/CListView.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/CNomalMessage.h"
#include "platform/tesselcontrol/CPopoverDialog.h"
#include "platform/tesselcontrol/CPushButton.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/task/IdleProcesser.h"
#include "senv/svc/util/FileReplacement.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QListView>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

using namespace Ovrana;
using namespace TesselControl;
using reportRoad::pickInPageMenu;

// QtTest stores column values by their meta-type, so the nested list used for the "rows" column of
// insertionPosition_data() is made known to the meta-object system here.
Q_DECLARE_METATYPE(QList<QList<int>>)

namespace {

// A content page in a scene whose rows hold text cells of the given widths.
struct FilledPage
{
    // The outer index is the row and the inner list holds the cell widths from left to right,
    // since -1 puts each cell at the end of its row. An empty inner list leaves that row empty:
    // {{}, {32}} gives one cell, in row 1. A failing QVERIFY marks the test as failed but returns
    // from this constructor alone, so the caller still runs on.
    explicit FilledPage(const QList<QList<int>> &rows = {})
    {
        page = new ContentPageItemObj;
        scene.addItem(page);
        for (int row = 0; row < rows.size(); ++row) {
            for (int width : rows.at(row))
                QVERIFY(page->insertCell(new TextUnitItem(width, 3, 1), -1, row));
        }
    }
    // The body runs before the members are destroyed, so the page goes first and takes itself out
    // of the scene. The scene then has no item left to delete a second time.
    ~FilledPage() { delete page; }

    // Gives null when the row and index name no cell, so a caller that needs the selection has to
    // check the result.
    ReportCellItem *select(int row, int index)
    {
        ReportCellItem *cell = page->cellAt(row, index);
        if (cell)
            cell->setSelected(true);
        return cell;
    }

    QGraphicsScene scene;
    ContentPageItemObj *page = nullptr;
};

// Looks a key up in the translation context of the editor widget. Expected texts go through the
// same installed translator as the widget's own, so comparisons don't depend on the wording. A key
// without a translation comes back unchanged.
QString editorText(const char *key)
{
    return QCoreApplication::translate("Ovrana::ExportReportWidget", key);
}

// Every suppressed dialog is answered with confirm (yes) or cancel (no).
void answerDialogs(bool yes)
{
    // The flag is captured by value because the handler outlives this call: it stays in force
    // until another one is set or cleanup() drops it. Dialogs without the confirm and cancel
    // buttons of the base class are left unanswered.
    setSuppressedModalHandler([yes](QDialog *dialog) {
        if (auto *tip = qobject_cast<CBaseDialogWithBottom *>(dialog))
            (yes ? tip->GetConfirmBtn() : tip->GetCancelBtn())->click();
    });
}

// Cells of any type count, across the page's rows. The tests use the number to tell whether a
// command added, refused or replaced something.
int cellCount(const ReportPageItemObj *page)
{
    int count = 0;
    for (ReportLineItemObj *line : page->lines())
        count += line->cells().size();
    return count;
}

// The page's rows and cells with their data, as its stream holds them.
QByteArray pageBytes(ReportPageItemObj *page)
{
    // Used in two ways: as the content of a template file written for a test, and as a snapshot.
    // Two pages with equal bytes hold the same data, so comparing before and after shows that a
    // page was left alone.
    return ReportTemplateMgr::templateFileBytes(page, ReportTemplateMgr::UserKind);
}

// The save dialog shown, `name` typed over its name field and Save
// clicked, as the user does.
void saveUnderName(SaveAsTemplateDialog *save, const QString &name)
{
    // A caller may pass the result of a failed cast, which is caught here. The check ends this
    // helper and not the test function, so callers look at the outcome of the save themselves.
    QVERIFY(save);
    // The same dialog may come here twice, as when a first name was refused. It's then still on
    // screen and needs neither showing nor waiting for.
    if (!save->isVisible()) {
        save->show();
        QVERIFY(QTest::qWaitForWindowExposed(save));
    }
    auto *field = save->findChild<QLineEdit *>(QStringLiteral("templateNameEdt"));
    QVERIFY(field);
    // Keys are typed into whatever the field already holds, so a name proposed by the dialog would
    // otherwise mix with the typed one.
    field->clear();
    QTest::keyClicks(field, name);
    QTest::mouseClick(save->GetConfirmBtn(), Qt::LeftButton);
}

// The titles the page-layout panel's popover lists, and a click on the row
// titled `click` when given, as a user does with the pointer.
QStringList runLayoutPopover(ExportReportWidget &editor, const std::function<void(QDialog *)> &others,
                             const QString &click = QString())
{
    QStringList listed;
    // This handler holds references to locals of this function, so it must not stay installed
    // after the return. That's why the caller's own handler is put back below, once the click is
    // done.
    setSuppressedModalHandler([&](QDialog *dialog) {
        auto *popover = qobject_cast<CPopoverDialog *>(dialog);
        // Choosing a row can raise further dialogs, such as the question before a page is
        // replaced. They arrive at this same handler while the popover is still being served and
        // are passed on to the caller's.
        if (!popover) {
            others(dialog);
            return;
        }
        auto *list = popover->findChild<CListView *>();
        QVERIFY(list && list->model());
        for (int row = 0; row < list->model()->rowCount(); ++row)
            listed << list->model()->index(row, 0).data().toString();
        // Without a title to click, the popover is read for its rows and left without a choice.
        if (click.isEmpty())
            return;
        // A row has a usable on-screen rectangle only in a list that has been laid out, so the
        // popover is shown before the pointer position is computed.
        popover->show();
        QVERIFY(QTest::qWaitForWindowExposed(popover));
        auto *model = qobject_cast<QStandardItemModel *>(list->model());
        const QList<QStandardItem *> found = model->findItems(click);
        QVERIFY(!found.isEmpty());
        // A row further down may lie outside the visible part of the list, where a click at its
        // rectangle would miss it. The click goes to the viewport because visualRect() is given in
        // its coordinates.
        list->scrollTo(found.first()->index());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(found.first()->index()).center());
        popover->close();
    });
    // The handler runs during this click, so `listed` is filled by the time click() returns.
    editor.templateSettingWidget()->changeTemplateButton()->click();
    setSuppressedModalHandler(others);
    return listed;
}

// A content page made from the template, to which the user added a logo.
ContentPageItemObj *addPageFromTemplate(ExportReportWidget &editor, const QString &title)
{
    // The current choice is copied and one field changed, so the other settings of the report
    // template stay as they were.
    ReportTemplateInfo choice = editor.templateChoice();
    choice.templateName = title;
    editor.setTemplateChoice(choice);
    editor.onAddPageWithTemplate();
    auto *page = qobject_cast<ContentPageItemObj *>(editor.currentPage());
    // A template that doesn't load adds no page, and the current page is then another one or none.
    // The name check keeps such a page from being taken for the new one.
    if (!page || page->templateName() != title)
        return nullptr;
    const int cells = cellCount(page);
    editor.onAddLogoItem();
    // The page is returned only when the template gave at least one cell and the logo added
    // exactly one more. With the one-cell template `own`, that means a step from 1 to 2 cells.
    return cells > 0 && cellCount(page) == cells + 1 ? page : nullptr;
}

// Template files in the program's templates folder for one test, there
// before the editor's store lists the folder and gone after it.
struct TemplateFiles
{
    // Keys are titles without the extension. The folder string is joined to them directly, so it
    // has to end in a separator. An existing file of the same title is overwritten.
    explicit TemplateFiles(const QMap<QString, QByteArray> &files)
        : folder(LocationsSetting::reportTemplatesFolder())
    {
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            QFile file(folder + it.key() + QStringLiteral(".dat"));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(it.value()) == it.value().size());
            names << it.key();
        }
    }
    // A save under one of these titles can put a .png beside the .dat, so both are removed.
    // Removing a file that isn't there merely returns false.
    ~TemplateFiles()
    {
        for (const QString &name : names) {
            QFile::remove(folder + name + QStringLiteral(".dat"));
            QFile::remove(folder + name + QStringLiteral(".png"));
        }
    }
    QString folder;
    QStringList names;
};

// An editor whose store lists the user template `own` (one text cell) and
// `title` with `bytes` (a row without data when empty), showing a page made
// from `own` to which the user added a logo.
struct TwoTemplatesEditor
{
    // The checks in this body return from the constructor alone and leave `store` or `page` null.
    // A test therefore asks QTest::currentTestFailed() right after building the fixture, before it
    // uses either of them.
    TwoTemplatesEditor(const QString &own, const QString &title, const QByteArray &bytes)
        : onDisk(files(own, title, bytes))
    {
        editor.initialize();
        store = editor.templateMgr();
        QVERIFY(store);
        QStandardItemModel *model = store->templateModel();
        // The rows may appear some time after initialize() has returned, so the title is polled
        // for with the event loop running instead of being checked once.
        QTRY_VERIFY(!model->findItems(own).isEmpty());
        // Empty bytes stand for a title that is listed but has nothing behind it. No file was
        // written for it, so its row is put into the model by hand.
        if (bytes.isEmpty())
            model->appendRow(new QStandardItem(title));
        QTRY_VERIFY(!model->findItems(title).isEmpty());
        page = addPageFromTemplate(editor, own);
        QVERIFY(page);
        // The tests using this fixture work with pointer clicks and menus, which need a window on
        // screen.
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
    }
    // Static because the member initializer of `onDisk` calls it before the other members exist.
    // The single 64-wide cell gives `own` the one cell that addPageFromTemplate() asks for.
    static QMap<QString, QByteArray> files(const QString &own, const QString &title, const QByteArray &bytes)
    {
        FilledPage ownSource({{64}});
        QMap<QString, QByteArray> files{{own, pageBytes(ownSource.page)}};
        if (!bytes.isEmpty())
            files.insert(title, bytes);
        return files;
    }

    // Declared before the editor on purpose: members are built in this order and destroyed in
    // reverse. The files are thus on disk before the editor lists the folder, and they're removed
    // after the editor is gone.
    TemplateFiles onDisk;
    ExportReportWidget editor;
    ReportTemplateMgr *store = nullptr;
    ContentPageItemObj *page = nullptr;
};

// Rows of template bytes for each road: a whole template that applies, and
// ones that cannot be read.
void unreadableTemplateRows(const QStringList &roads)
{
    QTest::addColumn<QByteArray>("bytes"); // empty: a row without data
    QTest::addColumn<QString>("road");
    QTest::addColumn<bool>("applies");

    // The whole template has three rows: an empty one, one with two 32-wide cells, and one with a
    // chart. A damaged copy therefore has something to lose at different depths.
    FilledPage source({{}, {32, 32}});
    QVERIFY(source.page->insertCell(new HistogramChartItem(32, 9), -1, 2));
    const QByteArray whole = pageBytes(source.page);
    // Two thirds are kept, so 900 bytes would become 600. The beginning, with its kind, is intact
    // and the data breaks off later, which a reader that checks the start alone wouldn't notice.
    const QByteArray cut = whole.left(whole.size() * 2 / 3);
    // A user template's kind, 00 00 00 0B, then another program's data.
    const QByteArray foreign = whole.left(4) + QByteArray::fromHex("504b0304") + QByteArray("site survey, sheet 3");

    // The road is put before each name so that rows stay distinct: two roads give ten rows. One of
    // the five per road applies, which shows that a road does work when the template is good.
    for (const QString &road : roads) {
        const QByteArray tag = road.toLatin1();
        QTest::newRow(tag + ": whole template") << whole << road << true;
        QTest::newRow(tag + ": truncated .dat") << cut << road << false;
        QTest::newRow(tag + ": foreign .dat") << foreign << road << false;
        QTest::newRow(tag + ": kind alone") << whole.left(4) << road << false;
        QTest::newRow(tag + ": row without data") << QByteArray() << road << false;
    }
}

} // namespace

// QtTest runs the private slots in the order declared here and pairs each test with the slot of
// the same name ending in _data. Tests build their own pages and editors; what they share is
// process-wide, namely the translator, the modal handler and the modal log.
class TestReportEditorCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void insertionPosition_data();
    void insertionPosition();
    void newLinkedCellFollowsLinkSource();
    void radiometricCellAdoption_data();
    void radiometricCellAdoption();
    void deletingRadiometricCells_data();
    void deletingRadiometricCells();

    // the editor widget
    void cleanup();
    // Also called after the tests declared above it, and after each data row: QtTest finds
    // cleanup() by its name, and its place in this list doesn't matter.
    void unitToolBar();
    void unitGoesAfterTheSelectedCell();
    void unitsStopAtThePageBottom();
    void contentPageLimit_data();
    void contentPageLimit();
    void deletingTheOnlyPage();
    void deletingTheCoverEnablesItsAction();
    void replacingThePageTemplate_data();
    void replacingThePageTemplate();
    void savingAsTemplate_data();
    void savingAsTemplate();
    void templateFileAskedAbout_data();
    void templateFileAskedAbout();
    void failedTemplateSaveIsNotOffered();
    void shippedFileNameIsRefused_data();
    void shippedFileNameIsRefused();
    void unreadableTemplateLeavesThePage_data();
    void unreadableTemplateLeavesThePage();
    void unreadableTemplateLeavesTheReport_data();
    void unreadableTemplateLeavesTheReport();
    void switchingTheReportTemplate_data();
    void switchingTheReportTemplate();

private:
    // QCoreApplication::installTranslator() doesn't take ownership, so the translator is a member
    // and lives as long as the test object does.
    QTranslator m_translator;
};

void TestReportEditorCommands::initTestCase()
{
    // Qt derives settings and standard locations from these two names, so they're set before a
    // test creates an editor or asks for the templates folder.
    QCoreApplication::setOrganizationName(QStringLiteral("vuruvazuza"));
    QCoreApplication::setApplicationName(QStringLiteral("Korvessa"));
    // The limit message carries its number through the English wording.
    const QString qm = qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations/Editor_en.qm");
    // When this fails, QtTest skips the test functions. Without the environment variable the path
    // would begin at /translations, and the failure message prints the path that was tried.
    QVERIFY2(m_translator.load(qm), qPrintable(qm));
    QCoreApplication::installTranslator(&m_translator);
}

// Widths are in units of which 64 fill a row. An expected row of -1 means that the cell must be
// refused; the expected index is then unused.
void TestReportEditorCommands::insertionPosition_data()
{
    QTest::addColumn<QList<QList<int>>>("rows");
    QTest::addColumn<int>("selectedRow");  // -1: nothing selected
    QTest::addColumn<int>("selectedIndex");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("expectedRow");  // -1: refused
    QTest::addColumn<int>("expectedIndex");

    const QList<int> none;
    // With no rows in use and nothing selected, the first cell opens row 0.
    QTest::newRow("empty page: row 0") << QList<QList<int>>{} << -1 << -1 << 32 << 0 << 0;
    QTest::newRow("end of the last used row")
        << QList<QList<int>>{{16}, none, none, {16, 8}} << -1 << -1 << 32 << 3 << 2;
    // Row 0 still has 32 units free, enough for the 16-wide cell, yet the cell goes to row 2
    // because that is the last row in use. Row 2 holds one cell, so the index is 1.
    QTest::newRow("rows above a gap do not count")
        << QList<QList<int>>{{16, 16}, none, {8}} << -1 << -1 << 16 << 2 << 1;
    // Three cells of 16 take 48 units and the new one makes exactly 64, so it still fits in row 0.
    // It comes at index 1 and moves the two cells behind it along.
    QTest::newRow("right after the selected cell")
        << QList<QList<int>>{{16, 16, 16}} << 0 << 0 << 16 << 0 << 1;
    QTest::newRow("selection beats the last used row")
        << QList<QList<int>>{{16}, none, {16}} << 0 << 0 << 16 << 0 << 1;
    QTest::newRow("after the last cell of a row")
        << QList<QList<int>>{{8, 8}} << 0 << 1 << 16 << 0 << 2;
    // Rows 0 to 14 are empty and row 15 is filled by 32 + 32 = 64. Not even 8 more units fit there
    // and there is no row below it. The empty rows above aren't used instead.
    QTest::newRow("full last row refuses") << QList<QList<int>>{{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
                                                                {}, {}, {32, 32}}
                                           << -1 << -1 << 8 << -1 << -1;
    // The selection is in row 15, so the place after the selected cell is just as full as the end
    // of the row.
    QTest::newRow("selected cell in a full last row refuses")
        << QList<QList<int>>{{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {32, 32}} << 15 << 0
        << 8 << -1 << -1;
}

void TestReportEditorCommands::insertionPosition()
{
    QFETCH(QList<QList<int>>, rows);
    QFETCH(int, selectedRow);
    QFETCH(int, selectedIndex);
    QFETCH(int, width);
    QFETCH(int, expectedRow);
    QFETCH(int, expectedIndex);

    FilledPage filled(rows);
    ContentPageItemObj *page = filled.page;
    ReportCellItem *selected = selectedRow >= 0 ? filled.select(selectedRow, selectedIndex) : nullptr;
    // Checks the data row itself: a position that names no cell would otherwise quietly turn the
    // case into one without a selection.
    if (selectedRow >= 0)
        QVERIFY(selected);
    int cellsBefore = 0;
    for (ReportLineItemObj *line : page->lines())
        cellsBefore += line->cells().size();

    // A successful insertion hands the cell to the page, which deletes it later. After a refusal
    // it still belongs to the test.
    auto *cell = new TextUnitItem(width, 3, 1);
    const bool inserted = ExportReportWidget::insertCellIntoPage(page, cell);

    int cellsAfter = 0;
    for (ReportLineItemObj *line : page->lines())
        cellsAfter += line->cells().size();
    // A refusal must leave no trace: the same number of cells, no parent for the new cell, and the
    // old selection intact. The cell is then deleted here because the page never took it.
    if (expectedRow < 0) {
        QVERIFY(!inserted);
        QCOMPARE(cellsAfter, cellsBefore);
        QVERIFY(!cell->parentItem());
        if (selected)
            QVERIFY(selected->isSelected());
        delete cell;
        return;
    }
    QVERIFY(inserted);
    QCOMPARE(cellsAfter, cellsBefore + 1);
    QCOMPARE(page->lineIndexOf(cell), expectedRow);
    // The row alone wouldn't tell "right after the selected cell" from "at the end of the row", so
    // the index is compared too.
    QCOMPARE(page->indexInLine(cell), expectedIndex);
    // The old selection is cleared; the caller selects the new cell.
    QVERIFY(page->selectedCells().isEmpty());
}

void TestReportEditorCommands::newLinkedCellFollowsLinkSource()
{
    FilledPage filled;
    ContentPageItemObj *page = filled.page;
    auto *radiometric = new RadiometricCellItem(32, 9);
    QVERIFY(ExportReportWidget::insertCellIntoPage(page, radiometric));
    // Adoption makes the radiometric cell the page's link source. It has to come before the chart
    // is inserted, because the chart is given its picture at insertion from whatever the link
    // source is then.
    ExportReportWidget::adoptRadiometricCell(page, radiometric);

    auto *chart = new HistogramChartItem(32, 9);
    QVERIFY(ExportReportWidget::insertCellIntoPage(page, chart));
    QCOMPARE(chart->linkedPic(), radiometric);
}

void TestReportEditorCommands::radiometricCellAdoption_data()
{
    QTest::addColumn<bool>("pageHasMain");
    QTest::newRow("page without a radiometric cell") << false;
    QTest::newRow("page with a main cell") << true;
}

void TestReportEditorCommands::radiometricCellAdoption()
{
    QFETCH(bool, pageHasMain);
    FilledPage filled;
    ContentPageItemObj *page = filled.page;

    RadiometricCellItem *oldMain = nullptr;
    HistogramChartItem *linkedToOld = nullptr;
    // The main cell and its chart are set up with the page's own methods and linked by hand,
    // without going through adoption. The new cell below is thus the first one that adoption sees.
    if (pageHasMain) {
        oldMain = new RadiometricCellItem(32, 9);
        QVERIFY(page->insertCell(oldMain, -1, 0));
        page->setMainRadiometricCell(oldMain);
        linkedToOld = new HistogramChartItem(32, 9);
        QVERIFY(page->insertCell(linkedToOld, -1, 1));
        linkedToOld->setLinkedPic(oldMain);
    }
    auto *unlinkedA = new HistogramChartItem(32, 9);
    auto *unlinkedB = new HistogramChartItem(32, 9);
    QVERIFY(page->insertCell(unlinkedA, -1, 2));
    QVERIFY(page->insertCell(unlinkedB, -1, 3));
    // The test depends on this: the page's insertCell() leaves a chart unlinked even when the page
    // has a main cell. Linking at insertion is done by insertCellIntoPage().
    QVERIFY(!unlinkedA->linkedPic());

    auto *added = new RadiometricCellItem(32, 9);
    QVERIFY(ExportReportWidget::insertCellIntoPage(page, added));
    ExportReportWidget::adoptRadiometricCell(page, added);

    // The main role is given to the new cell only when the page had none, while the link source
    // moves to it either way. A page can therefore have one cell as main and another as link
    // source.
    QCOMPARE(page->mainRadiometricCell(), pageHasMain ? oldMain : added);
    QCOMPARE(added->isMain(), !pageHasMain);
    // Only cells without a picture follow the new cell.
    QCOMPARE(unlinkedA->linkedPic(), added);
    QCOMPARE(unlinkedB->linkedPic(), added);
    // A chart that already had a picture must keep it; otherwise adding a second radiometric cell
    // would change what existing charts show.
    if (pageHasMain)
        QCOMPARE(linkedToOld->linkedPic(), oldMain);
    QCOMPARE(page->currentRadiometricCell(), added);
}

void TestReportEditorCommands::deletingRadiometricCells_data()
{
    QTest::addColumn<QList<int>>("deleted");       // rows of the radiometric cells deleted
    QTest::addColumn<int>("expectedMainRow");      // -1: no main cell left
    QTest::addColumn<int>("expectedSourceRow");    // -1: no link source left

    // Rows 0, 1, 2 hold one radiometric cell each; row 1 is main, row 2 the link source.
    QTest::newRow("main goes to the first remaining") << QList<int>{1} << 0 << 2;
    // The main cell in row 1 survives and keeps its role. The link source in row 2 is gone, and
    // row 0 is the first radiometric cell left, even though row 1 is the main one.
    QTest::newRow("link source goes to the first remaining") << QList<int>{2} << 1 << 0;
    // Row 0 is the one survivor, so both roles end up on the same cell.
    QTest::newRow("both roles move together") << QList<int>{1, 2} << 0 << 0;
    QTest::newRow("another cell changes nothing") << QList<int>{0} << 1 << 2;
    // With no cell left, both roles must be null and not keep pointing at a deleted cell.
    QTest::newRow("all deleted leaves none") << QList<int>{0, 1, 2} << -1 << -1;
}

void TestReportEditorCommands::deletingRadiometricCells()
{
    QFETCH(QList<int>, deleted);
    QFETCH(int, expectedMainRow);
    QFETCH(int, expectedSourceRow);

    FilledPage filled;
    ContentPageItemObj *page = filled.page;
    QList<RadiometricCellItem *> cells;
    for (int row = 0; row < 3; ++row) {
        cells.append(new RadiometricCellItem(32, 9));
        QVERIFY(page->insertCell(cells.last(), -1, row));
    }
    // Each role goes to a different cell, so a deletion that mixed up the two would show in the
    // expected rows.
    page->setMainRadiometricCell(cells.at(1));
    page->setCurrentRadiometricCell(cells.at(2));
    for (int row : deleted)
        cells.at(row)->setSelected(true);

    ExportReportWidget::deleteSelectedCells(page);

    QCOMPARE(page->radiometricCells().size(), 3 - deleted.size());
    // Survivors are looked up in the page by row, so no pointer in `cells` to a deleted cell is
    // followed. Row -1 gives null, which is what the page has to report when a role is vacant.
    const auto cellInRow = [page](int row) -> RadiometricCellItem * {
        return row < 0 ? nullptr : dynamic_cast<RadiometricCellItem *>(page->cellAt(row, 0));
    };
    // One cell per row: the survivors keep their rows.
    QCOMPARE(page->mainRadiometricCell(), cellInRow(expectedMainRow));
    QCOMPARE(page->currentRadiometricCell(), cellInRow(expectedSourceRow));
    // The role is kept both as the page's pointer and as a state of the cell, and the two have to
    // agree after it moves.
    if (expectedMainRow >= 0)
        QVERIFY(cellInRow(expectedMainRow)->isMain());
}

void TestReportEditorCommands::cleanup()
{
    // A test's handler may hold references to that test's locals, which no longer exist once it
    // returns. Dropping it here keeps a later dialog from calling it.
    setSuppressedModalHandler({});
    // Tests compare the size of the log with exact numbers, so each one has to start with an empty
    // log.
    clearModalLog();
}

void TestReportEditorCommands::unitToolBar()
{
    ExportReportWidget editor;
    editor.initialize();
    const QList<QAction *> units = editor.unitActions();
    QCOMPARE(units.size(), 11);
    // The order counts as well as the content: other tests trigger the text unit as action 0 and
    // the radiometric unit as action 1.
    const QStringList keys{"TextUnitdwNzrAODcb",           "HeatMapUnitDoDsbuotAQ",       "ImageUnitTMdjPmfraW",
                           "TemperatureMeasuremeoeNxENYR", "TheTextRemarksMRIZhdaCec",    "AnnotationmbZXFoJNyH",
                           "TemperatureMeasuremedPYAyjtL", "InformationUnitFhtPLroZLI",   "TemperatureCurvetpRaHRmPvmtt",
                           "TemperatureDifferencQANHjNH",  "TheLogoDdNvwqItqY"};
    for (int i = 0; i < units.size(); ++i) {
        QCOMPARE(units.at(i)->toolTip(), editorText(keys.at(i).toLatin1().constData()));
        QVERIFY2(!units.at(i)->icon().isNull(), qPrintable(keys.at(i)));
        // The pictures are in the resources, for the normal and the disabled state.
        QVERIFY(!units.at(i)->icon().pixmap(32, 32, QIcon::Normal).isNull());
        QVERIFY(!units.at(i)->icon().pixmap(32, 32, QIcon::Disabled).isNull());
    }
    // Three unit buttons carry menus with two entries each.
    int menus = 0;
    for (QAction *action : units) {
        if (action->menu()) {
            ++menus;
            QCOMPARE(action->menu()->actions().size(), 2);
        }
    }
    QCOMPARE(menus, 3);
    // Units, add page, change template.
    QCOMPARE(editor.toolBarWidget()->buttonActions().size(), 13);
}

void TestReportEditorCommands::unitGoesAfterTheSelectedCell()
{
    ExportReportWidget editor;
    editor.initialize();
    editor.onAddBlankPage();
    auto *page = qobject_cast<ContentPageItemObj *>(editor.currentPage());
    QVERIFY(page);

    editor.unitActions().at(0)->trigger();
    QCOMPARE(cellCount(page), 1);
    ReportCellItem *first = page->cellAt(0, 0);
    QVERIFY(first);
    QVERIFY(first->isSelected());

    // A text unit is 64 wide: the next one flows into the following row.
    editor.onAddRadiometricCellItem();
    QCOMPARE(cellCount(page), 2);
    auto *radiometric = dynamic_cast<RadiometricCellItem *>(page->cellAt(1, 0));
    QVERIFY(radiometric);
    // The command selects its new cell and clears the earlier selection, so a series of units is
    // chained one after another.
    QCOMPARE(page->selectedCells(), QList<ReportCellItem *>{radiometric});
    QCOMPARE(page->mainRadiometricCell(), radiometric);

    // The radiometric cell at row 1, index 0 is selected, so the chart goes right after it, to
    // index 1 of the same row. The preceding command made that cell the link source, which is
    // where the chart's picture comes from.
    editor.onAddHistogramChartItem();
    auto *chart = dynamic_cast<HistogramChartItem *>(page->cellAt(1, 1));
    QVERIFY(chart);
    QCOMPARE(chart->linkedPic(), radiometric);
    QVERIFY(chart->isSelected());
    QVERIFY(!radiometric->isSelected());
}

// Text units (64 x 3) added one after another, each into the next row: the
// thirteenth still ends above the page's bottom margin, the fourteenth would
// not and is not added.
void TestReportEditorCommands::unitsStopAtThePageBottom()
{
    ExportReportWidget editor;
    editor.initialize();
    editor.onAddBlankPage();
    auto *page = qobject_cast<ContentPageItemObj *>(editor.currentPage());
    QVERIFY(page);
    QAction *textUnit = editor.unitActions().at(0);
    // Sixteen tries are three more than fit, so refusing is exercised repeatedly and must leave
    // the page the same each time.
    for (int i = 0; i < 16; ++i)
        textUnit->trigger();
    QCOMPARE(cellCount(page), 13);
    // Layout changes are normally applied later, from the event loop. Activating the layout now
    // makes the geometry read below the final one.
    page->layout()->activate();
    const QList<ReportCellItem *> cells = page->cellsOfType(-1);
    // The rectangle is in the cell's own coordinates and is mapped to the page's, in which the
    // height and margin are given. Cells come in page order, so the last one is the lowest.
    const qreal lowest = cells.last()->mapRectToItem(page, cells.last()->entityGeometry()).bottom();
    QVERIFY2(lowest <= ReportPageItemObj::PageHeight - ReportPageItemObj::Margin, qPrintable(QString::number(lowest)));
    // The last unit added is still the selected one.
    QCOMPARE(page->selectedCells(), QList<ReportCellItem *>{cells.last()});

    // A radiometric unit (9 high) has no room left either.
    editor.unitActions().at(1)->trigger();
    QCOMPARE(cellCount(page), 13);
    QVERIFY(page->radiometricCells().isEmpty());
}

void TestReportEditorCommands::contentPageLimit_data()
{
    // The commands are slot names called through the meta-object system, so they must match slots
    // of the widget. invokeMethod() returns false for a name it doesn't find, which fails the
    // test.
    QTest::addColumn<QString>("command");
    QTest::newRow("ContentPageCCPCRbKUtr") << "onAddPageWithTemplate";
    QTest::newRow("BlankPagesIqgddfjjxK") << "onAddBlankPage";
}

void TestReportEditorCommands::contentPageLimit()
{
    QFETCH(QString, command);
    ExportReportWidget editor;
    editor.initialize();
    // A content page is made from a template that loads.
    ReportTemplateMgr *store = editor.templateMgr();
    QVERIFY(store);
    const QString saved = store->templatesFolder() + QStringLiteral("Tank B");
    // Set up before the save, so the files are removed even when a later check ends the test
    // early. The path is captured by value and doesn't depend on the editor.
    const auto removeSaved = qScopeGuard([saved] {
        QFile::remove(saved + QStringLiteral(".dat"));
        QFile::remove(saved + QStringLiteral(".png"));
    });
    {
        FilledPage source({{16}});
        QVERIFY(store->saveAsTemplate(QStringLiteral("Tank B"), source.page));
    }
    // The page command builds from the template named in the choice. If that couldn't be read, no
    // page would be added and the count of 256 would never be reached.
    ReportTemplateInfo choice = editor.templateChoice();
    choice.templateName = QStringLiteral("Tank B");
    editor.setTemplateChoice(choice);
    EntryContainer *container = editor.entryContainer();
    QVERIFY(container);
    // The entries go straight into the container, past the commands. That leaves room for one
    // more: the first command brings the count to 256 and the second has to be refused.
    for (int i = 0; i < 255; ++i)
        QVERIFY(container->appendEntry(new ContentPageEntryItem(new ContentPageItemObj)));

    // The 256th is still allowed.
    QVERIFY(QMetaObject::invokeMethod(&editor, command.toLatin1().constData()));
    QCOMPARE(container->entriesOfType(PageListItemType::ContentEntry).size(), 256);
    QVERIFY(modalLog().isEmpty());

    QVERIFY(QMetaObject::invokeMethod(&editor, command.toLatin1().constData()));
    QCOMPARE(container->entriesOfType(PageListItemType::ContentEntry).size(), 256);
    // The refusal is reported once, and the 256th page above raised no message, so the limit is
    // exact in both directions.
    QCOMPARE(modalLog().size(), 1);
    QCOMPARE(modalLog().last().contentTitle, editorText("TheNumberOfPagesReacdKgLnecV"));
    QVERIFY2(modalLog().last().text.contains(QLatin1String("256")), qPrintable(modalLog().last().text));
}

void TestReportEditorCommands::deletingTheOnlyPage()
{
    ExportReportWidget editor;
    editor.initialize();
    editor.onAddBlankPage();
    EntryContainer *container = editor.entryContainer();
    QCOMPARE(container->count(), 1);
    // Index 0 of the stack is shown while the report has pages, and index 1, with its button for
    // adding one, when it has none.
    QCOMPARE(editor.stackedWidget()->currentIndex(), 0);

    // Declined: nothing goes.
    answerDialogs(false);
    editor.onDeleteSelectedEntryItem();
    QCOMPARE(container->count(), 1);

    answerDialogs(true);
    editor.onDeleteSelectedEntryItem();
    QCOMPARE(container->count(), 0);
    QVERIFY(!editor.currentPage());
    QCOMPARE(editor.stackedWidget()->currentIndex(), 1);
    auto *addPage = editor.stackedWidget()->currentWidget()->findChild<QPushButton *>(QStringLiteral("pAddPageBtn"));
    QVERIFY(addPage);

    // The way back from the empty state: the button has to create a content page, make it the
    // current one and bring the stack back to index 0.
    addPage->click();
    QCOMPARE(container->count(), 1);
    QCOMPARE(editor.stackedWidget()->currentIndex(), 0);
    QVERIFY(qobject_cast<ContentPageItemObj *>(editor.currentPage()));
}

void TestReportEditorCommands::deletingTheCoverEnablesItsAction()
{
    ExportReportWidget editor;
    editor.initialize();
    editor.onAddBlankPage();
    editor.onAddCoverPage();
    EntryContainer *container = editor.entryContainer();
    QCOMPARE(container->count(), 2);
    // The cover was added after the blank page, yet it stands at index 0.
    QCOMPARE(container->entryAt(0)->type(), int(PageListItemType::CoverEntry));
    // A second cover is never made.
    editor.onAddCoverPage();
    QCOMPARE(container->count(), 2);

    // The action carries its entry type as data and sits in a submenu, so it's found by type and
    // not by its text, which is translated.
    QAction *addCover = nullptr;
    for (QAction *action : editor.secondaryMenu()->actions()) {
        if (QMenu *menu = action->menu()) {
            for (QAction *entry : menu->actions()) {
                if (entry->data().toInt() == PageListItemType::CoverEntry)
                    addCover = entry;
            }
        }
    }
    QVERIFY(addCover);
    QVERIFY(!addCover->isEnabled());

    answerDialogs(true);
    // Deleting acts on the selection, so the cover is selected explicitly here.
    container->selectEntry(container->entryAt(0), true);
    editor.onDeleteSelectedEntryItem();
    QVERIFY(!container->hasEntryOfType(PageListItemType::CoverEntry));
    QVERIFY(addCover->isEnabled());
    // The page after the deleted one is selected.
    QCOMPARE(container->selectedEntries().size(), 1);
    QCOMPARE(container->selectedEntries().first()->type(), int(PageListItemType::ContentEntry));

    editor.onAddCoverPage();
    QVERIFY(!addCover->isEnabled());
    QCOMPARE(container->entryAt(0)->type(), int(PageListItemType::CoverEntry));
    // The new cover takes over the selection from the content page, so the next command acts on
    // the cover.
    QCOMPARE(container->selectedEntries(), QList<EntryItem *>{container->entryAt(0)});
}

void TestReportEditorCommands::replacingThePageTemplate_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("confirmed") << true;
    QTest::newRow("declined") << false;
}

void TestReportEditorCommands::replacingThePageTemplate()
{
    QFETCH(bool, confirmed);
    ExportReportWidget editor;
    editor.initialize();
    ReportTemplateMgr *store = editor.templateMgr();
    QVERIFY(store);

    // A user template of one radiometric cell and one text cell.
    {
        // Row 0 is left empty for the radiometric cell and row 1 holds the text cell. The template
        // thus has two cells, which a page with just the user's logo can't be mistaken for.
        FilledPage source({{}, {32}});
        QVERIFY(source.page->insertCell(new RadiometricCellItem(32, 9), -1, 0));
        auto *item = new QStandardItem(QStringLiteral("Tank A.2"));
        // This road saves into a row that is already listed, so the row is there first. The model
        // takes ownership of the item.
        store->templateModel()->appendRow(item);
        QVERIFY(store->saveTemplate(QStringLiteral("Tank A.2"), source.page));
    }
    // value(0) gives null for an empty result, so a missing row ends in the check below and not in
    // an out-of-range access.
    QStandardItem *item = store->templateModel()->findItems(QStringLiteral("Tank A.2")).value(0);
    QVERIFY(item);

    editor.onAddBlankPage();
    auto *page = qobject_cast<ContentPageItemObj *>(editor.currentPage());
    QVERIFY(page);
    editor.onAddLogoItem();
    QCOMPARE(cellCount(page), 1);

    answerDialogs(confirmed);
    editor.onReportTemplateSelected(item);

    QCOMPARE(modalLog().size(), 1);
    QCOMPARE(modalLog().last().contentTitle, editorText("TheTemplateWillBecomcKOCZYhA"));
    if (!confirmed) {
        // The single cell is still the user's logo: declining has to come before anything on the
        // page is touched.
        QCOMPARE(cellCount(page), 1);
        QVERIFY(page->templateName() != QLatin1String("Tank A.2"));
        return;
    }
    // The page object stays and its contents are exchanged. Two cells mean that the logo is gone;
    // had the template been added to it, there would be three.
    QCOMPARE(editor.currentPage(), page);
    QCOMPARE(cellCount(page), 2);
    QCOMPARE(page->radiometricCells().size(), 1);
    QCOMPARE(page->templateName(), QStringLiteral("Tank A.2"));
}

void TestReportEditorCommands::savingAsTemplate_data()
{
    QTest::addColumn<bool>("writable");
    QTest::newRow("saved") << true;
    QTest::newRow("target cannot be written") << false;
}

void TestReportEditorCommands::savingAsTemplate()
{
    QFETCH(bool, writable);
    // Each case has its own title, so what one leaves on disk can't affect the other.
    const QString name = writable ? QStringLiteral("Pump 3") : QStringLiteral("Pump 4");
    ExportReportWidget editor;
    editor.initialize();
    ReportTemplateMgr *store = editor.templateMgr();
    QVERIFY(store);
    const QString dat = store->templatesFolder() + name + QStringLiteral(".dat");
    // A folder standing where the file should go makes opening it for writing fail, whatever
    // rights the test runs with.
    if (!writable)
        QVERIFY(QDir().mkpath(dat));
    editor.onAddBlankPage();
    editor.onAddLogoItem();
    editor.show();

    // The save dialog passes both branches: the name is filled in first, then its confirm button
    // is clicked. Another dialog with such buttons is simply confirmed.
    setSuppressedModalHandler([&name](QDialog *dialog) {
        if (auto *save = qobject_cast<SaveAsTemplateDialog *>(dialog)) {
            auto *field = save->findChild<QLineEdit *>(QStringLiteral("templateNameEdt"));
            QVERIFY(field);
            field->setText(name);
        }
        if (auto *withBottom = qobject_cast<CBaseDialogWithBottom *>(dialog))
            withBottom->GetConfirmBtn()->click();
    });
    editor.onSavaAsTemplate();

    // Inside the editor's window, never a window of its own.
    const auto savedMessage = [&editor] {
        for (CNomalMessage *message : editor.findChildren<CNomalMessage *>()) {
            if (message->isVisible() && !message->isWindow()
                && message->msgText() == editorText("TemplateSavedSuccessfully"))
                return message;
        }
        // The cast gives both returns the same type. A plain nullptr would have a type of its own
        // and the lambda's return type couldn't be deduced.
        return static_cast<CNomalMessage *>(nullptr);
    };
    CNomalMessage *message = savedMessage();
    if (!writable) {
        // Never reported as saved: the folder is refused by name.
        QVERIFY(!message);
        QCOMPARE(modalLog().last().text, FileReplacement::folderText(dat));
        QVERIFY(QFileInfo(dat).isDir());
        return;
    }
    QVERIFY(message);
    message->close();
    QVERIFY(QFileInfo(dat).isFile());
    // Loading into a fresh page checks the file's content as well as its existence; the one cell
    // is the logo added above.
    ContentPageItemObj page;
    QVERIFY(store->loadTemplate(name, &page));
    QCOMPARE(cellCount(&page), 1);
}

void TestReportEditorCommands::templateFileAskedAbout_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("confirmed") << "confirm";
    QTest::newRow("declined") << "cancel";
    QTest::newRow("closed") << "close";
}

// A file of the typed title stands in the templates folder that the list
// does not show (one not read as a template): the save asks, naming it, and
// only confirming lets the template replace it.
void TestReportEditorCommands::templateFileAskedAbout()
{
    QFETCH(QString, how);
    // The answer is part of the title, so the three cases never share a file.
    const QString name = QStringLiteral("Pump 5 ") + how;
    ExportReportWidget editor;
    editor.initialize();
    ReportTemplateMgr *store = editor.templateMgr();
    QVERIFY(store);
    const QString dat = store->templatesFolder() + name + QStringLiteral(".dat");
    const QString png = store->templatesFolder() + name + QStringLiteral(".png");
    // Left by nothing: the files and the row are gone again at the end.
    const auto removeFiles = qScopeGuard([dat, png] {
        QFile::remove(dat);
        QFile::remove(png);
    });
    const QByteArray notes("site notes, not a template");
    {
        // The block closes the file, so the notes are on disk before the save looks at the folder.
        QFile file(dat);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(notes) == notes.size());
    }
    editor.onAddBlankPage();
    editor.onAddLogoItem();
    editor.show();

    QStringList asked;
    // The question comes up while the click on Save is still being handled, so this handler is
    // entered again from within saveUnderName(). The inner call answers the question and the outer
    // one then goes on with the save dialog.
    setSuppressedModalHandler([&](QDialog *dialog) {
        if (auto *question = qobject_cast<TesselControl::CModalTipDialog *>(dialog)) {
            asked << question->contentText();
            answerTipOnScreen(question, how);
            return;
        }
        auto *save = qobject_cast<SaveAsTemplateDialog *>(dialog);
        saveUnderName(save, name);
        // Said no to: the dialog stays for another title, and is left here.
        if (save->isVisible())
            save->reject();
    });
    editor.onSavaAsTemplate();

    // The list comparison also fixes the count: the question is asked once and names this one
    // file.
    QCOMPARE(asked, QStringList{FileReplacement::questionText({dat})});
    QVERIFY(asked.first().contains(name + QStringLiteral(".dat")));
    QFile file(dat);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Cancelling and closing count as the same answer. The file keeps its bytes, no row is added
    // to the list, and no picture is left for a template that wasn't saved.
    if (how != QLatin1String("confirm")) {
        QCOMPARE(file.readAll(), notes);
        QVERIFY(store->templateModel()->findItems(name).isEmpty());
        QVERIFY(!QFile::exists(png));
        return;
    }
    QVERIFY(file.readAll() != notes);
    ContentPageItemObj page;
    QVERIFY(store->loadTemplate(name, &page));
    QCOMPARE(cellCount(&page), 1);
}

// The templates folder cannot be written, as on a full disk: the save says
// it failed, and the template it did not save is offered nowhere, so it can
// never be chosen for a page.
void TestReportEditorCommands::failedTemplateSaveIsNotOffered()
{
    const QString name = QStringLiteral("full1");
    const QString own = QStringLiteral("Tank D");
    FilledPage ownSource({{64}});
    TemplateFiles onDisk({{own, pageBytes(ownSource.page)}});
    ExportReportWidget editor;
    editor.initialize();
    ReportTemplateMgr *store = editor.templateMgr();
    QVERIFY(store);
    QTRY_VERIFY(!store->templateModel()->findItems(own).isEmpty());
    ContentPageItemObj *page = addPageFromTemplate(editor, own);
    QVERIFY(page);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    // Taken with the logo already on the page, so the comparison at the end covers the user's own
    // change too.
    const QByteArray before = pageBytes(page);
    QStringList rowsBefore;
    for (int row = 0; row < store->templateModel()->rowCount(); ++row)
        rowsBefore << store->templateModel()->item(row)->text();

    // Nothing can be made below a plain file, not even by root.
    const QString folder = QDir::cleanPath(store->templatesFolder());
    const QString away = folder + QStringLiteral(".away");
    QVERIFY(QDir().rename(folder, away));
    // The blocking file is removed first, since the folder can't take its name back while the file
    // holds it. This guard is declared after `onDisk` and so runs before it, which lets `onDisk`
    // remove its template from the restored folder.
    const auto restore = qScopeGuard([folder, away] {
        QFile::remove(folder);
        QDir().rename(away, folder);
    });
    {
        // Closing the file at the end of the block leaves an empty plain file under the folder's
        // name, so opening anything below that path fails.
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }

    QStringList tips;
    // Kept in a variable because it's used twice: as the handler for the save, and later as the
    // one runLayoutPopover() falls back on and reinstalls.
    const auto answer = [&](QDialog *dialog) {
        if (auto *tip = qobject_cast<CModalTipDialog *>(dialog)) {
            tips << tip->contentTitle();
            answerTipOnScreen(tip, QStringLiteral("confirm"));
            return;
        }
        saveUnderName(qobject_cast<SaveAsTemplateDialog *>(dialog), name);
    };
    setSuppressedModalHandler(answer);
    // The save is started from the context menu of the first page. The action is found by its
    // object name, which doesn't change with the language.
    pickInPageMenu(editor, editor.entryContainer()->entryAt(0),
                   [](QAction *action) { return action->objectName() == QLatin1String("pSaveTemplateItem"); });

    QCOMPARE(tips, QStringList{editorText("SaveFailedNJOLQ1E0")});
    // Neither the store, nor Replace the template, nor the page-layout panel
    // offers it.
    QVERIFY(store->templateModel()->findItems(name).isEmpty());
    QVERIFY(!reportRoad::findMenuAction(store->switchMenu(), [&name](QAction *action) { return action->text() == name; }));
    QCOMPARE(runLayoutPopover(editor, answer), rowsBefore);
    QCOMPARE(editor.currentPage(), page);
    QCOMPARE(pageBytes(page), before);
}

void TestReportEditorCommands::shippedFileNameIsRefused_data()
{
    QTest::addColumn<QString>("name");
    // Names of shipped templates that the lists show under other titles.
    for (const char *name : {"WithBackground", "Electricity", "LargeCommon"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// A template saved under the file name of a shipped template would be
// replaced by the shipped one at the next start: the save refuses the name,
// saying why, and the template saved under another name is there with its
// words after a restart, beside the shipped template.
void TestReportEditorCommands::shippedFileNameIsRefused()
{
    QFETCH(QString, name);
    // The second name begins with the shipped one, so it also shows that a refusal needs the full
    // name to match and not just its beginning.
    const QString other = name + QStringLiteral(" notes");
    const QString words = QStringLiteral("Seal renewed, measure again in May");
    ExportReportWidget editor;
    editor.initialize();
    ReportTemplateMgr *store = editor.templateMgr();
    QVERIFY(store);
    QFile shippedFile(store->shippedFolder() + name + QStringLiteral(".dat"));
    QVERIFY2(shippedFile.open(QIODevice::ReadOnly), qPrintable(shippedFile.fileName()));
    const QByteArray shipped = shippedFile.readAll();
    const QString title = ReportTemplateMgr::builtinTitle(name);
    // The list shows the title, so a clash with the file name can't be seen by searching the list
    // for what the user typed. The cases are only meaningful while the two differ.
    QVERIFY(title != name);
    // Waits until the shipped template is listed, so the save below meets a folder that has been
    // read.
    QTRY_VERIFY(!store->templateModel()->findItems(title).isEmpty());
    // Holding `store` is sound because the guard is declared after the editor and therefore runs
    // before the editor is destroyed.
    const auto removeFiles = qScopeGuard([store, other] {
        QFile::remove(store->templatesFolder() + other + QStringLiteral(".dat"));
        QFile::remove(store->templatesFolder() + other + QStringLiteral(".png"));
    });

    editor.onAddBlankPage();
    editor.onAddTextUnitItem();
    auto *page = qobject_cast<ContentPageItemObj *>(editor.currentPage());
    QVERIFY(page);
    const QList<ReportCellItem *> texts = page->cellsOfType(TextUnitItem::Type);
    QCOMPARE(texts.size(), 1);
    // The cells were filtered by the text unit's type, which is what makes the static cast valid
    // here and further down.
    static_cast<TextUnitItem *>(texts.first())->setText(words);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));

    QStringList tips;
    setSuppressedModalHandler([&](QDialog *dialog) {
        if (auto *tip = qobject_cast<CModalTipDialog *>(dialog)) {
            tips << tip->contentText();
            answerTipOnScreen(tip, QStringLiteral("confirm"));
            return;
        }
        auto *save = qobject_cast<SaveAsTemplateDialog *>(dialog);
        // The notice about the refused name is answered inside this call. When it returns, the
        // dialog is still open and the second name can be typed.
        saveUnderName(save, name);
        // Refused: another name in the same dialog.
        if (save && save->isVisible())
            saveUnderName(save, other);
    });
    pickInPageMenu(editor, editor.entryContainer()->entryAt(0),
                   [](QAction *action) { return action->objectName() == QLatin1String("pSaveTemplateItem"); });

    QCOMPARE(tips, QStringList{QCoreApplication::translate("Ovrana::SaveAsTemplateDialog",
                                                           "TheName%1BelongsToAShippedTemplate")
                                   .arg(name)});
    QVERIFY(store->templateModel()->findItems(name).isEmpty());
    QVERIFY(!store->templateModel()->findItems(other).isEmpty());
    // The shipped template's copy in the user's folder has to be byte for byte the shipped file,
    // so the refused save must not have written to it at all.
    QFile restored(store->templatesFolder() + name + QStringLiteral(".dat"));
    QVERIFY(restored.open(QIODevice::ReadOnly));
    QCOMPARE(restored.readAll(), shipped);

    // The next start: the shipped templates are copied again, the folder
    // read anew.
    ReportTemplateMgr restarted;
    // Both titles are waited for, since the new manager may list its folder after construction.
    // Seeing them together shows that the user's template and the shipped one exist side by side.
    QTRY_VERIFY(!restarted.templateModel()->findItems(other).isEmpty());
    QTRY_VERIFY(!restarted.templateModel()->findItems(title).isEmpty());
    ContentPageItemObj saved;
    QVERIFY(restarted.loadTemplate(other, &saved));
    const QList<ReportCellItem *> savedTexts = saved.cellsOfType(TextUnitItem::Type);
    QCOMPARE(savedTexts.size(), 1);
    QCOMPARE(static_cast<TextUnitItem *>(savedTexts.first())->text(), words);
    QCOMPARE(restarted.templateByteArray(title), shipped);
}

void TestReportEditorCommands::unreadableTemplateLeavesThePage_data()
{
    unreadableTemplateRows({QStringLiteral("menu"), QStringLiteral("panel")});
}

// A template chosen in Replace the template or in the page-layout panel
// replaces the page's cells only once it has loaded whole; one that cannot
// be read leaves the page as it was and says so, naming it.
void TestReportEditorCommands::unreadableTemplateLeavesThePage()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, road);
    QFETCH(bool, applies);
    const QString title = QStringLiteral("Pump 6");
    const QString own = QStringLiteral("Tank C");

    TwoTemplatesEditor fixture(own, title, bytes);
    if (QTest::currentTestFailed())
        return;
    ExportReportWidget &editor = fixture.editor;
    ReportTemplateMgr *store = fixture.store;
    ContentPageItemObj *page = fixture.page;
    const QByteArray before = pageBytes(page);

    QList<ModalLogEntry> tips;
    // Dialogs other than tips fail the check. In the panel case the popover never gets here,
    // because runLayoutPopover() handles it first.
    const auto answer = [&tips](QDialog *dialog) {
        auto *tip = qobject_cast<CModalTipDialog *>(dialog);
        QVERIFY(tip);
        tips << ModalLogEntry{QString(), QString(), tip->contentTitle(), tip->contentText()};
        answerTipOnScreen(tip, QStringLiteral("confirm"));
    };
    setSuppressedModalHandler(answer);
    if (road == QLatin1String("menu")) {
        // The text alone might match an action elsewhere in the menu, so the action must also
        // belong to the store's menu for switching templates.
        pickInPageMenu(editor, editor.entryContainer()->entryAt(0), [&](QAction *action) {
            return action->text() == title && store->switchMenu()->actions().contains(action);
        });
    } else {
        QVERIFY(runLayoutPopover(editor, answer, title).contains(title));
    }

    // Both roads ask before they replace the page, and the question is confirmed. For a damaged
    // template a second tip follows, so the tips number one when it applies and two when it
    // doesn't.
    QVERIFY(!tips.isEmpty());
    QCOMPARE(tips.first().contentTitle, editorText("TheTemplateWillBecomcKOCZYhA"));
    QCOMPARE(editor.currentPage(), page);
    if (applies) {
        QCOMPARE(tips.size(), 1);
        // The same template loaded into an empty page gives the expected bytes. A page that kept
        // its logo beside the new cells would differ.
        ContentPageItemObj expected;
        QVERIFY(store->loadTemplate(title, &expected));
        QCOMPARE(pageBytes(page), pageBytes(&expected));
        QCOMPARE(page->templateName(), title);
        return;
    }
    QCOMPARE(tips.size(), 2);
    QCOMPARE(tips.last().contentTitle, editorText("TemplateNotApplied"));
    QCOMPARE(tips.last().text, editorText("TheTemplate%1CouldNotBeReadThePageIsUnchanged").arg(title));
    QCOMPARE(pageBytes(page), before);
    // The name has to stay in step with the cells: a page that kept its content still belongs to
    // the template it was made from.
    QCOMPARE(page->templateName(), own);
}

void TestReportEditorCommands::unreadableTemplateLeavesTheReport_data()
{
    unreadableTemplateRows({QStringLiteral("content page"), QStringLiteral("report template")});
}

// A content page added from the page list's menu, and a new template for
// the whole report chosen through the tool bar, are built only from a
// template that loads whole: one that cannot be read leaves every page as
// it was and says so, naming it.
void TestReportEditorCommands::unreadableTemplateLeavesTheReport()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, road);
    QFETCH(bool, applies);
    const QString title = QStringLiteral("Pump 7");
    const QString own = QStringLiteral("Tank C");

    // A report of two pages, the user's logo on the first.
    TwoTemplatesEditor fixture(own, title, bytes);
    if (QTest::currentTestFailed())
        return;
    ExportReportWidget &editor = fixture.editor;
    ReportTemplateMgr *store = fixture.store;
    editor.onAddBlankPage();
    EntryContainer *container = editor.entryContainer();
    QCOMPARE(container->count(), 2);
    // Both the page pointers and their bytes are kept. A page rebuilt with equal content would
    // pass a comparison of bytes but not one of pointers.
    QList<ReportPageItemObj *> pagesBefore;
    QList<QByteArray> bytesBefore;
    for (EntryItem *entry : container->entryItems()) {
        pagesBefore << entry->page();
        bytesBefore << pageBytes(entry->page());
    }
    // The template the report's pages are made from, as the chooser or the
    // preferences leave it.
    ReportTemplateInfo choice = editor.templateChoice();
    // The menu command builds from the current choice, so there the tested title has to be the
    // choice. On the other road the title is picked in the chooser, and the choice starts as `own`
    // so that an unwanted change would show.
    choice.templateName = road == QLatin1String("content page") ? title : own;
    editor.setTemplateChoice(choice);
    // The checks below look at the last message and at the texts as a whole, so anything logged
    // while the report was built must not count.
    clearModalLog();

    setSuppressedModalHandler([&](QDialog *dialog) {
        if (auto *chooser = qobject_cast<ChooseTemplateDialog *>(dialog)) {
            // ClearAndSelect drops what was selected before, so exactly one row is chosen even if
            // the dialog opens with a preselection.
            const auto select = [](QListView *list, const QString &text) {
                auto *listed = qobject_cast<QStandardItemModel *>(list->model());
                QVERIFY(listed);
                const QList<QStandardItem *> found = listed->findItems(text);
                QVERIFY2(!found.isEmpty(), qPrintable(text));
                list->selectionModel()->select(found.first()->index(), QItemSelectionModel::ClearAndSelect);
            };
            select(chooser->coverList(), ReportTemplateMgr::builtinTitle(QStringLiteral("None")));
            select(chooser->templateList(), title);
            chooser->findChild<QPushButton *>(QStringLiteral("confirmBtn"))->click();
            return;
        }
        // The question before a whole report is rebuilt is declined; a
        // notice is closed.
        if (auto *tip = qobject_cast<CModalTipDialog *>(dialog)) {
            if (tip->contentText() == editorText("SwitchingTheReportTergRgSXDK"))
                tip->GetCancelBtn()->click();
            else
                answerTipOnScreen(tip, QStringLiteral("confirm"));
        }
    });
    if (road == QLatin1String("content page")) {
        pickInPageMenu(editor, container->entryAt(0), [](QAction *action) {
            return action->text() == editorText("ContentPageCCPCRbKUtr");
        });
    } else {
        QToolButton *modify = nullptr;
        // The button is recognised by the tool tip of its default action. Going through the button
        // and not the slot also checks that it's enabled.
        for (QToolButton *button : editor.toolBarWidget()->findChildren<QToolButton *>()) {
            if (button->defaultAction() && button->defaultAction()->toolTip() == editorText("ModifyReportTemplatejDMHlrPH"))
                modify = button;
        }
        QVERIFY(modify && modify->isEnabled());
        QTest::mouseClick(modify, Qt::LeftButton);
    }

    QStringList texts;
    for (const ModalLogEntry &entry : modalLog())
        texts << entry.text;
    const bool contentRoad = road == QLatin1String("content page");
    if (applies) {
        // When the template is good, no message may name it; naming it is reserved for the report
        // that it couldn't be read.
        QVERIFY2(!texts.join(QLatin1Char(' ')).contains(title), qPrintable(texts.join(QLatin1Char('|'))));
        if (contentRoad) {
            // The two pages from the setup and the one just added make three, and the new page is
            // the current one.
            QCOMPARE(container->count(), 3);
            auto *added = qobject_cast<ContentPageItemObj *>(editor.currentPage());
            QVERIFY(added && !pagesBefore.contains(added));
            ContentPageItemObj expected;
            QVERIFY(store->loadTemplate(title, &expected));
            QCOMPARE(pageBytes(added), pageBytes(&expected));
            QCOMPARE(added->templateName(), title);
        } else {
            // It got as far as the question, which was declined.
            QCOMPARE(texts.last(), editorText("SwitchingTheReportTergRgSXDK"));
            QCOMPARE(container->count(), 2);
        }
        return;
    }
    const QString said = contentRoad ? editorText("TheTemplate%1CouldNotBeReadNoPageWasAdded")
                                     : editorText("TheTemplate%1CouldNotBeReadTheReportIsUnchanged");
    QCOMPARE(modalLog().last().contentTitle, editorText("TemplateNotApplied"));
    QCOMPARE(modalLog().last().text, said.arg(title));
    // The template is read before the user is asked. A damaged one is reported at once, without a
    // question whose answer would make no difference.
    QVERIFY(!texts.contains(editorText("SwitchingTheReportTergRgSXDK")));
    QCOMPARE(container->count(), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(container->entryAt(i)->page(), pagesBefore.at(i));
        QCOMPARE(pageBytes(pagesBefore.at(i)), bytesBefore.at(i));
    }
    // A failed switch must not become the choice either, or the next content page would be built
    // from the unreadable template.
    QCOMPARE(editor.templateChoice().templateName, choice.templateName);
}

void TestReportEditorCommands::switchingTheReportTemplate_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("confirmed") << true;
    QTest::newRow("declined") << false;
}

void TestReportEditorCommands::switchingTheReportTemplate()
{
    QFETCH(bool, confirmed);
    // The rebuild runs as free-time steps.
    IdleProcesser idle;
    ExportReportWidget editor;
    editor.initialize();
    // Content steps need the report collection; its pictures are gone, so
    // the pages come back without them.
    TakedCollection collection(1, "report", 0, 0);
    editor.configContainer()->setReportCollection(&collection);
    const QString previousTemplate = editor.templateChoice().templateName;
    ReportTemplateMgr *store = editor.templateMgr();
    QVERIFY(store);
    {
        // Two rows of one cell each, so a page built from this template has two cells.
        FilledPage source({{16}, {16}});
        store->templateModel()->appendRow(new QStandardItem(QStringLiteral("Tank B")));
        QVERIFY(store->saveTemplate(QStringLiteral("Tank B"), source.page));
    }
    editor.onAddBlankPage();
    editor.onAddBlankPage();
    editor.onAddCoverPage();
    EntryContainer *container = editor.entryContainer();
    QCOMPARE(container->count(), 3);
    // The first content page showed a picture that has gone since; the
    // second is a blank page with the user's text.
    auto *pictured = qobject_cast<ContentPageItemObj *>(container->entryAt(1)->page());
    auto *blank = qobject_cast<ContentPageItemObj *>(container->entryAt(2)->page());
    QVERIFY(pictured && blank);
    // A picture number marks the page as one to rebuild from the new template. The other page has
    // none set and must come through the switch as the same object.
    pictured->setMainPictureId(7);
    auto *text = new TextUnitItem(64, 3, 1);
    QVERIFY(blank->insertCell(text, -1, 0));
    text->setText(QStringLiteral("Seal renewed"));
    const QString blankName = blank->templateName();
    // No cover, no summary, no appendix, the user template.
    setSuppressedModalHandler([confirmed](QDialog *dialog) {
        if (auto *chooser = qobject_cast<ChooseTemplateDialog *>(dialog)) {
            const auto select = [](QListView *list, const QString &text) {
                auto *model = qobject_cast<QStandardItemModel *>(list->model());
                QVERIFY(model);
                const QList<QStandardItem *> found = model->findItems(text);
                QVERIFY2(!found.isEmpty(), qPrintable(text));
                list->selectionModel()->select(found.first()->index(), QItemSelectionModel::ClearAndSelect);
            };
            select(chooser->coverList(), ReportTemplateMgr::builtinTitle(QStringLiteral("None")));
            select(chooser->templateList(), QStringLiteral("Tank B"));
            // With both boxes off and no cover, the rebuilt report consists of content pages
            // alone, which makes the expected count two.
            chooser->findChild<QCheckBox *>(QStringLiteral("summaryCheckBox"))->setChecked(false);
            chooser->findChild<QCheckBox *>(QStringLiteral("appendixCheckBox"))->setChecked(false);
            chooser->findChild<QPushButton *>(QStringLiteral("confirmBtn"))->click();
            return;
        }
        if (auto *tip = qobject_cast<CBaseDialogWithBottom *>(dialog))
            (confirmed ? tip->GetConfirmBtn() : tip->GetCancelBtn())->click();
    });
    editor.onModifyReportTemplate();

    // One entry for the chooser and one for the question after it; the question comes last.
    QCOMPARE(modalLog().size(), 2);
    QCOMPARE(modalLog().last().text, editorText("SwitchingTheReportTergRgSXDK"));
    if (!confirmed) {
        // Declining comes after the choice was made in the dialog, so neither the pages nor the
        // remembered template may have changed by then.
        QCOMPARE(container->count(), 3);
        QCOMPARE(editor.templateChoice().templateName, previousTemplate);
        return;
    }
    QCOMPARE(editor.templateChoice().templateName, QStringLiteral("Tank B"));
    // Two content pages come back, no cover: the picture's page built from
    // the new template, the blank page as it was, in their order.
    QTRY_COMPARE(container->count(), 2);
    // The right count alone doesn't prove that the steps are done; the progress display being
    // hidden is what ends the wait before the pages are examined.
    QTRY_VERIFY(!editor.progressWidget()->isVisible());
    auto *rebuilt = qobject_cast<ContentPageItemObj *>(container->entryAt(0)->page());
    QVERIFY(rebuilt);
    QCOMPARE(rebuilt->templateName(), QStringLiteral("Tank B"));
    QCOMPARE(cellCount(rebuilt), 2);
    // Same page object, same text cell and same template name: the user's page was carried over
    // and not rebuilt with a copy of its content.
    QCOMPARE(container->entryAt(1)->page(), blank);
    QCOMPARE(blank->templateName(), blankName);
    QCOMPARE(blank->cellsOfType(-1), QList<ReportCellItem *>{text});
    QCOMPARE(text->text(), QStringLiteral("Seal renewed"));
}

// Creates the QApplication that widgets need before the test object is built. The class is
// declared in a .cpp file, so its generated meta-object code has to be included below.
QTEST_MAIN(TestReportEditorCommands)
#include "tst_report_editor_commands.moc"
