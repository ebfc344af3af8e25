// A report of pictures checked in the library, as a user makes it in the
// real main window: two radiometric examples imported with the tool bar's
// import button, their check boxes clicked in the picture view, "Export
// report" with the content template "Two thermal pictures" picked in the
// chooser. Every checked picture must be in the report, each undistorted in
// its cell, and the summary lists them; the exported PDF carries both.
#include "tests/app/ui/materialsMgmt/LibraryFrame.h"
#include "tests/app/frame/FrameTestApp.h"
#include "tests/app/report/ReportRoadFixture.h"
#include "tests/app/report/output/ReportTestEnvironment.h"

#include "app/model/materialInfoListModel/MaterialInfoListModel.h"
#include "app/report/editor/ChooseTemplateDialog.h"
#include "app/report/editor/ReportTemplateMgr.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/SummaryItem.h"
#include "app/report/model/SummaryPageItemObj.h"
#include "app/ui/materialsMgmt/MaterialsMgmt.h"
#include "app/ui/materialsMgmt/MgmtToolBar.h"
#include "app/ui/materialsMgmt/viewWidget/MaterialListView.h"
#include "platform/tesselcontrol/CIconTextPushButton.h"
#include "platform/win/WinDiskSpace.h"
#include "senv/svc/model/graphicsItem/shapeEntity/ShapeEntity.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/util/FileChooser.h"

#include <QListView>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Ovrana;

namespace {

const QStringList Examples{QStringLiteral("Boiler.jpg"), QStringLiteral("Roof.jpg")};

// The report page as the editor paints it, one pixel per page unit.
QImage pageImage(ReportPageItemObj *page)
{
    QImage image(2100, 2970, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    page->scene()->render(&painter, QRectF(image.rect()), QRectF(page->mapToScene(QPointF(0, 0)), QSizeF(2100, 2970)));
    return image;
}

// The box of what is painted over the cell's light grey ground.
QRect paintedBox(const QImage &image, const QRect &cell)
{
    QRect box;
    for (int y = cell.top() + 4; y <= cell.bottom() - 4; ++y) {
        for (int x = cell.left() + 4; x <= cell.right() - 4; ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAbs(qRed(p) - 230) > 14 || qAbs(qGreen(p) - 230) > 14 || qAbs(qBlue(p) - 230) > 14)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// The picture keeps its proportions in the cell: an empty string, else
// what is wrong.
QString distortion(const QImage &page, const QRect &cell, double ownRatio)
{
    const QRect box = paintedBox(page, cell);
    const double ratio = box.isEmpty() ? 0 : double(box.width()) / box.height();
    if (qAbs(ratio / ownRatio - 1) < 0.03)
        return QString();
    return QStringLiteral("shown %1 x %2 in a %3 x %4 cell").arg(box.width()).arg(box.height()).arg(cell.width()).arg(cell.height());
}

} // namespace

class ReportFromLibraryTest : public QObject
{
    Q_OBJECT

public:
    explicit ReportFromLibraryTest(QString folder)
        : m_folder(std::move(folder))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void checkedPicturesMakeTheReport();
    void exportedPdfCarriesBoth();

private:
    MaterialsMgmt *library() const { return m_frame->findChild<MaterialsMgmt *>(); }

    QString m_folder;
    QTranslator m_english;
    std::unique_ptr<EditorMainFrame> m_frame;
    std::shared_ptr<reportRoad::Answers> m_answers = std::make_shared<reportRoad::Answers>();
    bool m_templateClicked = false;
    QList<QPair<int, QRect>> m_thermalCells; // page number from 1, cell in page units
    bool m_reportOpen = false;
};

void ReportFromLibraryTest::initTestCase()
{
    // The library folder the user chose on the first start, on a disk with
    // room to spare.
    const QString libraryFolder = m_folder + QStringLiteral("/library");
    QVERIFY(QDir().mkpath(libraryFolder));
    LocationsSetting().setManagePath(libraryFolder);
    winplatform::setFreeBytesAnswerForTests([](const QString &, quint64 *free) {
        *free = quint64(1) << 40;
        return true;
    });
    m_frame = reportRoad::startExportingWindow(m_english, m_answers, m_folder + QStringLiteral("/exports"));
    QVERIFY(m_frame);
    QVERIFY(reportRoad::waitUntil([this] { return library() && library()->isInitFinished(); }));
    // The template is asked for each time, as on a first start.
    ReportTemplateInfo choice = m_frame->exportReportWidget()->templateChoice();
    choice.setAskEachTime(true);
    m_frame->exportReportWidget()->setTemplateChoice(choice);

    m_frame->switchToTab(QStringLiteral("MATERIAL_MGMT"));
    // The tool bar's import button, the file chooser answered with both.
    QVERIFY(!importExampleCopies(library(), m_folder, Examples).isEmpty());
    QVERIFY2(reportRoad::waitUntil([this] { return library()->listModel()->rowCount() == 2; }, 60000),
             "the examples did not reach the library");
}

void ReportFromLibraryTest::cleanupTestCase()
{
    TesselControl::setSuppressedModalHandler({});
    winplatform::setShowInFolderRecorderForTests({});
    winplatform::setFreeBytesAnswerForTests({});
    m_frame.reset();
}

void ReportFromLibraryTest::checkedPicturesMakeTheReport()
{
    // Radiometric pictures are read after their rows appear.
    QVERIFY(reportRoad::waitUntil([this] {
        int shown = 0;
        for (MaterialListView *view : library()->findChildren<MaterialListView *>())
            shown += view->isVisible() && view->model() ? view->model()->rowCount() : 0;
        return shown == 2;
    }));
    for (const QString &name : Examples)
        QVERIFY2(clickPictureCheckBox(library(), name), qPrintable(name));
    QCOMPARE(int(library()->listModel()->checkedMaterialIds().size()), 2);

    // The template chooser: the user clicks "Two thermal pictures".
    const QString wanted = ReportTemplateMgr::builtinTitle(QStringLiteral("DoubleRadiometric"));
    const std::function<void(QDialog *)> answer = reportRoad::dialogAnswerer(m_answers);
    TesselControl::setSuppressedModalHandler([this, wanted, answer](QDialog *dialog) {
        auto *list = qobject_cast<ChooseTemplateDialog *>(dialog)
                         ? dialog->findChild<QListView *>(QStringLiteral("contentListview"))
                         : nullptr;
        for (int row = 0; list && row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            if (index.data().toString() != wanted)
                continue;
            // Laid out as on the screen the dialog would be shown on.
            list->doItemsLayout();
            list->scrollTo(index);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
            m_templateClicked = list->selectionModel()->isSelected(index);
        }
        answer(dialog);
    });
    QAction *report = library()->fileAction(MaterialsMgmt::ReportAction);
    QVERIFY(report && report->isEnabled());
    report->trigger();
    QVERIFY2(m_templateClicked, "the template chooser's list did not take the click on the template");

    ExportReportWidget *editor = m_frame->exportReportWidget();
    QVERIFY2(reportRoad::waitForPages(editor, 5), "the report did not get cover, summary, two content pages, appendix");
    QCOMPARE(editor->templateChoice().templateName, wanted);

    // Each checked picture has a content page of its own, shown whole.
    QStringList shown;
    for (EntryItem *entry : editor->entryContainer()->entryItems()) {
        auto *page = qobject_cast<ContentPageItemObj *>(entry->page());
        if (!page)
            continue;
        QCOMPARE(page->templateName(), wanted);
        RadiometricCellItem *main = page->mainRadiometricCell();
        QVERIFY(main && main->hasPicture());
        shown << main->pictureName().section(QLatin1Char('.'), 0, 0);
        editor->entryContainer()->selectEntry(entry, true);
        QPixmap picture;
        QVERIFY(reportRoad::waitUntil([&] { return main->picturePixmap(picture); }));
        // Let the painters make their display copies, as the user sees them.
        reportRoad::waitUntil([] { return false; }, 300);
        const QRect cell = main->mapRectToItem(page, main->shapeEntity()->boundingRect()).toAlignedRect();
        const QString wrong = distortion(pageImage(page), cell, double(picture.width()) / picture.height());
        QVERIFY2(wrong.isEmpty(), qPrintable(main->pictureName() + QLatin1Char(' ') + wrong));
        m_thermalCells.append({editor->entryContainer()->indexOfEntry(entry) + 1, cell});
    }
    shown.sort();
    QCOMPARE(shown, (QStringList{QStringLiteral("Boiler"), QStringLiteral("Roof")}));

    // The summary lists both pictures.
    QStringList listed;
    for (EntryItem *entry : editor->entryContainer()->entryItems()) {
        if (auto *summary = qobject_cast<SummaryPageItemObj *>(entry->page())) {
            SummaryItem *table = summary->summaryItem();
            for (int row = 1; row < table->rowCount(); ++row)
                listed << table->cellData(row, SummaryItem::NameColumn, TableUnitItem::DisplayTextRole)
                              .toString()
                              .section(QLatin1Char('.'), 0, 0);
        }
    }
    listed.sort();
    QCOMPARE(listed, shown);
    m_reportOpen = true;
}

void ReportFromLibraryTest::exportedPdfCarriesBoth()
{
    if (!m_reportOpen)
        QSKIP("no report: the hand-over failed");
    for (const char *tool : {"pdftotext", "pdftoppm"}) {
        if (!haveTool(QLatin1String(tool)))
            QSKIP(qPrintable(QStringLiteral("%1 is not installed (poppler-utils)").arg(tool)));
    }
    m_answers->pdf = true;
    m_answers->name = QStringLiteral("two_thermal");
    QVERIFY(reportRoad::exportOpenReport(m_frame->exportReportWidget(), m_answers));
    const QString pdf = m_answers->folder + QStringLiteral("/two_thermal.pdf");
    const QString text = QString::fromUtf8(runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
    for (const QString &name : {QStringLiteral("Boiler"), QStringLiteral("Roof")})
        QVERIFY2(text.contains(name), qPrintable(name + QStringLiteral(" is not in the summary: ") + text));

    // Each picture on its page, at the proportions of its 640 x 480 frame.
    QCOMPARE(m_thermalCells.size(), 2);
    QTemporaryDir work;
    for (const auto &cell : qAsConst(m_thermalCells)) {
        const QString prefix = work.path() + QStringLiteral("/p%1").arg(cell.first);
        QVERIFY(!runTool(QStringLiteral("pdftoppm"),
                         {QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-f"),
                          QString::number(cell.first), QStringLiteral("-l"), QString::number(cell.first),
                          QStringLiteral("-scale-to-x"), QStringLiteral("2100"), QStringLiteral("-scale-to-y"),
                          QStringLiteral("2970"), pdf, prefix})
                     .isNull());
        const QImage page(prefix + QStringLiteral(".png"));
        QCOMPARE(page.size(), QSize(2100, 2970));
        const QString wrong = distortion(page, cell.second, 4.0 / 3.0);
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("page %1: ").arg(cell.first) + wrong));
    }
    // KORVESSA_FIDELITY_KEEP names a folder that keeps the report to look at.
    const QString keep = qEnvironmentVariable("KORVESSA_FIDELITY_KEEP");
    if (!keep.isEmpty()) {
        m_answers->pdf = false;
        QVERIFY(reportRoad::exportOpenReport(m_frame->exportReportWidget(), m_answers));
        QFile::copy(pdf, keep + QStringLiteral("/library_two_thermal.pdf"));
        QFile::copy(m_answers->folder + QStringLiteral("/two_thermal.odt"), keep + QStringLiteral("/library_two_thermal.odt"));
    }
}

int main(int argc, char *argv[])
{
    return runInFreshHome(argc, argv, [](const QString &folder, int count, char **values) {
        ReportFromLibraryTest test(folder);
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_report_from_library.moc"
