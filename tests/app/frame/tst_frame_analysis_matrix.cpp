/*
 * Drives the real main window through opening a picture, drawing a rectangle rule and exporting
 * the temperature matrix to CSV, then checks the written text. The first matrix in the CSV,
 * covering the whole picture, serves as the reference, and each rectangle's block is compared with
 * the matching cutout of it. One main window serves all data rows, so every row empties the strip
 * before it opens its own picture. The modal handler answers the export dialog with whatever
 * m_matrixName holds at that moment.
 */
#include "AnalysisTabDriver.h"
#include "FrameTestApp.h"

#include "app/TServer.h"
#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/frame/EditorMainFrame.h"
#include "app/frame/TabWindow.h"
#include "app/ui/MaterialTakedAnalyze/MateTakedAnlyzWidgetMag.h"
#include "app/ui/MaterialTakedAnalyze/WorkAreaWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/DiagramScene.h"
#include "app/ui/MaterialTakedAnalyze/canvas/FileListItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/ThumbnailWidget.h"
#include "platform/tesselcontrol/CNomalMessage.h"
#include "platform/tesselcontrol/ModalRun.h"

#include <QAction>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Ovrana;

// The temperature matrix as a user exports it from the analysis tab: every
// rectangle's block holds the temperatures of the rectangle's pixels, the
// same numbers the whole-picture matrix holds at those places.
class FrameAnalysisMatrixTest : public QObject
{
    Q_OBJECT

public:
    explicit FrameAnalysisMatrixTest(QString folder)
        : m_folder(std::move(folder))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test pairs this with rectangleBlocks() by the _data suffix and runs that test once for
    // each row.
    void rectangleBlocks_data();
    void rectangleBlocks();

private:
    WorkAreaWidget *area() const { return m_frame->analysisWindow()->workArea(); }
    // Empty while no message is up, so it can be polled in a QTRY macro without a null check.
    QString messageText() const
    {
        TesselControl::CNomalMessage *tip = area()->messageTip();
        return tip ? tip->msgText() : QString();
    }

    QString m_folder;
    // Read by the modal handler when a dialog appears, so it must be set before the export is
    // triggered.
    QString m_matrixName;
    std::unique_ptr<EditorMainFrame> m_frame;
};

void FrameAnalysisMatrixTest::initTestCase()
{
    m_frame = analysisTab::startMainFrame(QSize(1400, 900));
    QVERIFY(m_frame);
    // The export dialog is answered as a user does: the folder chosen with
    // its folder button, the name typed, confirmed.
    TesselControl::setSuppressedModalHandler(
        [this](QDialog *dialog) { analysisTab::answerDialog(dialog, m_folder + "/export", m_matrixName); });
    QVERIFY(QDir().mkpath(m_folder + "/export"));
}

void FrameAnalysisMatrixTest::cleanupTestCase()
{
    // The handler captures this, so it is removed before the window goes and the test object ends.
    TesselControl::setSuppressedModalHandler({});
    m_frame.reset();
}

void FrameAnalysisMatrixTest::rectangleBlocks_data()
{
    QTest::addColumn<QString>("example");
    // Offline container pictures convert greys, camera pictures carry a
    // temperature map: both kinds, a large and a small frame.
    QTest::newRow("Boiler, offline 640 x 480") << QStringLiteral("Boiler.jpg");
    QTest::newRow("Breaker panel, offline 320 x 240") << QStringLiteral("Breaker_panel.jpg");
    QTest::newRow("Roof, camera 640 x 480") << QStringLiteral("Roof.jpg");
    QTest::newRow("Chimney, camera 320 x 240") << QStringLiteral("Chimney.jpg");
}

void FrameAnalysisMatrixTest::rectangleBlocks()
{
    QFETCH(QString, example);
    const QString path = m_folder + QLatin1Char('/') + example;
    // QFile::copy does not overwrite, so a picture left by an earlier run would make the copy
    // fail.
    QFile::remove(path);
    QVERIFY(QFile::copy(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/ExamplePic/") + example, path));
    // A copy takes over the permissions of its source, which may be read-only.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    m_frame->switchToTab(QStringLiteral("FILE_ANALYSIS"));
    ThumbnailWidget *strip = area()->thumbnailWidget();
    // The wait below looks for a count of exactly 1, which only tells of the new picture if the
    // strip starts empty.
    while (strip->count() > 0)
        strip->removeItem(strip->itemAt(0));
    analysisTab::dropFile(area(), path);
    QTRY_VERIFY_WITH_TIMEOUT(strip->count() == 1 && strip->currentItem() && analysisTab::currentPicture(area())
                                 && area()->workWidget()->infraredDiagram()->scene()->pictureItem(),
                             10000);
    IRTakedMaterial *picture = analysisTab::currentPicture(area());

    // One more rectangle, drawn with the mouse over an odd stretch.
    QVERIFY(analysisTab::drawRule(area(), m_frame->analysisWindow()->toolBar(), 7,
                                  {analysisTab::pictureAt(area(), 0.13, 0.21), analysisTab::pictureAt(area(), 0.58, 0.87)}));

    // Exported from the file menu through the export dialog.
    TabWindow *tab = qobject_cast<TabWindow *>(m_frame->findTabWindow(QStringLiteral("FILE_ANALYSIS")));
    QVERIFY(tab);
    QAction *exportMatrix = tab->getAction<TabWindow::FileMenu>(19);
    QVERIFY(exportMatrix && exportMatrix->isEnabled());
    // "Boiler.jpg" gives "Boiler matrix", a different CSV for each row.
    m_matrixName = QFileInfo(example).completeBaseName() + QStringLiteral(" matrix");
    exportMatrix->trigger();
    QTRY_VERIFY2(messageText().startsWith(WorkAreaWidget::tr("ExportSuccessful")), qPrintable(messageText()));
    QFile csv(m_folder + "/export/" + m_matrixName + ".csv");
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csv.readAll().split('\n');

    // The whole-picture matrix: after the global block's five parameter and
    // four statistics lines and their two empty lines.
    const FrameGeometry geometry = picture->getFrameGeometry();
    const int width = geometry.word(10), height = geometry.word(11);
    const int global = lines.indexOf(WorkAreaWidget::tr("Global").toLocal8Bit());
    QVERIFY(global > 0);
    // The Global line itself counts among the eleven (5 + 4 + 2): with it at index 20, the values
    // start at index 31.
    const int first = global + 11;
    QVERIFY(first + height < lines.size());
    QList<QList<QByteArray>> whole;
    for (int row = 0; row < height; ++row) {
        QList<QByteArray> values = lines.at(first + row).split(',');
        // Each value is followed by a comma, so "a,b," splits into a, b and an empty last part,
        // which is taken off before the values are counted.
        QCOMPARE(values.takeLast(), QByteArray());
        QCOMPARE(values.size(), width);
        whole << values;
    }

    int rectangles = 0;
    for (const auto &entry : picture->rules()) {
        Rule *rule = entry.second;
        // Entry 0 and rules of other kinds have no rectangle to cut out of the whole matrix.
        if (entry.first == 0 || rule->type() != Rule::Rectangle)
            continue;
        ++rectangles;
        RuleResult result;
        rule->getResult(result);
        const QByteArray name = QByteArray(result.name.c_str());
        const RuleSettings settings = rule->getSettings();
        // The rectangle's pixels, both corners included.
        auto pixel = [](std::int32_t perMille, int size) { return int(std::floor(perMille / 1000.0 * size)); };
        // Points 0 and 2 are opposite corners; min and max make the result independent of the
        // direction the rectangle was drawn in.
        const int left = std::min(pixel(settings.points[0].x, width), pixel(settings.points[2].x, width));
        const int right = std::max(pixel(settings.points[0].x, width), pixel(settings.points[2].x, width));
        const int top = std::min(pixel(settings.points[0].y, height), pixel(settings.points[2].y, height));
        const int bottom = std::max(pixel(settings.points[0].y, height), pixel(settings.points[2].y, height));
        // indexOf compares entire lines, so a longer name that begins the same way does not match.
        const int start = lines.indexOf(name + ',');
        // Also catches a name that was not found, where start is -1.
        QVERIFY2(start > first + height, name.constData());
        // Name, empty line, three parameter lines, empty line, four
        // statistics lines: then the values.
        const int block = start + 10;
        // The fourth statistics line ends the header; if it is not here, the layout has shifted
        // and the values would be read from the wrong lines.
        QVERIFY2(lines.at(block - 1) == ",,", name.constData());
        for (int row = 0; row <= bottom - top; ++row) {
            // value() gives an empty line past the end of the file, so a block cut short fails the
            // count check below with its message instead of asserting in at().
            QList<QByteArray> values = lines.value(block + row).split(',');
            const QString where = QStringLiteral("%1 row %2 of %3").arg(QString::fromLatin1(name)).arg(row).arg(bottom - top + 1);
            QVERIFY2(values.takeLast().isEmpty(), qPrintable(where));
            QVERIFY2(values.size() == right - left + 1,
                     qPrintable(where + QStringLiteral(": %1 values, %2 wanted").arg(values.size()).arg(right - left + 1)));
            for (int column = 0; column < values.size(); ++column) {
                // Compared as text, so the number format must agree too. With left 83 and top 100,
                // row 2, column 5 of the block is column 88 of row 102 in the picture.
                const QByteArray &expected = whole.at(top + row).at(left + column);
                QVERIFY2(values.at(column) == expected,
                         qPrintable(where + QStringLiteral(", column %1: %2, the picture has %3 at (%4, %5)")
                                                .arg(column)
                                                .arg(QString::fromLatin1(values.at(column)), QString::fromLatin1(expected))
                                                .arg(left + column)
                                                .arg(top + row)));
            }
        }
        // The block ends after its last row.
        QCOMPARE(lines.value(block + bottom - top + 1), QByteArray());
        // Past the end of the file value() is empty as well, so the last block needs no empty
        // lines after it.
        QCOMPARE(lines.value(block + bottom - top + 2), QByteArray());
    }
    // Without a rectangle the loop above would check nothing and still pass.
    QVERIFY(rectangles >= 1);

    // The close action is triggered with the card selected, and picture is not used after this
    // point.
    strip->currentItem()->setSelected(true);
    tab->getAction<TabWindow::FileMenu>(26)->trigger();
    QTRY_COMPARE(strip->count(), 0);
}

int main(int argc, char *argv[])
{
    return runInFreshHome(argc, argv, [](const QString &folder, int count, char **values) {
        FrameAnalysisMatrixTest test(folder);
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_frame_analysis_matrix.moc"
