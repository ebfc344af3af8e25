// The shipped templates as a user meets them through the main window: every
// template with a thermal picture shows the measured temperatures of the
// picture's rules and holds a picture with six rules on one sheet; switching
// the report's template leaves a blank page and its typed text alone; the
// PDF's text reads as it was typed.
#include "tests/app/frame/FrameTestApp.h"
#include "tests/app/report/ReportPageClicks.h"
#include "tests/app/report/ReportRoadFixture.h"
#include "tests/app/report/output/ReportTestEnvironment.h"

#include "app/control/takedMaterial/Rule.h"
#include "app/control/takedMaterial/RuleResult.h"
#include "app/control/takedMaterial/TakedMaterial.h"
#include "app/report/editor/ChooseTemplateDialog.h"
#include "app/report/editor/ReportEditView.h"
#include "app/report/editor/ReportTemplateMgr.h"
#include "app/report/editor/TextEditWidget.h"
#include "app/report/editor/TextUnitConfigUI.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/TableUnitItem.h"
#include "app/report/model/TempResTableItem.h"
#include "app/report/model/TextUnitItem.h"
#include "platform/tesselcontrol/CFieldTextEdit.h"
#include "senv/svc/model/graphicsItem/shapeEntity/ShapeEntity.h"

#include <QDir>
#include <QListView>
#include <QMenu>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

#include <memory>

using namespace Ovrana;

namespace {

// A temperature field that rises to the right and downwards, so that every
// rule of the picture measures values of its own.
std::vector<float> slopedField()
{
    std::vector<float> map(std::size_t(irFixtures::width * irFixtures::height));
    for (int y = 0; y < irFixtures::height; ++y) {
        for (int x = 0; x < irFixtures::width; ++x)
            map[std::size_t(y * irFixtures::width + x)] = 14.0f + 0.85f * x + 0.4f * y;
    }
    return map;
}

// A switchgear picture with six rules: the whole-picture rule the camera
// adds and five drawn ones.
bool writeSixRulePicture(const QString &path)
{
    using irFixtures::shape;
    HotPicTakedMaterialRecord record = irFixtures::cameraRecord(slopedField());
    for (auto &entry : record.rules)
        delete entry.second;
    record.rules.clear();
    const std::vector<std::pair<int, RuleSettings>> rules = {
        {Rule::Rectangle, shape("Busbar L1 clamp", {{50, 60}, {300, 60}, {300, 300}, {50, 300}})},
        {Rule::Rectangle, shape("Busbar L2 clamp", {{350, 60}, {600, 60}, {600, 300}, {350, 300}})},
        {Rule::Rectangle, shape("Busbar L3 clamp", {{650, 60}, {950, 60}, {950, 300}, {650, 300}})},
        {Rule::Rectangle, shape("Breaker housing", {{520, 380}, {940, 380}, {940, 940}, {520, 940}})},
        {Rule::Line, shape("Cable run", {{40, 820}, {480, 820}})},
    };
    int id = 1;
    for (const auto &rule : rules) {
        record.rules[id] = new Rule(id, rule.first, rule.second);
        ++id;
    }
    VexoPictureRecordPtr vexo = toVexoPictureRecord(record);
    return vexo && writeZerfData(vexo.get(), path.toStdString());
}

bool copyExample(const QString &name, const QString &path)
{
    return QFile::copy(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/ExamplePic/") + name, path);
}

QString withoutSpace(const QString &text)
{
    return QString(text).remove(QRegularExpression(QStringLiteral("\\s+")));
}

// The text rows of every table of a page: label and value of each row.
QStringList tableRowsOf(ReportPageItemObj *page)
{
    QStringList rows;
    for (ReportLineItemObj *line : page->lines()) {
        for (ReportCellItem *cell : line->cells()) {
            auto *table = dynamic_cast<TableUnitItem *>(cell);
            for (int r = 0; table && r < table->rowCount(); ++r) {
                QStringList texts;
                for (int c = 0; c < table->columnCount(); ++c)
                    texts << table->cellData(r, c, TableUnitItem::FullTextRole).toString();
                rows << texts.join(QLatin1Char('|'));
            }
        }
    }
    return rows;
}

// How far the page's rows reach below the top of its sheet, in page units.
qreal rowsBottom(ReportPageItemObj *page)
{
    qreal bottom = ReportPageItemObj::Margin;
    for (ReportLineItemObj *line : page->lines()) {
        if (!line->cells().isEmpty())
            bottom = qMax(bottom, line->geometry().bottom());
    }
    return bottom;
}

struct Reading
{
    QString label; // "rule:statistic", as the table labels it
    float value = 0;
};

// The maximum, minimum and average of each rule of the picture, as the
// picture model measured them.
QList<Reading> modelReadings(TakedMaterial *picture)
{
    QList<Reading> readings;
    for (Rule *rule : picture ? picture->rulesInIdOrder() : std::vector<Rule *>()) {
        RuleResult result;
        rule->getResultValues(result);
        const QString name = QString::fromStdString(rule->getSettings().name) + QLatin1Char(':');
        const auto add = [&](int kind, float value) {
            readings << Reading{name + TempResTableItem::valueLabel(kind, "QObject"), value};
        };
        add(TempResStatEntry::Maximum, result.maxTemperature);
        add(TempResStatEntry::Minimum, result.minTemperature);
        add(TempResStatEntry::Average, result.averageTemperature);
    }
    return readings;
}

} // namespace

class ReportTemplatePagesTest : public QObject
{
    Q_OBJECT

public:
    explicit ReportTemplatePagesTest(QString folder)
        : m_folder(std::move(folder))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void temperaturesOnOneSheet_data();
    void temperaturesOnOneSheet();
    void pdfTextReadsAsTyped();
    void switchKeepsBlankPages();

private:
    ExportReportWidget *editor() const { return m_frame->exportReportWidget(); }
    // Leaves the open report, closes the analysis cards and makes a report of
    // `pictures` with the shipped template the user picks in the chooser.
    void openReport(const QString &templateName, const QStringList &pictures);
    ContentPageItemObj *showFirstContentPage();
    // A copy of the example picture made into a report with the template;
    // its first content page shown.
    ContentPageItemObj *openExampleReport(const QString &templateName, const QString &example);
    QString exportPdf(const QString &name);

    QString m_folder;
    QTranslator m_english;
    std::unique_ptr<EditorMainFrame> m_frame;
    std::shared_ptr<reportRoad::Answers> m_answers = std::make_shared<reportRoad::Answers>();
};

void ReportTemplatePagesTest::initTestCase()
{
    m_frame = reportRoad::startExportingWindow(m_english, m_answers, m_folder + QStringLiteral("/exports"));
    QVERIFY(m_frame);
    QVERIFY(QDir().mkpath(m_answers->folder));
}

void ReportTemplatePagesTest::cleanupTestCase()
{
    TesselControl::setSuppressedModalHandler({});
    winplatform::setShowInFolderRecorderForTests({});
    m_frame.reset();
}

void ReportTemplatePagesTest::openReport(const QString &templateName, const QStringList &pictures)
{
    if (editor()->entryContainer() && editor()->entryContainer()->count() > 0)
        editor()->onQuitReportExportWidget();
    WorkAreaWidget *area = reportRoad::workArea(m_frame.get());
    QVERIFY(area);
    ThumbnailWidget *strip = area->thumbnailWidget();
    while (strip->count() > 0) {
        const int before = strip->count();
        emit strip->signalWillRemovedItem(strip->currentItem() ? strip->currentItem() : strip->itemAt(0));
        QVERIFY(reportRoad::waitUntil([&] { return strip->count() < before; }));
    }

    const QString title = ReportTemplateMgr::builtinTitle(templateName);
    ReportTemplateInfo choice = editor()->templateChoice();
    choice.setAskEachTime(true);
    editor()->setTemplateChoice(choice);
    const auto answerer = reportRoad::dialogAnswerer(m_answers);
    bool picked = false;
    TesselControl::setSuppressedModalHandler([&](QDialog *dialog) {
        picked = reportRoad::chooseTemplateIn(dialog, title) || picked;
        answerer(dialog);
    });
    QVERIFY2(reportRoad::dropIntoAnalysis(m_frame.get(), pictures), "the dropped pictures got no cards");
    QVERIFY(reportRoad::clickReportButton(m_frame.get()));
    const bool generated = reportRoad::waitForPages(editor(), pictures.size() + 3);
    reportRoad::answerDialogs(m_answers);
    QVERIFY2(generated, "the report did not get its pages");
    QVERIFY2(picked, qPrintable(title + QStringLiteral(" is not offered in the chooser")));
}

ContentPageItemObj *ReportTemplatePagesTest::showFirstContentPage()
{
    EntryContainer *container = editor()->entryContainer();
    for (EntryItem *entry : container->entryItems()) {
        auto *page = qobject_cast<ContentPageItemObj *>(entry->page());
        if (!page)
            continue;
        if (QGraphicsScene *list = entry->scene())
            list->clearSelection();
        container->selectEntry(entry, true);
        if (!reportRoad::waitUntil([&] { return editor()->currentPage() == page; }))
            return nullptr;
        // Let the linked cells take their picture's data, as the user sees them.
        reportRoad::waitUntil([] { return false; }, 300);
        return page;
    }
    return nullptr;
}

ContentPageItemObj *ReportTemplatePagesTest::openExampleReport(const QString &templateName, const QString &example)
{
    const QString picture = m_folder + QLatin1Char('/') + example;
    if (!copyExample(example, picture))
        return nullptr;
    openReport(templateName, {picture});
    return QTest::currentTestFailed() ? nullptr : showFirstContentPage();
}

QString ReportTemplatePagesTest::exportPdf(const QString &name)
{
    m_answers->pdf = true;
    m_answers->name = name;
    if (!reportRoad::exportOpenReport(editor(), m_answers))
        return QString();
    const QString pdf = m_answers->folder + QLatin1Char('/') + name + QStringLiteral(".pdf");
    const QString keep = qEnvironmentVariable("KORVESSA_TEMPLATE_PAGES_KEEP");
    if (!keep.isEmpty())
        QFile::copy(pdf, keep + QLatin1Char('/') + name + QStringLiteral(".pdf"));
    return pdf;
}

void ReportTemplatePagesTest::temperaturesOnOneSheet_data()
{
    QTest::addColumn<QString>("templateName");
    // Every shipped template whose page holds a thermal picture.
    const QString folder = qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/DefaultReportTemplate/");
    for (const QString &name : ReportTemplateMgr::shippedTemplateNames()) {
        QFile file(folder + name + QStringLiteral(".dat"));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        QDataStream stream(&file);
        qint32 kind = 0;
        stream >> kind;
        ContentPageItemObj page;
        page.load(stream);
        if (page.mainRadiometricCell())
            QTest::newRow(qPrintable(name)) << name;
    }
}

// A report of a picture with six rules, their averages ticked too: its
// content page lists each rule's maximum, minimum and average as the
// picture model measured them, on the page and in the PDF, and the page is
// one sheet in the editor and in the PDF.
void ReportTemplatePagesTest::temperaturesOnOneSheet()
{
    QFETCH(QString, templateName);
    const QString picture = m_folder + QStringLiteral("/Switchgear_bay_4_") + templateName + QStringLiteral(".jpg");
    QVERIFY(writeSixRulePicture(picture));
    openReport(templateName, {picture});
    if (QTest::currentTestFailed())
        return;
    ContentPageItemObj *page = showFirstContentPage();
    QVERIFY(page);
    QVERIFY(page->mainRadiometricCell());
    TakedMaterial *measured = page->mainRadiometricCell()->takedMaterial();
    const QList<Reading> readings = modelReadings(measured);
    QCOMPARE(readings.size(), 18);
    // The camera shows each rule's maximum and minimum; once the table
    // lists them, the user ticks the averages in its panel.
    const QList<ReportCellItem *> results = page->cellsOfType(TempResTableItem::Type);
    QCOMPARE(results.size(), 1);
    auto *table = static_cast<TempResTableItem *>(results.first());
    int shown = 0;
    for (Rule *rule : measured->rulesInIdOrder())
        shown += rule->getSettings().showMax + rule->getSettings().showMin + rule->getSettings().showAverage;
    QTRY_COMPARE_WITH_TIMEOUT(table->rowCount(), shown, 20000);
    QCOMPARE(reportRoad::tickUnlistedAverages(editor(), table).size(), 6);

    // On the page: a table row per reading, its value the model's.
    const QStringList rows = tableRowsOf(page);
    QStringList missing;
    for (const Reading &reading : readings) {
        const QString number = QString::number(double(reading.value), 'f', 1);
        bool found = false;
        for (const QString &row : rows)
            found = found || (row.startsWith(reading.label + QLatin1Char('|')) && row.contains(number));
        if (!found)
            missing << reading.label + QLatin1Char(' ') + number;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", ")) + QStringLiteral(" not in ")
                                           + rows.join(QStringLiteral("; "))));

    // One sheet: the rows end above the sheet's bottom margin.
    const qreal bottom = rowsBottom(page);
    QStringList heights;
    for (ReportLineItemObj *line : page->lines()) {
        if (!line->cells().isEmpty())
            heights << QString::number(line->geometry().height(), 'f', 0);
    }
    qInfo("%s: rows %s end at %.0f of %d page units", qPrintable(templateName), qPrintable(heights.join(QLatin1Char(' '))),
          bottom, ReportPageItemObj::PageHeight - ReportPageItemObj::Margin);
    QVERIFY2(bottom <= ReportPageItemObj::PageHeight - ReportPageItemObj::Margin,
             qPrintable(QString::number(bottom)));

    if (!haveTool(QStringLiteral("pdftotext")) || !haveTool(QStringLiteral("pdfinfo")))
        QSKIP("pdftotext or pdfinfo is not installed (poppler-utils)");
    const QString pdf = exportPdf(QStringLiteral("six_rules_") + templateName);
    QVERIFY2(!pdf.isEmpty(), "the PDF export failed");
    EntryContainer *container = editor()->entryContainer();
    QCOMPARE(pdfPageCount(pdf), container->count());
    int sheet = 0;
    for (int i = 0; i < container->count(); ++i) {
        if (container->entryAt(i)->page() == page)
            sheet = i + 1;
    }
    QVERIFY(sheet > 0);
    QString words;
    for (const PdfWord &word : pdfPageWords(pdf, sheet))
        words += word.text;
    for (const Reading &reading : readings) {
        const QString number = QString::number(double(reading.value), 'f', 1);
        QVERIFY2(words.contains(withoutSpace(reading.label)) && words.contains(number),
                 qPrintable(reading.label + QLatin1Char(' ') + number + QStringLiteral(" not on sheet ")
                            + QString::number(sheet)));
    }
}

// Ligatures are the font's business on the sheet: the PDF's text is the
// typed one and the picture's file name, letter for letter.
void ReportTemplatePagesTest::pdfTextReadsAsTyped()
{
    ContentPageItemObj *page = openExampleReport(QStringLiteral("Electricity"), QStringLiteral("Coffee_cup.jpg"));
    QVERIFY(page);
    const QList<ReportCellItem *> texts = page->cellsOfType(TextUnitItem::Type);
    QVERIFY(!texts.isEmpty());
    const QString typed = QStringLiteral("Staff office: five flawed fittings, coffee shelf airflow");
    reportRoad::typeIntoTextCell(editor(), m_frame.get(), static_cast<TextUnitItem *>(texts.first()), typed);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(tableRowsOf(page).join(QLatin1Char(' ')).contains(QStringLiteral("Coffee_cup.jpg")));

    if (!haveTool(QStringLiteral("pdftotext")))
        QSKIP("pdftotext is not installed (poppler-utils)");
    const QString pdf = exportPdf(QStringLiteral("typed_text"));
    QVERIFY2(!pdf.isEmpty(), "the PDF export failed");
    const QString text = QString::fromUtf8(runTool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")}));
    QVERIFY(!text.isEmpty());
    // The title wraps over lines; the words are what counts. A ligature
    // glyph would read back as U+FB00 and the like.
    QVERIFY2(text.simplified().contains(typed), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Coffee_cup.jpg")), qPrintable(text));
}

// A blank page with a typed text unit, added after the picture's page, is
// still there with its text after the user switches the report's template,
// and the exported file carries the text; the picture's page takes the new
// template.
void ReportTemplatePagesTest::switchKeepsBlankPages()
{
    ContentPageItemObj *content = openExampleReport(QStringLiteral("DoubleRadioAndCommon"), QStringLiteral("Boiler.jpg"));
    QVERIFY(content);
    EntryContainer *container = editor()->entryContainer();

    // A blank page after the picture's, with a typed text unit.
    TextUnitItem *cell = reportRoad::addBlankPageWithTextUnit(editor());
    QVERIFY2(cell, "no blank page with a text unit was added");
    const QString typed = QStringLiteral("Follow-up: burner nozzle cleaned, measure again at full load");
    reportRoad::typeIntoTextCell(editor(), m_frame.get(), cell, typed);
    if (QTest::currentTestFailed())
        return;
    QList<int> types = reportRoad::entryTypes(editor());

    // The template switch of the tool bar: another template chosen and the
    // question confirmed.
    const QString electrical = ReportTemplateMgr::builtinTitle(QStringLiteral("Electricity"));
    QString question;
    const auto answerer = reportRoad::dialogAnswerer(m_answers);
    bool picked = false;
    TesselControl::setSuppressedModalHandler([&](QDialog *dialog) {
        picked = reportRoad::chooseTemplateIn(dialog, electrical) || picked;
        if (auto *tip = qobject_cast<TesselControl::CModalTipDialog *>(dialog))
            question = tip->contentText();
        answerer(dialog);
    });
    QToolButton *switchButton =
        reportRoad::toolButtonWithTip(editor(), ExportReportWidget::tr("ModifyReportTemplatejDMHlrPH"));
    QVERIFY(switchButton);
    QTest::mouseClick(switchButton, Qt::LeftButton);
    QVERIFY(reportRoad::waitForPages(editor(), types.size()));
    reportRoad::answerDialogs(m_answers);
    QVERIFY(picked);
    QCOMPARE(question, ExportReportWidget::tr("SwitchingTheReportTergRgSXDK"));
    QCOMPARE(editor()->templateChoice().templateName, electrical);

    // The same pages in the same order; the picture's page rebuilt, the
    // blank page as it was.
    QCOMPARE(reportRoad::entryTypes(editor()), types);
    int blankIndex = -1;
    int contentPages = 0;
    for (int i = 0; i < container->count(); ++i) {
        auto *page = qobject_cast<ContentPageItemObj *>(container->entryAt(i)->page());
        if (!page)
            continue;
        if (page->mainPictureId() > 0) {
            ++contentPages;
            QCOMPARE(page->pageName(), electrical);
        } else {
            blankIndex = i;
        }
    }
    QCOMPARE(contentPages, 1);
    QVERIFY(blankIndex >= 0);
    ReportPageItemObj *kept = container->entryAt(blankIndex)->page();
    const QList<ReportCellItem *> cells = kept->cellsOfType(-1);
    QCOMPARE(cells.size(), 1);
    QCOMPARE(cells.first()->type(), int(TextUnitItem::Type));
    QCOMPARE(static_cast<TextUnitItem *>(cells.first())->text(), typed);

    if (!haveTool(QStringLiteral("pdftotext")))
        QSKIP("pdftotext is not installed (poppler-utils)");
    const QString pdf = exportPdf(QStringLiteral("switched"));
    QVERIFY2(!pdf.isEmpty(), "the PDF export failed");
    QString words;
    for (const PdfWord &word : pdfPageWords(pdf, blankIndex + 1))
        words += word.text + QLatin1Char(' ');
    QCOMPARE(words.simplified(), typed);
}

int main(int argc, char *argv[])
{
    return runInFreshHome(argc, argv, [](const QString &folder, int count, char **values) {
        ReportTemplatePagesTest test(folder);
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_report_template_pages.moc"
