// The library tab's File-menu actions, context menus and command dispatcher
// in the real main window over a fixture library and a fixture folder: the
// command codes, which actions each column, collection and selection
// enables, the Move-to and Add-to submenus, Paste following the clipboard,
// the path bar's edit commands and Open folder where no program can open it.
#include "../../model/materialInfoListModel/LibraryModelFixture.h"
#include "../../frame/FrameTestApp.h"
#include "tests/DesktopProgramStub.h"

#include "app/TServer.h"
#include "app/control/collection/TakedCollection.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/frame/EditorMainFrame.h"
#include "app/frame/TabWindow.h"
#include "app/model/materialInfoListModel/ListDataFilterModel.h"
#include "app/model/materialInfoListModel/MaterialInfoListModel.h"
#include "app/model/materialInfoListModel/MaterialItemRoles.h"
#include "app/ui/materialsMgmt/CheckBoxDialogWithButton.h"
#include "app/ui/materialsMgmt/CusEditComboBox.h"
#include "app/ui/materialsMgmt/LocalFileToolBar.h"
#include "app/ui/materialsMgmt/LocalFileView.h"
#include "app/ui/materialsMgmt/LocalTabPreview.h"
#include "app/ui/materialsMgmt/MaterialsMgmt.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/MgmtTabPreview.h"
#include "app/ui/materialsMgmt/viewWidget/ViewWidget.h"
#include "platform/tesselcontrol/CLineEdit.h"
#include "platform/tesselcontrol/CMenu.h"
#include "platform/tesselcontrol/CNomalMessage.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/settings/UIRecord.h"
#include "senv/svc/util/FileChooser.h"

#include <QCursor>
#include <QTemporaryDir>
#include <QContextMenuEvent>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QClipboard>
#include <QFileSystemModel>
#include <QImage>
#include <QItemSelectionModel>
#include <QListView>
#include <QMimeData>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <memory>

using namespace Ovrana;

namespace {

// Looks up a string in the context the library tab itself translates in, so expected texts go
// through the same translator as the shown ones. A key the translator lacks comes back unchanged,
// as QCoreApplication::translate does, so a comparison alone doesn't prove that a translation was
// loaded.
QString text(const char *key)
{
    return QCoreApplication::translate("Ovrana::MaterialsMgmt", key);
}

using Ids = QList<int>;

// Button ids in the collection column's system group. chooseFixed() clicks the button with the
// given id, and AllId is also what initTestCase() stores as the remembered collection, so these
// values must match the ids the column uses.
constexpr int AllId = -2;
constexpr int ManagedId = -3;
constexpr int TrashId = -5;

} // namespace

// One main window and one library serve every test here, and Qt Test runs the slots in the order
// they are declared. A test may therefore leave no collection, local selection or clipboard
// content that a later one trips over. init() and cleanup() put back the column, the collection,
// the ticks, the tips, the handlers and the working set; anything beyond that, such as an added
// collection, the test has to undo itself.
class LibraryMenusTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void fileActionCodes_data();
    void fileActionCodes();
    void unusedCodesDoNothing_data();
    void unusedCodesDoNothing();
    void dispatcher_data();
    void dispatcher();
    void menuEntries_data();
    void menuEntries();
    void libraryEnablement_data();
    void libraryEnablement();
    void localEnablement_data();
    void localEnablement();
    void submenusFollowUserCollections();
    void trashMenu();
    void pasteFollowsClipboard_data();
    void pasteFollowsClipboard();
    void pathBarEditMenu_data();
    void pathBarEditMenu();
    void pathBarAddressMenu();
    void pictureMenuByKeyboard();
    void vanishedLocalFolderLeavesLibraryCommands();
    void disabledEntriesLookDisabled();
    void showInFolderThatCannotStart_data();
    void showInFolderThatCannotStart();

private:
    MaterialsMgmt *tab() const { return m_frame->findChild<MaterialsMgmt *>(); }
    // Takes the File id, not the command code that executeFileCommand() expects; the two often
    // differ. It gives null for ids the tab has not registered, which fileActionCodes() relies on.
    QAction *action(int id) const { return tab()->fileAction(id); }
    // The click takes effect through the button's signals, so callers that depend on the new
    // collection being fully shown call LibraryFixture::settle() before they go on.
    void chooseFixed(int id) const { tab()->collectionColumn()->systemButtonGroup->button(id)->click(); }
    bool chooseUser(const QString &name) const;
    void showColumn(int column) const { tab()->tabWidget->setCurrentIndex(column); }
    // Ticks exactly these pictures (by fixture index), or none.
    void tick(const Ids &indexes) const;
    QStringList takeTips() const;
    QString localPath(const QString &relative) const { return m_folder.path() + QStringLiteral("/Survey/") + relative; }
    // Selects these entries of the shown local folder, or none.
    bool selectLocal(const QStringList &relatives) const;
    bool showSurvey() const;
    TesselControl::CMenu *menu(const QString &objectName) const
    {
        // Searches the tab's children at any depth by object name and gives null when there is
        // none, so a menu renamed or given another parent shows up as a failed lookup.
        return tab()->findChild<TesselControl::CMenu *>(objectName);
    }
    // The entries of a menu as tokens: "F<id>" for File actions, "|" for a
    // rule, "MoveTo" and "AddTo" for the submenus, the text otherwise.
    QStringList tokens(const QMenu *menu) const;
    // cleanup() uses the result without a null check, which is why initTestCase() makes sure that
    // a working collection exists.
    TakedCollection *work() const { return findCollectionManager()->getWorkCollection(); }

    LibraryModelFixture m_library;
    // The material ids in the order the pictures were loaded. Tests name pictures by index 0 to 3
    // and tick() turns an index into the id, so a new picture belongs at the end of the list.
    std::vector<int> m_ids;
    QTemporaryDir m_folder;
    // Declared after the library and the folder it shows, so it would also be destroyed before
    // them; cleanupTestCase() resets it earlier still, while the translator is alive too.
    std::unique_ptr<EditorMainFrame> m_frame;
    QTranslator m_english;
};

// Builds everything the window reads before the window exists: the translator, the library with
// its collections, the fixture folder and the remembered settings come first, the frame last. A
// failure in here makes Qt Test skip all the test functions.
void LibraryMenusTest::initTestCase()
{
    // The translation file is found through the KORVESSA_BIN_DIR environment variable. Without it
    // the path starts at the root, the load fails and the run stops here.
    QVERIFY(m_english.load(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations/Editor_en.qm")));
    QCoreApplication::installTranslator(&m_english);
    // P0 and P1 in the library folder and in "Alpha", P2 a reference picture
    // kept where it lies, P3 in the trash.
    m_ids = m_library.load({PictureSpec(QStringLiteral("P0.jpg"), localTime(2024, 3, 10)),
                            PictureSpec(QStringLiteral("P1.jpg"), localTime(2024, 3, 11)),
                            PictureSpec(QStringLiteral("P2.jpg"), localTime(2024, 3, 12), 4, 1, 4, QString(), true),
                            PictureSpec(QStringLiteral("P3.jpg"), localTime(2024, 3, 13))});
    // The rest of the tests index m_ids from 0 to 3 without a range check, so a picture that
    // failed to load has to end the run now.
    QCOMPARE(m_ids.size(), std::size_t(4));
    // P3 is taken out of the library before it goes into the trash collection, so that it counts
    // as a trash picture only; the trash rows of libraryEnablement() and trashMenu() tick it
    // there.
    QVERIFY(m_library.takeOut({m_ids[3]}));
    QVERIFY(m_library.collections->getTrashCollection()->addMaterials({m_ids[3]}));
    int alphaId = 0;
    QVERIFY(m_library.collections->addCustomCollection(&alphaId, "Alpha"));
    QVERIFY(m_library.collections->copyToCollection({m_ids[0], m_ids[1]}, "Alpha", 5));
    // The working collection and the manager below are each created only when none is there yet,
    // so whatever the fixture already set up is kept.
    if (!m_library.collections->getWorkCollection())
        QVERIFY(m_library.collections->createTakedCollections(0, 0));
    if (!findMaterialTakedManager())
        QVERIFY((new MaterialTakedManager(nullptr))->init());

    // The Survey folder ends up with four entries: a.jpg, b.jpg, Pics with one picture, and Empty
    // with none. showSurvey() waits for exactly that count, and localEnablement() tells Pics and
    // Empty apart, so an entry added here must be reflected in both.
    QVERIFY(QDir(m_folder.path()).mkpath(QStringLiteral("Survey/Pics")));
    QVERIFY(QDir(m_folder.path()).mkpath(QStringLiteral("Survey/Empty")));
    for (const char *name : {"a.jpg", "b.jpg", "Pics/c.jpg"}) {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QVERIFY(image.save(localPath(QLatin1String(name)), "JPG"));
    }

    // These settings have to be stored before the frame is created, because the tab starts from
    // them: the last wait below expects the path bar to show the Survey folder without anybody
    // having opened it.
    LocationsSetting().setManagePath(m_library.files.folder());
    UIRecord record;
    record.setCollection(1, QString());
    record.setCollectionId(AllId);
    record.setSelTabShowMode(true);
    record.setLocalPreviewPath(m_folder.path() + QStringLiteral("/Survey"));
    // Paths other runs remembered may be gone and tip when the bar shows them.
    record.setLocalSearchPath(m_folder.path() + QStringLiteral("/Survey"));

    m_frame = std::make_unique<EditorMainFrame>();
    m_frame->init();
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    // The tab appears and fills itself while events run, so tab() can still be null on the first
    // polls. The waits follow the order of dependence: the tab, then its local tree, then the path
    // in the tool bar.
    QTRY_VERIFY_WITH_TIMEOUT(tab() && tab()->isInitFinished(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(tab()->localTree(), 10000);
    QTRY_COMPARE(tab()->localToolBar()->currentPathText(), m_folder.path() + QStringLiteral("/Survey"));
    LibraryFixture::settle();
}

// Runs before each data row. The tab switch is needed because a row of dispatcher() ends on the
// analysis tab. Tips and the modal log are emptied last, so that nothing the steps above caused is
// taken for an effect of the test.
void LibraryMenusTest::init()
{
    m_frame->switchToTab(QStringLiteral("MATERIAL_MGMT"));
    showColumn(0);
    chooseFixed(AllId);
    tick({});
    takeTips();
    TesselControl::clearModalLog();
}

// Runs after each data row, also after a failed one. The handlers and the chooser answer set by
// tests capture local variables by reference, so they must be gone before another test can trigger
// them.
void LibraryMenusTest::cleanup()
{
    TesselControl::setSuppressedModalHandler({});
    TesselControl::setSuppressedMenuHandler({});
    FileChooser::setAnswer({});
    // The working set is cleared only once it has finished parsing, with up to 20 seconds allowed.
    // Later rows expect exact counts, such as 0 in unusedCodesDoNothing() and 1 in dispatcher(),
    // so pictures left over would break them.
    QVERIFY(QTest::qWaitFor([this] { return !work()->isParsing(); }, 20000));
    work()->clear();
}

// Collects the usable entries first, then opens the menu and presses Down once for each of them,
// noting which entry becomes active. Both lists must agree, so an entry the keyboard skips,
// repeats or reaches in another order fails the test.
void LibraryMenusTest::pictureMenuByKeyboard()
{
    // Right-click a ticked picture; the menu opens for real through the seam
    // (its own loop under a real screen, a plain popup otherwise).
    tick({0});
    // The view holds more than one list, so the one to click is the first that is visible and has
    // rows.
    QListView *list = nullptr;
    for (QListView *candidate : tab()->materialView()->findChildren<QListView *>()) {
        if (candidate->isVisible() && candidate->model() && candidate->model()->rowCount() > 0) {
            list = candidate;
            break;
        }
    }
    QVERIFY(list);
    const QModelIndex first = list->model()->index(0, 0);
    const QPoint at = list->visualRect(first).center();
    list->selectionModel()->select(first, QItemSelectionModel::ClearAndSelect);
    QMenu *menu = tab()->materialView()->pictureMenu;
    // Every enabled entry the mouse can reach, in order.
    QStringList usable;
    for (QAction *entry : menu->actions()) {
        if (!entry->isSeparator() && entry->isVisible() && entry->isEnabled())
            usable << entry->text();
    }
    // Without a lower bound the test could pass on nothing: with no usable entry there would be no
    // key press, and two empty lists compare equal.
    QVERIFY(usable.size() >= 6);

    // A pointer left over the spot where the menu opens would hover its
    // first entry, and the first Down would then skip it.
    QCursor::setPos(list->viewport()->mapToGlobal(at) - QPoint(60, 60));
    QMenu *shown = nullptr;
    // popup() returns at once, unlike exec(), so the menu stays open after this handler has
    // returned. The null result means that no entry was chosen, so no command runs.
    TesselControl::setSuppressedMenuHandler([&](QMenu *opened) -> QAction * {
        opened->popup(list->viewport()->mapToGlobal(at));
        return nullptr;
    });
    QStringList reached;
    // Started before the right click is sent, because under a real screen sending the click does
    // not return until the menu closes; the timer then fires inside the menu's own loop. It
    // captures locals by reference, and the wait for shown below keeps them alive until it has
    // run.
    QTimer::singleShot(300, [&] {
        auto *open = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        shown = open;
        if (!open)
            return;
        for (int i = 0; i < usable.size(); ++i) {
            QTest::keyClick(open, Qt::Key_Down);
            // A press that leaves no entry active is recorded as "-", so it shows up as a mismatch
            // at its own position instead of shifting the entries after it.
            reached << (open->activeAction() ? open->activeAction()->text() : QStringLiteral("-"));
        }
        // Closing the menu also ends its own loop, where there is one, and so lets the right click
        // below return.
        open->close();
    });
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &click);
    // Only the timer sets shown, so this waits for the key presses to be over before reached is
    // read. If no menu was open when the timer fired, shown stays null and the wait fails.
    QTRY_VERIFY(shown);
    TesselControl::setSuppressedMenuHandler({});
    QCOMPARE(shown, menu);
    QCOMPARE(reached, usable);
}

// The local tree tells its current folder again when folders vanish, which
// the file system reports late, when the library may be shown by then: the
// commands the library's ticked picture enabled keep their state.
void LibraryMenusTest::vanishedLocalFolderLeavesLibraryCommands()
{
    // Gone lies beside Survey and not inside it, so the count of four entries that showSurvey()
    // waits for still holds.
    const QString gone = m_folder.path() + QStringLiteral("/Gone");
    QVERIFY(QDir().mkpath(gone));
    QVERIFY(showSurvey());
    QFileSystemModel *files = tab()->fileSystemModel();
    // The model must know the folder before it is deleted; a folder it never listed would give no
    // rowsRemoved signal to wait for.
    QTRY_VERIFY_WITH_TIMEOUT(files->index(gone).isValid(), 30000);

    showColumn(0);
    chooseFixed(AllId);
    tick({0});
    // The command has to be enabled before the folder vanishes, or the check at the end would say
    // nothing about the state being kept.
    QTRY_VERIFY(action(MaterialsMgmt::AnalyseSelectedAction)->isEnabled());
    const QString analyse = action(MaterialsMgmt::AnalyseSelectedAction)->text();

    // The spy is attached before the folder is deleted, so that the signal can't be missed however
    // soon it comes.
    QSignalSpy removed(files, &QAbstractItemModel::rowsRemoved);
    QVERIFY(QDir(gone).removeRecursively());
    QTRY_VERIFY_WITH_TIMEOUT(!removed.isEmpty(), 30000);
    // Whatever the removal sets off in the tab gets its turn before the actions are looked at;
    // checking straight after the signal could pass too early.
    LibraryFixture::settle();
    QVERIFY2(action(MaterialsMgmt::AnalyseSelectedAction)->isEnabled(), qPrintable(analyse));
    QVERIFY(action(MaterialsMgmt::AddToWorkingAction)->isEnabled());
}

// Compares the lightness of the text of a disabled and an enabled entry in a picture of the real
// menu, since the colours come from the style sheet and can't be read from the actions.
void LibraryMenusTest::disabledEntriesLookDisabled()
{
    // In all pictures "Move to" cannot be used; the More menu, in the look
    // the program starts with, says so in the colour of its text.
    TServer::instance()->loadStyle(qEnvironmentVariable("KORVESSA_BIN_DIR"));
    tick({0});
    TesselControl::CMenu *more = tab()->moreMenu();
    QAction *moveTo = tab()->moveToMenu()->menuAction();
    QVERIFY(!moveTo->isEnabled());
    QAction *usable = nullptr;
    // Keeps the last entry that qualifies. The More menu holds Move to, Add to and File 25, and
    // one ticked picture leaves File 25 enabled, so that is the one compared.
    for (QAction *entry : more->actions()) {
        if (entry->isEnabled() && !entry->isSeparator() && entry->isVisible())
            usable = entry;
    }
    QVERIFY(usable);
    // popup() doesn't block, so the menu can be grabbed while it is on screen; the wait makes sure
    // it has been laid out and styled by then.
    more->popup(m_frame->geometry().center());
    QVERIFY(QTest::qWaitForWindowExposed(more));
    const QImage face = more->grab().toImage();
    more->hide();
    // Takes the loaded style off the whole application again, so that the tests that follow run in
    // the look they had before.
    qApp->setStyleSheet(QString());
    // The brightest pixel of an entry is its text.
    const auto textLightness = [&face](const QRect &area) {
        int brightest = 0;
        // QRect::bottom() and right() are the last row and column inside the rectangle, hence the
        // inclusive bounds.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                brightest = std::max(brightest, face.pixelColor(x, y).lightness());
        return brightest;
    };
    const int disabled = textLightness(more->actionGeometry(moveTo));
    const int enabled = textLightness(more->actionGeometry(usable));
    // Lightness runs from 0 to 255. An enabled text of 220 against a disabled one of 120 differs
    // by 100 and passes; 220 against 170 differs by 50, too little to tell apart, and fails.
    QVERIFY2(enabled - disabled > 60, qPrintable(QStringLiteral("%1 vs %2").arg(enabled).arg(disabled)));
}

// Destroys the window while the library fixture, the temporary folder and the translator it works
// with still exist.
void LibraryMenusTest::cleanupTestCase()
{
    m_frame.reset();
}

// Finds the row by its text and clicks it with the mouse, as a user would. The result is true only
// if the collection is current afterwards, so false means either no such row or a click that did
// not take; callers may therefore repeat the call until it succeeds.
bool LibraryMenusTest::chooseUser(const QString &name) const
{
    auto *list = tab()->collectionColumn()->findChild<QListView *>(QStringLiteral("listView"));
    QAbstractItemModel *model = list->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, list->modelColumn());
        // A row shows the name followed by a space and a bracket. Matching "Alpha (" instead of
        // "Alpha" keeps a collection called "Alpha 2" from being taken for it.
        if (index.data().toString().startsWith(name + QStringLiteral(" ("))) {
            // A row scrolled out of view has its rectangle outside the viewport, and a click at
            // its centre would miss.
            list->scrollTo(index);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
            Collection *current = tab()->collectionColumn()->currentCollection();
            return current && current->getName() == name.toStdString();
        }
    }
    return false;
}

// Leaves exactly the given pictures ticked, whatever was ticked before, because all four are
// unticked first. An empty list stops after that step. Indexes are not checked and must lie
// between 0 and 3.
void LibraryMenusTest::tick(const Ids &indexes) const
{
    std::vector<int> ids;
    for (const int index : indexes)
        ids.push_back(m_ids[index]);
    MaterialInfoListModel *model = tab()->listModel();
    // Unmark everything first; the model reports the change like a click.
    model->setCheckStates(Qt::Unchecked, std::vector<int>(m_ids.begin(), m_ids.end()));
    if (!ids.empty())
        model->setCheckStates(Qt::Checked, ids);
}

// Hands over the tips and deletes them, so each tip is reported once and a second call gives only
// newer ones. A tip reads as its state, a colon and its text, the form in which dispatcher()
// builds its expectation. Deleting inside the loop works because findChildren() returned a list of
// its own.
QStringList LibraryMenusTest::takeTips() const
{
    QStringList tips;
    for (TesselControl::CNomalMessage *tip : tab()->findChildren<TesselControl::CNomalMessage *>()) {
        tips << QStringLiteral("%1:%2").arg(tip->state()).arg(tip->msgText());
        delete tip;
    }
    return tips;
}

// QFileSystemModel reads folders in the background, so switching the folder is not enough: the
// method waits until the view shows Survey with all its entries. Otherwise selectLocal() could ask
// for a file that is not listed yet. False means that 30 seconds were not enough.
bool LibraryMenusTest::showSurvey() const
{
    showColumn(1);
    const QString survey = m_folder.path() + QStringLiteral("/Survey");
    LocalFileView *view = tab()->localFileView();
    view->showFolder(tab()->fileSystemModel()->index(survey));
    return QTest::qWaitFor(
        [&] {
            // Asked again on each poll, since the view may still show another folder on the first
            // ones. The result is an index of the proxy model, which is why the rows are counted
            // there.
            const QModelIndex shown = view->shownFolder();
            // Four rows are a.jpg, b.jpg, Pics and Empty; c.jpg lies one level down and is not
            // counted.
            return shown.data(QFileSystemModel::FilePathRole).toString() == survey
                   && view->proxyModel()->rowCount(shown) == 4;
        },
        30000);
}

// Selects through the view's proxy model, since the file system model's own indexes don't belong
// to the selection. An entry the proxy doesn't hold gives false, with the old selection already
// cleared and the entries before it selected. An empty list only clears.
bool LibraryMenusTest::selectLocal(const QStringList &relatives) const
{
    LocalFileView *view = tab()->localFileView();
    QItemSelectionModel *selection = view->itemSelectionModel();
    selection->clearSelection();
    for (const QString &relative : relatives) {
        const QModelIndex source = tab()->fileSystemModel()->index(localPath(relative));
        const QModelIndex index = view->proxyModel()->mapFromSource(source);
        if (!index.isValid())
            return false;
        selection->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    return true;
}

// Makes menus comparable without depending on translated texts. An entry is named by identity, as
// the submenu or the File action it is; only an entry that is neither falls back to its text. File
// 5 gives "F5" even though its command code is 4.
QStringList LibraryMenusTest::tokens(const QMenu *menu) const
{
    QStringList result;
    for (QAction *entry : menu->actions()) {
        if (entry->isSeparator()) {
            result << QStringLiteral("|");
        } else if (tab()->moveToMenu() && entry == tab()->moveToMenu()->menuAction()) {
            result << QStringLiteral("MoveTo");
        } else if (tab()->appendToMenu() && entry == tab()->appendToMenu()->menuAction()) {
            result << QStringLiteral("AddTo");
        } else {
            QString token = entry->text();
            // The range covers the File ids the tab uses, the highest being 29. Ids it doesn't
            // register give null, which equals no entry. A File action above 30 would come out as
            // its text, so the bound must grow with the ids.
            for (int id = 1; id <= 30; ++id) {
                if (action(id) == entry)
                    token = QStringLiteral("F%1").arg(id);
            }
            result << token;
        }
    }
    return result;
}

// Fixes the pairing of File ids and command codes. They are easily mixed up: File 10 is Paste but
// its code is 9, while code 10 belongs to no action. action() and the "F" tokens use ids;
// executeFileCommand() and the dispatcher rows use codes.
void LibraryMenusTest::fileActionCodes_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("code");
    // 0 library column, 1 local files, 2 both.
    QTest::addColumn<int>("column");
    // Each row is id, code, column. For example {12, 14, 2} is File 12, run by code 14 and visible
    // in both columns, and {4, 3, 1} is File 4, run by code 3 and visible for local files only.
    const int table[][3] = {{1, 0, 0},   {2, 1, 0},   {3, 2, 1},   {4, 3, 1},   {5, 4, 2},   {6, 5, 1},
                            {8, 6, 1},   {7, 7, 1},   {9, 8, 1},   {10, 9, 2},  {11, 11, 1}, {12, 14, 2},
                            {13, 17, 2}, {14, 18, 2}, {28, 19, 2}, {29, 25, 0}, {15, 20, 2}, {21, 21, 2},
                            {22, 22, 1}, {23, 23, 0}, {24, 24, 0}, {25, 26, 0}};
    for (const auto &row : table)
        QTest::addRow("File %d", row[0]) << row[0] << row[1] << row[2];
}

// Checks that the tab and the window's File menu hold the very same action, then follows its
// visibility from the library to the local files and back. File 2, a library action, must be
// visible, hidden, visible; File 4 the reverse; File 5 visible throughout.
void LibraryMenusTest::fileActionCodes()
{
    QFETCH(int, id);
    QFETCH(int, code);
    QFETCH(int, column);

    auto *window = qobject_cast<TabWindow *>(m_frame->findTabWindow(QStringLiteral("MATERIAL_MGMT")));
    QVERIFY(window);
    QAction *registered = window->getAction<TabWindow::FileMenu>(id);
    QVERIFY(registered);
    QCOMPARE(action(id), registered);
    QCOMPARE(registered->data().toInt(), code);
    QVERIFY(registered->actionGroup());
    QCOMPARE(registered->actionGroup()->parent(), window->getMenu<TabWindow::FileMenu>());
    QCOMPARE(registered->isVisible(), column != 1);
    QVERIFY(showSurvey());
    QCOMPARE(registered->isVisible(), column != 0);
    showColumn(0);
    QCOMPARE(registered->isVisible(), column != 1);

    // The ids the tab leaves to others stay hidden and unregistered.
    for (const int other : {16, 17, 18, 19, 20, 26, 27}) {
        QVERIFY(!action(other));
        QVERIFY(!window->getAction<TabWindow::FileMenu>(other)->isVisible());
    }
}

// Codes 10, 12, 13, 15 and 16 are the gaps between 0 and 26 in the table of
// fileActionCodes_data(); 27, 99 and -1 lie outside it. A code that gets an action has to leave
// this list.
void LibraryMenusTest::unusedCodesDoNothing_data()
{
    QTest::addColumn<int>("code");
    for (const int code : {10, 12, 13, 15, 16, 27, 99, -1})
        QTest::addRow("code %d", code) << code;
}

// Runs the code with a picture ticked, so that a command needing one would have something to act
// on, and then looks at everything a command could change: tips, dialogs, the file chooser, the
// current tab, the ticks, the user collections and the working set.
void LibraryMenusTest::unusedCodesDoNothing()
{
    QFETCH(int, code);

    tick({1});
    const int userCollections = tab()->collectionColumn()->collectionModel->rowCount();
    bool chooserAsked = false;
    // An empty list is the answer of a chooser that was cancelled; asking at all already sets the
    // flag and fails the test.
    FileChooser::setAnswer([&chooserAsked](const FileChooser::Request &) {
        chooserAsked = true;
        return QStringList();
    });
    tab()->executeFileCommand(code);
    LibraryFixture::settle();
    const QStringList tips = takeTips();
    QVERIFY2(tips.isEmpty(), qPrintable(tips.join(QLatin1Char('|'))));
    QVERIFY(TesselControl::modalLog().isEmpty());
    QVERIFY(!chooserAsked);
    QCOMPARE(m_frame->currentTabName(), QStringLiteral("MATERIAL_MGMT"));
    QCOMPARE(tab()->listModel()->checkedMaterialIds(), std::vector<int>{m_ids[1]});
    QCOMPARE(tab()->collectionColumn()->collectionModel->rowCount(), userCollections);
    QCOMPARE(work()->getMaterialCount(), 0);
}

void LibraryMenusTest::dispatcher_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("column");
    QTest::addColumn<Ids>("ticked");
    // "tip:<state>:<key>", "modal:<class>", "chooser", "tab:<name>" or
    // "working:<count>".
    QTest::addColumn<QString>("effect");

    // The four cut and copy commands give the same tip when there is no local picture to take,
    // whether they work on the selection or on the whole folder.
    const QString notPictures = QStringLiteral("tip:2:TheSelectedLocalMatezrJOrpji");
    QTest::newRow("1 import asks for files") << 1 << 0 << Ids{} << QStringLiteral("chooser");
    QTest::newRow("4 adds one picture to the working set")
        << 4 << 0 << Ids{0} << QStringLiteral("working:1");
    QTest::newRow("5 cut without local pictures") << 5 << 1 << Ids{} << notPictures;
    QTest::newRow("6 copy without local pictures") << 6 << 1 << Ids{} << notPictures;
    QTest::newRow("7 cut all in an empty folder") << 7 << 1 << Ids{} << notPictures;
    QTest::newRow("8 copy all in an empty folder") << 8 << 1 << Ids{} << notPictures;
    QTest::newRow("17 analyses the ticked picture")
        << 17 << 0 << Ids{1} << QStringLiteral("tab:FILE_ANALYSIS");
    QTest::newRow("20 refresh") << 20 << 0 << Ids{} << QStringLiteral("tip:0:Refreshed");
    QTest::newRow("21 delete without a selection")
        << 21 << 0 << Ids{} << QStringLiteral("tip:2:PleaseCheckTheMaterialFirst");
    QTest::newRow("23 delete completely asks first")
        << 23 << 0 << Ids{0} << QStringLiteral("modal:Ovrana::CheckBoxDialogWithButton");
}

// Sets up the column and the ticks, runs one command and checks the one effect its row names. The
// chooser and the delete question are both answered with cancel, so a command gets as far as
// asking and no further.
void LibraryMenusTest::dispatcher()
{
    QFETCH(int, code);
    QFETCH(int, column);
    QFETCH(Ids, ticked);
    QFETCH(QString, effect);

    // Rows for the local column ignore their ticks and work in the Empty folder. Survey is shown
    // first, which makes sure that the model has read the entry for Empty.
    if (column == 1) {
        QVERIFY(showSurvey());
        // The empty folder: nothing selected and no picture to take.
        tab()->localFileView()->showFolder(tab()->fileSystemModel()->index(localPath(QStringLiteral("Empty"))));
        QVERIFY(selectLocal({}));
    } else {
        tick(ticked);
    }
    bool chooserAsked = false;
    // Counts only a request to open files; a chooser opened for another purpose leaves the flag
    // false and fails the import row.
    FileChooser::setAnswer([&chooserAsked](const FileChooser::Request &request) {
        chooserAsked = request.kind == FileChooser::Kind::OpenFileNames;
        return QStringList();
    });
    // Installed before the command runs, because the question is answered while the command waits
    // for it. Cancelling keeps P0 in the library, which the count at the end confirms.
    TesselControl::setSuppressedModalHandler([](QDialog *dialog) {
        if (auto *question = qobject_cast<CheckBoxDialogWithButton *>(dialog))
            question->GetCancelBtn()->click();
    });
    const int libraryCount = m_library.all()->getMaterialCount();
    tab()->executeFileCommand(code);

    // The first field names the kind of effect. "tip:2:SomeKey" splits into the state "2" and the
    // key "SomeKey", which together give "2:" and the translated text, just as takeTips() writes
    // it.
    const QString kind = effect.section(QLatin1Char(':'), 0, 0);
    if (kind == QLatin1String("tip")) {
        const QString expected = effect.section(QLatin1Char(':'), 1, 1) + QLatin1Char(':')
                                 + text(effect.section(QLatin1Char(':'), 2).toLatin1().constData());
        // Compares the whole list, so a second tip fails the row as much as a missing or a
        // different one.
        QCOMPARE(takeTips(), QStringList{expected});
    } else if (kind == QLatin1String("modal")) {
        QVERIFY(!TesselControl::modalLog().isEmpty());
        // section() without an end takes everything from field 1 on, colons included, so
        // "modal:Ovrana::CheckBoxDialogWithButton" keeps the namespace of the class name.
        QCOMPARE(TesselControl::modalLog().last().className, effect.section(QLatin1Char(':'), 1));
    } else if (kind == QLatin1String("chooser")) {
        QVERIFY(chooserAsked);
    } else if (kind == QLatin1String("tab")) {
        // The tab opens and the working set fills while events run, hence the waits. Analysing
        // also puts the ticked pictures into the working set, so one tick must give a count of 1.
        QTRY_COMPARE(m_frame->currentTabName(), effect.section(QLatin1Char(':'), 1));
        QTRY_COMPARE(work()->getMaterialCount(), ticked.size());
    } else if (kind == QLatin1String("working")) {
        QTRY_COMPARE(work()->getMaterialCount(), effect.section(QLatin1Char(':'), 1).toInt());
    }
    // None of these commands may lose a picture of the library.
    QCOMPARE(m_library.all()->getMaterialCount(), libraryCount);
}

// Rows are keyed by the menu's object name and list its entries in the form tokens() returns, with
// File ids and not command codes. The order and the rules count as well, so any change to a menu
// has to be repeated here.
void LibraryMenusTest::menuEntries_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("entries");

    const QString info = text("ViewBasicInformationSyXQIwAV");
    // The picture menu with and without the submenus must end in the same entries, so they share
    // this list.
    const QStringList pictureTail{"F5", "|", "F13", "F28", "|", "F21", "F23", "F29", "|", "F25", "F12"};
    QTest::newRow("tool bar more") << "MoreMenu" << QStringList{"MoveTo", "AddTo", "F25"};
    QTest::newRow("all pictures") << "AllCollectionMenu" << QStringList{"F10", "|", "F25", info};
    QTest::newRow("user collection") << "CustomCollectionMenu"
                                     << QStringList{"MoveTo", "AddTo", "F5", "|", "F10", "F14", "F28", "|",
                                                    "F25", "F24", "F12"};
    QTest::newRow("picture") << "PictureMenu" << QStringList{"MoveTo", "AddTo"} + pictureTail;
    QTest::newRow("picture without submenus") << "PictureMenuNoSubmenus" << pictureTail;
    QTest::newRow("trash picture") << "TrashPictureMenu" << QStringList{"MoveTo", "F23"};
    QTest::newRow("missing file") << "MissingFileMenu" << QStringList{"F23"};
    QTest::newRow("empty area") << "ViewEmptyAreaMenu" << QStringList{"F10"};
    QTest::newRow("local files") << "LocalFilesMenu"
                                 << QStringList{"F6", "F8", "|", "F13", "F28", "|", "F4", "F5", "F3", "|",
                                                "F12", "|", "F21"};
    QTest::newRow("local empty area") << "LocalEmptyAreaMenu" << QStringList{"F10"};
    QTest::newRow("local folders") << "LocalFoldersMenu"
                                   << QStringList{"F7", "F9", "F10", "|", "F28", "|", "F4", "F5", "F3", "|",
                                                  "F12", "F11", "|", "F22"};
    QTest::newRow("local tree") << "LocalTreeMenu"
                                << QStringList{"F7", "F9", "F10", "|", "F14", "F28", "|", "F4", "F5", "F3",
                                               "|", "F12", "F11", "|", "F22"};
    QTest::newRow("path edit") << "PathEditMenu"
                               << QStringList{text("Cut"), text("Copy"), text("Paste"), text("Delete")};
    QTest::newRow("path address") << "PathAddressMenu"
                                  << QStringList{text("CopyTheAddressiknVYxloHu"), text("EditTheAddressmoFktvdiAU")};
    QTest::newRow("path empty text") << "PathEmptyTextMenu" << QStringList{text("Paste")};
}

void LibraryMenusTest::menuEntries()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, entries);

    // The fetched string named menu hides the method of that name, so it is called through this.
    TesselControl::CMenu *found = this->menu(menu);
    QVERIFY(found);
    QCOMPARE(tokens(found), entries);
    // The views show the very menus the tab built.
    const QMap<QString, QMenu *> handed{{"AllCollectionMenu", tab()->collectionColumn()->allCollectionMenu},
                                        {"CustomCollectionMenu", tab()->collectionColumn()->customCollectionMenu},
                                        {"PictureMenu", tab()->materialView()->pictureMenu},
                                        {"PictureMenuNoSubmenus", tab()->materialView()->pictureMenuNoSubmenus},
                                        {"TrashPictureMenu", tab()->materialView()->trashPictureMenu},
                                        {"MissingFileMenu", tab()->materialView()->missingFileMenu},
                                        {"ViewEmptyAreaMenu", tab()->materialView()->emptyAreaMenu}};
    // Compares pointers, so a view that was given a menu of its own fails even if the entries
    // agree. Menus that are not in the map have only their entries checked.
    if (handed.contains(menu))
        QCOMPARE(handed.value(menu), static_cast<QMenu *>(found));
}

// Each digit stands for one action, in the order 25, 12, 23, 21, 5, 28, 29, 13. So "11001100"
// means that File 25, 12, 5 and 28 are enabled and the other four are not.
void LibraryMenusTest::libraryEnablement_data()
{
    QTest::addColumn<QString>("collection");
    QTest::addColumn<Ids>("ticked");
    // Enabled state of File 25, 12, 23, 21, 5, 28, 29, 13 in this order.
    QTest::addColumn<QString>("enabled");

    QTest::newRow("all, none") << "all" << Ids{} << "10000000";
    QTest::newRow("all, one") << "all" << Ids{0} << "11111111";
    // A second ticked picture turns off only File 25, which in all pictures is enabled with none
    // or one ticked.
    QTest::newRow("all, two library pictures") << "all" << Ids{0, 1} << "01111111";
    // P2 is a reference picture lying outside the library folder; mixed with a library picture it
    // turns off File 12 as well.
    QTest::newRow("all, library and reference") << "all" << Ids{0, 2} << "00111111";
    QTest::newRow("trash, none") << "trash" << Ids{} << "00000000";
    QTest::newRow("trash, one") << "trash" << Ids{3} << "00100000";
    // With nothing ticked, a user collection still enables File 25, 12, 5 and 28; these are also
    // entries of its own context menu.
    QTest::newRow("user collection, none") << "Alpha" << Ids{} << "11001100";
    QTest::newRow("user collection, one") << "Alpha" << Ids{1} << "11111111";
    QTest::newRow("managed view, none") << "managed" << Ids{} << "00000000";
}

// "all" needs no click, since init() has chosen that collection already. The pictures are ticked
// only after the collection has settled, so that the change of collection can't disturb the ticks.
void LibraryMenusTest::libraryEnablement()
{
    QFETCH(QString, collection);
    QFETCH(Ids, ticked);
    QFETCH(QString, enabled);

    if (collection == QLatin1String("trash"))
        chooseFixed(TrashId);
    else if (collection == QLatin1String("managed"))
        chooseFixed(ManagedId);
    else if (collection != QLatin1String("all"))
        QVERIFY(chooseUser(collection));
    LibraryFixture::settle();
    tick(ticked);

    QString state;
    for (const int id : {25, 12, 23, 21, 5, 28, 29, 13})
        state += action(id)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    QCOMPARE(state, enabled);
    // Paste never depends on the pictures.
    QVERIFY(!action(10)->isEnabled() || !QGuiApplication::clipboard()->mimeData()->urls().isEmpty());
}

void LibraryMenusTest::localEnablement_data()
{
    QTest::addColumn<QStringList>("selected");
    // Enabled state of File 6, 8, 7, 9, 22, 11, 21, 3, 12 in this order.
    QTest::addColumn<QString>("enabled");

    QTest::newRow("one file") << QStringList{"a.jpg"} << "110000111";
    // One folder among the selection keeps copy path (the view's own rule).
    QTest::newRow("file and folder") << QStringList{"a.jpg", "Pics"} << "110001111";
    // Pics holds a picture, so File 7, 9, 22, 11, 3 and 12 are enabled. Empty, in the next row,
    // keeps only File 11 and 12. With nothing selected the shown folder is judged instead, and
    // Survey gives the same result as Pics.
    QTest::newRow("folder with a picture") << QStringList{"Pics"} << "001111011";
    QTest::newRow("folder without pictures") << QStringList{"Empty"} << "000001001";
    QTest::newRow("nothing: the shown folder has pictures") << QStringList{} << "001111011";
}

void LibraryMenusTest::localEnablement()
{
    QFETCH(QStringList, selected);
    QFETCH(QString, enabled);

    QVERIFY(showSurvey());
    // The tree's folder is the one the view shows.
    const QModelIndex survey = tab()->fileSystemModel()->index(m_folder.path() + QStringLiteral("/Survey"));
    // Waits until the tree has an entry for Survey and selects it, so the tree and the view agree
    // on the folder that is judged when nothing is selected.
    QTRY_VERIFY(tab()->localTree()->selectSourceIndex(survey).isValid());
    // A selection change of its own, also when nothing is to be selected.
    QVERIFY(selectLocal({QStringLiteral("b.jpg")}));
    QVERIFY(selectLocal(selected));
    const auto state = [this] {
        QString bits;
        for (const int id : {6, 8, 7, 9, 22, 11, 21, 3, 12})
            bits += action(id)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return bits;
    };
    // A folder not read yet is read first, then judged.
    QTRY_COMPARE(state(), enabled);
    // init() resets the library side only, so the local selection is cleared here for the row or
    // test that follows.
    QVERIFY(selectLocal({}));
}

// Walks one library through several states in a fixed order: one user collection, a second one
// made, the trash, and the second one deleted. Each stage builds on the one before, so the steps
// can't be reordered or split.
void LibraryMenusTest::submenusFollowUserCollections()
{
    MaterialsMgmt *library = tab();
    TesselControl::CMenu *moveTo = library->moveToMenu();
    TesselControl::CMenu *addTo = library->appendToMenu();
    // Writes each entry as its text, "=" and its data. For a user collection both parts are the
    // name, as in "Alpha=Alpha"; the entry for all pictures carries the fixed data "AllCollection"
    // beside a translated text.
    const auto entries = [](QMenu *menu) {
        QStringList list;
        for (QAction *entry : menu->actions())
            list << entry->text() + QLatin1Char('=') + entry->data().toString();
        return list;
    };

    // One user collection: from all pictures it can be added to, not moved.
    QCOMPARE(moveTo->title(), text("MoveToThekbjgJbPkrG"));
    QVERIFY(!moveTo->isEnabled());
    QVERIFY(addTo->isEnabled());
    QCOMPARE(entries(addTo), QStringList{"Alpha=Alpha"});
    QVERIFY(!addTo->actions().first()->icon().isNull());
    // Inside it there is nowhere else to go.
    QVERIFY(chooseUser(QStringLiteral("Alpha")));
    QVERIFY(!moveTo->isEnabled());
    QVERIFY(!addTo->isEnabled());

    // A second collection, made by the command; it becomes current, empty.
    library->executeFileCommand(0);
    QTRY_COMPARE(library->collectionColumn()->collectionModel->rowCount(), 2);
    LibraryFixture::settle();
    Collection *created = library->collectionColumn()->currentCollection();
    QVERIFY(created && created->getName() != "Alpha");
    // The program picks the new collection's name, so it is read back here and used for the
    // expected entries and for finding the collection again.
    const QString name = QString::fromStdString(created->getName());
    QVERIFY(!moveTo->isEnabled());
    QVERIFY(!addTo->isEnabled());

    // The first click may only close the new name's editor.
    QTRY_VERIFY(chooseUser(QStringLiteral("Alpha")));
    QVERIFY(moveTo->isEnabled());
    QVERIFY(addTo->isEnabled());
    // Inside Alpha the only target is the other collection; the current one must not offer itself.
    QCOMPARE(entries(moveTo), QStringList{name + QLatin1Char('=') + name});
    QCOMPARE(entries(addTo), QStringList{name + QLatin1Char('=') + name});

    // The trash brings pictures back to all pictures first.
    chooseFixed(TrashId);
    LibraryFixture::settle();
    QCOMPARE(moveTo->title(), text("BackToThewlpLtESCSS"));
    QVERIFY(moveTo->isEnabled());
    QVERIFY(!addTo->isEnabled());
    const QStringList trashEntries = entries(moveTo);
    // The three targets are all pictures, Alpha and the new collection.
    QCOMPARE(trashEntries.size(), 3);
    // The text depends on the language, so the first entry is recognised by its data. It must also
    // have no bracket, that is, it must not copy the way the collection list writes its rows.
    QVERIFY(trashEntries.first().endsWith(QStringLiteral("=AllCollection")));
    QVERIFY(!trashEntries.first().contains(QLatin1Char('(')));
    QVERIFY(trashEntries.contains(QStringLiteral("Alpha=Alpha")));

    // Delete the new collection again through its command.
    QVERIFY(chooseUser(name));
    // This time the question is confirmed, so the deletion really happens.
    TesselControl::setSuppressedModalHandler([](QDialog *dialog) {
        if (auto *question = qobject_cast<CheckBoxDialogWithButton *>(dialog))
            question->GetConfirmBtn()->click();
    });
    library->executeFileCommand(24);
    // The library is shared by all tests, so the count must be back to 1, with Alpha alone, before
    // this one ends.
    QTRY_COMPARE(library->collectionColumn()->collectionModel->rowCount(), 1);
    QVERIFY(!m_library.collections->findCollection(5, name.toStdString()));
}

void LibraryMenusTest::trashMenu()
{
    chooseFixed(TrashId);
    LibraryFixture::settle();
    QMenu *menu = tab()->materialView()->trashPictureMenu;
    // The extra parentheses are needed because QCOMPARE is a macro, and the comma inside the
    // braces would otherwise split the list into two arguments.
    QCOMPARE(tokens(menu), (QStringList{"MoveTo", "F23"}));
    QCOMPARE(tab()->moveToMenu()->title(), text("BackToThewlpLtESCSS"));
    QCOMPARE(tab()->moveToMenu()->actions().first()->data().toString(), QStringLiteral("AllCollection"));
    // Delete completely only while a picture is ticked.
    QVERIFY(!action(23)->isEnabled());
    // Ticks and unticks in turn, so the test sees that the action follows the change both ways and
    // is not merely set when the trash is opened.
    tick({3});
    QVERIFY(action(23)->isEnabled());
    tick({});
    QVERIFY(!action(23)->isEnabled());
}

void LibraryMenusTest::pasteFollowsClipboard_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("libraryPaste");
    QTest::addColumn<bool>("pathPaste");

    // File URLs read as text as well (their paths).
    QTest::newRow("files") << "files" << true << true;
    QTest::newRow("text") << "text" << false << true;
    QTest::newRow("files and text") << "both" << true << true;
    QTest::newRow("other data") << "other" << false << false;
}

// Puts content on the clipboard that gives the opposite state, waits for it, and only then sets
// the content under test. For "text" a file URL first enables the library's Paste, and the plain
// text must turn it off; for "files" other data first disables it.
void LibraryMenusTest::pasteFollowsClipboard()
{
    QFETCH(QString, content);
    QFETCH(bool, libraryPaste);
    QFETCH(bool, pathPaste);

    QClipboard *clipboard = QGuiApplication::clipboard();
    // Start from the opposite state, so each change is seen.
    auto *start = new QMimeData;
    if (!libraryPaste)
        start->setUrls({QUrl::fromLocalFile(localPath(QStringLiteral("a.jpg")))});
    if (!pathPaste)
        start->setText(QStringLiteral("start"));
    if (libraryPaste)
        start->setData(QStringLiteral("application/x-other"), "x");
    // The clipboard takes ownership of the object, so neither of the two is deleted here.
    clipboard->setMimeData(start);
    QTRY_COMPARE(action(10)->isEnabled(), !libraryPaste);

    auto *data = new QMimeData;
    if (content == QLatin1String("files") || content == QLatin1String("both"))
        data->setUrls({QUrl::fromLocalFile(localPath(QStringLiteral("a.jpg")))});
    if (content == QLatin1String("text") || content == QLatin1String("both"))
        data->setText(QStringLiteral("/some/folder"));
    if (content == QLatin1String("other"))
        data->setData(QStringLiteral("application/x-other"), "x");
    clipboard->setMimeData(data);
    // Waited for, because the actions change through the clipboard's change signal, which need not
    // come before setMimeData() returns.
    QTRY_COMPARE(action(10)->isEnabled(), libraryPaste);
    QTRY_COMPARE(tab()->pathPasteAction()->isEnabled(), pathPaste);
    // Every menu shows the one action.
    QCOMPARE(menu(QStringLiteral("ViewEmptyAreaMenu"))->actions().first()->isEnabled(), libraryPaste);
    QCOMPARE(menu(QStringLiteral("PathEmptyTextMenu"))->actions().first()->isEnabled(), pathPaste);
    // Other tests look at Paste too, so no content is left behind for them.
    clipboard->clear();
}

// The codes are those of the File commands for the same edits: 5 cut, 6 copy, 9 paste and 21
// delete. The path bar's menu entries carry them as their data, which is how the test picks one.
void LibraryMenusTest::pathBarEditMenu_data()
{
    QTest::addColumn<int>("code");
    // What becomes of the field's text and of the clipboard ("kept" before),
    // with the last folder of the shown path selected.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("clipboard");

    QTest::newRow("cut") << 5 << "without selection" << "selection";
    QTest::newRow("copy") << 6 << "unchanged" << "selection";
    QTest::newRow("paste") << 9 << "clipboard" << "kept";
    QTest::newRow("delete") << 21 << "without selection" << "kept";
}

void LibraryMenusTest::pathBarEditMenu()
{
    QFETCH(int, code);
    QFETCH(QString, field);
    QFETCH(QString, clipboard);

    QVERIFY(showSurvey());
    // A known text makes both outcomes visible: cut and copy must replace it, delete and paste
    // must leave it. The wait ensures that Paste is enabled before the menu opens.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    QTRY_VERIFY(tab()->pathPasteAction()->isEnabled());
    LocalFileToolBar *bar = tab()->localToolBar();
    const QString path = m_folder.path() + QStringLiteral("/Survey");
    QVERIFY(bar->openPath(path));
    QTRY_COMPARE(bar->currentPathText(), path);
    TesselControl::CLineEdit *edit = bar->pathField()->editLine();
    edit->setFocus();
    const QString selection = QStringLiteral("/Survey");
    QVERIFY(path.endsWith(selection));
    edit->setText(path);
    // Selects the last folder with its slash. For "/tmp/x/Survey", 13 characters long, the 7 of
    // "/Survey" start at position 6, and cutting them leaves "/tmp/x".
    edit->setSelection(path.size() - selection.size(), selection.size());
    QMenu *shown = nullptr;
    // Answers in place of the user with the entry whose data is the code. It runs while the right
    // press is being handled, so shown and the edit's effect are there once the press returns. If
    // no entry matches, nothing is chosen and the comparisons below fail.
    TesselControl::setSuppressedMenuHandler([&shown, code](QMenu *menu) -> QAction * {
        shown = menu;
        for (QAction *entry : menu->actions()) {
            if (entry->data().toInt() == code)
                return entry;
        }
        return nullptr;
    });
    // A right press on selected text opens the edit menu.
    QTest::mousePress(edit, Qt::RightButton, {}, QPoint(4, edit->height() / 2));
    QCOMPARE(shown, static_cast<QMenu *>(menu(QStringLiteral("PathEditMenu"))));
    // Paste is expected to replace the whole text of the field and not just the selected part: the
    // result is "kept", not "/tmp/xkept".
    const QString expectedField = field == QLatin1String("unchanged") ? path
                                  : field == QLatin1String("clipboard") ? QStringLiteral("kept")
                                                                        : path.left(path.size() - selection.size());
    QCOMPARE(edit->text(), expectedField);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard == QLatin1String("kept") ? clipboard : selection);
    // Leave the field without opening what it holds.
    edit->setText(path);
    edit->clearFocus();
}

// Runs the two commands of the address menu directly. invokeMethod() finds them by name at run
// time and returns false when there is no such slot, so renaming one fails here and not at compile
// time.
void LibraryMenusTest::pathBarAddressMenu()
{
    QVERIFY(showSurvey());
    LocalFileToolBar *bar = tab()->localToolBar();
    QVERIFY(bar->openPath(m_folder.path() + QStringLiteral("/Survey")));
    QTRY_COMPARE(bar->currentPathText(), m_folder.path() + QStringLiteral("/Survey"));
    TesselControl::CLineEdit *field = bar->pathField()->editLine();
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));

    QVERIFY(QMetaObject::invokeMethod(tab(), "onCopyLocalEditPath"));
    QCOMPARE(QGuiApplication::clipboard()->text(), bar->currentPathText());
    QVERIFY(!bar->currentPathText().isEmpty());
    // Copying the address also leaves the whole text of the field selected.
    QCOMPARE(field->selectedText(), field->text());

    // The field gives up the focus first, so that having it afterwards can only come from the edit
    // command.
    field->clearFocus();
    QVERIFY(QMetaObject::invokeMethod(tab(), "onEditLocalPath"));
    QTRY_VERIFY(field->hasFocus());
    field->clearFocus();
}

void LibraryMenusTest::showInFolderThatCannotStart_data()
{
    QTest::addColumn<int>("fileManager");
    QTest::addColumn<QString>("notice");

    // The notices are translated in a context of their own, Ovrana::DesktopOpening, so text()
    // can't be used for them.
    const auto words = [](const char *key) { return QCoreApplication::translate("Ovrana::DesktopOpening", key); };
    QTest::newRow("no program on the search path")
        << int(DesktopProgramStub::Missing) << words("FolderNotShownProgramMissing").arg("P0.jpg", "xdg-open");
    QTest::newRow("the program fails")
        << int(DesktopProgramStub::Fails) << words("FolderNotShownProgramFailed").arg("P0.jpg", "xdg-open").arg(3);
}

// A ticked picture, its context menu's Open folder, on a machine where the
// program that opens folders is missing or fails: the library says so,
// naming the picture and the program.
void LibraryMenusTest::showInFolderThatCannotStart()
{
    QFETCH(int, fileManager);
    QFETCH(QString, notice);
    // Takes effect for as long as it exists, so it is created before the menu opens and lives
    // until the test has seen the notice.
    DesktopProgramStub stub{DesktopProgramStub::Kind(fileManager)};
    QVERIFY(stub.isValid());

    tick({0});
    QListView *list = nullptr;
    QModelIndex picture;
    // Looks the picture up by its id, because the order of the rows is not something this test
    // wants to depend on. Hidden lists and lists without a model are passed over by the loop
    // condition.
    for (QListView *candidate : tab()->materialView()->findChildren<QListView *>()) {
        for (int row = 0; candidate->isVisible() && candidate->model() && row < candidate->model()->rowCount(); ++row) {
            const QModelIndex index = candidate->model()->index(row, 0);
            if (index.data(MaterialIdRole).toInt() == m_ids[0]) {
                list = candidate;
                picture = index;
            }
        }
    }
    QVERIFY(list);
    const QPoint at = list->visualRect(picture).center();
    QMenu *shown = nullptr;
    // Returning File 12 has the same effect as the user clicking that entry in the opened menu.
    TesselControl::setSuppressedMenuHandler([&](QMenu *menu) -> QAction * {
        shown = menu;
        return action(12);
    });
    // A right click: the press selects the picture, the menu follows.
    QTest::mousePress(list->viewport(), Qt::RightButton, Qt::NoModifier, at);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &click);
    QTest::mouseRelease(list->viewport(), Qt::RightButton, Qt::NoModifier, at);
    QCOMPARE(shown, static_cast<QMenu *>(tab()->materialView()->pictureMenu));

    // Only reads the tips, unlike takeTips(). The comparison below evaluates this repeatedly until
    // it matches, and deleting the tip on the first look would lose it for the next.
    const auto tips = [this] {
        QStringList texts;
        for (TesselControl::CNomalMessage *tip : tab()->findChildren<TesselControl::CNomalMessage *>())
            texts << QStringLiteral("%1:%2").arg(tip->state()).arg(tip->msgText());
        return texts;
    };
    // Starting the program and noticing that it failed takes time, hence the wait of up to 20
    // seconds. The list must hold this one tip alone, with state 1.
    QTRY_COMPARE_WITH_TIMEOUT(tips(), QStringList{"1:" + notice}, 20000);
    // Guards the comparison above: without the translation both sides would be the bare key and
    // still agree. The real words prove that the English text was loaded and both names were
    // filled in.
    QVERIFY(notice.startsWith(QStringLiteral("\"P0.jpg\" cannot be shown: xdg-open")));
}

int main(int argc, char *argv[])
{
    // No session bus: the folder is shown by the program on the search path.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/korvessa-test-bus");
    // The test object is created inside the callback, so the application exists before it and
    // outlives its window. The result of qExec(), the number of failed tests, becomes the exit
    // code.
    return runUnderApplication(argc, argv, QStringList{QStringLiteral("Korvessa")}, [](int count, char **values) {
        LibraryMenusTest test;
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_library_menus.moc"
