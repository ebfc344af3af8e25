// A picture is open once: asking the library (its context menu, the File
// menu) or the analysis tab (a dropped file) for a picture that is open
// already shows that picture and says so, and two saves through the strip
// both stay in the file.
#include "../../control/material/LibraryFixture.h"
#include "../../frame/AnalysisTabDriver.h"
#include "../../frame/FrameTestApp.h"
#include "LibraryFrame.h"

#include "app/control/collection/TakedCollection.h"
#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/control/takedMaterial/TakedPictureMakers.h"
#include "app/frame/EditorMainFrame.h"
#include "app/model/materialInfoListModel/MaterialItemRoles.h"
#include "app/ui/MaterialTakedAnalyze/MateTakedAnlyzWidgetMag.h"
#include "app/ui/MaterialTakedAnalyze/WorkAreaWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/FileListItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/ThumbnailWidget.h"
#include "app/ui/materialsMgmt/MaterialsMgmt.h"
#include "app/ui/materialsMgmt/viewWidget/ViewWidget.h"
#include "platform/tesselcontrol/CMenu.h"
#include "platform/tesselcontrol/CNomalMessage.h"
#include "platform/tesselcontrol/ModalRun.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QListView>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTranslator>
#include <QtTest>

#include <memory>
#include <set>

using namespace Ovrana;

namespace {

// Passing `count` to translate() picks the singular or plural form and fills in %n, so the
// expected wording follows the number the way the interface's does. The context string has to
// match the class whose translations are looked up.
QString text(const char *key, int count)
{
    return QCoreApplication::translate("Ovrana::MaterialsMgmt", key, nullptr, count);
}

// The rule names the file holds, read afresh.
std::set<std::string> ruleNamesIn(const QString &path)
{
    // A set folds equal names into one, so counts taken from it grow only when a new rule has a
    // name of its own.
    std::set<std::string> names;
    std::unique_ptr<TakedMaterial> parsed(defaultTakedPictureMakers().parse(path.toStdString()));
    // A cast from null gives null, so a file that does not parse, or parses to another kind of
    // picture, yields an empty set. Callers that need a baseline check for that.
    if (auto *picture = dynamic_cast<IRTakedMaterial *>(parsed.get())) {
        for (const auto &entry : picture->rules())
            names.insert(entry.second->getSettings().name);
    }
    return names;
}

// Offline containers and a camera-format picture.
const QStringList examples{QStringLiteral("Transformer.jpg"), QStringLiteral("Window_frame.jpg"),
                           QStringLiteral("Boiler.jpg")};

} // namespace

// One library and one main window serve the whole run; init() empties the strip and the working
// collection before each row. The picture files are not restored, so rules saved by one row are
// still there for the next.
class LibraryOpenOnceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void addingAnOpenPictureShowsIt_data();
    void addingAnOpenPictureShowsIt();
    void twoSavesKeepBoth_data();
    void twoSavesKeepBoth();
    void droppedOpenFileIsShown_data();
    void droppedOpenFileIsShown();

private:
    TakedCollection *work() const { return findCollectionManager()->getWorkCollection(); }
    MaterialsMgmt *tab() const { return m_frame->findChild<MaterialsMgmt *>(); }
    WorkAreaWidget *area() const { return m_frame->analysisWindow()->workArea(); }
    ThumbnailWidget *strip() const { return area()->thumbnailWidget(); }
    // Gives an empty string while no tip exists, so it can be polled until the tip appears.
    QString analysisNotice() const
    {
        TesselControl::CNomalMessage *tip = area()->messageTip();
        return tip ? tip->msgText() : QString();
    }
    void tick(const std::vector<int> &ids) const { tickOnly(tab()->listModel(), m_ids, ids); }
    // The leading :: is needed: inside the class the plain name finds this member, which takes no
    // argument.
    QStringList takeTips() const { return ::takeTips(tab()); }
    // The File menu's or the picture's context menu's "Add to working
    // collection", with `ids` ticked, as the library tab shows them.
    bool addFromLibrary(const std::vector<int> &ids, bool contextMenu);
    // Returns at once when nothing is being parsed, and false if parsing is still going on after
    // 20 seconds.
    bool waitForParsing() const
    {
        return QTest::qWaitFor([this] { return !work()->isParsing(); }, 20000);
    }
    // The id under which a library picture is open in the working collection, or -1 when it is not
    // open.
    int takedIdOf(int libraryId) const;
    bool clickCard(int index) { return analysisTab::clickCard(area(), index); }

    LibraryFixture m_files;
    // m_ids and m_paths run parallel to `examples`: index 2 is Boiler.jpg in all three.
    std::vector<int> m_ids;
    QStringList m_paths;
    std::unique_ptr<EditorMainFrame> m_frame;
    QTranslator m_english;
};

void LibraryOpenOnceTest::initTestCase()
{
    QVERIFY(m_english.load(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations/Editor_en.qm")));
    // Installed before the window is built, so its texts are made in English; the tests compare
    // against literal English sentences.
    QCoreApplication::installTranslator(&m_english);
    QVERIFY(m_files.reset());
    for (int i = 0; i < examples.size(); ++i) {
        const QString path = analysisTab::copyExample(m_files.folder(), examples.at(i));
        QVERIFY2(!path.isEmpty(), qPrintable(examples.at(i)));
        // Parsed here only to learn the picture type, which the library row below must carry. The
        // examples are of different kinds, so no single constant would fit.
        std::unique_ptr<TakedMaterial> parsed(defaultTakedPictureMakers().parse(path.toStdString()));
        QVERIFY(parsed);
        const int id = m_files.addPicture(path, 1, 1700000000 + i, examples.at(i), false);
        QVERIFY(id > 0);
        QVERIFY(m_files.sql(QStringLiteral("UPDATE materials SET type = ? WHERE rowid = ?"),
                            {parsed->pictureType(), id}));
        m_ids.push_back(id);
        m_paths << path;
    }
    m_frame = startFrameOverLibrary(m_files.folder(), QSize(1600, 1000));
    QVERIFY(m_frame);
}

void LibraryOpenOnceTest::init()
{
    // A parse still running could add a card while the strip is being emptied.
    QVERIFY(waitForParsing());
    // Removes the pictures through the strip rather than by clearing the collection; the check
    // that follows confirms that the collection went down to zero with it.
    while (strip()->count() > 0)
        strip()->removeItem(strip()->itemAt(0));
    QCOMPARE(work()->getMaterialCount(), 0);
    m_frame->switchToTab(QStringLiteral("MATERIAL_MGMT"));
    tab()->tabWidget->setCurrentIndex(0);
    m_frame->clearAnalysisBadge();
    tick({});
    // The result is dropped on purpose: tips left by an earlier row would otherwise turn up in
    // this row's exact comparisons.
    takeTips();
}

void LibraryOpenOnceTest::cleanup()
{
    // An empty handler replaces whatever a context-menu row may have set, so it cannot act on a
    // menu of the next row.
    TesselControl::setSuppressedMenuHandler({});
    QVERIFY(waitForParsing());
}

void LibraryOpenOnceTest::cleanupTestCase()
{
    // Destroys the window here, while the test object's library fixture and translator still
    // exist.
    m_frame.reset();
}

// Returns true once exactly one batch has ended and parsing is idle. It brings the library tab to
// the front itself, so callers may start from any tab, and it leaves `ids` ticked.
bool LibraryOpenOnceTest::addFromLibrary(const std::vector<int> &ids, bool contextMenu)
{
    m_frame->switchToTab(QStringLiteral("MATERIAL_MGMT"));
    tick(ids);
    QAction *add = tab()->fileAction(MaterialsMgmt::AddToWorkingAction);
    // Triggering a disabled action does nothing, so without this check the call would sit out the
    // full 20 seconds before failing.
    if (!add || !add->isEnabled())
        return false;
    // Created before the action runs, so that a batch ending during the trigger itself is counted
    // too.
    QSignalSpy ends(work(), &TakedCollection::signalMaterialsBatchParseEnd);
    if (!contextMenu) {
        add->trigger();
    } else {
        // A right click on the first picture's thumbnail; the menu's entry
        // is chosen as the user would.
        QMenu *shown = choosePictureMenuEntry(tab(), ids.front(), add);
        // Makes sure the entry was chosen from the picture's own menu and not from another one
        // holding the same action.
        if (shown != tab()->materialView()->pictureMenu)
            return false;
    }
    // One end signal is expected even when each picture asked for is open already and nothing new
    // gets parsed.
    return QTest::qWaitFor([&] { return ends.count() == 1; }, 20000) && waitForParsing();
}

int LibraryOpenOnceTest::takedIdOf(int libraryId) const
{
    // Stops at the first match, so a picture open twice would go unnoticed here; the test below
    // counts distinct library ids for that.
    for (const int takedId : work()->takedIds()) {
        if (findMaterialTakedManager()->materialTaked(takedId)->materialId() == libraryId)
            return takedId;
    }
    return -1;
}

void LibraryOpenOnceTest::addingAnOpenPictureShowsIt_data()
{
    QTest::addColumn<bool>("contextMenu");
    QTest::addColumn<bool>("withClosedOne");
    QTest::newRow("context menu") << true << false;
    QTest::newRow("File menu") << false << false;
    QTest::newRow("context menu, beside a closed picture") << true << true;
    QTest::newRow("File menu, beside a closed picture") << false << true;
}

void LibraryOpenOnceTest::addingAnOpenPictureShowsIt()
{
    QFETCH(bool, contextMenu);
    QFETCH(bool, withClosedOne);

    // Two pictures open; the second one on show.
    QVERIFY(addFromLibrary({m_ids[0], m_ids[1]}, false));
    QCOMPARE(strip()->count(), 2);
    const int open = takedIdOf(m_ids[0]);
    QVERIFY(open > 0);
    m_frame->switchToTab(QStringLiteral("FILE_ANALYSIS"));
    // Clicks whichever card is not `open`: if card 0 holds it, card 1 is clicked, otherwise card
    // 0. The picture must start out of view, or showing it later would prove nothing.
    QVERIFY(clickCard(strip()->itemAt(0)->takedId() == unsigned(open) ? 1 : 0));
    QVERIFY(int(strip()->currentItem()->takedId()) != open);
    // Drops the tip and the badge left by the first add, so what is compared below comes from the
    // second request alone.
    takeTips();
    m_frame->clearAnalysisBadge();

    // Asked for again, alone or beside a picture that is not open.
    std::vector<int> asked{m_ids[0]};
    if (withClosedOne)
        asked.push_back(m_ids[2]);
    QVERIFY(addFromLibrary(asked, contextMenu));
    QCOMPARE(m_frame->currentTabName(), QStringLiteral("MATERIAL_MGMT"));
    QCOMPARE(strip()->count(), withClosedOne ? 3 : 2);
    QCOMPARE(work()->getMaterialCount(), withClosedOne ? 3 : 2);
    // A picture opened twice would give two taked ids but one library id, making this set smaller
    // than the material count.
    std::set<int> libraryIds;
    for (const int takedId : work()->takedIds())
        libraryIds.insert(findMaterialTakedManager()->materialTaked(takedId)->materialId());
    QCOMPARE(int(libraryIds.size()), work()->getMaterialCount());
    // The same taked id as before means the open picture was kept, not closed and opened anew.
    QCOMPARE(takedIdOf(m_ids[0]), open);
    // The open picture is the one on show now.
    QCOMPARE(int(strip()->currentItem()->takedId()), open);
    const QString shown = text("PicturesAlreadyOpen", 1);
    // Pins the English wording. Without it, an untranslated key would compare equal to itself on
    // both sides.
    QCOMPARE(shown, QStringLiteral("1 picture was open already and is shown in the analysis"));
    // With a closed picture beside the open one, both messages share one tip, split by a line
    // break, and each counts 1: one picture added, one already open.
    QCOMPARE(takeTips(), QStringList{withClosedOne ? "0:" + text("TheSelectedValidMateJlVHHTzs", 1) + "\n" + shown
                                                   : "0:" + shown});
    // Only the new picture counts on the analysis tab.
    QCOMPARE(m_frame->analysisBadgeText(), withClosedOne ? QStringLiteral("1") : QString());
}

// `index` picks the example picture; `askedFirst` decides whether the library is asked again
// before or after the first rule is saved.
void LibraryOpenOnceTest::twoSavesKeepBoth_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("askedFirst");
    QTest::newRow("offline: draw, save, ask again, draw, save") << 0 << false;
    QTest::newRow("offline: ask again, draw on each card, save each") << 0 << true;
    QTest::newRow("camera: draw, save, ask again, draw, save") << 1 << false;
    QTest::newRow("camera: ask again, draw on each card, save each") << 1 << true;
}

// The library asked for an open picture again, a rule drawn through the
// strip's first card and another through its last, each card saved: the
// file keeps both rules.
void LibraryOpenOnceTest::twoSavesKeepBoth()
{
    QFETCH(int, index);
    QFETCH(bool, askedFirst);
    const QString path = m_paths.at(index);
    QAbstractButton *save = m_frame->analysisWindow()->toolBar()->findChild<QAbstractButton *>("m_pSaveBtn");
    QVERIFY(save);
    // Read afresh for each row because the files keep what earlier rows saved: a file with n rules
    // before the first row of its index has n + 2 before the second.
    const std::set<std::string> original = ruleNamesIn(path);
    QVERIFY(!original.empty());

    QVERIFY(addFromLibrary({m_ids[index]}, false));
    QStringList tips = takeTips();
    // QVERIFY leaves the enclosing function with a plain return, so a lambda using it must return
    // nothing. That is why `show` hands back a pointer and leaves the check to its callers.
    const auto askAgain = [&] {
        QVERIFY(addFromLibrary({m_ids[index]}, true));
        tips << takeTips();
    };
    const auto show = [&](int card) -> IRTakedMaterial * {
        m_frame->switchToTab(QStringLiteral("FILE_ANALYSIS"));
        WorkAreaWidget *analysis = area();
        const bool shown = clickCard(card)
                           && QTest::qWaitFor([analysis] {
                                  // Waits for the picture's item in the scene as well as for the
                                  // current picture, since the drawing points are worked out on
                                  // the canvas.
                                  return analysisTab::currentPicture(analysis)
                                         && analysis->workWidget()->infraredDiagram()->scene()->pictureItem();
                              },
                                              10000);
        return shown ? analysisTab::currentPicture(analysis) : nullptr;
    };
    const auto draw = [&](int card, double left) {
        IRTakedMaterial *picture = show(card);
        QVERIFY(picture);
        const std::size_t rules = picture->rules().size();
        // The corners are fractions of the picture. A `left` of 0.1 spans 0.1 to 0.35 and 0.6
        // spans 0.6 to 0.85, so the two rules lie side by side without overlapping.
        QVERIFY(analysisTab::drawRule(area(), m_frame->analysisWindow()->toolBar(), 7,
                                      {analysisTab::pictureAt(area(), left, 0.2),
                                       analysisTab::pictureAt(area(), left + 0.25, 0.6)}));
        QCOMPARE(picture->rules().size(), rules + 1);
    };
    // A card with nothing unsaved has nothing to write.
    const auto saveCard = [&](int card) {
        IRTakedMaterial *picture = show(card);
        QVERIFY(picture);
        // With a single card in the strip, the first and the last card are the same one: the first
        // save writes both rules and the second call ends here.
        if (!picture->isModified())
            return;
        const QByteArray before = analysisTab::md5Of(path);
        QTest::mouseClick(save, Qt::LeftButton);
        // Waits for the cleared flag and a changed checksum together, so a save that only resets
        // the flag without writing the file does not pass.
        QTRY_VERIFY_WITH_TIMEOUT(!picture->isModified() && analysisTab::md5Of(path) != before, 10000);
    };

    // Here both rules are unsaved together; in the other branch the first is already on disk when
    // the library is asked again, and the second save must not drop it.
    if (askedFirst) {
        askAgain();
        draw(0, 0.1);
        draw(strip()->count() - 1, 0.6);
        saveCard(strip()->count() - 1);
        saveCard(0);
    } else {
        draw(0, 0.1);
        saveCard(0);
        askAgain();
        draw(strip()->count() - 1, 0.6);
        saveCard(strip()->count() - 1);
    }
    // The file's rules: its own and both new ones.
    const std::set<std::string> saved = ruleNamesIn(path);
    QCOMPARE(saved.size(), original.size() + 2);
    for (const std::string &name : original)
        QVERIFY2(saved.count(name), name.c_str());
    // One card shows that asking again opened no second copy whose save could overwrite the first.
    QCOMPARE(strip()->count(), 1);
    // Both branches make the same two requests in the same order, so one expected list serves
    // them: added first, then already open.
    QCOMPARE(tips, (QStringList{"0:" + text("TheSelectedValidMateJlVHHTzs", 1), "0:" + text("PicturesAlreadyOpen", 1)}));
}

void LibraryOpenOnceTest::droppedOpenFileIsShown_data()
{
    QTest::addColumn<QString>("dropped");
    QTest::newRow("its file") << "file";
    QTest::newRow("a link to its file") << "link";
    QTest::newRow("a roundabout path to its file") << "roundabout";
}

void LibraryOpenOnceTest::droppedOpenFileIsShown()
{
    QFETCH(QString, dropped);

    QVERIFY(addFromLibrary({m_ids[2], m_ids[1]}, false));
    const int open = takedIdOf(m_ids[2]);
    m_frame->switchToTab(QStringLiteral("FILE_ANALYSIS"));
    // Brings the other picture to the front, so the drop has to switch back to `open`.
    QVERIFY(clickCard(strip()->itemAt(0)->takedId() == unsigned(open) ? 1 : 0));
    QString path = m_paths.at(2);
    if (dropped == QLatin1String("link")) {
        path = m_files.folder() + QStringLiteral("/link.jpg");
        // QFile::link() fails when the name is taken, so a leftover link is removed first.
        QFile::remove(path);
        QVERIFY(QFile::link(m_paths.at(2), path));
    } else if (dropped == QLatin1String("roundabout")) {
        // The folder has to exist for the system to resolve a path through it: sub/../Boiler.jpg
        // then reaches the same file as Boiler.jpg, although the strings differ.
        QVERIFY(QDir(m_files.folder()).mkpath(QStringLiteral("sub")));
        path = m_files.folder() + QStringLiteral("/sub/../") + QFileInfo(m_paths.at(2)).fileName();
    }
    QSignalSpy ends(work(), &TakedCollection::signalMaterialsBatchParseEnd);
    analysisTab::dropFile(area(), path);
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, 20000);
    QVERIFY(waitForParsing());
    QCOMPARE(strip()->count(), 2);
    QCOMPARE(work()->getMaterialCount(), 2);
    QCOMPARE(int(strip()->currentItem()->takedId()), open);
    const QString notice =
        QCoreApplication::translate("Ovrana::MateTakedAnlyzWidgetMag", "PicturesAlreadyOpen", nullptr, 1);
    QCOMPARE(notice, QStringLiteral("1 picture was open already and is shown"));
    // Retried because the notice may appear only after the batch has ended.
    QTRY_COMPARE(analysisNotice(), notice);
}

int main(int argc, char *argv[])
{
    return runUnderApplication(argc, argv, QStringList{QStringLiteral("Korvessa")}, [](int count, char **values) {
        // Built inside the callback, so the window and translator it owns are gone before the
        // callback returns.
        LibraryOpenOnceTest test;
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_library_open_once.moc"
