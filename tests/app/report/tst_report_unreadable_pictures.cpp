// A picture that cannot be read, handed to the report with a good one the
// ways a user hands pictures over: ticked in the Local Files tab and
// reported through its right-click menu, or reported from the library after
// its file was cut short behind the program's back. The report holds the
// good picture alone, and the editor names the other file with the words
// the analysis tab uses for it; the exported PDF holds what the editor holds.
#include "tests/app/ui/materialsMgmt/LibraryFrame.h"
#include "tests/app/frame/FrameTestApp.h"
#include "tests/app/report/ReportRoadFixture.h"
#include "tests/app/report/output/ReportTestEnvironment.h"

#include "app/control/material/Material.h"
#include "app/control/picfile/PictureReadCheck.h"
#include "app/model/materialInfoListModel/ListDataFilterModel.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/SummaryItem.h"
#include "app/report/model/SummaryPageItemObj.h"
#include "app/ui/MaterialTakedAnalyze/UnreadablePictures.h"
#include "app/ui/materialsMgmt/LocalFileToolBar.h"
#include "app/ui/materialsMgmt/LocalFileView.h"
#include "app/ui/materialsMgmt/viewWidget/ViewWidget.h"
#include "platform/tesselcontrol/CNomalMessage.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "platform/win/WinDiskSpace.h"
#include "senv/svc/settings/UIRecord.h"

#include <QContextMenuEvent>
#include <QFileSystemModel>
#include <QListView>
#include <QTabBar>
#include <QTabWidget>
#include <QTranslator>
#include <QtTest>

#include <memory>

using namespace Ovrana;

namespace {

// As much of the example as a copy broken off early holds.
constexpr qint64 CutLength = 95000;

bool copyExample(const QString &name, const QString &path)
{
    return QFile::copy(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/ExamplePic/") + name, path)
           && QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

bool cutShort(const QString &path)
{
    QFile file(path);
    return file.size() > CutLength && file.resize(CutLength);
}

// What the analysis tab says of the file, as it is now.
QString analysisWords(const QString &path)
{
    const PictureProblem problem = pictureProblem(path.toStdString());
    if (problem == PictureProblem::None)
        return QString();
    return UnreadablePictures::tr("CannotOpen%1%2").arg(QFileInfo(path).fileName(), UnreadablePictures::reasonText(problem));
}

} // namespace

class ReportUnreadablePicturesTest : public QObject
{
    Q_OBJECT

public:
    explicit ReportUnreadablePicturesTest(QString folder)
        : m_folder(std::move(folder))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void localFilesReportNamesTheCutPicture();
    void libraryReportNamesTheCutPicture();

private:
    MaterialsMgmt *library() const { return m_frame->findChild<MaterialsMgmt *>(); }
    ExportReportWidget *editor() const { return m_frame->exportReportWidget(); }
    // The report is made: its content pages generated, nothing covering it.
    bool waitForReport() const;
    // The notices shown over the main window now.
    QStringList shownNotices() const;
    // The report holds the picture named `kept` alone, in its page and its
    // summary, in the editor and in the exported PDF; `gone` is nowhere.
    void reportHoldsOnly(const QString &kept, const QString &gone, const QString &pdfName);

    QString m_folder;
    QString m_localFolder;
    QTranslator m_english;
    std::unique_ptr<EditorMainFrame> m_frame;
    std::shared_ptr<reportRoad::Answers> m_answers = std::make_shared<reportRoad::Answers>();
};

void ReportUnreadablePicturesTest::initTestCase()
{
    const QString libraryFolder = m_folder + QStringLiteral("/library");
    QVERIFY(QDir().mkpath(libraryFolder));
    LocationsSetting().setManagePath(libraryFolder);
    winplatform::setFreeBytesAnswerForTests([](const QString &, quint64 *free) {
        *free = quint64(1) << 40;
        return true;
    });
    // A folder of the user's with a good picture and one broken off early.
    m_localFolder = m_folder + QStringLiteral("/survey");
    QVERIFY(QDir().mkpath(m_localFolder));
    QVERIFY(copyExample(QStringLiteral("Boiler.jpg"), m_localFolder + QStringLiteral("/Boiler.jpg")));
    QVERIFY(copyExample(QStringLiteral("Roof.jpg"), m_localFolder + QStringLiteral("/broken.jpg")));
    QVERIFY(cutShort(m_localFolder + QStringLiteral("/broken.jpg")));
    QVERIFY2(!analysisWords(m_localFolder + QStringLiteral("/broken.jpg")).isEmpty(), "the cut copy still reads");
    UIRecord record;
    record.setLocalPreviewPath(m_localFolder);
    record.setSelTabShowMode(true);

    m_frame = reportRoad::startExportingWindow(m_english, m_answers, m_folder + QStringLiteral("/exports"));
    QVERIFY(m_frame);
    QVERIFY(reportRoad::waitUntil([this] { return library() && library()->isInitFinished(); }));
}

void ReportUnreadablePicturesTest::cleanupTestCase()
{
    TesselControl::setSuppressedModalHandler({});
    TesselControl::setSuppressedMenuHandler({});
    winplatform::setShowInFolderRecorderForTests({});
    winplatform::setFreeBytesAnswerForTests({});
    m_frame.reset();
}

void ReportUnreadablePicturesTest::cleanup()
{
    TesselControl::setSuppressedMenuHandler({});
    reportRoad::answerDialogs(m_answers);
    for (TesselControl::CNomalMessage *notice : m_frame->findChildren<TesselControl::CNomalMessage *>())
        notice->close();
    // Back to the library, as the editor's quit button takes the user.
    if (editor()->isVisible() && editor()->quitAction())
        editor()->quitAction()->trigger();
    QVERIFY(reportRoad::waitUntil([this] { return !editor()->isVisible(); }));
    m_frame->switchToTab(QStringLiteral("MATERIAL_MGMT"));
}

bool ReportUnreadablePicturesTest::waitForReport() const
{
    ExportReportWidget *report = editor();
    return reportRoad::waitUntil(
        [report] {
            EntryContainer *pages = report->entryContainer();
            ProgressWidget *progress = report->progressWidget();
            return report->isVisible() && pages && !pages->entriesOfType(PageListItemType::ContentEntry).isEmpty()
                   && progress && !progress->isVisible();
        },
        60000);
}

QStringList ReportUnreadablePicturesTest::shownNotices() const
{
    QStringList texts;
    for (TesselControl::CNomalMessage *notice : m_frame->findChildren<TesselControl::CNomalMessage *>()) {
        if (notice->isVisible())
            texts << notice->msgText();
    }
    return texts;
}

void ReportUnreadablePicturesTest::reportHoldsOnly(const QString &kept, const QString &gone, const QString &pdfName)
{
    QStringList pages;
    QStringList summary;
    for (EntryItem *entry : editor()->entryContainer()->entryItems()) {
        if (auto *page = qobject_cast<ContentPageItemObj *>(entry->page())) {
            RadiometricCellItem *main = page->mainRadiometricCell();
            pages << (main && main->hasPicture() ? main->pictureName() : QStringLiteral("(no picture)"));
        }
        if (auto *summaryPage = qobject_cast<SummaryPageItemObj *>(entry->page())) {
            SummaryItem *table = summaryPage->summaryItem();
            for (int row = 1; row < table->rowCount(); ++row)
                summary << table->cellData(row, SummaryItem::NameColumn, TableUnitItem::FullTextRole).toString();
        }
    }
    QCOMPARE(pages, QStringList{kept});
    QCOMPARE(summary, QStringList{kept});

    if (!haveTool(QStringLiteral("pdftotext")))
        QSKIP("pdftotext is not installed (poppler-utils)");
    m_answers->pdf = true;
    m_answers->name = pdfName;
    QVERIFY(reportRoad::exportOpenReport(editor(), m_answers));
    const QString text = QString::fromUtf8(
        runTool(QStringLiteral("pdftotext"), {m_answers->folder + QLatin1Char('/') + pdfName + QStringLiteral(".pdf"),
                                              QStringLiteral("-")}));
    QVERIFY2(text.contains(QFileInfo(kept).completeBaseName()), qPrintable(text));
    QVERIFY2(!text.contains(QFileInfo(gone).completeBaseName()), qPrintable(text));
}

void ReportUnreadablePicturesTest::localFilesReportNamesTheCutPicture()
{
    const QString broken = m_localFolder + QStringLiteral("/broken.jpg");
    const QString expected = analysisWords(broken);

    // The Local Files tab, showing the survey folder.
    m_frame->switchToTab(QStringLiteral("MATERIAL_MGMT"));
    // The tab is built in free time after the start; the user clicks it once
    // it is there.
    QTabBar *tabs = library()->tabWidget->tabBar();
    QVERIFY(reportRoad::waitUntil([tabs] { return tabs->count() == 2; }));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QCOMPARE(library()->tabWidget->currentIndex(), 1);
    QVERIFY(reportRoad::waitUntil(
        [this] { return library()->localToolBar() && library()->localFileView() && library()->fileSystemModel(); }));
    LocalFileView *view = library()->localFileView();
    QVERIFY(library()->localToolBar()->openPath(m_localFolder));
    QVERIFY2(reportRoad::waitUntil([view] { return view->proxyModel()->rowCount(view->shownFolder()) == 2; }),
             "the folder's two pictures are not shown");

    // Both ticked with a click on their boxes.
    QListView *list = view->iconList();
    QVERIFY(reportRoad::waitUntil([list] { return list->isVisible(); }));
    QPoint lastBox;
    for (const QString &name : {QStringLiteral("Boiler.jpg"), QStringLiteral("broken.jpg")}) {
        const QModelIndex source = library()->fileSystemModel()->index(m_localFolder + QLatin1Char('/') + name);
        const QModelIndex index = view->proxyModel()->mapFromSource(source);
        QVERIFY2(index.isValid(), qPrintable(name));
        list->scrollTo(index);
        const QRect card = list->visualRect(index);
        lastBox = QPoint(card.right() - 14, card.top() + 16);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, lastBox);
        QVERIFY2(view->itemSelectionModel()->isSelected(index), qPrintable(name + QStringLiteral(" was not ticked")));
    }
    QCOMPARE(library()->selectedLocalFilePaths().size(), std::size_t(2));

    // The right-click menu's "Export report" on a ticked picture.
    QAction *report = library()->fileAction(MaterialsMgmt::ReportAction);
    QVERIFY(report);
    bool offered = false;
    TesselControl::setSuppressedMenuHandler([&](QMenu *menu) -> QAction * {
        offered = menu->actions().contains(report) && report->isEnabled();
        return offered ? report : nullptr;
    });
    QTest::mousePress(list->viewport(), Qt::RightButton, {}, lastBox);
    QContextMenuEvent press(QContextMenuEvent::Mouse, lastBox, list->viewport()->mapToGlobal(lastBox));
    QCoreApplication::sendEvent(list->viewport(), &press);
    QTest::mouseRelease(list->viewport(), Qt::RightButton, {}, lastBox);
    QVERIFY2(offered, "the menu did not offer the report");

    QVERIFY2(waitForReport(), "the report was not made");
    // The cut picture is named, in the analysis tab's words, over the report.
    QVERIFY2(reportRoad::waitUntil([&] { return shownNotices().join(QLatin1Char('\n')).contains(expected); }, 5000),
             qPrintable(QStringLiteral("shown: \"%1\", wanted \"%2\"")
                            .arg(shownNotices().join(QStringLiteral("\" \"")), expected)));
    reportHoldsOnly(QStringLiteral("Boiler.jpg"), QStringLiteral("broken.jpg"), QStringLiteral("local"));
}

void ReportUnreadablePicturesTest::libraryReportNamesTheCutPicture()
{
    m_frame->switchToTab(QStringLiteral("MATERIAL_MGMT"));
    QTabBar *tabs = library()->tabWidget->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    const QString imports = m_folder + QStringLiteral("/imports");
    QVERIFY(QDir().mkpath(imports));
    QVERIFY(!importExampleCopies(library(), imports, {QStringLiteral("Boiler.jpg"), QStringLiteral("Roof.jpg")}).isEmpty());
    QVERIFY2(reportRoad::waitUntil([this] { return library()->listModel()->rowCount() == 2; }, 60000),
             "the examples did not reach the library");

    // The library's copy of the roof picture is cut short behind its back.
    QString roof;
    MaterialManager *materials = findMaterialManager();
    QVERIFY(materials);
    for (int id : library()->materialView()->getAllMaterialIds()) {
        const Material *picture = materials->findMaterial(id);
        if (picture && QFileInfo(QString::fromStdString(picture->getFileDir())).fileName() == QLatin1String("Roof.jpg"))
            roof = QString::fromStdString(picture->getFileDir());
    }
    QVERIFY2(!roof.isEmpty(), "the library holds no Roof.jpg");
    // The import may still be writing its copy.
    QVERIFY(reportRoad::waitUntil([&] { return QFileInfo(roof).size() > CutLength; }, 30000));
    QVERIFY(cutShort(roof));
    const QString expected = analysisWords(roof);
    QVERIFY(!expected.isEmpty());

    // Both ticked on their cards, then "Export report".
    QVERIFY(reportRoad::waitUntil([this] {
        int shown = 0;
        for (MaterialListView *view : library()->findChildren<MaterialListView *>())
            shown += view->isVisible() && view->model() ? view->model()->rowCount() : 0;
        return shown == 2;
    }));
    for (const QString &name : {QStringLiteral("Boiler.jpg"), QStringLiteral("Roof.jpg")})
        QVERIFY2(clickPictureCheckBox(library(), name), qPrintable(name));
    QCOMPARE(int(library()->listModel()->checkedMaterialIds().size()), 2);
    QAction *report = library()->fileAction(MaterialsMgmt::ReportAction);
    QVERIFY(report && report->isEnabled());
    report->trigger();
    QVERIFY2(waitForReport(), "the report was not made");
    QVERIFY2(reportRoad::waitUntil([&] { return shownNotices().join(QLatin1Char('\n')).contains(expected); }, 5000),
             qPrintable(QStringLiteral("shown: \"%1\", wanted \"%2\"")
                            .arg(shownNotices().join(QStringLiteral("\" \"")), expected)));
    reportHoldsOnly(QStringLiteral("Boiler.jpg"), QStringLiteral("Roof.jpg"), QStringLiteral("library"));
}

int main(int argc, char *argv[])
{
    return runInFreshHome(argc, argv, [](const QString &folder, int count, char **values) {
        ReportUnreadablePicturesTest test(folder);
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_report_unreadable_pictures.moc"
