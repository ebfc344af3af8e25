// The exported report shows what the editor shows: three radiometric
// pictures with rules (in one variant an offline example with its visible
// photo and five rules) go through the real main window into a report; each
// page of the editor's scene is rendered and compared, cell by cell, with
// the same page of the exported PDF (and of the ODT, read back through the
// office suite). Pictures are compared by their mean absolute difference,
// tables and texts by the words the PDF carries, images by count and size.
#include "tests/app/frame/FrameTestApp.h"
#include "tests/app/report/ReportPageClicks.h"
#include "tests/app/report/ReportRoadFixture.h"
#include "tests/app/report/output/ReportTestEnvironment.h"

#include "app/TServer.h"
#include "app/report/editor/ChooseTemplateDialog.h"
#include "app/report/editor/ReportTemplateMgr.h"
#include "app/report/editor/TextEditWidget.h"
#include "app/report/editor/TextUnitConfigUI.h"
#include "app/report/editor/ToolBarWidget.h"
#include "app/report/model/ChartCellItem.h"
#include "app/report/editor/NoteItemConfigUI.h"
#include "app/report/editor/WidthAndHeightSettingWidget.h"
#include "app/report/model/AbstractTableItem.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/NoteItem.h"
#include "app/report/model/TableGrid.h"
#include "app/report/model/TableTextCellItem.h"
#include "app/report/model/PictureUnitItem.h"
#include "app/report/model/PseudoColorCellItem.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/ReportPageItemObj.h"
#include "app/report/model/TableUnitItem.h"
#include "app/report/model/TextUnitItem.h"
#include "senv/svc/cache/CommonFreeCache.h"
#include "senv/svc/model/graphicsItem/shapeEntity/PixmapWithCacheEntity.h"
#include "senv/svc/model/graphicsItem/shapeEntity/ShapeEntity.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "platform/tesselcontrol/CFieldTextEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QGraphicsTextItem>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QRegularExpression>
#include <QMenu>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Ovrana;

namespace {

// Both renderings are made at this width: 0.5 pixel per page unit.
constexpr int PageWidthPx = 1050;
constexpr int PageHeightPx = 1485;
constexpr double PxPerUnit = PageWidthPx / 2100.0;

// Mean absolute difference allowed inside a picture cell, in grey levels of
// 255. The PDF carries the very pictures the editor paints, at their full
// resolution; what differs is resampling (the editor shows a smoothed
// display copy, poppler interpolates the embedded image), the PDF's JPEG
// compression and anti-aliased edges of the rule lines and the colour-bar
// texts, which together stay below 6 levels when the cell sits where the
// editor has it. A cell set one row lower, stretched, or cut off differs by
// 20 levels and more over these pictures.
constexpr double PictureTolerance = 12.0;
// An empty cell's area against blank paper: the cell's own border lines
// aside (the area is inset), nothing is drawn there.
constexpr double BlankTolerance = 1.0;
// A picture cell may sit this many pixels off (page borders and rounding of
// the 96-dpi layout to whole pixels).
constexpr int PlacementTolerance = 3;
// How far a line of a typed text may stand from the editor's (its word's
// box against the middle of the editor's line), and how far the cell after
// it, in rendered pixels: a line at its row's height stands centimetres off.
constexpr double LineTolerance = 4.0;
constexpr int FollowingTolerance = 3;

struct CellShot
{
    QString kind;
    QRect rect;     // in rendered page pixels
    QStringList texts;
    QStringList lastRowTexts; // a table's bottom row
    int rows = 0;             // a table's rows, its title's included
    QSize picture;  // the picture's own size, for image resolution checks
    QImage expected; // a visible photo as the cell must show it, rect-sized
    bool blank = false; // nothing to show: the editor's placeholder, blank paper in the export
};

struct PageShot
{
    QImage image;
    QList<CellShot> cells;
};

QString kindOf(ReportCellItem *cell)
{
    if (cell->type() == RadiometricCellItem::Type)
        return QStringLiteral("thermal picture");
    if (dynamic_cast<PictureUnitItem *>(cell))
        return QStringLiteral("visible picture");
    if (dynamic_cast<TableUnitItem *>(cell))
        return QStringLiteral("table");
    if (cell->type() == TextUnitItem::Type)
        return QStringLiteral("text");
    if (dynamic_cast<ChartCellItem *>(cell))
        return QStringLiteral("chart");
    return QStringLiteral("other");
}

QRect pixelRect(const QRectF &units)
{
    return QRectF(units.x() * PxPerUnit, units.y() * PxPerUnit, units.width() * PxPerUnit,
                  units.height() * PxPerUnit)
        .toAlignedRect();
}

// A JPEG of a smooth colour field with a few hard edges, so that a shifted,
// stretched or cut picture shows in the difference.
QByteArray testJpeg(int width, int height, int hue)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, QColor::fromHsv((hue + x * 90 / width) % 360, 200, 90 + y * 160 / height).rgb());
    }
    QPainter painter(&image);
    painter.fillRect(QRect(width / 8, height / 8, width / 4, height / 4), Qt::black);
    painter.fillRect(QRect(width * 5 / 8, height / 2, width / 5, height / 3), Qt::white);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    return bytes;
}

// One of the radiometric example pictures the program ships, copied.
bool copyExample(const QString &name, const QString &path)
{
    return QFile::copy(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/ExamplePic/") + name, path);
}

bool writePicture(const QString &path, int hue)
{
    HotPicTakedMaterialRecord record = irFixtures::cameraRecord();
    const QByteArray jpeg = testJpeg(320, 240, hue);
    record.pictureBytes.width = 320;
    record.pictureBytes.height = 240;
    record.pictureBytes.bytes.assign(jpeg.begin(), jpeg.end());
    VexoPictureRecordPtr vexo = toVexoPictureRecord(record);
    return vexo && writeZerfData(vexo.get(), path.toStdString());
}

double meanAbsoluteDifference(const QImage &a, const QImage &b, const QRect &rect, const QPoint &shift = QPoint())
{
    const QRect area = rect & a.rect() & b.rect().translated(-shift);
    if (area.isEmpty())
        return 255;
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto *left = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *right = reinterpret_cast<const QRgb *>(b.constScanLine(y + shift.y()));
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = left[x];
            const QRgb q = right[x + shift.x()];
            sum += (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q))) / 3.0;
        }
    }
    return sum / (double(area.width()) * area.height());
}

// How far a cell of the page differs from the picture it must show.
double differenceFromExpected(const QImage &page, const CellShot &cell)
{
    QImage wanted = page.copy();
    {
        QPainter painter(&wanted);
        painter.drawImage(cell.rect.topLeft(), cell.expected);
    }
    return meanAbsoluteDifference(page, wanted, cell.rect.adjusted(4, 4, -4, -4));
}

// Whether a dark line runs below `y` (within `depth` pixels) over most of
// [left, right]: the bottom rule of a table row.
bool ruleBelow(const QImage &page, int left, int right, int y, int depth)
{
    left = qMax(0, left);
    right = qMin(page.width() - 1, right);
    for (int row = qMax(0, y); row <= qMin(page.height() - 1, y + depth); ++row) {
        const auto *line = reinterpret_cast<const QRgb *>(page.constScanLine(row));
        int dark = 0;
        for (int x = left; x <= right; ++x)
            dark += qGray(line[x]) < 160;
        if (right > left && dark >= 0.8 * (right - left + 1))
            return true;
    }
    return false;
}

struct WordBox
{
    QString text;
    QRectF box; // page pixels
};

// The words of one page of a PDF with their boxes, scaled to the rendering.
QList<WordBox> pdfWords(const QString &pdf, int page)
{
    QList<WordBox> words;
    QSizeF size;
    const QList<PdfWord> found = pdfPageWords(pdf, page, &size);
    if (size.isEmpty())
        return words;
    const double sx = PageWidthPx / size.width();
    const double sy = PageHeightPx / size.height();
    for (const PdfWord &word : found) {
        words.append({word.text, QRectF(QPointF(word.box.left() * sx, word.box.top() * sy),
                                        QPointF(word.box.right() * sx, word.box.bottom() * sy))});
    }
    return words;
}

// A table's bottom row is closed by a rule: found below the lowest word of
// that row's text within the table's width.
bool lastRowClosed(const QImage &page, const QList<WordBox> &words, const CellShot &table, bool *checked)
{
    *checked = false;
    QStringList tokens;
    for (const QString &text : table.lastRowTexts) {
        tokens = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (!tokens.isEmpty())
            break;
    }
    if (tokens.isEmpty())
        return true;
    const QRectF span(table.rect.left() - 20, table.rect.top() - 60, table.rect.width() + 40, table.rect.height() + 200);
    int lowest = -1;
    for (int i = 0; i < words.size(); ++i) {
        if (words.at(i).text.startsWith(tokens.first().left(6)) && span.contains(words.at(i).box.center())
            && (lowest < 0 || words.at(i).box.bottom() > words.at(lowest).box.bottom()))
            lowest = i;
    }
    if (lowest < 0)
        return true;
    *checked = true;
    // The cell's text may wrap (the office suite sets narrow columns on
    // its own): its last line holds the lowest of its words within a row
    // under its first word and in its column. A wrapped line starts right
    // under the line before it; a table close below the row (its title
    // is the cells' paddings and a gap further down) holds none of them.
    const int rowHeight = table.rect.height() / qMax(1, table.rows);
    const QRectF first = words.at(lowest).box;
    const QRectF cell(first.left() - 4, first.top(), table.rect.width() / 2.0, first.height() + rowHeight);
    double middle = first.center().y();
    double lineBottom = first.bottom();
    for (bool grew = true; grew;) {
        grew = false;
        for (int k = 1; k < tokens.size(); ++k) {
            for (const WordBox &word : words) {
                if (word.text.startsWith(tokens.at(k).left(6)) && cell.contains(word.box.topLeft())
                    && word.box.top() <= lineBottom + first.height() / 4 && word.box.bottom() > lineBottom) {
                    lineBottom = word.box.bottom();
                    middle = qMax(middle, word.box.center().y());
                    grew = true;
                }
            }
        }
    }
    // From the middle of that line (a row as high as its text has its
    // rule inside the word's box) to one row's height below it.
    return ruleBelow(page, table.rect.left() + 8, table.rect.right() - 8, int(middle), rowHeight + 6);
}

// Whether the table's first word stands inside the table's editor rectangle
// on the exported page; false when it is on the page, but only elsewhere.
bool tableStartsInPlace(const QList<WordBox> &words, const CellShot &table, bool *checked)
{
    *checked = false;
    QString first;
    for (const QString &text : table.texts) {
        first = text.simplified().section(QLatin1Char(' '), 0, 0);
        if (!first.isEmpty())
            break;
    }
    if (first.isEmpty())
        return true;
    // Half a table row of slack: the writer's borders and rounding.
    const QRectF area = QRectF(table.rect).adjusted(-8, -8, 8, 8);
    bool onPage = false;
    for (const WordBox &word : words) {
        if (word.text != first)
            continue;
        onPage = true;
        if (area.contains(word.box.center())) {
            *checked = true;
            return true;
        }
    }
    *checked = onPage;
    return !onPage;
}

// The shift within ±range pixels at which the exported cell matches best.
QPoint bestShift(const QImage &editor, const QImage &exported, const QRect &rect, int range)
{
    QPoint best;
    double bestValue = 1e9;
    for (int dy = -range; dy <= range; ++dy) {
        for (int dx = -range; dx <= range; dx += 1) {
            const double value = meanAbsoluteDifference(editor, exported, rect.adjusted(4, 4, -4, -4), QPoint(dx, dy));
            if (value < bestValue) {
                bestValue = value;
                best = QPoint(dx, dy);
            }
        }
    }
    return best;
}

// The current data row's name after `prefix`, as a file name.
QString dataRowName(const QString &prefix)
{
    return prefix + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
}

// The report editor's tool button whose action has the tool tip.
QStringList tableTexts(TableUnitItem *table)
{
    QStringList texts;
    if (table->isTitleVisible() && !table->titleText().isEmpty())
        texts << table->titleText();
    for (int r = 0; r < table->rowCount(); ++r) {
        for (int c = 0; c < table->columnCount(); ++c) {
            const QString text = table->cellData(r, c, 0).toString();
            if (!text.trimmed().isEmpty())
                texts << text;
        }
    }
    return texts;
}

// Without white space and with ligatures ("fl") spelt out, as the PDF's
// text layer may carry them.
QString normalised(const QString &text)
{
    return text.normalized(QString::NormalizationForm_KC).remove(QRegularExpression(QStringLiteral("\\s+")));
}

// Per cell kind: the worst figure seen and how many cells.
// The row of `image` nearest to `around`, at most `range` away, whose
// pixels between `left` and `right` are mostly dark and not the editor's
// blue sheet-end mark: a table's top rule; -1 when there is none.
int ruleRow(const QImage &image, int left, int right, int around, int range)
{
    left = qMax(0, left);
    right = qMin(image.width() - 1, right);
    for (int distance = 0; distance <= range; ++distance) {
        for (int y : {around - distance, around + distance}) {
            if (y < 0 || y >= image.height())
                continue;
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            int dark = 0;
            for (int x = left; x <= right; ++x)
                dark += qGray(line[x]) < 160 && qBlue(line[x]) - qRed(line[x]) < 60;
            if (right > left && dark >= 0.7 * (right - left + 1))
                return y;
        }
    }
    return -1;
}

// Whether a word starting like `word` stands on the page between the
// horizontal pixels `left` and `right`.
bool hasWordBetween(const QList<WordBox> &words, const QString &word, double left, double right)
{
    for (const WordBox &box : words) {
        if (box.text.startsWith(word) && box.box.center().x() >= left && box.box.center().x() <= right)
            return true;
    }
    return false;
}

NoteItem *firstNote(ReportPageItemObj *page)
{
    for (ReportCellItem *cell : page->cellsOfType(-1)) {
        if (auto *note = dynamic_cast<NoteItem *>(cell))
            return note;
    }
    return nullptr;
}

QString firstWordOf(const QString &text)
{
    return text.simplified().section(QLatin1Char(' '), 0, 0);
}

QString lastWordOf(const QString &text)
{
    return text.simplified().section(QLatin1Char(' '), -1).remove(QRegularExpression(QStringLiteral("[.,:;]$")));
}

struct Figures
{
    double worstDifference = 0;
    int worstOffset = 0;
    int cells = 0;
    double worstFromPhoto = -1; // visible cells against their photo
    int rulesChecked = 0;       // tables whose bottom row was looked at
    int placesChecked = 0;      // tables whose first word was looked for in place
    int blanks = 0;             // empty cells found blank
};

} // namespace

class ReportFidelityTest : public QObject
{
    Q_OBJECT

public:
    explicit ReportFidelityTest(QString folder)
        : m_folder(std::move(folder))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void editorPagesExported_data();
    void editorPagesExported();
    void twoPictureReport();
    void pictureDataFromSpillFiles();
    // Last: they leave another template chosen.
    void unshownPagesExported_data();
    void unshownPagesExported();
    void typedTextKeepsItsLines_data();
    void typedTextKeepsItsLines();
    void sheetsBreakWhereTheEditorShows_data();
    void sheetsBreakWhereTheEditorShows();
    void longTextUnitIsWholeOnEverySheet_data();
    void longTextUnitIsWholeOnEverySheet();
    void notesPrintAsTallAsTheEditor_data();
    void notesPrintAsTallAsTheEditor();
    void longNoteGoesOnOnTheNextSheet();
    void noteAtTheSheetFoot_data();
    void noteAtTheSheetFoot();

private:
    struct TextLineShot
    {
        QString firstWord;
        double middle = 0;      // rendered page pixels
        double left = 0;        // the text's width on the page
        double right = 0;
    };
    QList<TextLineShot> textLines(TextUnitItem *cell, ReportPageItemObj *page);
    QStringList linesOutOfPlace(const QString &road, const QString &pdf, int page, const QList<TextLineShot> &lines);
    // Closes the cards, drops copies of the examples into `folder` under
    // the export folder, and makes their report with the shipped template
    // the user picks in the chooser the report button opens.
    void openTemplateReport(const QString &templateName, const QStringList &examples, const QString &folder);
    QList<PageShot> editorPages();
    QList<QImage> renderPdf(const QString &pdf, const QString &prefix);
    void comparePages(const QString &road, const QString &pdf, bool exactPlacement);
    void compareImageList(const QString &pdf);
    // Chooses the report's first content page in the page list and waits
    // until the editor shows it; its entry's index in `index`.
    ReportPageItemObj *showFirstContentPage(int *index);
    // Opens the report of `example` with the shipped template and shows its
    // first content page; that page's note, null when a step failed.
    NoteItem *openNotePage(const QString &templateName, const QString &example, const QString &row,
                           ReportPageItemObj **page, int *pageIndex);
    // Chooses the note on its page, presses its text and types into the panel.
    void typeIntoNote(ReportPageItemObj *page, NoteItem *note, const QString &text);
    QString exportTo(bool pdf, const QString &name);
    // The sheets the report's pages print on, one per page and one more per
    // sheet end the editor marks; `pageIndex` gets the first sheet of the
    // page of entry `entry`.
    int markedSheets(int entry, int *firstSheet);
    // One sheet of a PDF rendered at one pixel per page unit.
    QImage sheetImage(const QString &pdf, int sheet, const QString &folder);
    // The open report exported as a PDF and as an ODT of that name.
    void exportBoth(const QString &name, QString *pdf, QString *odt);
    // The open report exported as a PDF and an ODT, the ODT read back
    // through the office suite as a PDF in a folder of its own.
    struct ExportedFiles
    {
        QTemporaryDir work;
        QString pdf;
        QString converted;
        // Each file with the name failures give it.
        QList<QPair<QString, QString>> named() const
        {
            return {{QStringLiteral("pdf"), pdf}, {QStringLiteral("odt"), converted}};
        }
    };
    // exportBoth, and the ODT read back; both kept when
    // KORVESSA_FIDELITY_KEEP names a folder. False when the test failed or
    // was skipped for a tool that is not installed: it must return.
    bool exportBothAndReadBack(const QString &name, ExportedFiles *files);
    bool closeAllCards();

    QString m_folder;
    QTranslator m_english;
    std::unique_ptr<EditorMainFrame> m_frame;
    std::shared_ptr<reportRoad::Answers> m_answers = std::make_shared<reportRoad::Answers>();
    QList<PageShot> m_pages;
};

void ReportFidelityTest::initTestCase()
{
    // In English, as a user reads the pages: wording decides how table
    // texts wrap and so how high the rows are.
    m_frame = reportRoad::startExportingWindow(m_english, m_answers, m_folder + QStringLiteral("/exports"));
    QVERIFY(m_frame);
}

void ReportFidelityTest::cleanupTestCase()
{
    TesselControl::setSuppressedModalHandler({});
    winplatform::setShowInFolderRecorderForTests({});
    m_frame.reset();
}

QList<PageShot> ReportFidelityTest::editorPages()
{
    QList<PageShot> shots;
    ExportReportWidget *editor = m_frame->exportReportWidget();
    EntryContainer *container = editor->entryContainer();
    for (EntryItem *entry : container->entryItems()) {
        if (QGraphicsScene *list = entry->scene())
            list->clearSelection();
        container->selectEntry(entry, true);
        ReportPageItemObj *page = entry->page();
        // Let the painters make their display copies, as the user sees them.
        reportRoad::waitUntil([] { return false; }, 300);
        PageShot shot;
        const QRectF source(page->mapToScene(QPointF(0, 0)), QSizeF(2100, 2970));
        shot.image = QImage(PageWidthPx, PageHeightPx, QImage::Format_RGB32);
        shot.image.fill(Qt::white);
        {
            QPainter painter(&shot.image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            page->scene()->render(&painter, QRectF(shot.image.rect()), source, Qt::KeepAspectRatio);
        }
        for (ReportLineItemObj *line : page->lines()) {
            for (ReportCellItem *cell : line->cells()) {
                CellShot c;
                c.kind = kindOf(cell);
                QRectF units = cell->mapRectToItem(page, cell->shapeEntity()->boundingRect());
                if (auto *thermal = dynamic_cast<RadiometricCellItem *>(cell)) {
                    if (ReportCellItem *bar = thermal->colorBarItem())
                        units |= bar->mapRectToItem(page, bar->shapeEntity()->boundingRect());
                    QPixmap picture;
                    if (thermal->picturePixmap(picture))
                        c.picture = picture.size();
                    c.blank = !thermal->takedMaterial();
                }
                if (auto *picture = dynamic_cast<PictureUnitItem *>(cell))
                    c.blank = picture->outputPixmap().isNull();
                c.rect = pixelRect(units);
                if (auto *visible = dynamic_cast<PictureUnitItem *>(cell)) {
                    QPixmap photo;
                    if (visible->pictureKind() == PictureUnitItem::VisibleImage && visible->linkedPic()
                        && visible->linkedPic()->visibleImage(photo))
                        c.expected = PixmapWithCacheEntity::letterboxed(photo, units.size(), Qt::white)
                                         .scaled(c.rect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                }
                if (auto *table = dynamic_cast<TableUnitItem *>(cell)) {
                    c.texts = tableTexts(table);
                    for (int column = 0; column < table->columnCount(); ++column)
                        c.lastRowTexts << table->cellData(table->rowCount() - 1, column, 0).toString();
                    c.rows = table->rowCount() + (table->isTitleVisible() ? 1 : 0);
                }
                if (auto *text = dynamic_cast<TextUnitItem *>(cell))
                    c.texts << text->text();
                shot.cells << c;
            }
        }
        shots << shot;
    }
    return shots;
}

QList<QImage> ReportFidelityTest::renderPdf(const QString &pdf, const QString &prefix)
{
    QList<QImage> pages;
    const QByteArray out = runTool(QStringLiteral("pdftoppm"),
                                   // Hairline borders as the solid pixel a screen shows.
                                   {QStringLiteral("-png"), QStringLiteral("-thinlinemode"), QStringLiteral("solid"),
                                    QStringLiteral("-scale-to-x"), QString::number(PageWidthPx),
                                    QStringLiteral("-scale-to-y"), QString::number(PageHeightPx), pdf, prefix});
    if (out.isNull())
        return pages;
    const QFileInfo base(prefix);
    const QFileInfoList files =
        QDir(base.path()).entryInfoList({base.fileName() + QStringLiteral("-*.png")}, QDir::Files, QDir::Name);
    for (const QFileInfo &file : files)
        pages << QImage(file.filePath()).convertToFormat(QImage::Format_RGB32);
    return pages;
}

QString ReportFidelityTest::exportTo(bool pdf, const QString &name)
{
    m_answers->pdf = pdf;
    m_answers->name = name;
    if (!reportRoad::exportOpenReport(m_frame->exportReportWidget(), m_answers))
        return QString();
    return m_answers->folder + QLatin1Char('/') + name + (pdf ? QStringLiteral(".pdf") : QStringLiteral(".odt"));
}

void ReportFidelityTest::exportBoth(const QString &name, QString *pdf, QString *odt)
{
    *pdf = exportTo(true, name);
    QVERIFY2(!pdf->isEmpty(), "the PDF export failed");
    *odt = exportTo(false, name);
    QVERIFY2(!odt->isEmpty(), "the ODT export failed");
}

bool ReportFidelityTest::exportBothAndReadBack(const QString &name, ExportedFiles *files)
{
    if (!haveTool(QStringLiteral("pdftoppm")) || !haveTool(QStringLiteral("pdftotext"))) {
        QTest::qSkip("pdftoppm or pdftotext is not installed (poppler-utils)", __FILE__, __LINE__);
        return false;
    }
    QString odt;
    exportBoth(name, &files->pdf, &odt);
    if (QTest::currentTestFailed())
        return false;
    files->converted = odtAsPdf(odt, files->work.path());
    if (files->converted.isEmpty()) {
        QTest::qSkip("libreoffice is not installed (libreoffice-writer-nogui): the ODT was not compared", __FILE__,
                     __LINE__);
        return false;
    }
    const QString keep = qEnvironmentVariable("KORVESSA_FIDELITY_KEEP");
    if (!keep.isEmpty()) {
        for (const auto &copy : {qMakePair(files->pdf, QStringLiteral("%1/%2.pdf").arg(keep, name)),
                                 qMakePair(odt, QStringLiteral("%1/%2.odt").arg(keep, name)),
                                 qMakePair(files->converted, QStringLiteral("%1/%2_odt.pdf").arg(keep, name))}) {
            QFile::remove(copy.second);
            QFile::copy(copy.first, copy.second);
        }
    }
    return true;
}

// Leaves an open report and closes the analysis cards, one by one, as the
// user does before starting on other pictures.
bool ReportFidelityTest::closeAllCards()
{
    ExportReportWidget *editor = m_frame->exportReportWidget();
    if (editor->entryContainer() && editor->entryContainer()->count() > 0)
        editor->onQuitReportExportWidget();
    WorkAreaWidget *area = reportRoad::workArea(m_frame.get());
    return area && reportRoad::emptyStrip(area);
}

void ReportFidelityTest::editorPagesExported_data()
{
    QTest::addColumn<QStringList>("examples"); // shipped pictures taken first
    QTest::addColumn<QStringList>("rules");    // rule names the first content page's tables list

    QTest::newRow("camera pictures") << QStringList() << QStringList();
    // An offline picture with its visible photo and five rules.
    QTest::newRow("Boiler example")
        << QStringList{QStringLiteral("Boiler.jpg")}
        << QStringList{QStringLiteral("Body"), QStringLiteral("Flue"), QStringLiteral("Across"), QStringLiteral("Burner")};
}

void ReportFidelityTest::editorPagesExported()
{
    QFETCH(QStringList, examples);
    QFETCH(QStringList, rules);
    const QString row = dataRowName(QString());
    QVERIFY(closeAllCards());

    // Three content pages: the examples, then camera pictures.
    QStringList pictures;
    for (const QString &name : examples) {
        pictures << m_folder + QLatin1Char('/') + name;
        QVERIFY2(copyExample(name, pictures.last()), qPrintable(name));
    }
    for (int i = pictures.size(); i < 3; ++i) {
        pictures << m_folder + QStringLiteral("/%1_picture_%2.jpg").arg(row).arg(i + 1);
        QVERIFY(writePicture(pictures.last(), 120 * i));
    }
    QVERIFY2(reportRoad::dropIntoAnalysis(m_frame.get(), pictures), "the dropped pictures got no cards");
    QVERIFY(reportRoad::clickReportButton(m_frame.get()));
    ExportReportWidget *editor = m_frame->exportReportWidget();
    // Cover, summary, one content page per picture, appendix.
    QVERIFY2(reportRoad::waitForPages(editor, 6), "the report did not get its six pages");
    m_pages = editorPages();
    QCOMPARE(m_pages.size(), 6);
    int thermal = 0;
    int rows = 0;
    int photos = 0;
    QStringList firstContentTables;
    for (const PageShot &page : qAsConst(m_pages)) {
        for (const CellShot &cell : page.cells) {
            thermal += cell.kind == QLatin1String("thermal picture");
            if (cell.kind == QLatin1String("table")) {
                rows += cell.texts.size();
                if (thermal == 1)
                    firstContentTables << cell.texts;
            }
            if (cell.expected.isNull())
                continue;
            // The visible cell shows the picture's photo, not the placeholder.
            ++photos;
            const double difference = differenceFromExpected(page.image, cell);
            qInfo("%s: editor visible picture against its photo: mean absolute difference %.2f", qPrintable(row),
                  difference);
            QVERIFY2(difference <= PictureTolerance, qPrintable(QString::number(difference)));
        }
    }
    QCOMPARE(thermal, 3);
    QVERIFY(rows > 0);
    // The offline examples at least; camera pictures may carry a photo too.
    QVERIFY(photos >= examples.size());
    // The measurement tables of the page list the picture's rules.
    const QString listed = firstContentTables.join(QLatin1Char('|'));
    for (const QString &rule : qAsConst(rules))
        QVERIFY2(listed.contains(rule), qPrintable(rule + QStringLiteral(" is not in ") + listed));

    if (!haveTool(QStringLiteral("pdftoppm")) || !haveTool(QStringLiteral("pdftotext"))
        || !haveTool(QStringLiteral("pdfimages")))
        QSKIP("pdftoppm, pdftotext or pdfimages is not installed (poppler-utils)");
    const QString pdf = exportTo(true, row);
    QVERIFY2(!pdf.isEmpty(), "the PDF export failed");
    comparePages(row + QStringLiteral(" pdf"), pdf, true);
    compareImageList(pdf);

    // The office suite lays the text out itself, and the ODT keeps its
    // centred background logo: texts, table rules and pictures are
    // compared, the placement figures are reported.
    const QString odt = exportTo(false, row);
    QVERIFY2(!odt.isEmpty(), "the ODT export failed");
    const QString keep = qEnvironmentVariable("KORVESSA_FIDELITY_KEEP");
    if (!keep.isEmpty())
        QFile::copy(odt, keep + QLatin1Char('/') + row + QStringLiteral(".odt"));
    QTemporaryDir work;
    const QString converted = odtAsPdf(odt, work.path());
    if (converted.isEmpty())
        QSKIP("libreoffice is not installed (libreoffice-writer-nogui): the ODT was not compared");
    comparePages(row + QStringLiteral(" odt"), converted, false);
}

void ReportFidelityTest::comparePages(const QString &road, const QString &pdf, bool exactPlacement)
{
    QTemporaryDir work;
    const QList<QImage> exported = renderPdf(pdf, work.path() + QStringLiteral("/page"));
    // KORVESSA_FIDELITY_KEEP names a folder that keeps both renderings,
    // every sheet of the export even when there are more than pages.
    const QString keep = qEnvironmentVariable("KORVESSA_FIDELITY_KEEP");
    const QString name = QString(road).replace(QLatin1Char(' '), QLatin1Char('_'));
    for (int p = 0; p < exported.size() && !keep.isEmpty(); ++p)
        exported.at(p).save(QStringLiteral("%1/%2_p%3_export.png").arg(keep, name).arg(p + 1));
    for (int p = 0; p < m_pages.size() && !keep.isEmpty(); ++p)
        m_pages.at(p).image.save(QStringLiteral("%1/%2_p%3_editor.png").arg(keep, name).arg(p + 1));
    QCOMPARE(exported.size(), m_pages.size());

    QMap<QString, Figures> figures;
    QStringList failures;
    for (int p = 0; p < m_pages.size(); ++p) {
        const PageShot &page = m_pages.at(p);
        const QImage &other = exported.at(p);
        const QList<WordBox> words = pdfWords(pdf, p + 1);
        // In drawing order: the lines of a wrapped cell text follow each
        // other instead of mixing with the cell beside it.
        const QString text = normalised(QString::fromUtf8(
            runTool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-f"), QString::number(p + 1),
                                                  QStringLiteral("-l"), QString::number(p + 1), pdf, QStringLiteral("-")})));
        for (const CellShot &cell : page.cells) {
            Figures &kind = figures[cell.kind];
            ++kind.cells;
            if (cell.blank) {
                // The placeholder is the editor's alone: the sheet stays
                // blank paper there.
                QImage paper(other.size(), other.format());
                paper.fill(Qt::white);
                const double fromPaper = meanAbsoluteDifference(paper, other, cell.rect.adjusted(4, 4, -4, -4));
                ++kind.blanks;
                if (fromPaper > BlankTolerance)
                    failures << QStringLiteral("%1 page %2: an empty %3 cell prints something (%4 from blank paper)")
                                    .arg(road).arg(p + 1).arg(cell.kind).arg(fromPaper);
                continue;
            }
            for (const QString &word : cell.texts) {
                // The office suite wraps narrow columns on its own: the end
                // of a long word may stand further on in its text layer.
                QString wanted = normalised(word);
                if (!exactPlacement && wanted.size() > 10)
                    wanted.chop(2);
                if (!text.contains(wanted))
                    failures << QStringLiteral("%1 page %2: \"%3\" is missing").arg(road).arg(p + 1).arg(word);
            }
            if (cell.kind == QLatin1String("table")) {
                bool checked = false;
                if (!lastRowClosed(other, words, cell, &checked))
                    failures << QStringLiteral("%1 page %2: the last row of a table has no bottom rule (\"%3\")")
                                    .arg(road).arg(p + 1).arg(cell.lastRowTexts.join(QLatin1Char(' ')));
                kind.rulesChecked += checked;
                // The office suite sets the text itself; the PDF must put a
                // table where the editor has it, not over its neighbour.
                if (exactPlacement) {
                    if (!tableStartsInPlace(words, cell, &checked))
                        failures << QStringLiteral("%1 page %2: the table \"%3\" is not where the editor has it")
                                        .arg(road).arg(p + 1).arg(cell.texts.value(0));
                    kind.placesChecked += checked;
                }
            }
            if (!cell.expected.isNull()) {
                const double fromPhoto = differenceFromExpected(other, cell);
                kind.worstFromPhoto = qMax(kind.worstFromPhoto, fromPhoto);
                if (exactPlacement && fromPhoto > PictureTolerance)
                    failures << QStringLiteral("%1 page %2: the visible cell differs from its photo by %3")
                                    .arg(road).arg(p + 1).arg(fromPhoto);
            }
            if (cell.rect.width() < 16 || cell.rect.height() < 16)
                continue;
            const QPoint shift = bestShift(page.image, other, cell.rect, 8);
            const int offset = qMax(std::abs(shift.x()), std::abs(shift.y()));
            const double difference = meanAbsoluteDifference(page.image, other, cell.rect);
            kind.worstDifference = qMax(kind.worstDifference, difference);
            kind.worstOffset = qMax(kind.worstOffset, offset);
            // Pictures are held to the figures; tables, charts and texts
            // are set by the writer's own text engine, their words compared.
            if (cell.kind != QLatin1String("thermal picture") && cell.kind != QLatin1String("visible picture"))
                continue;
            if (exactPlacement && offset > PlacementTolerance)
                failures << QStringLiteral("%1 page %2: a %3 sits (%4, %5) px off")
                                .arg(road).arg(p + 1).arg(cell.kind).arg(shift.x()).arg(shift.y());
            if (exactPlacement && difference > PictureTolerance)
                failures << QStringLiteral("%1 page %2: a %3 differs by %4").arg(road).arg(p + 1).arg(cell.kind).arg(difference);
        }
    }
    for (auto it = figures.cbegin(); it != figures.cend(); ++it) {
        QString extra;
        if (it.value().worstFromPhoto >= 0)
            extra += QStringLiteral(", against its photo %1").arg(it.value().worstFromPhoto, 0, 'f', 2);
        if (it.key() == QLatin1String("table"))
            extra += QStringLiteral(", words compared, bottom rule found under %1 tables, %2 tables found in place")
                         .arg(it.value().rulesChecked)
                         .arg(it.value().placesChecked);
        if (it.key() == QLatin1String("text"))
            extra += QStringLiteral(", words compared");
        if (it.value().blanks > 0)
            extra += QStringLiteral(", %1 empty cells blank").arg(it.value().blanks);
        qInfo("%s %s: %d cells, worst mean absolute difference %.2f, worst offset %d px (searched up to 8)%s",
              qPrintable(road), qPrintable(it.key()), it.value().cells, it.value().worstDifference,
              it.value().worstOffset, qPrintable(extra));
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

// One image per picture cell, each thermal picture at least at its own
// resolution.
void ReportFidelityTest::compareImageList(const QString &pdf)
{
    const QString list = QString::fromUtf8(runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}));
    QList<QSize> images;
    const QRegularExpression row(QStringLiteral("^\\s*\\d+\\s+\\d+\\s+(\\w+)\\s+(\\d+)\\s+(\\d+)"),
                                 QRegularExpression::MultilineOption);
    for (auto it = row.globalMatch(list); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.captured(1) == QLatin1String("image"))
            images << QSize(match.captured(2).toInt(), match.captured(3).toInt());
    }
    int pictureCells = 0;
    QList<QSize> thermalSizes;
    for (int p = 0; p < m_pages.size(); ++p) {
        for (const CellShot &cell : m_pages.at(p).cells) {
            if (cell.kind == QLatin1String("thermal picture")) {
                thermalSizes << cell.picture;
                ++pictureCells;
            } else if (cell.kind == QLatin1String("visible picture")) {
                ++pictureCells;
            }
        }
    }
    // The cover's logo is the one image no cell of a row list stands for.
    QVERIFY2(images.size() == pictureCells + 1, qPrintable(list));
    for (const QSize &size : qAsConst(thermalSizes)) {
        bool found = false;
        for (const QSize &image : qAsConst(images))
            found = found || (image.width() >= size.width() && image.height() >= size.height());
        QVERIFY2(found, qPrintable(list));
    }
    qInfo("pdf images: %d for %d picture cells and the cover logo", int(images.size()), pictureCells);
}

void ReportFidelityTest::twoPictureReport()
{
    ExportReportWidget *editor = m_frame->exportReportWidget();
    ReportTemplateInfo choice = editor->templateChoice();
    choice.templateName = ReportTemplateMgr::builtinTitle(QStringLiteral("DoubleRadiometric"));
    editor->setTemplateChoice(choice);
    // Two radiometric examples: an offline picture and a camera picture.
    QStringList pictures;
    for (const QString &name : {QStringLiteral("Transformer.jpg"), QStringLiteral("Roof.jpg")}) {
        pictures << m_folder + QStringLiteral("/pair_") + name;
        QVERIFY(copyExample(name, pictures.last()));
    }
    // The user leaves the last report (answering its question) and
    // exports the two pictures.
    QVERIFY(closeAllCards());
    QVERIFY2(reportRoad::dropIntoAnalysis(m_frame.get(), pictures), "the dropped pictures got no cards");
    QVERIFY(reportRoad::clickReportButton(m_frame.get()));
    QVERIFY2(reportRoad::waitForPages(editor, 5), "the report did not get its five pages");
    // Each picture has its own content page with its own thermal picture.
    QSet<QString> shown;
    for (EntryItem *entry : editor->entryContainer()->entryItems()) {
        auto *page = qobject_cast<ContentPageItemObj *>(entry->page());
        if (page && page->mainRadiometricCell())
            shown << page->mainRadiometricCell()->pictureName();
    }
    QCOMPARE(shown.size(), 2);
    m_pages = editorPages();
    if (!haveTool(QStringLiteral("pdftoppm")))
        QSKIP("pdftoppm is not installed (poppler-utils)");
    const QString pdf = exportTo(true, QStringLiteral("two_pictures"));
    QVERIFY(!pdf.isEmpty());
    comparePages(QStringLiteral("two-picture pdf"), pdf, true);
    const QString odt = exportTo(false, QStringLiteral("two_pictures"));
    QVERIFY(!odt.isEmpty());
    const QString keep = qEnvironmentVariable("KORVESSA_FIDELITY_KEEP");
    if (!keep.isEmpty()) {
        QFile::copy(pdf, keep + QStringLiteral("/two_pictures.pdf"));
        QFile::copy(odt, keep + QStringLiteral("/two_pictures.odt"));
    }
    QTemporaryDir work;
    const QString converted = odtAsPdf(odt, work.path());
    if (converted.isEmpty())
        QSKIP("libreoffice is not installed (libreoffice-writer-nogui)");
    comparePages(QStringLiteral("two-picture odt"), converted, false);
}

void ReportFidelityTest::unshownPagesExported_data()
{
    QTest::addColumn<QString>("templateName"); // shipped template, by its stored name
    QTest::addColumn<QStringList>("examples");

    // Its pages stack a picture, the colour bar, the conditions table, the
    // rule results and a note: rows that overlap when laid out wrongly.
    QTest::newRow("Electrical")
        << QStringLiteral("Electricity")
        << QStringList{QStringLiteral("Breaker_panel.jpg"), QStringLiteral("Boiler.jpg"),
                       QStringLiteral("Transformer.jpg")};
    // Every example: the pictures with the most rules and the longest names
    // must still fit their page, one sheet each.
    QTest::newRow("Electrical every example")
        << QStringLiteral("Electricity")
        << QStringList{QStringLiteral("Boiler.jpg"),         QStringLiteral("Breaker_panel.jpg"),
                       QStringLiteral("Cable_joint.jpg"),    QStringLiteral("Chimney.jpg"),
                       QStringLiteral("Coffee_cup.jpg"),     QStringLiteral("Electric_motor.jpg"),
                       QStringLiteral("Floor_heating.jpg"),  QStringLiteral("Pipe_run.jpg"),
                       QStringLiteral("Radiator.jpg"),       QStringLiteral("Roof.jpg"),
                       QStringLiteral("Transformer.jpg"),    QStringLiteral("Window_frame.jpg")};
}

// A report exported before any of its pages was looked at: each page is
// written as the editor lays it out when it is shown afterwards, and the
// PDF, the ODT and the editor have as many pages.
void ReportFidelityTest::unshownPagesExported()
{
    QFETCH(QString, templateName);
    QFETCH(QStringList, examples);
    const QString row = dataRowName(QStringLiteral("unshown_"));
    openTemplateReport(templateName, examples, row);
    if (QTest::currentTestFailed())
        return;
    const int pageCount = examples.size() + 3;

    if (!haveTool(QStringLiteral("pdftoppm")) || !haveTool(QStringLiteral("pdftotext")))
        QSKIP("pdftoppm or pdftotext is not installed (poppler-utils)");
    // Exported at once: the content pages were never shown.
    QString pdf;
    QString odt;
    exportBoth(row, &pdf, &odt);
    if (QTest::currentTestFailed())
        return;

    m_pages = editorPages();
    QCOMPARE(m_pages.size(), pageCount);
    comparePages(row + QStringLiteral(" pdf"), pdf, true);
    // The office suite sets the texts with its own fonts; here it is held
    // to the editor's pages, one sheet each.
    QTemporaryDir work;
    const QString converted = odtAsPdf(odt, work.path());
    if (converted.isEmpty())
        QSKIP("libreoffice is not installed (libreoffice-writer-nogui): the ODT was not compared");
    const QList<QImage> sheets = renderPdf(converted, work.path() + QStringLiteral("/sheet"));
    const QString keep = qEnvironmentVariable("KORVESSA_FIDELITY_KEEP");
    for (int p = 0; p < sheets.size() && !keep.isEmpty(); ++p)
        sheets.at(p).save(QStringLiteral("%1/%2_odt_p%3_export.png").arg(keep, row).arg(p + 1));
    QCOMPARE(sheets.size(), m_pages.size());
}

void ReportFidelityTest::openTemplateReport(const QString &templateName, const QStringList &examples,
                                            const QString &folder)
{
    QVERIFY(closeAllCards());
    ExportReportWidget *editor = m_frame->exportReportWidget();

    // The user picks the template in the chooser the report button opens.
    const QString title = ReportTemplateMgr::builtinTitle(templateName);
    ReportTemplateInfo choice = editor->templateChoice();
    choice.setAskEachTime(true);
    editor->setTemplateChoice(choice);
    const auto answerer = reportRoad::dialogAnswerer(m_answers);
    bool picked = false;
    TesselControl::setSuppressedModalHandler([&](QDialog *dialog) {
        picked = reportRoad::chooseTemplateIn(dialog, title) || picked;
        answerer(dialog);
    });

    QStringList pictures;
    // The pictures keep their own names: the picture's file name is a
    // line of the conditions table.
    QVERIFY(QDir(m_folder).mkpath(folder));
    for (const QString &name : qAsConst(examples)) {
        pictures << m_folder + QLatin1Char('/') + folder + QLatin1Char('/') + name;
        QVERIFY2(copyExample(name, pictures.last()), qPrintable(name));
    }
    QVERIFY2(reportRoad::dropIntoAnalysis(m_frame.get(), pictures), "the dropped pictures got no cards");
    QVERIFY(reportRoad::clickReportButton(m_frame.get()));
    const int pageCount = examples.size() + 3;
    QVERIFY2(reportRoad::waitForPages(editor, pageCount), "the report did not get its pages");
    reportRoad::answerDialogs(m_answers);
    QVERIFY2(picked, qPrintable(title + QStringLiteral(" is not offered in the chooser")));
    int contentPages = 0;
    for (EntryItem *entry : editor->entryContainer()->entryItems()) {
        if (auto *page = qobject_cast<ContentPageItemObj *>(entry->page())) {
            QCOMPARE(page->pageName(), title);
            ++contentPages;
        }
    }
    QCOMPARE(contentPages, examples.size());

}

void ReportFidelityTest::typedTextKeepsItsLines_data()
{
    QTest::addColumn<QString>("templateName"); // shipped template, by its stored name
    QTest::addColumn<QStringList>("examples");
    QTest::addColumn<int>("textCell");  // the first content page's text cell typed into; -1: a new one
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");     // the editor's lines of the text

    const QStringList two{QStringLiteral("Window_frame.jpg"), QStringLiteral("Boiler.jpg")};
    // The page title, above the picture and the tables.
    QTest::newRow("Electrical title")
        << QStringLiteral("Electricity") << two << 0
        << QStringLiteral("Window frame, office 1.07 - thermal bridge at the lower corner") << 3;
    // The comment under the picture, at the page's foot.
    QTest::newRow("Large picture comment")
        << QStringLiteral("LargeCommon") << two << 1
        << QStringLiteral("Moisture under the sill: the lower corner stays four degrees colder than the frame, "
                          "so the seal wants renewing")
        << 5;
    // A text unit the user adds on a blank page.
    QTest::newRow("text unit on a blank page")
        << QStringLiteral("Electricity") << two << -1
        << QStringLiteral("Seal renewed on 12 March by the caretaker; the lower corner is to be looked at again "
                          "in May")
        << 4;
}

// A text typed into a text cell that wraps over several lines: the PDF and
// the ODT (read back through the office suite) have as many pages as the
// editor, each line of the text where the editor shows it, and what follows
// the text where the editor has it.
void ReportFidelityTest::typedTextKeepsItsLines()
{
    QFETCH(QString, templateName);
    QFETCH(QStringList, examples);
    QFETCH(int, textCell);
    QFETCH(QString, text);
    QFETCH(int, lines);
    const QString row = dataRowName(QStringLiteral("typed_"));
    openTemplateReport(templateName, examples, row);
    if (QTest::currentTestFailed())
        return;
    ExportReportWidget *editor = m_frame->exportReportWidget();
    EntryContainer *container = editor->entryContainer();
    int pageIndex = -1;
    ReportPageItemObj *page = showFirstContentPage(&pageIndex);
    QVERIFY2(page, "the report's first content page was not shown");

    TextUnitItem *cell = nullptr;
    if (textCell < 0) {
        // A blank page after the shown one, with a text unit.
        cell = reportRoad::addBlankPageWithTextUnit(editor);
        QVERIFY2(cell, "no blank page with a text unit was added");
        page = editor->currentPage();
        for (int i = 0; i < container->count(); ++i) {
            if (container->entryAt(i)->page() == page)
                pageIndex = i;
        }
    } else {
        const QList<ReportCellItem *> texts = page->cellsOfType(TextUnitItem::Type);
        QVERIFY(textCell < texts.size());
        cell = static_cast<TextUnitItem *>(texts.at(textCell));
    }

    // The user chooses the cell on the page and types into its panel's
    // text box.
    reportRoad::typeIntoTextCell(editor, m_frame.get(), cell, text);
    if (QTest::currentTestFailed())
        return;

    // The editor's lines: each line's first word and its middle, on the
    // rendered page.
    const QList<TextLineShot> editorLines = textLines(cell, page);
    QVERIFY2(editorLines.size() == lines, qPrintable(cell->lines().join(QLatin1Char('|'))));
    // What follows the text: the first cell of the next row, when there is one.
    QRect following;
    for (int r = 0; r + 1 < page->lines().size() && following.isNull(); ++r) {
        if (page->lines().at(r)->cells().contains(cell) && !page->lines().at(r + 1)->cells().isEmpty()) {
            ReportCellItem *next = page->lines().at(r + 1)->cells().first();
            following = pixelRect(next->mapRectToItem(page, next->shapeEntity()->boundingRect()));
        }
    }

    m_pages = editorPages();
    if (!haveTool(QStringLiteral("pdftoppm")) || !haveTool(QStringLiteral("pdftotext")))
        QSKIP("pdftoppm or pdftotext is not installed (poppler-utils)");
    QString pdf;
    QString odt;
    exportBoth(row, &pdf, &odt);
    if (QTest::currentTestFailed())
        return;
    // Every page, its pictures in place and its words present.
    comparePages(row + QStringLiteral(" pdf"), pdf, true);
    if (QTest::currentTestFailed())
        return;
    QStringList failures = linesOutOfPlace(row + QStringLiteral(" pdf"), pdf, pageIndex, editorLines);
    QTemporaryDir work;
    const QString converted = odtAsPdf(odt, work.path());
    if (converted.isEmpty())
        QSKIP("libreoffice is not installed (libreoffice-writer-nogui): the ODT was not compared");
    comparePages(row + QStringLiteral(" odt"), converted, false);
    if (QTest::currentTestFailed())
        return;
    failures << linesOutOfPlace(row + QStringLiteral(" odt"), converted, pageIndex, editorLines);
    if (!following.isNull()) {
        const QPoint editorPlace = following.topLeft();
        for (const QString &exported : {pdf, converted}) {
            const QList<QImage> sheets = renderPdf(exported, work.path() + QStringLiteral("/following"));
            const QPoint shift = bestShift(m_pages.at(pageIndex).image, sheets.value(pageIndex), following, 8);
            const double difference =
                meanAbsoluteDifference(m_pages.at(pageIndex).image, sheets.value(pageIndex), following.adjusted(4, 4, -4, -4), shift);
            qInfo("%s: the cell after the text at (%d, %d) px, off by (%d, %d) px, differing by %.2f", qPrintable(row),
                  editorPlace.x(), editorPlace.y(), shift.x(), shift.y(), difference);
            if (qMax(std::abs(shift.x()), std::abs(shift.y())) > FollowingTolerance || difference > PictureTolerance)
                failures << QStringLiteral("%1: the cell after the text is (%2, %3) px off, differing by %4")
                                .arg(QFileInfo(exported).fileName()).arg(shift.x()).arg(shift.y()).arg(difference);
            for (const QFileInfo &file : QDir(work.path()).entryInfoList({QStringLiteral("following-*.png")}))
                QFile::remove(file.filePath());
        }
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

ReportPageItemObj *ReportFidelityTest::showFirstContentPage(int *index)
{
    ExportReportWidget *editor = m_frame->exportReportWidget();
    EntryContainer *container = editor->entryContainer();
    *index = -1;
    for (int i = 0; i < container->count() && *index < 0; ++i) {
        if (qobject_cast<ContentPageItemObj *>(container->entryAt(i)->page()))
            *index = i;
    }
    if (*index < 0)
        return nullptr;
    if (QGraphicsScene *list = container->entryAt(*index)->scene())
        list->clearSelection();
    container->selectEntry(container->entryAt(*index), true);
    ReportPageItemObj *page = container->entryAt(*index)->page();
    return reportRoad::waitUntil([&] { return editor->currentPage() == page; }) ? page : nullptr;
}

NoteItem *ReportFidelityTest::openNotePage(const QString &templateName, const QString &example, const QString &row,
                                          ReportPageItemObj **page, int *pageIndex)
{
    openTemplateReport(templateName, {example}, row);
    if (QTest::currentTestFailed())
        return nullptr;
    *page = showFirstContentPage(pageIndex);
    NoteItem *note = *page ? firstNote(*page) : nullptr;
    [&] {
        QVERIFY2(*page, "the report's first content page was not shown");
        QVERIFY2(note, "the page has no note");
    }();
    return note;
}

void ReportFidelityTest::typeIntoNote(ReportPageItemObj *page, NoteItem *note, const QString &text)
{
    ExportReportWidget *editor = m_frame->exportReportWidget();
    QApplication::setActiveWindow(m_frame.get());
    QVERIFY(editor->currentPage() == page);
    reportRoad::typeIntoNote(editor, m_frame.get(), note, text);
}

void ReportFidelityTest::sheetsBreakWhereTheEditorShows_data()
{
    QTest::addColumn<QString>("templateName"); // shipped template, by its stored name
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("note");         // typed into the note, or the comment under the picture
    QTest::addColumn<bool>("breaks");          // whether the content page runs past its sheet

    const QString title = QStringLiteral(
        "Distribution board 3 in the basement plant room: terminal block X4 of the feeder to the ventilation "
        "plant, phase L2 and its neutral, seen under full load during the afternoon shift of the second day");
    const QString note = QStringLiteral(
        "Terminal X4.2 runs about twenty degrees warmer than its neighbours at a load of sixty percent. The "
        "screw was found loose and the insulation of the conductor is discoloured over two centimetres. Tighten "
        "the terminal to the torque the maker gives, renew the discoloured part of the conductor and check the "
        "other terminals of the block. Measure again under full load once the work is done and compare with this "
        "picture. Until then the feeder should not carry more than half of its rated current. Nachmessung bei "
        "Volllast.");
    QTest::newRow("Electrical") << QStringLiteral("Electricity") << title << note << true;
    QTest::newRow("Large picture") << QStringLiteral("LargeCommon") << title << note + QLatin1Char(' ') + note << true;
    QTest::newRow("Thermal and visible") << QStringLiteral("DoubleRadioAndCommon") << title
                                         << note + QLatin1Char(' ') + note + QLatin1Char(' ') + note << true;
    // A short title and note: the page fits its sheet.
    QTest::newRow("Electrical fitting") << QStringLiteral("Electricity") << QStringLiteral("Board 3, X4")
                                        << QStringLiteral("Loose screw. Nachmessung bei Volllast.") << false;
}

// A content page whose typed title and note make its rows run past its
// sheet: the editor marks where the sheet ends, and the PDF and the ODT
// (read back through the office suite) start the next sheet with the same
// row. Each table's title and the note's first and last words stand on the
// sheet the editor's marks give, each table at its row's place.
void ReportFidelityTest::sheetsBreakWhereTheEditorShows()
{
    QFETCH(QString, templateName);
    QFETCH(QString, title);
    QFETCH(QString, note);
    QFETCH(bool, breaks);
    const QString row = dataRowName(QStringLiteral("sheets_"));
    openTemplateReport(templateName, {QStringLiteral("Boiler.jpg")}, row);
    if (QTest::currentTestFailed())
        return;
    ExportReportWidget *editor = m_frame->exportReportWidget();
    EntryContainer *container = editor->entryContainer();
    int pageIndex = -1;
    ReportPageItemObj *page = showFirstContentPage(&pageIndex);
    QVERIFY2(page, "the report's first content page was not shown");

    const QList<ReportCellItem *> texts = page->cellsOfType(TextUnitItem::Type);
    QVERIFY(!texts.isEmpty());
    reportRoad::typeIntoTextCell(editor, m_frame.get(), static_cast<TextUnitItem *>(texts.first()), title);
    if (QTest::currentTestFailed())
        return;
    // The note, or the comment under a picture where the page has no note.
    ReportCellItem *noteCell = nullptr;
    for (ReportCellItem *cell : page->cellsOfType(-1)) {
        if (!noteCell && dynamic_cast<NoteItem *>(cell))
            noteCell = cell;
    }
    if (auto *noteItem = dynamic_cast<NoteItem *>(noteCell)) {
        reportRoad::typeIntoNote(editor, m_frame.get(), noteItem, note);
    } else {
        QVERIFY(texts.size() > 1);
        noteCell = texts.at(1);
        reportRoad::typeIntoTextCell(editor, m_frame.get(), static_cast<TextUnitItem *>(noteCell), note);
    }
    if (QTest::currentTestFailed())
        return;
    reportRoad::waitUntil([] { return false; }, 300);

    // The editor marks where the sheet ends, on the page itself.
    const QList<ReportPageItemObj::SheetBreak> marks = page->sheetBreaks();
    QCOMPARE(!marks.isEmpty(), breaks);
    const QSizeF pageSize = page->geometry().size();
    QImage shown(int(pageSize.width()), int(std::ceil(pageSize.height())), QImage::Format_RGB32);
    shown.fill(Qt::white);
    {
        QPainter painter(&shown);
        page->scene()->render(&painter, QRectF(shown.rect()), QRectF(page->mapToScene(QPointF(0, 0)), QSizeF(shown.size())),
                              Qt::KeepAspectRatio);
    }
    const QString keep = qEnvironmentVariable("KORVESSA_FIDELITY_KEEP");
    if (!keep.isEmpty())
        shown.save(QStringLiteral("%1/%2_editor.png").arg(keep, row));
    auto markAt = [&shown](int y) {
        for (int dy = -3; dy <= 3; ++dy) {
            if (y + dy >= 0 && y + dy < shown.height() && shown.pixel(40, y + dy) == ReportPageItemObj::SheetBreakColor)
                return true;
        }
        return false;
    };
    int markedRows = 0;
    for (int y = 0; y < shown.height(); ++y)
        markedRows += shown.pixel(40, y) == ReportPageItemObj::SheetBreakColor;
    qreal sheetTop = ReportPageItemObj::Margin;
    for (const ReportPageItemObj::SheetBreak &mark : marks) {
        QVERIFY2(markAt(int(mark.y)), qPrintable(QStringLiteral("no mark at %1").arg(mark.y)));
        // The row after the mark does not fit on the sheet above it, the
        // rows before it do.
        if (!mark.insideLine) {
            QVERIFY(mark.line->geometry().bottom() - sheetTop > ReportPageItemObj::SheetFoot - ReportPageItemObj::Margin);
            QVERIFY(mark.y - sheetTop <= ReportPageItemObj::SheetFoot - ReportPageItemObj::Margin);
        }
        sheetTop = mark.y;
    }
    if (marks.isEmpty())
        QCOMPARE(markedRows, 0);
    qInfo("%s: the content page is %.0f units high, %d sheet end(s) marked", qPrintable(row), pageSize.height(),
          int(marks.size()));

    // The sheets the editor's marks give: every page its own, and one more
    // per mark.
    m_pages = editorPages();
    int sheetCount = 0;
    int firstSheet = 0;
    for (int i = 0; i < container->count(); ++i) {
        if (i == pageIndex)
            firstSheet = sheetCount;
        sheetCount += 1 + int(container->entryAt(i)->page()->sheetBreaks().size());
    }
    // The sheet a height of the content page prints on, and that height on it.
    auto sheetOf = [&marks, firstSheet](qreal y) {
        int sheet = firstSheet;
        for (const ReportPageItemObj::SheetBreak &mark : marks)
            sheet += y >= mark.y - 0.5;
        return sheet;
    };
    auto onSheet = [&marks](qreal y) {
        qreal offset = 0;
        for (const ReportPageItemObj::SheetBreak &mark : marks) {
            if (y >= mark.y - 0.5)
                offset = mark.y - ReportPageItemObj::Margin;
        }
        return y - offset;
    };

    ExportedFiles files;
    if (!exportBothAndReadBack(row, &files))
        return;
    QTemporaryDir &work = files.work;

    QStringList failures;
    const QRectF noteArea = noteCell->mapRectToItem(page, noteCell->shapeEntity()->boundingRect());
    for (const auto &[name, file] : files.named()) {
        const int sheets = pdfPageCount(file);
        if (sheets != sheetCount)
            failures << QStringLiteral("%1: %2 sheets, the editor shows %3").arg(name).arg(sheets).arg(sheetCount);
        // The note's first and last words on the sheets of its first and last lines.
        const QString first = firstWordOf(note);
        const QString last = lastWordOf(note);
        const double left = noteArea.left() * PxPerUnit - 8;
        const double right = noteArea.right() * PxPerUnit + 8;
        if (!hasWordBetween(pdfWords(file, sheetOf(noteArea.top()) + 1), first, left, right))
            failures << QStringLiteral("%1: \"%2\" is not on sheet %3").arg(name, first).arg(sheetOf(noteArea.top()) + 1);
        if (!hasWordBetween(pdfWords(file, sheetOf(noteArea.bottom() - 1) + 1), last, left, right))
            failures << QStringLiteral("%1: \"%2\" is not on sheet %3").arg(name, last).arg(sheetOf(noteArea.bottom() - 1) + 1);
        // Each table's title on its sheet, its top rule where the editor has it.
        QHash<int, QImage> rendered;
        for (ReportCellItem *cell : page->cellsOfType(-1)) {
            auto *table = dynamic_cast<TableUnitItem *>(cell);
            if (!table || !table->isTitleVisible())
                continue;
            const QRectF area = table->mapRectToItem(page, table->shapeEntity()->boundingRect());
            const int sheet = sheetOf(area.top());
            const QString word = firstWordOf(table->titleText());
            if (!hasWordBetween(pdfWords(file, sheet + 1), word, area.left() * PxPerUnit - 8, area.right() * PxPerUnit + 8))
                failures << QStringLiteral("%1: the title \"%2\" is not on sheet %3").arg(name, table->titleText()).arg(sheet + 1);
            if (!rendered.contains(sheet)) {
                // 254 dots per inch: one pixel per page unit of 0.1 mm.
                const QString prefix = work.path() + QStringLiteral("/%1_%2").arg(name).arg(sheet);
                runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("254"),
                                                     QStringLiteral("-f"), QString::number(sheet + 1), QStringLiteral("-l"),
                                                     QString::number(sheet + 1), QStringLiteral("-singlefile"), file, prefix});
                rendered.insert(sheet, QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32));
            }
            const int left = int(area.left()) + 20;
            const int right = int(area.right()) - 20;
            const int editorRule = ruleRow(shown, left, right, int(area.top()), 6);
            const int expected = int(std::lround(onSheet(editorRule)));
            const int exportedRule = ruleRow(rendered.value(sheet), left, right, expected, 30);
            qInfo("%s %s: \"%s\" on sheet %d, its top rule at %d units, the editor's at %d", qPrintable(row),
                  qPrintable(name), qPrintable(table->titleText()), sheet + 1, exportedRule, expected);
            // 0.3 mm; the PDF sets its lines in whole pixels of 0.26 mm,
            // and the first line of every sheet, a page's first sheet too,
            // a little lower than the sheet's top margin.
            int tolerance = 3;
            if (name == QLatin1String("pdf"))
                tolerance = expected < ReportPageItemObj::Margin + 30 ? 5 : 4;
            if (editorRule < 0 || exportedRule < 0 || std::abs(exportedRule - expected) > tolerance)
                failures << QStringLiteral("%1: the table \"%2\" starts at %3 units on sheet %4, the editor's row at %5")
                                .arg(name, table->titleText()).arg(exportedRule).arg(sheet + 1).arg(expected);
        }
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

int ReportFidelityTest::markedSheets(int entry, int *firstSheet)
{
    EntryContainer *container = m_frame->exportReportWidget()->entryContainer();
    int sheets = 0;
    for (int i = 0; i < container->count(); ++i) {
        if (i == entry)
            *firstSheet = sheets;
        sheets += 1 + int(container->entryAt(i)->page()->sheetBreaks().size());
    }
    return sheets;
}

QImage ReportFidelityTest::sheetImage(const QString &pdf, int sheet, const QString &folder)
{
    // 254 dots per inch: one pixel per page unit of 0.1 mm.
    const QString prefix = folder + QStringLiteral("/%1_%2").arg(QFileInfo(pdf).completeBaseName()).arg(sheet);
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("254"),
                                         QStringLiteral("-f"), QString::number(sheet + 1), QStringLiteral("-l"),
                                         QString::number(sheet + 1), QStringLiteral("-singlefile"), pdf, prefix});
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

namespace {

// The words inside `area` gathered into lines, top to bottom, each line's
// words left to right.
QStringList wordLines(const QList<WordBox> &words, const QRectF &area)
{
    QList<QList<WordBox>> rows;
    for (const WordBox &word : words) {
        if (!area.contains(word.box.center()))
            continue;
        auto row = std::find_if(rows.begin(), rows.end(), [&word](const QList<WordBox> &line) {
            return std::abs(line.first().box.center().y() - word.box.center().y()) < word.box.height() / 2;
        });
        if (row == rows.end())
            rows.append({word});
        else
            row->append(word);
    }
    std::sort(rows.begin(), rows.end(), [](const QList<WordBox> &a, const QList<WordBox> &b) {
        return a.first().box.center().y() < b.first().box.center().y();
    });
    QStringList lines;
    for (QList<WordBox> &row : rows) {
        std::sort(row.begin(), row.end(), [](const WordBox &a, const WordBox &b) { return a.box.left() < b.box.left(); });
        QStringList texts;
        for (const WordBox &word : qAsConst(row))
            texts << word.text;
        lines << texts.join(QLatin1Char(' '));
    }
    return lines;
}

// What is wrong when the exported file has other than the editor's count
// of sheets; empty when it has as many.
QStringList sheetCountFailure(const QString &name, const QString &file, int sheetCount)
{
    const int sheets = pdfPageCount(file);
    if (sheets == sheetCount)
        return {};
    return {QStringLiteral("%1: %2 sheets, the editor marks %3").arg(name).arg(sheets).arg(sheetCount)};
}

// The sheet a height of a page prints on, and that height on its sheet,
// from the sheet ends the editor marks on the page.
struct MarkedSheets
{
    QList<ReportPageItemObj::SheetBreak> marks;
    int firstSheet = 0;

    int sheetOf(qreal y) const
    {
        int sheet = firstSheet;
        for (const ReportPageItemObj::SheetBreak &mark : marks)
            sheet += y >= mark.y - 0.5;
        return sheet;
    }
    qreal onSheet(qreal y) const
    {
        qreal offset = 0;
        for (const ReportPageItemObj::SheetBreak &mark : marks) {
            if (y >= mark.y - 0.5)
                offset = mark.y - ReportPageItemObj::Margin;
        }
        return y - offset;
    }
};

// How far down from `top` the dark frame line that runs down near `x`
// reaches without a gap, in pixels: a table's left edge.
int frameDepth(const QImage &image, int x, int top)
{
    int deepest = 0;
    for (int column = qMax(0, x - 8); column <= qMin(image.width() - 1, x + 8); ++column) {
        for (int start = qMax(0, top - 4); start <= qMin(image.height() - 1, top + 4); ++start) {
            int y = start;
            int gap = 0;
            int last = start;
            while (y < image.height() && gap <= 2) {
                const QRgb pixel = image.pixel(column, y);
                if (qGray(pixel) < 160 && qBlue(pixel) - qRed(pixel) < 60) {
                    last = y;
                    gap = 0;
                } else {
                    ++gap;
                }
                ++y;
            }
            deepest = qMax(deepest, last - top);
        }
    }
    return deepest;
}

// Spaces aside: the PDF's text layer parts an "f" from the "l" after it.
QStringList bare(const QStringList &texts)
{
    QStringList bared;
    for (const QString &text : texts)
        bared << normalised(text);
    return bared;
}

// Each of the editor's lines of a text within `area` (page units), whose
// feet stand at `feet`, printed once, in order, on the sheet the marks
// give it: the words in the text's column of every sheet it prints on,
// line by line, against the editor's. `heading` lines of its first sheet
// (a table's title) go before the text.
QStringList linesOffTheirSheets(const QString &name, const QString &file, const MarkedSheets &plan, const QRectF &area,
                                const QStringList &lines, const QList<qreal> &feet, int heading = 0)
{
    QStringList failures;
    const int first = plan.sheetOf(area.top());
    const int last = plan.sheetOf(area.bottom() - 1);
    for (int sheet = first; sheet <= last; ++sheet) {
        QStringList expected;
        for (int i = 0; i < lines.size(); ++i) {
            if (plan.sheetOf(feet.value(i) - 1) == sheet)
                expected << lines.at(i);
        }
        const double top = sheet == first ? plan.onSheet(area.top()) : 0;
        const double bottom = sheet == last ? plan.onSheet(area.bottom()) : ReportPageItemObj::PageHeight;
        const QRectF column(area.left() * PxPerUnit - 8, top * PxPerUnit - 4, area.width() * PxPerUnit + 16,
                            (bottom - top) * PxPerUnit + 8);
        QStringList printed = wordLines(pdfWords(file, sheet + 1), column);
        if (sheet == first)
            printed = printed.mid(heading);
        if (bare(printed) != bare(expected))
            failures << QStringLiteral("%1 sheet %2: the lines are\n  %3\nthe editor's\n  %4")
                            .arg(name).arg(sheet + 1)
                            .arg(printed.join(QStringLiteral("\n  ")), expected.join(QStringLiteral("\n  ")));
    }
    return failures;
}

} // namespace

void ReportFidelityTest::longTextUnitIsWholeOnEverySheet_data()
{
    QTest::addColumn<QString>("sentence"); // each of the 25 sentences after its number
    QTest::addColumn<bool>("paragraph");   // typed as one paragraph, else one sentence a line

    // The lines of a text reach a little into the line above: a line
    // stands across each of the sheets' ends.
    const QString band = QStringLiteral("the insulation of the pipe run shows a warm band along its lower edge.");
    QTest::newRow("sentences as lines") << band << false;
    QTest::newRow("one paragraph") << band << true;
    QTest::newRow("short sentences as lines") << QStringLiteral("the north wall is within its limits.") << false;
}

// A text unit of 25 typed sentences, each wrapping at the unit's large
// text size, on a blank page: the editor shows all of it, its cell as tall
// as its text across the sheets the editor marks, and the PDF and the ODT
// print as many sheets, every line of the editor's once, in order, on the
// sheet the editor's marks give it.
void ReportFidelityTest::longTextUnitIsWholeOnEverySheet()
{
    QFETCH(QString, sentence);
    QFETCH(bool, paragraph);
    const QString row = dataRowName(QStringLiteral("long_text_unit_"));
    openTemplateReport(QStringLiteral("Electricity"), {QStringLiteral("Boiler.jpg")}, row);
    if (QTest::currentTestFailed())
        return;
    ExportReportWidget *editor = m_frame->exportReportWidget();
    EntryContainer *container = editor->entryContainer();
    int pageIndex = -1;
    QVERIFY2(showFirstContentPage(&pageIndex), "the report's first content page was not shown");
    TextUnitItem *cell = reportRoad::addBlankPageWithTextUnit(editor);
    QVERIFY2(cell, "no blank page with a text unit was added");
    ReportPageItemObj *page = editor->currentPage();
    for (int i = 0; i < container->count(); ++i) {
        if (container->entryAt(i)->page() == page)
            pageIndex = i;
    }
    QStringList sentences;
    for (int i = 1; i <= 25; ++i)
        sentences << QStringLiteral("Sentence %1: %2").arg(i, 2, 10, QLatin1Char('0')).arg(sentence);
    const QString text = sentences.join(paragraph ? QLatin1Char(' ') : QLatin1Char('\n'));
    reportRoad::typeIntoTextCell(editor, m_frame.get(), cell, text);
    if (QTest::currentTestFailed())
        return;
    reportRoad::waitUntil([] { return false; }, 300);

    // All of the text inside its cell: the cell as tall as the text.
    const QRectF area = cell->mapRectToItem(page, cell->shapeEntity()->boundingRect());
    const QRectF textArea = cell->textItem()->mapRectToItem(page, cell->textItem()->boundingRect());
    qInfo("%s: the cell is %.1f units high, its text %.1f, %d lines", qPrintable(row), area.height(), textArea.height(),
          int(cell->lines().size()));
    QVERIFY2(textArea.height() > 2 * (ReportPageItemObj::PageHeight - 2 * ReportPageItemObj::Margin),
             "the typed text does not run over two sheets");
    QVERIFY2(std::abs(area.height() - textArea.height()) <= 1 && std::abs(area.top() - textArea.top()) <= 1,
             qPrintable(QStringLiteral("the cell covers %1..%2, its text %3..%4")
                            .arg(area.top()).arg(area.bottom()).arg(textArea.top()).arg(textArea.bottom())));
    // Every line of the text within the page the editor shows.
    QVERIFY(page->geometry().height() >= textArea.bottom());

    MarkedSheets plan;
    plan.marks = page->sheetBreaks();
    const int sheetCount = markedSheets(pageIndex, &plan.firstSheet);
    // The editor's lines and where each ends on the page: the marks stand
    // at the foot of a line, the next line beginning a unit above it.
    QStringList texts;
    QList<qreal> feet;
    int straddling = 0;
    for (const TextUnitItem::Line &line : cell->laidLines()) {
        texts << line.text;
        feet << area.top() + line.bottom;
        for (const ReportPageItemObj::SheetBreak &mark : qAsConst(plan.marks))
            straddling += area.top() + line.top < mark.y - 0.5 && area.top() + line.bottom > mark.y + 0.5;
    }
    QVERIFY(plan.marks.size() >= 2);
    qInfo("%s: %d lines, %d sheet end(s) marked on the page, %d lines across them, %d sheets in all", qPrintable(row),
          int(texts.size()), int(plan.marks.size()), straddling, sheetCount);

    ExportedFiles files;
    if (!exportBothAndReadBack(row, &files))
        return;
    QStringList failures;
    for (const auto &[name, file] : files.named()) {
        failures << sheetCountFailure(name, file, sheetCount);
        failures << linesOffTheirSheets(name, file, plan, area, texts, feet);
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

void ReportFidelityTest::notesPrintAsTallAsTheEditor_data()
{
    QTest::addColumn<QString>("templateName"); // shipped template, by its stored name
    QTest::addColumn<int>("lines");            // typed lines of the note
    QTest::addColumn<QString>("sentence");     // each line's text after its number

    const QString seal = QStringLiteral("the seal under the sill wants renewing soon.");
    QTest::newRow("2 lines") << QStringLiteral("DoubleRadioAndCommon") << 2 << seal;
    QTest::newRow("5 lines, full width") << QStringLiteral("Electricity") << 5 << seal;
    QTest::newRow("12 lines") << QStringLiteral("DoubleRadioAndCommon") << 12 << seal;
    // Lines the text engine's own widths break elsewhere than the editor.
    QTest::newRow("temperatures") << QStringLiteral("DoubleRadioAndCommon") << 3
                                  << QStringLiteral("flue gas on the upper part runs hot, average 55.1 C, more than "
                                                    "35 K over the reference.");
}

// A note typed line by line: the PDF and the ODT (read back through the
// office suite) print its frame as tall as the editor draws it, within a
// millimetre, and its text in the editor's lines on the note's sheet.
void ReportFidelityTest::notesPrintAsTallAsTheEditor()
{
    QFETCH(QString, templateName);
    QFETCH(int, lines);
    QFETCH(QString, sentence);
    const QString row = dataRowName(QStringLiteral("note_"));
    int pageIndex = -1;
    ReportPageItemObj *page = nullptr;
    NoteItem *note = openNotePage(templateName, QStringLiteral("Window_frame.jpg"), row, &page, &pageIndex);
    if (!note)
        return;
    QStringList typed;
    for (int i = 1; i <= lines; ++i)
        typed << QStringLiteral("N%1 %2").arg(i, 2, 10, QLatin1Char('0')).arg(sentence);
    typeIntoNote(page, note, typed.join(QLatin1Char('\n')));
    if (QTest::currentTestFailed())
        return;
    reportRoad::waitUntil([] { return false; }, 300);

    const QRectF area = note->mapRectToItem(page, note->shapeEntity()->boundingRect());
    const QStringList editorLines = static_cast<TableTextCellItem *>(note->grid()->cellAt(0, 0))->lines();
    QVERIFY(editorLines.size() >= lines);
    MarkedSheets plan;
    plan.marks = page->sheetBreaks();
    const int sheetCount = markedSheets(pageIndex, &plan.firstSheet);
    const int sheet = plan.sheetOf(area.top());
    QCOMPARE(plan.sheetOf(area.bottom() - 1), sheet);
    qInfo("%s: the note is %.1f units high in the editor, on sheet %d of %d", qPrintable(row), area.height(), sheet + 1,
          sheetCount);

    ExportedFiles files;
    if (!exportBothAndReadBack(row, &files))
        return;
    QTemporaryDir &work = files.work;
    QStringList failures;
    for (const auto &[name, file] : files.named()) {
        failures << sheetCountFailure(name, file, sheetCount);
        const QImage image = sheetImage(file, sheet, work.path());
        const int expected = int(std::lround(plan.onSheet(area.top())));
        const int top = ruleRow(image, int(area.left()) + 20, int(area.right()) - 20, expected, 40);
        const int depth = top < 0 ? -1 : frameDepth(image, int(std::lround(area.left())), top);
        qInfo("%s %s: the note's frame from %d units down %d, the editor's from %d down %.1f", qPrintable(row),
              qPrintable(name), top, depth, expected, area.height());
        if (top < 0 || std::abs(depth - area.height()) > 10)
            failures << QStringLiteral("%1: the note is %2 units high, the editor's %3").arg(name).arg(depth).arg(area.height());
        // The note's text broken into the editor's lines, word for word.
        const QRectF printed(area.left() * PxPerUnit - 8, plan.onSheet(area.top()) * PxPerUnit,
                             area.width() * PxPerUnit + 16, area.height() * PxPerUnit);
        const QStringList printedLines = wordLines(pdfWords(file, sheet + 1), printed);
        if (bare(printedLines.mid(1)) != bare(editorLines))
            failures << QStringLiteral("%1: the note's lines are\n  %2\nthe editor's\n  %3")
                            .arg(name, printedLines.mid(1).join(QStringLiteral("\n  ")),
                                 editorLines.join(QStringLiteral("\n  ")));
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

void ReportFidelityTest::noteAtTheSheetFoot_data()
{
    QTest::addColumn<QString>("note"); // typed into the note
    QTest::addColumn<int>("marks");    // sheet ends the editor marks on the page

    // An empty note has nothing to print on a sheet of its own.
    QTest::newRow("empty") << QString() << 0;
    // A note with a text goes on on the next sheet.
    QTest::newRow("typed") << QStringLiteral("Loose screw at terminal X4.2.") << 1;
}

// A title of seven lines pushes the default template's note past the
// sheet's foot, the rows above it still on the sheet: an empty note takes
// no sheet of its own, in the editor's marks, the PDF or the ODT (read back
// through the office suite), while a note with a text does and is printed
// there.
void ReportFidelityTest::noteAtTheSheetFoot()
{
    QFETCH(QString, note);
    QFETCH(int, marks);
    const QString row = dataRowName(QStringLiteral("foot_"));
    int pageIndex = -1;
    ReportPageItemObj *page = nullptr;
    NoteItem *cell = openNotePage(QStringLiteral("DoubleRadioAndCommon"), QStringLiteral("Boiler.jpg"), row, &page, &pageIndex);
    if (!cell)
        return;
    ExportReportWidget *editor = m_frame->exportReportWidget();
    QStringList title;
    for (int i = 1; i <= 7; ++i)
        title << QStringLiteral("Boiler room %1").arg(i);
    reportRoad::typeIntoTextCell(editor, m_frame.get(), static_cast<TextUnitItem *>(page->cellsOfType(TextUnitItem::Type).first()),
                                 title.join(QLatin1Char('\n')));
    if (QTest::currentTestFailed())
        return;
    if (!note.isEmpty())
        typeIntoNote(page, cell, note);
    if (QTest::currentTestFailed())
        return;
    reportRoad::waitUntil([] { return false; }, 300);

    // The note's row crosses the sheet's foot, the row above it does not.
    ReportLineItemObj *noteRow = cell->lineObj();
    ReportLineItemObj *above = page->lineAt(noteRow->lineIndex() - 1);
    QVERIFY2(noteRow->geometry().bottom() > ReportPageItemObj::SheetFoot
                 && above->geometry().bottom() <= ReportPageItemObj::SheetFoot,
             qPrintable(QStringLiteral("the note's row runs from %1 to %2, the row above ends at %3")
                            .arg(noteRow->geometry().top()).arg(noteRow->geometry().bottom())
                            .arg(above->geometry().bottom())));
    MarkedSheets plan;
    plan.marks = page->sheetBreaks();
    QCOMPARE(int(plan.marks.size()), marks);
    const int sheetCount = markedSheets(pageIndex, &plan.firstSheet);

    ExportedFiles files;
    if (!exportBothAndReadBack(row, &files))
        return;
    QStringList failures;
    const QRectF area = cell->mapRectToItem(page, cell->shapeEntity()->boundingRect());
    for (const auto &[name, file] : files.named()) {
        failures << sheetCountFailure(name, file, sheetCount);
        // The note's title only where the note is printed.
        const bool printed = hasWordBetween(pdfWords(file, plan.sheetOf(area.top()) + 1), cell->titleText(),
                                            area.left() * PxPerUnit - 8, area.right() * PxPerUnit + 8);
        if (printed != !note.isEmpty())
            failures << QStringLiteral("%1: the note is %2 on sheet %3").arg(name, printed ? QString() : QStringLiteral("not"))
                            .arg(plan.sheetOf(area.top()) + 1);
        if (!note.isEmpty() && !hasWordBetween(pdfWords(file, plan.sheetOf(area.top()) + 1), firstWordOf(note),
                                               area.left() * PxPerUnit - 8, area.right() * PxPerUnit + 8))
            failures << QStringLiteral("%1: \"%2\" is not on sheet %3").arg(name, firstWordOf(note)).arg(plan.sheetOf(area.top()) + 1);
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

// A note longer than the room left on its sheet: the editor marks the
// sheet's end between two of the note's lines, and the PDF and the ODT
// (read back through the office suite) go on with the note's next line on
// the next sheet, every line on the sheet the editor's marks give.
void ReportFidelityTest::longNoteGoesOnOnTheNextSheet()
{
    const QString row = QStringLiteral("long_note");
    int pageIndex = -1;
    ReportPageItemObj *page = nullptr;
    NoteItem *note = openNotePage(QStringLiteral("Electricity"), QStringLiteral("Boiler.jpg"), row, &page, &pageIndex);
    if (!note)
        return;
    QStringList typed;
    for (int i = 1; i <= 30; ++i)
        typed << QStringLiteral("N%1 the sill seal wants renewing.").arg(i, 2, 10, QLatin1Char('0'));
    typeIntoNote(page, note, typed.join(QLatin1Char('\n')));
    if (QTest::currentTestFailed())
        return;
    reportRoad::waitUntil([] { return false; }, 300);

    const QRectF area = note->mapRectToItem(page, note->shapeEntity()->boundingRect());
    MarkedSheets plan;
    plan.marks = page->sheetBreaks();
    const int sheetCount = markedSheets(pageIndex, &plan.firstSheet);
    // The mark inside the note stands at the foot of one of its lines.
    const QList<qreal> ends = note->sheetEnds();
    int inside = 0;
    for (const ReportPageItemObj::SheetBreak &mark : plan.marks) {
        if (mark.y <= area.top() || mark.y >= area.bottom())
            continue;
        ++inside;
        QVERIFY(mark.insideLine);
        const bool atLineEnd = std::any_of(ends.cbegin(), ends.cend(), [&](qreal end) {
            return std::abs(area.top() + end - mark.y) < 0.5;
        });
        QVERIFY2(atLineEnd, qPrintable(QStringLiteral("the sheet ends at %1, inside a line of the note").arg(mark.y)));
    }
    QCOMPARE(inside, 1);
    QCOMPARE(plan.sheetOf(area.top()) + 1, plan.sheetOf(area.bottom() - 1));
    // Each typed line on the sheet of its foot in the editor.
    const qreal bodyTop = area.top() + (note->isTitleVisible() ? note->grid()->titleCell()->height() : 0);
    auto *body = static_cast<TableTextCellItem *>(note->grid()->cellAt(0, 0));
    const QStringList lines = body->lines();
    const QList<qreal> lineEnds = body->lineEnds();
    QCOMPARE(lines.size(), typed.size());
    QMap<QString, int> sheetOfLine;
    for (int i = 0; i < lines.size(); ++i)
        sheetOfLine.insert(lines.at(i).section(QLatin1Char(' '), 0, 0), plan.sheetOf(bodyTop + lineEnds.at(i) - 1));
    qInfo("%s: the note runs from %.0f to %.0f units, %d sheets in all", qPrintable(row), area.top(), area.bottom(),
          sheetCount);

    ExportedFiles files;
    if (!exportBothAndReadBack(row, &files))
        return;
    QStringList failures;
    QList<qreal> feet;
    for (qreal end : lineEnds)
        feet << bodyTop + end;
    for (const auto &[name, file] : files.named()) {
        failures << sheetCountFailure(name, file, sheetCount);
        // Every word once, in order, in the editor's lines, the title first.
        failures << linesOffTheirSheets(name, file, plan, area, lines, feet, note->isTitleVisible() ? 1 : 0);
        for (auto it = sheetOfLine.cbegin(); it != sheetOfLine.cend(); ++it) {
            const QList<WordBox> words = pdfWords(file, it.value() + 1);
            if (!hasWordBetween(words, it.key(), area.left() * PxPerUnit - 8, area.right() * PxPerUnit + 8))
                failures << QStringLiteral("%1: %2 is not on sheet %3").arg(name, it.key()).arg(it.value() + 1);
            // Nowhere else: the line is printed once.
            for (int other : {it.value(), it.value() + 2}) {
                if (other >= 1 && other <= sheetCount && other != it.value() + 1
                    && hasWordBetween(pdfWords(file, other), it.key(), 0, PageWidthPx))
                    failures << QStringLiteral("%1: %2 is on sheet %3 too").arg(name, it.key()).arg(other);
            }
        }
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

// A text cell's lines as the editor lays them out: each line's first word
// and the middle of the line, in rendered page pixels.
QList<ReportFidelityTest::TextLineShot> ReportFidelityTest::textLines(TextUnitItem *cell, ReportPageItemObj *page)
{
    QList<TextLineShot> shots;
    QGraphicsTextItem *item = cell->textItem();
    const QRectF area = item->mapRectToItem(page, item->boundingRect());
    const QTextDocument *document = item->document();
    const double margin = document->documentMargin();
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QRectF blockArea = layout->blockBoundingRect(block);
        for (int i = 0; i < block.layout()->lineCount(); ++i) {
            const QTextLine line = block.layout()->lineAt(i);
            TextLineShot shot;
            shot.firstWord = block.text().mid(line.textStart(), line.textLength()).simplified().section(QLatin1Char(' '), 0, 0);
            const double middle = area.top() + blockArea.top() + line.y() + line.height() / 2;
            shot.middle = middle * PxPerUnit;
            shot.left = (area.left() + margin) * PxPerUnit;
            shot.right = (area.right() - margin) * PxPerUnit;
            shots << shot;
        }
    }
    return shots;
}

// Where each line's first word stands on the exported page against the
// editor's line: a word found only off its line counts as out of place.
QStringList ReportFidelityTest::linesOutOfPlace(const QString &road, const QString &pdf, int page,
                                                const QList<TextLineShot> &lines)
{
    QStringList failures;
    const QList<WordBox> words = pdfWords(pdf, page + 1);
    double worst = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const TextLineShot &line = lines.at(i);
        bool found = false;
        double nearest = 0;
        for (const WordBox &word : words) {
            if (word.text != line.firstWord || word.box.center().x() < line.left - 4 || word.box.center().x() > line.right + 4)
                continue;
            const double off = word.box.center().y() - line.middle;
            if (!found || std::abs(off) < std::abs(nearest))
                nearest = off;
            found = true;
        }
        if (!found) {
            failures << QStringLiteral("%1 page %2: line %3 (\"%4\") is missing").arg(road).arg(page + 1).arg(i + 1).arg(line.firstWord);
            continue;
        }
        worst = qMax(worst, std::abs(nearest));
        if (std::abs(nearest) > LineTolerance)
            failures << QStringLiteral("%1 page %2: line %3 (\"%4\") stands %5 px from the editor's")
                            .arg(road).arg(page + 1).arg(i + 1).arg(line.firstWord).arg(nearest, 0, 'f', 1);
    }
    qInfo("%s: %d lines of the typed text, at most %.1f px from the editor's", qPrintable(road), int(lines.size()), worst);
    return failures;
}


// The pictures' data of a report stay in memory only while the shared data
// cache has room for them; in a large report most wait in spill files. The
// export must then read them back: pages taken while the data is in memory
// are compared with an export made after all of it went out to disk.
void ReportFidelityTest::pictureDataFromSpillFiles()
{
    ExportReportWidget *editor = m_frame->exportReportWidget();
    QStringList pictures;
    QVERIFY(QDir(m_folder).mkpath(QStringLiteral("spilled")));
    pictures << m_folder + QStringLiteral("/spilled/Boiler.jpg");
    QVERIFY(copyExample(QStringLiteral("Boiler.jpg"), pictures.last()));
    pictures << m_folder + QStringLiteral("/spilled/camera.jpg");
    QVERIFY(writePicture(pictures.last(), 240));
    QVERIFY(closeAllCards());
    QVERIFY2(reportRoad::dropIntoAnalysis(m_frame.get(), pictures), "the dropped pictures got no cards");
    QVERIFY(reportRoad::clickReportButton(m_frame.get()));
    QVERIFY2(reportRoad::waitForPages(editor, 5), "the report did not get its five pages");
    m_pages = editorPages();

    // Newer blocks push the pictures' blocks out, oldest first, as other
    // pictures would; the fillers are forgotten again afterwards.
    CommonFreeCache &cache = TServer::instance()->commonFreeCache();
    QVector<int> held;
    for (int id : cache.ids()) {
        if (cache.hasData(id))
            held << id;
    }
    QVERIFY(!held.isEmpty());
    const QString folder = LocationsSetting::cacheFolder();
    auto allOnDisk = [&] {
        for (int id : qAsConst(held)) {
            if (cache.contains(id) && !QFileInfo::exists(folder + QString::number(id) + QStringLiteral(".dat")))
                return false;
        }
        return true;
    };
    QVector<int> fillers;
    {
        QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        const std::vector<char> filler(size_t(1) << 20, 'f');
        while (!allOnDisk() && fillers.size() < 4096)
            fillers << cache.insertData(filler);
        qInstallMessageHandler(previous);
    }
    QVERIFY2(allOnDisk(), "the pictures' data did not go out to the spill files");
    for (int id : qAsConst(fillers))
        cache.remove(id);

    if (!haveTool(QStringLiteral("pdftoppm")))
        QSKIP("pdftoppm is not installed (poppler-utils)");
    const QString pdf = exportTo(true, QStringLiteral("spilled_pictures"));
    QVERIFY(!pdf.isEmpty());
    comparePages(QStringLiteral("spilled-picture pdf"), pdf, true);
}

int main(int argc, char *argv[])
{
    return runInFreshHome(argc, argv, [](const QString &folder, int count, char **values) {
        ReportFidelityTest test(folder);
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_report_fidelity.moc"
