// The picture cells of a "One thermal, two visible pictures" report made
// right after the analysis tab changed the display mode or the palette. The
// visible-light alignment cell under the thermal picture shows the photo
// matched onto the thermal frame, whatever the canvas showed before: in the
// editor, the PDF and the ODT it matches the canvas in the visible-light
// mode, never a rendering of a mode or palette the user has left. A picture
// without such a photo gives the cell no picture.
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
#include "app/control/takedMaterial/TakedDataBlock.h"
#include "app/report/model/RadiometricCellItem.h"
#include "senv/svc/model/graphicsItem/shapeEntity/ShapeEntity.h"

#include <QCheckBox>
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
    void alignmentCellAfterDisplayChanges_data();
    void alignmentCellAfterDisplayChanges();

private:
    // The example copied into a folder of the row's own and dropped onto
    // the analysis tab; the canvas's image once it is shown.
    QImage openExample(const QString &name);
    QImage canvas() const
    {
        return m_road.scene()->pictureItem()->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The report button with the template chooser answered; the content
    // page, shown in the editor.
    ContentPageItemObj *reportWithBackground();
    QString exportAs(bool pdf);

    reportPicture::PictureRoad m_road;
    QString m_row;
};

void ReportDisplayModeCellsTest::alignmentCellAfterDisplayChanges_data()
{
    QTest::addColumn<QString>("example");
    // In this order: "mode N" or "palette N" chosen in the tool bar's lists,
    // "manual range" ticked in the status bar.
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<bool>("hasMatchedPhoto");

    const QString breaker = QStringLiteral("Breaker_panel.jpg");
    const QString offline = QStringLiteral("Transformer.jpg");
    QTest::newRow("offline, iron red 1 then rainbow") << breaker << QStringList{"palette 12", "palette 2"} << true;
    QTest::newRow("offline, fusion then rainbow") << breaker << QStringList{"mode 1", "palette 2"} << true;
    QTest::newRow("offline, fusion then manual range") << breaker << QStringList{"mode 1", "manual range"} << true;
    QTest::newRow("offline, fusion then thermal image") << offline << QStringList{"mode 1", "mode 0"} << true;
    QTest::newRow("offline, fusion") << offline << QStringList{"mode 1"} << true;
    QTest::newRow("offline, fusion 2") << offline << QStringList{"mode 1", "mode 2"} << true;
    QTest::newRow("offline, picture in picture") << offline << QStringList{"mode 2", "mode 3"} << true;
    QTest::newRow("offline, picture in picture 2") << offline << QStringList{"mode 3", "mode 4"} << true;
    QTest::newRow("offline, visible light") << offline << QStringList{"mode 5"} << true;
    // The list offers a camera-format picture its thermal image alone, and
    // nothing places a photo onto its frame.
    const QString camera = QStringLiteral("Window_frame.jpg");
    QTest::newRow("camera format, thermal image") << camera << QStringList{"mode 0"} << false;
    QTest::newRow("camera format, rainbow") << camera << QStringList{"palette 2"} << false;
}

void ReportDisplayModeCellsTest::alignmentCellAfterDisplayChanges()
{
    QFETCH(QString, example);
    QFETCH(QStringList, changes);
    QFETCH(bool, hasMatchedPhoto);
    m_row = QString::fromLatin1(QTest::currentDataTag())
                .replace(QRegularExpression(QStringLiteral("\\W+")), QStringLiteral("_"));
    const QImage opened = openExample(example);
    QVERIFY2(!opened.isNull(), "the example did not open");
    ToolBar *bar = m_road.frame->analysisWindow()->toolBar();

    // The matched photo as the analysis shows it: the visible-light mode.
    QImage photo;
    if (hasMatchedPhoto) {
        QVERIFY(analysisTab::chooseDisplayMode(bar, 5));
        QTRY_VERIFY_WITH_TIMEOUT(meanDifference(canvas(), opened) > 10, 10000);
        photo = canvas();
        QVERIFY(analysisTab::chooseDisplayMode(bar, 0));
        QTRY_VERIFY_WITH_TIMEOUT(meanDifference(canvas(), opened) < 1, 10000);
    }
    // Each change shows on the canvas before the next; `previous` is the
    // rendering the last change left.
    QImage previous = opened;
    QImage shown = opened;
    for (const QString &change : changes) {
        if (change == QLatin1String("manual range")) {
            // The status bar's range switch: the image is rebuilt in the
            // mode shown.
            auto *range = m_road.frame->findChild<QCheckBox *>(QStringLiteral("agcCheckBox"));
            QVERIFY(range && range->isVisible() && !range->isChecked());
            QTest::mouseClick(range, Qt::LeftButton);
            QTRY_COMPARE(int(analysisTab::currentPicture(m_road.area())->getPseudoColorSettings().rangeMode), 2);
            continue;
        }
        const int value = change.section(QLatin1Char(' '), 1).toInt();
        const char *listName = change.startsWith(QLatin1String("mode")) ? "m_pShowModeCob" : "m_pPseudoColorCob";
        const bool alreadyShown = bar->findChild<QComboBox *>(QLatin1String(listName))->currentData() == value;
        QVERIFY2(analysisTab::chooseInToolBarList(bar, listName, value),
                 qPrintable(QStringLiteral("%1 was not offered").arg(change)));
        if (alreadyShown)
            continue;
        QTRY_VERIFY_WITH_TIMEOUT(canvas() != shown, 10000);
        previous = shown;
        shown = canvas();
    }
    if (hasMatchedPhoto)
        QVERIFY2(meanDifference(previous, photo) > 10, "the rendering left looks like the matched photo");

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
    PictureUnitItem *cell = cells[0];
    RadiometricCellItem *linked = cell->linkedPic();
    QVERIFY(linked);
    TakedDataBlock block;
    QVERIFY2(reportRoad::waitUntil([&] { return linked->thermalBlock(block); }), "the picture's data did not come");
    const QString keep = qEnvironmentVariable("KORVESSA_MODE_CELLS_KEEP");

    // What the cell shows where its picture sits: the matched photo; for a
    // picture without one no picture, neither the canvas nor an earlier
    // rendering.
    const auto offPhoto = [&](const QImage &image) { return meanDifference(fittedPart(image, photo.size()), photo); };
    const auto offCanvas = [&](const QImage &image) {
        const QImage part = fittedPart(image, opened.size());
        return std::min(meanDifference(part, opened), meanDifference(part, shown));
    };
    if (hasMatchedPhoto) {
        QVERIFY2(reportRoad::waitUntil([&] { return cell->hasPicture(); }), "the alignment cell shows no picture");
    } else {
        QVERIFY(cell->outputPixmap().isNull());
        QVERIFY2(reportRoad::waitUntil([&] { return !cell->hasPicture(); }), "the alignment cell shows a picture");
    }
    const QImage painted = paintedCell(cell);
    if (!keep.isEmpty()) {
        painted.save(QStringLiteral("%1/%2_editor.png").arg(keep, m_row));
        photo.save(QStringLiteral("%1/%2_photo.png").arg(keep, m_row));
    }
    if (hasMatchedPhoto) {
        const double difference = offPhoto(painted);
        QVERIFY2(difference < 3, qPrintable(QStringLiteral("the editor's alignment cell is %1 steps off the matched photo")
                                                .arg(difference)));
    } else {
        QVERIFY2(offCanvas(painted) > 10, "the editor's alignment cell shows the canvas");
    }

    if (!haveTool(QStringLiteral("pdfimages")) || !haveTool(QStringLiteral("unzip")))
        QSKIP("pdfimages or unzip is not installed");
    for (bool pdf : {true, false}) {
        const QString file = exportAs(pdf);
        const QString document = pdf ? QStringLiteral("PDF") : QStringLiteral("ODT");
        QVERIFY2(!file.isEmpty(), qPrintable(QStringLiteral("the %1 was not written").arg(document)));
        QTemporaryDir work;
        const QList<QImage> images = documentImages(file, work.path());
        // The export fits the picture into the cell's shape on white, so its
        // document image has the cell's proportions.
        const QSizeF area = cell->entityGeometry().size();
        double nearestPhoto = 1e9, nearestCanvas = 1e9;
        for (const QImage &image : images) {
            const double proportions = image.isNull() ? 0 : image.width() / double(image.height());
            if (std::abs(proportions - area.width() / area.height()) > 0.03)
                continue;
            if (hasMatchedPhoto)
                nearestPhoto = std::min(nearestPhoto, offPhoto(image));
            else
                nearestCanvas = std::min(nearestCanvas, offCanvas(image));
        }
        if (hasMatchedPhoto)
            QVERIFY2(nearestPhoto < 4, qPrintable(QStringLiteral("no picture of the %1 comes near the matched photo "
                                                                 "(best %2 steps off)")
                                                      .arg(document)
                                                      .arg(nearestPhoto)));
        else
            QVERIFY2(nearestCanvas > 10, qPrintable(QStringLiteral("the %1 prints the canvas in the alignment cell "
                                                                   "(%2 steps off)")
                                                        .arg(document)
                                                        .arg(nearestCanvas)));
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
    return canvas();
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
