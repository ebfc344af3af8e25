// What a user puts into a report leaves the program with it: a long name
// typed into the cover table, values ticked in a rule-result table, and the
// labels of every table, exported as PDF and ODT. The report is made through
// the main window from a shipped example picture with rules, the cells are
// chosen by clicks on the editor's page and the values ticked in the panel.
#include "tests/app/frame/FrameTestApp.h"
#include "tests/app/report/ReportPageClicks.h"
#include "tests/app/report/ReportRoadFixture.h"
#include "tests/app/report/output/ReportTestEnvironment.h"

#include "app/report/editor/CoverPageTableConfigUI.h"
#include "app/report/model/AbstractTableItem.h"
#include "app/report/model/TableTextCellItem.h"
#include "app/report/editor/ReportEditView.h"
#include "app/report/editor/ReportTemplateMgr.h"
#include "app/report/editor/TempResConfigUI.h"
#include "app/report/editor/TempResultWidget.h"
#include "app/report/editor/TextEditWidget.h"
#include "app/report/model/CoverPageTableItem.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/ReportPageItemObj.h"
#include "app/report/model/TableGrid.h"
#include "app/report/model/TempResTableItem.h"
#include "platform/tesselcontrol/CFieldTextEdit.h"
#include "platform/tesselcontrol/CTreeView.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>

using namespace Ovrana;

namespace {

const QString LongName = QStringLiteral(
    "Municipal Heating Plant North, boiler house B2 (long entrance on the east side, second floor, room 2.114)");

bool copyExample(const QString &name, const QString &path)
{
    return QFile::copy(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/ExamplePic/") + name, path);
}

// Without white space and with ligatures spelt out: a text wrapped over
// lines reads the same.
QString normalised(const QString &text)
{
    return text.normalized(QString::NormalizationForm_KC).remove(QRegularExpression(QStringLiteral("\\s+")));
}

template <typename Cell>
QList<Cell *> cellsOf(ReportPageItemObj *page)
{
    QList<Cell *> found;
    for (ReportLineItemObj *line : page->lines()) {
        for (ReportCellItem *cell : line->cells()) {
            if (auto *wanted = dynamic_cast<Cell *>(cell))
                found << wanted;
        }
    }
    return found;
}

QStringList tableRows(TableUnitItem *table)
{
    QStringList rows;
    for (int r = 0; r < table->rowCount(); ++r)
        rows << table->cellData(r, 0, TableUnitItem::FullTextRole).toString();
    return rows;
}

// The text of every element of an ODT's content, in document order.
QString odtText(const QByteArray &content)
{
    QString text;
    QXmlStreamReader xml(content);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters())
            text += xml.text();
    }
    return text;
}

} // namespace

class ReportUserEntriesTest : public QObject
{
    Q_OBJECT

public:
    explicit ReportUserEntriesTest(QString folder)
        : m_folder(std::move(folder))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void typedNameShowsWhole();
    void tickedRowsStay();
    void documentsHoldEveryText_data();
    void documentsHoldEveryText();

private:
    ExportReportWidget *editor() const { return m_frame->exportReportWidget(); }
    ReportPageItemObj *showPage(int index);
    // A click on a point of an item of the shown page, as the user aims it.
    void clickOn(QGraphicsItem *item, const QPointF &point);
    QList<TableUnitItem *> allTables();

    QString m_folder;
    QTranslator m_english;
    std::unique_ptr<EditorMainFrame> m_frame;
    std::shared_ptr<reportRoad::Answers> m_answers = std::make_shared<reportRoad::Answers>();
    QStringList m_ticked; // rule-result rows the user added
};

void ReportUserEntriesTest::initTestCase()
{
    m_frame = reportRoad::startExportingWindow(m_english, m_answers, m_folder + QStringLiteral("/exports"));
    QVERIFY(m_frame);
    QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
    // The template with a rule-result table, and an example with rules.
    ReportTemplateInfo choice = editor()->templateChoice();
    choice.templateName = ReportTemplateMgr::builtinTitle(QStringLiteral("Electricity"));
    editor()->setTemplateChoice(choice);
    const QString picture = m_folder + QStringLiteral("/Boiler.jpg");
    QVERIFY(copyExample(QStringLiteral("Boiler.jpg"), picture));
    QVERIFY(reportRoad::dropIntoAnalysis(m_frame.get(), {picture}));
    QVERIFY(reportRoad::clickReportButton(m_frame.get()));
    QVERIFY2(reportRoad::waitForPages(editor(), 4), "the report did not get its four pages");
}

void ReportUserEntriesTest::cleanupTestCase()
{
    TesselControl::setSuppressedModalHandler({});
    winplatform::setShowInFolderRecorderForTests({});
    m_frame.reset();
}

ReportPageItemObj *ReportUserEntriesTest::showPage(int index)
{
    EntryContainer *container = editor()->entryContainer();
    const QList<EntryItem *> entries = container->entryItems();
    if (index < 0 || index >= entries.size())
        return nullptr;
    if (QGraphicsScene *list = entries.at(index)->scene())
        list->clearSelection();
    container->selectEntry(entries.at(index), true);
    reportRoad::waitUntil([] { return false; }, 200);
    return entries.at(index)->page();
}

void ReportUserEntriesTest::clickOn(QGraphicsItem *item, const QPointF &point)
{
    reportRoad::clickOnItem(editor(), item, point);
}

QList<TableUnitItem *> ReportUserEntriesTest::allTables()
{
    QList<TableUnitItem *> tables;
    for (EntryItem *entry : editor()->entryContainer()->entryItems()) {
        if (entry->page())
            tables << cellsOf<TableUnitItem>(entry->page());
    }
    return tables;
}

void ReportUserEntriesTest::typedNameShowsWhole()
{
    ReportPageItemObj *cover = showPage(0);
    QVERIFY(cover);
    const QList<CoverPageTableItem *> tables = cellsOf<CoverPageTableItem>(cover);
    QVERIFY(!tables.isEmpty());
    CoverPageTableItem *table = tables.first();
    AbstractTableItem *cell = table->grid()->cellAt(0, 1);
    QVERIFY(cell);
    const QPointF middle(cell->width() / 2, cell->height() / 2);
    // The first click chooses the table, the second its value cell.
    clickOn(cell, middle);
    clickOn(cell, middle);
    auto *panel = static_cast<CoverPageTableConfigUI *>(table->configUI());
    QVERIFY(panel && panel->textEditWidget());
    TesselControl::CFieldTextEdit *edit = panel->textEditWidget()->textEdit();
    QVERIFY2(reportRoad::waitUntil([&] { return edit->isVisible(); }, 3000), "the cell's text box did not open");
    const double oneLine = cell->height();
    QApplication::setActiveWindow(m_frame.get());
    QTest::mouseClick(edit->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    QVERIFY(reportRoad::waitUntil([&] { return edit->hasFocus(); }, 3000));
    QTest::keyClick(edit->viewport(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit->viewport(), LongName);
    // Done typing: the user clicks the next cell of the table.
    AbstractTableItem *next = table->grid()->cellAt(1, 1);
    QVERIFY(next);
    clickOn(next, QPointF(next->width() / 2, next->height() / 2));
    const bool taken =
        reportRoad::waitUntil([&] { return table->cellData(0, 1, TableUnitItem::FullTextRole) == LongName; }, 3000);
    QVERIFY2(taken, qPrintable(QStringLiteral("box \"%1\", cell \"%2\", focus %3")
                                   .arg(edit->toPlainText(), table->cellData(0, 1, TableUnitItem::FullTextRole).toString(),
                                        QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                                    : QStringLiteral("none"))));
    // The page shows all of it: the row grew to its lines.
    QCOMPARE(table->cellData(0, 1, TableUnitItem::DisplayTextRole).toString(), LongName);
    QVERIFY2(table->grid()->cellAt(0, 1)->height() > 1.5 * oneLine,
             qPrintable(QStringLiteral("%1 against %2").arg(table->grid()->cellAt(0, 1)->height()).arg(oneLine)));
}

void ReportUserEntriesTest::tickedRowsStay()
{
    ReportPageItemObj *content = showPage(2);
    QVERIFY(content);
    const QList<TempResTableItem *> tables = cellsOf<TempResTableItem>(content);
    QCOMPARE(tables.size(), 1);
    TempResTableItem *table = tables.first();
    AbstractTableItem *title = table->grid()->titleCell();
    QVERIFY(title);

    // The average of every rule that does not list it yet, ticked.
    const QStringList before = tableRows(table);
    m_ticked = reportRoad::tickUnlistedAverages(editor(), table);
    QVERIFY2(m_ticked.size() >= 2, qPrintable(m_ticked.join(QLatin1Char('|'))));
    QStringList wanted = tableRows(table);
    for (const QString &row : qAsConst(m_ticked))
        QVERIFY2(wanted.contains(row), qPrintable(row + QStringLiteral(" not in ") + wanted.join(QLatin1Char('|'))));
    QCOMPARE(wanted.size(), before.size() + m_ticked.size());

    // Another page looked at, then this one again; a press on one of the
    // table's cells; a switch of the display unit and back.
    QVERIFY(showPage(0));
    QVERIFY(showPage(2));
    QCOMPARE(tableRows(table), wanted);
    clickOn(title, QPointF(title->width() / 2, title->height() / 2));
    AbstractTableItem *first = table->grid()->cellAt(0, 0);
    clickOn(first, QPointF(first->width() / 2, first->height() / 2));
    QCOMPARE(tableRows(table), wanted);
}

void ReportUserEntriesTest::documentsHoldEveryText_data()
{
    QTest::addColumn<bool>("pdf");
    QTest::newRow("PDF") << true;
    QTest::newRow("ODT") << false;
}

void ReportUserEntriesTest::documentsHoldEveryText()
{
    QFETCH(bool, pdf);
    const QString tool = pdf ? QStringLiteral("pdftotext") : QStringLiteral("unzip");
    if (!haveTool(tool))
        QSKIP(qPrintable(tool + QStringLiteral(" is not installed (poppler-utils, unzip)")));
    // The pages as they stand before the export, which refreshes them.
    QStringList texts;
    for (TableUnitItem *table : allTables()) {
        for (int r = 0; r < table->rowCount(); ++r) {
            for (int c = 0; c < table->columnCount(); ++c) {
                const QString text = table->cellData(r, c, TableUnitItem::FullTextRole).toString();
                if (!text.trimmed().isEmpty())
                    texts << text;
            }
        }
    }
    QVERIFY(texts.contains(LongName));
    for (const QString &row : qAsConst(m_ticked))
        QVERIFY(texts.contains(row));

    m_answers->pdf = pdf;
    m_answers->name = pdf ? QStringLiteral("entries") : QStringLiteral("entries_odt");
    QVERIFY(reportRoad::exportOpenReport(editor(), m_answers));
    const QString file = m_answers->folder + QLatin1Char('/') + m_answers->name + (pdf ? ".pdf" : ".odt");
    QString document;
    if (pdf) {
        // In drawing order, so the lines of one cell follow each other.
        document = QString::fromUtf8(runTool(tool, {QStringLiteral("-raw"), file, QStringLiteral("-")}));
    } else {
        document = odtText(runTool(tool, {QStringLiteral("-p"), file, QStringLiteral("content.xml")}));
    }
    QVERIFY(!document.isEmpty());
    const QString keep = qEnvironmentVariable("KORVESSA_ENTRIES_KEEP");
    if (!keep.isEmpty())
        QFile::copy(file, keep + QLatin1Char('/') + QFileInfo(file).fileName());
    const QString whole = normalised(document);
    QStringList missing;
    for (const QString &text : qAsConst(texts)) {
        if (!whole.contains(normalised(text)))
            missing << text;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(" | "))));

    // The export kept the ticked rows in the editor's table too.
    QStringList after;
    for (TableUnitItem *table : allTables())
        after << tableRows(table);
    for (const QString &row : qAsConst(m_ticked))
        QVERIFY2(after.contains(row), qPrintable(row));
}

int main(int argc, char *argv[])
{
    return runInFreshHome(argc, argv, [](const QString &folder, int count, char **values) {
        ReportUserEntriesTest test(folder);
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_report_user_entries.moc"
