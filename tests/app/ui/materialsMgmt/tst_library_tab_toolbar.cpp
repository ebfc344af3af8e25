// The library tab with its tool bar and filter panel over a small fixture
// library: where they sit, the filter panel shown and applied, the buttons
// per collection, the selection's effect on the buttons, grouping and
// sorting handed to the view, and the instrument names of the library.
#include "../../model/materialInfoListModel/LibraryModelFixture.h"

#include "app/model/materialInfoListModel/MaterialInfoListModel.h"
#include "app/model/materialInfoListModel/ProxyModelManager.h"
#include "app/ui/materialsMgmt/FilterStateWidget.h"
#include "app/ui/materialsMgmt/CheckBoxDialogWithButton.h"
#include "app/ui/materialsMgmt/MaterialsMgmt.h"
#include "app/ui/materialsMgmt/MgmtToolBar.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/MgmtTabPreview.h"
#include "app/ui/materialsMgmt/viewWidget/MaterialListView.h"
#include "app/ui/materialsMgmt/viewWidget/ScrollAreaItemWgt.h"
#include "app/ui/materialsMgmt/viewWidget/ViewWidget.h"
#include "platform/tesselcontrol/CIconPushButton.h"
#include "platform/tesselcontrol/CIconTextPushButton.h"
#include "platform/tesselcontrol/CLineEdit.h"
#include "platform/tesselcontrol/CDropDownPushButton.h"
#include "platform/tesselcontrol/CMenu.h"
#include "platform/tesselcontrol/CNomalMessage.h"
#include "platform/tesselcontrol/CPushButton.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/settings/UIRecord.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QLayout>
#include <QListView>
#include <QTabWidget>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

using Ovrana::MaterialsMgmt;

namespace {

// QIcon has no equality operator, so icons are compared by the pixels they draw at 24 by 24; both
// sides of a comparison must come through here to have the same size.
QImage picture(const QIcon &icon)
{
    return icon.pixmap(24, 24).toImage();
}

// Reads the expected icon from the resources, so a test compares the button with what the panel's
// state calls for and not with an earlier picture of the button itself.
QImage filterIcon(bool active)
{
    return picture(QIcon(active ? QStringLiteral(":/Editor/Button/Images/Button/common_fliter_f.svg")
                                : QStringLiteral(":/Editor/Button/Images/Button/common_fliter.svg")));
}

// Submenus and entries without data are passed over: an invalid QVariant reads as 0 through toInt,
// so a search for 0 would otherwise stop at the wrong entry. With no match the result is null, and
// the tests that trigger it at once count on the entry being there.
QAction *actionWithData(const QMenu *menu, int value)
{
    for (QAction *action : menu->actions()) {
        if (!action->menu() && action->data().isValid() && action->data().toInt() == value)
            return action;
    }
    return nullptr;
}

} // namespace

// Drives a complete library tab through its own buttons and reads the result back from the view,
// the list model and the collections. Before each test init loads four pictures, resets the user
// record and builds the tab; cleanup takes both down again. The record's home is shared by the
// whole run, so what one test leaves there would reach the next without that reset.
class LibraryTabToolBarTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void placement();
    void filterButtonShowsPanel();
    void filterAppliedToView();
    void buttonsFollowCollection_data();
    void buttonsFollowCollection();
    void filterKeptAcrossCollections();
    void selectionEnablesButtons();
    void groupingAndSortingReachView();
    void clearFollowsTheTrash();
    void nameSortPutsACopyAfterItsOriginal_data();
    void nameSortPutsACopyAfterItsOriginal();
    void instrumentNames();

private:
    // Keeps the event loop running while the tab loads, for up to 10 seconds, and gives false if
    // it has not finished by then.
    bool finished() const { return QTest::qWaitFor([this] { return m_tab->isInitFinished(); }, 10000); }
    // The tab as the main window builds it, over the library loaded.
    bool buildTab();
    // The ids are negative: -2 all pictures, -3 managed, -4 unmanaged, -5 the trash.
    // QButtonGroup::button gives null for an id it doesn't hold, so no other value may be passed
    // unless the column has a button for it.
    void chooseFixed(int id) const { m_tab->collectionColumn()->systemButtonGroup->button(id)->click(); }
    bool chooseUser(const QString &name) const;
    // Sorted by id, so a comparison says which pictures are shown and nothing of their order on
    // screen; expected lists have to be in ascending id order as well.
    std::vector<int> shownIds() const
    {
        std::vector<int> ids = m_tab->materialView()->getAllMaterialIds();
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // Declared before m_tab, so that by the reverse order of destruction the tab goes before the
    // library it shows.
    LibraryModelFixture m_library;
    // Ids in the order of the specs given to load: m_ids[0] is IR_0.jpg, m_ids[3] is IR_3.jpg.
    std::vector<int> m_ids;
    std::unique_ptr<MaterialsMgmt> m_tab;
};

// Finds the row by the name followed by a blank and a bracket, so "Trip" matches "Trip (2)" but
// not "Tripod (2)". The row is scrolled into the viewport before the click, because a click on a
// rectangle outside it would miss. Gives false if no row matches.
bool LibraryTabToolBarTest::chooseUser(const QString &name) const
{
    auto *list = m_tab->collectionColumn()->findChild<QListView *>("listView");
    QAbstractItemModel *model = list->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, list->modelColumn());
        if (index.data().toString().startsWith(name + " (")) {
            list->scrollTo(index);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
            return true;
        }
    }
    return false;
}

// The fourth value of a spec is the colour tag: 2 on the red pictures IR_0 and IR_2, 3 on the
// yellow IR_1, 1 on the untagged IR_3. The filter tests rest on this spread.
void LibraryTabToolBarTest::init()
{
    // Red, yellow and untagged pictures over two days; "Trip" holds two.
    const std::vector<PictureSpec> specs{
        {"IR_0.jpg", localTime(2024, 3, 10, 9), 4, 2, 4, "TX-100"},
        {"IR_1.jpg", localTime(2024, 3, 10, 10), 4, 3, 4, "TX-200"},
        {"IR_2.jpg", localTime(2024, 3, 11, 9), 4, 2, 4, "TX-100"},
        {"IR_3.jpg", localTime(2024, 3, 11, 10), 4, 1, 4, "QQ-7"},
    };
    m_ids = m_library.load(specs);
    QCOMPARE(int(m_ids.size()), 4);
    int tripId = 0;
    QVERIFY(m_library.collections->addCustomCollection(&tripId, "Trip"));
    QVERIFY(m_library.collections->findCollection(5, "Trip")->addMaterials({m_ids[0], m_ids[1]}));
    Ovrana::LocationsSetting().setManagePath(m_library.files.folder());
    {
        // Drops the tool bar's stored grouping and sorting, which an earlier test may have
        // changed. The block ends the QSettings object, and with that writes the removal out,
        // before the record is used again.
        QSettings record(Ovrana::BaseRecord::filePath(), QSettings::IniFormat);
        record.remove(QStringLiteral("UILayout"));
    }
    Ovrana::UIRecord record;
    // Has to be set before buildTab, so that the tab opens on all pictures; several tests expect
    // that without choosing a collection first.
    record.setCollection(1, QString());
    record.setCollectionId(-2);

    QVERIFY(buildTab());
}

// Used by init and again by the name sorting test, which brings its own library. The wait comes
// last, since the tab is ready only once the event loop has run.
bool LibraryTabToolBarTest::buildTab()
{
    m_tab.reset(new MaterialsMgmt);
    m_tab->initUi();
    m_tab->initPanels();
    m_tab->resize(1296, 865);
    m_tab->show();
    return finished();
}

void LibraryTabToolBarTest::cleanup()
{
    // The tab is taken down while its library still exists; the other way round it would be left
    // over pictures already dropped.
    m_tab.reset();
    m_library.drop();
}

void LibraryTabToolBarTest::placement()
{
    MaterialsMgmt &tab = *m_tab;
    QVERIFY(tab.toolBar() && tab.filterPanel());
    QCOMPARE(tab.toolBarTabWidget->widget(0), static_cast<QWidget *>(tab.toolBar()));
    QCOMPARE(tab.toolBarTabWidget->currentIndex(), 0);
    QVERIFY(tab.toolBar()->isVisible());
    QCOMPARE(tab.filterPanel()->parentWidget(), tab.FilterWidget);
    // isHidden asks for the widget's own state, so this holds because the panel itself is closed
    // and not because some parent is.
    QVERIFY(tab.FilterWidget->isHidden());
    QCOMPARE(tab.FilterWidget->layout()->contentsMargins(), QMargins());
}

void LibraryTabToolBarTest::filterButtonShowsPanel()
{
    MaterialsMgmt &tab = *m_tab;
    Ovrana::MgmtToolBar *bar = tab.toolBar();
    bar->FilterBtn->click();
    QVERIFY(tab.FilterWidget->isVisible());
    // The window's focus widget is asked for, as hasFocus would also need the window to be active,
    // which a test run can't count on. Opening the panel gives the button the focus and closing
    // takes it away.
    QCOMPARE(tab.window()->focusWidget(), static_cast<QWidget *>(bar->FilterBtn));
    bar->FilterBtn->click();
    QVERIFY(tab.FilterWidget->isHidden());
    QVERIFY(tab.window()->focusWidget() != bar->FilterBtn);
}

void LibraryTabToolBarTest::filterAppliedToView()
{
    MaterialsMgmt &tab = *m_tab;
    Ovrana::FilterStateWidget *panel = tab.filterPanel();
    Ovrana::MgmtToolBar *bar = tab.toolBar();
    QTRY_COMPARE(int(shownIds().size()), 4);
    bar->FilterBtn->click();
    // The position in the box is not the tag value: position 1 is red and leaves IR_0 and IR_2,
    // whose tag is 2.
    panel->ColorTagComboBox->setCurrentIndex(1); // red
    QTest::mouseClick(panel->FilterBtn, Qt::LeftButton);
    QVERIFY(tab.FilterWidget->isHidden());
    QTRY_COMPARE(shownIds(), (std::vector<int>{m_ids[0], m_ids[2]}));
    QCOMPARE(picture(bar->FilterBtn->icon()), filterIcon(true));

    // An untouched Filter is still a filter in force.
    bar->FilterBtn->click();
    // Position 0 excludes nothing, so all four pictures return while the icon stays active: it
    // follows the press of Filter, not the number of pictures held back.
    panel->ColorTagComboBox->setCurrentIndex(0);
    QTest::mouseClick(panel->FilterBtn, Qt::LeftButton);
    QTRY_COMPARE(int(shownIds().size()), 4);
    QCOMPARE(picture(bar->FilterBtn->icon()), filterIcon(true));

    bar->FilterBtn->click();
    panel->ColorTagComboBox->setCurrentIndex(4); // none
    QTest::mouseClick(panel->FilterBtn, Qt::LeftButton);
    QTRY_COMPARE(shownIds(), std::vector<int>{m_ids[3]});
    bar->FilterBtn->click();
    // Reset needs no press of Filter after it: it closes the panel, brings back the pictures and
    // is what returns the icon to its plain form.
    QTest::mouseClick(panel->ResetBtn, Qt::LeftButton);
    QVERIFY(tab.FilterWidget->isHidden());
    QTRY_COMPARE(int(shownIds().size()), 4);
    QCOMPARE(picture(bar->FilterBtn->icon()), filterIcon(false));
}

void LibraryTabToolBarTest::buttonsFollowCollection_data()
{
    QTest::addColumn<int>("fixedId"); // 0: the user collection "Trip"
    // One letter per button that must be seen, as paired up in the test; a button whose letter is
    // missing must be hidden. "DAT" therefore also demands that Lead and Clearn are gone.
    QTest::addColumn<QString>("visible");

    QTest::newRow("trash") << -5 << "C";
    QTest::newRow("managed") << -3 << "DAT";
    QTest::newRow("unmanaged") << -4 << "DAT";
    QTest::newRow("user collection") << 0 << "LDAT";
}

void LibraryTabToolBarTest::buttonsFollowCollection()
{
    QFETCH(int, fixedId);
    QFETCH(QString, visible);
    if (fixedId)
        chooseFixed(fixedId);
    else
        QVERIFY(chooseUser("Trip"));
    Ovrana::MgmtToolBar *bar = m_tab->toolBar();
    const QList<QPair<QChar, QWidget *>> switched{{'C', bar->ClearnButton},
                                                  {'L', bar->LeadButton},
                                                  {'D', bar->DeleteButton},
                                                  {'A', bar->AnalysisButton},
                                                  {'T', bar->ColorTagBtn}};
    for (const auto &button : switched)
        QVERIFY2(button.second->isVisible() == visible.contains(button.first),
                 qPrintable(button.second->objectName()));
    // Back to all pictures.
    chooseFixed(-2);
    // The way back is checked too, so that a button hidden by the row's collection doesn't stay
    // hidden, nor the trash's button stay shown.
    QVERIFY(bar->LeadButton->isVisible() && !bar->ClearnButton->isVisible());
}

void LibraryTabToolBarTest::filterKeptAcrossCollections()
{
    MaterialsMgmt &tab = *m_tab;
    Ovrana::FilterStateWidget *panel = tab.filterPanel();
    // Fields typed but never applied are cleared by another collection.
    panel->MaterialNameEdit->setText("IR_1");
    chooseFixed(-5);
    QVERIFY(panel->MaterialNameEdit->text().isEmpty());

    chooseFixed(-2);
    // An applied filter, unlike typed fields, outlives the change of collection: yellow leaves
    // IR_1 alone, and with "Trip" chosen the panel still has position 2 and reports its filter
    // active.
    panel->ColorTagComboBox->setCurrentIndex(2); // yellow
    QTest::mouseClick(panel->FilterBtn, Qt::LeftButton);
    QTRY_COMPARE(shownIds(), std::vector<int>{m_ids[1]});
    QVERIFY(chooseUser("Trip"));
    QVERIFY(tab.FilterWidget->isHidden());
    QCOMPARE(panel->ColorTagComboBox->currentIndex(), 2);
    QVERIFY(panel->filterData().active);
}

void LibraryTabToolBarTest::selectionEnablesButtons()
{
    Ovrana::MgmtToolBar *bar = m_tab->toolBar();
    QVERIFY(!bar->DeleteButton->isEnabled() && !bar->AnalysisButton->isEnabled());
    // The check state is set in the model, without a mouse. The next line doesn't wait, so the
    // buttons must have followed by the time this call returns.
    m_tab->listModel()->setCheckStates(Qt::Checked, {m_ids[0]});
    QVERIFY(bar->DeleteButton->isEnabled() && bar->AnalysisButton->isEnabled());
}

void LibraryTabToolBarTest::groupingAndSortingReachView()
{
    Ovrana::MgmtToolBar *bar = m_tab->toolBar();
    Ovrana::ViewWidget *view = m_tab->materialView();
    bar->tagAction()->trigger();
    QTRY_COMPARE(view->currentGroupMode(), 1);
    // A pick in the Time menu does two things: it leaves the grouping by tag, mode 1 back to 0,
    // and sets the granularity, here 1 for months.
    actionWithData(bar->timeMenu(), 1)->trigger();
    QTRY_COMPARE(view->currentGroupMode(), 0);
    QCOMPARE(view->currentDateGranularity(), 1);
    actionWithData(bar->sortMenu(), 2)->trigger();
    QCOMPARE(view->proxyModelManager()->sortMode(), 2);
}

// The trash's Clear is offered only while the trash holds pictures: it
// follows what goes in and out, whichever way.
void LibraryTabToolBarTest::clearFollowsTheTrash()
{
    Ovrana::MgmtToolBar *bar = m_tab->toolBar();
    Ovrana::Collection *trash = m_library.collections->getTrashCollection();
    QVERIFY(trash->isEmpty());
    int questions = 0;
    // Stands in for the user at modal dialogs, which would otherwise block the test. A dialog of
    // the question's type is counted and confirmed; others are left unanswered.
    TesselControl::setSuppressedModalHandler([&questions](QDialog *dialog) {
        if (auto *question = qobject_cast<Ovrana::CheckBoxDialogWithButton *>(dialog)) {
            ++questions;
            question->GetConfirmBtn()->click();
        }
    });
    // The handler refers to a local counter, so it must be gone before the counter is. The guard
    // sees to that even when a failed check returns early.
    const auto answered = qScopeGuard([] { TesselControl::setSuppressedModalHandler({}); });

    chooseFixed(-5);
    QVERIFY(bar->ClearnButton->isVisible());
    // In the empty trash the button is shown but can't be pressed: being visible depends on the
    // collection, being enabled on its contents.
    QTRY_VERIFY(!bar->ClearnButton->isEnabled());

    // Two pictures deleted from all pictures go to the trash.
    chooseFixed(-2);
    m_tab->listModel()->setCheckStates(Qt::Checked, {m_ids[2], m_ids[3]});
    QTRY_VERIFY(bar->DeleteButton->isEnabled());
    QTest::mouseClick(bar->DeleteButton, Qt::LeftButton);
    QTRY_COMPARE(int(trash->getMaterialIds().size()), 2);
    chooseFixed(-5);
    QTRY_VERIFY(bar->ClearnButton->isEnabled());

    // Clear empties it, and has nothing left to clear.
    const int before = questions;
    QTest::mouseClick(bar->ClearnButton, Qt::LeftButton);
    // Counted from the value just before the click, because deleting the pictures may have raised
    // questions of its own.
    QCOMPARE(questions, before + 1);
    QTRY_VERIFY(trash->isEmpty());
    QTRY_VERIFY(!bar->ClearnButton->isEnabled());
    QCOMPARE(m_tab->listModel()->rowCount(), 0);
}

void LibraryTabToolBarTest::nameSortPutsACopyAfterItsOriginal_data()
{
    // Each pick of Name in the sort menu turns the order; the first gives
    // ascending names.
    QTest::addColumn<int>("picks");
    QTest::addColumn<QStringList>("expected");
    // Comparing plain characters would fail here: the blank in "Coffee_cup (2).jpg" sorts before
    // the dot in "Coffee_cup.jpg", which would put the copies ahead of their original.
    const QStringList names{"Boiler.jpg", "Coffee_cup.jpg", "Coffee_cup (2).jpg", "Coffee_cup (3).jpg",
                            "Coffee_cup_lid.jpg"};
    QStringList reversed = names;
    std::reverse(reversed.begin(), reversed.end());
    QTest::newRow("ascending") << 1 << names;
    QTest::newRow("descending") << 2 << reversed;
}

// Sorted by name through the tool bar's menu, a picture comes before its
// numbered copies, as a user reads the names.
void LibraryTabToolBarTest::nameSortPutsACopyAfterItsOriginal()
{
    QFETCH(int, picks);
    QFETCH(QStringList, expected);
    // init has already built a tab over its four pictures. It is reset here first, since buildTab
    // creates the new tab before letting go of an old one.
    m_tab.reset();
    m_library.drop();
    std::vector<PictureSpec> specs;
    // The five pictures get the hours 8 to 12 of one day, so grouping by day gives the single
    // group that the reading below requires.
    int hour = 8;
    // Shoot times in another order than the names.
    for (const QString &name : QStringList{"Coffee_cup (3).jpg", "Coffee_cup_lid.jpg", "Coffee_cup.jpg", "Boiler.jpg",
                                           "Coffee_cup (2).jpg"})
        specs.emplace_back(name, localTime(2024, 3, 10, hour++));
    QCOMPARE(m_library.load(specs).size(), specs.size());
    QVERIFY(buildTab());

    Ovrana::MgmtToolBar *bar = m_tab->toolBar();
    QAction *byName = actionWithData(bar->sortMenu(), Ovrana::SortByName);
    QVERIFY(byName);
    // Answers the sort menu with the Name entry, so each click on the button counts as one pick.
    // It is removed right after the loop, with no check between that could return early.
    TesselControl::setSuppressedMenuHandler([byName](QMenu *) -> QAction * { return byName; });
    for (int pick = 0; pick < picks; ++pick)
        QTest::mouseClick(bar->SortComboBtn, Qt::LeftButton);
    TesselControl::setSuppressedMenuHandler({});
    QTRY_COMPARE(m_tab->materialView()->proxyModelManager()->sortMode(), int(Ovrana::SortByName));

    QStringList shown;
    // The whole lambda runs again at each try, so the list is emptied first. It waits for one
    // group with all rows; the order is judged once, afterwards.
    QTRY_VERIFY([&] {
        shown.clear();
        const auto &groups = m_tab->materialView()->groupWidgets();
        if (groups.size() != 1 || !groups.first()->listView()->model())
            return false;
        const QAbstractItemModel *model = groups.first()->listView()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            shown << model->index(row, 0).data().toString();
        return shown.size() == expected.size();
    }());
    QCOMPARE(shown, expected);
}

void LibraryTabToolBarTest::instrumentNames()
{
    Ovrana::FilterStateWidget *panel = m_tab->filterPanel();
    // The set holds TX-100 once although two pictures carry it.
    QCOMPARE(panel->instrumentNames(), (std::set<std::string>{"QQ-7", "TX-100", "TX-200"}));
    // A confirmed name that no picture carries gives the tab's notice.
    panel->instrumentLineEdit()->setText("NOPE");
    QTest::keyClick(panel->instrumentLineEdit(), Qt::Key_Return);
    // The notice is looked for among the tab's child widgets, and one message with the right text
    // is enough.
    bool shown = false;
    for (auto *tip : m_tab->findChildren<TesselControl::CNomalMessage *>())
        shown = shown || tip->msgText() == QStringLiteral("TheInstrumentNameDoeqgZplplS");
    QVERIFY(shown);
}

int main(int argc, char *argv[])
{
    // The user record and the library live under a home of this run's own.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    // Set before the test object is constructed, so its members already see the new home. The
    // folder is declared first and so outlives the test.
    qputenv("HOME", QFile::encodeName(home.path()));
    LibraryTabToolBarTest test;
    return runLibraryTest(argc, argv, &test);
}

#include "tst_library_tab_toolbar.moc"
