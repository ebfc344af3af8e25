// The library tab over a small fixture library: its form, the start-up
// steps, the page it shows for each collection, the select-all box and the
// remembered collection.
#include "../../model/materialInfoListModel/LibraryModelFixture.h"

#include "app/model/materialInfoListModel/MaterialInfoListModel.h"
#include "app/ui/materialsMgmt/EmptyMaterialLibView.h"
#include "app/ui/materialsMgmt/MaterialsMgmt.h"
#include "app/ui/materialsMgmt/MgmtStatusBar.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/MgmtTabPreview.h"
#include "app/ui/materialsMgmt/viewWidget/ViewWidget.h"
#include "platform/tesselcontrol/CCheckBox.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/CNomalMessage.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/settings/UIRecord.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFrame>
#include <QListView>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTranslator>
#include <QtTest>

#include <algorithm>
#include <memory>

using Ovrana::MaterialsMgmt;

namespace {

// A tab built the way the main window builds it, with its status bar.
struct Tab
{
    // The count signal is connected before the tab is shown, so counts sent during the deferred
    // start-up reach the bar. The bar itself is never shown; it only receives counts. Start-up is
    // not over when the constructor returns, so tests call finished() before they rely on the
    // content.
    Tab()
        : tab(new MaterialsMgmt)
        , statusBar(new Ovrana::MgmtStatusBar)
    {
        tab->initUi();
        tab->initPanels();
        QObject::connect(tab.get(), &MaterialsMgmt::signalSelectedNumChanged, statusBar.get(),
                         &Ovrana::MgmtStatusBar::onUpdateSelectedNum);
        tab->resize(1296, 865);
        tab->show();
    }
    // Keeps the event loop running until the tab reports that it is ready; false after 10 seconds.
    // Without a running loop the deferred start-up step could not happen.
    bool finished() const { return QTest::qWaitFor([this] { return tab->isInitFinished(); }, 10000); }
    QButtonGroup *fixed() const { return tab->collectionColumn()->systemButtonGroup; }
    // Goes through a real button click, so the tab reacts as it does for a user. The id must exist
    // in the group, since button() returns null for an unknown one.
    void chooseFixed(int id) const { fixed()->button(id)->click(); }
    QListView *collectionList() const { return tab->collectionColumn()->findChild<QListView *>("listView"); }
    // Clicks the user collection of that name in the column.
    bool chooseUser(const QString &name) const
    {
        QListView *list = collectionList();
        QAbstractItemModel *model = list->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, list->modelColumn());
            // Entries read "name (count)". Including " (" in the prefix makes "Trip" match "Trip
            // (2)" but not "Trip 2 (1)".
            if (index.data().toString().startsWith(name + " (")) {
                // The click goes to a viewport position, so the row has to be scrolled into view
                // first or the click would miss it.
                list->scrollTo(index);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
                return true;
            }
        }
        return false;
    }
    // 0 is the picture grid and 2 the empty-library page, as form() checks.
    int page() const { return tab->previewTabWidget->currentIndex(); }
    QString shownCount() const { return statusBar->selectNum->text(); }
    std::vector<int> shownIds() const
    {
        // Sorted, so that comparisons with m_ids test which pictures are shown and not their order
        // in the view.
        std::vector<int> ids = tab->materialView()->getAllMaterialIds();
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // Destroyed in reverse order, the bar before the tab; Qt drops the connection when the bar
    // goes.
    std::unique_ptr<MaterialsMgmt> tab;
    std::unique_ptr<Ovrana::MgmtStatusBar> statusBar;
};

} // namespace

// init() and cleanup() are run by Qt Test around each test function and each data row, so every
// run starts on a fresh library and a reset UI record. A Tab is a local of the test, so it is gone
// before cleanup() drops the library it shows.
class LibraryTabTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void form();
    void noLibraryFolder();
    void missingLibraryFolder();
    void pages();
    void sameEntryTwiceAndManagedViews();
    void selectAll();
    void emptyPageOnRequest();
    void messageTip();
    void rememberedCollection_data();
    void rememberedCollection();

private:
    // 6 pictures over three days; "Trip" holds the first two, "Empty" none.
    bool loadLibrary();

    LibraryModelFixture m_library;
    // Index i belongs to IR_i.jpg; the tests name their expected pictures through it.
    std::vector<int> m_ids;
    int m_tripId = 0;
};

// Returns false as soon as a step fails, which makes init() fail and keeps the test body from
// running on a half-built library.
bool LibraryTabTest::loadLibrary()
{
    std::vector<PictureSpec> specs;
    // i / 2 is an integer division, so the days run 10, 10, 11, 11, 12, 12 while the hour rises
    // from 9 to 14.
    for (int i = 0; i < 6; ++i)
        specs.emplace_back(QStringLiteral("IR_%1.jpg").arg(i), localTime(2024, 3, 10 + i / 2, 9 + i));
    m_ids = m_library.load(specs);
    // The tests index m_ids up to 5, so a partly loaded library must stop here.
    if (m_ids.size() != 6)
        return false;
    int emptyId = 0;
    if (!m_library.collections->addCustomCollection(&m_tripId, "Trip")
        || !m_library.collections->addCustomCollection(&emptyId, "Empty"))
        return false;
    // 5 is the type of user collections; pages() expects the same value from curCollectionType().
    Ovrana::Collection *trip = m_library.collections->findCollection(5, "Trip");
    return trip && trip->addMaterials({m_ids[0], m_ids[1]});
}

// The UI record outlives a tab, as rememberedCollection() shows, so it is set back to the whole
// library (type 1, id -2). Otherwise a test would open on the collection that an earlier one
// chose. The modal log is cleared because some tests count its entries.
void LibraryTabTest::init()
{
    QVERIFY(loadLibrary());
    Ovrana::LocationsSetting().setManagePath(m_library.files.folder());
    Ovrana::UIRecord record;
    record.setCollection(1, QString());
    record.setCollectionId(-2);
    TesselControl::clearModalLog();
}

void LibraryTabTest::cleanup()
{
    // missingLibraryFolder() installs a handler that refers to one of its locals, so the handler
    // must not outlive that test. Qt Test calls cleanup() after a failed check as well.
    TesselControl::setSuppressedModalHandler({});
    m_library.drop();
}

// Child widgets are found by object name, so renaming one breaks this test even if the layout
// stays the same.
void LibraryTabTest::form()
{
    Tab t;
    QVERIFY(t.finished());
    MaterialsMgmt &tab = *t.tab;
    QCOMPARE(tab.objectName(), QStringLiteral("MaterialsMgmt"));
    auto *materials = tab.findChild<QWidget *>("materialsWidget");
    // Minimum, maximum and actual width agree, so the column cannot be resized.
    QCOMPARE(materials->minimumWidth(), 234);
    QCOMPARE(materials->maximumWidth(), 234);
    QCOMPARE(materials->width(), 234);
    QVERIFY(!materials->acceptDrops());
    auto *toolBars = tab.findChild<QTabWidget *>("toolBarTabWidget");
    QCOMPARE(toolBars->height(), 48);
    // With the tab bar hidden, the user has no tabs to click here. isHidden() looks at the
    // widget's own state, whatever page its parent shows.
    QVERIFY(toolBars->tabBar()->isHidden());
    QCOMPARE(tab.findChild<QFrame *>("ToolBarDividerFrame")->height(), 1);
    QVERIFY(tab.findChild<QWidget *>("FilterWidget")->isHidden());
    QCOMPARE(tab.findChild<QFrame *>("frame_3")->width(), 1);

    auto *pages = tab.findChild<QTabWidget *>("previewTabWidget");
    QCOMPARE(pages->count(), 3);
    // These positions are what Tab::page() reports in the other tests; moving a page means
    // changing the numbers there.
    QCOMPARE(pages->widget(0), static_cast<QWidget *>(tab.materialView()));
    QCOMPARE(pages->widget(2), static_cast<QWidget *>(tab.emptyView()));
    QVERIFY(pages->widget(1));
    QVERIFY(pages->tabBar()->isHidden());
    for (int i = 0; i < 3; ++i)
        QVERIFY(pages->tabText(i).isEmpty());

    auto *column = tab.findChild<QTabWidget *>("tabWidget");
    QCOMPARE(column->widget(0), static_cast<QWidget *>(tab.collectionColumn()));
    QCOMPARE(column->tabText(0), QStringLiteral("MaterialManagement"));
    auto *box = tab.findChild<TesselControl::CCheckBox *>("SelectAllCheckBox");
    QCOMPARE(box->size(), QSize(24, 24));
    QCOMPARE(box->checkState(), Qt::Unchecked);
    QCOMPARE(tab.findChild<TesselControl::CLabel *>("SelectAllLabel")->text(), QStringLiteral("SelectAll"));
    QCOMPARE(tab.findChild<TesselControl::CLabel *>("SelectAllLabel")->height(), 32);
    QVERIFY(tab.findChild<QWidget *>("CheckAllWidget")->isVisible());
    QVERIFY(tab.findChild<QFrame *>("ToolBarDividerFrame")->isVisible());

    // The deferred step gave the list model the column's collection.
    QCOMPARE(tab.listModel()->currentCollection(), m_library.all());
    QCOMPARE(t.page(), 0);
    QCOMPARE(t.shownIds(), m_ids);
    // The library folder exists, so start-up must not have raised a dialog.
    QVERIFY(TesselControl::modalLog().isEmpty());
}

void LibraryTabTest::noLibraryFolder()
{
    // Replaces the path that init() stored, before the tab is built and starts up.
    Ovrana::LocationsSetting().setManagePath(QString());
    Tab t;
    // Checked before finished(): the select-all row and the divider must be hidden already while
    // start-up is still running.
    QVERIFY(t.tab->CheckAllWidget->isHidden());
    QVERIFY(t.tab->ToolBarDividerFrame->isHidden());
    QVERIFY(t.finished());
    // No message about a missing folder: there is none to miss.
    QVERIFY(TesselControl::modalLog().isEmpty());
}

// The folder is stored with backslashes, but the message must show the path with forward slashes
// and the last folder name in quotes. Exactly one dialog may come up.
void LibraryTabTest::missingLibraryFolder()
{
    const QString path = m_library.files.folder() + "/gone/Thermal Library";
    Ovrana::LocationsSetting().setManagePath(QString(path).replace('/', '\\'));
    int model = -1;
    // Called in place of showing the dialog; it notes the dialog model while the dialog still
    // exists. If no such dialog comes, model stays -1 and the comparison below fails.
    TesselControl::setSuppressedModalHandler([&model](QDialog *dialog) {
        if (auto *tip = qobject_cast<TesselControl::CModalTipDialog *>(dialog))
            model = tip->dialogModel();
    });
    // The English wording carries the two placeholders.
    QTranslator english;
    // Needs KORVESSA_BIN_DIR in the environment. The translator is installed before the tab is
    // built and stays until start-up is done, so the message is made while it is active.
    QVERIFY(english.load(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations/Editor_en.qm")));
    QCoreApplication::installTranslator(&english);
    Tab t;
    QVERIFY(t.finished());
    QCoreApplication::removeTranslator(&english);
    const QList<TesselControl::ModalLogEntry> log = TesselControl::modalLog();
    QCOMPARE(log.size(), 1);
    QCOMPARE(log.at(0).className, QStringLiteral("TesselControl::CModalTipDialog"));
    QVERIFY2(log.at(0).text.contains(path) && log.at(0).text.contains(QStringLiteral("\"Thermal Library\"")),
             qPrintable(log.at(0).text));
    QCOMPARE(model, 2);
    // The tab stays usable.
    QVERIFY(t.tab->isVisible());
}

void LibraryTabTest::pages()
{
    Tab t;
    QVERIFY(t.finished());
    // Created after start-up, so the counts sent while the tab was opening are not recorded.
    QSignalSpy counts(t.tab.get(), &MaterialsMgmt::signalSelectedNumChanged);

    QCOMPARE(t.page(), 0);
    t.chooseFixed(-5);
    QCOMPARE(t.page(), 0); // the empty trash keeps the grid
    QVERIFY(!counts.isEmpty());
    QCOMPARE(counts.last().at(0).toInt(), 0);

    QVERIFY(t.chooseUser(QStringLiteral("Empty")));
    // A click on a user collection may take effect only after further events, so the page is
    // polled. The fixed entries are compared at once and therefore have to switch within the
    // click.
    QTRY_COMPARE(t.page(), 2);
    QVERIFY(t.tab->CheckAllWidget->isHidden());
    QCOMPARE(t.tab->curCollectionType(), 5);
    QCOMPARE(t.tab->curCollectionName(), QStringLiteral("Empty"));

    QVERIFY(t.chooseUser(QStringLiteral("Trip")));
    QTRY_COMPARE(t.page(), 0);
    QVERIFY(t.tab->CheckAllWidget->isVisible());
    QCOMPARE(t.shownIds(), (std::vector<int>{m_ids[0], m_ids[1]}));

    // Starts from a user collection and ends on -2, so each step is a real change of entry.
    for (int id : {-3, -4, -2}) {
        t.chooseFixed(id);
        QCOMPARE(t.page(), 0);
        QCOMPARE(t.tab->curSystemButtonId(), id);
    }

    // A count follows every page refresh and the status bar shows it.
    t.tab->listModel()->setCheckStates(Qt::Checked, {m_ids[2], m_ids[3]});
    QCOMPARE(counts.last().at(0).toInt(), 2);
    QCOMPARE(t.shownCount(), QStringLiteral("2"));
    // Emptied so that the size below counts this one refresh: a single signal, sent even though
    // the number is still 2.
    counts.clear();
    t.tab->refreshPageState();
    QCOMPARE(counts.size(), 1);
    QCOMPARE(counts.last().at(0).toInt(), 2);
}

// Choosing the entry that is already current must send nothing. The two filtered entries, -3 and
// -4, split the library by whether a picture is in a user collection.
void LibraryTabTest::sameEntryTwiceAndManagedViews()
{
    Tab t;
    QVERIFY(t.finished());
    QSignalSpy collectionChanges(t.tab->listModel(), &Ovrana::MaterialInfoListModel::signalCurrentCollectionChanged);
    QSignalSpy counts(t.tab.get(), &MaterialsMgmt::signalSelectedNumChanged);
    // -2 is already current, because init() stored it before the tab started.
    t.chooseFixed(-2);
    QCOMPARE(counts.size(), 0);
    QCOMPARE(collectionChanges.size(), 0);

    t.chooseFixed(-3);
    QCOMPARE(t.tab->materialView()->managedFilterView, true);
    // "Trip" holds these two; the other four appear under -4, and together they make up the whole
    // library.
    QCOMPARE(t.shownIds(), (std::vector<int>{m_ids[0], m_ids[1]}));
    t.chooseFixed(-4);
    QCOMPARE(t.tab->materialView()->managedFilterView, true);
    QCOMPARE(t.shownIds(), (std::vector<int>{m_ids[2], m_ids[3], m_ids[4], m_ids[5]}));
    t.chooseFixed(-2);
    QCOMPARE(t.tab->materialView()->managedFilterView, false);
    QCOMPARE(t.shownIds(), m_ids);
}

// Follows the box in both directions: checking rows one by one moves the box, and clicking the box
// changes the rows. The status bar count must keep up at each step.
void LibraryTabTest::selectAll()
{
    Tab t;
    QVERIFY(t.finished());
    Ovrana::MaterialInfoListModel *model = t.tab->listModel();
    TesselControl::CCheckBox *box = t.tab->SelectAllCheckBox;
    for (int row = 0; row < model->rowCount(); ++row) {
        // Read before the row is checked, so in the last round five of six are checked and the box
        // is still partial.
        QCOMPARE(box->checkState(), row == 0 ? Qt::Unchecked : Qt::PartiallyChecked);
        model->setData(model->index(row), int(Qt::Checked), Qt::CheckStateRole);
        QCOMPARE(t.shownCount(), QString::number(row + 1));
    }
    QCOMPARE(box->checkState(), Qt::Checked);
    model->setData(model->index(3), int(Qt::Unchecked), Qt::CheckStateRole);
    QCOMPARE(box->checkState(), Qt::PartiallyChecked);
    QCOMPARE(t.shownCount(), QStringLiteral("5"));

    // From the partial state a click selects everything and does not clear it; only the next
    // click, from the full state, clears the selection.
    box->click();
    QCOMPARE(box->checkState(), Qt::Checked);
    QCOMPARE(model->checkedMaterialIds().size(), m_ids.size());
    QCOMPARE(t.shownCount(), QStringLiteral("6"));
    box->click();
    QCOMPARE(box->checkState(), Qt::Unchecked);
    QVERIFY(model->checkedMaterialIds().empty());
    QCOMPARE(t.shownCount(), QStringLiteral("0"));
}

void LibraryTabTest::emptyPageOnRequest()
{
    Tab t;
    QVERIFY(t.finished());
    // Checked first, so that the unchecked box further down shows that the empty page cleared it.
    t.tab->SelectAllCheckBox->setCheckState(Qt::Checked);
    // Called by name through the meta-object system, which returns false if the name or argument
    // type does not fit; hence the check on the call itself.
    QVERIFY(QMetaObject::invokeMethod(t.tab.get(), "onShowMaterialLibEmptyView", Q_ARG(bool, true)));
    QCOMPARE(t.page(), 2);
    QVERIFY(t.tab->CheckAllWidget->isHidden());
    QCOMPARE(t.tab->SelectAllCheckBox->checkState(), Qt::Unchecked);
    QVERIFY(QMetaObject::invokeMethod(t.tab.get(), "onShowMaterialLibEmptyView", Q_ARG(bool, false)));
    QCOMPARE(t.page(), 0);
    QVERIFY(t.tab->CheckAllWidget->isVisible());
    QCOMPARE(t.shownIds(), m_ids);
}

void LibraryTabTest::messageTip()
{
    Tab t;
    QVERIFY(t.finished());
    // Centred low in the anchor, clear of the tool bar, a child of the anchor,
    // and closing by itself.
    QWidget *anchor = t.tab->previewTabWidget;
    t.tab->showMessageTip(anchor, 2, QStringLiteral("Refused"));
    // Only direct children are searched, which proves that the anchor is the parent of the tip.
    auto *tip = anchor->findChild<TesselControl::CNomalMessage *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(tip);
    QVERIFY(tip->isVisible());
    QCOMPARE(tip->msgText(), QStringLiteral("Refused"));
    QCOMPARE(tip->state(), 2);
    QCOMPARE(tip->y() + tip->height(), anchor->height() - MaterialsMgmt::TipBottomMargin);
    // Integer halving can lose a pixel: a tip 201 wide in an anchor 800 wide sits at x 299, and
    // 299 + 100 - 400 = -1.
    QVERIFY(qAbs(tip->x() + tip->width() / 2 - anchor->width() / 2) <= 1);
    QCOMPARE(tip->timeOut(), MaterialsMgmt::FailureTipTimeOutMs);
    QVERIFY(anchor->rect().contains(tip->geometry()));
    // No anchor: nothing is shown.
    t.tab->showMessageTip(nullptr, 1, QStringLiteral("Lost"));
}

// The type and name identify the collection, the id the fixed entry. The id matters for "managed":
// the whole library has type 1 as well, so only -3 tells the two apart.
void LibraryTabTest::rememberedCollection_data()
{
    QTest::addColumn<int>("fixedId");
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("storedId");

    QTest::newRow("trash") << -5 << QString() << 3 << "TrashCollection" << -5;
    QTest::newRow("managed") << -3 << QString() << 1 << "AllCollection" << -3;
    // fixedId is not used when a user name is given. The stored id is the -4 written before the
    // first start.
    QTest::newRow("user collection") << 0 << "Trip" << 5 << "Trip" << -4;
}

void LibraryTabTest::rememberedCollection()
{
    QFETCH(int, fixedId);
    QFETCH(QString, user);
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(int, storedId);
    // An earlier id that a user collection leaves alone.
    Ovrana::UIRecord().setCollectionId(-4);
    {
        // The inner scope ends the first tab before the record is read, as closing the program
        // would.
        Tab t;
        QVERIFY(t.finished());
        if (user.isEmpty())
            t.chooseFixed(fixedId);
        else
            QVERIFY(t.chooseUser(user));
        // Waits until the choice has taken effect, so the tab is not destroyed before a user
        // collection has become current.
        QTRY_COMPARE(t.tab->curCollectionName(), name);
    }
    Ovrana::UIRecord record;
    QCOMPARE(record.collectionType(), type);
    QCOMPARE(record.customCollectionName(), name);
    QCOMPARE(record.collectionId(), storedId);

    // The next start shows the same collection again.
    Tab again;
    QVERIFY(again.finished());
    QCOMPARE(again.tab->curCollectionType(), type);
    QCOMPARE(again.tab->curCollectionName(), name);
    // Guards the next line, which dereferences the pointer.
    QVERIFY(again.tab->listModel()->currentCollection());
    QCOMPARE(QString::fromStdString(again.tab->listModel()->currentCollection()->getName()), name);
    QCOMPARE(again.page(), 0);
    // For -3 the name is the same as for the whole library, so only the shown pictures prove that
    // the filter came back too.
    if (fixedId == -3)
        QCOMPARE(again.shownIds(), (std::vector<int>{m_ids[0], m_ids[1]}));
}

// The test object and its library fixture are constructed before runLibraryTest() is called, so
// their constructors cannot count on anything set up there.
int main(int argc, char *argv[])
{
    LibraryTabTest test;
    return runLibraryTest(argc, argv, &test);
}

#include "tst_library_tab.moc"
