// A picture analysed and saved in the analysis tab, then reported: the
// report picture is the picture's thermal image with the report's own rules
// over it, the same before the save, after it (the report reads the file
// again) and after the picture was opened afresh, and never the canvas
// rendering that the save stores in the file, with its rules, labels and
// temperature table in the unit of the day. A Fahrenheit report shows no
// Celsius value on any sheet.
#include "tests/app/frame/AnalysisTabDriver.h"
#include "tests/app/frame/FrameTestApp.h"
#include "tests/app/report/ReportPictureCheck.h"
#include "tests/app/report/ReportRoadFixture.h"
#include "tests/app/report/output/ReportTestEnvironment.h"

#include "app/control/takedMaterial/Rule.h"
#include "app/control/takedMaterial/RuleResult.h"
#include "app/frame/TabWindow.h"
#include "app/report/model/ContentPageEntryItem.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/EntryContainer.h"
#include "app/report/model/EntryItem.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/ReportRuleShapes.h"
#include "app/report/model/TempResTableItem.h"
#include "app/ui/MaterialTakedAnalyze/PreferencesDialog.h"
#include "app/ui/materialsMgmt/CreateMaterialLibDlg.h"
#include "app/ui/materialsMgmt/ExamplePicDownloadDlg.h"
#include "platform/tesselcontrol/CComboBox.h"
#include "platform/tesselcontrol/CLineEdit.h"
#include "platform/tesselcontrol/CNomalMessage.h"
#include "platform/tesselcontrol/CPathFrame.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/util/UnitConversion.h"

#include <QApplication>
#include <QFile>
#include <QGraphicsPixmapItem>
#include <QRegularExpression>
#include <QTranslator>
#include <QtTest>

#include <map>
#include <memory>

using namespace Ovrana;

namespace {

using reportPicture::compareWithThermal;
using reportPicture::Comparison;
using reportPicture::differingPixels;
using reportPicture::ruleMask;

QString withoutSpace(const QString &text)
{
    return QString(text).remove(QRegularExpression(QStringLiteral("\\s+")));
}

} // namespace

class ReportSavedPictureTest : public QObject
{
    Q_OBJECT

public:
    explicit ReportSavedPictureTest(QString folder)
        : m_road(std::move(folder))
    {
    }

private slots:
    void initTestCase() { QVERIFY(m_road.start()); }
    void cleanupTestCase() { m_road.finish(); }
    // Every case starts from an empty strip in the analysis tab.
    void init() { QVERIFY(m_road.emptyAnalysisTab()); }
    void savedPictureShowsEachRuleOnce();
    void fahrenheitReportShowsNoCelsius();

private:
    ExportReportWidget *editor() const { return m_road.editor(); }
    WorkAreaWidget *area() const { return m_road.area(); }
    DiagramScene *scene() const { return m_road.scene(); }
    QImage openWithDrawnRule(const QString &name) { return m_road.openWithDrawnRule(name); }
    RadiometricCellItem *reportFromAnalysis() { return m_road.reportFromAnalysis(); }
    // The cell's picture as the report shows it, once its data are in.
    static QImage reportPicture(RadiometricCellItem *cell);
    // The report picture checked against the canvas's thermal image.
    static void verifyAgainstThermal(RadiometricCellItem *cell, const QImage &report, const QImage &thermal);
    void leaveReport() { QVERIFY(m_road.leaveReport()); }
    // Ctrl+S on the canvas, as the user saves; true once the tab said so.
    bool saveWithShortcut();
    // The picture taken off the strip and dropped again: read afresh.
    bool reopen(const QString &path);

    reportPicture::PictureRoad m_road;
};

QImage ReportSavedPictureTest::reportPicture(RadiometricCellItem *cell)
{
    QImage image;
    reportRoad::waitUntil([&] {
        image = cell->outputPixmap().toImage();
        return !image.isNull();
    });
    return image.convertToFormat(QImage::Format_RGB32);
}

void ReportSavedPictureTest::verifyAgainstThermal(RadiometricCellItem *cell, const QImage &report,
                                                  const QImage &thermal)
{
    QCOMPARE(report.size(), thermal.size());
    std::map<int, Rule *> rules;
    QVERIFY(cell->rules(rules));
    const QImage mask = ruleMask(thermal.size(), rules);
    const Comparison comparison = compareWithThermal(report, thermal, mask);
    const QString keep = qEnvironmentVariable("KORVESSA_SAVED_PICTURE_KEEP");
    if (!keep.isEmpty()) {
        static int shown = 0;
        ++shown;
        report.save(QStringLiteral("%1/report%2.png").arg(keep).arg(shown));
        thermal.save(QStringLiteral("%1/thermal%2.png").arg(keep).arg(shown));
    }
    QVERIFY2(comparison.outsideDiffering == 0,
             qPrintable(QStringLiteral("%1 pixels away from the report's rules differ from the thermal image, "
                                       "the first at (%2, %3)")
                            .arg(comparison.outsideDiffering)
                            .arg(comparison.first.x())
                            .arg(comparison.first.y())));
    // The report draws the rules itself.
    QVERIFY2(comparison.insideDiffering > 0, "the report shows no rule");
}

bool ReportSavedPictureTest::saveWithShortcut()
{
    IRTakedMaterial *picture = analysisTab::currentPicture(area());
    if (!picture || !picture->isModified())
        return false;
    const QString path = QString::fromStdString(picture->fullPath());
    QWidget *viewport = analysisTab::canvasView(area())->viewport();
    // The keys go to the window that has the focus.
    m_road.frame->activateWindow();
    if (!QTest::qWaitForWindowActive(m_road.frame.get()))
        return false;
    QTest::keyClick(viewport, Qt::Key_S, Qt::ControlModifier);
    return reportRoad::waitUntil([&] {
        TesselControl::CNomalMessage *tip = area()->messageTip();
        return tip && tip->msgText() == WorkAreaWidget::tr("SavedTo%1").arg(QDir::toNativeSeparators(path))
               && !picture->isModified();
    });
}

bool ReportSavedPictureTest::reopen(const QString &path)
{
    init();
    return !QTest::currentTestFailed() && reportRoad::dropIntoAnalysis(m_road.frame.get(), {path})
           && reportRoad::waitUntil([&] { return analysisTab::currentPicture(area()) && scene()->pictureItem(); });
}

// The report picture of a picture with a drawn rule, made before the save,
// after it and after the file was opened again, is each time the thermal
// image with the report's own rules, pixel for pixel the same.
void ReportSavedPictureTest::savedPictureShowsEachRuleOnce()
{
    const QString name = QStringLiteral("cup_saved.jpg");
    const QImage thermal = openWithDrawnRule(name);
    QVERIFY2(!thermal.isNull(), "the picture was not opened with a drawn rule");

    RadiometricCellItem *cell = reportFromAnalysis();
    QVERIFY2(cell, "the report of the analysed picture has no thermal cell");
    const QImage beforeSave = reportPicture(cell);
    QVERIFY(!beforeSave.isNull());
    verifyAgainstThermal(cell, beforeSave, thermal);
    if (QTest::currentTestFailed())
        return;

    leaveReport();
    QVERIFY2(saveWithShortcut(), "Ctrl+S did not save the picture");
    // The file's own image carries the analysis as the save rendered it.
    const QImage stored(m_road.folder + QLatin1Char('/') + name);
    QVERIFY(!stored.isNull());
    QVERIFY(differingPixels(stored.convertToFormat(QImage::Format_RGB32), thermal) > 0);

    // The Report button reads the saved file again.
    cell = reportFromAnalysis();
    QVERIFY2(cell, "the report of the saved picture has no thermal cell");
    const QImage afterSave = reportPicture(cell);
    verifyAgainstThermal(cell, afterSave, thermal);
    QCOMPARE(differingPixels(afterSave, beforeSave), 0);
    // The page list shows the page's picture as the page does.
    ContentPageEntryItem *entry = nullptr;
    for (EntryItem *item : editor()->entryContainer()->entryItems())
        entry = entry ? entry : dynamic_cast<ContentPageEntryItem *>(item);
    QVERIFY(entry);
    const QImage listed = entry->outputPixmap().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(listed.size(), afterSave.size());
    QCOMPARE(differingPixels(listed, afterSave), 0);

    leaveReport();
    QVERIFY2(reopen(m_road.folder + QLatin1Char('/') + name), "the saved picture did not open again");
    const QImage reopenedThermal = scene()->pictureItem()->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(differingPixels(reopenedThermal, thermal), 0);
    cell = reportFromAnalysis();
    QVERIFY2(cell, "the report of the reopened picture has no thermal cell");
    const QImage reopened = reportPicture(cell);
    verifyAgainstThermal(cell, reopened, thermal);
    QCOMPARE(differingPixels(reopened, beforeSave), 0);
}

// With Fahrenheit chosen in the preferences, the report of a saved picture
// shows its temperatures in Fahrenheit on every sheet, the measured values
// of its rule among them, and its picture carries no saved Celsius table.
void ReportSavedPictureTest::fahrenheitReportShowsNoCelsius()
{
    if (!haveTool(QStringLiteral("pdftotext")) || !haveTool(QStringLiteral("pdfinfo")))
        QSKIP("pdftotext or pdfinfo is not installed (poppler-utils)");
    const QImage thermal = openWithDrawnRule(QStringLiteral("cup_fahrenheit.jpg"));
    QVERIFY2(!thermal.isNull(), "the picture was not opened with a drawn rule");
    QVERIFY2(saveWithShortcut(), "Ctrl+S did not save the picture");

    QVERIFY(reportPicture::chooseTemperatureUnit(m_road.frame.get(), m_road.answers, "DegreesFahrenheitlIhrczCprZa"));
    QCOMPARE(InternationalSetting().tempUnit(), InternationalSetting::Fahrenheit);

    RadiometricCellItem *cell = reportFromAnalysis();
    QVERIFY2(cell, "the report has no thermal cell");
    verifyAgainstThermal(cell, reportPicture(cell), thermal);
    if (QTest::currentTestFailed())
        return;

    m_road.answers->pdf = true;
    m_road.answers->name = QStringLiteral("fahrenheit");
    QVERIFY2(reportRoad::exportOpenReport(editor(), m_road.answers), "the PDF export failed");
    const QString pdf = m_road.answers->folder + QStringLiteral("/fahrenheit.pdf");
    const int sheets = pdfPageCount(pdf);
    QVERIFY(sheets >= 4);
    QString all;
    for (int sheet = 1; sheet <= sheets; ++sheet) {
        const QString text = QString::fromUtf8(runTool(QStringLiteral("pdftotext"),
                                                       {QStringLiteral("-f"), QString::number(sheet),
                                                        QStringLiteral("-l"), QString::number(sheet), pdf,
                                                        QStringLiteral("-")}));
        QVERIFY2(!withoutSpace(text).contains(QStringLiteral("°C")),
                 qPrintable(QStringLiteral("sheet %1 shows Celsius: %2").arg(sheet).arg(text)));
        all += withoutSpace(text);
    }
    QVERIFY2(all.contains(QStringLiteral("°F")), qPrintable(all));
    // The drawn rule's measured values, in Fahrenheit with the table's one decimal.
    std::map<int, Rule *> rules;
    QVERIFY(cell->rules(rules));
    int listed = 0;
    for (const auto &entry : rules) {
        if (entry.first == 0 || !entry.second)
            continue;
        RuleResult result;
        entry.second->getResultValues(result);
        for (float celsius : {result.maxTemperature, result.minTemperature}) {
            const double value = convertTemperature(double(celsius), InternationalSetting::Celsius,
                                                    InternationalSetting::Fahrenheit, false);
            const QString number = QString::number(value, 'f', 1);
            QVERIFY2(all.contains(number), qPrintable(number + QStringLiteral(" °F is on no sheet")));
            ++listed;
        }
    }
    QVERIFY(listed >= 2);
    QVERIFY(InternationalSetting().setTempUnit(InternationalSetting::Celsius));
}

int main(int argc, char *argv[])
{
    return runInFreshHome(argc, argv, [](const QString &folder, int count, char **values) {
        ReportSavedPictureTest test(folder);
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_report_saved_picture.moc"
