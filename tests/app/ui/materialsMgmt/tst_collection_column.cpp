// The collection column over a small fixture library: entries at start, the
// remembered choice, choosing, creating and deleting user collections and
// the counts that follow the collections.
#include "../../control/material/LibraryFixture.h"

#include "app/control/collection/Collection.h"
#include "app/control/collection/CollectionManager.h"
#include "app/control/material/Material.h"
#include "app/control/material/MaterialManager.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/CollectionDelegate.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/MgmtTabPreview.h"
#include "platform/tesselcontrol/CBaseDialogWithBottom.h"
#include "platform/tesselcontrol/CIconPushButton.h"
#include "platform/tesselcontrol/CIconTextPushButton.h"
#include "platform/tesselcontrol/CMenu.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/settings/UIRecord.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QContextMenuEvent>
#include <QListView>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>

#include <map>
#include <memory>

using Ovrana::Collection;
using Ovrana::CollectionManager;
using Ovrana::MgmtTabPreview;

using Members = std::map<QString, QList<int>>;
// The declaration lets a QVariant hold the type, which addColumn() and QFETCH need. The alias is
// required because the comma in the map's type would split the macro's argument.
Q_DECLARE_METATYPE(Members)
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// Expected texts come from the column's own formatter. The literal entries in other checks, such
// as "Site (2/256)", pin down the format itself.
QString entry(const QString &base, int count, int capacity)
{
    return MgmtTabPreview::entryText(base, count, capacity);
}

// Returns column 0 in model order, so one comparison covers the number of rows, their order and
// their counts.
QStringList rowTexts(const QStandardItemModel *model)
{
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->item(row, 0)->text();
    return texts;
}

// Every suppressed question answered with the confirm or the cancel button.
void answerQuestions(bool confirm)
{
    // The flag is captured by value because the handler outlives this function and stays until
    // cleanup() removes it. Dialogs of another type are left alone.
    TesselControl::setSuppressedModalHandler([confirm](QDialog *shown) {
        if (auto *dialog = qobject_cast<TesselControl::CBaseDialogWithBottom *>(shown))
            (confirm ? dialog->GetConfirmBtn() : dialog->GetCancelBtn())->click();
    });
}

// The position is in the widget's own coordinates. sendEvent() delivers the event before it
// returns, so the checks can follow at once without waiting.
void contextMenuOn(QWidget *widget, const QPoint &pos)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, widget->mapToGlobal(pos));
    QApplication::sendEvent(widget, &event);
}

} // namespace

// Each test calls build() once to bring up pictures, managers, user collections and the column,
// then acts on the column and compares its widgets and signals with the managers. The fixed
// entries go by their ids in systemButtonGroup: -2 for all pictures, -3 managed, -4 unmanaged and
// -5 trash. An id of -1 means that no fixed entry is checked, as when a user collection is chosen.
// Some texts are refreshed later than the change that causes them, so those are checked with
// QTRY_COMPARE.
class CollectionColumnTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void entriesAtStart_data();
    void entriesAtStart();
    void rememberedChoice_data();
    void rememberedChoice();
    void choosingEntries();
    void rightClicks();
    void newNamesUpToTheLimit();
    void addAndEditOpensTheEditor();
    void refusedCollectionLeavesNoRow_data();
    void refusedCollectionLeavesNoRow();
    void deletion_data();
    void deletion();
    void deletingTheLastCollection();
    void returnKeyPreviews();
    void countsFollowTheCollections();
    void queries();

private:
    // `pictures` pictures, then the managers, then the user collections with
    // the listed picture numbers (0-based), then the column.
    bool build(int pictures, const Members &members = {});
    Collection *custom(const QString &name) const;
    int managedCount() const;

    LibraryFixture m_fixture;
    // Holds the database ids in the order the pictures were added, so the picture numbers in the
    // test data are indexes into it.
    std::vector<int> m_ids;
    // The column works on the managers, so it has to be destroyed before they are dropped.
    std::unique_ptr<MgmtTabPreview> m_column;
};

// Runs once, before all tests. The registration makes the type known by name at run time, which
// QSignalSpy needs to record the argument of signalDeleteBatchMaterial.
void CollectionColumnTest::initTestCase()
{
    qRegisterMetaType<std::vector<int>>();
}

void CollectionColumnTest::init()
{
    QVERIFY(m_fixture.reset());
    // The last part of this path, "Thermal", becomes the name of the all pictures entry.
    Ovrana::LocationsSetting().setManagePath(m_fixture.folder() + QStringLiteral("/Thermal"));
    Ovrana::UIRecord record;
    // The column reads its first choice from this record. Resetting it to all pictures keeps a
    // choice written by rememberedChoice() from deciding how another test starts.
    record.setCollection(1, QString());
    record.setCollectionId(-2);
    TesselControl::clearModalLog();
}

void CollectionColumnTest::cleanup()
{
    // The column goes first, while the managers it refers to still exist.
    m_column.reset();
    // Some handlers capture local variables of their test by reference, and those are gone by now,
    // so no handler may stay installed.
    TesselControl::setSuppressedModalHandler({});
    TesselControl::setSuppressedMenuHandler({});
    LibraryFixture::dropManagers();
    // build() appends to this list, so old ids would shift the picture numbers of the next test.
    m_ids.clear();
}

// The order matters: the pictures must be in the database before the managers load it, and the
// collections must exist before the column reads them. A false return marks a failed setup step,
// so callers wrap the call in QVERIFY.
bool CollectionColumnTest::build(int pictures, const Members &members)
{
    for (int i = 0; i < pictures; ++i) {
        const QString name = QStringLiteral("p%1.jpg").arg(i);
        m_ids.push_back(m_fixture.addPicture(m_fixture.writeJpeg(name), 1, 1000 + i, name));
    }
    // The managers are not deleted here. Tests reach them through findMaterialManager() and
    // findCollectionManager(), and dropManagers() in cleanup() removes them.
    auto *materials = new Ovrana::MaterialManager();
    auto *collections = new CollectionManager();
    if (!materials->loadMaterials() || !collections->loadCollections())
        return false;
    // The map yields its names in ascending order, so the collections are created in that order,
    // however a test lists them.
    for (const auto &collection : members) {
        int id = 0;
        if (!collections->addCustomCollection(&id, collection.first.toStdString()))
            return false;
        std::vector<int> ids;
        // at() throws for a picture number that was not built, so a mistake in the test data shows
        // up here instead of reading past the list.
        for (int number : collection.second)
            ids.push_back(m_ids.at(static_cast<size_t>(number)));
        // A collection listed without pictures is valid data and stays empty, so the call is left
        // out for it.
        if (!ids.empty() && !custom(collection.first)->addMaterials(ids))
            return false;
    }
    // Settling before the column exists keeps it from receiving the setup's changes; the second
    // call, after init(), does the same for work that the column itself has started.
    LibraryFixture::settle();
    m_column = std::make_unique<MgmtTabPreview>();
    m_column->init();
    LibraryFixture::settle();
    return true;
}

// Looks the collection up afresh by kind and name, so a test can compare the column's pointer with
// the one the manager holds under that name.
Collection *CollectionColumnTest::custom(const QString &name) const
{
    return Ovrana::findCollectionManager()->findCollection(CollectionManager::CustomKind, name.toStdString());
}

// Counts from the materials' own reference counters, independently of the column's label. A
// picture in two collections has a counter of 2 but adds only 1 here.
int CollectionColumnTest::managedCount() const
{
    int managed = 0;
    for (int id : m_ids)
        managed += Ovrana::findMaterialManager()->findMaterial(id)->customCollectionRefCount > 0 ? 1 : 0;
    return managed;
}

void CollectionColumnTest::entriesAtStart_data()
{
    QTest::addColumn<QString>("managePath");
    QTest::addColumn<Members>("members");
    QTest::addColumn<QString>("allText");
    QTest::addColumn<QString>("allTip");
    QTest::addColumn<int>("checkedId");
    QTest::addColumn<bool>("hint");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("managed");
    QTest::addColumn<int>("unmanaged");

    // Without a folder the column lists nothing: collection A exists and holds a picture, yet
    // there is no row, both counts are 0 and the hint is shown.
    QTest::newRow("no library folder")
        << QString() << Members{{QStringLiteral("A"), {0}}} << QStringLiteral("--") << QString() << -2 << true
        << QStringList() << 0 << 0;
    QTest::newRow("folder, no collection")
        << QStringLiteral("<tmp>/Thermal") << Members() << entry(QStringLiteral("Thermal"), 3, 10240)
        << QStringLiteral("Thermal") << -2 << true << QStringList() << 0 << 3;
    // The name is the last part of the path, whichever kind of slash separates the parts.
    QTest::newRow("back slashes")
        << QStringLiteral("D:\\Pictures\\Thermal") << Members() << entry(QStringLiteral("Thermal"), 3, 10240)
        << QStringLiteral("Thermal") << -2 << true << QStringList() << 0 << 3;
    // Nothing follows the last separator, so the name and the tool tip are empty while the count
    // is still shown.
    QTest::newRow("trailing separator")
        << QStringLiteral("D:/Pictures/") << Members() << entry(QString(), 3, 10240) << QString() << -2 << true
        << QStringList() << 0 << 3;
    // Picture 1 is in both "Site" and "Trip (2)" but counts once, so 2 of the 3 pictures are
    // managed and 1 is not. The name "Trip (2)" has brackets of its own, to show that only the
    // count at the end is cut off.
    QTest::newRow("two collections, in name order")
        << QStringLiteral("<tmp>/Thermal")
        << Members{{QStringLiteral("Site"), {0, 1}}, {QStringLiteral("Empty"), {}}, {QStringLiteral("Trip (2)"), {1}}}
        << entry(QStringLiteral("Thermal"), 3, 10240) << QStringLiteral("Thermal") << -2 << false
        << QStringList{QStringLiteral("Empty (0/256)"), QStringLiteral("Site (2/256)"),
                       QStringLiteral("Trip (2) (1/256)")}
        << 2 << 1;
}

void CollectionColumnTest::entriesAtStart()
{
    QFETCH(QString, managePath);
    QFETCH(Members, members);
    QFETCH(QString, allText);
    QFETCH(QString, allTip);
    QFETCH(int, checkedId);
    QFETCH(bool, hint);
    QFETCH(QStringList, rows);
    QFETCH(int, managed);
    QFETCH(int, unmanaged);

    // This replaces the path set by init() and has to come before build(), since the column takes
    // its texts from it when it starts.
    Ovrana::LocationsSetting().setManagePath(managePath.replace(QStringLiteral("<tmp>"), m_fixture.folder()));
    QVERIFY(build(3, members));

    QCOMPARE(m_column->allCollectionText(), allText);
    QCOMPARE(m_column->ui.AllButton->toolTip(), allTip);
    QCOMPARE(m_column->systemButtonGroup->checkedId(), checkedId);
    QCOMPARE(!m_column->ui.MapToAddCollectionWidget->isHidden(), hint);
    QCOMPARE(rowTexts(m_column->collectionModel), rows);
    QCOMPARE(m_column->ui.TrashButton->text(), entry(MgmtTabPreview::tr("TheRecycleBinrIBxGORDkS"), 0, 10240));
    // The managed split arrives with a later refresh. Once this label is right the unmanaged one
    // can be compared directly.
    QTRY_COMPARE(m_column->ui.ManagedButton->text(), entry(MgmtTabPreview::tr("Managed"), managed, 10240));
    QCOMPARE(m_column->ui.UnManagedButton->text(),
             entry(MgmtTabPreview::tr("NotManagementRVdnlpcpWP"), unmanaged, 10240));
    // Column 0 holds the visible entry, column 1 the bare name, column 2 the count as "n/256" and
    // column 3 a time stamp.
    QCOMPARE(m_column->collectionModel->columnCount(), 4);
    for (int row = 0; row < rows.size(); ++row) {
        // Cutting the count from "Trip (2) (1/256)" must give "Trip (2)", the same name that the
        // role, the tool tip and column 1 carry.
        const QString name = Ovrana::collectionNamePart(rows.at(row));
        QCOMPARE(m_column->collectionModel->item(row, 0)->data(Ovrana::collectionNameRole()).toString(), name);
        QCOMPARE(m_column->collectionModel->item(row, 0)->toolTip(), name);
        QCOMPARE(m_column->collectionModel->item(row, 1)->text(), name);
        QVERIFY(m_column->collectionModel->item(row, 2)->text().endsWith(QStringLiteral("/256")));
    }

    if (managePath.isEmpty()) {
        // A later change of all pictures keeps "--" as the base text.
        QVERIFY(Ovrana::findCollectionManager()->deleteMaterialsToTrash({m_ids[2]}));
        // At the start the text is "--" without a count. With one of three pictures in the trash
        // it gains a count of 2.
        QTRY_COMPARE(m_column->allCollectionText(), entry(QStringLiteral("--"), 2, 10240));
        QTRY_COMPARE(m_column->ui.TrashButton->text(),
                     entry(MgmtTabPreview::tr("TheRecycleBinrIBxGORDkS"), 1, 10240));
    }
}

// In these rows type 5 chooses a user collection by name and its stored id of -2 has no effect,
// while types 1 and 3 choose a fixed entry by id. A name that is gone falls back to the first row,
// and to nothing when there are no rows.
void CollectionColumnTest::rememberedChoice_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<Members>("members");
    QTest::addColumn<int>("checkedId");
    QTest::addColumn<QString>("current");

    const Members two{{QStringLiteral("A"), {}}, {QStringLiteral("B"), {}}};
    QTest::newRow("trash") << 3 << -5 << QString() << two << -5 << QString();
    QTest::newRow("unmanaged") << 1 << -4 << QString() << two << -4 << QString();
    QTest::newRow("unknown id checks nothing") << 1 << 7 << QString() << two << -1 << QString();
    QTest::newRow("user collection") << 5 << -2 << QStringLiteral("B") << two << -1 << QStringLiteral("B");
    QTest::newRow("lost user collection: first row") << 5 << -2 << QStringLiteral("Gone") << two << -1
                                                     << QStringLiteral("A");
    QTest::newRow("no user collection left") << 5 << -2 << QStringLiteral("B") << Members() << -1 << QString();
}

void CollectionColumnTest::rememberedChoice()
{
    QFETCH(int, type);
    QFETCH(int, id);
    QFETCH(QString, name);
    QFETCH(Members, members);
    QFETCH(int, checkedId);
    QFETCH(QString, current);

    // The record has to be written before build(), because the column restores the choice while it
    // starts.
    Ovrana::UIRecord record;
    record.setCollection(type, name);
    record.setCollectionId(id);
    QVERIFY(build(2, members));

    QCOMPARE(m_column->systemButtonGroup->checkedId(), checkedId);
    // With no current row the index is invalid and its data converts to an empty string, which is
    // what the rows without a user collection expect.
    QCOMPARE(m_column->ui.listView->currentIndex().data(Ovrana::collectionNameRole()).toString(), current);
    if (!current.isEmpty())
        QCOMPARE(QString::fromStdString(m_column->currentCollectionName()), current);
}

void CollectionColumnTest::choosingEntries()
{
    QVERIFY(build(2, {{QStringLiteral("A"), {0}}, {QStringLiteral("B"), {}}}));
    // The spies are created after build(), so signals sent during the start are not counted.
    QSignalSpy system(m_column.get(), &MgmtTabPreview::signalSystemButtonClicked);
    QSignalSpy customChosen(m_column.get(), &MgmtTabPreview::signalCustomBtnClicked);
    QCOMPARE(m_column->systemButtonGroup->checkedId(), -2);

    // Clicking the chosen entry keeps it and says nothing.
    QTest::mouseClick(m_column->ui.AllButton, Qt::LeftButton);
    QVERIFY(m_column->ui.AllButton->isChecked());
    QCOMPARE(system.count(), 0);

    // No entry may repeat the choice before it: clicking the chosen entry sends no signal, and
    // takeLast() would then find an empty list. That is why the all pictures entry, chosen at the
    // start, comes last.
    const struct
    {
        QAbstractButton *button;
        int id;
    } entries[] = {{m_column->ui.TrashButton, -5}, {m_column->ui.ManagedButton, -3},
                   {m_column->ui.UnManagedButton, -4}, {m_column->ui.AllButton, -2}};
    for (const auto &choice : entries) {
        QTest::mouseClick(choice.button, Qt::LeftButton);
        QCOMPARE(system.takeLast().at(0).toInt(), choice.id);
        QCOMPARE(m_column->systemButtonGroup->checkedId(), choice.id);
        // Counts the checked buttons one by one, because checkedId() alone would not reveal a
        // second button that stayed checked.
        int checked = 0;
        for (QAbstractButton *button : m_column->systemButtonGroup->buttons())
            checked += button->isChecked() ? 1 : 0;
        QCOMPARE(checked, 1);
    }

    // The click needs a real row position, so the column gets a size and is shown before
    // visualRect() is asked.
    m_column->resize(289, 600);
    m_column->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_column.get()));
    const QRect second = m_column->ui.listView->visualRect(m_column->collectionModel->index(1, 0));
    QTest::mouseClick(m_column->ui.listView->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
    QCOMPARE(customChosen.count(), 1);
    // Choosing a row releases the fixed entry, so the group has no checked button and reports -1.
    QCOMPARE(m_column->systemButtonGroup->checkedId(), -1);
    QCOMPARE(m_column->currentCollection(), custom(QStringLiteral("B")));
    QCOMPARE(m_column->currentCollectionName(), std::string("B"));

    // Back to a fixed entry: the list's selection goes.
    QTest::mouseClick(m_column->ui.TrashButton, Qt::LeftButton);
    QVERIFY(m_column->ui.listView->selectionModel()->selectedIndexes().isEmpty());
    QCOMPARE(m_column->currentCollection(), Ovrana::findCollectionManager()->getTrashCollection());
}

void CollectionColumnTest::rightClicks()
{
    QVERIFY(build(1, {{QStringLiteral("A"), {}}}));
    TesselControl::CMenu allMenu;
    allMenu.addAction(QStringLiteral("Rename"));
    TesselControl::CMenu customMenu;
    customMenu.addAction(QStringLiteral("Delete"));
    m_column->allCollectionMenu = &allMenu;
    m_column->customCollectionMenu = &customMenu;
    QSignalSpy system(m_column.get(), &MgmtTabPreview::signalSystemButtonClicked);
    QSignalSpy customChosen(m_column.get(), &MgmtTabPreview::signalCustomBtnClicked);
    // Each opened menu is stored with the number of choice signals sent up to that moment, which
    // later proves the order of the two.
    QList<QPair<QMenu *, int>> opened;
    TesselControl::setSuppressedMenuHandler([&](QMenu *menu) -> QAction * {
        opened << qMakePair(menu, system.count() + customChosen.count());
        // A null action stands for a menu closed without a choice, so neither command runs.
        return nullptr;
    });

    // Moving to the trash first makes the right click on all pictures a real change, which sends a
    // signal. The spy is then cleared so that only this signal is counted.
    QTest::mouseClick(m_column->ui.TrashButton, Qt::LeftButton);
    system.clear();
    contextMenuOn(m_column->ui.AllButton, QPoint(5, 5));
    QCOMPARE(system.count(), 1);
    QCOMPARE(system.at(0).at(0).toInt(), -2);
    QCOMPARE(m_column->systemButtonGroup->checkedId(), -2);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.at(0).first, static_cast<QMenu *>(&allMenu));
    // The choice was told before the menu opened.
    QCOMPARE(opened.at(0).second, 1);

    m_column->resize(289, 600);
    m_column->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_column.get()));
    QListView *list = m_column->ui.listView;
    // Empty space chooses nothing and opens nothing.
    contextMenuOn(list->viewport(), QPoint(5, list->viewport()->height() - 5));
    QCOMPARE(customChosen.count(), 0);
    QCOMPARE(opened.size(), 1);

    // On a row the right click first chooses the collection, just like a left click, and then
    // opens the menu for user collections instead of the one for all pictures.
    contextMenuOn(list->viewport(), list->visualRect(m_column->collectionModel->index(0, 0)).center());
    QCOMPARE(customChosen.count(), 1);
    QCOMPARE(m_column->systemButtonGroup->checkedId(), -1);
    QCOMPARE(opened.size(), 2);
    QCOMPARE(opened.at(1).first, static_cast<QMenu *>(&customMenu));
}

void CollectionColumnTest::newNamesUpToTheLimit()
{
    QVERIFY(build(1));
    QSignalSpy empty(m_column.get(), &MgmtTabPreview::signalCusCollectionEmpty);
    const QString base = MgmtTabPreview::tr("NewMaterialSetirHjqXDPRK");
    QStringList expected;
    // Runs through all 32 collections the column allows. The loop number is the failure message,
    // so a refusal shows how far it got.
    for (int n = 1; n <= 32; ++n) {
        QVERIFY2(m_column->createCustomCollection(), qPrintable(QString::number(n)));
        // The first name has no number, and later numbers are padded to two digits: 2 gives "_02",
        // 9 gives "_09" and 10 gives "_10".
        const QString name = n == 1 ? base : base + (n < 10 ? QStringLiteral("_0%1") : QStringLiteral("_%1")).arg(n);
        expected << name;
        // A new collection is row 0 and current.
        QCOMPARE(m_column->collectionModel->item(0, 0)->data(Ovrana::collectionNameRole()).toString(), name);
        QCOMPARE(m_column->ui.listView->currentIndex().row(), 0);
        // The column's current collection must be the very object the manager holds under the new
        // name, not merely one with the same text.
        QCOMPARE(m_column->currentCollection(), custom(name));
    }
    QCOMPARE(expected.at(1), base + QStringLiteral("_02"));
    QCOMPARE(expected.at(8), base + QStringLiteral("_09"));
    QCOMPARE(expected.at(9), base + QStringLiteral("_10"));
    // Of the 32 creations only the first turns an empty list into a filled one, so the signal
    // comes once, with false.
    QCOMPARE(empty.count(), 1);
    QCOMPARE(empty.at(0).at(0).toBool(), false);
    QVERIFY(m_column->ui.MapToAddCollectionWidget->isHidden());
    QCOMPARE(m_column->systemButtonGroup->checkedId(), -1);

    TesselControl::clearModalLog();
    // The 33rd attempt is refused before anything changes: the rows and the manager's names both
    // stay at 32, and one message names the limit.
    QVERIFY(!m_column->createCustomCollection());
    QCOMPARE(m_column->collectionModel->rowCount(), 32);
    QCOMPARE(Ovrana::findCollectionManager()->getCustomCollectionNames().size(), size_t(32));
    const QList<TesselControl::ModalLogEntry> log = TesselControl::modalLog();
    QCOMPARE(log.size(), 1);
    QCOMPARE(log.at(0).text,
             MgmtTabPreview::tr("TheMaterialSetHasReaxGkXzePV").replace(QStringLiteral("%1"), QStringLiteral("32")));
}

void CollectionColumnTest::addAndEditOpensTheEditor()
{
    QVERIFY(build(1, {{QStringLiteral("Zoo"), {}}}));
    m_column->resize(289, 600);
    m_column->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_column.get()));
    // Starting from the trash shows that adding a collection also moves the choice, as the checked
    // id has to go from -5 to -1.
    QTest::mouseClick(m_column->ui.TrashButton, Qt::LeftButton);
    QSignalSpy preview(m_column.get(), &MgmtTabPreview::signalPreviewCollection);
    QSignalSpy moveTo(m_column.get(), &MgmtTabPreview::signalMoveToMenuRename);
    QSignalSpy allOrCustom(m_column.get(), &MgmtTabPreview::signalControlAllOrCustomShow);

    // Clicking the button tests the whole chain at once: the new row, the choice, the three
    // signals and the name editor.
    QTest::mouseClick(m_column->ui.AddButton, Qt::LeftButton);
    QCOMPARE(preview.count(), 1);
    QCOMPARE(moveTo.count(), 1);
    QCOMPARE(moveTo.at(0).at(0).toString(), MgmtTabPreview::tr("MoveToThekbjgJbPkrG"));
    QCOMPARE(allOrCustom.count(), 1);
    QCOMPARE(m_column->systemButtonGroup->checkedId(), -1);
    // A widget on the current index means that the name editor is open in that row.
    QVERIFY(m_column->ui.listView->indexWidget(m_column->ui.listView->currentIndex()));
    // The new collection stands above the existing "Zoo", as new rows go to the top.
    QCOMPARE(m_column->ui.listView->currentIndex().row(), 0);
    QCOMPARE(m_column->collectionModel->item(0, 2)->text(), QStringLiteral("0/256"));
    // Parsing gives an invalid date for any other format, so this checks the layout of the time
    // stamp without knowing the time.
    QVERIFY(QDateTime::fromString(m_column->collectionModel->item(0, 3)->text(), QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                .isValid());
}

// A negative value of "chosen" is the id of a fixed entry; any other value is a row number in the
// list.
void CollectionColumnTest::refusedCollectionLeavesNoRow_data()
{
    QTest::addColumn<Members>("members");
    QTest::addColumn<int>("chosen");

    QTest::newRow("empty list, all pictures") << Members() << -2;
    QTest::newRow("empty list, trash") << Members() << -5;
    QTest::newRow("two rows, a user collection") << Members{{QStringLiteral("A"), {}}, {QStringLiteral("B"), {}}}
                                                 << 1;
}

void CollectionColumnTest::refusedCollectionLeavesNoRow()
{
    QFETCH(Members, members);
    QFETCH(int, chosen);

    // The collections must be created before the trigger is installed, since it would refuse them
    // as well.
    QVERIFY(build(1, members));
    if (chosen < 0)
        m_column->systemButtonGroup->button(chosen)->click();
    else
        m_column->ui.listView->clicked(m_column->collectionModel->index(chosen, 0));
    // The rows and the current collection are kept for comparison, because a refused creation must
    // leave both as they were.
    const QStringList before = rowTexts(m_column->collectionModel);
    const Collection *current = m_column->currentCollection();
    // The database refuses every new collection, as on a full disk.
    QVERIFY(m_fixture.sql(QStringLiteral("CREATE TRIGGER refuse_collections BEFORE INSERT ON collections BEGIN "
                                         "SELECT RAISE(FAIL, 'database or disk is full'); END")));
    QSignalSpy empty(m_column.get(), &MgmtTabPreview::signalCusCollectionEmpty);
    QSignalSpy preview(m_column.get(), &MgmtTabPreview::signalPreviewCollection);
    m_column->resize(289, 600);
    m_column->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_column.get()));
    TesselControl::clearModalLog();
    // A notice: nothing to answer, one button.
    bool cancelOffered = true;
    // The flag starts as true and is set only from a tip dialog, so the check below also fails
    // when no such dialog appears.
    TesselControl::setSuppressedModalHandler([&cancelOffered](QDialog *shown) {
        // isVisibleTo() tells whether the button would be seen if the dialog were shown, so the
        // answer does not depend on the dialog being on screen.
        if (auto *tip = qobject_cast<TesselControl::CModalTipDialog *>(shown))
            cancelOffered = tip->GetCancelBtn()->isVisibleTo(tip);
    });

    QTest::mouseClick(m_column->ui.AddButton, Qt::LeftButton);
    // Said, with the database's reason.
    const QList<TesselControl::ModalLogEntry> log = TesselControl::modalLog();
    // One click may report the failure only once.
    QCOMPARE(log.size(), 1);
    QVERIFY(!cancelOffered);
    // The two-argument arg() fills both places in one pass, so a percent sign in the name or the
    // reason would not be replaced again.
    QCOMPARE(log.at(0).text, MgmtTabPreview::tr("TheCollection%1WasNotCreated%2")
                                 .arg(MgmtTabPreview::tr("NewMaterialSetirHjqXDPRK"), "database or disk is full"));
    QCOMPARE(rowTexts(m_column->collectionModel), before);
    QCOMPARE(preview.count(), 0);
    // No editor may open, because the row whose name it would edit does not exist.
    QVERIFY(!m_column->ui.listView->indexWidget(m_column->ui.listView->currentIndex()));
    QCOMPARE(m_column->currentCollection(), current);
    QCOMPARE(m_column->systemButtonGroup->checkedId(), chosen < 0 ? chosen : -1);
    // With an empty list the column first announces that it is filled and then takes that back.
    // The order false, true matters, since the last value is what listeners are left with. With
    // rows already there nothing is announced.
    if (members.empty()) {
        QVERIFY(!m_column->ui.MapToAddCollectionWidget->isHidden());
        QCOMPARE(empty.count(), 2);
        QCOMPARE(empty.at(0).at(0).toBool(), false);
        QCOMPARE(empty.at(1).at(0).toBool(), true);
    } else {
        QCOMPARE(empty.count(), 0);
    }
}

// The rows cover a declined question, an empty collection and one with pictures. "B" has to stay
// in all of them.
void CollectionColumnTest::deletion_data()
{
    QTest::addColumn<QList<int>>("pictures");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QStringList>("rowsAfter");

    QTest::newRow("empty, declined") << QList<int>() << false
                                     << QStringList{QStringLiteral("A (0/256)"), QStringLiteral("B (0/256)")};
    QTest::newRow("empty, confirmed") << QList<int>() << true << QStringList{QStringLiteral("B (0/256)")};
    QTest::newRow("with pictures, confirmed") << QList<int>{0, 1} << true << QStringList{QStringLiteral("B (0/256)")};
}

void CollectionColumnTest::deletion()
{
    QFETCH(QList<int>, pictures);
    QFETCH(bool, confirm);
    QFETCH(QStringList, rowsAfter);

    QVERIFY(build(3, {{QStringLiteral("A"), pictures}, {QStringLiteral("B"), {}}}));
    // Emitting the view's clicked signal chooses the row without showing the column or working out
    // a mouse position.
    m_column->ui.listView->clicked(m_column->collectionModel->index(0, 0));
    answerQuestions(confirm);
    QSignalSpy batch(m_column.get(), &MgmtTabPreview::signalDeleteBatchMaterial);
    QSignalSpy preview(m_column.get(), &MgmtTabPreview::signalPreviewCollection);
    // Filled at the moment the signal is sent. Looking at the names only after the call would
    // always find "A" deleted already.
    std::vector<std::string> namesAtBatch;
    connect(m_column.get(), &MgmtTabPreview::signalDeleteBatchMaterial, this,
            [&] { namesAtBatch = Ovrana::findCollectionManager()->getCustomCollectionNames(); });

    m_column->deleteCustomCollection(m_column->currentCollection());
    QCOMPARE(rowTexts(m_column->collectionModel), rowsAfter);
    QCOMPARE(preview.count(), confirm ? 1 : 0);
    // Only a confirmed deletion of a collection with pictures sends the batch signal; an empty one
    // has no pictures to report.
    QCOMPARE(batch.count(), confirm && !pictures.isEmpty() ? 1 : 0);
    if (batch.count()) {
        // The signal carries the ids of both pictures that were in "A", not the third one.
        QCOMPARE(batch.at(0).at(0).value<std::vector<int>>().size(), size_t(2));
        // The tab hears of the pictures while the collection still exists.
        QCOMPARE(namesAtBatch.size(), size_t(2));
    }
    // The manager must agree with the rows: one name is left after a confirmation and both after a
    // refusal.
    QCOMPARE(Ovrana::findCollectionManager()->getCustomCollectionNames().size(), size_t(confirm ? 1 : 2));
    // Pictures of a deleted collection are no longer managed.
    QTRY_COMPARE(m_column->ui.ManagedButton->text(),
                 entry(MgmtTabPreview::tr("Managed"), confirm ? 0 : pictures.size(), 10240));
    // The label could be right while the counters are not, so the materials themselves are checked
    // as well.
    QCOMPARE(managedCount(), confirm ? 0 : pictures.size());
}

void CollectionColumnTest::deletingTheLastCollection()
{
    QVERIFY(build(1, {{QStringLiteral("Only"), {}}}));
    m_column->ui.listView->clicked(m_column->collectionModel->index(0, 0));
    QCOMPARE(m_column->systemButtonGroup->checkedId(), -1);
    answerQuestions(true);
    QSignalSpy system(m_column.get(), &MgmtTabPreview::signalSystemButtonClicked);
    QSignalSpy empty(m_column.get(), &MgmtTabPreview::signalCusCollectionEmpty);
    QSignalSpy preview(m_column.get(), &MgmtTabPreview::signalPreviewCollection);

    m_column->deleteCustomCollection(m_column->currentCollection());
    QCOMPARE(m_column->collectionModel->rowCount(), 0);
    // With no user collection left the column falls back to all pictures and shows the hint again.
    QVERIFY(m_column->ui.AllButton->isChecked());
    QCOMPARE(m_column->systemButtonGroup->checkedId(), -2);
    QVERIFY(!m_column->ui.MapToAddCollectionWidget->isHidden());
    QCOMPARE(empty.count(), 1);
    QCOMPARE(empty.at(0).at(0).toBool(), true);
    QCOMPARE(preview.count(), 1);
    // The fallback is not reported as a click on a fixed entry; the column sends the preview
    // signal for it instead.
    QCOMPARE(system.count(), 0);
}

void CollectionColumnTest::returnKeyPreviews()
{
    QVERIFY(build(1, {{QStringLiteral("A"), {}}}));
    QListView *list = m_column->ui.listView;
    // The key acts on the current row, so one has to be set first.
    list->setCurrentIndex(m_column->collectionModel->index(0, 0));
    QSignalSpy preview(m_column.get(), &MgmtTabPreview::signalPreviewCollection);

    // The Enter key of the number pad is a key of its own in Qt and must not start the preview;
    // only Return does.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
    QApplication::sendEvent(list, &enter);
    QCOMPARE(preview.count(), 0);
    QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(list, &ret);
    QCOMPARE(preview.count(), 1);
    // Consumed: the list never saw it, so it opened no editor.
    QVERIFY(ret.isAccepted());
    QVERIFY(!list->indexWidget(list->currentIndex()));
}

void CollectionColumnTest::countsFollowTheCollections()
{
    // Picture 0 is in "A" and the other three are in no collection, which gives 1 managed and 3
    // unmanaged.
    QVERIFY(build(4, {{QStringLiteral("A"), {0}}, {QStringLiteral("B"), {}}}));
    const auto managedText = [](int n) { return entry(MgmtTabPreview::tr("Managed"), n, 10240); };
    const auto unmanagedText = [](int n) { return entry(MgmtTabPreview::tr("NotManagementRVdnlpcpWP"), n, 10240); };
    QTRY_COMPARE(m_column->ui.ManagedButton->text(), managedText(1));
    QCOMPARE(m_column->ui.UnManagedButton->text(), unmanagedText(3));

    Collection *a = custom(QStringLiteral("A"));
    Collection *b = custom(QStringLiteral("B"));
    QVERIFY(a->addMaterials({m_ids[1], m_ids[2]}));
    // The entry follows the collection's signal, the managed split the
    // deferred refresh.
    QTRY_COMPARE(m_column->collectionModel->item(0, 0)->text(), QStringLiteral("A (3/256)"));
    QCOMPARE(m_column->collectionModel->item(0, 0)->data(Ovrana::collectionCountRole()).toInt(), 3);
    QCOMPARE(m_column->collectionModel->item(0, 2)->text(), QStringLiteral("3/256"));
    // With pictures 0, 1 and 2 in "A" the managed count rises to 3, and picture 3 is the one left
    // over.
    QTRY_COMPARE(m_column->ui.ManagedButton->text(), managedText(3));
    QCOMPARE(m_column->ui.UnManagedButton->text(), unmanagedText(1));

    // Held twice, then once: still managed.
    QVERIFY(b->addMaterials({m_ids[0]}));
    // Picture 0 was added to "B" before it leaves "A", so its number of collections goes from 1 to
    // 2 and back to 1 and never reaches 0.
    QVERIFY(a->removeMaterials({m_ids[0]}));
    LibraryFixture::settle();
    QTRY_COMPARE(m_column->collectionModel->item(1, 0)->text(), QStringLiteral("B (1/256)"));
    QTRY_COMPARE(m_column->collectionModel->item(0, 0)->text(), QStringLiteral("A (2/256)"));
    QTRY_COMPARE(m_column->ui.ManagedButton->text(), managedText(3));

    // Out of its only collection: unmanaged.
    QVERIFY(b->removeMaterials({m_ids[0]}));
    // "A" still holds pictures 1 and 2, while 0 now joins 3 among the unmanaged.
    QTRY_COMPARE(m_column->ui.ManagedButton->text(), managedText(2));
    QCOMPARE(m_column->ui.UnManagedButton->text(), unmanagedText(2));

    // To the trash: out of every collection and out of all pictures.
    QVERIFY(Ovrana::findCollectionManager()->deleteMaterialsToTrash({m_ids[1]}));
    // Only picture 2 is still managed, with 0 and 3 unmanaged. Picture 1 counts in neither group,
    // so all pictures shows 3 and the trash 1.
    QTRY_COMPARE(m_column->ui.ManagedButton->text(), managedText(1));
    QCOMPARE(m_column->ui.UnManagedButton->text(), unmanagedText(2));
    QTRY_COMPARE(m_column->allCollectionText(), entry(QStringLiteral("Thermal"), 3, 10240));
    QTRY_COMPARE(m_column->ui.TrashButton->text(), entry(MgmtTabPreview::tr("TheRecycleBinrIBxGORDkS"), 1, 10240));
    QTRY_COMPARE(m_column->collectionModel->item(0, 0)->text(), QStringLiteral("A (1/256)"));

    // A deleted column is not reached by a refresh still queued.
    QVERIFY(a->addMaterials({m_ids[3]}));
    // The column is destroyed while the refresh for picture 3 may still be waiting. Settling
    // afterwards lets that refresh run out, and a call into the deleted column would bring the
    // test down.
    m_column.reset();
    LibraryFixture::settle();
}

void CollectionColumnTest::queries()
{
    QVERIFY(build(1, {{QStringLiteral("A"), {}}}));
    CollectionManager *collections = Ovrana::findCollectionManager();
    QCOMPARE(m_column->currentCollection(), collections->getAllCollection());
    // The name comes from the last part of the path that init() has set.
    QCOMPARE(m_column->currentCollectionName(), std::string("Thermal"));
    // The managed entry has no collection object behind it, so callers get a null pointer and an
    // empty name and must be ready for both.
    m_column->ui.ManagedButton->click();
    QCOMPARE(m_column->currentCollection(), static_cast<Collection *>(nullptr));
    QCOMPARE(m_column->currentCollectionName(), std::string());

    // Only the name changes; the count of 1 is kept in the new text.
    m_column->setAllCollectionName(QStringLiteral("Moved"));
    QCOMPARE(m_column->allCollectionText(), entry(QStringLiteral("Moved"), 1, 10240));
    QCOMPARE(m_column->ui.AllButton->toolTip(), QStringLiteral("Moved"));

    // The tab's rename command refreshes the count and opens the editor.
    m_column->resize(289, 600);
    m_column->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_column.get()));
    m_column->ui.listView->clicked(m_column->collectionModel->index(0, 0));
    Collection *a = custom(QStringLiteral("A"));
    QVERIFY(a->addMaterials({m_ids[0]}));
    // Waits until the collection itself holds the picture, so that the rename command below has a
    // new count to take over.
    QTRY_COMPARE(a->getMaterialIds().size(), size_t(1));
    m_column->editCurrentCollectionName(a);
    QCOMPARE(m_column->collectionModel->item(0, 0)->data(Ovrana::collectionCountRole()).toInt(), 1);
    QVERIFY(m_column->ui.listView->indexWidget(m_column->ui.listView->currentIndex()));

    // Without managers everything is quiet.
    m_column.reset();
    // The managers may only go once the column is destroyed, as in cleanup().
    LibraryFixture::dropManagers();
    MgmtTabPreview bare;
    bare.init();
    // With no managers init() leaves the button's text from the form as it is.
    QCOMPARE(bare.allCollectionText(), QStringLiteral("AllButton"));
    QCOMPARE(bare.currentCollection(), static_cast<Collection *>(nullptr));
    // Creating a collection fails with false instead of reaching for a manager that is not there,
    // and the hint stays visible.
    QVERIFY(!bare.createCustomCollection());
    QVERIFY(!bare.ui.MapToAddCollectionWidget->isHidden());
}

// The test object goes to the fixture's own runner instead of QTEST_MAIN, and the runner's result
// becomes the exit code of the program.
int main(int argc, char *argv[])
{
    CollectionColumnTest test;
    return runLibraryTest(argc, argv, &test);
}

#include "tst_collection_column.moc"
