// Library pictures handed to the analysis tab and the report editor from
// the library tab of the real main window: the 256 opened pictures, the
// badge and the progress overlay, the question before the working set is
// emptied, trash and invalid pictures, and the report's limit.
#include "../../control/material/LibraryFixture.h"
#include "../../frame/FrameTestApp.h"

#include "app/control/collection/Collection.h"
#include "app/control/collection/CollectionManager.h"
#include "app/control/collection/TakedCollection.h"
#include "app/control/material/Material.h"
#include "app/control/material/MaterialManager.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/control/picfile/ParsedPictureHandOver.h"
#include "app/control/picfile/PictureFileReader.h"
#include "app/control/takedMaterial/TakedMaterial.h"
#include "app/control/takedMaterial/TakedPictureMakers.h"
#include "app/frame/EditorMainFrame.h"
#include "app/model/materialInfoListModel/MaterialInfoListModel.h"
#include "app/report/editor/ExportReportWidget.h"
#include "app/report/editor/ProgressWidget.h"
#include "app/ui/MaterialTakedAnalyze/MateTakedAnlyzWidgetMag.h"
#include "app/ui/MaterialTakedAnalyze/UnreadablePictures.h"
#include "app/ui/MaterialTakedAnalyze/WorkAreaWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/FileListItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/ThumbnailWidget.h"
#include "app/ui/materialsMgmt/CheckBoxDialogWithButton.h"
#include "app/ui/materialsMgmt/MaterialsMgmt.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CNomalMessage.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/settings/UIRecord.h"

#include <QMutex>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTranslator>
#include <QtTest>

#include <memory>

using namespace Ovrana;

namespace {

// Looks the key up in the same translation context as the library tab. The result depends on the
// translator installed in initTestCase(); QtTest calls that before the _data() functions, so
// expected texts built there are already English.
QString text(const char *key)
{
    return QCoreApplication::translate("Ovrana::MaterialsMgmt", key);
}

// The wording of a key given a count.
QString text(const char *key, int count)
{
    // The count picks the singular or plural form and fills %n. Numbered placeholders stay open,
    // so callers still add .arg(), as the limit message does with 256.
    return QCoreApplication::translate("Ovrana::MaterialsMgmt", key, nullptr, count);
}

// Indices 0 to 256 give 257 usable pictures, one more than the 256 that may be open, so the limits
// can be overstepped without touching the invalid picture at index 257.
constexpr int PictureCount = 258;

// The picture without a picture type.
constexpr int InvalidIndex = PictureCount - 1;

} // namespace

// Drives one real main window, built in initTestCase() and kept for the whole run. Since the
// window and the library are shared, init() and cleanup() bring the working set, ticks, tips and
// badge back to a start state around each test. The report collection is not reset, so the order
// of the test slots matters there.
class LibraryOpenTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void badgeAndOverlay_data();
    void badgeAndOverlay();
    void limits_data();
    void limits();
    void questionBeforeEmptying_data();
    void questionBeforeEmptying();
    void doubleClick_data();
    void doubleClick();
    void reportLimits();
    void reportTakesLibraryIds();
    void eachFileReadOnce_data();
    void eachFileReadOnce();
    void firstPictureShownWhenParsed();

private:
    TakedCollection *work() const { return findCollectionManager()->getWorkCollection(); }
    // Null until the window has built its library tab. initTestCase() waits for that, which is why
    // the tests use the result unchecked.
    MaterialsMgmt *tab() const { return m_frame->findChild<MaterialsMgmt *>(); }
    // Ticks a run of pictures by their index in m_ids: tick(10, 5) ticks m_ids[10] to m_ids[14].
    // The sum of first and count must not exceed PictureCount, or the iterators run past the end.
    void tick(int first, int count) const
    {
        std::vector<int> ids(m_ids.begin() + first, m_ids.begin() + first + count);
        tab()->listModel()->setCheckStateOfIds(Qt::Checked, ids);
    }
    QStringList takeTips() const;
    // Returns at once when nothing is being parsed, otherwise runs the event loop for up to 20
    // seconds. False means the parse was still going on, so callers have to check the result.
    bool settleWork() const
    {
        return QTest::qWaitFor([this] { return !work()->isParsing(); }, 20000);
    }
    // Runs `action` and waits for the end of the `batches` adds it starts.
    bool runAndWait(const std::function<void()> &action, int batches) const
    {
        // The spy exists before the action runs, so an end signalled while the action is still on
        // the stack is counted too. Enough ends alone do not suffice: the collection must also
        // report that it is no longer parsing.
        QSignalSpy ends(work(), &TakedCollection::signalMaterialsBatchParseEnd);
        action();
        return QTest::qWaitFor([&ends, batches] { return ends.count() >= batches; }, 20000) && settleWork();
    }

    LibraryFixture m_files;
    // Library ids in the order the pictures were added: m_ids[i] belongs to the file numbered i.
    // The tests name pictures by this index, never by a fixed id.
    std::vector<int> m_ids;
    std::unique_ptr<EditorMainFrame> m_frame;
    QTranslator m_english;
};

void LibraryOpenTest::initTestCase()
{
    // Has to come before the window is built and before any expected text is looked up.
    // badgeAndOverlay() also compares with literal English sentences, which would fail without
    // this file.
    QVERIFY(m_english.load(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations/Editor_en.qm")));
    QCoreApplication::installTranslator(&m_english);
    // A library of our own in place of the one the application opened.
    QVERIFY(m_files.reset());
    for (int i = 0; i < PictureCount; ++i) {
        // Pads the number to three digits: index 7 becomes P_007.jpg. Tests that expect a file
        // name in a tip rely on this form.
        const QString name = QStringLiteral("P_%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
        // The time value grows with the index, so a higher index is a newer picture. The orders
        // expected later, such as index 6 before 5, rest on this.
        const int id = m_files.addPicture(m_files.writeJpeg(name), 1, 1700000000 + i, name, false);
        QVERIFY(id > 0);
        m_ids.push_back(id);
    }
    // Written straight into the table, and before loadMaterials() below, so that the manager reads
    // the changed type along with the other rows.
    QVERIFY(m_files.sql(QStringLiteral("UPDATE materials SET type = 0 WHERE rowid = ?"), {m_ids[InvalidIndex]}));
    auto *materials = new MaterialManager();
    auto *collections = new CollectionManager();
    QVERIFY(materials->loadMaterials() && collections->loadCollections());
    // Made only when the loaded library brought no working collection. work() is used without a
    // null check in every test, so one has to exist from here on.
    if (!collections->getWorkCollection())
        QVERIFY(collections->createTakedCollections(0, 0));
    // The application found no library database beside the test program,
    // so it made no registry of opened pictures either.
    if (!findMaterialTakedManager())
        QVERIFY((new MaterialTakedManager(nullptr))->init());

    // These settings are stored before the window is constructed, so that a tab reading them while
    // it starts finds this library and not what an earlier run left behind.
    LocationsSetting().setManagePath(m_files.folder());
    UIRecord record;
    record.setCollection(1, QString());
    record.setCollectionId(-2);

    m_frame = std::make_unique<EditorMainFrame>();
    m_frame->init();
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    // The parts of the window can be finished later than show() returns, so each is waited for
    // while events run. The pointer is tested first in each condition because it can still be null
    // during the wait.
    QTRY_VERIFY_WITH_TIMEOUT(m_frame->analysisWindow(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(tab() && tab()->isInitFinished(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(m_frame->exportReportWidget() && m_frame->exportReportWidget()->isInitialized(), 10000);
    QVERIFY(findMaterialTakedManager());
}

void LibraryOpenTest::init()
{
    m_frame->switchToTab(QStringLiteral("MATERIAL_MGMT"));
    m_frame->clearAnalysisBadge();
    // Emptying waits until the parse is over; otherwise pictures from an earlier batch could still
    // be arriving while the set is cleared.
    QVERIFY(settleWork());
    work()->clear();
    tab()->listModel()->setCheckStateOfIds(Qt::Unchecked, {});
    // Called for its side effect: it deletes tips left over from the previous test, so the next
    // comparison sees only new ones.
    takeTips();
    TesselControl::clearModalLog();
}

void LibraryOpenTest::cleanup()
{
    // The handler set by questionBeforeEmptying() refers to a local list of that test. It is
    // dropped here because cleanup() also runs after a failed check has left the test early.
    TesselControl::setSuppressedModalHandler({});
    QVERIFY(settleWork());
    work()->clear();
}

void LibraryOpenTest::cleanupTestCase()
{
    // Destroys the window while the translator and the library fixture still exist. Left to the
    // member order, m_english would go first, since members are destroyed in reverse.
    m_frame.reset();
}

// Reads the tips and uses them up: each becomes "state:text", such as "0:1 picture was added to
// the working set", and is deleted at once. A second call therefore returns only tips that
// appeared in between, and an empty list means none did.
QStringList LibraryOpenTest::takeTips() const
{
    QStringList tips;
    for (TesselControl::CNomalMessage *tip : tab()->findChildren<TesselControl::CNomalMessage *>()) {
        tips << QStringLiteral("%1:%2").arg(tip->state()).arg(tip->msgText());
        delete tip;
    }
    return tips;
}

// The two rows take different branches: one picture gets its tip and badge immediately, while five
// go through the progress overlay first.
void LibraryOpenTest::badgeAndOverlay_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("one picture") << 1;
    QTest::newRow("five pictures") << 5;
}

void LibraryOpenTest::badgeAndOverlay()
{
    QFETCH(int, count);

    tick(10, count);
    const QString added = "0:" + text("TheSelectedValidMateJlVHHTzs", count);
    // Checks the translation itself, singular and plural, against plain English. Comparing only
    // looked-up texts would also pass if both sides fell back to the bare key.
    QCOMPARE(added, count == 1 ? QStringLiteral("0:1 picture was added to the working set")
                               : QStringLiteral("0:%1 pictures were added to the working set").arg(count));
    bool overlaySeen = false;
    QVERIFY(runAndWait(
        [&] {
            // The checks after this call run before runAndWait() starts to wait, so they see the
            // state between the start of the batch and its end.
            tab()->analyseSelection();
            // The library stays in front; the analysis tab gets a badge.
            QCOMPARE(m_frame->currentTabName(), QStringLiteral("MATERIAL_MGMT"));
            if (count == 1) {
                QCOMPARE(m_frame->analysisBadgeText(), QStringLiteral("1"));
                QCOMPARE(takeTips(), QStringList{added});
            } else {
                // The overlay follows the parse; the badge waits for its end.
                overlaySeen = tab()->progressWidget() && tab()->progressWidget()->isVisible()
                              && tab()->progressWidget()->total() == count;
                QCOMPARE(m_frame->analysisBadgeText(), QString());
            }
        },
        1));
    QVERIFY(!tab()->progressWidget());
    QCOMPARE(overlaySeen, count > 1);
    QCOMPARE(m_frame->analysisBadgeText(), QString::number(count));
    if (count > 1)
        QCOMPARE(takeTips(), QStringList{added});
    QCOMPARE(work()->getMaterialCount(), count);

    // A second batch is counted on top.
    tick(20, count);
    QVERIFY(runAndWait([this] { tab()->analyseSelection(); }, 1));
    QVERIFY(!tab()->progressWidget());
    QCOMPARE(m_frame->analysisBadgeText(), QString::number(2 * count));
    QCOMPARE(work()->getMaterialCount(), 2 * count);
    QCOMPARE(takeTips(), QStringList{added});
}

void LibraryOpenTest::limits_data()
{
    QTest::addColumn<int>("opened");
    QTest::addColumn<int>("count");
    // Chooses the call in limits(): 4 adds to the working set through analyseSelection(), any
    // other value replaces it through analyseSelected().
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("tips");

    // 250 + 6 is exactly 256 and still fits. The empty tip list tells limits() to expect success.
    QTest::newRow("250 + 6") << 250 << 6 << 4 << QStringList();
    // One too many: the message names the 7 ticked, the limit of 256 and the room left, 256 - 250
    // = 6. Each .arg() fills the lowest placeholder still open, so the order of the three calls
    // matters.
    QTest::newRow("250 + 7") << 250 << 7 << 4
                             << QStringList{"2:" + text("TheNumberOfSelectedMUEsxuvta").arg(7).arg(256).arg(6)};
    // A single picture also says that it was not added.
    QTest::newRow("256 + 1") << 256 << 1 << 4
                             << QStringList{"2:" + text("TheUpperLimitOfTheWotsWEWNaB", 1).arg(256),
                                            "2:" + text("FailedToAddToWorkingmOYIptUr")};
    // Opening replaces the working set, yet never beyond its size.
    QTest::newRow("257 opened") << 0 << 257 << 17
                                << QStringList{"2:" + text("TheNumberOfSelectedMUEsxuvta").arg(257).arg(256).arg(256)};
}

void LibraryOpenTest::limits()
{
    QFETCH(int, opened);
    QFETCH(int, count);
    QFETCH(int, code);
    QFETCH(QStringList, tips);

    // With nothing to open beforehand this passes an empty list, which has to succeed as well.
    QVERIFY(work()->addMaterialsByIdChecked(std::vector<int>(m_ids.begin(), m_ids.begin() + opened)));
    QCOMPARE(work()->getMaterialCount(), opened);
    // A picture that is not open: one that is would only be shown again.
    tick(opened, count);
    const auto run = [this, code] {
        if (code == 4)
            tab()->analyseSelection();
        else
            tab()->analyseSelected();
    };
    // An expected tip means the whole batch is refused: not even the 6 that would fit out of 7 are
    // added. No parse starts, so the result is compared without waiting.
    if (!tips.isEmpty()) {
        run();
        QCOMPARE(takeTips(), tips);
        QCOMPARE(work()->getMaterialCount(), opened);
        QVERIFY(!tab()->progressWidget());
        QCOMPARE(m_frame->currentTabName(), QStringLiteral("MATERIAL_MGMT"));
        return;
    }
    // The 250 pictures opened above may still be parsing, so the one end waited for can be theirs.
    // The wait for an idle collection inside runAndWait() covers the batch under test.
    QVERIFY(runAndWait(run, 1));
    QVERIFY(!tab()->progressWidget());
    QCOMPARE(work()->getMaterialCount(), opened + count);
    QCOMPARE(takeTips(), QStringList{"0:" + text("TheSelectedValidMateJlVHHTzs", count)});
}

void LibraryOpenTest::questionBeforeEmptying_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("question");

    QTest::newRow("modified, cancelled") << true << false << text("HtxPswrhLHhMdBIENM");
    QTest::newRow("unchanged, cancelled") << false << false << text("AllWorkingSetsWillBejCShfoTA");
    QTest::newRow("unchanged, confirmed") << false << true << text("AllWorkingSetsWillBejCShfoTA");
}

void LibraryOpenTest::questionBeforeEmptying()
{
    QFETCH(bool, modified);
    QFETCH(bool, accept);
    QFETCH(QString, question);

    QVERIFY(work()->addMaterialsByIdChecked({m_ids[0]}));
    // These ids belong to opened pictures, not to the library. materialTaked() finds the picture
    // for such an id, and its materialId() leads back to the library id.
    const std::vector<int> before = work()->takedIds();
    if (modified)
        findMaterialTakedManager()->materialTaked(before.front())->setModified(true, false);
    QVERIFY(work()->hasModifiedMaterials() == modified);

    QStringList shown;
    // Answers the dialog while analyseSelected() is still running, so the outcome can be compared
    // as soon as that call returns. The texts are gathered in a list so that a second question, or
    // none, fails the comparison.
    TesselControl::setSuppressedModalHandler([&shown, accept](QDialog *dialog) {
        auto *asked = qobject_cast<CheckBoxDialogWithButton *>(dialog);
        QVERIFY(asked);
        shown << asked->pixmapMsg->text();
        if (accept)
            asked->GetConfirmBtn()->click();
        else
            asked->GetCancelBtn()->click();
    });
    tick(5, 2);
    QSignalSpy ends(work(), &TakedCollection::signalMaterialsBatchParseEnd);
    tab()->analyseSelected();
    QCOMPARE(shown, QStringList{question});
    if (!accept) {
        // Nothing changed: the same picture, the library still in front.
        QVERIFY(work()->takedIds() == before);
        QCOMPARE(m_frame->currentTabName(), QStringLiteral("MATERIAL_MGMT"));
        return;
    }
    QCOMPARE(m_frame->currentTabName(), QStringLiteral("FILE_ANALYSIS"));
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, 20000);
    QVERIFY(settleWork());
    std::vector<int> opened;
    for (const int takedId : work()->takedIds())
        opened.push_back(findMaterialTakedManager()->materialTaked(takedId)->materialId());
    // Indices 5 and 6 were ticked and come back newest first. m_ids[0], opened at the start, must
    // be gone: confirming replaces the set instead of adding to it.
    QCOMPARE(QList<int>(opened.begin(), opened.end()), (QList<int>{m_ids[6], m_ids[5]}));
}

void LibraryOpenTest::doubleClick_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("inTrash");
    QTest::addColumn<QString>("tip");

    QTest::newRow("in the trash") << 3 << true << "2:" + text("GtijfJGHeLQMubXwMt");
    // Both sentences are expected in a single tip, joined without a separator, unlike the "256 +
    // 1" row of limits_data(), which expects two tips.
    QTest::newRow("invalid") << InvalidIndex << false
                             << "2:" + text("IsInvalidMaterialKaODWzboYK").arg(QStringLiteral("P_257.jpg"))
                                    + text("FailedToAddToWorkingmOYIptUr");
    // The empty tip marks the case that must open the picture and switch to the analysis tab.
    QTest::newRow("plain") << 4 << false << QString();
}

void LibraryOpenTest::doubleClick()
{
    QFETCH(int, index);
    QFETCH(bool, inTrash);
    QFETCH(QString, tip);

    const int id = m_ids[std::size_t(index)];
    if (inTrash)
        QVERIFY(findMaterialManager()->setBatchMaterialFlag({id}, MaterialFlagTrash));
    QSignalSpy ends(work(), &TakedCollection::signalMaterialsBatchParseEnd);
    // Emits the model's signal in place of a mouse click in the view. The trash flag is taken back
    // right after, so the test counts on the picture being judged before this returns.
    emit tab()->listModel()->signalDBClicked(id);
    // Restored before the first comparison, because a failed one leaves the method and the picture
    // would stay in the trash for the tests that follow.
    if (inTrash)
        QVERIFY(findMaterialManager()->setBatchMaterialFlag({id}, MaterialFlagNormal));
    if (!tip.isEmpty()) {
        QCOMPARE(takeTips(), QStringList{tip});
        QCOMPARE(work()->getMaterialCount(), 0);
        QCOMPARE(m_frame->currentTabName(), QStringLiteral("MATERIAL_MGMT"));
        return;
    }
    QCOMPARE(m_frame->currentTabName(), QStringLiteral("FILE_ANALYSIS"));
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, 20000);
    QVERIFY(settleWork());
    QCOMPARE(work()->getMaterialCount(), 1);
    QCOMPARE(findMaterialTakedManager()->materialTaked(work()->takedIds().front())->materialId(), id);
}

void LibraryOpenTest::reportLimits()
{
    // Indices 0 to 256, all with a valid type, so the number alone is the reason for the refusal.
    std::vector<unsigned int> ids(m_ids.begin(), m_ids.begin() + 257);
    tab()->openIdsInReport(ids);
    QCOMPARE(takeTips(), QStringList{"2:" + text("TheCurrentNumberOfSeaJXOUxUL").arg(257).arg(256)});
    // One path repeated 257 times: the limit counts the entries handed over, not the different
    // files among them.
    std::vector<std::string> paths(257, m_files.folder().toStdString() + "/P_000.jpg");
    tab()->openPathsInReport(paths);
    QCOMPARE(takeTips(), QStringList{"2:" + text("TheCurrentNumberOfSeaJXOUxUL").arg(257).arg(256)});
    tab()->openIdsInReport({unsigned(m_ids[InvalidIndex])});
    QCOMPARE(takeTips(), QStringList{"1:" + text("InvalidMaterialWillNPYWWtfoL", 1)});
    // Nothing reached the report editor.
    QVERIFY(findCollectionManager()->getReportCollection()->takedIds().empty());
    QVERIFY(m_frame->exportReportWidget()->isHidden());
}

void LibraryOpenTest::reportTakesLibraryIds()
{
    ExportReportWidget *editor = m_frame->exportReportWidget();
    // A copy, so the change counts only once it is set back on the editor. With asking turned off,
    // reportSelection() can go through without a template being chosen.
    ReportTemplateInfo choice = editor->templateChoice();
    choice.setAskEachTime(false);
    editor->setTemplateChoice(choice);
    // Puts a badge there first, so that the empty text after reportSelection() shows it was
    // removed and not merely never set.
    m_frame->addAnalysisBadgeCount(QStringLiteral("3"));
    // The ticked pictures; the invalid one is left out, and named.
    tab()->listModel()->setCheckStateOfIds(Qt::Checked, {m_ids[7], m_ids[8], m_ids[InvalidIndex]});
    tab()->reportSelection();
    QCOMPARE(m_frame->analysisBadgeText(), QString());
    TakedCollection *report = findCollectionManager()->getReportCollection();
    std::vector<int> handed;
    for (const int takedId : report->takedIds())
        handed.push_back(findMaterialTakedManager()->materialTaked(takedId)->materialId());
    // In the order the view shows them, newest first.
    QCOMPARE(QList<int>(handed.begin(), handed.end()), (QList<int>{m_ids[8], m_ids[7]}));
    const QString invalid = QStringLiteral("P_%1.jpg").arg(InvalidIndex, 3, 10, QLatin1Char('0'));
    // These texts live in the context of UnreadablePictures, so text() would not find them. Giving
    // both values to one .arg() fills the two placeholders together, so a percent sign in a file
    // name cannot be taken for one.
    QCOMPARE(takeTips(), QStringList{"2:" + UnreadablePictures::tr("CannotOpen%1%2")
                                                .arg(invalid, UnreadablePictures::tr("NotAValidPicture"))});
}

void LibraryOpenTest::eachFileReadOnce_data()
{
    // Names the way the pictures are opened. For "local" the first index is not used, and the
    // count must match the two files copied in the test.
    QTest::addColumn<QString>("road");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::newRow("analyse ticked") << "analyse" << 30 << 6;
    QTest::newRow("double click") << "double click" << 40 << 1;
    // Files of the computer: an offline container and a camera picture,
    // each shown first once.
    QTest::newRow("local radiometric") << "local" << 0 << 2;
}

// The check before an open parses each file as the open would; the open
// takes that parse and reads no file of its own, and the parse reads each
// file once, its type judged on the same bytes.
void LibraryOpenTest::eachFileReadOnce()
{
    QFETCH(QString, road);
    QFETCH(int, first);
    QFETCH(int, count);

    QStringList files;
    if (road == QLatin1String("local")) {
        const QDir examples(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/ExamplePic"));
        QVERIFY(QDir(m_files.folder()).mkpath(QStringLiteral("local")));
        // Boiler is an offline container, Chimney a camera picture.
        for (const QString &name : {QStringLiteral("Boiler.jpg"), QStringLiteral("Chimney.jpg")}) {
            const QString copy = m_files.folder() + QStringLiteral("/local/") + name;
            // QFile::copy() does not overwrite and fails when the target exists, so an older copy
            // is removed first. Whether there was one does not matter.
            QFile::remove(copy);
            QVERIFY2(QFile::copy(examples.filePath(name), copy), qPrintable(examples.filePath(name)));
            files.append(copy);
        }
    } else {
        for (int i = first; i < first + count; ++i) {
            const Material *picture = findMaterialManager()->findMaterial(m_ids[std::size_t(i)]);
            // Made absolute in the same way as the keys counted below. A different spelling of the
            // same file would be looked up in vain and read as zero.
            files.append(QFileInfo(QString::fromStdString(picture->getFileDir())).absoluteFilePath());
        }
    }

    // Nothing an earlier open checked and did not take.
    ParsedPictureHandOver::instance().clear();
    MaterialTakedManager *registry = findMaterialTakedManager();
    QHash<QString, int> parses;
    TakedPictureMakers makers = defaultTakedPictureMakers();
    // The original function is kept before makers.parse is replaced, so the counting wrapper can
    // pass the path on to it instead of calling itself.
    const auto parse = makers.parse;
    makers.parse = [&parses, parse](const std::string &path) {
        ++parses[QFileInfo(QString::fromStdString(path)).absoluteFilePath()];
        return parse(path);
    };
    registry->setPictureMakers(makers);
    QHash<QString, int> reads;
    // Lets the watcher be called from several threads at once, as a hash must not be changed by
    // two of them together.
    QMutex readsMutex;
    PictureFileReader::setWatcher([&reads, &readsMutex](const std::string &path) {
        const QMutexLocker lock(&readsMutex);
        ++reads[QFileInfo(QString::fromStdString(path)).absoluteFilePath()];
    });

    QSignalSpy parsedSpy(work(), &TakedCollection::signalMaterialParseFinish);
    if (road == QLatin1String("double click")) {
        emit tab()->listModel()->signalDBClicked(m_ids[std::size_t(first)]);
    } else if (road == QLatin1String("local")) {
        std::vector<std::string> paths;
        for (const QString &file : files)
            paths.push_back(file.toStdString());
        tab()->openPathsInAnalysis(paths);
    } else {
        tick(first, count);
        tab()->analyseSelected();
    }
    // The waits are stored, not verified on the spot: a failed check would return while the parser
    // and the watcher still point at this method's local counters.
    const bool opened = QTest::qWaitFor([&] { return parsedSpy.count() == count; }, 60000) && settleWork();
    // The first picture is shown, and whatever showing it reads counts too.
    const bool shown = QTest::qWaitFor(
        [this] { return m_frame->analysisWindow()->workArea()->thumbnailWidget()->currentItem(); }, 20000);
    // Handles events still queued, so that a read they cause is counted before the watcher is
    // removed.
    QCoreApplication::processEvents();
    registry->setPictureMakers(defaultTakedPictureMakers());
    PictureFileReader::setWatcher({});
    QVERIFY(opened && shown);
    for (const QList<QVariant> &finish : parsedSpy)
        QCOMPARE(finish.at(1).toBool(), false);
    // Every picture opened, none of them parsed a second time, and each file
    // read once: by the check's parse, not again for its type or its display.
    for (const QString &file : files) {
        // A file without an entry yields 0, which is what is wanted here: the registry's own
        // parser must not have been called. The single read checked next then comes from the parse
        // made by the check before the open.
        QCOMPARE(parses.value(file), 0);
        QVERIFY2(reads.value(file) == 1,
                 qPrintable(QStringLiteral("%1 read %2 times").arg(file).arg(reads.value(file))));
    }
    QCOMPARE(work()->getMaterialCount(), count);
}

void LibraryOpenTest::firstPictureShownWhenParsed()
{
    const int count = 8;
    ThumbnailWidget *strip = m_frame->analysisWindow()->workArea()->thumbnailWidget();
    // Relies on init() having emptied the working set. An item left over from an earlier test
    // would make the later comparison meaningless.
    QVERIFY(!strip->currentItem());
    int firstId = 0;
    int shownAtFirst = -1;
    bool stillParsing = false;
    QMetaObject::Connection watch =
        connect(work(), &TakedCollection::signalMaterialParseFinish, this, [&](muint32 takedId, bool) {
            // Zero stands for no picture yet, so only the first signal is recorded and the other
            // seven are passed over.
            if (firstId != 0)
                return;
            firstId = int(takedId);
            // Sampled inside the signal, since after the batch it could no longer be told when the
            // picture appeared. The -1 for an empty strip can never equal a valid id, so a late
            // display fails the comparison.
            shownAtFirst = strip->currentItem() ? int(strip->currentItem()->takedId()) : -1;
            stillParsing = work()->isParsing();
        });
    tick(60, count);
    QVERIFY(runAndWait([this] { tab()->analyseSelected(); }, 1));
    disconnect(watch);
    QVERIFY(firstId > 0);
    // Shown while the other seven were still to come.
    QVERIFY(stillParsing);
    QCOMPARE(shownAtFirst, firstId);
    // The seven pictures parsed afterwards must not move the selection away from the first one.
    QCOMPARE(int(strip->currentItem()->takedId()), firstId);
    QCOMPARE(strip->count(), count);
}

int main(int argc, char *argv[])
{
    return runUnderApplication(argc, argv, QStringList{QStringLiteral("Korvessa")}, [](int count, char **values) {
        // Created inside the callback and not at the start of main(), so the translator and the
        // window pointer it holds are gone again before runUnderApplication() gets control back.
        // The value of qExec() is handed on as the result.
        LibraryOpenTest test;
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_library_open.moc"
