#include "AnalysisTabDriver.h"
#include "FrameTestApp.h"
#include "tests/app/control/takedMaterial/OfflineIrFixtures.h"

#include "app/TServer.h"
#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/control/takedMaterial/TakedPictureMakers.h"
#include "app/frame/EditorMainFrame.h"
#include "app/frame/TabWindow.h"
#include "app/ui/MaterialTakedAnalyze/MateTakedAnlyzWidgetMag.h"
#include "app/ui/MaterialTakedAnalyze/WorkAreaWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/DiagramScene.h"
#include "app/ui/MaterialTakedAnalyze/canvas/FileListItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/InfraredDiagram.h"
#include "app/ui/MaterialTakedAnalyze/canvas/InfraredDiagramGraphicsView.h"
#include "app/ui/MaterialTakedAnalyze/canvas/MeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/RectMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/TextItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/ThumbnailWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/WorkWidget.h"
#include "app/ui/MaterialTakedAnalyze/chart/FreqHistogramWidget.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/ExportTempMatrix.h"
#include "app/ui/MaterialTakedAnalyze/dock/AnalysisResultDock.h"
#include "app/ui/MaterialTakedAnalyze/dock/CustomTableView.h"
#include "app/ui/MaterialTakedAnalyze/dock/ParamSettingDock.h"
#include "app/ui/MaterialTakedAnalyze/toolbar/ToolBar.h"
#include "platform/chartkit/XYChart.h"
#include "platform/tesselcontrol/CNomalMessage.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/util/FileChooser.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDropEvent>
#include <QGraphicsPixmapItem>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <vector>
#include <map>
#include <memory>

using namespace Ovrana;

// A new user's road through the analysis tab of the real main window: drop
// a picture, draw one rule of every kind with the tool bar, change the
// emissivity, the palette, save, close, reopen and export the matrix.
class FrameAnalysisRoadTest : public QObject
{
    Q_OBJECT

public:
    explicit FrameAnalysisRoadTest(QString folder)
        : m_folder(std::move(folder))
    {
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void road_data();
    void road();
    void exampleDisplayModes_data();
    void exampleDisplayModes();
    void detailFusionModes_data();
    void detailFusionModes();
    void exampleRuleTable_data();
    void exampleRuleTable();
    void exampleShowsItsImage_data();
    void exampleShowsItsImage();
    void pointRuleShowsOnATinyPicture();
    void ruleLabelsStayBesideTheirMarks_data();
    void ruleLabelsStayBesideTheirMarks();
    void ellipseButtonDrawsItsTool_data();
    void ellipseButtonDrawsItsTool();

private:
    MateTakedAnlyzWidgetMag *window() const { return m_frame->analysisWindow(); }
    WorkAreaWidget *area() const { return window()->workArea(); }
    DiagramScene *scene() const { return area()->workWidget()->infraredDiagram()->scene(); }
    QGraphicsView *view() const { return area()->workWidget()->infraredDiagram()->graphicsView(); }
    IRTakedMaterial *currentPicture() const;
    QPoint at(double fx, double fy) const;
    void dropFile(const QString &path);
    QString messageText() const;
    int rowOf(const QString &name) const;
    bool selectResultRow(const QString &name);
    std::map<int, RuleSettings> ruleSettings() const;
    IRTakedMaterial *openExample(const QString &example);
    bool openDropped(const QString &path);
    void closeCurrent();
    bool chooseDisplayMode(int mode);
    void verifyRuleTableAsShown(const QString &step);
    QString labelsOffTheirMarks() const;

    QString m_folder;
    QString m_matrixName;
    std::unique_ptr<EditorMainFrame> m_frame;
};

IRTakedMaterial *FrameAnalysisRoadTest::currentPicture() const
{
    return analysisTab::currentPicture(area());
}

QPoint FrameAnalysisRoadTest::at(double fx, double fy) const
{
    return analysisTab::pictureAt(area(), fx, fy);
}

void FrameAnalysisRoadTest::dropFile(const QString &path)
{
    analysisTab::dropFile(area(), path);
}

QString FrameAnalysisRoadTest::messageText() const
{
    TesselControl::CNomalMessage *tip = area()->messageTip();
    return tip ? tip->msgText() : QString();
}

int FrameAnalysisRoadTest::rowOf(const QString &name) const
{
    QStandardItemModel *model = window()->resultDock()->resultModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->item(row, 0)->text() == name)
            return row;
    }
    return -1;
}

bool FrameAnalysisRoadTest::selectResultRow(const QString &name)
{
    QTableView *table = window()->resultDock()->resultView();
    const int row = rowOf(name);
    if (row < 0) {
        QStringList names;
        for (int r = 0; r < table->model()->rowCount(); ++r)
            names << table->model()->index(r, 0).data().toString();
        qWarning() << "no row" << name << "among" << names;
        return false;
    }
    table->scrollTo(table->model()->index(row, 0));
    const QRect cell = table->visualRect(table->model()->index(row, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    return true;
}

std::map<int, RuleSettings> FrameAnalysisRoadTest::ruleSettings() const
{
    std::map<int, RuleSettings> settings;
    if (IRTakedMaterial *picture = currentPicture()) {
        for (const auto &entry : picture->rules())
            settings[entry.first] = entry.second->getSettings();
    }
    return settings;
}

// A copy of the built example, dropped on the canvas; null when it does not
// become the current picture.
IRTakedMaterial *FrameAnalysisRoadTest::openExample(const QString &example)
{
    const QString path = m_folder + QLatin1Char('/') + example;
    QFile::remove(path);
    if (!QFile::copy(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/ExamplePic/") + example, path)
        || !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner))
        return nullptr;
    m_frame->switchToTab(QStringLiteral("FILE_ANALYSIS"));
    dropFile(path);
    ThumbnailWidget *strip = area()->thumbnailWidget();
    if (!QTest::qWaitFor([&] { return strip->count() == 1 && strip->currentItem() && currentPicture()
                                      && scene()->pictureItem(); },
                         10000))
        return nullptr;
    return currentPicture();
}

// The picture at `path` dropped on the canvas of an empty strip and shown.
bool FrameAnalysisRoadTest::openDropped(const QString &path)
{
    m_frame->switchToTab(QStringLiteral("FILE_ANALYSIS"));
    dropFile(path);
    ThumbnailWidget *strip = area()->thumbnailWidget();
    if (!QTest::qWaitFor([strip] { return strip->count() == 1; }, 10000))
        return false;
    strip->itemAt(0)->setSelected(true);
    return QTest::qWaitFor([this] { return currentPicture() && scene()->pictureItem(); }, 5000);
}

void FrameAnalysisRoadTest::closeCurrent()
{
    ThumbnailWidget *strip = area()->thumbnailWidget();
    strip->currentItem()->setSelected(true);
    TabWindow *tab = qobject_cast<TabWindow *>(m_frame->findTabWindow(QStringLiteral("FILE_ANALYSIS")));
    tab->getAction<TabWindow::FileMenu>(26)->trigger();
    QTRY_COMPARE(strip->count(), 0);
}

bool FrameAnalysisRoadTest::chooseDisplayMode(int mode)
{
    IRTakedMaterial *picture = currentPicture();
    return analysisTab::chooseDisplayMode(window()->toolBar(), mode)
           && QTest::qWaitFor([&] { return picture->getDisplayMode() == mode; }, 5000);
}

namespace {

// Pixels of a cell that stand out from its ground: the drawn text.
int inkPixels(const QImage &cell)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < cell.height(); ++y) {
        for (int x = 0; x < cell.width(); ++x)
            ++counts[cell.pixel(x, y)];
    }
    QRgb ground = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    }
    int ink = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const int difference = std::max({std::abs(qRed(it.key()) - qRed(ground)),
                                          std::abs(qGreen(it.key()) - qGreen(ground)),
                                          std::abs(qBlue(it.key()) - qBlue(ground))});
        if (difference > 64)
            ink += it.value();
    }
    return ink;
}

// The number of a value cell (" 52.1 °C", "~52.1 °C").
double shownNumber(const QString &text, bool *ok)
{
    QString number = text.trimmed().section(QLatin1Char(' '), 0, 0);
    if (number.startsWith(QLatin1Char('~')) || number.startsWith(QLatin1Char('<'))
        || number.startsWith(QLatin1Char('>')))
        number.remove(0, 1);
    return QLocale().toDouble(number, ok);
}

} // namespace

// The rule table as a user reads it: a row for every rule with its name and
// its maximum, minimum and average as the numbers the rule measured, each
// drawn so that it stands out from the table's ground.
void FrameAnalysisRoadTest::verifyRuleTableAsShown(const QString &step)
{
    IRTakedMaterial *picture = currentPicture();
    QVERIFY(picture);
    QTableView *table = window()->resultDock()->resultView();
    QAbstractItemModel *model = table->model();
    QTRY_COMPARE(model->rowCount(), int(picture->rules().size()));
    QVERIFY2(table->isVisible(), qPrintable(step));
    const QImage shown = table->viewport()->grab().toImage();
    QCOMPARE(shown.size(), table->viewport()->size());
    for (int row = 0; row < model->rowCount(); ++row) {
        QVERIFY(!table->isRowHidden(row));
        Rule *rule = picture->rule(model->index(row, 0).data(AnalysisResultDock::RuleIdRole).toInt());
        QVERIFY(rule);
        const QString name = QString::fromStdString(rule->getSettings().name);
        const QString where = step + QStringLiteral(", ") + name;
        QCOMPARE(model->index(row, 0).data().toString(), name);
        RuleResult result;
        rule->getResult(result);
        const float measured[4] = {0.0f, result.maxTemperature, result.minTemperature, result.averageTemperature};
        for (int column = 0; column < 4; ++column) {
            const QString text = model->index(row, column).data().toString();
            if (column > 0) {
                bool ok = false;
                const double value = shownNumber(text, &ok);
                // Shown with one decimal.
                QVERIFY2(ok && std::abs(value - measured[column]) <= 0.051,
                         qPrintable(where + QStringLiteral(": \"%1\", measured %2").arg(text).arg(measured[column])));
            }
            const QRect cell = table->visualRect(model->index(row, column)).intersected(shown.rect());
            QVERIFY2(!cell.isEmpty(), qPrintable(where));
            QVERIFY2(inkPixels(shown.copy(cell)) >= 10,
                     qPrintable(where + QStringLiteral(": \"%1\" cannot be seen").arg(text)));
        }
    }
}

void FrameAnalysisRoadTest::initTestCase()
{
    m_frame = analysisTab::startMainFrame(QSize(1600, 1000));
    QVERIFY(m_frame);
    // Modal dialogs are answered here: the matrix export names its file and
    // folder and confirms; questions about unsaved changes get No.
    TesselControl::setSuppressedModalHandler(
        [this](QDialog *dialog) { analysisTab::answerDialog(dialog, m_folder + "/export", m_matrixName); });
    QVERIFY(QDir().mkpath(m_folder + "/export"));
}

// Each picture kind starts with an empty strip.
void FrameAnalysisRoadTest::init()
{
    ThumbnailWidget *strip = area()->thumbnailWidget();
    while (strip->count() > 0)
        strip->removeItem(strip->itemAt(0));
}

void FrameAnalysisRoadTest::cleanup()
{
    TesselControl::clearModalLog();
}

void FrameAnalysisRoadTest::cleanupTestCase()
{
    TesselControl::setSuppressedModalHandler({});
    m_frame.reset();
}

void FrameAnalysisRoadTest::road_data()
{
    QTest::addColumn<bool>("offline");
    QTest::newRow("offline container") << true;
    QTest::newRow("camera format") << false;
}

void FrameAnalysisRoadTest::road()
{
    QFETCH(bool, offline);
    const QString path = m_folder + (offline ? "/site_offline.jpg" : "/site_camera.jpg");
    QVERIFY(offline ? analysisTab::writeOfflinePicture(path) : analysisTab::writeCameraPicture(path));

    m_frame->switchToTab(QStringLiteral("FILE_ANALYSIS"));
    ThumbnailWidget *strip = area()->thumbnailWidget();
    AnalysisResultDock *results = window()->resultDock();
    ToolBar *bar = window()->toolBar();

    // 1. The dropped picture becomes the current card with its rule G.
    dropFile(path);
    QTRY_COMPARE_WITH_TIMEOUT(strip->count(), 1, 10000);
    QTRY_VERIFY(strip->currentItem());
    QTRY_VERIFY(currentPicture());
    QTRY_COMPARE(results->resultModel()->rowCount(), 1);
    QCOMPARE(results->resultModel()->item(0, 0)->text(), QStringLiteral("G"));
    QCOMPARE(bar->materialIndex(), strip->currentTakedId());
    QVERIFY(scene()->pictureItem());

    // 2. One rule of every kind, drawn with the mouse.
    struct Drawing
    {
        int workMode;
        QList<QPoint> points;
        QString name;
    };
    const QList<Drawing> drawings{
        {2, {at(0.3, 0.3)}, "P1"},
        {3, {at(0.1, 0.8), at(0.9, 0.8)}, "L1"},
        {4, {at(0.1, 0.1), at(0.4, 0.2), at(0.2, 0.5)}, "FL1"},
        {7, {at(0.5, 0.1), at(0.9, 0.5)}, "R1"},
        {5, {at(0.05, 0.55), at(0.35, 0.95)}, "Cr1"},
        {6, {at(0.55, 0.55), at(0.95, 0.75)}, "Ep1"},
        {8, {at(0.6, 0.2), at(0.8, 0.3), at(0.7, 0.45)}, "Po1"},
    };
    for (const Drawing &drawing : drawings) {
        QVERIFY2(analysisTab::drawRule(area(), bar, drawing.workMode, drawing.points), qPrintable(drawing.name));
        QTRY_VERIFY2(rowOf(drawing.name) >= 0, qPrintable(drawing.name));
        QVERIFY(bar->toolGroup()->checkedButton() == bar->findChild<QAbstractButton *>("m_pArrowModeBtn"));
    }
    QCOMPARE(results->resultModel()->rowCount(), 8);
    QCOMPARE(scene()->measureItems().size(), 7);
    for (const Drawing &drawing : drawings) {
        const int row = rowOf(drawing.name);
        for (int column = 1; column <= 3; ++column)
            QVERIFY2(!results->resultModel()->item(row, column)->text().trimmed().isEmpty(),
                     qPrintable(drawing.name + QString::number(column)));
    }

    // 3. The line shows its curve, the rectangle its histogram.
    QVERIFY(selectResultRow("L1"));
    QTRY_COMPARE(results->chartStack()->currentIndex(), 1);
    QVERIFY(results->chartStack()->currentWidget()->isVisible());
    QVERIFY(selectResultRow("R1"));
    QTRY_COMPARE(results->chartStack()->currentIndex(), 0);
    QTRY_VERIFY(results->histogramWidget()->chart());

    // 4. Emissivity 0.90 (offline) or an alarm type (camera) for rule 0
    // re-measures every rule.
    ParamSettingDock *param = window()->paramDock();
    IRTakedMaterial *picture = currentPicture();
    QVERIFY(picture);
    // Results nobody measured: every rule must be measured again.
    for (const auto &entry : picture->rules()) {
        RuleResult stale;
        entry.second->getResult(stale);
        stale.maxTemperature = stale.minTemperature = stale.averageTemperature = -999.0f;
        entry.second->setResult(stale);
    }
    QVERIFY(selectResultRow("G"));
    QTRY_COMPARE(param->ruleId(), 0);
    if (offline) {
        QLineEdit *emissivity = param->findChild<QComboBox *>("EmissivityComboBox")->lineEdit();
        emissivity->setText(QStringLiteral("0.90"));
        emit emissivity->editingFinished();
        QCOMPARE(picture->rule(0)->getSettings().emissivity, 0.9f);
    } else {
        param->findChild<QComboBox *>("AlarmTypeComboBox")->setCurrentIndex(1);
        QCOMPARE(picture->rule(0)->getSettings().alarmMode, 1);
    }
    for (const auto &entry : picture->rules()) {
        RuleResult result;
        entry.second->getResult(result);
        QVERIFY2(result.maxTemperature >= result.averageTemperature
                     && result.averageTemperature >= result.minTemperature && result.minTemperature > -270.0f,
                 entry.second->getSettings().name.c_str());
    }

    // 5. Palette 3 in the tool bar recolours the picture and the histogram.
    QVERIFY(selectResultRow("R1"));
    QTRY_VERIFY(results->histogramWidget()->chart());
    const QImage imageBefore = scene()->pictureItem()->pixmap().toImage();
    const QImage histogramBefore = results->histogramWidget()->chart()->makeImage();
    auto *palettes = bar->findChild<QComboBox *>("m_pPseudoColorCob");
    QVERIFY(palettes);
    int paletteRow = -1;
    for (int row = 0; row < palettes->count(); ++row) {
        if (palettes->itemData(row).toInt() == 3)
            paletteRow = row;
    }
    QVERIFY(paletteRow >= 0);
    palettes->setCurrentIndex(paletteRow);
    QTRY_COMPARE(picture->getPseudoColorSettings().colourCode, 3);
    QTRY_VERIFY(scene()->pictureItem()->pixmap().toImage() != imageBefore);
    QTRY_VERIFY(results->histogramWidget()->chart());
    QTRY_VERIFY(results->histogramWidget()->chart()->makeImage() != histogramBefore);

    // 6. Save writes the file.
    const QByteArray bytesBefore = fixtures::readBytes(path);
    QTest::mouseClick(bar->findChild<QAbstractButton *>("m_pSaveBtn"), Qt::LeftButton);
    QTRY_COMPARE(messageText(), WorkAreaWidget::tr("SavedTo%1").arg(QDir::toNativeSeparators(path)));
    QVERIFY(fixtures::readBytes(path) != bytesBefore);
    const std::map<int, RuleSettings> saved = ruleSettings();
    QCOMPARE(int(saved.size()), 8);

    // 7. The temperature matrix: header, the global block, a block per rule.
    TabWindow *tab = qobject_cast<TabWindow *>(m_frame->findTabWindow(QStringLiteral("FILE_ANALYSIS")));
    m_matrixName = QFileInfo(path).completeBaseName() + " matrix";
    QAction *exportMatrix = tab->getAction<TabWindow::FileMenu>(19);
    QVERIFY(exportMatrix && exportMatrix->isEnabled());
    exportMatrix->trigger();
    QTRY_VERIFY(messageText().startsWith(WorkAreaWidget::tr("ExportSuccessful")));
    QVERIFY(messageText().contains(QUrl::fromLocalFile(m_folder + "/export/" + m_matrixName + ".csv").toEncoded()));
    QFile csv(m_folder + "/export/" + m_matrixName + ".csv");
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLocal8Bit(csv.readAll()).split('\n');
    QVERIFY(lines.first().startsWith(WorkAreaWidget::tr("FilePath") + ":,"));
    const int global = lines.indexOf(QRegularExpression(QStringLiteral("^Global.*")));
    QVERIFY(global > 0);
    const int frameWidth = offline ? offlineIrFixtures::width : irFixtures::width;
    const int frameHeight = offline ? offlineIrFixtures::height : irFixtures::height;
    // The frame's values follow the global block's header lines.
    int first = global + 1;
    while (first < lines.size() && lines.at(first).count(',') != frameWidth)
        ++first;
    QVERIFY(first + frameHeight < lines.size());
    for (int row = 0; row < frameHeight; ++row)
        QCOMPARE(lines.at(first + row).count(','), frameWidth);
    QVERIFY(lines.at(first + frameHeight).count(',') != frameWidth);
    for (const char *name : {"P1", "L1", "FL1", "R1", "Cr1", "Ep1", "Po1"})
        QVERIFY2(lines.indexOf(QRegularExpression(QStringLiteral("^%1\\b.*").arg(QLatin1String(name)))) > global, name);

    // 8. Closing the card and dropping the file again brings it all back.
    strip->currentItem()->setSelected(true);
    QAction *close = tab->getAction<TabWindow::FileMenu>(26);
    QVERIFY(close && close->isEnabled());
    close->trigger();
    QTRY_COMPARE(strip->count(), 0);
    QTRY_COMPARE(results->resultModel()->rowCount(), 0);
    dropFile(path);
    QTRY_COMPARE_WITH_TIMEOUT(strip->count(), 1, 10000);
    QTRY_VERIFY(currentPicture());
    QTRY_VERIFY(results->resultModel()->rowCount() > 0);
    const std::map<int, RuleSettings> reopened = ruleSettings();
    QCOMPARE(int(reopened.size()), 8);
    QCOMPARE(results->resultModel()->rowCount(), 8);
    // The reader numbers the rules anew; they are matched by name.
    std::map<std::string, RuleSettings> savedByName;
    for (const auto &entry : saved)
        savedByName[entry.second.name] = entry.second;
    QStringList names;
    for (const auto &entry : reopened) {
        const QString name = QString::fromStdString(entry.second.name);
        names << name;
        QVERIFY2(savedByName.count(entry.second.name), qPrintable(name));
        const RuleSettings &before = savedByName.at(entry.second.name);
        QCOMPARE(entry.second.pointCount, before.pointCount);
        for (int i = 0; i < before.pointCount; ++i) {
            QVERIFY2(std::abs(int(entry.second.points[i].x) - int(before.points[i].x)) <= 1, qPrintable(name));
            QVERIFY2(std::abs(int(entry.second.points[i].y) - int(before.points[i].y)) <= 1, qPrintable(name));
        }
    }
    names.sort();
    QCOMPARE(names, (QStringList{"Cr1", "Ep1", "FL1", "G", "L1", "P1", "Po1", "R1"}));
    QCOMPARE(currentPicture()->getPseudoColorSettings().colourCode, 3);
    if (offline)
        QCOMPARE(reopened.at(0).emissivity, 0.9f);
    QCOMPARE(scene()->measureItems().size(), 7);

    // Leave the strip empty for the next picture kind.
    strip->currentItem()->setSelected(true);
    close->trigger();
    QTRY_COMPARE(strip->count(), 0);
}

namespace {

// Pearson correlation of the grey values of two pictures of one size; with
// `less`, of what a holds beyond that picture's greys; pixels in `skip` are
// left out.
double greyCorrelation(const QImage &a, const QImage &b, const QImage *less = nullptr, const QRect &skip = QRect())
{
    const QImage ga = a.convertToFormat(QImage::Format_Grayscale8);
    const QImage gb = b.convertToFormat(QImage::Format_Grayscale8);
    const QImage gl = less ? less->convertToFormat(QImage::Format_Grayscale8) : QImage();
    double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0, n = 0;
    for (int y = 0; y < ga.height(); ++y) {
        const uchar *la = ga.constScanLine(y), *lb = gb.constScanLine(y);
        const uchar *ll = less ? gl.constScanLine(y) : nullptr;
        for (int x = 0; x < ga.width(); ++x) {
            if (skip.contains(x, y))
                continue;
            const double va = double(la[x]) - (ll ? ll[x] : 0);
            sa += va;
            sb += lb[x];
            saa += va * va;
            sbb += double(lb[x]) * lb[x];
            sab += va * lb[x];
            ++n;
        }
    }
    if (n == 0)
        return 0.0;
    const double va = saa - sa * sa / n, vb = sbb - sb * sb / n;
    return va > 0 && vb > 0 ? (sab - sa * sb / n) / std::sqrt(va * vb) : 0.0;
}

// What the thermal lens saw of an example's photo, on the thermal image's
// geometry: the photo's middle nine tenths (the placement the example
// generator records). Null without a readable photo.
QImage seenByThermal(IRTakedMaterial &picture, const QSize &size)
{
    const TakedDataBlock jpeg = picture.getVisibleJpegBlock();
    QImage photo;
    if (!photo.loadFromData(reinterpret_cast<const uchar *>(jpeg.bytes.data()), int(jpeg.bytes.size()), "JPG"))
        return QImage();
    const QRect seen(photo.width() / 20, photo.height() / 20, photo.width() * 9 / 10, photo.height() * 9 / 10);
    return photo.copy(seen).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The mean difference of two pictures of one size within `area`, over the
// three colour channels.
double meanColourDifference(const QImage &a, const QImage &b, const QRect &area)
{
    double sum = 0;
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pa = a.pixel(x, y), pb = b.pixel(x, y);
            sum += std::abs(qRed(pa) - qRed(pb)) + std::abs(qGreen(pa) - qGreen(pb)) + std::abs(qBlue(pa) - qBlue(pb));
            ++n;
        }
    }
    return n ? sum / (3.0 * n) : 255.0;
}

} // namespace

void FrameAnalysisRoadTest::exampleDisplayModes_data()
{
    QTest::addColumn<QString>("example");
    QTest::addColumn<int>("mode");
    // How closely the shown picture follows the photo at least, outside the
    // thermal inset where there is one; 0: the photo is not asked for.
    QTest::addColumn<double>("likeness");
    // Fusion keeps the thermal colours and adds the photo's detail: what it
    // added to the thermal image must follow the photo, whichever way the
    // palette runs.
    QTest::addColumn<bool>("addsDetail");
    // Where the thermal image itself shows, in its own colours and place:
    // nowhere, the middle half (picture in picture) or all of it.
    QTest::addColumn<int>("thermalShows");
    enum { Nowhere, Inset, Everywhere };
    for (const char *example : {"Boiler.jpg", "Breaker_panel.jpg"}) {
        QTest::addRow("%s fusion", example) << QString::fromLatin1(example) << 1 << 0.3 << true << int(Nowhere);
        // Fusion2 in the thermal colours; the detail it adds: detailFusionModes.
        QTest::addRow("%s fusion2", example) << QString::fromLatin1(example) << 2 << 0.0 << false << int(Everywhere);
        QTest::addRow("%s picture in picture", example) << QString::fromLatin1(example) << 3 << 0.3 << false
                                                        << int(Inset);
        QTest::addRow("%s picture in picture2", example) << QString::fromLatin1(example) << 4 << 0.3 << false
                                                         << int(Inset);
        QTest::addRow("%s visible", example) << QString::fromLatin1(example) << 5 << 0.9 << false << int(Nowhere);
    }
}

// The offline examples carry a visible photo with its placement: picked in
// the tool bar's display-mode list, each mode shows its picture on the
// thermal image's own geometry: the photo where the mode shows it, the
// thermal image where it shows that, and every rule over the pixels it
// measures.
void FrameAnalysisRoadTest::exampleDisplayModes()
{
    QFETCH(QString, example);
    QFETCH(int, mode);
    QFETCH(double, likeness);
    QFETCH(bool, addsDetail);
    QFETCH(int, thermalShows);
    IRTakedMaterial *picture = openExample(example);
    QVERIFY(picture);
    QCOMPARE(picture->getDisplayMode(), 0);
    const QImage thermal = scene()->pictureItem()->pixmap().toImage();
    QVERIFY(!thermal.isNull());
    const FrameGeometry geometry = picture->getFrameGeometry();
    QCOMPARE(thermal.size(), QSize(geometry.word(10), geometry.word(11)));

    const QImage expected = seenByThermal(*picture, thermal.size());
    QVERIFY(!expected.isNull());

    QVERIFY(chooseDisplayMode(mode));
    QImage shown;
    QTRY_VERIFY((shown = scene()->pictureItem()->pixmap().toImage()) != thermal);
    shown = shown.convertToFormat(thermal.format());
    // The picture covers the frame the rules are drawn on, pixel for pixel.
    QCOMPARE(shown.size(), thermal.size());
    QCOMPARE(scene()->pictureItem()->sceneBoundingRect(), QRectF(QPointF(0, 0), QSizeF(thermal.size())));

    const QRect inset(thermal.width() / 4, thermal.height() / 4, thermal.width() / 2, thermal.height() / 2);
    const QRect thermalArea = thermalShows == 2 ? thermal.rect() : thermalShows == 1 ? inset : QRect();
    if (!thermalArea.isNull()) {
        // A step in from the edges, where the photo's colours bleed in.
        const QRect inner = thermalArea.adjusted(2, 2, -2, -2);
        const double difference = meanColourDifference(shown, thermal, inner);
        const double photoDifference = meanColourDifference(expected, thermal, inner);
        QVERIFY2(difference < 12 && difference < photoDifference / 2,
                 qPrintable(QStringLiteral("from the thermal image %1, the photo from it %2")
                                .arg(difference)
                                .arg(photoDifference)));
    }
    if (likeness > 0) {
        const QRect skip = thermalShows == 1 ? inset : QRect();
        const double photoLikeness = greyCorrelation(shown, expected, addsDetail ? &thermal : nullptr, skip);
        const double thermalLikeness = greyCorrelation(thermal, expected, nullptr, skip);
        QVERIFY2(photoLikeness >= likeness && (addsDetail || photoLikeness > thermalLikeness + 0.1),
                 qPrintable(QStringLiteral("like the photo %1, the thermal image %2").arg(photoLikeness).arg(thermalLikeness)));
    }

    // Every rule lies over the pixels it measures: its hottest pixel is
    // inside the rule's item, and where the thermal image shows, the colour
    // there is the thermal image's.
    const QList<MeasureItem *> items = scene()->measureItems();
    QVERIFY(items.size() >= 3);
    for (MeasureItem *item : items) {
        Rule *rule = picture->rule(item->ruleId);
        QVERIFY(rule);
        RuleResult result;
        rule->getResultValues(result);
        const QPoint pixel(int(std::floor(result.maxX / 1000.0 * thermal.width())),
                           int(std::floor(result.maxY / 1000.0 * thermal.height())));
        const QPointF centre = QPointF(pixel) + QPointF(0.5, 0.5);
        const QString where = QStringLiteral("%1 at %2,%3").arg(QString::fromStdString(result.name)).arg(pixel.x()).arg(pixel.y());
        QVERIFY2(item->sceneBoundingRect().adjusted(-1, -1, 1, 1).contains(centre), qPrintable(where));
        QVERIFY2(scene()->pictureItem()->sceneBoundingRect().contains(centre), qPrintable(where));
        const QRect around = QRect(pixel - QPoint(1, 1), QSize(3, 3)).intersected(thermal.rect());
        if (thermalArea.adjusted(2, 2, -2, -2).contains(around)) {
            const double difference = meanColourDifference(shown, thermal, around);
            QVERIFY2(difference < 24, qPrintable(where + QStringLiteral(": %1 from the thermal colour").arg(difference)));
        }
    }

    // Back to the thermal image for the next row, then closed.
    QVERIFY(chooseDisplayMode(0));
    closeCurrent();
}

namespace {

// Grey values of a picture, row after row.
std::vector<double> greys(const QImage &image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    std::vector<double> values;
    values.reserve(std::size_t(grey.width()) * grey.height());
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *line = grey.constScanLine(y);
        values.insert(values.end(), line, line + grey.width());
    }
    return values;
}

// A picture's detail: each grey value less the mean of the 5 x 5 pixels
// around it (fewer at the edges).
std::vector<double> detailOf(const QImage &image)
{
    const std::vector<double> grey = greys(image);
    const int w = image.width(), h = image.height();
    std::vector<double> detail(grey.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double sum = 0;
            int n = 0;
            for (int v = std::max(0, y - 2); v <= std::min(h - 1, y + 2); ++v) {
                for (int u = std::max(0, x - 2); u <= std::min(w - 1, x + 2); ++u, ++n)
                    sum += grey[std::size_t(v) * w + u];
            }
            detail[std::size_t(y) * w + x] = grey[std::size_t(y) * w + x] - sum / n;
        }
    }
    return detail;
}

// Pearson correlation of two series over the places `use` keeps.
double correlation(const std::vector<double> &a, const std::vector<double> &b, const std::vector<bool> &use)
{
    double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0, n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!use[i])
            continue;
        sa += a[i];
        sb += b[i];
        saa += a[i] * a[i];
        sbb += b[i] * b[i];
        sab += a[i] * b[i];
        ++n;
    }
    const double va = saa - sa * sa / n, vb = sbb - sb * sb / n;
    return n > 0 && va > 0 && vb > 0 ? (sab - sa * sb / n) / std::sqrt(va * vb) : 0.0;
}

} // namespace

void FrameAnalysisRoadTest::detailFusionModes_data()
{
    QTest::addColumn<QString>("example");
    QTest::newRow("Boiler") << QStringLiteral("Boiler.jpg");
    QTest::newRow("Breaker panel") << QStringLiteral("Breaker_panel.jpg");
}

// "Fusion2" shows the photo's detail over the thermal colours, and "Picture
// in picture2" shows that fusion in its inset: each picked in the tool bar's
// list and compared with the thermal image and the photo as the canvas
// shows them.
void FrameAnalysisRoadTest::detailFusionModes()
{
    QFETCH(QString, example);
    IRTakedMaterial *picture = openExample(example);
    QVERIFY(picture);
    const QImage thermal = scene()->pictureItem()->pixmap().toImage();
    QVERIFY(!thermal.isNull());
    const QImage expected = seenByThermal(*picture, thermal.size());
    QVERIFY(!expected.isNull());

    QVERIFY(chooseDisplayMode(2));
    QImage fused;
    QTRY_VERIFY((fused = scene()->pictureItem()->pixmap().toImage()) != thermal);
    fused = fused.convertToFormat(thermal.format());
    QCOMPARE(fused.size(), thermal.size());

    // Where the photo has edges the fused picture differs from the thermal
    // image, and what it adds there follows the photo's detail; where the
    // photo is flat it shows the thermal image. Three pixels in from the
    // border, where the photo's window ends.
    const int w = thermal.width(), h = thermal.height();
    const std::vector<double> photoDetail = detailOf(expected);
    const std::vector<double> thermalGrey = greys(thermal), fusedGrey = greys(fused);
    std::vector<double> added(fusedGrey.size());
    std::vector<bool> inner(added.size()), roomy(added.size()), edges(added.size()), flat(added.size());
    double edgeChange = 0, flatChange = 0;
    int edgeCount = 0, flatCount = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y) * w + x;
            added[i] = fusedGrey[i] - thermalGrey[i];
            inner[i] = x >= 3 && y >= 3 && x < w - 3 && y < h - 3;
            // Thermal pixels with room above and below for what is added.
            roomy[i] = inner[i] && thermalGrey[i] > 40 && thermalGrey[i] < 215;
            edges[i] = roomy[i] && std::abs(photoDetail[i]) >= 12;
            flat[i] = inner[i] && std::abs(photoDetail[i]) < 1;
            if (edges[i]) {
                edgeChange += std::abs(added[i]);
                ++edgeCount;
            } else if (flat[i]) {
                flatChange += std::abs(added[i]);
                ++flatCount;
            }
        }
    }
    QVERIFY2(edgeCount >= 50 && flatCount >= 50, qPrintable(QStringLiteral("%1 edge and %2 flat pixels")
                                                                .arg(edgeCount)
                                                                .arg(flatCount)));
    edgeChange /= edgeCount;
    flatChange /= flatCount;
    QVERIFY2(edgeChange >= 20 && flatChange < edgeChange / 4,
             qPrintable(QStringLiteral("changed by %1 grey levels at the photo's edges, %2 where it is flat")
                            .arg(edgeChange)
                            .arg(flatChange)));
    const double follows = correlation(added, photoDetail, roomy);
    QVERIFY2(follows >= 0.3, qPrintable(QStringLiteral("what is added follows the photo's detail by %1").arg(follows)));
    // The colours are the thermal image's: over the whole picture, and where
    // the photo is flat nearly to the value.
    const double colours = meanColourDifference(fused, thermal, thermal.rect().adjusted(3, 3, -3, -3));
    const double photoColours = meanColourDifference(expected, thermal, thermal.rect().adjusted(3, 3, -3, -3));
    QVERIFY2(colours < 12 && colours < photoColours / 3,
             qPrintable(QStringLiteral("from the thermal colours %1, the photo from them %2").arg(colours).arg(photoColours)));

    // Picture in picture2: the photo around, the fused picture in the inset
    // (the middle half), not the plain thermal image.
    QVERIFY(chooseDisplayMode(4));
    QImage inset;
    QTRY_VERIFY((inset = scene()->pictureItem()->pixmap().toImage()) != thermal
                && inset.convertToFormat(thermal.format()) != fused);
    inset = inset.convertToFormat(thermal.format());
    const QRect middle(w / 4, h / 4, w / 2, h / 2);
    const QRect insetInner = middle.adjusted(2, 2, -2, -2);
    QVERIFY2(meanColourDifference(inset, fused, insetInner) < 3,
             qPrintable(QStringLiteral("inset %1 from the fused picture")
                            .arg(meanColourDifference(inset, fused, insetInner))));
    // What the inset adds to the thermal image is the photo's detail there.
    const std::vector<double> insetGrey = greys(inset);
    std::vector<double> insetAdded(insetGrey.size());
    std::vector<bool> inInset(insetGrey.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y) * w + x;
            insetAdded[i] = insetGrey[i] - thermalGrey[i];
            inInset[i] = roomy[i] && insetInner.contains(x, y);
        }
    }
    const double insetFollows = correlation(insetAdded, photoDetail, inInset);
    QVERIFY2(insetFollows >= 0.3,
             qPrintable(QStringLiteral("what the inset adds follows the photo's detail by %1").arg(insetFollows)));
    const double aroundLikeness = greyCorrelation(inset, expected, nullptr, middle);
    QVERIFY2(aroundLikeness >= 0.3, qPrintable(QStringLiteral("around the inset like the photo %1").arg(aroundLikeness)));

    QVERIFY(chooseDisplayMode(0));
    closeCurrent();
}

void FrameAnalysisRoadTest::exampleShowsItsImage_data()
{
    QTest::addColumn<QString>("example");
    const QDir examples(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/ExamplePic"));
    for (const QString &name : examples.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(name)) << name;
}

// Every example opens with its thermal image on the canvas, not the empty
// canvas and an image failure, camera and offline format alike.
void FrameAnalysisRoadTest::exampleShowsItsImage()
{
    QFETCH(QString, example);
    IRTakedMaterial *picture = openExample(example);
    QVERIFY(picture);
    const QImage shown = scene()->pictureItem()->pixmap().toImage();
    QVERIFY2(!shown.isNull(), qPrintable(messageText()));
    QVERIFY(messageText() != WorkAreaWidget::tr("ImageAnalysisFailurerJyCofHy"));
}

// A point drawn with the tool bar on a 16 x 12 picture, which the canvas
// shows many times enlarged: its cross stands out around the pixel, not only
// its label (which starts right of it).
void FrameAnalysisRoadTest::pointRuleShowsOnATinyPicture()
{
    const QString path = m_folder + QStringLiteral("/tiny_point.jpg");
    QVERIFY(offlineIrFixtures::writeFile(path.toStdString(), offlineIrFixtures::tinyRecord()));
    QVERIFY(openDropped(path));
    QCOMPARE(scene()->pictureItem()->pixmap().size(), QSize(16, 12));
    const QPoint spot = at(0.5, 0.5);
    QVERIFY(analysisTab::drawRule(area(), window()->toolBar(), 2, {spot}));
    MeasureItem *point = nullptr;
    QTRY_VERIFY((point = [&]() -> MeasureItem * {
        for (MeasureItem *item : scene()->measureItems()) {
            if (item->type() == ItemType::PointMeasure)
                return item;
        }
        return nullptr;
    }()));
    scene()->clearSelection();
    QTest::mouseMove(view()->viewport(), QPoint(2, 2));
    QTest::qWait(100);

    const QImage shown = view()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint centre = view()->mapFromScene(point->scenePos());
    const QRgb ground = shown.pixel(centre + QPoint(-30, 30));
    int ink = 0;
    for (int y = centre.y() - 14; y <= centre.y() + 14; ++y) {
        for (int x = centre.x() - 14; x <= centre.x(); ++x) {
            const QRgb c = shown.pixel(x, y);
            ink += std::max({std::abs(qRed(c) - qRed(ground)), std::abs(qGreen(c) - qGreen(ground)),
                             std::abs(qBlue(c) - qBlue(ground))})
                   > 64;
        }
    }
    QVERIFY2(ink >= 12, qPrintable(QStringLiteral("%1 marker pixels at zoom %2").arg(ink).arg(view()->transform().m11())));
    closeCurrent();
}

// Where each rule's label stands on the view against its mark, in view
// pixels: a point's label starts a few pixels right of its cross, level with
// it; a rectangle's at its left edge, level with its middle. Empty when all
// do; otherwise each one that does not.
QString FrameAnalysisRoadTest::labelsOffTheirMarks() const
{
    QStringList off;
    const QTransform toView = view()->viewportTransform();
    const QString zoom = QStringLiteral(" at zoom %1").arg(view()->transform().m11());
    int points = 0;
    for (MeasureItem *item : scene()->measureItems()) {
        TextItem *label = item->label();
        if (!label || label->text().isEmpty()) {
            off << QStringLiteral("rule %1 has no label").arg(item->ruleId);
            continue;
        }
        const QRectF text = label->deviceTransform(toView).mapRect(label->boundingRect());
        QPointF mark;
        qreal nearest = 0, farthest = 0;
        if (item->type() == ItemType::PointMeasure) {
            ++points;
            mark = toView.map(item->scenePos());
            nearest = 8;
            farthest = 24;
        } else if (auto *rectangle = dynamic_cast<RectMeasureItem *>(item)) {
            const QRectF rect = toView.mapRect(item->parentItem()->mapRectToScene(rectangle->parentRect()));
            mark = QPointF(rect.left(), rect.center().y());
            nearest = -3;
            farthest = 3;
        } else {
            continue;
        }
        const qreal right = text.left() - mark.x(), below = text.center().y() - mark.y();
        if (right < nearest || right > farthest || std::abs(below) > 3)
            off << QStringLiteral("%1 %2 px right of its mark, %3 px below").arg(label->text()).arg(right).arg(below)
                       + zoom;
    }
    if (points != 2)
        off << QStringLiteral("%1 point rules").arg(points);
    return off.join(QStringLiteral("; "));
}

void FrameAnalysisRoadTest::ruleLabelsStayBesideTheirMarks_data()
{
    QTest::addColumn<QSize>("picture");
    // The main window's size when the picture opens, then after a resize:
    // the canvas fits the picture anew, at another zoom.
    QTest::addColumn<QSize>("opened");
    QTest::addColumn<QSize>("resized");
    for (const QSize picture : {QSize(16, 12), QSize(64, 48), QSize(320, 240)}) {
        QTest::addRow("%d x %d, window made smaller", picture.width(), picture.height())
            << picture << QSize(1600, 1000) << QSize(1100, 700);
        QTest::addRow("%d x %d, window made larger", picture.width(), picture.height())
            << picture << QSize(1100, 700) << QSize(1600, 1000);
    }
}

// A point rule saved in the picture and one drawn with the tool bar towards
// the right edge keep their labels beside their crosses, whatever the picture's
// size and the zoom it is shown at, also after the window is resized; the
// rectangle's label stays at its edge.
void FrameAnalysisRoadTest::ruleLabelsStayBesideTheirMarks()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, opened);
    QFETCH(QSize, resized);
    OfflinePicTakedMaterialRecord record = offlineIrFixtures::sizedRecord(picture.width(), picture.height());
    record.rules[2] = new Rule(2, Rule::Point, offlineIrFixtures::thermal(irFixtures::shape("P1", {{500, 500}})));
    const QString path = m_folder + QStringLiteral("/labels_%1x%2.jpg").arg(picture.width()).arg(picture.height());
    QVERIFY(offlineIrFixtures::writeFile(path.toStdString(), record));
    m_frame->resize(opened);
    QVERIFY(openDropped(path));
    QTRY_COMPARE(scene()->measureItems().size(), 2);
    QCOMPARE(scene()->pictureItem()->pixmap().size(), picture);
    QVERIFY(analysisTab::drawRule(area(), window()->toolBar(), 2, {at(0.75, 0.3)}));
    QTRY_COMPARE(labelsOffTheirMarks(), QString());

    const qreal zoom = view()->transform().m11();
    m_frame->resize(resized);
    QTRY_VERIFY(std::abs(view()->transform().m11() - zoom) > zoom * 0.1);
    QTRY_COMPARE(labelsOffTheirMarks(), QString());

    m_frame->resize(1600, 1000);
    closeCurrent();
}

void FrameAnalysisRoadTest::ellipseButtonDrawsItsTool_data()
{
    // The tool chosen in the button's menu: 5 circle, 6 ellipse.
    QTest::addColumn<int>("tool");
    QTest::newRow("circle") << 5;
    QTest::newRow("ellipse") << 6;
}

// The circle/ellipse button clicked as a user clicks it starts the tool it
// shows, the one last chosen in its menu, and the first drag on the canvas
// draws that rule. (Its first tool, the circle: the tool bar test.)
void FrameAnalysisRoadTest::ellipseButtonDrawsItsTool()
{
    QFETCH(int, tool);
    const QString path = m_folder + QStringLiteral("/ellipse_button.jpg");
    QVERIFY(analysisTab::writeOfflinePicture(path));
    QVERIFY(openDropped(path));
    ToolBar *bar = window()->toolBar();
    auto *button = bar->findChild<QToolButton *>(QStringLiteral("m_pDrawEllipseRuleBtn"));
    QVERIFY(button && button->isEnabled());
    const int itemType = tool == 6 ? ItemType::EggMeasure : ItemType::CircleMeasure;
    const int otherType = tool == 6 ? ItemType::CircleMeasure : ItemType::EggMeasure;
    auto shapes = [&](int type) {
        int count = 0;
        for (MeasureItem *item : scene()->measureItems())
            count += item->type() == type;
        return count;
    };

    // The menu's arrow in the button's corner: the tool picked there draws
    // one rule, and the button shows that tool from then on.
    QAction *chosen = bar->drawAction(tool);
    TesselControl::setSuppressedMenuHandler([chosen](QMenu *) { return chosen; });
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(button->width() - 3, button->height() - 3));
    TesselControl::setSuppressedMenuHandler({});
    QTRY_COMPARE(scene()->workMode(), 2);
    analysisTab::drag(area(), at(0.1, 0.5), at(0.4, 0.9));
    QTRY_COMPARE(shapes(itemType), 1);
    QTRY_COMPARE(scene()->workMode(), 0);

    // The button itself, clicked where a user clicks it.
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(scene()->workMode(), 2);
    analysisTab::drag(area(), at(0.5, 0.4), at(0.9, 0.9));
    QTRY_COMPARE(shapes(itemType), 2);
    QCOMPARE(shapes(otherType), 0);
    int rules = 0;
    for (const auto &entry : currentPicture()->rules())
        rules += entry.second->type() == (tool == 6 ? Rule::Ellipse : Rule::Circle);
    QCOMPARE(rules, 2);
    closeCurrent();
}

void FrameAnalysisRoadTest::exampleRuleTable_data()
{
    QTest::addColumn<QString>("example");
    // An offline picture: the emissivity re-measures it and it has a photo
    // for the visible display mode. A camera picture gets another alarm type.
    QTest::addColumn<bool>("offline");
    QTest::newRow("Boiler") << QStringLiteral("Boiler.jpg") << true;
    QTest::newRow("Breaker panel") << QStringLiteral("Breaker_panel.jpg") << true;
    QTest::newRow("Electric motor") << QStringLiteral("Electric_motor.jpg") << true;
    QTest::newRow("Roof") << QStringLiteral("Roof.jpg") << false;
}

// The examples that carry rules show every rule's results in the result
// dock when opened, after a change of parameters and after another display
// mode, as the overlay on the picture does.
void FrameAnalysisRoadTest::exampleRuleTable()
{
    QFETCH(QString, example);
    QFETCH(bool, offline);
    IRTakedMaterial *picture = openExample(example);
    QVERIFY(picture);
    QVERIFY(picture->rules().size() > 2);
    verifyRuleTableAsShown(QStringLiteral("opened"));
    if (QTest::currentTestFailed())
        return;

    // A parameter of the whole picture's rule G, set in the parameter dock.
    ParamSettingDock *param = window()->paramDock();
    QVERIFY(selectResultRow("G"));
    QTRY_COMPARE(param->ruleId(), 0);
    RuleResult before;
    picture->rule(0)->getResult(before);
    if (offline) {
        QLineEdit *emissivity = param->findChild<QComboBox *>("EmissivityComboBox")->lineEdit();
        emissivity->setText(QStringLiteral("0.80"));
        emit emissivity->editingFinished();
        QCOMPARE(picture->rule(0)->getSettings().emissivity, 0.8f);
        // A lower emissivity: the same radiance is a warmer surface.
        RuleResult after;
        picture->rule(0)->getResult(after);
        QVERIFY(after.maxTemperature > before.maxTemperature + 1.0f);
    } else {
        param->findChild<QComboBox *>("AlarmTypeComboBox")->setCurrentIndex(1);
        QCOMPARE(picture->rule(0)->getSettings().alarmMode, 1);
    }
    verifyRuleTableAsShown(QStringLiteral("after a parameter change"));
    if (QTest::currentTestFailed())
        return;

    if (offline) {
        QVERIFY(chooseDisplayMode(5));
        verifyRuleTableAsShown(QStringLiteral("visible mode"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(chooseDisplayMode(0));
    }
    closeCurrent();
}

int main(int argc, char *argv[])
{
    return runInFreshHome(argc, argv, [](const QString &folder, int count, char **values) {
        FrameAnalysisRoadTest test(folder);
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_frame_analysis_road.moc"



