// The picture cells of a "One thermal, two visible pictures" report made
// after the analysis tab showed other display modes. The display-image cell
// under the thermal picture shows the picture's display image, which the
// canvas's rebuild keeps as RGB: in the editor, the PDF and the ODT it shows
// the analysis canvas's thermal image, never RGB bytes taken for YUV.
#include "tests/app/frame/AnalysisTabDriver.h"
#include "tests/app/frame/FrameTestApp.h"
#include "tests/app/report/ReportPictureCheck.h"
#include "tests/app/report/ReportPageClicks.h"
#include "tests/app/report/ReportRoadFixture.h"
#include "tests/app/report/output/OdtPackage.h"
#include "tests/app/report/output/ReportTestEnvironment.h"

#include "app/report/editor/ReportTemplateMgr.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/PictureUnitItem.h"
#include "app/report/model/PictureUnitItemV2.h"
#include "app/report/model/RadiometricCellItem.h"
#include "senv/svc/model/graphicsItem/shapeEntity/ShapeEntity.h"

#include <QDir>
#include <QGraphicsPixmapItem>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace Ovrana;

namespace {

// The part of `shown` where a picture of `pictureSize` sits when it is
// fitted into it and centred, as the cells lay their picture out.
QImage fittedPart(const QImage &shown, const QSize &pictureSize)
{
    const QSize fitted = pictureSize.scaled(shown.size(), Qt::KeepAspectRatio);
    const QRect part(QPoint((shown.width() - fitted.width()) / 2, (shown.height() - fitted.height()) / 2), fitted);
    return shown.copy(part);
}

// How far apart two pictures of one scene are: the mean difference of a
// colour channel, both made 64 x 48 first. Scaling and the PDF's own
// compression stay within a few steps; another picture lies far off.
double meanDifference(const QImage &a, const QImage &b)
{
    const QSize small(64, 48);
    const auto shrunk = [&small](const QImage &image) {
        return image.convertToFormat(QImage::Format_RGB32)
            .scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    const QImage x = shrunk(a);
    const QImage y = shrunk(b);
    double sum = 0;
    for (int row = 0; row < small.height(); ++row) {
        for (int column = 0; column < small.width(); ++column) {
            const QRgb p = x.pixel(column, row), q = y.pixel(column, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * small.width() * small.height());
}

// The cell as the editor's page draws it.
QImage paintedCell(ReportCellItem *cell)
{
    const QRectF bounds = cell->shapeEntity()->boundingRect();
    QImage image(bounds.size().toSize(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.translate(-bounds.topLeft());
    cell->shapeEntity()->paint(&painter, nullptr, nullptr);
    painter.end();
    return image;
}

// The pictures a document holds: the ODT's picture files, or the images the
// PDF draws.
QList<QImage> documentImages(const QString &path, const QString &work)
{
    QList<QImage> images;
    if (path.endsWith(QLatin1String(".odt"))) {
        for (const QString &name : zipEntryNames(path)) {
            if (name.startsWith(QLatin1String("Pictures/")))
                images << QImage::fromData(zipEntry(path, name));
        }
        return images;
    }
    const QString prefix = work + QStringLiteral("/image");
    if (runTool(QStringLiteral("pdfimages"), {QStringLiteral("-png"), path, prefix}).isNull())
        return images;
    for (const QFileInfo &file : QDir(work).entryInfoList({QStringLiteral("image*.png")}, QDir::Files, QDir::Name))
        images << QImage(file.filePath());
    return images;
}

} // namespace

class ReportDisplayModeCellsTest : public QObject
{
    Q_OBJECT

public:
    explicit ReportDisplayModeCellsTest(QString folder)
        : m_road(std::move(folder))
    {
    }

private slots:
    void initTestCase() { QVERIFY(m_road.start()); }
    void cleanupTestCase() { m_road.finish(); }
    void init() { QVERIFY(m_road.emptyAnalysisTab()); }
    void pictureCellsAfterDisplayModes_data();
    void pictureCellsAfterDisplayModes();

private:
    // The example copied into a folder of the row's own and dropped onto
    // the analysis tab; the canvas's image once it is shown.
    QImage openExample(const QString &name);
    // The report button with the template chooser answered; the content
    // page, shown in the editor.
    ContentPageItemObj *reportWithBackground();
    QString exportAs(bool pdf);

    reportPicture::PictureRoad m_road;
    QString m_row;
};

void ReportDisplayModeCellsTest::pictureCellsAfterDisplayModes_data()
{
    QTest::addColumn<QString>("example");
    QTest::addColumn<QList<int>>("modes"); // chosen in the list, in this order

    const QString offline = QStringLiteral("Transformer.jpg");
    QTest::newRow("offline, fusion then thermal image") << offline << QList<int>{1, 0};
    QTest::newRow("offline, fusion") << offline << QList<int>{1};
    QTest::newRow("offline, fusion 2") << offline << QList<int>{2};
    QTest::newRow("offline, picture in picture") << offline << QList<int>{3};
    QTest::newRow("offline, picture in picture 2") << offline << QList<int>{4};
    QTest::newRow("offline, visible light") << offline << QList<int>{5};
    // The list offers a camera-format picture its thermal image alone.
    QTest::newRow("camera format, thermal image") << QStringLiteral("Window_frame.jpg") << QList<int>{0};
}

// Each display-image cell shows the canvas's thermal image, in the editor
// and in both documents.
void ReportDisplayModeCellsTest::pictureCellsAfterDisplayModes()
{
    QFETCH(QString, example);
    QFETCH(QList<int>, modes);
    m_row = QString::fromLatin1(QTest::currentDataTag())
                .replace(QRegularExpression(QStringLiteral("\\W+")), QStringLiteral("_"));
    const QImage thermal = openExample(example);
    QVERIFY2(!thermal.isNull(), "the example did not open");
    for (int mode : modes)
        QVERIFY2(analysisTab::chooseDisplayMode(m_road.frame->analysisWindow()->toolBar(), mode),
                 qPrintable(QStringLiteral("display mode %1 was not offered").arg(mode)));

    ContentPageItemObj *page = reportWithBackground();
    QVERIFY2(page, "the report's content page was not shown");
    QList<PictureUnitItem *> cells;
    for (ReportCellItem *cell : page->cellsOfType(PictureUnitItem::Type) + page->cellsOfType(PictureUnitItemV2::Type)) {
        auto *picture = static_cast<PictureUnitItem *>(cell);
        if (picture->pictureKind() == PictureUnitItem::ThermalImage
            || picture->pictureKind() == PictureUnitItem::Automatic)
            cells << picture;
    }
    // The template puts one under the thermal picture, beside the photo.
    QCOMPARE(cells.size(), 1);
    QVERIFY2(reportRoad::waitUntil([&] { return cells[0]->hasPicture(); }), "the display-image cell shows no picture");

    // What a cell shows where its picture sits, against the canvas.
    const auto shows = [&](const QImage &shown) { return meanDifference(fittedPart(shown, thermal.size()), thermal); };
    for (PictureUnitItem *cell : cells) {
        const QImage painted = paintedCell(cell);
        const QString keep = qEnvironmentVariable("KORVESSA_MODE_CELLS_KEEP");
        if (!keep.isEmpty())
            painted.save(QStringLiteral("%1/%2_editor_kind%3.png").arg(keep, m_row).arg(cell->pictureKind()));
        const double difference = shows(painted);
        QVERIFY2(difference < 2, qPrintable(QStringLiteral("the editor's cell of kind %1 is %2 steps off the canvas")
                                                .arg(cell->pictureKind())
                                                .arg(difference)));
    }

    if (!haveTool(QStringLiteral("pdfimages")) || !haveTool(QStringLiteral("unzip")))
        QSKIP("pdfimages or unzip is not installed");
    for (bool pdf : {true, false}) {
        const QString file = exportAs(pdf);
        QVERIFY2(!file.isEmpty(), pdf ? "the PDF was not written" : "the ODT was not written");
        QTemporaryDir work;
        const QList<QImage> images = documentImages(file, work.path());
        // Each cell's picture: the export fits it into the cell's shape on
        // white, so its document image has the cell's proportions.
        for (PictureUnitItem *cell : cells) {
            const QSizeF area = cell->entityGeometry().size();
            double best = 1e9;
            for (const QImage &image : images) {
                const double proportions = image.isNull() ? 0 : image.width() / double(image.height());
                if (std::abs(proportions - area.width() / area.height()) > 0.03)
                    continue;
                best = std::min(best, shows(image));
            }
            QVERIFY2(best < 3,
                     qPrintable(QStringLiteral("no picture of the %1 comes near the canvas (best %2 steps off)")
                                    .arg(pdf ? QStringLiteral("PDF") : QStringLiteral("ODT"))
                                    .arg(best)));
        }
    }
}

QImage ReportDisplayModeCellsTest::openExample(const QString &name)
{
    const QString folder = m_road.folder + QLatin1Char('/') + m_row;
    const QString path = QDir().mkpath(folder) ? analysisTab::copyExample(folder, name) : QString();
    if (path.isEmpty() || !reportRoad::dropIntoAnalysis(m_road.frame.get(), {path})
        || !reportRoad::waitUntil(
            [&] { return analysisTab::currentPicture(m_road.area()) && m_road.scene()->pictureItem(); }))
        return QImage();
    return m_road.scene()->pictureItem()->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

ContentPageItemObj *ReportDisplayModeCellsTest::reportWithBackground()
{
    ExportReportWidget *editor = m_road.editor();
    const QString title = ReportTemplateMgr::builtinTitle(QStringLiteral("WithBackground"));
    ReportTemplateInfo choice = editor->templateChoice();
    choice.setAskEachTime(true);
    editor->setTemplateChoice(choice);
    const auto answerer = reportRoad::dialogAnswerer(m_road.answers);
    bool picked = false;
    TesselControl::setSuppressedModalHandler([&](QDialog *dialog) {
        picked = reportRoad::chooseTemplateIn(dialog, title) || picked;
        answerer(dialog);
    });
    RadiometricCellItem *cell = m_road.reportFromAnalysis();
    reportRoad::answerDialogs(m_road.answers);
    auto *page = cell && picked ? qobject_cast<ContentPageItemObj *>(cell->pageObj()) : nullptr;
    if (!page)
        return nullptr;
    EntryContainer *container = editor->entryContainer();
    for (EntryItem *entry : container->entryItems()) {
        if (entry->page() == page)
            container->selectEntry(entry, true);
    }
    return reportRoad::waitUntil([&] { return editor->currentPage() == page; }) ? page : nullptr;
}

QString ReportDisplayModeCellsTest::exportAs(bool pdf)
{
    m_road.answers->pdf = pdf;
    m_road.answers->name = m_row;
    const QString path
        = m_road.answers->folder + QLatin1Char('/') + m_row + (pdf ? QStringLiteral(".pdf") : QStringLiteral(".odt"));
    return reportRoad::exportOpenReport(m_road.editor(), m_road.answers) && QFileInfo::exists(path) ? path : QString();
}

int main(int argc, char *argv[])
{
    return runInFreshHome(argc, argv, [](const QString &folder, int count, char **values) {
        ReportDisplayModeCellsTest test(folder);
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_report_display_mode_cells.moc"
