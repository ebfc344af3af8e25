#include "AnalysisTabDriver.h"
#include "FrameTestApp.h"

#include "app/TServer.h"
#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/frame/EditorMainFrame.h"
#include "app/frame/TabWindow.h"
#include "app/ui/MaterialTakedAnalyze/MateTakedAnlyzWidgetMag.h"
#include "app/ui/MaterialTakedAnalyze/StatusBar/NewDoubleSliderRuler/DoubleSliderRuler.h"
#include "app/ui/MaterialTakedAnalyze/StatusBar/NewDoubleSliderRuler/SliderHandle.h"
#include "app/ui/MaterialTakedAnalyze/StatusBar/NewDoubleSliderRuler/SliderTip.h"
#include "app/ui/MaterialTakedAnalyze/StatusBar/StatusBar.h"
#include "app/ui/MaterialTakedAnalyze/WorkAreaWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/DiagramScene.h"
#include "app/ui/MaterialTakedAnalyze/canvas/ForegroundTextItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/InfraredDiagram.h"
#include "app/ui/MaterialTakedAnalyze/canvas/PseudoColorBarWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/ThumbnailWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/WorkWidget.h"
#include "app/ui/MaterialTakedAnalyze/chart/CurveWidget.h"
#include "app/ui/MaterialTakedAnalyze/chart/FreqHistogramWidget.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/ExportPicDialog.h"
#include "app/ui/MaterialTakedAnalyze/dock/AnalysisResultDock.h"
#include "app/ui/MaterialTakedAnalyze/dock/CustomTableView.h"
#include "app/ui/MaterialTakedAnalyze/toolbar/ToolBar.h"
#include "platform/chartkit/QChartViewer.h"
#include "platform/tesselcontrol/CBaseComboBox.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/util/LocaleText.h"
#include "senv/svc/util/UnitConversion.h"

#include <QCheckBox>
#include <QDir>
#include <QFontMetricsF>
#include <QGraphicsPixmapItem>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include <memory>
#include <set>

using namespace Ovrana;

// What the analysis tab shows around the picture, looked at as a user sees
// it in the real main window: the charts of the result dock, the table of
// values on the picture and in its export, and the manual temperature range.
class FrameAnalysisViewsTest : public QObject
{
    Q_OBJECT

public:
    explicit FrameAnalysisViewsTest(QString folder)
        : m_folder(std::move(folder))
    {
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void chartsFillTheirWidget();
    void valueTableStaysOnPicture();
    void valueTableStaysSmall_data();
    void valueTableStaysSmall();
    void manualRangeStartsAtShownRange();

private:
    MateTakedAnlyzWidgetMag *window() const { return m_frame->analysisWindow(); }
    WorkAreaWidget *area() const { return window()->workArea(); }
    DiagramScene *scene() const { return area()->workWidget()->infraredDiagram()->scene(); }
    QGraphicsView *view() const { return area()->workWidget()->infraredDiagram()->graphicsView(); }
    IRTakedMaterial *currentPicture() const { return analysisTab::currentPicture(area()); }
    IRTakedMaterial *openExample(const QString &example);
    bool selectResultRow(const QString &name);
    void clickTab(const QString &name);
    int drawRectangles(int count);
    QRectF shownTable() const;
    bool pictureFitsCanvas() const;
    void verifyChartFills(QWidget *chart, ChartKit::QChartViewer *viewer, const QString &step);

    QString m_folder;
    std::unique_ptr<EditorMainFrame> m_frame;
};

IRTakedMaterial *FrameAnalysisViewsTest::openExample(const QString &example)
{
    const QString path = m_folder + QLatin1Char('/') + example;
    QFile::remove(path);
    if (!QFile::copy(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/ExamplePic/") + example, path)
        || !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner))
        return nullptr;
    clickTab(QStringLiteral("FILE_ANALYSIS"));
    analysisTab::dropFile(area(), path);
    ThumbnailWidget *strip = area()->thumbnailWidget();
    if (!QTest::qWaitFor([&] { return strip->count() == 1 && strip->currentItem() && currentPicture()
                                      && scene()->pictureItem(); },
                         10000))
        return nullptr;
    return currentPicture();
}

bool FrameAnalysisViewsTest::selectResultRow(const QString &name)
{
    QTableView *table = window()->resultDock()->resultView();
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        if (table->model()->index(row, 0).data().toString() != name)
            continue;
        table->scrollTo(table->model()->index(row, 0));
        const QRect cell = table->visualRect(table->model()->index(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        return true;
    }
    return false;
}

// A click on the tab's entry in the main window's tab bar.
void FrameAnalysisViewsTest::clickTab(const QString &name)
{
    auto *tabs = m_frame->findChild<QTabWidget *>(QStringLiteral("MainTab"));
    QVERIFY(tabs);
    QWidget *page = qobject_cast<QWidget *>(m_frame->findTabWindow(name));
    QVERIFY(page);
    const int index = tabs->indexOf(page);
    QVERIFY(index >= 0);
    if (tabs->currentIndex() != index) {
        QTabBar *bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
    }
    QTRY_COMPARE(tabs->currentIndex(), index);
}

// Rectangles drawn with the tool bar in a grid over the picture, until
// `count` more rules exist or the tool bar refuses; the number drawn.
int FrameAnalysisViewsTest::drawRectangles(int count)
{
    IRTakedMaterial *picture = currentPicture();
    const std::size_t before = picture->rules().size();
    for (int i = 0; i < count; ++i) {
        const double x = 0.06 + 0.11 * (i % 8);
        const double y = 0.1 + 0.2 * (i / 8 % 4);
        if (!analysisTab::drawRule(area(), window()->toolBar(), 7,
                                   {analysisTab::pictureAt(area(), x, y),
                                    analysisTab::pictureAt(area(), x + 0.07, y + 0.12)}))
            break;
    }
    return int(picture->rules().size() - before);
}

// The table of values and the unit beside it, in the canvas's pixels.
QRectF FrameAnalysisViewsTest::shownTable() const
{
    const QTransform toView = view()->viewportTransform();
    ForegroundTextItem *table = scene()->overlayText();
    QRectF overlay = table->deviceTransform(toView).mapRect(table->boundingRect());
    if (ForegroundTextItem *unitText = scene()->overlaySubText(); unitText && unitText->isVisible())
        overlay |= unitText->deviceTransform(toView).mapRect(unitText->boundingRect());
    return overlay;
}

// The picture is shown fitted into the canvas at its present size: one of
// its sides spans the canvas (fitting keeps a margin of a few pixels).
bool FrameAnalysisViewsTest::pictureFitsCanvas() const
{
    const QRect picture = view()->mapFromScene(scene()->pictureItem()->sceneBoundingRect()).boundingRect();
    const QSize canvas = view()->viewport()->size();
    const bool inside = picture.width() <= canvas.width() + 1 && picture.height() <= canvas.height() + 1;
    return inside
        && (std::abs(picture.width() - canvas.width()) <= 4 || std::abs(picture.height() - canvas.height()) <= 4);
}

// The chart's label covers its whole widget and shows a chart image drawn
// at that size, not one squeezed into a strip.
void FrameAnalysisViewsTest::verifyChartFills(QWidget *chart, ChartKit::QChartViewer *viewer, const QString &step)
{
    QTRY_VERIFY2(chart->isVisible(), qPrintable(step));
    QTRY_VERIFY2(viewer->getChart(), qPrintable(step));
    QTRY_COMPARE(viewer->geometry(), chart->rect());
    QVERIFY2(chart->width() > 100 && chart->height() > 100,
             qPrintable(step + QStringLiteral(": %1 x %2").arg(chart->width()).arg(chart->height())));
    const QPixmap *shown = viewer->pixmap();
    QVERIFY2(shown && !shown->isNull(), qPrintable(step));
    QCOMPARE(shown->size(), viewer->size());
}

void FrameAnalysisViewsTest::initTestCase()
{
    m_frame = analysisTab::startMainFrame(QSize(1600, 1000));
    QVERIFY(m_frame);
    // Unsaved changes are not saved when a picture leaves the strip.
    TesselControl::setSuppressedModalHandler(
        [this](QDialog *dialog) { analysisTab::answerDialog(dialog, m_folder, QString()); });
}

void FrameAnalysisViewsTest::init()
{
    m_frame->resize(1600, 1000);
    ThumbnailWidget *strip = area()->thumbnailWidget();
    while (strip->count() > 0)
        strip->removeItem(strip->itemAt(0));
}

void FrameAnalysisViewsTest::cleanup()
{
    TesselControl::clearModalLog();
    TesselControl::setSuppressedModalHandler(
        [this](QDialog *dialog) { analysisTab::answerDialog(dialog, m_folder, QString()); });
}

void FrameAnalysisViewsTest::cleanupTestCase()
{
    TesselControl::setSuppressedModalHandler({});
    m_frame.reset();
}

// The histogram first paints its no-data picture in the dock's first
// layout; once it has a chart, and after every resize of the window, the
// chart fills the widget. The line curve on the other page does the same.
void FrameAnalysisViewsTest::chartsFillTheirWidget()
{
    clickTab(QStringLiteral("FILE_ANALYSIS"));
    AnalysisResultDock *dock = window()->resultDock();
    FreqHistogramWidget *histogram = dock->histogramWidget();
    auto *histogramViewer = histogram->findChild<ChartKit::QChartViewer *>(QStringLiteral("m_pHistogramViewer"));
    QVERIFY(histogramViewer);
    QTRY_VERIFY(histogram->isVisible());
    // The no-data picture, painted before any chart.
    QVERIFY(!histogramViewer->getChart());
    histogram->repaint();
    QCoreApplication::processEvents();

    IRTakedMaterial *picture = openExample(QStringLiteral("Boiler.jpg"));
    QVERIFY(picture);
    QString rectangle;
    for (const auto &entry : picture->rules()) {
        if (entry.first != 0 && entry.second->type() == Rule::Rectangle) {
            rectangle = QString::fromStdString(entry.second->getSettings().name);
            break;
        }
    }
    QVERIFY(!rectangle.isEmpty());
    QVERIFY(selectResultRow(rectangle));
    QTRY_COMPARE(dock->chartStack()->currentWidget(), static_cast<QWidget *>(histogram));
    verifyChartFills(histogram, histogramViewer, QStringLiteral("histogram"));
    for (const QSize &size : {QSize(1200, 800), QSize(1800, 1100)}) {
        m_frame->resize(size);
        QTest::qWait(50);
        verifyChartFills(histogram, histogramViewer,
                         QStringLiteral("histogram at %1 x %2").arg(size.width()).arg(size.height()));
        if (QTest::currentTestFailed())
            return;
    }

    // A line rule shows its curve on the other page.
    const std::size_t before = picture->rules().size();
    QVERIFY(analysisTab::drawRule(area(), window()->toolBar(), 3,
                                  {analysisTab::pictureAt(area(), 0.2, 0.5), analysisTab::pictureAt(area(), 0.8, 0.5)}));
    QTRY_COMPARE(picture->rules().size(), before + 1);
    QString line;
    for (const auto &entry : picture->rules()) {
        if (entry.second->type() == Rule::Line)
            line = QString::fromStdString(entry.second->getSettings().name);
    }
    QTRY_VERIFY(selectResultRow(line));
    CurveWidget *curve = dock->curveWidget();
    auto *curveViewer = curve->findChild<ChartKit::QChartViewer *>(QStringLiteral("pCurveViewer"));
    QVERIFY(curveViewer);
    QTRY_COMPARE(dock->chartStack()->currentWidget(), static_cast<QWidget *>(curve));
    verifyChartFills(curve, curveViewer, QStringLiteral("curve"));
    m_frame->resize(1300, 850);
    QTest::qWait(50);
    verifyChartFills(curve, curveViewer, QStringLiteral("curve after a resize"));

    // Back to the histogram at the new size.
    QVERIFY(selectResultRow(rectangle));
    QTRY_COMPARE(dock->chartStack()->currentWidget(), static_cast<QWidget *>(histogram));
    verifyChartFills(histogram, histogramViewer, QStringLiteral("histogram again"));
}

namespace {

// The words of a text: cell texts of the on-picture table.
std::set<QString> wordsOf(const QString &text)
{
    std::set<QString> words;
    for (const QString &word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        words.insert(word);
    return words;
}

// How far a region of one image is from the same region of another: the
// mean difference of their grey levels.
double difference(const QImage &a, const QImage &b, const QRect &region)
{
    double sum = 0;
    int count = 0;
    const QRect inside = region.intersected(a.rect()).intersected(b.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
            ++count;
        }
    }
    return count ? sum / count : 0;
}

// The dialogs run so far: class and text, for failure messages.
QString loggedDialogs()
{
    QStringList entries;
    for (const TesselControl::ModalLogEntry &entry : TesselControl::modalLog())
        entries << entry.className + QLatin1Char(' ') + entry.contentTitle + QLatin1Char(' ') + entry.text;
    return entries.join(QStringLiteral("; "));
}

} // namespace

// With the rule limit reached, the table of values in the picture's corner
// lists every rule with its numbers, and all of it lies on the picture, on
// screen and in the exported thermal picture.
void FrameAnalysisViewsTest::valueTableStaysOnPicture()
{
    IRTakedMaterial *picture = openExample(QStringLiteral("Boiler.jpg"));
    QVERIFY(picture);
    QCOMPARE(picture->getOverlayPosition(), 2);
    QVERIFY(drawRectangles(40) > 20);
    // The tool bar's limit: 32 drawn rules besides the whole picture.
    QCOMPARE(int(picture->rules().size()), 33);

    // Every rule's name and maximum is in the table.
    ForegroundTextItem *table = scene()->overlayText();
    QVERIFY(table && table->isVisible());
    QTRY_VERIFY(scene()->overlayPlainText().contains(QStringLiteral("R32")) || picture->rules().size() == 33);
    const std::set<QString> words = wordsOf(scene()->overlayPlainText());
    const int unit = InternationalSetting().tempUnit();
    for (const auto &entry : picture->rules()) {
        const RuleSettings settings = entry.second->getSettings();
        const QString name = QString::fromStdString(settings.name);
        QVERIFY2(words.count(name), qPrintable(name));
        if (!settings.showMax || entry.second->type() == Rule::Point)
            continue;
        RuleResult result;
        entry.second->getResult(result);
        const QString maximum = localeDoubleText(convertTemperature(result.maxTemperature, 0, unit, false), 'f', 1);
        QVERIFY2(words.count(maximum) || words.count(QLatin1Char('~') + maximum),
                 qPrintable(name + QStringLiteral(": ") + maximum));
    }

    // On screen: the table and the unit beside it lie on the picture, large
    // enough to read.
    const QRect shownPicture = view()->mapFromScene(scene()->pictureItem()->sceneBoundingRect()).boundingRect();
    const QRectF overlay = shownTable();
    QVERIFY2(QRectF(shownPicture).adjusted(-1, -1, 1, 1).contains(overlay),
             qPrintable(QStringLiteral("table (%1, %2, %3 x %4) on a picture of %5 x %6")
                            .arg(overlay.x()).arg(overlay.y()).arg(overlay.width()).arg(overlay.height())
                            .arg(shownPicture.width()).arg(shownPicture.height())));
    QVERIFY2(table->scale() >= 0.5, qPrintable(QString::number(table->scale())));

    // The exported thermal picture: the table's translucent box darkens its
    // upper-left corner and ends above the bottom edge, which shows the
    // picture as the canvas does without the table.
    const QString folder = m_folder + QStringLiteral("/pictures-out");
    QDir(folder).removeRecursively();
    QVERIFY(QDir().mkpath(folder));
    TesselControl::setSuppressedModalHandler([folder](QDialog *dialog) {
        auto *exporter = qobject_cast<ExportPicDialog *>(dialog);
        if (!exporter) {
            dialog->reject();
            return;
        }
        exporter->findChild<TesselControl::CBaseComboBox *>(QStringLiteral("picTypeComboBox"))->setCurrentIndex(0);
        exporter->findChild<QLineEdit *>(QStringLiteral("savedPathLineEdit"))->setText(folder);
        exporter->GetConfirmBtn()->click();
    });
    TabWindow *tab = qobject_cast<TabWindow *>(m_frame->findTabWindow(QStringLiteral("FILE_ANALYSIS")));
    QAction *exportPicture = tab->getAction<TabWindow::FileMenu>(18);
    QVERIFY(exportPicture && exportPicture->isEnabled());
    exportPicture->trigger();
    QStringList written;
    QTRY_VERIFY2(!(written = QDir(folder).entryList({QStringLiteral("*_IR.jpeg")}, QDir::Files)).isEmpty(),
                 qPrintable(QDir(folder).entryList(QDir::Files).join(QLatin1Char(','))
                            + QStringLiteral(" / ") + loggedDialogs()));
    const QImage exported(folder + QLatin1Char('/') + written.first());
    QVERIFY(!exported.isNull());
    const QImage plain = scene()->pictureItem()->pixmap().toImage().scaled(exported.size(), Qt::IgnoreAspectRatio,
                                                                          Qt::SmoothTransformation);
    const int margin = std::max(2, int(std::min(exported.width(), exported.height()) * 0.015625));
    const int w = exported.width();
    const int h = exported.height();
    // Just inside the corner: under the table's box and text.
    const QRect corner(margin + 2, margin + 2, w / 8, h / 8);
    QVERIFY2(difference(exported, plain, corner) > 8, qPrintable(QString::number(difference(exported, plain, corner))));
    // The bottom margin and the right margin: the picture itself.
    for (const QRect &edge : {QRect(0, h - margin / 2 - 1, w / 3, margin / 2 + 1),
                              QRect(w - margin / 2 - 1, 0, margin / 2 + 1, h / 3)}) {
        QVERIFY2(difference(exported, plain, edge) < 4,
                 qPrintable(QStringLiteral("edge (%1, %2): %3")
                                .arg(edge.x()).arg(edge.y()).arg(difference(exported, plain, edge))));
    }
}

void FrameAnalysisViewsTest::valueTableStaysSmall_data()
{
    QTest::addColumn<QSize>("windowSize");
    QTest::addColumn<int>("rules");
    QTest::addColumn<double>("largestShare");

    // Boiler's own rules, then 11 rules; the whole-picture rule besides.
    QTest::newRow("laptop, own rules") << QSize(1366, 768) << 0 << 0.2;
    QTest::newRow("small laptop, own rules") << QSize(1280, 800) << 0 << 0.2;
    QTest::newRow("laptop, 11 rules") << QSize(1366, 768) << 11 << 0.34;
    QTest::newRow("small laptop, 11 rules") << QSize(1280, 800) << 11 << 0.34;
}

// On a laptop screen the table of values leaves most of the picture in
// sight, its text still large enough to read; on a large window it keeps
// its own size.
void FrameAnalysisViewsTest::valueTableStaysSmall()
{
    QFETCH(QSize, windowSize);
    QFETCH(int, rules);
    QFETCH(double, largestShare);

    IRTakedMaterial *picture = openExample(QStringLiteral("Boiler.jpg"));
    QVERIFY(picture);
    QCOMPARE(picture->getOverlayPosition(), 2);
    const int own = int(picture->rules().size()) - 1;
    if (rules > own)
        QCOMPARE(drawRectangles(rules - own), rules - own);
    const int shownRules = std::max(rules, own);
    ForegroundTextItem *table = scene()->overlayText();
    QVERIFY(table && table->isVisible());
    QTRY_COMPARE(table->toHtml().count(QStringLiteral("<tr>")) >= shownRules, true);

    // The window dragged to the laptop's size, as a user does.
    m_frame->resize(windowSize);
    QTRY_COMPARE(m_frame->size(), windowSize);
    QTRY_VERIFY(pictureFitsCanvas());
    const auto share = [this] {
        const QRect picture = view()->mapFromScene(scene()->pictureItem()->sceneBoundingRect()).boundingRect()
                                  .intersected(view()->viewport()->rect());
        const QRectF overlay = shownTable();
        return picture.isEmpty() ? 1.0
                                 : overlay.width() * overlay.height() / (double(picture.width()) * picture.height());
    };
    QTRY_VERIFY2(share() <= largestShare, qPrintable(QStringLiteral("%1 % of the picture at scale %2")
                                                         .arg(share() * 100, 0, 'f', 1).arg(table->scale())));
    // Readable: the table's 14-point text stands at least 11 pixels high.
    QFont body = table->font();
    body.setPointSizeF(14);
    const qreal lineHeight = QFontMetricsF(body, view()->viewport()).height() * table->scale();
    QVERIFY2(lineHeight >= 11, qPrintable(QString::number(lineHeight)));
    const QRect shownPicture = view()->mapFromScene(scene()->pictureItem()->sceneBoundingRect()).boundingRect();
    QVERIFY(QRectF(shownPicture).adjusted(-1, -1, 1, 1).contains(shownTable()));

    // Enlarged again, the table grows back to its own size with its own
    // rules on a large window.
    m_frame->resize(1920, 1080);
    QTRY_VERIFY(pictureFitsCanvas());
    if (rules == 0)
        QTRY_COMPARE(table->scale(), 1.0);
    else
        QTRY_VERIFY(table->scale() > 0.8);
}

// Manual range starts from the range the picture is shown with; the value
// bubble of the ruler goes when the library tab is shown.
void FrameAnalysisViewsTest::manualRangeStartsAtShownRange()
{
    IRTakedMaterial *picture = openExample(QStringLiteral("Boiler.jpg"));
    QVERIFY(picture);
    StatusBar *status = window()->statusBar();
    QCheckBox *manual = status->agcCheckBox();
    QTRY_VERIFY(manual->isVisible());
    QVERIFY(!manual->isChecked());
    RuleResult whole;
    picture->rule(0)->getResult(whole);
    const PseudoColorSettings automatic = picture->getPseudoColorSettings();
    QVERIFY(automatic.rangeMode != 2);
    // The range the palette bar beside the picture shows.
    const float high = area()->workWidget()->pseudoColorBar()->maxTemperature();
    const float low = area()->workWidget()->pseudoColorBar()->minTemperature();
    QVERIFY2(high - low > 10.0f, qPrintable(QStringLiteral("%1 .. %2").arg(low).arg(high)));

    QTest::mouseClick(manual, Qt::LeftButton, Qt::NoModifier, QPoint(manual->width() - 10, manual->height() / 2));
    QTRY_VERIFY(manual->isChecked());
    QTRY_COMPARE(int(picture->getPseudoColorSettings().rangeMode), 2);
    const PseudoColorSettings shown = picture->getPseudoColorSettings();
    QVERIFY2(std::abs(shown.spanMax - high) < 0.1f && std::abs(shown.spanMin - low) < 0.1f,
             qPrintable(QStringLiteral("manual %1 .. %2, shown before %3 .. %4")
                            .arg(shown.spanMin).arg(shown.spanMax).arg(low).arg(high)));
    DoubleSliderRuler *ruler = status->ruler();
    QTRY_VERIFY(ruler->isVisible());
    QVERIFY2(std::abs(ruler->leftSliderValue() - low) < 0.1 && std::abs(ruler->rightSliderValue() - high) < 0.1,
             qPrintable(QStringLiteral("ruler %1 .. %2").arg(ruler->leftSliderValue()).arg(ruler->rightSliderValue())));

    // The bubble of the right handle, opened with a double-click.
    SliderHandle *right = ruler->handle(2);
    QTest::mouseDClick(right, Qt::LeftButton, Qt::NoModifier, right->rect().center());
    QTRY_VERIFY(ruler->tip(2)->isVisible());
    clickTab(QStringLiteral("MATERIAL_MGMT"));
    QTRY_VERIFY(!ruler->tip(2)->isVisible());
    QVERIFY(!ruler->tip(1)->isVisible());

    // Back in the analysis tab the range is kept; the bubble comes only on
    // demand, and goes when the pointer leaves the ruler.
    clickTab(QStringLiteral("FILE_ANALYSIS"));
    QTRY_VERIFY(ruler->isVisible());
    QVERIFY(!ruler->tip(2)->isVisible());
    QTest::mouseDClick(right, Qt::LeftButton, Qt::NoModifier, right->rect().center());
    QTRY_VERIFY(ruler->tip(2)->isVisible());
    QCursor::setPos(view()->viewport()->mapToGlobal(view()->viewport()->rect().center()));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(ruler, &leave);
    QVERIFY(!ruler->tip(2)->isVisible());

    // Back to the automatic range: the ruler goes with its bubbles.
    QTest::mouseClick(manual, Qt::LeftButton, Qt::NoModifier, QPoint(manual->width() - 10, manual->height() / 2));
    QTRY_VERIFY(!manual->isChecked());
    QTRY_VERIFY(!ruler->isVisible());
}

int main(int argc, char *argv[])
{
    return runInFreshHome(argc, argv, [](const QString &folder, int count, char **values) {
        FrameAnalysisViewsTest test(folder);
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_frame_analysis_views.moc"
