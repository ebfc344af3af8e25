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
#include "app/report/editor/ExportReportWidget.h"
#include "app/report/editor/ProgressWidget.h"
#include "app/report/editor/ReportEditView.h"
#include "app/report/editor/ReportTemplateMgr.h"
#include "app/report/model/AppendixPageEntryItem.h"
#include "app/report/model/ContentPageEntryItem.h"
#include "app/report/model/CoverEntryItem.h"
#include "app/report/model/EntryContainer.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/ReportScene.h"
#include "app/report/model/SummaryPageEntryItem.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/settings/AccessibilitySetting.h"

#include <QAction>
#include <QMenu>
#include <QLabel>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Ovrana::ContentPageItemObj;
using Ovrana::EntryContainer;
using Ovrana::EntryItem;
using Ovrana::ExportReportWidget;
using Ovrana::ReportTemplateInfo;
using Ovrana::TakedCollection;

namespace {

const QString FixtureTemplate = QStringLiteral("Fixture Radiometric");

enum Road { ByPath, ByMaterialId, ByTakedId };

QString labelText(const ExportReportWidget &editor, const char *name)
{
    auto *label = editor.findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<missing>");
}

QList<int> entryTypes(EntryContainer *container)
{
    QList<int> types;
    for (EntryItem *entry : container->entryItems())
        types << entry->type();
    return types;
}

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
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void refusedOpeningsReturnFalse_data();
    void refusedOpeningsReturnFalse();
    void missingCollectionManagerReturnsFalse();
    void askEachTimeOffOpensWithoutDialog();
    void pagesComeInReportOrder();
    void noCoverSummaryOrAppendix();
    void plainJpegGetsLargeCommonPage();
    void largeCommonChoiceForEveryPicture();
    void templateBytesOutliveTheStore();
    void selectionEnablesPerPageType_data();
    void selectionEnablesPerPageType();
    void leavingAfterCellMoveAsks();
    void leavingUneditedAsksNothing();

private:
    ExportReportWidget *editor() const { return m_frame->exportReportWidget(); }
    EntryContainer *container() const { return editor()->entryContainer(); }
    bool tabsShown() const { return !m_frame->findChild<QTabWidget *>(QStringLiteral("MainTab"))->isHidden(); }
    QString picture(int index) const { return m_pictures.at(index); }
    void choose(const QString &cover, const QString &templateTitle, bool summary, bool appendix);
    // Opens by paths and waits until every page is built.
    bool openAndGenerate(const QStringList &paths);
    bool waitForGeneration();
    std::vector<int> reportTakedIds() const;

    QString m_folder;
    QStringList m_pictures;
    QString m_jpeg;
    TakedCollection *m_report = nullptr;
    std::unique_ptr<Ovrana::EditorMainFrame> m_frame;
};

void ReportEditorOpenTest::initTestCase()
{
    for (int i = 0; i < 3; ++i) {
        const QString path = QDir(m_folder).filePath(QStringLiteral("site%1.jpg").arg(i));
        QVERIFY(irFixtures::writeCameraFile(path.toStdString()));
        m_pictures << path;
    }
    m_jpeg = QDir(m_folder).filePath(QStringLiteral("plain.photo.jpg"));
    QVERIFY(writeTestFile(m_jpeg, plainTestJpeg()));
    QVERIFY(reportEditorFixtures::writeTemplate(FixtureTemplate + QStringLiteral(".dat"),
                                                reportEditorFixtures::radiometricTemplate()));
    QVERIFY(reportEditorFixtures::writeTemplate(QStringLiteral("LargeCommon.dat"),
                                                reportEditorFixtures::largeCommonTemplate()));

    // The home of this test keeps its settings between runs.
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
    m_report = manager->getReportCollection();
    QVERIFY(m_report);

    m_frame = std::make_unique<Ovrana::EditorMainFrame>();
    m_frame->init();
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    QTRY_VERIFY_WITH_TIMEOUT(editor()->isInitialized(), 10000);
    // Template files are read in the background.
    QTRY_VERIFY_WITH_TIMEOUT(editor()->templateModel()
                                 && !editor()->templateModel()->findItems(FixtureTemplate).isEmpty(),
                             10000);
}

void ReportEditorOpenTest::cleanup()
{
    if (!tabsShown()) {
        TesselControl::setSuppressedModalHandler([](QDialog *shown) {
            if (auto *tip = qobject_cast<TesselControl::CModalTipDialog *>(shown))
                tip->GetConfirmBtn()->click();
        });
        editor()->onQuitReportExportWidget();
    }
    TesselControl::setSuppressedModalHandler({});
    TesselControl::clearModalLog();
    QVERIFY(tabsShown());
    QCOMPARE(container()->count(), 0);
    QVERIFY(m_report->takedIds().empty());
}

void ReportEditorOpenTest::cleanupTestCase()
{
    m_frame.reset();
}

void ReportEditorOpenTest::choose(const QString &cover, const QString &templateTitle, bool summary, bool appendix)
{
    ReportTemplateInfo choice = editor()->templateChoice();
    choice.setCoverName(Ovrana::ReportTemplateMgr::builtinTitle(cover));
    choice.templateName = templateTitle;
    choice.setWithSummary(summary);
    choice.setWithAppendix(appendix);
    choice.setAskEachTime(false);
    editor()->setTemplateChoice(choice);
}

bool ReportEditorOpenTest::waitForGeneration()
{
    Ovrana::ProgressWidget *progress = nullptr;
    QTest::qWaitFor([&] { return (progress = editor()->progressWidget()) && progress->isVisible(); }, 10000);
    // Hidden again once the last page step ran.
    return progress && QTest::qWaitFor([&] { return progress->isHidden(); }, 20000);
}

bool ReportEditorOpenTest::openAndGenerate(const QStringList &paths)
{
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
    QTest::newRow("taked id without picture") << int(ByTakedId) << 1 << false;
}

void ReportEditorOpenTest::refusedOpeningsReturnFalse()
{
    QFETCH(int, road);
    QFETCH(int, count);
    QFETCH(bool, tabMode);

    QStringList paths;
    QList<int> ids;
    for (int i = 0; i < count; ++i) {
        paths << QDir(m_folder).filePath(QStringLiteral("none%1.jpg").arg(i));
        ids << 900000 + i;
    }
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
    QVERIFY(!editor()->progressWidget() || editor()->progressWidget()->isHidden());
}

void ReportEditorOpenTest::missingCollectionManagerReturnsFalse()
{
    Ovrana::CollectionManager *manager = Ovrana::findCollectionManager();
    const QString name = manager->objectName();
    manager->setObjectName(QStringLiteral("HiddenForTest"));
    const bool opened = editor()->openReportForMaterials({picture(0)});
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
    QVERIFY(TesselControl::modalLog().isEmpty());
    QVERIFY(waitForGeneration());
    QCOMPARE(container()->count(), 1);
}

void ReportEditorOpenTest::pagesComeInReportOrder()
{
    const ReportTemplateInfo defaults;
    choose(defaults.cover, FixtureTemplate, true, true);
    int totalSeen = -1;
    const QMetaObject::Connection watch
        = connect(editor(), &ExportReportWidget::signalPageGenerateFinished, this, [&](bool) {
              if (totalSeen < 0)
                  totalSeen = editor()->progressWidget()->total();
          });
    const bool opened = openAndGenerate({picture(0), picture(1), picture(2)});
    disconnect(watch);
    QVERIFY(opened);

    QCOMPARE(totalSeen, 6);
    QCOMPARE(entryTypes(container()),
             (QList<int>{Ovrana::CoverEntryItem::Type, Ovrana::SummaryPageEntryItem::Type,
                         Ovrana::ContentPageEntryItem::Type, Ovrana::ContentPageEntryItem::Type,
                         Ovrana::ContentPageEntryItem::Type, Ovrana::AppendixPageEntryItem::Type}));
    const std::vector<int> ids = reportTakedIds();
    QCOMPARE(ids.size(), std::size_t(3));
    for (int i = 0; i < 3; ++i) {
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
    QCOMPARE(labelText(*editor(), "pCurIndex"), QStringLiteral("1"));
    QCOMPARE(labelText(*editor(), "pTotalNum"), QStringLiteral("6"));
    QCOMPARE(editor()->entryView()->viewportUpdateMode(), QGraphicsView::MinimalViewportUpdate);
    QVERIFY(!editor()->hasUnsavedChanges());
}

void ReportEditorOpenTest::noCoverSummaryOrAppendix()
{
    choose(QStringLiteral("None"), FixtureTemplate, false, false);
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
    QCOMPARE(plain->templateName(), FixtureTemplate);
    QCOMPARE(plain->mainPictureId(), ids[1]);
    const QList<Ovrana::ReportCellItem *> cells = plain->cellsOfType(Ovrana::ReportItemType::Picture);
    QCOMPARE(cells.size(), 1);
    QCOMPARE(static_cast<Ovrana::PictureUnitItem *>(cells.first())->picturePath(), m_jpeg);
    QCOMPARE(container()->entryAt(1)->caption(), ExportReportWidget::tr("ThereIsNoHeatcOvjWepmcj"));
}

void ReportEditorOpenTest::largeCommonChoiceForEveryPicture()
{
    const QString largeCommon = Ovrana::ReportTemplateMgr::builtinTitle(QStringLiteral("LargeCommon"));
    QTRY_VERIFY_WITH_TIMEOUT(!editor()->templateModel()->findItems(largeCommon).isEmpty(), 10000);
    choose(QStringLiteral("None"), largeCommon, false, false);
    QVERIFY(openAndGenerate({picture(0), picture(1)}));
    const std::vector<int> ids = reportTakedIds();
    for (int i = 0; i < 2; ++i) {
        ContentPageItemObj *page = contentPageAt(container(), i);
        QVERIFY(page);
        QCOMPARE(page->mainPictureId(), ids[std::size_t(i)]);
        const QList<Ovrana::ReportCellItem *> cells = page->cellsOfType(Ovrana::ReportItemType::Picture);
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
    editor()->renameTemplate(renamed, FixtureTemplate);
    QVERIFY(opened);
    QCOMPARE(container()->count(), 2);
    for (int i = 0; i < 2; ++i)
        QVERIFY(contentPageAt(container(), i)->mainRadiometricCell());
}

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
    container()->selectEntry(other, true);

    EntryItem *entry = container()->entryAt(index);
    container()->selectEntry(entry, true);
    QCOMPARE(editor()->currentEntry(), entry);
    QCOMPARE(editor()->currentPage(), entry->page());
    QCOMPARE(editor()->reportScene()->page(), entry->page());
    QCOMPARE(labelText(*editor(), "pCurIndex"), QString::number(index + 1));
    QVERIFY(editor()->configContainer()->isHidden());

    const QList<QAction *> units = editor()->unitActions();
    if (units.isEmpty())
        QSKIP("the unit tool bar is not built in this tree");
    for (QAction *action : units)
        QCOMPARE(action->isEnabled(), content);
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
    QVERIFY(page->takeCell(text));
    QVERIFY(page->insertCell(text, -1, 1));
    QVERIFY(editor()->hasUnsavedChanges());

    TesselControl::setSuppressedModalHandler([](QDialog *shown) {
        if (auto *tip = qobject_cast<TesselControl::CModalTipDialog *>(shown))
            tip->GetCancelBtn()->click();
    });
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

int main(int argc, char *argv[])
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return 2;
    return runUnderApplication(argc, argv, QStringList{QStringLiteral("Korvessa")}, [&](int count, char **values) {
        ReportEditorOpenTest test(folder.path());
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_report_editor_open.moc"
