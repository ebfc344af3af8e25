// The shipped templates as a user meets them through the main window: every
// template with a thermal picture shows the measured temperatures of the
// picture's rules and holds a picture with six rules on one sheet; switching
// the report's template leaves a blank page and its typed text alone; the
// PDF's text reads as it was typed.
#include <algorithm>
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
#include "app/report/model/ExpertMeasureItem.h"
#include "app/report/model/NoteItem.h"
#include "app/report/model/PictureUnitItem.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/TableUnitItem.h"
#include "app/report/model/TempResTableItem.h"
#include "app/report/model/TextUnitItem.h"
#include "platform/tesselcontrol/CFieldTextEdit.h"
#include "senv/svc/model/graphicsItem/shapeEntity/ShapeEntity.h"
#include "senv/svc/util/UnitConversion.h"

#include <QDir>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

#include <algorithm>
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

// The picture's own thermal parameters, and those the first clamp was
// measured with.
constexpr float kPictureEmissivity = 0.92f;
constexpr float kPictureDistance = 5.0f;
constexpr float kOwnEmissivity = 0.5f;
constexpr float kOwnDistance = 20.0f;
const char kOwnRule[] = "Busbar L1 clamp";

// A switchgear picture with six rules: the whole-picture rule the camera
// adds and five drawn ones. Every rule is measured with the picture's
// emissivity and distance but the first clamp, which has its own.
bool writeSixRulePicture(const QString &path)
{
    using irFixtures::shape;
    HotPicTakedMaterialRecord record = irFixtures::cameraRecord(slopedField());
    record.measureParameters.emissivity = kPictureEmissivity;
    record.measureParameters.distance = kPictureDistance;
    for (auto &entry : record.rules)
        delete entry.second;
    record.rules.clear();
    const std::vector<std::pair<int, RuleSettings>> rules = {
        {Rule::Rectangle, shape(kOwnRule, {{50, 60}, {300, 60}, {300, 300}, {50, 300}})},
        {Rule::Rectangle, shape("Busbar L2 clamp", {{350, 60}, {600, 60}, {600, 300}, {350, 300}})},
        {Rule::Rectangle, shape("Busbar L3 clamp", {{650, 60}, {950, 60}, {950, 300}, {650, 300}})},
        {Rule::Rectangle, shape("Breaker housing", {{520, 380}, {940, 380}, {940, 940}, {520, 940}})},
        {Rule::Line, shape("Cable run", {{40, 820}, {480, 820}})},
    };
    int id = 1;
    for (const auto &rule : rules) {
        RuleSettings settings = rule.second;
        const bool own = settings.name == kOwnRule;
        settings.emissivity = own ? kOwnEmissivity : kPictureEmissivity;
        settings.distance = own ? kOwnDistance : kPictureDistance;
        record.rules[id] = new Rule(id, rule.first, settings);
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

// The page's title: the text cell of its first row.
TextUnitItem *titleOf(ReportPageItemObj *page)
{
    for (ReportLineItemObj *line : page->lines()) {
        for (ReportCellItem *cell : line->cells()) {
            if (auto *text = dynamic_cast<TextUnitItem *>(cell))
                return text;
        }
        break;
    }
    return nullptr;
}

// The rows, "label|value", that state the clamp's own emissivity and
// distance in the display units (metres).
QStringList ownParameterRows()
{
    const QString name = QString::fromLatin1(kOwnRule) + QLatin1Char(':');
    return {name + ExpertMeasureItem::parameterTitle(ExpertMeasureItem::Emissivity) + QLatin1Char('|')
                + QString::number(double(kOwnEmissivity), 'g', 6),
            name + ExpertMeasureItem::parameterTitle(ExpertMeasureItem::Distance) + QLatin1Char('|')
                + QString::number(double(kOwnDistance), 'f', 1) + lengthUnitText(0)};
}

// Whether the words of a table row's label ("label|value") stand on the
// sheet in order, with the value to their right on the same row: its middle
// within the label's lines, which may wrap.
bool statedOnSheet(const QList<PdfWord> &words, const QString &row)
{
    const QString label = row.section(QLatin1Char('|'), 0, 0);
    const QString value = row.section(QLatin1Char('|'), 1);
    const QStringList parts = label.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int first = 0; first < words.size(); ++first) {
        if (words.at(first).text != parts.first())
            continue;
        QRectF box = words.at(first).box;
        int next = 1;
        for (int i = first + 1; i < words.size() && next < parts.size() && i <= first + parts.size() + 2; ++i) {
            if (words.at(i).text == parts.at(next)) {
                box |= words.at(i).box;
                ++next;
            }
        }
        if (next < parts.size())
            continue;
        for (const PdfWord &word : words) {
            const double middle = word.box.center().y();
            if (word.text == value && word.box.left() > box.right() && middle >= box.top() && middle <= box.bottom())
                return true;
        }
    }
    return false;
}

// One sheet of a PDF rendered at 0.2 pixel per page unit (420 by 594).
QImage renderedSheet(const QString &pdf, int sheet, const QString &prefix)
{
    if (runTool(QStringLiteral("pdftoppm"),
                {QStringLiteral("-png"), QStringLiteral("-scale-to-x"), QStringLiteral("420"), QStringLiteral("-scale-to-y"),
                 QStringLiteral("594"), QStringLiteral("-f"), QString::number(sheet), QStringLiteral("-l"),
                 QString::number(sheet), QStringLiteral("-singlefile"), pdf, prefix})
            .isNull())
        return QImage();
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// How many pixels of `area` (page units) are not paper white.
int markedPixels(const QImage &sheet, const QRectF &area)
{
    const QRect pixels = QRectF(area.topLeft() * 0.2, area.size() * 0.2).toAlignedRect() & sheet.rect();
    int marked = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            marked += qGray(sheet.pixel(x, y)) < 245;
    }
    return marked;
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
    void emptyPhotoCellPrintsBlank();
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
    // The open report as an ODT of that name, and the office suite's PDF of
    // it; empty when no office suite is installed.
    QString exportOdtAsPdf(const QString &name);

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

QString ReportTemplatePagesTest::exportOdtAsPdf(const QString &name)
{
    m_answers->pdf = false;
    m_answers->name = name;
    const bool exported = reportRoad::exportOpenReport(editor(), m_answers);
    m_answers->pdf = true;
    if (!exported)
        return QString();
    const QString odt = m_answers->folder + QLatin1Char('/') + name + QStringLiteral(".odt");
    const QString pdf = odtAsPdf(odt, m_folder + QStringLiteral("/office_") + name);
    const QString keep = qEnvironmentVariable("KORVESSA_TEMPLATE_PAGES_KEEP");
    if (!keep.isEmpty() && !pdf.isEmpty())
        QFile::copy(pdf, keep + QLatin1Char('/') + name + QStringLiteral("_odt.pdf"));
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

// A report of a picture with six rules, one measured with its own
// emissivity and distance, a two-line title and a five-line note: its
// content page is one sheet in the editor, in the PDF and in the ODT, and
// states the rule's own parameters beside its name on that sheet. Once the
// user ticks the rules' averages too, the page lists each rule's maximum,
// minimum and average as the picture model measured them, on the page and
// in the PDF.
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
    // The rules are measured off the GUI thread; on a loaded machine the
    // report can be up before every result is in.
    const auto measuredAll = [&] {
        const QList<Reading> now = modelReadings(measured);
        return now.size() == 18
            && std::none_of(now.begin(), now.end(), [](const Reading &reading) { return reading.value == 0.0f; });
    };
    QTRY_VERIFY_WITH_TIMEOUT(measuredAll(), 60000);
    const QList<Reading> readings = modelReadings(measured);
    // The camera shows each rule's maximum and minimum.
    const QList<ReportCellItem *> results = page->cellsOfType(TempResTableItem::Type);
    QCOMPARE(results.size(), 1);
    auto *table = static_cast<TempResTableItem *>(results.first());
    int shown = 0;
    for (Rule *rule : measured->rulesInIdOrder())
        shown += rule->getSettings().showMax + rule->getSettings().showMin + rule->getSettings().showAverage;
    QCOMPARE(shown, 12);
    QTRY_COMPARE_WITH_TIMEOUT(table->rowCount(), shown, 20000);

    // The title on two lines, the note on five, as the user types them.
    reportRoad::typeIntoTextCell(editor(), m_frame.get(), titleOf(page),
                                 QStringLiteral("Switchgear bay 4\nInfrared inspection"));
    if (QTest::currentTestFailed())
        return;
    const QList<ReportCellItem *> notes = page->cellsOfType(NoteItem::Type);
    QCOMPARE(notes.size(), 1);
    reportRoad::typeIntoNote(editor(), m_frame.get(), static_cast<NoteItem *>(notes.first()),
                             QStringLiteral("Clamp L1 runs hot: tighten it.\nClamp L2 and L3 are fine.\n"
                                            "Breaker housing within limits.\nCable run warm near the tray.\n"
                                            "Measure again after the repair."));
    if (QTest::currentTestFailed())
        return;

    // The clamp's own emissivity and distance stand beside its name; the
    // rules measured with the picture's values are not listed again.
    QStringList rows = tableRowsOf(page);
    for (const QString &own : ownParameterRows())
        QVERIFY2(rows.contains(own), qPrintable(own + QStringLiteral(" not in ") + rows.join(QStringLiteral("; "))));
    const QString otherRule = QStringLiteral("Busbar L2 clamp:")
        + ExpertMeasureItem::parameterTitle(ExpertMeasureItem::Emissivity) + QLatin1Char('|');
    for (const QString &row : rows)
        QVERIFY2(!row.startsWith(otherRule), qPrintable(row));

    // One sheet: the editor's rows end above the sheet's bottom margin.
    const qreal bottom = rowsBottom(page);
    QStringList heights;
    for (ReportLineItemObj *line : page->lines()) {
        if (line->cells().isEmpty())
            continue;
        QStringList cells;
        for (ReportCellItem *cell : line->cells())
            cells << QString::number(cell->type() - 65792);
        heights << QString::number(line->geometry().height(), 'f', 0) + QLatin1Char('(') + cells.join(QLatin1Char(','))
                + QLatin1Char(')');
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
    const auto sheetWords = [](const QString &file, int number) {
        QString words;
        for (const PdfWord &word : pdfPageWords(file, number))
            words += word.text;
        return words;
    };
    for (const QString &own : ownParameterRows())
        QVERIFY2(statedOnSheet(pdfPageWords(pdf, sheet), own),
                 qPrintable(own + QStringLiteral(" not on sheet ") + QString::number(sheet) + QStringLiteral(": ")
                            + sheetWords(pdf, sheet)));

    // The ODT, as the office suite lays it out: the same sheets, the
    // clamp's parameters on the page's sheet.
    const QString odt = exportOdtAsPdf(QStringLiteral("six_rules_") + templateName);
    if (!odt.isEmpty()) {
        QCOMPARE(pdfPageCount(odt), container->count());
        for (const QString &own : ownParameterRows())
            QVERIFY2(statedOnSheet(pdfPageWords(odt, sheet), own),
                     qPrintable(own + QStringLiteral(" not on the ODT's sheet ") + QString::number(sheet)
                                + QStringLiteral(": ") + sheetWords(odt, sheet)));
    } else {
        qWarning("libreoffice is not installed (libreoffice-writer-nogui): the ODT was not laid out");
    }

    // Once the table lists them, the user ticks the averages in its panel:
    // a table row per reading, its value the model's.
    QCOMPARE(reportRoad::tickUnlistedAverages(editor(), table).size(), 6);
    rows = tableRowsOf(page);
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
    const QString ticked = exportPdf(QStringLiteral("six_rules_averages_") + templateName);
    QVERIFY2(!ticked.isEmpty(), "the PDF export failed");
    // The page may now run onto a second sheet.
    const QString words = sheetWords(ticked, sheet) + sheetWords(ticked, sheet + 1);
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

// A camera picture carries no photo: the photo cell beside its thermal
// picture shows the editor's placeholder, and prints as blank paper in the
// PDF and in the ODT, while the thermal picture beside it prints.
void ReportTemplatePagesTest::emptyPhotoCellPrintsBlank()
{
    const QString picture = m_folder + QStringLiteral("/Switchgear_no_photo.jpg");
    QVERIFY(writeSixRulePicture(picture));
    openReport(QStringLiteral("DoubleRadioAndCommon"), {picture});
    if (QTest::currentTestFailed())
        return;
    ContentPageItemObj *page = showFirstContentPage();
    QVERIFY(page && page->mainRadiometricCell());
    PictureUnitItem *photo = nullptr;
    for (ReportCellItem *cell : page->cellsOfType(PictureUnitItem::Type)) {
        auto *candidate = static_cast<PictureUnitItem *>(cell);
        if (candidate->pictureKind() == PictureUnitItem::VisibleImage)
            photo = candidate;
    }
    QVERIFY(photo);
    QVERIFY2(photo->outputPixmap().isNull(), "the camera picture has a photo");
    // Inset: the office suite may set a cell a few units off.
    const auto areaOf = [page](ReportCellItem *cell) {
        const QRectF units = cell->mapRectToItem(page, cell->shapeEntity()->boundingRect());
        return units.adjusted(units.width() * 0.1, units.height() * 0.1, -units.width() * 0.1, -units.height() * 0.1);
    };
    const QRectF photoArea = areaOf(photo);
    const QRectF thermalArea = areaOf(page->mainRadiometricCell());
    // The editor shows the placeholder there.
    QImage shown(420, 594, QImage::Format_RGB32);
    shown.fill(Qt::white);
    {
        QPainter painter(&shown);
        page->scene()->render(&painter, QRectF(shown.rect()), QRectF(page->mapToScene(QPointF(0, 0)), QSizeF(2100, 2970)));
    }
    QVERIFY(markedPixels(shown, photoArea) > 0);

    if (!haveTool(QStringLiteral("pdftoppm")))
        QSKIP("pdftoppm is not installed (poppler-utils)");
    EntryContainer *container = editor()->entryContainer();
    int sheet = 0;
    for (int i = 0; i < container->count(); ++i) {
        if (container->entryAt(i)->page() == page)
            sheet = i + 1;
    }
    QVERIFY(sheet > 0);
    const QString pdf = exportPdf(QStringLiteral("no_photo"));
    QVERIFY2(!pdf.isEmpty(), "the PDF export failed");
    const QImage printed = renderedSheet(pdf, sheet, m_folder + QStringLiteral("/no_photo_pdf"));
    QVERIFY(!printed.isNull());
    QCOMPARE(markedPixels(printed, photoArea), 0);
    QVERIFY(markedPixels(printed, thermalArea) > 0);

    const QString odt = exportOdtAsPdf(QStringLiteral("no_photo"));
    if (odt.isEmpty())
        QSKIP("libreoffice is not installed (libreoffice-writer-nogui): the ODT was not laid out");
    const QImage laidOut = renderedSheet(odt, sheet, m_folder + QStringLiteral("/no_photo_odt"));
    QVERIFY(!laidOut.isNull());
    QCOMPARE(markedPixels(laidOut, photoArea), 0);
    QVERIFY(markedPixels(laidOut, thermalArea) > 0);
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
