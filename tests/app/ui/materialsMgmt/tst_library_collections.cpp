// The library tab's collection commands over a fixture library: adding to
// and moving between user collections, restoring from the trash, deleting
// by view, invalid pictures, the trash limit, emptying the trash, local
// files to the desktop trash and the file-state refresh.
#include "../../model/materialInfoListModel/LibraryModelFixture.h"

#include "app/control/material/MaterialEnums.h"
#include "app/model/materialInfoListModel/ListDataFilterModel.h"
#include "app/model/materialInfoListModel/MaterialInfoListModel.h"
#include "app/ui/materialsMgmt/CheckBoxDialogWithButton.h"
#include "app/ui/materialsMgmt/LocalFileToolBar.h"
#include "app/ui/materialsMgmt/LocalFileView.h"
#include "app/ui/materialsMgmt/MaterialsMgmt.h"
#include "app/ui/materialsMgmt/MgmtToolBar.h"
#include "app/report/editor/ProgressWidget.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/MgmtTabPreview.h"
#include "app/ui/materialsMgmt/viewWidget/ViewWidget.h"
#include "platform/tesselcontrol/CCheckBox.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CNomalMessage.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/settings/UIRecord.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QListView>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTranslator>
#include <QtTest>

#include <algorithm>
#include <deque>
#include <memory>

using Ovrana::CheckBoxDialogWithButton;
using Ovrana::MaterialsMgmt;

namespace {

// Expected texts are looked up in the tab's own translation context, so the tests hold no wording
// of their own. This needs the translator from initTestCase(), which Qt Test runs before the _data
// functions.
QString text(const char *key)
{
    return QCoreApplication::translate("Ovrana::MaterialsMgmt", key);
}

// The wording of a key given a count.
QString text(const char *key, int count)
{
    // The count picks the plural form and fills %n. Placeholders such as %1 remain for the
    // caller's arg().
    return QCoreApplication::translate("Ovrana::MaterialsMgmt", key, nullptr, count);
}

// One answer to a question: confirm or cancel, with the box ticked or not.
struct Answer
{
    bool accept;
    bool tick;
};

// Answers the library's questions in order (cancel once they run out) and
// keeps what they showed.
class Answers
{
public:
    // The handler captures this, so the object must stay in place while it is installed. Only one
    // handler is set at a time: a second Answers replaces the first, and the destructor of either
    // clears it.
    explicit Answers(std::deque<Answer> answers = {})
        : m_answers(std::move(answers))
    {
        TesselControl::setSuppressedModalHandler([this](QDialog *dialog) {
            auto *question = qobject_cast<CheckBoxDialogWithButton *>(dialog);
            if (!question)
                return;
            // The question is recorded before a button is clicked, while it is still open.
            // isVisibleTo() tells whether the box would show along with its dialog, even if the
            // dialog itself is not on screen.
            shown << Shown{question->pixmapMsg->text(), question->tipIconPath(), question->CheckboxWidget->isVisibleTo(question),
                           question->checkBoxMsg->text()};
            // This is a copy because pop_front() below would leave a reference to the front
            // dangling.
            const Answer answer = m_answers.empty() ? Answer{false, false} : m_answers.front();
            if (!m_answers.empty())
                m_answers.pop_front();
            // The box is ticked before the click, so its state is already set when the button's
            // slots run. Without a tick the box keeps the state the dialog gave it.
            if (answer.tick)
                question->setChecked(true);
            if (answer.accept)
                question->GetConfirmBtn()->click();
            else
                question->GetCancelBtn()->click();
        });
    }
    ~Answers() { TesselControl::setSuppressedModalHandler({}); }

    // boxText is recorded even when the box is hidden, so check box before relying on it.
    struct Shown
    {
        QString message;
        QString icon;
        bool box;
        QString boxText;
    };
    QList<Shown> shown;

private:
    std::deque<Answer> m_answers;
};

// Path below the desktop trash that main() redirects into the temporary home; sub starts with
// "files/" or "info/" for a trashed file or its record.
QString trashedFile(const QString &sub)
{
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash/") + sub;
}

} // namespace

// Each test first calls load(), or prepare() and open(), which build a fresh library, its managers
// and the tab. It then runs a command on the tab, calls settle(), and compares three things: the
// tips, the recorded questions, and the state in the managers, the database and on disk. init()
// resets the stored UI choices before each row and cleanup() tears everything down after it.
class LibraryCollectionsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void appendToCollection_data();
    void appendToCollection();
    void moveBetweenCollections();
    void restoreNameClashes_data();
    void restoreNameClashes();
    void restoreIntoUserCollection();
    void deleteByView_data();
    void deleteByView();
    void fullTrash_data();
    void fullTrash();
    void invalidPicturesGoCompletely_data();
    void invalidPicturesGoCompletely();
    void emptyTrash();
    void splitIntoChunks_data();
    void splitIntoChunks();
    void localDeleteToDesktopTrash_data();
    void localDeleteToDesktopTrash();
    void refreshMarksLostAndReReads();
    void badInput();

private:
    // `count` plain pictures P_000.jpg ... (the listed ones invalid, the
    // reference ones outside the library's ownership), user collections
    // "Trip" and "Other", and the tab over them.
    bool load(int count, const std::vector<int> &invalid = {}, const std::vector<int> &reference = {},
              int trashFill = 0)
    {
        // open() must come second, since the managers read the rows that prepare() writes.
        return prepare(count, invalid, reference, trashFill) && open();
    }
    // The rows and files alone; open() then loads the managers and the tab.
    bool prepare(int count, const std::vector<int> &invalid = {}, const std::vector<int> &reference = {},
                 int trashFill = 0);
    bool open();
    bool buildTab();
    // Collection changes reach the id lists in queued steps.
    static void settle()
    {
        // One pass is not enough: handling the first queued step can queue another, which the
        // second pass delivers.
        LibraryFixture::settle();
        LibraryFixture::settle();
    }
    bool chooseUser(const QString &name) const;
    // The id must be that of an existing button. The tests use -5 for the trash and -3 for the
    // managed view.
    void chooseFixed(int id) const { m_tab->collectionColumn()->systemButtonGroup->button(id)->click(); }
    // The tips shown since the last call, as "state:text"; they are closed.
    QStringList takeTips() const;
    // Gives the collection by name, as open() does not keep the ids of the ones it adds.
    Ovrana::Collection *user(const char *name) const { return m_library.collections->findCollection(5, name); }
    Ovrana::Collection *trash() const { return m_library.collections->getTrashCollection(); }
    static bool holds(const Ovrana::Collection *collection, int id)
    {
        const std::vector<int> &ids = collection->getMaterialIds();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
    // The index is padded to three digits, so 7 gives P_007.jpg. The pattern must match the names
    // written in prepare().
    QString path(int index) const { return m_library.files.folder() + QStringLiteral("/P_%1.jpg").arg(index, 3, 10, QLatin1Char('0')); }

    // Declared before m_tab and so destroyed after it, which keeps the managers in place while the
    // tab goes.
    LibraryModelFixture m_library;
    // Row ids in creation order: m_ids[i] belongs to P_i, so tests name pictures by index. Rows
    // made through trashFill are not in here.
    std::vector<int> m_ids;
    std::unique_ptr<MaterialsMgmt> m_tab;
    // A member, so that it stays installed for all tests; a QTranslator removes itself from the
    // application when destroyed.
    QTranslator m_english;
};

void LibraryCollectionsTest::initTestCase()
{
    // Without the file the lookups would return the bare keys, with no placeholders for arg() to
    // fill. A failure here makes Qt Test skip all the tests.
    QVERIFY(m_english.load(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations/Editor_en.qm")));
    QCoreApplication::installTranslator(&m_english);
}

void LibraryCollectionsTest::init()
{
    // These choices are stored outside the tab, so one row's view would carry over into the next
    // if they were not reset. deleteByView() relies on -2 as the starting view, as it clicks
    // nothing for that case.
    Ovrana::UIRecord record;
    record.setCollection(1, QString());
    record.setCollectionId(-2);
    record.setSelTabShowMode(true);
    TesselControl::clearModalLog();
}

void LibraryCollectionsTest::cleanup()
{
    TesselControl::setSuppressedModalHandler({});
    // The tab goes before the managers it was built over.
    m_tab.reset();
    m_library.drop();
}

// Starts from an empty fixture and writes count pictures, each a real JPEG with a row. The rows
// for trashFill come from a single recursive query, as the tests need over ten thousand. That
// query yields its first row whatever the limit, so the check for trashFill > 0 is what keeps 0
// from adding one.
bool LibraryCollectionsTest::prepare(int count, const std::vector<int> &invalid, const std::vector<int> &reference,
                                     int trashFill)
{
    m_tab.reset();
    m_library.drop();
    LibraryFixture &files = m_library.files;
    if (!files.reset())
        return false;
    m_ids.clear();
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("P_%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
        const bool isReference = std::find(reference.begin(), reference.end(), i) != reference.end();
        const int id = files.addPicture(files.writeJpeg(name), 1, 1700000000 + i, name, isReference);
        // A negative id reports that the picture could not be added.
        if (id < 0)
            return false;
        // A type of 0 is what makes a picture invalid here. It is set in the row after the picture
        // is added and before any manager has loaded it.
        if (std::find(invalid.begin(), invalid.end(), i) != invalid.end()
            && !files.sql(QStringLiteral("UPDATE materials SET type = 0 WHERE rowid = ?"), {id}))
            return false;
        m_ids.push_back(id);
    }
    // Trash rows of missing reference files, for the trash limit.
    if (trashFill > 0
        && !files.sql(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < ?) "
                                     "INSERT INTO materials (file_dir, file_name, material_flag, is_reference, type) "
                                     "SELECT '/nowhere/T' || x || '.jpg', 'T' || x || '.jpg', 4, 1, 4 FROM n"),
                      {trashFill}))
        return false;
    return true;
}

bool LibraryCollectionsTest::open()
{
    LibraryFixture &files = m_library.files;
    m_library.materials = new Ovrana::MaterialManager();
    m_library.collections = new Ovrana::CollectionManager();
    // The || stops at the first failure, so collections are loaded only once the materials are
    // there.
    if (!m_library.materials->loadMaterials() || !m_library.collections->loadCollections())
        return false;
    // Both calls write their new id here and it is not used again; user() finds the collections by
    // name.
    int id = 0;
    if (!m_library.collections->addCustomCollection(&id, "Trip")
        || !m_library.collections->addCustomCollection(&id, "Other"))
        return false;
    // refreshView() depends on this folder existing, as refreshMarksLostAndReReads() shows by
    // pointing it elsewhere.
    Ovrana::LocationsSetting().setManagePath(files.folder());
    return buildTab();
}

bool LibraryCollectionsTest::buildTab()
{
    m_tab = std::make_unique<MaterialsMgmt>();
    m_tab->initUi();
    m_tab->initPanels();
    m_tab->resize(1296, 865);
    m_tab->show();
    // Initialisation finishes through the event loop, so this keeps events running for up to ten
    // seconds and reports failure if the tab is still not ready.
    if (!QTest::qWaitFor([this] { return m_tab->isInitFinished(); }, 10000))
        return false;
    // Tips raised during startup are dropped, so a test's first takeTips() returns only what its
    // own commands caused.
    takeTips();
    return true;
}

// Picks the collection with a real mouse click, so the column's own selection handling runs.
// Returns true only if the click made that collection current, and false if no row carries the
// name.
bool LibraryCollectionsTest::chooseUser(const QString &name) const
{
    auto *list = m_tab->collectionColumn()->findChild<QListView *>(QStringLiteral("listView"));
    QAbstractItemModel *model = list->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, list->modelColumn());
        // Rows read as the name followed by a bracketed part. Including " (" in the prefix keeps
        // "Trip" from matching a longer name such as "Trip 2".
        if (index.data().toString().startsWith(name + QStringLiteral(" ("))) {
            // The row must be inside the viewport, or the centre of its rectangle would be no
            // place to click.
            list->scrollTo(index);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
            return m_tab->collectionColumn()->currentCollection()
                   && m_tab->collectionColumn()->currentCollection()->getName() == name.toStdString();
        }
    }
    return false;
}

QStringList LibraryCollectionsTest::takeTips() const
{
    QStringList tips;
    // findChildren() returns a list of its own, so deleting tips inside the loop does not disturb
    // it. Deleting them at once, not later, keeps the next call from reporting them again.
    for (TesselControl::CNomalMessage *tip : m_tab->findChildren<TesselControl::CNomalMessage *>()) {
        tips << QStringLiteral("%1:%2").arg(tip->state()).arg(tip->msgText());
        delete tip;
    }
    return tips;
}

// preload pictures are in "Trip" beforehand. The command then gets duplicates of those, fresh new
// ones and invalid ones together; count is what "Trip" must hold afterwards. A tip's leading
// number is its state: 2 for the refusals and warnings here.
void LibraryCollectionsTest::appendToCollection_data()
{
    QTest::addColumn<int>("preload");
    QTest::addColumn<int>("duplicates");
    QTest::addColumn<int>("fresh");
    QTest::addColumn<int>("invalid");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<int>("count");

    // The room is checked against every id given, before anything else.
    QTest::newRow("ten into 250") << 250 << 0 << 10 << 0 << false
                                  << "2:" + text("TheNumberOfRemainingBVxxvOWv", 6) << 250;
    // 250 + 6 = 256 fills the collection exactly, and that passes without a tip. In the row above,
    // ten ids exceed the room of six and none is added.
    QTest::newRow("six into 250") << 250 << 0 << 6 << 0 << true << QString() << 256;
    // Six ids are given: two already there, three new, one invalid. Only the new ones count, so 2
    // + 3 = 5, and the tip names both other groups.
    QTest::newRow("duplicates and invalid") << 2 << 2 << 3 << 1 << true
                                            << "2:" + text("IygxGrbNTTaSrkFZUt", 2).arg(text("InvalidPictureCount", 1))
                                            << 5;
    QTest::newRow("duplicates only") << 2 << 2 << 2 << 0 << true << "2:" + text("XOrQELSdCptuGfAavc", 2) << 4;
    // Despite its name the row also passes two valid pictures, which are added. The tip then
    // speaks of the two invalid ones alone.
    QTest::newRow("invalid only") << 0 << 0 << 2 << 2 << true
                                  << "2:" + text("InvalidFootageWillNoNAtUqNYy", 2) << 2;
}

void LibraryCollectionsTest::appendToCollection()
{
    QFETCH(int, preload);
    QFETCH(int, duplicates);
    QFETCH(int, fresh);
    QFETCH(int, invalid);
    QFETCH(bool, result);
    QFETCH(QString, tip);
    QFETCH(int, count);

    // The last pictures are the invalid ones.
    const int total = std::max(preload + fresh, 8) + invalid;
    std::vector<int> invalidIndexes;
    for (int i = total - invalid; i < total; ++i)
        invalidIndexes.push_back(i);
    QVERIFY(load(total, invalidIndexes));
    Ovrana::Collection *trip = user("Trip");
    // Filled through the collection itself, not the tab, so this step raises no tip.
    if (preload > 0)
        QVERIFY(trip->addMaterials(std::vector<int>(m_ids.begin(), m_ids.begin() + preload)));
    settle();

    // The ids are given in three runs: duplicates from the front, fresh ones just behind the
    // preloaded, invalid ones from the end. For "duplicates and invalid" these are the indexes 0,
    // 1, then 2, 3, 4, then 8.
    std::vector<int> ids(m_ids.begin(), m_ids.begin() + duplicates);
    ids.insert(ids.end(), m_ids.begin() + preload, m_ids.begin() + preload + fresh);
    ids.insert(ids.end(), m_ids.end() - invalid, m_ids.end());
    QAction action;
    // The blanks are deliberate: the name must still match "Trip".
    action.setData(QStringLiteral(" Trip "));
    QCOMPARE(m_tab->appendtoCollection(&action, ids), result);
    settle();
    QCOMPARE(takeTips(), tip.isEmpty() ? QStringList() : QStringList{tip});
    QCOMPARE(trip->getMaterialCount(), count);
    for (int i = 0; i < invalid; ++i)
        QVERIFY(!holds(trip, m_ids[std::size_t(total - 1 - i)]));
    // Adding never takes pictures out of the library.
    QCOMPARE(m_library.all()->getMaterialCount(), total);
}

void LibraryCollectionsTest::moveBetweenCollections()
{
    QVERIFY(load(6, {5}));
    Ovrana::Collection *trip = user("Trip");
    Ovrana::Collection *other = user("Other");
    // The four pictures cover each case: 0 and 2 can move, 1 is already in "Other", and 5 is
    // invalid.
    QVERIFY(trip->addMaterials({m_ids[0], m_ids[1], m_ids[2], m_ids[5]}));
    QVERIFY(other->addMaterials({m_ids[1]}));
    settle();
    // The collection shown is the source of the move, so it has to be chosen first.
    QVERIFY(chooseUser(QStringLiteral("Trip")));

    QAction action;
    action.setData(QStringLiteral("Other"));
    QVERIFY(m_tab->movetoCollection(&action, {m_ids[0], m_ids[1], m_ids[2], m_ids[5]}));
    settle();
    // One picture already in the target and one invalid, hence the two counts of 1.
    QCOMPARE(takeTips(), QStringList{"2:" + text("BwrFyOckjsgPVmHzF", 1).arg(text("InvalidPictureCount", 1))});
    // The one already there stays in the source; the invalid one moves not.
    QCOMPARE(other->getMaterialCount(), 3);
    QVERIFY(holds(other, m_ids[0]) && holds(other, m_ids[1]) && holds(other, m_ids[2]));
    QCOMPARE(trip->getMaterialCount(), 2);
    QVERIFY(holds(trip, m_ids[1]) && holds(trip, m_ids[5]));
    QCOMPARE(m_library.all()->getMaterialCount(), 6);

    // A move is refused beyond the target's room.
    QVERIFY(other->addMaterials({m_ids[3], m_ids[4]}));
    settle();
    QAction toTrip;
    toTrip.setData(QStringLiteral("Trip"));
    QVERIFY(chooseUser(QStringLiteral("Other")));
    // The same id 300 times is enough, because the room is checked against the number of ids given
    // and not against distinct pictures. "Trip" holds 2 of 256, which leaves the 254 in the tip.
    std::vector<int> many(300, m_ids[0]);
    QVERIFY(!m_tab->movetoCollection(&toTrip, many));
    QCOMPARE(takeTips(), QStringList{"2:" + text("TheNumberOfRemainingBVxxvOWv", 254)});
    QCOMPARE(trip->getMaterialCount(), 2);
}

void LibraryCollectionsTest::restoreNameClashes_data()
{
    // Flat pairs: {true, false, false, false} means accept without a tick, then cancel without a
    // tick.
    QTest::addColumn<QList<bool>>("answers"); // accept, tick pairs
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("restored");

    // The tick carries the first answer over to the other two clashes, so one question restores
    // all three.
    QTest::newRow("box ticked on the first") << QList<bool>{true, true} << 1 << 3;
    // Cancelling ends the run: the third clash is not asked about, and only the first picture is
    // restored.
    QTest::newRow("second cancelled") << QList<bool>{true, false, false, false} << 2 << 1;
    QTest::newRow("one by one") << QList<bool>{true, false, true, false, true, false} << 3 << 3;
    QTest::newRow("first cancelled") << QList<bool>{false, false} << 1 << 0;
}

void LibraryCollectionsTest::restoreNameClashes()
{
    QFETCH(QList<bool>, answers);
    QFETCH(int, questions);
    QFETCH(int, restored);

    // P_003..P_005 take the names of P_000..P_002 and go to the trash.
    QVERIFY(prepare(7));
    for (int i = 0; i < 3; ++i) {
        // Only the row is renamed; the file on disk keeps its name. It happens before open(), so
        // the managers load the clash: for i = 0 the row of P_003 becomes P_000.jpg.
        QVERIFY(m_library.files.sql(QStringLiteral("UPDATE materials SET file_name = ? WHERE rowid = ?"),
                                    {QStringLiteral("P_%1.jpg").arg(i, 3, 10, QLatin1Char('0')), m_ids[3 + i]}));
    }
    QVERIFY(open());
    const std::vector<int> inTrash{m_ids[3], m_ids[4], m_ids[5], m_ids[6]};
    QVERIFY(m_library.collections->deleteMaterialsToTrash(inTrash));
    settle();
    // With the trash as the current view, moving out of it is a restore, which is what brings up
    // the questions on names.
    chooseFixed(-5);
    QCOMPARE(m_tab->listModel()->currentCollection(), trash());

    std::deque<Answer> queue;
    for (int i = 0; i + 1 < answers.size(); i += 2)
        queue.push_back({answers[i], answers[i + 1]});
    Answers dialogs(queue);
    QAction action;
    action.setData(QStringLiteral("AllCollection"));
    // The result is true even when the first question is cancelled, since the picture without a
    // clash has been restored.
    QVERIFY(m_tab->movetoCollection(&action, inTrash));
    settle();

    // P_006 had no clash and came back at once.
    QVERIFY(holds(m_library.all(), m_ids[6]));
    QCOMPARE(dialogs.shown.size(), questions);
    const Answers::Shown &first = dialogs.shown.first();
    QCOMPARE(first.message, text("EMonpjkloYahQESYMG").arg(QStringLiteral("P_000.jpg"), QStringLiteral("P_000 (2).jpg")));
    QVERIFY(first.box);
    // The box offers to cover the clashes still to come: 2 at the first of three questions, 1 at
    // the second. The last has none after it, so its box is hidden.
    QCOMPARE(first.boxText, text("DoThisForTheNextStorcWfxqrsL", 2));
    if (questions == 3) {
        QVERIFY(!dialogs.shown.last().box);
        QCOMPARE(dialogs.shown.at(1).boxText, text("DoThisForTheNextStorcWfxqrsL", 1));
    }
    for (int i = 0; i < 3; ++i) {
        const int id = m_ids[std::size_t(3 + i)];
        // Clashes are handled in the order given, so the restored ones are always the first in
        // line.
        const bool back = i < restored;
        QCOMPARE(holds(m_library.all(), id), back);
        QCOMPARE(holds(trash(), id), !back);
        const QString name = QStringLiteral("P_%1").arg(i, 3, 10, QLatin1Char('0'))
                             + (back ? QStringLiteral(" (2).jpg") : QStringLiteral(".jpg"));
        // A restored picture takes the free name, while one left in the trash keeps the clashing
        // name. The manager and the row must agree on it.
        QCOMPARE(QString::fromStdString(m_library.picture(id)->fileName()), name);
        QCOMPARE(m_library.files.value(QStringLiteral("SELECT file_name FROM materials WHERE rowid = ?"), {id}).toString(),
                 name);
        QCOMPARE(m_library.picture(id)->getMaterialFlag(), back ? int(Ovrana::MaterialFlagNormal)
                                                                : int(Ovrana::MaterialFlagTrash));
    }
}

void LibraryCollectionsTest::restoreIntoUserCollection()
{
    QVERIFY(load(4, {3}));
    const std::vector<int> gone{m_ids[0], m_ids[1], m_ids[3]};
    QVERIFY(m_library.collections->deleteMaterialsToTrash(gone));
    settle();
    chooseFixed(-5);
    QAction action;
    action.setData(QStringLiteral("Trip"));
    // The command succeeds although a tip follows. Unlike appendtoCollection(), a restore also
    // puts the invalid picture into the collection.
    QVERIFY(m_tab->movetoCollection(&action, gone));
    settle();
    // Invalid pictures come back too; the tip counts them.
    QCOMPARE(takeTips(), QStringList{"2:" + text("InvalidFootageWillNodXvaIrH", 1)});
    for (const int id : gone) {
        QVERIFY(holds(m_library.all(), id));
        QVERIFY(holds(user("Trip"), id));
        QVERIFY(!holds(trash(), id));
    }
    QCOMPARE(trash()->getMaterialCount(), 0);
}

void LibraryCollectionsTest::deleteByView_data()
{
    // where names the expected outcome. "trip-out" leaves the pictures in the library but takes
    // them out of "Trip", "trash" moves them to the trash, and "gone" removes them and their rows
    // for good.
    QTest::addColumn<int>("view"); // fixed id, or 0 for the user collection "Trip"
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("tick");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("where"); // all, trip-out, trash, gone, unchanged

    QTest::newRow("all pictures") << -2 << true << false << text("ValidFootageWillBeMoRutHSuil", 2) << "trash";
    QTest::newRow("all pictures, cancelled") << -2 << false << false << text("ValidFootageWillBeMoRutHSuil", 2)
                                             << "unchanged";
    QTest::newRow("managed view") << -3 << true << false << text("ValidFootageWillBeMoRutHSuil", 2) << "trash";
    // Unticked, the command only takes the pictures out of the collection. Ticked, as in the next
    // row, it also moves them to the trash.
    QTest::newRow("user collection, box unticked")
        << 0 << true << false << text("ValidFootageWillBeRemxkFomVb", 2).arg(QStringLiteral("Trip")) << "trip-out";
    QTest::newRow("user collection, box ticked")
        << 0 << true << true << text("ValidFootageWillBeRemxkFomVb", 2).arg(QStringLiteral("Trip")) << "trash";
    QTest::newRow("trash") << -5 << true << false << text("TheMaterialInformatiUAPtGBqg") << "gone";
}

void LibraryCollectionsTest::deleteByView()
{
    QFETCH(int, view);
    QFETCH(bool, accept);
    QFETCH(bool, tick);
    QFETCH(QString, question);
    QFETCH(QString, where);

    // Picture 1 is a reference, so the two deleted pictures cover both kinds of ownership. Picture
    // 2 is in "Trip" but not deleted, and must still be there at the end.
    QVERIFY(load(4, {}, {1}));
    const std::vector<int> ids{m_ids[0], m_ids[1]};
    QVERIFY(user("Trip")->addMaterials({m_ids[0], m_ids[1], m_ids[2]}));
    settle();
    if (view == -5) {
        QVERIFY(m_library.collections->deleteMaterialsToTrash(ids));
        settle();
        chooseFixed(-5);
    } else if (view == 0) {
        QVERIFY(chooseUser(QStringLiteral("Trip")));
    } else if (view != -2) {
        // For -2 nothing is clicked, as init() has already made it the stored view.
        chooseFixed(view);
    }

    Answers dialogs({{accept, tick}});
    QCOMPARE(m_tab->deleteMaterials(ids), where != QLatin1String("unchanged"));
    settle();
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown.first().message, question);
    // The box appears only for a user collection, the one view where deleting can mean two things.
    QCOMPARE(dialogs.shown.first().box, view == 0);
    if (view == 0)
        QCOMPARE(dialogs.shown.first().boxText, text("SimultaneouslyMoveTorwlNTUu"));

    for (const int id : ids) {
        const Ovrana::Material *picture = m_library.picture(id);
        if (where == QLatin1String("gone")) {
            QVERIFY(!picture);
            QVERIFY(m_library.files.value(QStringLiteral("SELECT count(*) FROM materials WHERE rowid = ?"), {id})
                        .toInt() == 0);
            continue;
        }
        QVERIFY(picture);
        const bool trashed = where == QLatin1String("trash");
        QCOMPARE(holds(trash(), id), trashed);
        QCOMPARE(holds(m_library.all(), id), !trashed);
        // Moving a picture to the trash also takes it out of its user collections, so it stays in
        // "Trip" only when the question is cancelled.
        QCOMPARE(holds(user("Trip"), id), where == QLatin1String("unchanged"));
        QCOMPARE(picture->getMaterialFlag(), trashed ? int(Ovrana::MaterialFlagTrash) : int(Ovrana::MaterialFlagNormal));
    }
    // Deleted for good: the library's own file goes, a reference file stays.
    const bool gone = where == QLatin1String("gone");
    // The trash inside the library is a flag on the row and the file stays in its folder. Only
    // deleting from the trash view removes it.
    QCOMPARE(QFile::exists(path(0)), !gone);
    QVERIFY(QFile::exists(path(1)));
    QVERIFY(holds(user("Trip"), m_ids[2]));
}

void LibraryCollectionsTest::fullTrash_data()
{
    QTest::addColumn<int>("inTrash");
    QTest::addColumn<QString>("tip");

    QTest::newRow("full") << 10240 << "2:" + text("KbdlAiCKaBvlWuWkhV");
    // The limit is 10240, so one place is left for two pictures. The whole deletion is refused; it
    // does not take the one that would fit.
    QTest::newRow("room for one") << 10239 << "2:" + text("TheRemainingNumberOfsDTlntOI", 1);
}

void LibraryCollectionsTest::fullTrash()
{
    QFETCH(int, inTrash);
    QFETCH(QString, tip);

    QVERIFY(load(3, {}, {}, inTrash));
    QCOMPARE(trash()->getMaterialCount(), inTrash);
    // An accepting answer is ready although no question is expected. If one were asked, the
    // deletion would go ahead and the checks below would fail.
    Answers dialogs({{true, false}});
    QVERIFY(!m_tab->deleteMaterials({m_ids[0], m_ids[1]}));
    // The room is checked before the user is asked anything.
    QVERIFY(dialogs.shown.isEmpty());
    QCOMPARE(takeTips(), QStringList{tip});
    QCOMPARE(trash()->getMaterialCount(), inTrash);
    QCOMPARE(m_library.all()->getMaterialCount(), 3);
}

void LibraryCollectionsTest::invalidPicturesGoCompletely_data()
{
    QTest::addColumn<QList<int>>("picked");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("question");

    // The numbers are picture indexes: 0 is valid, 2 is an invalid picture the library owns, and 3
    // an invalid reference.
    QTest::newRow("one invalid") << QList<int>{2} << true << text("TheSelectedInvalidMaLwsbEAfL");
    QTest::newRow("two invalid, one a reference") << QList<int>{2, 3} << true
                                                  << text("InvalidMaterialWillBAWUVxkWD", 2);
    QTest::newRow("cancelled") << QList<int>{2, 3} << false << text("InvalidMaterialWillBAWUVxkWD", 2);
    // With valid pictures the one question is about them; the invalid go along.
    QTest::newRow("with a valid one") << QList<int>{0, 2, 3} << true
                                      << text("ValidFootageWillBeMoaMeXIUyS", 1).arg(text("InvalidPictureCount", 2));
}

void LibraryCollectionsTest::invalidPicturesGoCompletely()
{
    QFETCH(QList<int>, picked);
    QFETCH(bool, accept);
    QFETCH(QString, question);

    QVERIFY(load(4, {2, 3}, {3}));
    std::vector<int> ids;
    for (const int index : picked)
        ids.push_back(m_ids[std::size_t(index)]);
    Answers dialogs({{accept, false}});
    QCOMPARE(m_tab->deleteMaterials(ids), accept);
    settle();
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown.first().message, question);

    for (const int index : picked) {
        const int id = m_ids[std::size_t(index)];
        // Indexes below 2 are valid. They occur only in a row that is accepted, so they must have
        // reached the trash.
        if (index < 2) {
            QVERIFY(holds(trash(), id));
            continue;
        }
        QCOMPARE(m_library.picture(id) == nullptr, accept);
        QCOMPARE(m_library.files.value(QStringLiteral("SELECT count(*) FROM materials WHERE rowid = ?"), {id}).toInt(),
                 accept ? 0 : 1);
        QVERIFY(!holds(trash(), id));
    }
    // Never to the trash; the library's file goes, the reference file stays.
    QCOMPARE(QFile::exists(path(2)), !accept);
    QVERIFY(QFile::exists(path(3)));
}

void LibraryCollectionsTest::emptyTrash()
{
    // Picture 1 is a reference and picture 3 stays out of the trash, so the end shows what
    // emptying must leave alone.
    QVERIFY(load(4, {}, {1}));
    const std::vector<int> gone{m_ids[0], m_ids[1], m_ids[2]};
    QVERIFY(m_library.collections->deleteMaterialsToTrash(gone));
    settle();
    chooseFixed(-5);
    {
        // The block ends this object before confirm is created. If both were alive, the destructor
        // of the first would later clear the second one's handler.
        Answers cancel({{false, false}});
        // The tool bar's signal is emitted directly, which runs the tab's handling without a click
        // on the button.
        emit m_tab->toolBar()->signalClearnCollection();
        settle();
        QCOMPARE(cancel.shown.size(), 1);
        QCOMPARE(cancel.shown.first().message, text("TheRecycleBinWillBeEnkJXwxsf"));
        QCOMPARE(trash()->getMaterialCount(), 3);
    }
    Answers confirm({{true, false}});
    emit m_tab->toolBar()->signalClearnCollection();
    settle();
    QCOMPARE(trash()->getMaterialCount(), 0);
    // Success shows no tip.
    QVERIFY(takeTips().isEmpty());
    for (const int id : gone) {
        QVERIFY(!m_library.picture(id));
        QCOMPARE(m_library.files.value(QStringLiteral("SELECT count(*) FROM materials WHERE rowid = ?"), {id}).toInt(),
                 0);
    }
    // Reference pictures keep their files.
    QVERIFY(!QFile::exists(path(0)));
    QVERIFY(QFile::exists(path(1)));
    QVERIFY(!QFile::exists(path(2)));
    QVERIFY(QFile::exists(path(3)));
    QVERIFY(holds(m_library.all(), m_ids[3]));
    // The trash is still the view shown, so its list must have emptied along with the collection.
    QVERIFY(m_tab->listModel()->rowCount() == 0);
}

void LibraryCollectionsTest::splitIntoChunks_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("n");
    QTest::addColumn<QList<int>>("sizes");

    // 9 / 4 = 2 per chunk, and the last takes the remainder as well: 2 + 2 + 2 + 3.
    QTest::newRow("9 by 4") << 9 << 4 << QList<int>{2, 2, 2, 3};
    // With more chunks asked for than items, or with zero chunks, everything comes back as one
    // chunk.
    QTest::newRow("9 by 12") << 9 << 12 << QList<int>{9};
    QTest::newRow("9 by 9") << 9 << 9 << QList<int>{1, 1, 1, 1, 1, 1, 1, 1, 1};
    QTest::newRow("9 by 0") << 9 << 0 << QList<int>{9};
    // No paths still give one chunk, an empty one, so the result has at least one entry in each of
    // these rows.
    QTest::newRow("none by 4") << 0 << 4 << QList<int>{0};
}

void LibraryCollectionsTest::splitIntoChunks()
{
    QFETCH(int, count);
    QFETCH(int, n);
    QFETCH(QList<int>, sizes);

    std::vector<QString> paths;
    for (int i = 0; i < count; ++i)
        paths.push_back(QString::number(i));
    const std::vector<std::vector<QString>> chunks = MaterialsMgmt::splitIntoChunks(paths, n);
    QList<int> got;
    std::vector<QString> joined;
    for (const std::vector<QString> &chunk : chunks) {
        got << int(chunk.size());
        joined.insert(joined.end(), chunk.begin(), chunk.end());
    }
    QCOMPARE(got, sizes);
    // Joined again, the chunks must give the input in its order, with nothing lost or doubled.
    QVERIFY(joined == paths);
}

void LibraryCollectionsTest::localDeleteToDesktopTrash_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled") << false;
}

void LibraryCollectionsTest::localDeleteToDesktopTrash()
{
    QFETCH(bool, accept);

    // The folder lies beside the desktop trash, on the same volume.
    const QString base = qEnvironmentVariable("HOME") + QStringLiteral("/Survey");
    // Both rows use the same home, so files left by one would disturb the existence checks of the
    // other.
    QDir(base).removeRecursively();
    QDir(trashedFile(QString())).removeRecursively();
    QVERIFY(QDir().mkpath(base + QStringLiteral("/Bay 3")));
    for (const char *name : {"a.jpg", "b.jpg", "c.jpg"})
        QVERIFY(!m_library.files.writeJpeg(base + '/' + QLatin1String(name)).isEmpty());
    // Stored before load() builds the tab, so the local page can find it when it is set up.
    Ovrana::UIRecord().setLocalPreviewPath(base);
    QVERIFY(load(2));
    m_tab->initLocalFileTab();
    m_tab->tabWidget->setCurrentIndex(1);
    QVERIFY(m_tab->localToolBar()->openPath(base));
    Ovrana::LocalFileView *view = m_tab->localFileView();
    // The file system model fills in the background, hence the wait. The four rows are the folder
    // "Bay 3" and three pictures.
    QTRY_COMPARE_WITH_TIMEOUT(view->proxyModel()->rowCount(view->shownFolder()), 4, 30000);
    for (int row = 0; row < 4; ++row) {
        const QModelIndex index = view->proxyModel()->index(row, 0, view->shownFolder());
        // Rows are matched by the last part of their path, since their order is up to the proxy
        // model.
        const QString name = index.data(QFileSystemModel::FilePathRole).toString().section('/', -1);
        if (name == QLatin1String("a.jpg") || name == QLatin1String("c.jpg"))
            view->itemSelectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Clears tips from opening the folder, so the checks below see only those of the deletion.
    takeTips();

    Answers dialogs({{accept, false}});
    m_tab->deleteSelection();
    QCOMPARE(dialogs.shown.size(), 1);
    // The two selected files are what the question counts.
    QCOMPARE(dialogs.shown.first().message, text("DoYouWantToMoveTheFoGHlOUrsQ", 2));
    if (!accept) {
        QVERIFY(QFile::exists(base + QStringLiteral("/a.jpg")));
        QVERIFY(!QFile::exists(trashedFile(QStringLiteral("files/a.jpg"))));
        QVERIFY(takeTips().isEmpty());
        return;
    }
    // The files are moved after deleteSelection() has returned, so the tip is awaited as the sign
    // that the work is done.
    QTRY_VERIFY_WITH_TIMEOUT(!m_tab->findChildren<TesselControl::CNomalMessage *>().isEmpty(), 10000);
    QCOMPARE(takeTips(), QStringList{"0:" + text("TheSelectedMaterialWYfqkgAA")});
    for (const char *name : {"a.jpg", "c.jpg"}) {
        QVERIFY(!QFile::exists(base + '/' + QLatin1String(name)));
        QVERIFY(QFile::exists(trashedFile(QStringLiteral("files/") + QLatin1String(name))));
        // The desktop trash keeps two entries per file: the data under files/ and a .trashinfo
        // record under info/, whose Path= line tells where to restore it.
        QFile info(trashedFile(QStringLiteral("info/") + QLatin1String(name) + QStringLiteral(".trashinfo")));
        QVERIFY(info.open(QIODevice::ReadOnly));
        QVERIFY(info.readAll().contains("Path="));
    }
    QVERIFY(QFile::exists(base + QStringLiteral("/b.jpg")));
    QVERIFY(QFileInfo(base + QStringLiteral("/Bay 3")).isDir());
    // The overlay is gone and the folder is shown again.
    QVERIFY(m_tab->progressWidget() && m_tab->progressWidget()->isHidden());
    QCOMPARE(m_tab->fileSystemModel()->rootPath(), base);
}

void LibraryCollectionsTest::refreshMarksLostAndReReads()
{
    QVERIFY(load(3));
    const int id = m_ids[1];
    // Renaming makes the file vanish from its recorded path while keeping its content for the
    // second half of the test.
    QVERIFY(QFile::rename(path(1), path(1) + QStringLiteral(".away")));
    m_tab->refreshView();
    QCOMPARE(takeTips(), QStringList{"0:" + text("Refreshed")});
    // The loss must reach both the loaded picture and its row, or a restart would forget it.
    QCOMPARE(m_library.picture(id)->getMaterialFlag(), int(Ovrana::MaterialFlagLost));
    QCOMPARE(m_library.files.value(QStringLiteral("SELECT material_flag FROM materials WHERE rowid = ?"), {id}).toInt(),
             int(Ovrana::MaterialFlagLost));
    QCOMPARE(m_library.picture(m_ids[0])->getMaterialFlag(), int(Ovrana::MaterialFlagNormal));

    // Back again: the next refresh reads the file anew.
    QSignalSpy reread(m_tab.get(), &MaterialsMgmt::signalMaterialAnalyzeFinished);
    QVERIFY(QFile::rename(path(1) + QStringLiteral(".away"), path(1)));
    m_tab->refreshView();
    QCOMPARE(takeTips(), QStringList{"0:" + text("Refreshed")});
    // The file is read in the background, after refreshView() has returned and shown its tip.
    QTRY_COMPARE_WITH_TIMEOUT(reread.count(), 1, 30000);
    QCOMPARE(reread.first().at(2).toInt(), id);
    QCOMPARE(reread.first().at(3).toBool(), false);
    QCOMPARE(reread.first().at(1).value<Ovrana::MaterialInfo>().is_reference, false);

    // Without the library folder nothing is marked.
    QVERIFY(QFile::remove(path(2)));
    Ovrana::LocationsSetting().setManagePath(m_library.files.folder() + QStringLiteral("/missing"));
    m_tab->refreshView();
    QCOMPARE(takeTips(), QStringList{"2:" + text("RefreshFailed")});
    QCOMPARE(m_library.picture(m_ids[2])->getMaterialFlag(), int(Ovrana::MaterialFlagNormal));
}

void LibraryCollectionsTest::badInput()
{
    QVERIFY(load(3));
    // Both answers accept and tick, so a question that wrongly came up would change the library
    // and be caught below.
    Answers dialogs({{true, true}, {true, true}});
    QAction action;
    action.setData(QStringLiteral("Trip"));
    QVERIFY(!m_tab->deleteMaterials({}));
    QVERIFY(!m_tab->appendtoCollection(&action, {}));
    QVERIFY(!m_tab->movetoCollection(&action, {}));
    const QString pleaseCheck = "2:" + text("PleaseCheckTheMaterialFirst");
    // Three tips, one for each command given an empty list.
    QCOMPARE(takeTips(), (QStringList{pleaseCheck, pleaseCheck, pleaseCheck}));
    // Unknown ids and collections change nothing and say nothing.
    QVERIFY(!m_tab->deleteMaterials({m_ids[0], 987654}));
    QAction nowhere;
    nowhere.setData(QStringLiteral("Nowhere"));
    QVERIFY(!m_tab->appendtoCollection(&nowhere, {m_ids[0]}));
    QVERIFY(!m_tab->appendtoCollection(nullptr, {m_ids[0]}));
    QVERIFY(!m_tab->movetoCollection(&action, {m_ids[0], 987654}));
    QVERIFY(takeTips().isEmpty());
    QVERIFY(dialogs.shown.isEmpty());
    QCOMPARE(m_library.all()->getMaterialCount(), 3);
    QCOMPARE(user("Trip")->getMaterialCount(), 0);
    // Without managers every command is a silent false.
    m_library.drop();
    // The tab outlives its managers here, and its commands have to notice that on their own.
    QVERIFY(!m_tab->deleteMaterials({m_ids[0]}));
    QVERIFY(!m_tab->appendtoCollection(&action, {m_ids[0]}));
    QVERIFY(!m_tab->recoverFromTrash({m_ids[0]}, true, std::string()));
    QVERIFY(!m_tab->refreshFileStates({m_ids[0]}));
    QVERIFY(takeTips().isEmpty());
    QVERIFY(dialogs.shown.isEmpty());
}

int main(int argc, char *argv[])
{
    // The desktop trash of local deletions lands in a home of the test's own.
    QTemporaryDir home;
    // Set before the tests start, as trashedFile() and the local deletion test build their paths
    // from these. home is declared before test, so the directory outlasts the test object.
    qputenv("HOME", home.path().toLocal8Bit());
    // Set explicitly because an inherited XDG_DATA_HOME would take precedence over HOME and lead
    // to the user's real trash.
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    LibraryCollectionsTest test;
    return runLibraryTest(argc, argv, &test);
}

#include "tst_library_collections.moc"
