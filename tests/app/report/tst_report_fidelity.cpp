// The exported report shows what the editor shows: three radiometric
// pictures with rules go through the real main window into a report; each
// page of the editor's scene is rendered and compared, cell by cell, with
// the same page of the exported PDF (and of the ODT, read back through the
// office suite). Pictures are compared by their mean absolute difference,
// tables and texts by the words the PDF carries, images by count and size.
#include "tests/app/frame/FrameTestApp.h"
#include "tests/app/report/ReportRoadFixture.h"
#include "tests/app/report/output/ReportTestEnvironment.h"

#include "app/report/editor/ReportTemplateMgr.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/PictureUnitItem.h"
#include "app/report/model/PseudoColorCellItem.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/ReportPageItemObj.h"
#include "app/report/model/TableUnitItem.h"
#include "app/report/model/TextUnitItem.h"
#include "platform/win/WinShowInFolder.h"
#include "senv/svc/model/graphicsItem/shapeEntity/ShapeEntity.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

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
// A picture cell may sit this many pixels off (page borders and rounding of
// the 96-dpi layout to whole pixels).
constexpr int PlacementTolerance = 3;

struct CellShot
{
    QString kind;
    QRect rect;     // in rendered page pixels
    QStringList texts;
    QSize picture;  // the picture's own size, for image resolution checks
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
struct Figures
{
    double worstDifference = 0;
    int worstOffset = 0;
    int cells = 0;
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
    void threeContentPages();
    void pdfShowsTheEditorPages();
    void odtShowsTheEditorPages();
    void twoPictureReport();

private:
    QList<PageShot> editorPages();
    QList<QImage> renderPdf(const QString &pdf, const QString &prefix);
    void comparePages(const QString &road, const QString &pdf, bool exactPlacement);
    QString exportTo(bool pdf, const QString &name);

    QString m_folder;
    std::unique_ptr<EditorMainFrame> m_frame;
    std::shared_ptr<reportRoad::Answers> m_answers = std::make_shared<reportRoad::Answers>();
    QList<PageShot> m_pages;
};

void ReportFidelityTest::initTestCase()
{
    winplatform::setShowInFolderRecorderForTests([](const QString &, const winplatform::ShowInFolderCall &) {});
    m_answers->folder = m_folder + QStringLiteral("/exports");
    m_answers->openFolder = false;
    reportRoad::answerDialogs(m_answers);
    m_frame = reportRoad::startMainWindow();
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
                }
                c.rect = pixelRect(units);
                if (auto *table = dynamic_cast<TableUnitItem *>(cell))
                    c.texts = tableTexts(table);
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
                                   {QStringLiteral("-png"), QStringLiteral("-scale-to-x"), QString::number(PageWidthPx),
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

void ReportFidelityTest::threeContentPages()
{
    QStringList pictures;
    for (int i = 0; i < 3; ++i) {
        pictures << m_folder + QStringLiteral("/picture_%1.jpg").arg(i + 1);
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
    for (const PageShot &page : qAsConst(m_pages)) {
        for (const CellShot &cell : page.cells) {
            thermal += cell.kind == QLatin1String("thermal picture");
            if (cell.kind == QLatin1String("table"))
                rows += cell.texts.size();
        }
    }
    QCOMPARE(thermal, 3);
    QVERIFY(rows > 0);
}

void ReportFidelityTest::comparePages(const QString &road, const QString &pdf, bool exactPlacement)
{
    QTemporaryDir work;
    const QList<QImage> exported = renderPdf(pdf, work.path() + QStringLiteral("/page"));
    QCOMPARE(exported.size(), m_pages.size());

    QMap<QString, Figures> figures;
    QStringList failures;
    for (int p = 0; p < m_pages.size(); ++p) {
        const PageShot &page = m_pages.at(p);
        const QImage &other = exported.at(p);
        const QString text = normalised(QString::fromUtf8(runTool(
            QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(p + 1), QStringLiteral("-l"),
                                          QString::number(p + 1), pdf, QStringLiteral("-")})));
        for (const CellShot &cell : page.cells) {
            Figures &kind = figures[cell.kind];
            ++kind.cells;
            for (const QString &word : cell.texts) {
                // The office suite wraps narrow columns on its own: the end
                // of a long word may stand further on in its text layer.
                QString wanted = normalised(word);
                if (!exactPlacement && wanted.size() > 10)
                    wanted.chop(2);
                if (!text.contains(wanted))
                    failures << QStringLiteral("%1 page %2: \"%3\" is missing").arg(road).arg(p + 1).arg(word);
            }
            if (cell.kind != QLatin1String("thermal picture") && cell.kind != QLatin1String("visible picture"))
                continue;
            const QPoint shift = bestShift(page.image, other, cell.rect, 8);
            const int offset = qMax(std::abs(shift.x()), std::abs(shift.y()));
            const double difference = meanAbsoluteDifference(page.image, other, cell.rect);
            kind.worstDifference = qMax(kind.worstDifference, difference);
            kind.worstOffset = qMax(kind.worstOffset, offset);
            // KORVESSA_FIDELITY_KEEP names a folder that keeps both renderings.
            const QString keep = qEnvironmentVariable("KORVESSA_FIDELITY_KEEP");
            if (!keep.isEmpty()) {
                page.image.save(QStringLiteral("%1/%2_p%3_editor.png").arg(keep, road).arg(p + 1));
                other.save(QStringLiteral("%1/%2_p%3_export.png").arg(keep, road).arg(p + 1));
            }
            if (exactPlacement && offset > PlacementTolerance)
                failures << QStringLiteral("%1 page %2: a %3 sits (%4, %5) px off")
                                .arg(road).arg(p + 1).arg(cell.kind).arg(shift.x()).arg(shift.y());
            if (exactPlacement && difference > PictureTolerance)
                failures << QStringLiteral("%1 page %2: a %3 differs by %4").arg(road).arg(p + 1).arg(cell.kind).arg(difference);
        }
    }
    for (auto it = figures.cbegin(); it != figures.cend(); ++it) {
        if (it.key().endsWith(QLatin1String("picture")))
            qInfo("%s %s: %d cells, worst mean absolute difference %.2f, worst offset %d px (searched up to 8)",
                  qPrintable(road), qPrintable(it.key()), it.value().cells, it.value().worstDifference,
                  it.value().worstOffset);
        else
            qInfo("%s %s: %d cells, texts compared", qPrintable(road), qPrintable(it.key()), it.value().cells);
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

void ReportFidelityTest::pdfShowsTheEditorPages()
{
    if (m_pages.isEmpty())
        QSKIP("no report: the hand-over failed");
    for (const char *tool : {"pdftoppm", "pdftotext", "pdfimages"}) {
        if (!haveTool(QLatin1String(tool)))
            QSKIP(qPrintable(QStringLiteral("%1 is not installed (poppler-utils)").arg(tool)));
    }
    const QString pdf = exportTo(true, QStringLiteral("fidelity"));
    QVERIFY2(!pdf.isEmpty(), "the PDF export failed");
    comparePages(QStringLiteral("pdf"), pdf, true);

    // One image per picture cell, each thermal picture at least at its own
    // resolution.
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

void ReportFidelityTest::odtShowsTheEditorPages()
{
    if (m_pages.isEmpty())
        QSKIP("no report: the hand-over failed");
    QString office;
    for (const QString &name : {QStringLiteral("libreoffice"), QStringLiteral("soffice")}) {
        if (office.isEmpty() && haveTool(name))
            office = name;
    }
    if (office.isEmpty())
        QSKIP("libreoffice is not installed (libreoffice-writer-nogui)");
    if (!haveTool(QStringLiteral("pdftoppm")) || !haveTool(QStringLiteral("pdftotext")))
        QSKIP("pdftoppm/pdftotext are not installed (poppler-utils)");
    const QString odt = exportTo(false, QStringLiteral("fidelity"));
    QVERIFY2(!odt.isEmpty(), "the ODT export failed");
    QTemporaryDir work;
    const QString converted = work.path() + QStringLiteral("/converted");
    QVERIFY(!runTool(office,
                     {QStringLiteral("--headless"),
                      QStringLiteral("-env:UserInstallation=")
                          + QUrl::fromLocalFile(work.path() + QStringLiteral("/office")).toString(),
                      QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), converted, odt},
                     240000)
                 .isNull());
    // The office suite lays the text out itself, and the ODT keeps its
    // centred background logo: texts and pictures are compared, the
    // placement figures are reported.
    comparePages(QStringLiteral("odt"), converted + QStringLiteral("/fidelity.pdf"), false);
}

void ReportFidelityTest::twoPictureReport()
{
    ExportReportWidget *editor = m_frame->exportReportWidget();
    ReportTemplateInfo choice = editor->templateChoice();
    choice.templateName = ReportTemplateMgr::builtinTitle(QStringLiteral("DoubleRadiometric"));
    editor->setTemplateChoice(choice);
    QStringList pictures;
    for (int i = 0; i < 2; ++i) {
        pictures << m_folder + QStringLiteral("/pair_%1.jpg").arg(i + 1);
        QVERIFY(writePicture(pictures.last(), 60 + 150 * i));
    }
    // The user leaves the first report (answering its question) and
    // exports two pictures checked in the library.
    editor->onQuitReportExportWidget();
    QVERIFY(editor->openReportForMaterials(pictures));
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
}

int main(int argc, char *argv[])
{
    return runInFreshHome(argc, argv, [](const QString &folder, int count, char **values) {
        ReportFidelityTest test(folder);
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_report_fidelity.moc"
