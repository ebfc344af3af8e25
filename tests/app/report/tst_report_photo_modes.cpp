// An offline picture with a visible photo, handed to the report editor and
// back: making the report reads the picture again from its file while the
// analysis window holds it. Every display mode made from the photo shows as
// it did before, and a report made then shows the canvas image with the
// report's own rules, in the report's unit.
#include "tests/app/frame/AnalysisTabDriver.h"
#include "tests/app/frame/FrameTestApp.h"
#include "tests/app/report/ReportPictureCheck.h"
#include "tests/app/report/ReportRoadFixture.h"

#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/EntryContainer.h"
#include "app/report/model/EntryItem.h"
#include "app/report/model/RadiometricCellItem.h"
#include "senv/svc/settings/InternationalSetting.h"

#include <QComboBox>
#include <QGraphicsPixmapItem>
#include <QTranslator>
#include <QtTest>

#include <map>
#include <memory>

using namespace Ovrana;

class ReportPhotoModesTest : public QObject
{
    Q_OBJECT

public:
    explicit ReportPhotoModesTest(QString folder)
        : m_road(std::move(folder))
    {
    }

private slots:
    void initTestCase() { QVERIFY(m_road.start()); }
    void cleanupTestCase() { m_road.finish(); }
    void init() { QVERIFY(m_road.emptyAnalysisTab()); }
    void photoModeAfterReport_data();
    void photoModeAfterReport();
    void fahrenheitReportAfterReport();

private:
    WorkAreaWidget *area() const { return m_road.area(); }
    QComboBox *modeList() const
    {
        return m_road.frame->analysisWindow()->toolBar()->findChild<QComboBox *>(QStringLiteral("m_pShowModeCob"));
    }
    QImage canvas() const
    {
        return m_road.scene()->pictureItem()->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    }
    bool chooseDisplayMode(int mode)
    {
        return analysisTab::chooseDisplayMode(m_road.frame->analysisWindow()->toolBar(), mode);
    }
    // A copy of the Transformer example in the folder `place`, dropped onto
    // the analysis tab.
    bool openTransformer(const QString &place)
    {
        const QString folder = m_road.folder + QLatin1Char('/') + place;
        const QString path
            = QDir().mkpath(folder) ? analysisTab::copyExample(folder, QStringLiteral("Transformer.jpg")) : QString();
        return !path.isEmpty() && reportRoad::dropIntoAnalysis(m_road.frame.get(), {path})
               && reportRoad::waitUntil(
                   [&] { return analysisTab::currentPicture(area()) && m_road.scene()->pictureItem(); });
    }

    reportPicture::PictureRoad m_road;
};

void ReportPhotoModesTest::photoModeAfterReport_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("fusion") << 1;
    QTest::newRow("fusion 2") << 2;
    QTest::newRow("picture in picture") << 3;
    QTest::newRow("picture in picture 2") << 4;
    QTest::newRow("visible light") << 5;
}

// Each photo mode chosen after the report road shows the canvas that the
// same mode shows on a picture that never took the road, and the list and
// the picture keep it.
void ReportPhotoModesTest::photoModeAfterReport()
{
    QFETCH(int, mode);
    QVERIFY2(openTransformer(QStringLiteral("plain%1").arg(mode)), "the example did not open");
    const QImage thermal = canvas();
    QVERIFY(chooseDisplayMode(mode));
    const QImage before = canvas();
    QVERIFY2(reportPicture::differingPixels(before, thermal) > 0, "the mode shows the thermal image");
    QVERIFY(m_road.emptyAnalysisTab());

    QVERIFY2(openTransformer(QStringLiteral("road%1").arg(mode)), "the example did not open");
    QCOMPARE(reportPicture::differingPixels(canvas(), thermal), 0);
    QVERIFY2(m_road.reportFromAnalysis(), "the report has no thermal cell");
    QVERIFY(m_road.leaveReport());
    QCOMPARE(reportPicture::differingPixels(canvas(), thermal), 0);

    QVERIFY(chooseDisplayMode(mode));
    IRTakedMaterial *picture = analysisTab::currentPicture(area());
    QVERIFY(picture);
    const QImage after = canvas();
    const QString keep = qEnvironmentVariable("KORVESSA_PHOTO_MODES_KEEP");
    if (!keep.isEmpty()) {
        before.save(QStringLiteral("%1/before%2.png").arg(keep).arg(mode));
        after.save(QStringLiteral("%1/after%2.png").arg(keep).arg(mode));
    }
    QCOMPARE(after.size(), before.size());
    QVERIFY2(reportPicture::differingPixels(after, before) == 0,
             qPrintable(QStringLiteral("%1 pixels differ from the mode without the report")
                            .arg(reportPicture::differingPixels(after, before))));
    QCOMPARE(picture->getDisplayMode(), mode);
    QCOMPARE(modeList()->currentData().toInt(), mode);
}

// In the state the road leaves, with Fahrenheit chosen: the next report's
// picture is the canvas in its photo mode with the report's own rules, not
// the file's stored rendering with its Celsius table.
void ReportPhotoModesTest::fahrenheitReportAfterReport()
{
    QVERIFY(reportPicture::chooseTemperatureUnit(m_road.frame.get(), m_road.answers, "DegreesFahrenheitlIhrczCprZa"));
    QCOMPARE(InternationalSetting().tempUnit(), InternationalSetting::Fahrenheit);
    QVERIFY2(openTransformer(QStringLiteral("fahrenheit")), "the example did not open");
    QVERIFY2(m_road.reportFromAnalysis(), "the first report has no thermal cell");
    QVERIFY(m_road.leaveReport());
    QVERIFY(chooseDisplayMode(1));
    // A rectangle of the user's own, which the report draws.
    IRTakedMaterial *picture = analysisTab::currentPicture(area());
    const std::size_t ruleCount = picture->rules().size();
    QVERIFY(analysisTab::drawRule(area(), m_road.frame->analysisWindow()->toolBar(), 7,
                                  {analysisTab::pictureAt(area(), 0.25, 0.3), analysisTab::pictureAt(area(), 0.6, 0.75)}));
    QVERIFY(reportRoad::waitUntil([&] { return picture->rules().size() == ruleCount + 1; }));
    const QImage shown = canvas();

    RadiometricCellItem *cell = m_road.reportFromAnalysis();
    QVERIFY2(cell, "the second report has no thermal cell");
    QImage report;
    QVERIFY(reportRoad::waitUntil([&] {
        report = cell->outputPixmap().toImage();
        return !report.isNull();
    }));
    report = report.convertToFormat(QImage::Format_RGB32);
    QCOMPARE(report.size(), shown.size());
    std::map<int, Rule *> rules;
    QVERIFY(cell->rules(rules));
    const reportPicture::Comparison comparison
        = reportPicture::compareWithThermal(report, shown, reportPicture::ruleMask(shown.size(), rules));
    QVERIFY2(comparison.outsideDiffering == 0,
             qPrintable(QStringLiteral("%1 pixels away from the report's rules differ from the canvas, the first at "
                                       "(%2, %3)")
                            .arg(comparison.outsideDiffering)
                            .arg(comparison.first.x())
                            .arg(comparison.first.y())));
    QVERIFY2(comparison.insideDiffering > 0, "the report shows no rule");
    QVERIFY(InternationalSetting().setTempUnit(InternationalSetting::Celsius));
}

int main(int argc, char *argv[])
{
    return runInFreshHome(argc, argv, [](const QString &folder, int count, char **values) {
        ReportPhotoModesTest test(folder);
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_report_photo_modes.moc"
