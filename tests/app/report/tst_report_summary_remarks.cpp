// Remarks typed into the summary stay with the pictures they were typed
// for. A report of two example pictures made from the analysis tab; a remark
// typed into each summary row through the table's panel; then one picture's
// page deleted from the page list's menu. The summary's rows, in the editor
// and in the exported PDF, hold each remark beside its own picture only.
#include "tests/app/frame/FrameTestApp.h"
#include "tests/app/report/ReportPageClicks.h"
#include "tests/app/report/ReportRoadFixture.h"
#include "tests/app/report/output/ReportTestEnvironment.h"

#include "app/report/editor/EntryView.h"
#include "app/report/editor/SummaryItemConfigUI.h"
#include "app/report/editor/UnitCellWidget.h"
#include "app/report/model/AbstractTableItem.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/SummaryItem.h"
#include "app/report/model/SummaryPageEntryItem.h"
#include "app/report/model/SummaryPageItemObj.h"
#include "app/report/model/TableGrid.h"
#include "platform/tesselcontrol/ModalRun.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QTranslator>
#include <QtTest>

#include <memory>

using namespace Ovrana;

namespace {

const QStringList Examples{QStringLiteral("Boiler.jpg"), QStringLiteral("Roof.jpg")};

// Each picture gets a remark of its own, so a remark on the wrong row can be told: "Boiler.jpg"
// gives "about-Boiler". The prefix keeps a search for the remark from matching the picture's file
// name.
QString remarkFor(const QString &pictureName)
{
    return QStringLiteral("about-") + QFileInfo(pictureName).completeBaseName();
}

} // namespace

// One main window serves both data rows, but each row gets its own report: the test deletes a
// page, so init() makes a new report and cleanup() quits it.
class ReportSummaryRemarksTest : public QObject
{
    Q_OBJECT

public:
    explicit ReportSummaryRemarksTest(QString folder)
        : m_folder(std::move(folder))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void remarkStaysWithItsPicture_data();
    void remarkStaysWithItsPicture();

private:
    ExportReportWidget *editor() const { return m_frame->exportReportWidget(); }
    SummaryPageEntryItem *summaryEntry() const;
    SummaryItem *summaryTable() const;
    // A click on a page-list entry, as the user picks a page.
    void clickEntry(EntryItem *entry);
    // The summary's rows as "picture name=remark".
    QStringList summaryRows() const;
    // The user picks the remark cell of `row` and types `text` into the
    // panel's box, ended with Return.
    void typeRemark(int row, const QString &text);
    // The page list's menu on the entry, its "Delete the page" chosen and
    // the question answered Yes.
    void deletePage(EntryItem *entry);

    QString m_folder;
    QTranslator m_english;
    std::unique_ptr<EditorMainFrame> m_frame;
    // The test sets `pdf` and `name` here before an export and reads `folder` back to find the
    // written file.
    std::shared_ptr<reportRoad::Answers> m_answers = std::make_shared<reportRoad::Answers>();
    // Full paths of the copies, in the order of Examples.
    QStringList m_pictures;
};

void ReportSummaryRemarksTest::initTestCase()
{
    m_frame = reportRoad::startExportingWindow(m_english, m_answers, m_folder + QStringLiteral("/exports"));
    QVERIFY(m_frame);
    // typeRemark() later waits for keyboard focus, which a widget has only in an active window.
    QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
    for (const QString &name : Examples) {
        // The path goes into the list first because the copy takes its target from
        // m_pictures.last(). QFile::copy does not overwrite, so a file already there fails the
        // test.
        m_pictures << m_folder + QLatin1Char('/') + name;
        QVERIFY(QFile::copy(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/ExamplePic/") + name,
                            m_pictures.last()));
    }
    QVERIFY(reportRoad::dropIntoAnalysis(m_frame.get(), m_pictures));
}

void ReportSummaryRemarksTest::cleanupTestCase()
{
    // The handlers are set outside the window and would outlive it, so they are emptied before the
    // window is destroyed.
    TesselControl::setSuppressedModalHandler({});
    TesselControl::setSuppressedMenuHandler({});
    winplatform::setShowInFolderRecorderForTests({});
    m_frame.reset();
}

void ReportSummaryRemarksTest::init()
{
    // A fresh report of both pictures, from the analysis tab.
    QVERIFY(reportRoad::clickReportButton(m_frame.get()));
    ExportReportWidget *report = editor();
    // Pages arrive while the event loop runs. Waiting for both content pages, the summary and a
    // hidden progress display keeps the test from starting on a half-made report; a null container
    // or progress widget counts as not ready.
    QVERIFY2(reportRoad::waitUntil(
                 [report] {
                     EntryContainer *pages = report->entryContainer();
                     ProgressWidget *progress = report->progressWidget();
                     return report->isVisible() && pages
                            && pages->entriesOfType(PageListItemType::ContentEntry).size() == 2
                            && pages->hasEntryOfType(PageListItemType::SummaryEntry) && progress
                            && !progress->isVisible();
                 },
                 60000),
             "the report did not get its summary and two content pages");
}

void ReportSummaryRemarksTest::cleanup()
{
    // This runs after a failed test too, so the menu handler and the dialog answers are put back
    // before the quit action is triggered.
    TesselControl::setSuppressedMenuHandler({});
    reportRoad::answerDialogs(m_answers);
    if (editor()->quitAction())
        editor()->quitAction()->trigger();
    // The next init() waits for a visible report; one still closing could satisfy that wait too
    // early.
    QVERIFY(reportRoad::waitUntil([this] { return !editor()->isVisible(); }));
}

SummaryPageEntryItem *ReportSummaryRemarksTest::summaryEntry() const
{
    // Null when the report has no summary page. Callers ask again after a deletion instead of
    // keeping an earlier pointer.
    const QList<EntryItem *> found = editor()->entryContainer()->entriesOfType(PageListItemType::SummaryEntry);
    return found.isEmpty() ? nullptr : static_cast<SummaryPageEntryItem *>(found.first());
}

SummaryItem *ReportSummaryRemarksTest::summaryTable() const
{
    SummaryPageEntryItem *entry = summaryEntry();
    return entry ? entry->summaryPage()->summaryItem() : nullptr;
}

void ReportSummaryRemarksTest::clickEntry(EntryItem *entry)
{
    EntryView *view = editor()->entryView();
    // Scrolling changes the mapping from scene to view, so it has to come before the click point
    // is computed.
    view->ensureVisible(entry);
    const QPoint at = view->mapFromScene(entry->sceneBoundingRect().center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QVERIFY(reportRoad::waitUntil([&] { return editor()->currentEntry() == entry; }, 5000));
}

QStringList ReportSummaryRemarksTest::summaryRows() const
{
    QStringList rows;
    SummaryItem *table = summaryTable();
    // Row 0 names no picture, so reading starts at 1. A row without a remark reads "Roof.jpg=",
    // and a missing table gives an empty list.
    for (int row = 1; table && row < table->rowCount(); ++row)
        rows << table->cellData(row, SummaryItem::NameColumn, TableUnitItem::FullTextRole).toString()
                    + QLatin1Char('=')
                    + table->cellData(row, SummaryItem::RemarkColumn, TableUnitItem::FullTextRole).toString();
    return rows;
}

void ReportSummaryRemarksTest::typeRemark(int row, const QString &text)
{
    SummaryItem *table = summaryTable();
    QVERIFY(table);
    AbstractTableItem *cell = table->grid()->cellAt(row, SummaryItem::RemarkColumn);
    QVERIFY(cell);
    // The point is in the cell's own coordinates, not those of the page.
    const QPointF middle(cell->width() / 2, cell->height() / 2);
    // The first click chooses the table, the second its remark cell.
    reportRoad::clickOnItem(editor(), cell, middle);
    reportRoad::clickOnItem(editor(), cell, middle);
    auto *panel = static_cast<SummaryItemConfigUI *>(table->configUI());
    QVERIFY(panel);
    // The position is compared as well as the visibility, because the box may still be open for
    // the row typed before. In this QPoint x is the row and y the column.
    QVERIFY2(reportRoad::waitUntil(
                 [&] {
                     return panel->unitCellWidget() && panel->unitCellWidget()->isVisible()
                            && panel->unitCellWidget()->cellPosition() == QPoint(row, SummaryItem::RemarkColumn);
                 },
                 3000),
             "the remark's box did not open");
    auto *edit = panel->unitCellWidget()->findChild<QLineEdit *>();
    QVERIFY(edit);
    QApplication::setActiveWindow(m_frame.get());
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(8, edit->height() / 2));
    QVERIFY(reportRoad::waitUntil([&] { return edit->hasFocus(); }, 3000));
    // Selecting everything first makes the typed text replace what the box held instead of adding
    // to it.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    // The wait looks at the table's data, not at the box, so it ends only once the remark has
    // reached the summary.
    QVERIFY2(reportRoad::waitUntil(
                 [&] { return table->cellData(row, SummaryItem::RemarkColumn, TableUnitItem::FullTextRole) == text; },
                 3000),
             qPrintable(summaryRows().join(QLatin1Char('|'))));
}

void ReportSummaryRemarksTest::deletePage(EntryItem *entry)
{
    // The entry is found by its translated text, looked up in the editor's own translation
    // context.
    const QString deleteText = ExportReportWidget::tr("DeleteThePageokyTZzoiBS");
    bool chosen = false;
    // The handler stands in for the user's choice in the menu; null chooses nothing. It captures
    // locals by reference, so it must be removed before this method returns.
    TesselControl::setSuppressedMenuHandler([&](QMenu *menu) -> QAction * {
        for (QAction *action : menu->actions()) {
            if (action->text() == deleteText && action->isEnabled()) {
                chosen = true;
                return action;
            }
        }
        return nullptr;
    });
    EntryContainer *container = editor()->entryContainer();
    const int before = container->count();
    EntryView *view = editor()->entryView();
    view->ensureVisible(entry);
    const QPoint at = view->mapFromScene(entry->sceneBoundingRect().center());
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    // sendEvent returns only after delivery, so the handler is in place for a menu run while the
    // event is handled, and can be removed right after.
    QCoreApplication::sendEvent(view->viewport(), &menu);
    TesselControl::setSuppressedMenuHandler({});
    QVERIFY2(chosen, "the page list's menu did not offer to delete the page");
    QVERIFY(reportRoad::waitUntil([&] { return container->count() == before - 1; }, 5000));
}

void ReportSummaryRemarksTest::remarkStaysWithItsPicture_data()
{
    // The index of the page to delete among the content pages. Both ends are tried because losing
    // an upper row moves the lower one up, where a remark kept by row number would meet the wrong
    // picture.
    QTest::addColumn<int>("deleted");
    QTest::newRow("first picture's page deleted") << 0;
    QTest::newRow("second picture's page deleted") << 1;
}

void ReportSummaryRemarksTest::remarkStaysWithItsPicture()
{
    QFETCH(int, deleted);

    // A remark typed into each row of the summary, for the picture named in
    // that row.
    QVERIFY(summaryEntry());
    clickEntry(summaryEntry());
    SummaryItem *table = summaryTable();
    QVERIFY(table);
    // One row above the pictures and one for each of the two.
    QCOMPARE(table->rowCount(), 3);
    QMap<QString, QString> typed;
    for (int row = 1; row < table->rowCount(); ++row) {
        // The name is read from the row, so the test does not depend on the order in which the
        // summary lists the pictures.
        const QString name = table->cellData(row, SummaryItem::NameColumn, TableUnitItem::FullTextRole).toString();
        typed.insert(name, remarkFor(name));
        typeRemark(row, remarkFor(name));
        // A failed QVERIFY inside a helper leaves only that helper, so the test has to stop
        // itself.
        if (QTest::currentTestFailed())
            return;
    }
    // Two rows with the same name would share one key and give a size of 1.
    QCOMPARE(typed.size(), 2);

    // That picture's page deleted from the page list.
    const QList<EntryItem *> contents = editor()->entryContainer()->entriesOfType(PageListItemType::ContentEntry);
    auto *page = qobject_cast<ContentPageItemObj *>(contents.at(deleted)->page());
    QVERIFY(page && page->mainRadiometricCell());
    // Read while the page still exists; the name is needed after the deletion.
    const QString gone = page->mainRadiometricCell()->pictureName();
    QVERIFY(typed.contains(gone));
    clickEntry(contents.at(deleted));
    deletePage(contents.at(deleted));
    if (QTest::currentTestFailed())
        return;

    // The summary looked at again: the picture left keeps its own remark,
    // and the deleted picture's remark is beside no picture.
    clickEntry(summaryEntry());
    QStringList expected;
    // The map runs in name order, not row order; with one picture left, the comparison with the
    // summary's rows does not depend on it. With Boiler.jpg gone, the list is
    // "Roof.jpg=about-Roof".
    for (auto it = typed.cbegin(); it != typed.cend(); ++it) {
        if (it.key() != gone)
            expected << it.key() + QLatin1Char('=') + it.value();
    }
    QCOMPARE(summaryRows(), expected);

    // The exported PDF: each remark on the summary's row of its picture.
    if (!haveTool(QStringLiteral("pdftotext")))
        QSKIP("pdftotext is not installed (poppler-utils)");
    m_answers->pdf = true;
    // The index in the name gives each data row its own file.
    m_answers->name = QStringLiteral("remarks_%1").arg(deleted);
    QVERIFY(reportRoad::exportOpenReport(editor(), m_answers));
    const QString pdf = m_answers->folder + QLatin1Char('/') + m_answers->name + QStringLiteral(".pdf");
    // Entries count from 0 and sheets from 1. This holds as long as each entry before the summary
    // prints on one sheet.
    const int sheet = editor()->entryContainer()->indexOfEntry(summaryEntry()) + 1;
    const QList<PdfWord> words = pdfPageWords(pdf, sheet);
    // Gives the box of the first word equal to the whole text, or a null rectangle when there is
    // none, so names and remarks must each print as one word.
    const auto wordBox = [&words](const QString &text) {
        for (const PdfWord &word : words) {
            if (word.text == text)
                return word.box;
        }
        return QRectF();
    };
    QStringList printed;
    for (auto it = typed.cbegin(); it != typed.cend(); ++it) {
        const QRectF name = wordBox(it.key());
        const QRectF remark = wordBox(it.value());
        // Neither name nor remark is on the sheet, as expected for the deleted picture.
        if (name.isNull() && remark.isNull())
            continue;
        // A remark printed on the row of the picture it was typed for.
        const bool sameRow = !name.isNull() && !remark.isNull() && qAbs(name.center().y() - remark.center().y()) < 4;
        // Centres at heights 120 and 122 count as one row, 120 and 124 do not. A name without its
        // remark gives "name=", and a remark away from its name, or without it, gives "name=?";
        // both differ from the expected row.
        printed << it.key() + QLatin1Char('=') + (sameRow ? it.value() : remark.isNull() ? QString() : QStringLiteral("?"));
    }
    QCOMPARE(printed, expected);
    // The boxes came from the summary's sheet alone; this searches the text of the whole PDF for
    // the deleted picture's remark.
    const QString text = QString::fromUtf8(runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
    QVERIFY2(!text.contains(typed.value(gone)), qPrintable(text));
}

int main(int argc, char *argv[])
{
    return runInFreshHome(argc, argv, [](const QString &folder, int count, char **values) {
        ReportSummaryRemarksTest test(folder);
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_report_summary_remarks.moc"
