// A template in the user's templates folder that cannot be read (another
// program's data after a user template's kind, a copy cut short, the kind
// alone), met through the main window: a report made with it, chosen in the
// chooser or remembered, is made with the default template and holds the
// picture with its values in the editor, the PDF and the ODT, and the user
// is told by name; a content page added from it is refused and the report
// stays as it was. A user template without a thermal picture (one text
// unit) shows no picture and says so, and the pictures come back with the
// next template. The remembered template renamed in the chooser stays the
// one reports are made with; one deleted there is said to be gone, and the
// chooser keeps the remembered summary and appendix.
#include "tests/app/frame/FrameTestApp.h"
#include "tests/app/report/ReportPageClicks.h"
#include "tests/app/report/ReportRoadFixture.h"
#include "tests/app/report/output/OdtPackage.h"
#include "tests/app/report/output/ReportTestEnvironment.h"

#include "app/control/takedMaterial/Rule.h"
#include "app/control/takedMaterial/RuleResult.h"
#include "app/control/takedMaterial/TakedMaterial.h"
#include "app/report/editor/ChooseTemplateDialog.h"
#include "app/report/editor/ReportTemplateMgr.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/GlobalMeasureItem.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/SummaryItem.h"
#include "app/report/model/AppendixPageEntryItem.h"
#include "app/report/model/SummaryPageEntryItem.h"
#include "app/report/model/SummaryPageItemObj.h"
#include "app/report/model/TempResTableItem.h"
#include "app/report/model/TextUnitItem.h"
#include "tests/app/report/PageListMenu.h"
#include "platform/tesselcontrol/CNomalMessage.h"
#include "senv/svc/settings/LocationsSetting.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QGraphicsScene>
#include <QMenu>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

#include <memory>

using namespace Ovrana;

namespace {

// The picture's shooting time: 2023-11-14 22:13:20 UTC.
constexpr qint64 kShootTime = 1700000000;

// The camera picture of the fixtures, with a shooting time, so that every
// row of its report has a value of its own.
bool writeDatedPicture(const QString &path)
{
    HotPicTakedMaterialRecord record = irFixtures::cameraRecord();
    record.captureInfo.shootTime = kShootTime;
    VexoPictureRecordPtr vexo = toVexoPictureRecord(record);
    return vexo && writeZerfData(vexo.get(), path.toStdString());
}

QString editorText(const char *key)
{
    return QCoreApplication::translate("Ovrana::ExportReportWidget", key);
}

QString label(const char *key)
{
    return QCoreApplication::translate("QObject", key);
}

// The maximum, minimum and average of each rule as the picture model
// measured them, by the label the result table gives them.
QMap<QString, QString> modelReadings(TakedMaterial *picture)
{
    QMap<QString, QString> readings;
    for (Rule *rule : picture ? picture->rulesInIdOrder() : std::vector<Rule *>()) {
        RuleResult result;
        rule->getResultValues(result);
        const QString name = QString::fromStdString(rule->getSettings().name) + QLatin1Char(':');
        const auto add = [&](int kind, float value) {
            readings.insert(name + TempResTableItem::valueLabel(kind, "QObject"), QString::number(double(value), 'f', 1));
        };
        add(TempResStatEntry::Maximum, result.maxTemperature);
        add(TempResStatEntry::Minimum, result.minTemperature);
        add(TempResStatEntry::Average, result.averageTemperature);
    }
    return readings;
}

// What follows each `label` that starts a word of the text, the first word
// after it.
QStringList valuesAfter(const QString &text, const QString &label)
{
    QStringList values;
    const QRegularExpression after(QStringLiteral("(^|\\s)") + QRegularExpression::escape(label)
                                   + QStringLiteral("\\s+(\\S+)"));
    for (auto it = after.globalMatch(text); it.hasNext();)
        values << it.next().captured(2);
    return values;
}

// The kind of a user template, big-endian.
const QByteArray kUserKind = QByteArray::fromHex("0000000b");

// A user template saved from a page with one text unit.
const QString kTextOnly = QStringLiteral("TextOnly");
// Whole user templates: copies of the shipped default's page.
const QString kSurvey = QStringLiteral("Pump 7 survey");
const QString kOldSurvey = QStringLiteral("Pump 7 old survey");

QString chooserText(const char *key)
{
    return QCoreApplication::translate("Ovrana::ChooseTemplateDialog", key);
}

// What a template chooser showed when it opened.
struct ChooserState
{
    bool shown = false;
    bool summary = false;
    bool appendix = false;
    QStringList selected;
};

ChooserState chooserState(QDialog *dialog)
{
    ChooserState state;
    auto *summary = dialog->findChild<QCheckBox *>(QStringLiteral("summaryCheckBox"));
    auto *appendix = dialog->findChild<QCheckBox *>(QStringLiteral("appendixCheckBox"));
    auto *list = dialog->findChild<QListView *>(QStringLiteral("contentListview"));
    if (!summary || !appendix || !list || !list->selectionModel())
        return state;
    state.shown = true;
    state.summary = summary->isChecked();
    state.appendix = appendix->isChecked();
    for (const QModelIndex &index : list->selectionModel()->selectedIndexes())
        state.selected << index.data().toString();
    return state;
}

// In the shown chooser, a right click on the template `title` of its list
// and the menu's entry `entry` picked.
bool pickInTemplateMenu(QDialog *dialog, const QString &title, const QString &entry)
{
    auto *list = dialog->findChild<QListView *>(QStringLiteral("contentListview"));
    auto *model = list ? qobject_cast<QStandardItemModel *>(list->model()) : nullptr;
    const QList<QStandardItem *> found = model ? model->findItems(title) : QList<QStandardItem *>();
    if (found.isEmpty())
        return false;
    list->scrollTo(found.first()->index());
    const QPoint pos = list->visualRect(found.first()->index()).center();
    bool picked = false;
    TesselControl::setSuppressedMenuHandler([&](QMenu *menu) -> QAction * {
        for (QAction *action : menu->actions()) {
            if (action->text() == entry) {
                picked = true;
                return action;
            }
        }
        return nullptr;
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, list->viewport()->mapToGlobal(pos));
    QCoreApplication::sendEvent(list->viewport(), &event);
    TesselControl::setSuppressedMenuHandler({});
    return picked;
}

QByteArray textOnlyTemplate()
{
    QGraphicsScene scene;
    auto *page = new ContentPageItemObj;
    scene.addItem(page);
    auto *text = new TextUnitItem(64, 3, 1);
    if (!page->insertCell(text, -1, 0))
        return QByteArray();
    text->setText(QStringLiteral("Pump house notes"));
    return ReportTemplateMgr::templateFileBytes(page, ReportTemplateMgr::UserKind);
}

} // namespace

class ReportUnreadableTemplateTest : public QObject
{
    Q_OBJECT

public:
    explicit ReportUnreadableTemplateTest(QString folder)
        : m_folder(std::move(folder))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void reportIsMadeWithTheDefault_data();
    void reportIsMadeWithTheDefault();
    void contentPageIsRefused();
    void textOnlyTemplateKeepsThePictures_data();
    void textOnlyTemplateKeepsThePictures();
    void renamedTemplateStaysChosen();
    void deletedTemplateIsSaidToBeGone();

private:
    ExportReportWidget *editor() const { return m_frame->exportReportWidget(); }
    // Leaves the open report and the analysis cards, then makes a report
    // of a new copy of the picture with the template `title`, picked in the
    // chooser or remembered without asking.
    void openReport(const QString &title, bool askEachTime);
    // The same with the choice as the program holds it; `title` is picked
    // when the chooser is shown.
    void makeReport(const QString &title, bool askEachTime);
    // The tool bar's Change report template; `chooser` handles the chooser
    // (it may show it, use its menu and press its buttons), the road's
    // answers every other dialog.
    void openTemplateChooser(const std::function<void(QDialog *)> &chooser);
    // The new-page button's Content page, clicked in its menu.
    void clickNewContentPage();
    ContentPageItemObj *contentPage() const;
    QString exportReport(const QString &name, bool pdf);
    // The texts of the notices shown over the window.
    QStringList shownNotices() const;
    // Shows the page, as a click on it in the page list does, and reads its
    // result table once its values are in: each one the picture model
    // measured.
    void readResultValues(ContentPageItemObj *page, QStringList &values);
    // The tool bar's Change report template, `title` picked in the chooser
    // and the question confirmed; returns once the pages are rebuilt.
    void changeReportTemplate(const QString &title);
    // The page list's Replace the template on the content page, `title`
    // picked and the question confirmed.
    void replacePageTemplate(const QString &title);

    QString m_folder;
    QTranslator m_english;
    std::unique_ptr<EditorMainFrame> m_frame;
    std::shared_ptr<reportRoad::Answers> m_answers = std::make_shared<reportRoad::Answers>();
    int m_pictures = 0;
};

void ReportUnreadableTemplateTest::initTestCase()
{
    // In the templates folder before the program lists it, as a copy that
    // went wrong leaves them.
    const QString templates = LocationsSetting::reportTemplatesFolder();
    QVERIFY(QDir().mkpath(templates));
    QFile shipped(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/DefaultReportTemplate/DoubleRadioAndCommon.dat"));
    QVERIFY2(shipped.open(QIODevice::ReadOnly), qPrintable(shipped.fileName()));
    const QByteArray page = shipped.readAll().mid(4);
    QVERIFY(page.size() > 100);
    const QMap<QString, QByteArray> damaged{
        {QStringLiteral("Pump 7 foreign"), kUserKind + QByteArray::fromHex("504b0304") + QByteArray("site survey, sheet 3")},
        {QStringLiteral("Pump 7 cut"), kUserKind + page.left(page.size() * 3 / 5)},
        {QStringLiteral("Pump 7 kind alone"), kUserKind},
    };
    QMap<QString, QByteArray> files = damaged;
    files.insert(kTextOnly, textOnlyTemplate());
    files.insert(kSurvey, kUserKind + page);
    files.insert(kOldSurvey, kUserKind + page);
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QFile file(templates + it.key() + QStringLiteral(".dat"));
        QVERIFY(!it.value().isEmpty());
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(it.value()) == it.value().size());
    }

    m_frame = reportRoad::startExportingWindow(m_english, m_answers, m_folder + QStringLiteral("/exports"));
    QVERIFY(m_frame);
    QVERIFY(QDir().mkpath(m_answers->folder));
    QStandardItemModel *model = editor()->templateModel();
    for (const QString &title : files.keys())
        QTRY_VERIFY2_WITH_TIMEOUT(!model->findItems(title).isEmpty(), qPrintable(title), 20000);
}

void ReportUnreadableTemplateTest::cleanupTestCase()
{
    TesselControl::setSuppressedModalHandler({});
    winplatform::setShowInFolderRecorderForTests({});
    m_frame.reset();
}

void ReportUnreadableTemplateTest::openReport(const QString &title, bool askEachTime)
{
    // Cover, summary and appendix with the content page.
    ReportTemplateInfo choice = editor()->templateChoice();
    choice.setCoverName(ReportTemplateMgr::builtinTitle(QStringLiteral("Default")));
    choice.setWithSummary(true);
    choice.setWithAppendix(true);
    choice.setAskEachTime(askEachTime);
    choice.templateName = title;
    editor()->setTemplateChoice(choice);
    makeReport(title, askEachTime);
}

void ReportUnreadableTemplateTest::makeReport(const QString &title, bool askEachTime)
{
    if (editor()->entryContainer() && editor()->entryContainer()->count() > 0)
        editor()->onQuitReportExportWidget();
    WorkAreaWidget *area = reportRoad::workArea(m_frame.get());
    QVERIFY(area);
    QVERIFY(reportRoad::emptyStrip(area));
    for (TesselControl::CNomalMessage *notice : m_frame->findChildren<TesselControl::CNomalMessage *>())
        notice->close();

    const auto answerer = reportRoad::dialogAnswerer(m_answers);
    bool picked = false;
    TesselControl::setSuppressedModalHandler([&](QDialog *dialog) {
        picked = reportRoad::chooseTemplateIn(dialog, title) || picked;
        answerer(dialog);
    });
    const int choosersBefore = m_answers->templateDialogs;
    const QString picture = m_folder + QStringLiteral("/Pump_7_bearing_%1.jpg").arg(++m_pictures);
    QVERIFY(writeDatedPicture(picture));
    QVERIFY2(reportRoad::dropIntoAnalysis(m_frame.get(), {picture}), "the dropped picture got no card");
    QVERIFY(reportRoad::clickReportButton(m_frame.get()));
    const bool generated = reportRoad::waitForPages(editor(), 4);
    reportRoad::answerDialogs(m_answers);
    QVERIFY2(generated, "the report did not get its pages");
    QCOMPARE(m_answers->templateDialogs > choosersBefore, askEachTime);
    if (askEachTime)
        QVERIFY2(picked, qPrintable(title + QStringLiteral(" is not offered in the chooser")));
}

ContentPageItemObj *ReportUnreadableTemplateTest::contentPage() const
{
    EntryContainer *container = editor()->entryContainer();
    for (EntryItem *entry : container ? container->entryItems() : QList<EntryItem *>()) {
        if (auto *page = qobject_cast<ContentPageItemObj *>(entry->page()))
            return page;
    }
    return nullptr;
}

QString ReportUnreadableTemplateTest::exportReport(const QString &name, bool pdf)
{
    m_answers->pdf = pdf;
    m_answers->name = name;
    const bool exported = reportRoad::exportOpenReport(editor(), m_answers);
    m_answers->pdf = true;
    if (!exported)
        return QString();
    return m_answers->folder + QLatin1Char('/') + name + (pdf ? QStringLiteral(".pdf") : QStringLiteral(".odt"));
}

QStringList ReportUnreadableTemplateTest::shownNotices() const
{
    QStringList notices;
    for (TesselControl::CNomalMessage *notice : m_frame->findChildren<TesselControl::CNomalMessage *>()) {
        if (notice->isVisible())
            notices << notice->msgText();
    }
    return notices;
}

void ReportUnreadableTemplateTest::readResultValues(ContentPageItemObj *page, QStringList &values)
{
    EntryContainer *container = editor()->entryContainer();
    for (EntryItem *entry : container->entryItems()) {
        if (entry->page() == page)
            container->selectEntry(entry, true);
    }
    QTRY_COMPARE(editor()->currentPage(), page);
    RadiometricCellItem *main = page->mainRadiometricCell();
    QVERIFY(main);
    const QList<ReportCellItem *> results = page->cellsOfType(TempResTableItem::Type);
    QCOMPARE(results.size(), 1);
    auto *table = static_cast<TempResTableItem *>(results.first());
    QTRY_VERIFY_WITH_TIMEOUT(table->rowCount() > 1, 20000);
    const QMap<QString, QString> readings = modelReadings(main->takedMaterial());
    QVERIFY(!readings.isEmpty());
    const QRegularExpression number(QStringLiteral("-?\\d+\\.\\d"));
    for (int r = 0; r < table->rowCount(); ++r) {
        const QString value = table->cellData(r, 1, TableUnitItem::FullTextRole).toString();
        const QString measured = number.match(value).captured();
        QVERIFY2(readings.values().contains(measured),
                 qPrintable(table->cellData(r, 0, TableUnitItem::FullTextRole).toString() + QStringLiteral(": ") + value));
        values << measured;
    }
}

void ReportUnreadableTemplateTest::changeReportTemplate(const QString &title)
{
    const int pages = editor()->entryContainer()->count();
    const auto answerer = reportRoad::dialogAnswerer(m_answers);
    bool picked = false;
    QStringList asked;
    TesselControl::setSuppressedModalHandler([&](QDialog *dialog) {
        picked = reportRoad::chooseTemplateIn(dialog, title) || picked;
        if (auto *tip = qobject_cast<TesselControl::CModalTipDialog *>(dialog))
            asked << tip->contentText();
        answerer(dialog);
    });
    QToolButton *button = reportRoad::toolButtonWithTip(editor(), editorText("ModifyReportTemplatejDMHlrPH"));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    const bool rebuilt = reportRoad::waitForPages(editor(), pages);
    reportRoad::answerDialogs(m_answers);
    QVERIFY2(picked, qPrintable(title + QStringLiteral(" is not offered in the chooser")));
    QCOMPARE(asked, QStringList{editorText("SwitchingTheReportTergRgSXDK")});
    QVERIFY2(rebuilt, "the report's pages were not rebuilt");
}

void ReportUnreadableTemplateTest::replacePageTemplate(const QString &title)
{
    EntryContainer *container = editor()->entryContainer();
    EntryItem *shown = nullptr;
    for (EntryItem *entry : container->entryItems()) {
        if (entry->page() == contentPage())
            shown = entry;
    }
    QVERIFY(shown);
    container->selectEntry(shown, true);
    QTRY_COMPARE(editor()->currentPage(), shown->page());
    QStringList asked;
    const auto answerer = reportRoad::dialogAnswerer(m_answers);
    TesselControl::setSuppressedModalHandler([&](QDialog *dialog) {
        if (auto *tip = qobject_cast<TesselControl::CModalTipDialog *>(dialog))
            asked << tip->contentTitle();
        answerer(dialog);
    });
    QMenu *switchMenu = editor()->templateMgr()->switchMenu();
    reportRoad::pickInPageMenu(*editor(), shown, [&](QAction *action) {
        return action->text() == title && switchMenu->actions().contains(action);
    });
    reportRoad::answerDialogs(m_answers);
    QCOMPARE(asked, QStringList{editorText("TheTemplateWillBecomcKOCZYhA")});
    QCOMPARE(qobject_cast<ContentPageItemObj *>(shown->page())->templateName(), title);
}

void ReportUnreadableTemplateTest::reportIsMadeWithTheDefault_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("askEachTime");
    for (const char *title : {"Pump 7 foreign", "Pump 7 cut", "Pump 7 kind alone"}) {
        QTest::addRow("%s, chosen", title) << QString::fromLatin1(title) << true;
        QTest::addRow("%s, remembered", title) << QString::fromLatin1(title) << false;
    }
}

// The report holds the picture as the default template lays it out: its
// rules' temperatures, its thermal parameters and its summary row, in the
// editor, the PDF and the ODT; no "Unknown" row and no emissivity of 0 that
// no picture has. The user reads which template could not be read.
void ReportUnreadableTemplateTest::reportIsMadeWithTheDefault()
{
    QFETCH(QString, title);
    QFETCH(bool, askEachTime);
    openReport(title, askEachTime);
    if (QTest::currentTestFailed())
        return;

    const QString fallback = ReportTemplateMgr::builtinTitle(QStringLiteral("DoubleRadioAndCommon"));
    ContentPageItemObj *page = contentPage();
    QVERIFY(page);
    RadiometricCellItem *main = page->mainRadiometricCell();
    QVERIFY2(main && main->takedMaterial(), "the picture is not in the report");
    QCOMPARE(page->templateName(), fallback);
    // Told which template could not be read, and which one was used.
    const QString told = editorText("TheTemplate%1CouldNotBeReadTheReportUses%2").arg(title, fallback);
    QCOMPARE(shownNotices(), QStringList{told});
    QVERIFY(main->pictureName().startsWith(QStringLiteral("Pump_7_bearing_")));
    // The user's remembered choice is kept; the pages name what they hold.
    QCOMPARE(editor()->templateChoice().templateName, title);

    // The page as the user sees it once the picture's data are in: each
    // value the table prints is one the picture model measured.
    EntryContainer *container = editor()->entryContainer();
    QStringList values;
    readResultValues(page, values);
    if (QTest::currentTestFailed())
        return;
    // The picture's parameters, as the picture holds them.
    GlobalMeasureItem *global = nullptr;
    for (ReportCellItem *cell : page->cellsOfType(-1)) {
        if (auto *found = dynamic_cast<GlobalMeasureItem *>(cell))
            global = found;
    }
    QVERIFY(global);
    QStringList shown;
    for (int r = 0; r < global->rowCount(); ++r) {
        shown << global->cellData(r, 0, TableUnitItem::FullTextRole).toString() + QLatin1Char('|')
                     + global->cellData(r, 1, TableUnitItem::FullTextRole).toString();
    }
    QVERIFY2(shown.contains(label("Emissivity") + QStringLiteral("|0.95")), qPrintable(shown.join(QStringLiteral("; "))));
    SummaryPageItemObj *summary = nullptr;
    for (EntryItem *entry : container->entryItems()) {
        if (auto *found = qobject_cast<SummaryPageItemObj *>(entry->page()))
            summary = found;
    }
    QVERIFY(summary && summary->summaryItem());
    const QString date = QDateTime::fromSecsSinceEpoch(kShootTime).toString(QStringLiteral("yyyy-MM-dd"));
    QCOMPARE(summary->summaryItem()->rowCount(), 2);
    QCOMPARE(summary->summaryItem()->cellData(1, SummaryItem::DateColumn, TableUnitItem::FullTextRole).toString(), date);

    if (!haveTool(QStringLiteral("pdftotext")))
        QSKIP("pdftotext is not installed (poppler-utils)");
    const QString pdf = exportReport(QStringLiteral("unreadable_") + QString(title).replace(QLatin1Char(' '), QLatin1Char('_'))
                                         + (askEachTime ? QStringLiteral("_chosen") : QStringLiteral("_remembered")),
                                     true);
    QVERIFY2(!pdf.isEmpty(), "the PDF export failed");
    QCOMPARE(m_answers->successText, editorText("ExportSuccessful "));
    const QString text = QString::fromUtf8(runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
    QVERIFY(!text.isEmpty());
    for (const QString &value : values)
        QVERIFY2(text.contains(value), qPrintable(value + QStringLiteral(" not in the PDF:\n") + text));
    QVERIFY2(!text.contains(label("Unknown")), qPrintable(text));
    // The summary's row; the name wraps in its column after its base name.
    QVERIFY2(text.contains(QFileInfo(main->pictureName()).completeBaseName()) && text.contains(date), qPrintable(text));
    // The picture's own parameters, not a rule's ("P1:Emissivity").
    const QStringList emissivity = valuesAfter(text, label("Emissivity"));
    QVERIFY2(!emissivity.isEmpty(), qPrintable(text));
    for (const QString &value : emissivity)
        QCOMPARE(value, QStringLiteral("0.95"));
    const QStringList distance = valuesAfter(text, label("Distance"));
    QVERIFY2(!distance.isEmpty(), qPrintable(text));
    for (const QString &value : distance)
        QVERIFY2(value.startsWith(QStringLiteral("1.0")), qPrintable(value));

    // The ODT holds the same.
    const QString odt = exportReport(QFileInfo(pdf).completeBaseName(), false);
    QVERIFY2(!odt.isEmpty(), "the ODT export failed");
    const QString content = QString::fromUtf8(zipEntry(odt, QStringLiteral("content.xml")))
                                .remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    QVERIFY(!content.isEmpty());
    for (const QString &value : values)
        QVERIFY2(content.contains(value), qPrintable(value));
    const QStringList odtEmissivity = valuesAfter(content, label("Emissivity"));
    QVERIFY2(!odtEmissivity.isEmpty(), qPrintable(content.simplified()));
    for (const QString &value : odtEmissivity)
        QCOMPARE(value, QStringLiteral("0.95"));
    QVERIFY(!content.contains(label("Unknown")));
    QVERIFY(content.contains(main->pictureName()) && content.contains(date));
}

// With the template that cannot be read still the chosen one, the new-page
// button's Content page says so by name and adds nothing: every page of the
// report stays as it was.
void ReportUnreadableTemplateTest::contentPageIsRefused()
{
    const QString title = QStringLiteral("Pump 7 cut");
    openReport(title, true);
    if (QTest::currentTestFailed())
        return;
    EntryContainer *container = editor()->entryContainer();
    // The content page is shown, as after a click on it, its tables filled.
    for (EntryItem *entry : container->entryItems()) {
        if (entry->page() == contentPage())
            container->selectEntry(entry, true);
    }
    QTRY_COMPARE(editor()->currentPage(), static_cast<ReportPageItemObj *>(contentPage()));
    reportRoad::waitUntil([] { return false; }, 500);
    QList<ReportPageItemObj *> pages;
    QList<QByteArray> streams;
    for (EntryItem *entry : container->entryItems()) {
        pages << entry->page();
        streams << ReportTemplateMgr::templateFileBytes(entry->page(), ReportTemplateMgr::UserKind);
    }

    TesselControl::clearModalLog();
    clickNewContentPage();
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY(!TesselControl::modalLog().isEmpty());
    const TesselControl::ModalLogEntry said = TesselControl::modalLog().last();
    QCOMPARE(said.contentTitle, editorText("TemplateNotApplied"));
    QCOMPARE(said.text, editorText("TheTemplate%1CouldNotBeReadNoPageWasAdded").arg(title));
    QCOMPARE(container->count(), pages.size());
    for (int i = 0; i < pages.size(); ++i) {
        QCOMPARE(container->entryAt(i)->page(), pages.at(i));
        QCOMPARE(ReportTemplateMgr::templateFileBytes(pages.at(i), ReportTemplateMgr::UserKind), streams.at(i));
    }
    QCOMPARE(editor()->currentPage(), static_cast<ReportPageItemObj *>(contentPage()));
}

void ReportUnreadableTemplateTest::clickNewContentPage()
{
    QToolButton *pageButton = reportRoad::toolButtonWithTip(editor(), editorText("ANewPageVmvaKlxPBK"));
    QVERIFY(pageButton);
    bool clicked = false;
    QTimer::singleShot(300, [&clicked] {
        QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        for (QAction *entry : menu ? menu->actions() : QList<QAction *>()) {
            if (entry->text() == editorText("ContentPageCCPCRbKUtr")) {
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(entry).center());
                clicked = true;
                return;
            }
        }
        if (menu)
            menu->close();
    });
    QTest::mouseClick(pageButton, Qt::LeftButton);
    QTRY_VERIFY(clicked);
}

void ReportUnreadableTemplateTest::openTemplateChooser(const std::function<void(QDialog *)> &chooser)
{
    const auto answerer = reportRoad::dialogAnswerer(m_answers);
    int choosers = 0;
    TesselControl::setSuppressedModalHandler([&](QDialog *dialog) {
        if (!qobject_cast<ChooseTemplateDialog *>(dialog)) {
            answerer(dialog);
            return;
        }
        ++choosers;
        // Shown as the user sees it, so that its list lays out its items.
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        chooser(dialog);
        dialog->hide();
    });
    QToolButton *button = reportRoad::toolButtonWithTip(editor(), editorText("ModifyReportTemplatejDMHlrPH"));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    reportRoad::answerDialogs(m_answers);
    QCOMPARE(choosers, 1);
}

void ReportUnreadableTemplateTest::textOnlyTemplateKeepsThePictures_data()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("chosen") << "chosen";
    QTest::newRow("remembered") << "remembered";
    QTest::newRow("change report template") << "change";
    QTest::newRow("replace the template") << "replace";
}

// The user template of one text unit, chosen for a new report or applied to
// it: no page shows a picture and the user is told so by name. The pages
// keep their pictures: a shipped template brings the picture back with its
// values, in the editor and the PDF.
void ReportUnreadableTemplateTest::textOnlyTemplateKeepsThePictures()
{
    QFETCH(QString, road);
    const QString shipped = ReportTemplateMgr::builtinTitle(QStringLiteral("DoubleRadioAndCommon"));
    const bool atOpening = road == QLatin1String("chosen") || road == QLatin1String("remembered");
    const bool replace = road == QLatin1String("replace");
    openReport(atOpening ? kTextOnly : shipped, road == QLatin1String("chosen"));
    if (QTest::currentTestFailed())
        return;
    if (!atOpening) {
        QVERIFY(shownNotices().isEmpty());
        if (replace)
            replacePageTemplate(kTextOnly);
        else
            changeReportTemplate(kTextOnly);
        if (QTest::currentTestFailed())
            return;
    }
    ContentPageItemObj *page = contentPage();
    QVERIFY(page);
    QCOMPARE(page->templateName(), kTextOnly);
    QVERIFY(page->radiometricCells().isEmpty());
    const char *said = replace ? "TheTemplate%1HasNoThermalPictureCellThePictureIsKept"
                               : "TheTemplate%1HasNoThermalPictureCellThePicturesAreKept";
    QCOMPARE(shownNotices(), QStringList{editorText(said).arg(kTextOnly)});

    if (replace)
        replacePageTemplate(shipped);
    else
        changeReportTemplate(shipped);
    if (QTest::currentTestFailed())
        return;
    page = contentPage();
    QVERIFY(page);
    QCOMPARE(page->templateName(), shipped);
    RadiometricCellItem *main = page->mainRadiometricCell();
    QVERIFY2(main && main->takedMaterial(), "the picture did not come back");
    QVERIFY(main->pictureName().startsWith(QStringLiteral("Pump_7_bearing_")));
    QStringList values;
    readResultValues(page, values);
    if (QTest::currentTestFailed())
        return;

    if (!haveTool(QStringLiteral("pdftotext")))
        QSKIP("pdftotext is not installed (poppler-utils)");
    const QString pdf = exportReport(QStringLiteral("text_only_then_shipped_") + road, true);
    QVERIFY2(!pdf.isEmpty(), "the PDF export failed");
    const QString text = QString::fromUtf8(runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
    for (const QString &value : values)
        QVERIFY2(text.contains(value), qPrintable(value + QStringLiteral(" not in the PDF:\n") + text));
    QVERIFY2(text.contains(QFileInfo(main->pictureName()).completeBaseName()), qPrintable(text));
}

// The remembered user template renamed in Change report template's list,
// the chooser then cancelled: the next report is made with it under its new
// name, with its summary page and without a word, and the chooser opens on
// it with the summary and the appendix ticked.
void ReportUnreadableTemplateTest::renamedTemplateStaysChosen()
{
    openReport(kSurvey, false);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(contentPage()->templateName(), kSurvey);
    QVERIFY(shownNotices().isEmpty());

    const QString renamed = QStringLiteral("Pump 7 survey 2024");
    const QString folder = LocationsSetting::reportTemplatesFolder();
    const QByteArray bytes = fixtures::readBytes(folder + kSurvey + QStringLiteral(".dat"));
    QVERIFY(!bytes.isEmpty());
    ChooserState opened;
    bool renamedInList = false;
    openTemplateChooser([&](QDialog *dialog) {
        opened = chooserState(dialog);
        if (!pickInTemplateMenu(dialog, kSurvey, chooserText("Rename")))
            return;
        auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("templateNameEditor"));
        if (!field)
            return;
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, renamed);
        QTest::keyClick(field, Qt::Key_Return);
        renamedInList = reportRoad::waitUntil(
            [&] { return !editor()->templateModel()->findItems(renamed).isEmpty(); }, 5000);
        dialog->findChild<QPushButton *>(QStringLiteral("cancelBtn"))->click();
    });
    QVERIFY(opened.shown);
    QCOMPARE(opened.selected, QStringList{kSurvey});
    QVERIFY2(renamedInList, "the template was not renamed in the chooser's list");
    QCOMPARE(fixtures::readBytes(folder + renamed + QStringLiteral(".dat")), bytes);
    QVERIFY(!QFile::exists(folder + kSurvey + QStringLiteral(".dat")));

    // A new report, with the choice as the program remembers it.
    makeReport(renamed, false);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(shownNotices(), QStringList());
    ContentPageItemObj *page = contentPage();
    QVERIFY(page);
    QCOMPARE(page->templateName(), renamed);
    RadiometricCellItem *main = page->mainRadiometricCell();
    QVERIFY2(main && main->takedMaterial(), "the picture is not in the report");
    QVERIFY(reportRoad::entryTypes(editor()).contains(SummaryPageEntryItem::Type));

    ChooserState next;
    openTemplateChooser([&](QDialog *dialog) {
        next = chooserState(dialog);
        dialog->findChild<QPushButton *>(QStringLiteral("cancelBtn"))->click();
    });
    QVERIFY(next.shown);
    QCOMPARE(next.selected, QStringList{renamed});
    QVERIFY(next.summary);
    QVERIFY(next.appendix);
}

// The remembered user template deleted in Change report template's list:
// the next report says it is gone (not that it could not be read) and is
// made with the default; a content page added then says the same; the
// chooser keeps the summary and the appendix the user chose, so that
// confirming it keeps the summary page.
void ReportUnreadableTemplateTest::deletedTemplateIsSaidToBeGone()
{
    openReport(kOldSurvey, false);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(contentPage()->templateName(), kOldSurvey);
    const QString folder = LocationsSetting::reportTemplatesFolder();
    bool deleted = false;
    openTemplateChooser([&](QDialog *dialog) {
        // The delete question is answered as the road answers tips: yes.
        const auto answerer = reportRoad::dialogAnswerer(m_answers);
        TesselControl::setSuppressedModalHandler(answerer);
        deleted = pickInTemplateMenu(dialog, kOldSurvey, chooserText("Delete"))
                  && editor()->templateModel()->findItems(kOldSurvey).isEmpty();
        dialog->findChild<QPushButton *>(QStringLiteral("cancelBtn"))->click();
    });
    QVERIFY2(deleted, "the template was not deleted in the chooser's list");
    QVERIFY(!QFile::exists(folder + kOldSurvey + QStringLiteral(".dat")));

    makeReport(kOldSurvey, false);
    if (QTest::currentTestFailed())
        return;
    const QString fallback = ReportTemplateMgr::builtinTitle(QStringLiteral("DoubleRadioAndCommon"));
    QCOMPARE(shownNotices(), QStringList{editorText("TheTemplate%1IsGoneTheReportUses%2").arg(kOldSurvey, fallback)});
    ContentPageItemObj *page = contentPage();
    QVERIFY(page);
    QCOMPARE(page->templateName(), fallback);
    RadiometricCellItem *main = page->mainRadiometricCell();
    QVERIFY2(main && main->takedMaterial(), "the picture is not in the report");

    // The page list's content page shown, as after a click on it.
    EntryContainer *container = editor()->entryContainer();
    for (EntryItem *entry : container->entryItems()) {
        if (entry->page() == page)
            container->selectEntry(entry, true);
    }
    QTRY_COMPARE(editor()->currentPage(), static_cast<ReportPageItemObj *>(page));
    const int pages = container->count();
    TesselControl::clearModalLog();
    clickNewContentPage();
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY(!TesselControl::modalLog().isEmpty());
    QCOMPARE(TesselControl::modalLog().last().text, editorText("TheTemplate%1IsGoneNoPageWasAdded").arg(kOldSurvey));
    QCOMPARE(container->count(), pages);

    ChooserState next;
    openTemplateChooser([&](QDialog *dialog) {
        next = chooserState(dialog);
        dialog->findChild<QPushButton *>(QStringLiteral("confirmBtn"))->click();
    });
    QVERIFY(next.shown);
    QVERIFY(next.selected.isEmpty());
    QVERIFY(next.summary);
    QVERIFY(next.appendix);
    QVERIFY2(reportRoad::waitForPages(editor(), pages), "the report's pages were not rebuilt");
    QVERIFY(reportRoad::entryTypes(editor()).contains(SummaryPageEntryItem::Type));
    QVERIFY(reportRoad::entryTypes(editor()).contains(AppendixPageEntryItem::Type));
    QVERIFY(!editor()->templateChoice().askEachTime());
}

int main(int argc, char *argv[])
{
    return runInFreshHome(argc, argv, [](const QString &folder, int count, char **values) {
        ReportUnreadableTemplateTest test(folder);
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_report_unreadable_template.moc"
