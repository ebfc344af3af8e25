// What an export leaves in the open report: a report of several pictures,
// made on the analysis tab's road, is exported as PDF and ODT twice; the
// copies the report's painters keep are the same afterwards as before, so
// repeated exports do not make the program hold more.
#include "tests/app/frame/FrameTestApp.h"
#include "tests/app/report/ReportRoadFixture.h"

#include "app/report/model/PseudoColorCellItem.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/ReportPageItemObj.h"
#include "senv/svc/model/graphicsItem/shapeEntity/PseudoColorEntity.h"

#include <QtTest>

#include <memory>

using namespace Ovrana;

namespace {

constexpr int kPictures = 3;

} // namespace

class ReportExportLeftoversTest : public QObject
{
    Q_OBJECT

public:
    explicit ReportExportLeftoversTest(QString folder)
        : m_folder(std::move(folder))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void exportsKeepNoColourBarCopies();

private:
    // The colour bars of the report's radiometric cells, and how many of
    // them keep a scaled copy of their strip.
    QList<PseudoColorEntity *> colourBars() const;
    static int barsWithCopies(const QList<PseudoColorEntity *> &bars);

    QString m_folder;
    std::unique_ptr<EditorMainFrame> m_frame;
    std::shared_ptr<reportRoad::Answers> m_answers = std::make_shared<reportRoad::Answers>();
};

void ReportExportLeftoversTest::initTestCase()
{
    m_answers->folder = m_folder + QStringLiteral("/exports");
    m_answers->openFolder = false;
    reportRoad::answerDialogs(m_answers);
    m_frame = reportRoad::startMainWindow();
    QVERIFY(m_frame);

    QStringList pictures;
    for (int i = 0; i < kPictures; ++i) {
        pictures << m_folder + QStringLiteral("/feeder_%1.jpg").arg(i);
        QVERIFY(reportRoad::writeCameraPicture(pictures.last()));
    }
    QVERIFY2(reportRoad::dropIntoAnalysis(m_frame.get(), pictures), "the dropped pictures got no cards");
    QVERIFY(reportRoad::clickReportButton(m_frame.get()));
    // Cover, summary, a content page a picture, appendix.
    QVERIFY2(reportRoad::waitForPages(m_frame->exportReportWidget(), kPictures + 3), "the report was not generated");
}

void ReportExportLeftoversTest::cleanupTestCase()
{
    TesselControl::setSuppressedModalHandler({});
    m_frame.reset();
}

QList<PseudoColorEntity *> ReportExportLeftoversTest::colourBars() const
{
    QList<PseudoColorEntity *> bars;
    EntryContainer *container = m_frame->exportReportWidget()->entryContainer();
    if (!container)
        return bars;
    for (EntryItem *entry : container->entryItems()) {
        ReportPageItemObj *page = entry->page();
        if (!page)
            continue;
        for (ReportLineItemObj *line : page->lines()) {
            for (ReportCellItem *cell : line->cells()) {
                auto *thermal = dynamic_cast<RadiometricCellItem *>(cell);
                if (thermal && thermal->isColorBarVisible() && thermal->colorBarItem())
                    bars << thermal->colorBarItem()->colorEntity();
            }
        }
    }
    return bars;
}

int ReportExportLeftoversTest::barsWithCopies(const QList<PseudoColorEntity *> &bars)
{
    int kept = 0;
    for (PseudoColorEntity *bar : bars) {
        if (!bar->scaledPixmap().isNull())
            ++kept;
    }
    return kept;
}

// Every exported picture paints its colour bar; the editor keeps a scaled
// copy only of the bars it shows. An export used to leave a copy in every
// bar of the report, for as long as the report stayed open.
void ReportExportLeftoversTest::exportsKeepNoColourBarCopies()
{
    ExportReportWidget *editor = m_frame->exportReportWidget();
    const QList<PseudoColorEntity *> bars = colourBars();
    QCOMPARE(bars.size(), kPictures);
    // Whatever the editor painted meanwhile has been painted.
    reportRoad::waitUntil([] { return false; }, 500);
    const int keptBefore = barsWithCopies(bars);
    QVERIFY2(keptBefore < kPictures, "the editor shows every bar: an export would leave nothing to see");

    for (int round = 1; round <= 2; ++round) {
        for (const bool pdf : {true, false}) {
            m_answers->pdf = pdf;
            m_answers->name = QStringLiteral("leftovers_%1").arg(round);
            QVERIFY2(reportRoad::exportOpenReport(editor, m_answers), pdf ? "the PDF export failed" : "the ODT export failed");
            QCOMPARE(colourBars(), bars);
            QCOMPARE(barsWithCopies(bars), keptBefore);
        }
    }
}

int main(int argc, char *argv[])
{
    return runInFreshHome(argc, argv, [](const QString &folder, int count, char **values) {
        ReportExportLeftoversTest test(folder);
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_report_export_leftovers.moc"
