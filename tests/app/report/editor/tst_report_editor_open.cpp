/*
 * Drives the report editor inside a real main window: it opens reports from pictures and checks
 * the resulting pages, selection, the question about unsaved edits, export and template saving.
 * The window, the report collection and the fixture files are built once in initTestCase and
 * shared by the cases, so cleanup quits any report still open and clears what a case left behind.
 * A typical case sets the template choice, opens pictures, waits for the pages to be generated and
 * then acts on them. Dialogs are answered by a handler that must be installed before the action
 * that raises them, and a log records which ones came up.
 */
#include "../../frame/FrameTestApp.h"
#include "ReportEditorFixtures.h"
#include "tests/app/control/takedMaterial/IrPictureFixtures.h"
#include "tests/app/control/takedMaterial/TakedTestFiles.h"

#include "app/TServer.h"
#include "app/control/collection/CollectionManager.h"
#include "app/control/collection/TakedCollection.h"
#include "app/frame/EditorMainFrame.h"
#include "app/report/editor/ConfigUiContentWidget.h"
#include "app/report/editor/EntryView.h"
#include "app/report/editor/ExportDocumentDialog.h"
#include "app/report/editor/ExportReportWidget.h"
#include "app/report/editor/ProgressWidget.h"
#include "app/report/editor/ReportEditView.h"
#include "app/report/editor/ReportTemplateMgr.h"
#include "app/report/editor/SaveAsTemplateDialog.h"
#include "app/report/editor/ToolBarWidget.h"
#include "app/report/model/AppendixPageEntryItem.h"
#include "app/report/model/ContentPageEntryItem.h"
#include "app/report/model/CoverEntryItem.h"
#include "app/report/model/EntryContainer.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/ReportScene.h"
#include "app/report/model/SummaryPageEntryItem.h"
#include "app/report/model/TempResTableItem.h"
#include "app/report/output/ReportGenerator.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/CNomalMessage.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/settings/AccessibilitySetting.h"
#include "senv/svc/util/FileReplacement.h"

#include <QAction>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QMenu>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QPointer>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

using Ovrana::ContentPageItemObj;
using Ovrana::EntryContainer;
using Ovrana::EntryItem;
using Ovrana::ExportReportWidget;
using Ovrana::ReportTemplateInfo;
using Ovrana::TakedCollection;

namespace {

// The same string is the stem of the template's .dat file and the title looked up in the template
// model, so both uses must change together.
const QString FixtureTemplate = QStringLiteral("Fixture Radiometric");
// A rule-result table under the main picture: an export fills it.
const QString LinkedTemplate = QStringLiteral("Fixture Linked");

// Serializes a page that has the radiometric cell in row 0 and the table in row 1. The cell is
// both inserted and named as the main one, since the table and the page each refer to it on their
// own.
QByteArray linkedTemplate()
{
    Ovrana::ContentPageItemObj page;
    // Leaves nothing on the page but the two cells inserted below, whatever a new page starts
    // with.
    page.clearCells();
    auto *radiometric = new Ovrana::RadiometricCellItem(32, 9);
    page.insertCell(radiometric, -1, 0);
    page.setMainRadiometricCell(radiometric);
    auto *table = new Ovrana::TempResTableItem;
    page.insertCell(table, -1, 1);
    table->setLinkedPic(radiometric);
    return reportEditorFixtures::templateBytes(page, reportEditorFixtures::UserKind);
}

// Selects which of the editor's three opening functions a data row calls. The value travels
// through the test table as an int and is turned back into a call by the switch in
// refusedOpeningsReturnFalse.
enum Road { ByPath, ByMaterialId, ByTakedId };

// A label that is not found gives a text instead of a null access, so the comparison in the
// calling case fails with a readable value.
QString labelText(const ExportReportWidget &editor, const char *name)
{
    auto *label = editor.findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<missing>");
}

// Reduces the container to its type numbers in container order, which lets a case compare the
// whole layout of a report in one step.
QList<int> entryTypes(EntryContainer *container)
{
    QList<int> types;
    for (EntryItem *entry : container->entryItems())
        types << entry->type();
    return types;
}

// Runs events until the export has begun (`running`) or ended, and not one
// event further: what the editor leaves for later is still to come. The
// export starts once its pages were looked over, between events.
bool exportReaches(Ovrana::ReportGenerator *generator, bool running)
{
    // If the state is already reached, its signal may be past, and a loop started now would wait
    // for the full time limit.
    if (generator->isRunning() != running) {
        // The loop is the receiver of both the signal and the timer, so once it is destroyed
        // neither can fire into a wait that is over.
        QEventLoop loop;
        if (running)
            QObject::connect(generator, &Ovrana::ReportGenerator::signalBeginGenerateReport, &loop, &QEventLoop::quit);
        else
            QObject::connect(generator, &Ovrana::ReportGenerator::signalEndGenerateReport, &loop, &QEventLoop::quit);
        // Ends the wait after 60 seconds if the signal does not come.
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // The loop may have been ended by the timer, so the result is read from the generator again
    // and a timeout gives false.
    return generator->isRunning() == running;
}

// Null means either that there is no entry or that its page is of another class, for example a
// cover. Cases therefore verify the pointer before they use it where the page type is in question.
ContentPageItemObj *contentPageAt(EntryContainer *container, int index)
{
    EntryItem *entry = container->entryAt(index);
    return entry ? qobject_cast<ContentPageItemObj *>(entry->page()) : nullptr;
}

} // namespace

class ReportEditorOpenTest : public QObject
{
    Q_OBJECT

public:
    explicit ReportEditorOpenTest(const QString &folder)
        : m_folder(folder)
    {
    }

private slots:
    // Qt Test runs these slots in the order of declaration. initTestCase comes once before the
    // rest, cleanup follows each case and each data row, and a slot ending in _data fills the
    // table for the case of the same name.
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void refusedOpeningsReturnFalse_data();
    void refusedOpeningsReturnFalse();
    void missingCollectionManagerReturnsFalse();
    void askEachTimeOffOpensWithoutDialog();
    void askEachTimeRunsTheChooser_data();
    void askEachTimeRunsTheChooser();
    void pagesComeInReportOrder();
    void noCoverSummaryOrAppendix();
    void plainJpegGetsLargeCommonPage();
    void largeCommonChoiceForEveryPicture();
    void templateBytesOutliveTheStore();
    void selectionEnablesPerPageType_data();
    void selectionEnablesPerPageType();
    void leavingAfterCellMoveAsks();
    void leavingUneditedAsksNothing();
    void leavingAfterViewAndExportAsksNothing();
    void closingTheWindowAsksAboutEdits_data();
    void closingTheWindowAsksAboutEdits();
    void closingDuringExport_data();
    void closingDuringExport();
    void readOnlyTargetIsRefused();
    void savedTemplateMessageGoesWithTheWindow();

private:
    // Reached through the window, so this and container() may be used only between initTestCase
    // and cleanupTestCase.
    ExportReportWidget *editor() const { return m_frame->exportReportWidget(); }
    EntryContainer *container() const { return editor()->entryContainer(); }
    // Tells tab mode from report mode. It asks isHidden() and not isVisible(), so the answer is
    // the tabs' own state and stays right while the main window is closed, which the closing cases
    // depend on.
    bool tabsShown() const { return !m_frame->findChild<QTabWidget *>(QStringLiteral("MainTab"))->isHidden(); }
    QString picture(int index) const { return m_pictures.at(index); }
    void choose(const QString &cover, const QString &templateTitle, bool summary, bool appendix);
    // Opens by paths and waits until every page is built.
    bool openAndGenerate(const QStringList &paths);
    bool waitForGeneration();
    std::vector<int> reportTakedIds() const;
    // A new logo on the current page, through the unit tool bar.
    void addLogoUnit();
    void showFrameAgain();
    // Clicks the tool bar's export button; the export dialog is answered
    // with `name` typed into its name field, `folder` as its folder and the
    // format that gives the name `suffix`. Other dialogs go to `otherwise`.
    void clickExport(const QString &folder, const QString &name, const QString &suffix,
                     std::function<void(QDialog *)> otherwise);

    QString m_folder;
    // Paths of site0.jpg to site2.jpg, in the order in which the cases expect their content pages.
    QStringList m_pictures;
    QString m_jpeg;
    // Belongs to the collection manager and is not deleted here. Its ids follow the open report:
    // one for each picture while it is open, none after quitting.
    TakedCollection *m_report = nullptr;
    // One window for the whole run. Cases close it and show it again instead of building a new
    // one.
    std::unique_ptr<Ovrana::EditorMainFrame> m_frame;
};

// The order matters: templates and the stored choice are written first, then the managers are
// created, then the window. The wait at the end can find the fixture title only because its file
// was on disk before.
void ReportEditorOpenTest::initTestCase()
{
    for (int i = 0; i < 3; ++i) {
        const QString path = QDir(m_folder).filePath(QStringLiteral("site%1.jpg").arg(i));
        QVERIFY(irFixtures::writeCameraFile(path.toStdString()));
        m_pictures << path;
    }
    // Not a camera file, so its page comes out without a radiometric cell, as
    // plainJpegGetsLargeCommonPage checks.
    m_jpeg = QDir(m_folder).filePath(QStringLiteral("plain.photo.jpg"));
    QVERIFY(writeTestFile(m_jpeg, plainTestJpeg()));
    QVERIFY(reportEditorFixtures::writeTemplate(FixtureTemplate + QStringLiteral(".dat"),
                                                reportEditorFixtures::radiometricTemplate()));
    QVERIFY(reportEditorFixtures::writeTemplate(LinkedTemplate + QStringLiteral(".dat"), linkedTemplate()));
    QVERIFY(reportEditorFixtures::writeTemplate(QStringLiteral("LargeCommon.dat"),
                                                reportEditorFixtures::largeCommonTemplate()));

    // Stores a choice that does not ask each time, so that an opening raises the chooser only in
    // the case that turns the question on.
    ReportTemplateInfo stored;
    stored.templateName = FixtureTemplate;
    stored.setAskEachTime(false);
    Ovrana::AccessibilitySetting().setReportTemplate(stored);

    Ovrana::TServer *server = Ovrana::TServer::instance();
    QVERIFY(server);
    QVERIFY(server->createManagers());
    Ovrana::CollectionManager *manager = Ovrana::findCollectionManager();
    QVERIFY(manager);
    // Without a library database only the collections of opened pictures.
    if (!manager->getReportCollection())
        QVERIFY(manager->createTakedCollections(0, 0));
    // Fetched again after the block above, because the collection may only just have been created.
    m_report = manager->getReportCollection();
    QVERIFY(m_report);

    m_frame = std::make_unique<Ovrana::EditorMainFrame>();
    m_frame->init();
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    // The editor finishes its setup through events after show(), so readiness is polled and not
    // read once.
    QTRY_VERIFY_WITH_TIMEOUT(editor()->isInitialized(), 10000);
    // Template files are read in the background.
    QTRY_VERIFY_WITH_TIMEOUT(editor()->templateModel()
                                 && !editor()->templateModel()->findItems(FixtureTemplate).isEmpty(),
                             10000);
}

// Runs after failed cases too, so it can find any state. The window is shown first, then an open
// report is quit, then handler and log are reset, and the checks come last: a failing check
// returns at once and must not skip the resets.
void ReportEditorOpenTest::cleanup()
{
    // A case that failed with the window closed leaves it to the next one
    // shown again.
    if (!m_frame->isVisible())
        showFrameAgain();
    if (!tabsShown()) {
        // Confirming the question about unsaved edits lets the report go, so a case that ended
        // with an edited report does not block the next one.
        TesselControl::setSuppressedModalHandler([](QDialog *shown) {
            if (auto *tip = qobject_cast<TesselControl::CModalTipDialog *>(shown))
                tip->GetConfirmBtn()->click();
        });
        editor()->onQuitReportExportWidget();
    }
    // Handlers set by the cases capture local variables by reference. Those are gone once the case
    // has returned, so no later dialog may reach such a handler.
    TesselControl::setSuppressedModalHandler({});
    // Cases compare the size of the log with exact numbers and need it to start empty.
    TesselControl::clearModalLog();
    QVERIFY(tabsShown());
    QCOMPARE(container()->count(), 0);
    QVERIFY(m_report->takedIds().empty());
}

void ReportEditorOpenTest::cleanupTestCase()
{
    m_frame.reset();
}

// Starts from the editor's present choice, so fields not named here keep their values. The cover
// is given by its key and turned into its title, while the template is given by its title
// directly. With "None", false and false a report has content pages only, one for each picture.
void ReportEditorOpenTest::choose(const QString &cover, const QString &templateTitle, bool summary, bool appendix)
{
    ReportTemplateInfo choice = editor()->templateChoice();
    choice.setCoverName(Ovrana::ReportTemplateMgr::builtinTitle(cover));
    choice.templateName = templateTitle;
    choice.setWithSummary(summary);
    choice.setWithAppendix(appendix);
    // Keeps the chooser from coming up on the next opening.
    choice.setAskEachTime(false);
    editor()->setTemplateChoice(choice);
}

// Waits in two steps because the pages are built after the opening call has returned. Without the
// first step, a progress widget that is still hidden would look like a finished generation.
bool ReportEditorOpenTest::waitForGeneration()
{
    Ovrana::ProgressWidget *progress = nullptr;
    // The pointer is read again on each poll, since the editor may have no progress widget yet,
    // and the last value is kept for the second wait.
    QTest::qWaitFor([&] { return (progress = editor()->progressWidget()) && progress->isVisible(); }, 10000);
    // Hidden again once the last page step ran.
    return progress && QTest::qWaitFor([&] { return progress->isHidden(); }, 20000);
}

bool ReportEditorOpenTest::openAndGenerate(const QStringList &paths)
{
    // A refused opening returns false right away, without waiting for pages that will not come.
    return editor()->openReportForMaterials(paths) && waitForGeneration();
}

std::vector<int> ReportEditorOpenTest::reportTakedIds() const
{
    return m_report->takedIds();
}

void ReportEditorOpenTest::refusedOpeningsReturnFalse_data()
{
    QTest::addColumn<int>("road");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("tabMode");

    // An empty list changes nothing; a failed add leaves report mode on.
    QTest::newRow("no paths") << int(ByPath) << 0 << true;
    QTest::newRow("no material ids") << int(ByMaterialId) << 0 << true;
    QTest::newRow("no taked ids") << int(ByTakedId) << 0 << true;
    QTest::newRow("257 paths") << int(ByPath) << 257 << false;
    QTest::newRow("257 taked ids") << int(ByTakedId) << 257 << false;
    // A count of 1 makes the loop in the test produce the single id 900000.
    QTest::newRow("taked id without picture") << int(ByTakedId) << 1 << false;
}

void ReportEditorOpenTest::refusedOpeningsReturnFalse()
{
    QFETCH(int, road);
    QFETCH(int, count);
    QFETCH(bool, tabMode);

    QStringList paths;
    QList<int> ids;
    // Builds names none0.jpg, none1.jpg and so on, which initTestCase does not write, and ids from
    // 900000 upwards. A count of 0 leaves both lists empty.
    for (int i = 0; i < count; ++i) {
        paths << QDir(m_folder).filePath(QStringLiteral("none%1.jpg").arg(i));
        ids << 900000 + i;
    }
    // Starts as true, so the check below passes only if the call really returned false.
    bool opened = true;
    switch (road) {
    case ByPath:
        opened = editor()->openReportForMaterials(paths);
        break;
    case ByMaterialId:
        opened = editor()->openReportForMaterialIds(ids);
        break;
    default:
        opened = editor()->openReportForTakedMaterials(ids);
        break;
    }
    QVERIFY(!opened);
    QCOMPARE(tabsShown(), tabMode);
    QCOMPARE(container()->count(), 0);
    // There may be no progress widget yet if no report was generated before. Both no widget and a
    // hidden one mean that no pages are being built.
    QVERIFY(!editor()->progressWidget() || editor()->progressWidget()->isHidden());
}

void ReportEditorOpenTest::missingCollectionManagerReturnsFalse()
{
    Ovrana::CollectionManager *manager = Ovrana::findCollectionManager();
    const QString name = manager->objectName();
    // The manager is found by its object name, so a changed name makes it unavailable without
    // destroying an object that the other cases share.
    manager->setObjectName(QStringLiteral("HiddenForTest"));
    const bool opened = editor()->openReportForMaterials({picture(0)});
    // Restored before the check, because a failing check returns at once and would leave the later
    // cases without a manager.
    manager->setObjectName(name);
    QVERIFY(!opened);
    QVERIFY(m_report->takedIds().empty());
}

void ReportEditorOpenTest::askEachTimeOffOpensWithoutDialog()
{
    choose(QStringLiteral("None"), FixtureTemplate, false, false);
    QVERIFY(editor()->openReportForMaterials({picture(0)}));
    // Report mode at once, before any page exists.
    QVERIFY(!tabsShown());
    QVERIFY(editor()->isVisible());
    // The log also records dialogs that a handler answers, so an empty log shows that none was
    // raised.
    QVERIFY(TesselControl::modalLog().isEmpty());
    QVERIFY(waitForGeneration());
    QCOMPARE(container()->count(), 1);
}

void ReportEditorOpenTest::askEachTimeRunsTheChooser_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("opened");

    QTest::newRow("confirmed") << "confirmBtn" << true;
    QTest::newRow("cancelled") << "cancelBtn" << false;
}

void ReportEditorOpenTest::askEachTimeRunsTheChooser()
{
    QFETCH(QString, button);
    QFETCH(bool, opened);

    choose(QStringLiteral("None"), FixtureTemplate, false, false);
    // choose() switches asking off, so the flag is set on a copy of the resulting choice and
    // handed back to the editor.
    ReportTemplateInfo asking = editor()->templateChoice();
    asking.setAskEachTime(true);
    editor()->setTemplateChoice(asking);
    bool tabsWhileAsked = false;
    TesselControl::setSuppressedModalHandler([&](QDialog *shown) {
        // Sampled while the dialog is up. After the opening call has returned, the confirmed row
        // is already in report mode and the moment is past.
        tabsWhileAsked = tabsShown();
        if (auto *answer = shown->findChild<QPushButton *>(button))
            answer->click();
    });
    QCOMPARE(editor()->openReportForMaterials({picture(0)}), opened);
    TesselControl::setSuppressedModalHandler({});

    const QList<TesselControl::ModalLogEntry> log = TesselControl::modalLog();
    QCOMPARE(log.size(), 1);
    QCOMPARE(log.first().className, QStringLiteral("Ovrana::ChooseTemplateDialog"));
    // Report mode starts only once the choice is confirmed.
    QVERIFY(tabsWhileAsked);
    // Confirmed, the tabs are hidden and the editor takes their place. Cancelled, the tabs stay
    // and no picture has entered the collection.
    QCOMPARE(tabsShown(), !opened);
    if (opened) {
        QVERIFY(waitForGeneration());
        QCOMPARE(container()->count(), 1);
        QCOMPARE(editor()->templateChoice().templateName, FixtureTemplate);
    } else {
        QVERIFY(m_report->takedIds().empty());
    }
    // The choice lives in the shared editor, so asking is switched off again for the cases that
    // follow.
    asking.setAskEachTime(false);
    editor()->setTemplateChoice(asking);
}

void ReportEditorOpenTest::pagesComeInReportOrder()
{
    const ReportTemplateInfo defaults;
    choose(defaults.cover, FixtureTemplate, true, true);
    // Takes the progress total once, at the first finished page, while the generation is still
    // running. The value -1 marks that nothing was read yet.
    int totalSeen = -1;
    const QMetaObject::Connection watch
        = connect(editor(), &ExportReportWidget::signalPageGenerateFinished, this, [&](bool) {
              if (totalSeen < 0)
                  totalSeen = editor()->progressWidget()->total();
          });
    const bool opened = openAndGenerate({picture(0), picture(1), picture(2)});
    // The connected lambda writes to a local variable, and its context object, the test, outlives
    // this function. It is cut before the next check, which may return early.
    disconnect(watch);
    QVERIFY(opened);

    // One cover, one summary, three content pages and one appendix make 6.
    QCOMPARE(totalSeen, 6);
    QCOMPARE(entryTypes(container()),
             (QList<int>{Ovrana::CoverEntryItem::Type, Ovrana::SummaryPageEntryItem::Type,
                         Ovrana::ContentPageEntryItem::Type, Ovrana::ContentPageEntryItem::Type,
                         Ovrana::ContentPageEntryItem::Type, Ovrana::AppendixPageEntryItem::Type}));
    const std::vector<int> ids = reportTakedIds();
    QCOMPARE(ids.size(), std::size_t(3));
    for (int i = 0; i < 3; ++i) {
        // Cover and summary take the entries 0 and 1, so picture i has entry 2 + i and its id is
        // at place i of the collection.
        ContentPageItemObj *page = contentPageAt(container(), 2 + i);
        QVERIFY(page);
        QCOMPARE(page->mainPictureId(), ids[std::size_t(i)]);
        QCOMPARE(page->templateName(), FixtureTemplate);
        // The entry is named after the picture's file up to the first dot.
        QCOMPARE(container()->entryAt(2 + i)->caption(), QStringLiteral("site%1").arg(i));
    }

    // The cover is selected and shown at the end.
    EntryItem *cover = container()->entryAt(0);
    QCOMPARE(container()->selectedEntries(), QList<EntryItem *>{cover});
    QCOMPARE(editor()->currentEntry(), cover);
    QCOMPARE(editor()->reportScene()->page(), cover->page());
    // The label counts from 1, so entry 0 shows as "1". A "0" stands for no selection.
    QCOMPARE(labelText(*editor(), "pCurIndex"), QStringLiteral("1"));
    QCOMPARE(labelText(*editor(), "pTotalNum"), QStringLiteral("6"));
    QCOMPARE(editor()->entryView()->viewportUpdateMode(), QGraphicsView::MinimalViewportUpdate);
    // Building the pages and selecting the cover must not count as edits.
    QVERIFY(!editor()->hasUnsavedChanges());
}

void ReportEditorOpenTest::noCoverSummaryOrAppendix()
{
    choose(QStringLiteral("None"), FixtureTemplate, false, false);
    // A page that was made adds 1 and one that failed adds 100, so two good pages give 2, while
    // one failure among two gives 101 and cannot pass for success.
    int steps = 0;
    const QMetaObject::Connection watch = connect(editor(), &ExportReportWidget::signalPageGenerateFinished, this,
                                                  [&](bool made) { steps += made ? 1 : 100; });
    const bool opened = openAndGenerate({picture(0), picture(1)});
    disconnect(watch);
    QVERIFY(opened);
    QCOMPARE(steps, 2);
    QCOMPARE(entryTypes(container()),
             (QList<int>{Ovrana::ContentPageEntryItem::Type, Ovrana::ContentPageEntryItem::Type}));
    // A content page first: nothing is selected.
    QVERIFY(container()->selectedEntries().isEmpty());
    QVERIFY(!editor()->currentPage());
    QCOMPARE(labelText(*editor(), "pCurIndex"), QStringLiteral("0"));
}

// Opens a camera picture and a plain one together. The first page must have a radiometric cell and
// no picture cell, the second one the reverse.
void ReportEditorOpenTest::plainJpegGetsLargeCommonPage()
{
    choose(QStringLiteral("None"), FixtureTemplate, false, false);
    QVERIFY(openAndGenerate({picture(0), m_jpeg}));
    QCOMPARE(container()->count(), 2);
    const std::vector<int> ids = reportTakedIds();

    ContentPageItemObj *camera = contentPageAt(container(), 0);
    QVERIFY(camera->mainRadiometricCell());
    QVERIFY(camera->cellsOfType(Ovrana::ReportItemType::Picture).isEmpty());

    ContentPageItemObj *plain = contentPageAt(container(), 1);
    QVERIFY(plain);
    QVERIFY(!plain->mainRadiometricCell());
    // The page carries the name of the chosen template although its cells are those for a common
    // picture.
    QCOMPARE(plain->templateName(), FixtureTemplate);
    QCOMPARE(plain->mainPictureId(), ids[1]);
    const QList<Ovrana::ReportCellItem *> cells = plain->cellsOfType(Ovrana::ReportItemType::Picture);
    QCOMPARE(cells.size(), 1);
    // The cast is sound because the list holds only cells of the type Picture, and its size was
    // checked before the first one is taken.
    QCOMPARE(static_cast<Ovrana::PictureUnitItem *>(cells.first())->picturePath(), m_jpeg);
    // The caption is a fixed translated text here and not "plain", which the file name would give.
    QCOMPARE(container()->entryAt(1)->caption(), ExportReportWidget::tr("ThereIsNoHeatcOvjWepmcj"));
}

void ReportEditorOpenTest::largeCommonChoiceForEveryPicture()
{
    const QString largeCommon = Ovrana::ReportTemplateMgr::builtinTitle(QStringLiteral("LargeCommon"));
    // initTestCase waited only for the fixture template, and the files are read in the background,
    // so this title needs a wait of its own.
    QTRY_VERIFY_WITH_TIMEOUT(!editor()->templateModel()->findItems(largeCommon).isEmpty(), 10000);
    choose(QStringLiteral("None"), largeCommon, false, false);
    QVERIFY(openAndGenerate({picture(0), picture(1)}));
    const std::vector<int> ids = reportTakedIds();
    for (int i = 0; i < 2; ++i) {
        ContentPageItemObj *page = contentPageAt(container(), i);
        QVERIFY(page);
        QCOMPARE(page->mainPictureId(), ids[std::size_t(i)]);
        const QList<Ovrana::ReportCellItem *> cells = page->cellsOfType(Ovrana::ReportItemType::Picture);
        // A radiometric picture is also shown through a picture cell here, and that cell must
        // point to the picture's own file.
        QVERIFY(!cells.isEmpty());
        QCOMPARE(static_cast<Ovrana::PictureUnitItem *>(cells.first())->picturePath(), picture(i));
    }
}

void ReportEditorOpenTest::templateBytesOutliveTheStore()
{
    // The template is renamed after the first page: the second one is still
    // built from the bytes the generation started with.
    choose(QStringLiteral("None"), FixtureTemplate, false, false);
    const QString renamed = FixtureTemplate + QStringLiteral(" renamed");
    const QMetaObject::Connection watch
        = connect(editor(), &ExportReportWidget::signalPageGenerateFinished, this,
                  [&](bool) { editor()->renameTemplate(FixtureTemplate, renamed); });
    const bool opened = openAndGenerate({picture(0), picture(1)});
    disconnect(watch);
    // Gives the shared template its old name back before the first check, so that a failure here
    // does not take the template away from the later cases.
    editor()->renameTemplate(renamed, FixtureTemplate);
    QVERIFY(opened);
    QCOMPARE(container()->count(), 2);
    for (int i = 0; i < 2; ++i)
        QVERIFY(contentPageAt(container(), i)->mainRadiometricCell());
}

// The index is the entry's place in a report made from one picture with every page kind on: cover
// 0, summary 1, content 2, appendix 3.
void ReportEditorOpenTest::selectionEnablesPerPageType_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("content");

    QTest::newRow("cover") << 0 << false;
    QTest::newRow("summary") << 1 << false;
    QTest::newRow("content") << 2 << true;
    QTest::newRow("appendix") << 3 << false;
}

void ReportEditorOpenTest::selectionEnablesPerPageType()
{
    QFETCH(int, index);
    QFETCH(bool, content);

    const ReportTemplateInfo defaults;
    choose(defaults.cover, FixtureTemplate, true, true);
    QVERIFY(openAndGenerate({picture(0)}));
    QCOMPARE(container()->count(), 4);
    // Start from another page so that the selection really changes.
    EntryItem *other = container()->entryAt(index == 2 ? 0 : 2);
    // For index 2 the start is the cover, for the other rows the content page. Selecting an entry
    // that is already selected might change nothing and prove nothing.
    container()->selectEntry(other, true);

    EntryItem *entry = container()->entryAt(index);
    container()->selectEntry(entry, true);
    QCOMPARE(editor()->currentEntry(), entry);
    QCOMPARE(editor()->currentPage(), entry->page());
    QCOMPARE(editor()->reportScene()->page(), entry->page());
    QCOMPARE(labelText(*editor(), "pCurIndex"), QString::number(index + 1));
    QVERIFY(editor()->configContainer()->isHidden());
    auto *replace = editor()->findChild<QPushButton *>(QStringLiteral("pChangeTemplateBtn"));
    QVERIFY(replace);
    // Only a content page is built from a template that can be replaced, so the button follows the
    // page type.
    QCOMPARE(replace->isEnabled(), content);

    const QList<QAction *> units = editor()->unitActions();
    if (units.isEmpty())
        QSKIP("the unit tool bar is not built in this tree");
    for (QAction *action : units)
        QCOMPARE(action->isEnabled(), content);
    // Export concerns the whole report and is available on each page type, while deleting a cell
    // makes sense only where cells can be edited.
    QVERIFY(editor()->exportAction()->isEnabled());
    QCOMPARE(editor()->deleteCellAction()->isEnabled(), content);
}

void ReportEditorOpenTest::leavingAfterCellMoveAsks()
{
    choose(QStringLiteral("None"), FixtureTemplate, false, false);
    QVERIFY(openAndGenerate({picture(0)}));
    container()->selectEntry(container()->entryAt(0), true);
    ContentPageItemObj *page = contentPageAt(container(), 0);
    QVERIFY(page);
    QVERIFY(!editor()->hasUnsavedChanges());

    // The text cell goes from row 0 to row 1.
    Ovrana::ReportCellItem *text = page->cellAt(0, 1);
    QVERIFY(text);
    // The cell is taken out before it goes back in at row 1. The edit is made on the page object
    // and not through the editor's controls, so this also shows that changes in the model itself
    // are noticed.
    QVERIFY(page->takeCell(text));
    QVERIFY(page->insertCell(text, -1, 1));
    QVERIFY(editor()->hasUnsavedChanges());

    TesselControl::setSuppressedModalHandler([](QDialog *shown) {
        if (auto *tip = qobject_cast<TesselControl::CModalTipDialog *>(shown))
            tip->GetCancelBtn()->click();
    });
    // The handler answers the question during this call, so the log and the editor's state can be
    // checked as soon as it returns.
    editor()->onQuitReportExportWidget();
    const QList<TesselControl::ModalLogEntry> log = TesselControl::modalLog();
    QCOMPARE(log.size(), 1);
    QCOMPARE(log.first().contentTitle, ExportReportWidget::tr("Caution"));
    QCOMPARE(log.first().text, ExportReportWidget::tr("UnsavedDataWillBeLosvfxLfsck"));
    // "No" keeps the editor and its page.
    QVERIFY(!tabsShown());
    QCOMPARE(container()->count(), 1);
    QCOMPARE(editor()->currentPage(), page);
    QCOMPARE(m_report->takedIds().size(), std::size_t(1));
}

void ReportEditorOpenTest::leavingUneditedAsksNothing()
{
    // The appendix adds a second entry, so the loop below really moves from one page to another.
    choose(QStringLiteral("None"), FixtureTemplate, false, true);
    QVERIFY(openAndGenerate({picture(0)}));
    // Looking at pages is no edit.
    for (int i = container()->count() - 1; i >= 0; --i)
        container()->selectEntry(container()->entryAt(i), true);
    editor()->onQuitReportExportWidget();
    QVERIFY(TesselControl::modalLog().isEmpty());
    QVERIFY(tabsShown());
    QCOMPARE(container()->count(), 0);
    QCOMPARE(labelText(*editor(), "pTotalNum"), QStringLiteral("0"));
    QCOMPARE(labelText(*editor(), "pCurIndex"), QStringLiteral("0"));
    QVERIFY(!editor()->reportScene()->page());
    QVERIFY(m_report->takedIds().empty());
}

// Makes the edit that other cases need. A content page must be selected first, because the unit
// actions are disabled on the other page types. The logo is taken to be the last unit action.
void ReportEditorOpenTest::addLogoUnit()
{
    QAction *logo = editor()->unitActions().last();
    for (QToolButton *button : editor()->toolBarWidget()->findChildren<QToolButton *>()) {
        // Only a button on the screen can take a simulated click. The action is matched by
        // identity, so neither text nor icon matters.
        if (button->defaultAction() == logo && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    // Folded into the tool bar's overflow menu.
    logo->trigger();
}

// A failed check here marks the running case as failed but returns only from this helper, and the
// caller goes on.
void ReportEditorOpenTest::showFrameAgain()
{
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
}

// Looking at every page and exporting the report is no edit: leaving asks
// nothing. An edit after the export still asks.
void ReportEditorOpenTest::leavingAfterViewAndExportAsksNothing()
{
    choose(QStringLiteral("Default"), FixtureTemplate, true, true);
    QVERIFY(openAndGenerate({picture(0), picture(1), picture(2)}));
    for (int i = 0; i < container()->count(); ++i)
        container()->selectEntry(container()->entryAt(i), true);
    QVERIFY(!editor()->hasUnsavedChanges());

    QTemporaryDir target;
    QVERIFY(target.isValid());
    // The export runs on after the action's trigger has returned. The handler sets this when the
    // tip titled as succeeded comes up, and the wait below polls it.
    bool exported = false;
    TesselControl::setSuppressedModalHandler([&](QDialog *shown) {
        if (auto *dialog = qobject_cast<Ovrana::ExportDocumentDialog *>(shown)) {
            dialog->findChild<QLineEdit *>(QStringLiteral("pDocNameLineEdit"))->setText(QStringLiteral("viewed"));
            dialog->findChild<QLineEdit *>(QStringLiteral("pFilePathLineEdit"))->setText(target.path());
            dialog->GetConfirmBtn()->click();
            return;
        }
        if (auto *tip = qobject_cast<TesselControl::CModalTipDialog *>(shown)) {
            // Keeps an earlier success, so a later tip with another title does not reset the flag.
            exported = exported || tip->contentTitle() == ExportReportWidget::tr("Succeeded");
            tip->GetConfirmBtn()->click();
        }
    });
    editor()->exportAction()->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(exported, 30000);
    // The format is left at the dialog's preset, so either kind of file is accepted.
    QVERIFY(QFileInfo(target.filePath(QStringLiteral("viewed.odt"))).size() > 0
            || QFileInfo(target.filePath(QStringLiteral("viewed.pdf"))).size() > 0);
    // Drops the dialogs of the export, so that the count of 1 below is the question asked on
    // quitting.
    TesselControl::clearModalLog();

    QVERIFY(!editor()->hasUnsavedChanges());
    // Cover and summary first: the first content page.
    container()->selectEntry(container()->entryAt(2), true);
    addLogoUnit();
    QVERIFY(editor()->hasUnsavedChanges());
    TesselControl::setSuppressedModalHandler([](QDialog *shown) {
        if (auto *tip = qobject_cast<TesselControl::CModalTipDialog *>(shown))
            tip->GetCancelBtn()->click();
    });
    editor()->quitAction()->trigger();
    QCOMPARE(TesselControl::modalLog().size(), 1);
    QCOMPARE(TesselControl::modalLog().first().text, ExportReportWidget::tr("UnsavedDataWillBeLosvfxLfsck"));
    QVERIFY(!tabsShown());
}

void ReportEditorOpenTest::closingTheWindowAsksAboutEdits_data()
{
    QTest::addColumn<bool>("closeButton"); // else the window system's close
    QTest::addColumn<bool>("edited");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("closes");

    QTest::newRow("close button, edited, no") << true << true << false << false;
    QTest::newRow("close button, edited, yes") << true << true << true << true;
    QTest::newRow("system close, edited, no") << false << true << false << false;
    QTest::newRow("system close, edited, yes") << false << true << true << true;
    // Nothing is asked without an edit, so the answer in the third column has no effect in this
    // row.
    QTest::newRow("close button, unedited") << true << false << true << true;
}

// The title bar's close button and the window system's close ask about an
// edited report as the editor's Quit does.
void ReportEditorOpenTest::closingTheWindowAsksAboutEdits()
{
    QFETCH(bool, closeButton);
    QFETCH(bool, edited);
    QFETCH(bool, yes);
    QFETCH(bool, closes);

    choose(QStringLiteral("None"), FixtureTemplate, false, false);
    QVERIFY(openAndGenerate({picture(0)}));
    container()->selectEntry(container()->entryAt(0), true);
    if (edited)
        addLogoUnit();
    QCOMPARE(editor()->hasUnsavedChanges(), edited);

    // Confirming means leaving without the edits, cancelling means staying.
    TesselControl::setSuppressedModalHandler([yes](QDialog *shown) {
        if (auto *tip = qobject_cast<TesselControl::CModalTipDialog *>(shown))
            (yes ? tip->GetConfirmBtn() : tip->GetCancelBtn())->click();
    });
    if (closeButton)
        QTest::mouseClick(m_frame->findChild<QPushButton *>(QStringLiteral("pCloseWinBtn")), Qt::LeftButton);
    else
        m_frame->close();

    const QList<TesselControl::ModalLogEntry> log = TesselControl::modalLog();
    QCOMPARE(log.size(), edited ? 1 : 0);
    if (edited) {
        QCOMPARE(log.first().contentTitle, ExportReportWidget::tr("Caution"));
        QCOMPARE(log.first().text, ExportReportWidget::tr("UnsavedDataWillBeLosvfxLfsck"));
    }
    QCOMPARE(m_frame->isVisible(), !closes);
    // Declined: the report is as it was.
    QVERIFY(!tabsShown());
    // Checked in the rows that close as well: closing hides the window but keeps the report open
    // in it, and cleanup quits that report afterwards.
    QCOMPARE(container()->count(), 1);
    if (closes)
        showFrameAgain();
}

// Installs the handler and clicks, but does not wait for the export, which starts later from the
// event loop. The handler holds copies of the arguments because it stays in place after the
// return. Whatever `otherwise` captures by reference must live until the handler is replaced.
void ReportEditorOpenTest::clickExport(const QString &folder, const QString &name, const QString &suffix,
                                       std::function<void(QDialog *)> otherwise)
{
    TesselControl::setSuppressedModalHandler([folder, name, suffix, otherwise](QDialog *shown) {
        auto *dialog = qobject_cast<Ovrana::ExportDocumentDialog *>(shown);
        if (!dialog) {
            otherwise(shown);
            return;
        }
        auto *nameEdit = dialog->findChild<QLineEdit *>(QStringLiteral("pDocNameLineEdit"));
        // The field may already hold a suggested name, and the typed one has to replace it instead
        // of being added to it.
        nameEdit->selectAll();
        QTest::keyClicks(nameEdit, name);
        dialog->findChild<QLineEdit *>(QStringLiteral("pFilePathLineEdit"))->setText(folder);
        auto *formats = dialog->findChild<QComboBox *>(QStringLiteral("pFormatComboBox"));
        // Formats are found by the suffix stored with each item, for example ".pdf", so neither
        // their order nor their shown text matters.
        for (int row = 0; row < formats->count(); ++row) {
            if (formats->itemData(row, Qt::UserRole + 1).toString() == suffix)
                formats->setCurrentIndex(row);
        }
        QTest::mouseClick(dialog->GetConfirmBtn(), Qt::LeftButton);
    });
    auto *exportButton = editor()->toolBarWidget()->findChild<QAbstractButton *>(QStringLiteral("m_pExportBtn"));
    QVERIFY(exportButton && exportButton->isEnabled());
    QTest::mouseClick(exportButton, Qt::LeftButton);
}

void ReportEditorOpenTest::closingDuringExport_data()
{
    QTest::addColumn<bool>("quit");        // the title bar's Quit, else its close button
    QTest::addColumn<bool>("edited");      // a unit added before the export
    QTest::addColumn<bool>("endsAsked");   // the export ends while the question is open
    QTest::addColumn<bool>("yes");         // the answer to the question
    QTest::addColumn<bool>("pdf");

    // The columns are quit, edited, endsAsked, yes and pdf. Without an edit no question comes, so
    // in the first three rows the answer has no effect, and endsAsked is set only in edited rows.
    QTest::newRow("exported only, pdf") << false << false << false << true << true;
    QTest::newRow("exported only, odt") << false << false << false << true << false;
    QTest::newRow("exported only, quit") << true << false << false << true << true;
    QTest::newRow("edited, yes at once") << false << true << false << true << true;
    QTest::newRow("edited, yes once written") << false << true << true << true << true;
    QTest::newRow("edited, no once written") << false << true << true << false << false;
}

// Closing the window while a report is exported: answered at once, never
// held until the export ends. An export is no edit, so nothing is asked for
// a report that was only exported; for an edited one the question stands
// alone, the export's result waits until it is answered. A closed window
// leaves the file that lay under the name whole, or the export complete.
void ReportEditorOpenTest::closingDuringExport()
{
    QFETCH(bool, quit);
    QFETCH(bool, edited);
    QFETCH(bool, endsAsked);
    QFETCH(bool, yes);
    QFETCH(bool, pdf);

    choose(QStringLiteral("Default"), LinkedTemplate, true, true);
    QVERIFY(openAndGenerate({picture(0), picture(1), picture(2)}));
    if (edited) {
        // Entry 2 is the first content page after cover and summary, where the unit actions are
        // enabled.
        container()->selectEntry(container()->entryAt(2), true);
        addLogoUnit();
    }
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString target = folder.filePath(pdf ? QStringLiteral("site.pdf") : QStringLiteral("site.odt"));
    // A known content under the target name lets the end of the case tell by the bytes whether the
    // export replaced the file.
    const QByteArray earlier("the report exported last week");
    {
        // The inner scope closes the file, so its content is written out before the export meets
        // it.
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(earlier) == earlier.size());
    }
    Ovrana::ReportGenerator *generator = editor()->reportGenerator();
    // The tips run while the question was open.
    QStringList shownWhileAsked;
    // Three kinds of tips arrive here: the question about replacing the existing file, which is
    // confirmed; the question about unsaved edits, which gets the row's answer; and any other,
    // taken as the export's result and closed.
    clickExport(folder.path(), QStringLiteral("site"), pdf ? QStringLiteral(".pdf") : QStringLiteral(".odt"),
                [&](QDialog *shown) {
        auto *tip = qobject_cast<TesselControl::CModalTipDialog *>(shown);
        QVERIFY(tip);
        if (tip->contentText() == Ovrana::FileReplacement::questionText({target})) {
            tip->GetConfirmBtn()->click();
            return;
        }
        if (tip->contentText() != ExportReportWidget::tr("UnsavedDataWillBeLosvfxLfsck")) {
            tip->GetConfirmBtn()->click(); // the export's result
            return;
        }
        // Entries added to the log from this point on came up while the question was still open,
        // and there must be none.
        const int before = TesselControl::modalLog().size();
        // Answered as soon as the file is written.
        if (endsAsked)
            QVERIFY(exportReaches(generator, false));
        for (int i = before; i < TesselControl::modalLog().size(); ++i)
            shownWhileAsked << TesselControl::modalLog().at(i).contentTitle;
        (yes ? tip->GetConfirmBtn() : tip->GetCancelBtn())->click();
    });
    // The window has to be closed while the export is running, so the case first waits for its
    // start.
    QVERIFY(exportReaches(generator, true));
    // Removes the export dialog and the replacement question, leaving the log to what happens from
    // the closing on.
    TesselControl::clearModalLog();

    if (quit) {
        // The title bar's file menu, as the editor hands it over.
        auto *files = m_frame->findChild<QPushButton *>(QStringLiteral("FilesBtn"));
        QVERIFY(files && files->menu());
        QAction *quitAction = nullptr;
        // Looks for the very action object the editor owns, not for one with the same text, so the
        // menu must really pass on the editor's Quit.
        for (QAction *action : files->menu()->actions())
            quitAction = action == editor()->quitAction() ? action : quitAction;
        QVERIFY(quitAction);
        quitAction->trigger();
    } else {
        QTest::mouseClick(m_frame->findChild<QPushButton *>(QStringLiteral("pCloseWinBtn")), Qt::LeftButton);
    }
    // The user leaves unless there are edits and the answer is no. Of the six rows only the last
    // one stays.
    const bool goes = !edited || yes;
    // Answered at once: the export did not hold the click up.
    QCOMPARE(m_frame->isVisible(), quit || !goes);
    // Quit brings the tabs back and keeps the window. The close button hides the window and leaves
    // it in report mode. In "exported only, quit" both values are true, in "exported only, pdf"
    // both are false.
    QCOMPARE(tabsShown(), quit && goes);
    // Holds in each row: the export was either cancelled by leaving or had ended while the
    // question was open.
    QVERIFY(!generator->isRunning());
    QVERIFY2(shownWhileAsked.isEmpty(), qPrintable(shownWhileAsked.join(QLatin1Char(','))));

    // Nothing of the export is left to come: no other tip, no stray file.
    QTest::qWait(1500);
    QStringList shown;
    for (const TesselControl::ModalLogEntry &entry : TesselControl::modalLog())
        shown << entry.text;
    // The texts in the order they must appear. Unedited rows expect none, "edited, yes once
    // written" expects the question alone, and "edited, no once written" expects the question and
    // then the result that was held back.
    QStringList expected;
    if (edited)
        expected << ExportReportWidget::tr("UnsavedDataWillBeLosvfxLfsck");
    if (!goes)
        expected << ExportReportWidget::tr("ExportSuccessful ");
    QCOMPARE(shown, expected);
    // Hidden files are listed too, so a leftover partial file would show up. The list is polled,
    // since such a file may take a while to be removed.
    QTRY_COMPARE_WITH_TIMEOUT(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                              QStringList{QFileInfo(target).fileName()}, 20000);
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // If the export ended during the question, the file must be the new one: a PDF starts with
    // "%PDF", and an ODT is a zip archive that starts with "PK". Otherwise the export was cut
    // short and the earlier bytes must be untouched.
    if (endsAsked)
        QVERIFY2(bytes.startsWith(pdf ? "%PDF" : "PK"), bytes.left(16).constData());
    else
        QCOMPARE(bytes, earlier);

    // An export is no edit, also once it has ended or was cancelled.
    QCOMPARE(editor()->hasUnsavedChanges(), edited && !quit);
    if (!m_frame->isVisible())
        showFrameAgain();
}

// A read-only file under the typed name: the dialog says so, stays open,
// and nothing is exported over the file.
void ReportEditorOpenTest::readOnlyTargetIsRefused()
{
    choose(QStringLiteral("None"), FixtureTemplate, false, false);
    QVERIFY(openAndGenerate({picture(0)}));
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString target = folder.filePath(QStringLiteral("site.pdf"));
    const QByteArray earlier("signed off last spring");
    {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(earlier) == earlier.size());
    }
    // Takes the write permission away from the owner too, which makes the name refused instead of
    // leading to the question about replacing it.
    QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));

    QStringList asked;
    clickExport(folder.path(), QStringLiteral("site"), QStringLiteral(".pdf"), [&asked](QDialog *shown) {
        auto *tip = qobject_cast<TesselControl::CModalTipDialog *>(shown);
        QVERIFY(tip);
        asked << tip->contentText();
        // A notice has nothing to decide, so it offers one button. isVisibleTo() works even if the
        // tip itself is not on the screen.
        QVERIFY(!tip->GetCancelBtn()->isVisibleTo(tip));
        tip->GetConfirmBtn()->click();
    });

    // The notice names the file.
    QCOMPARE(asked, QStringList{Ovrana::FileReplacement::readOnlyText(target)});
    QVERIFY(asked.first().contains(QStringLiteral("site.pdf")));
    QVERIFY(!editor()->reportGenerator()->isRunning());
    QVERIFY(!editor()->progressWidget()->isVisible());
    // Makes the file writable again, because on some systems a read-only file cannot be deleted
    // with its temporary folder.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), earlier);
    // No partial or hidden file may lie beside the target, which shows that no output was begun.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("site.pdf")});
}

// "Template saved" is a message inside the main window: when the window
// closes, nothing of the program is left on the screen and its event loop
// ends.
void ReportEditorOpenTest::savedTemplateMessageGoesWithTheWindow()
{
    choose(QStringLiteral("None"), FixtureTemplate, false, false);
    QVERIFY(openAndGenerate({picture(0)}));
    container()->selectEntry(container()->entryAt(0), true);

    // A name taken is refused: a new name for every save.
    int saves = 0;
    TesselControl::setSuppressedModalHandler([&saves](QDialog *shown) {
        if (auto *save = qobject_cast<Ovrana::SaveAsTemplateDialog *>(shown)) {
            // Counts up before use, so the two saves are named "Kept 1" and "Kept 2".
            const QString name = QStringLiteral("Kept %1").arg(++saves);
            save->findChild<QLineEdit *>(QStringLiteral("templateNameEdt"))->setText(name);
            save->GetConfirmBtn()->click();
        }
    });
    auto *saveAsTemplate = editor()->findChild<QAction *>(QStringLiteral("pSaveTemplateItem"));
    QVERIFY(saveAsTemplate);
    saveAsTemplate->trigger();

    // Becomes null when the message is deleted, which is how the wait further down sees that it
    // went away by itself.
    QPointer<TesselControl::CNomalMessage> message;
    for (auto *shown : m_frame->findChildren<TesselControl::CNomalMessage *>()) {
        if (shown->isVisible() && shown->msgText() == ExportReportWidget::tr("TemplateSavedSuccessfully"))
            message = shown;
    }
    QVERIFY(message);
    // Being a child widget and not a window of its own, the message cannot stay on the screen
    // after the main window has closed.
    QVERIFY(!message->isWindow());
    QCOMPARE(message->window(), static_cast<QWidget *>(m_frame.get()));
    // The message's rectangle in the window's coordinates, so that the check covers all of it and
    // not just its corner.
    const QRect inFrame(message->mapTo(m_frame.get(), QPoint(0, 0)), message->size());
    QVERIFY(m_frame->rect().contains(inFrame));
    // It goes by itself.
    QTRY_VERIFY_WITH_TIMEOUT(!message, 10000);

    // Shown again, then the window is closed under the program's own loop.
    saveAsTemplate->trigger();
    // Makes sure that the second save went through the dialog as well, and so under a new name.
    QCOMPARE(saves, 2);
    bool shownAgain = false;
    for (auto *shown : m_frame->findChildren<TesselControl::CNomalMessage *>())
        shownAgain = shownAgain || shown->isVisible();
    QVERIFY(shownAgain);
    bool stillRunning = false;
    // A zero timer fires only when events are processed, so the click happens inside the loop
    // started by exec() below.
    QTimer::singleShot(0, m_frame.get(), [this] {
        QTest::mouseClick(m_frame->findChild<QPushButton *>(QStringLiteral("pCloseWinBtn")), Qt::LeftButton);
    });
    // If closing the window does not end the loop, this stops it after 10 seconds with the exit
    // code 3, and the case fails instead of hanging.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, this, [&stillRunning] {
        stillRunning = true;
        QCoreApplication::exit(3);
    });
    guard.start(10000);
    // Returns 0 when the loop ends because the last window was closed.
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!stillRunning);
    for (QWidget *top : QApplication::topLevelWidgets())
        QVERIFY2(!top->isVisible(), qPrintable(top->metaObject()->className()));
    showFrameAgain();
}

int main(int argc, char *argv[])
{
    // A home of its own per run: the templates an earlier run saved would
    // fill the list to its limit, and a save would be refused.
    return runInEmptyHome(argc, argv, [](const QString &folder, int count, char **values) {
        // Created inside the callback, because the folder for the pictures is known only there.
        ReportEditorOpenTest test(folder);
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_report_editor_open.moc"
