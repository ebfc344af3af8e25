// Runs with TZ=Asia/Shanghai: the no-date shoot time is 2106-01-01 01:01:01 there.
#include "../../../model/materialInfoListModel/LibraryModelFixture.h"

#include "app/model/materialInfoListModel/MaterialInfoListModel.h"
#include "app/model/materialInfoListModel/MaterialItemRoles.h"
#include "app/model/materialInfoListModel/MaterialSortFilterProxyModel.h"
#include "app/model/materialInfoListModel/ProxyModelManager.h"
#include "app/ui/MaterialTakedAnalyze/dock/VoiceRemark.h"
#include "app/ui/materialsMgmt/viewWidget/MaterialListView.h"
#include "app/ui/materialsMgmt/viewWidget/ScrollAreaItemWgt.h"
#include "app/ui/materialsMgmt/viewWidget/ViewWidget.h"
#include "platform/tesselcontrol/CIconPushButton.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/CScrollArea.h"
#include "platform/tesselcontrol/CToolTip.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/settings/UIRecord.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QUrl>
#include <QtTest>

#include <memory>

using Ovrana::MaterialInfoListModel;
using Ovrana::ScrollAreaItemWgt;
using Ovrana::ViewWidget;

namespace {

// 30 days of 3 pictures in April 2024.
std::vector<PictureSpec> thirtyDays()
{
    // Days and hours run upwards, so the specs are ordered oldest first: 30 * 3 = 90 pictures,
    // indices 0 to 2 on April 1 and 87 to 89 on April 30. Views show the newest day first, so
    // index 0 lands in the last group.
    std::vector<PictureSpec> specs;
    for (int day = 1; day <= 30; ++day) {
        for (int hour = 8; hour < 11; ++hour)
            specs.emplace_back(QString("d%1h%2.jpg").arg(day).arg(hour), localTime(2024, 4, day, hour));
    }
    return specs;
}

// Five pictures over three days and one without a date.
std::vector<PictureSpec> fivePictures()
{
    // Tests address these pictures by position: index 0 is a.jpg, index 4 the undated e.jpg. The
    // fourth value is the colour tag; 2 is red, as a filter on ColorTagRed leaves only a.jpg.
    // c.jpg and d.jpg share a day, and d.jpg is the earlier one although it is listed later.
    return {PictureSpec("a.jpg", localTime(2023, 5, 3), 4, 2), PictureSpec("b.jpg", localTime(2023, 5, 20), 4, 3),
            PictureSpec("c.jpg", localTime(2024, 1, 2, 9), 4, 4), PictureSpec("d.jpg", localTime(2024, 1, 2, 8), 4, 1),
            PictureSpec("e.jpg")};
}

// Titles of the shown groups, in display order, with their row counts.
QStringList shownTitles(const ViewWidget &view)
{
    QStringList titles;
    // isHidden() is used rather than isVisible(), since it is true only for groups hidden
    // themselves. Most tests never show the view, and then isVisible() would be false for all its
    // groups.
    for (ScrollAreaItemWgt *group : view.groupWidgets()) {
        if (group->isHidden())
            continue;
        // Colour tag groups carry an icon path instead of a text, so the icon's base name serves
        // as title, such as "label_red:1" for one red picture.
        const QString title = group->titleIconPath().isEmpty() ? group->titleText()
                                                               : QFileInfo(group->titleIconPath()).baseName();
        titles << title + ":" + QString::number(group->proxyModel()->rowCount());
    }
    return titles;
}

// The caller owns the returned object. With an empty name list the data still gets a URL list, one
// of length zero.
QMimeData *urlData(const QStringList &names, bool local = true)
{
    auto *mime = new QMimeData;
    QList<QUrl> urls;
    for (const QString &name : names)
        urls << (local ? QUrl::fromLocalFile("/tmp/drop/" + name) : QUrl("https://example.org/" + name));
    mime->setUrls(urls);
    return mime;
}

// Sends a drag entry straight to the view without a real drag. The caller keeps ownership of the
// mime data, which must outlive the call.
bool dragAccepted(ViewWidget &view, QMimeData *mime)
{
    QDragEnterEvent event(QPoint(5, 5), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    // Starts from refused, so that true afterwards can only mean that a handler accepted the drag.
    event.setAccepted(false);
    QCoreApplication::sendEvent(&view, &event);
    return event.isAccepted();
}

} // namespace

// Qt Test runs init() before and cleanup() after each data row of a test, so the rows share no
// view, model or library content. The _data slots supply the rows that the test of the same name
// reads with QFETCH. Tests build their state with makeView() and then compare three things that
// must agree: the group widgets, the list model's check states and the signals of the view.
class TestViewWidget : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void groupsByDate_data();
    void groupsByDate();
    void groupsByColorTagOnceAndUnknownTitle();
    void selectAllAndClearSignalOnce();
    void selectAllSkipsFilteredPictures();
    void groupBoxFollowsAndDrivesChecks_data();
    void groupBoxFollowsAndDrivesChecks();
    void listViewHeightFollowsWidth();
    void dropsAcceptOnlyLocalJpegs_data();
    void dropsAcceptOnlyLocalJpegs();
    void dropsRefusedInTrashAndManagedViews();
    void dropEmitsLocalPaths();
    void contextMenuChoice_data();
    void contextMenuChoice();
    void nameCollisionProposesUniqueName();
    void remarkTextWraps();
    void typeTipTexts();
    void scrollingToBottomAddsTenGroups();
    void foldAndUnfoldAll();
    void farGroupsBindWhenScrolledTo();
    void farGroupsMadeLateKeepTheirState();
    void groupsShownByAResizeBind_data();
    void groupsShownByAResizeBind();
    void foldAndTickAlikeMadeOrNot_data();
    void foldAndTickAlikeMadeOrNot();
    void sortKeepsSelectionAndRebindKeepsManager();
    void remarkTipAndVoicePopupAtIcon();
    void rowChangesPostCountUpdate();

private:
    // Reports failure by its return value because a QVERIFY in a helper would only leave the
    // helper. Callers therefore wrap the call in QVERIFY.
    bool makeView(const std::vector<PictureSpec> &specs);

    // The members are declared in order of dependency: the view uses the model and the model uses
    // the library's collections, so destruction in reverse order is right as well.
    LibraryModelFixture m_library;
    // Material ids in the order of the specs given to makeView(), so m_ids[i] belongs to specs[i].
    std::vector<int> m_ids;
    std::unique_ptr<MaterialInfoListModel> m_model;
    std::unique_ptr<ViewWidget> m_view;
};

void TestViewWidget::init()
{
    // The log outlives a single test; nameCollisionProposesUniqueName() expects exactly one entry,
    // so leftovers must go.
    TesselControl::clearModalLog();
}

void TestViewWidget::cleanup()
{
    // The handlers set by the tests capture local variables by reference and must not stay
    // installed once the test function has returned.
    TesselControl::setSuppressedMenuHandler({});
    TesselControl::setSuppressedModalHandler({});
    // The view goes before the model it shows, and the model before the library that holds its
    // collections.
    m_view.reset();
    m_model.reset();
    m_library.drop();
}

bool TestViewWidget::makeView(const std::vector<PictureSpec> &specs)
{
    m_ids = m_library.load(specs);
    // With fewer ids than specs, the indices used by the tests would point at the wrong pictures
    // or past the end.
    if (m_ids.size() != specs.size())
        return false;
    m_model = std::make_unique<MaterialInfoListModel>();
    if (!m_model->setCurrentCollection(m_library.all()))
        return false;
    m_view = std::make_unique<ViewWidget>();
    m_view->init();
    // The size is set before the model, so the first layout already has the width the tests count
    // on: at 900 pixels the three pictures of a day fit on one line.
    m_view->resize(900, 700);
    // The second argument is the kind of view. Kind 0 is the ordinary library view; kinds 1 and 2
    // refuse drops, as dropsRefusedInTrashAndManagedViews() checks.
    m_view->setSourceModel(m_model.get(), 0);
    return true;
}

void TestViewWidget::groupsByDate_data()
{
    // The number is cast to DateFilterFlag: 0 groups by year, 1 by month and 2 by day.
    QTest::addColumn<int>("granularity");
    QTest::addColumn<QStringList>("titles");
    // Newest first; pictures without a date last in either order.
    QTest::newRow("day") << 2 << QStringList{"2024/01/02:2", "2023/05/20:1", "2023/05/03:1", "Unknown:1"};
    QTest::newRow("month") << 1 << QStringList{"2024/01:2", "2023/05:2", "Unknown:1"};
    QTest::newRow("year") << 0 << QStringList{"2024:2", "2023:2", "Unknown:1"};
}

void TestViewWidget::groupsByDate()
{
    QFETCH(int, granularity);
    QFETCH(QStringList, titles);
    QVERIFY(makeView(fivePictures()));
    // A new view groups by day, so the "day" row regroups to the level already shown while the
    // other two rows really change it.
    QCOMPARE(shownTitles(*m_view), (QStringList{"2024/01/02:2", "2023/05/20:1", "2023/05/03:1", "Unknown:1"}));

    m_view->groupByDate(Ovrana::DateFilterFlag(granularity));
    QCOMPARE(shownTitles(*m_view), titles);
    // Groups are reused; surplus ones stay hidden and without a model.
    QCOMPARE(m_view->groupWidgets().size(), 4);
    // By month or year there are three titles, so the widget at index 3 is left over and must be
    // hidden. By day all four are in use and the loop does not run.
    for (int i = titles.size(); i < 4; ++i)
        QVERIFY(m_view->groupWidgets().at(i)->isHidden());
    QCOMPARE(m_view->materialCount(), 5);
    QCOMPARE(int(m_view->getAllMaterialIds().size()), 5);
    QVERIFY(!m_view->isEmpty());
}

void TestViewWidget::groupsByColorTagOnceAndUnknownTitle()
{
    QVERIFY(makeView(fivePictures()));
    m_view->groupByColorTag();
    // Descending by default: none, green, yellow, red.
    QCOMPARE(shownTitles(*m_view), (QStringList{"label_no:2", "label_green:1", "label_yellow:1", "label_red:1"}));
    QCOMPARE(m_view->currentGroupMode(), 1);

    // The second time nothing happens: not even the selection is cleared.
    m_model->setCheckStates(Qt::Checked, {m_ids[0]});
    // Created after the tick, so the spy counts only what the grouping calls emit.
    QSignalSpy changed(m_view.get(), &ViewWidget::signalSelctAllCheckBoxChanged);
    m_view->groupByColorTag();
    QCOMPARE(changed.count(), 0);
    QCOMPARE(m_view->getCheckedMaterialIds(), std::vector<int>{m_ids[0]});

    // Grouping by the same date level twice regroups (and clears) both times.
    m_view->groupByDate(Ovrana::DateFilterDay);
    // The regrouping dropped the tick on a.jpg, which gives the one signal. Grouping by colour tag
    // in between had changed nothing, so a.jpg was still ticked until now.
    QCOMPARE(changed.count(), 1);
    // Something has to be ticked again, as clearing an empty selection emits nothing and the
    // second regrouping would go unnoticed.
    m_model->setCheckStates(Qt::Checked, {m_ids[1]});
    m_view->groupByDate(Ovrana::DateFilterDay);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(shownTitles(*m_view).last(), QString("Unknown:1"));
}

void TestViewWidget::selectAllAndClearSignalOnce()
{
    QVERIFY(makeView(fivePictures()));
    QSignalSpy changed(m_view.get(), &ViewWidget::signalSelctAllCheckBoxChanged);
    // Nothing is selected yet, so clearing must stay silent. The same is checked again below after
    // a real clear.
    m_view->clearAllSelection();
    QCOMPARE(changed.count(), 0);

    m_view->selectAll();
    QCOMPARE(changed.count(), 1);
    // The signal carries the new Qt::CheckState as an int.
    QCOMPARE(changed.last().at(0).toInt(), int(Qt::Checked));
    QCOMPARE(m_view->getCheckedMaterialIds().size(), std::size_t(5));
    for (ScrollAreaItemWgt *group : m_view->groupWidgets())
        QCOMPARE(group->checkState(), int(Qt::Checked));

    m_view->clearAllSelection();
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.last().at(0).toInt(), int(Qt::Unchecked));
    QVERIFY(m_view->getCheckedMaterialIds().empty());
    m_view->clearAllSelection();
    QCOMPARE(changed.count(), 2);

    // A press outside every list view clears the selection.
    m_view->selectAll();
    // The bottom left corner, one pixel in from the left edge and on the last pixel row, belongs
    // to no list view.
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, QPoint(1, m_view->height() - 1));
    QVERIFY(m_view->getCheckedMaterialIds().empty());

    // An empty collection: nothing to select, nothing emitted.
    changed.clear();
    // The collection is declared before the model that uses it, so it is destroyed after it.
    ScriptedCollection empty({});
    MaterialInfoListModel emptyModel;
    emptyModel.setCurrentCollection(&empty);
    m_view->setSourceModel(&emptyModel, 0);
    m_view->selectAll();
    QCOMPARE(changed.count(), 0);
    QVERIFY(m_view->isEmpty());
    for (ScrollAreaItemWgt *group : m_view->groupWidgets())
        QVERIFY(group->isHidden());
    // emptyModel and its collection die at the end of this function, but the view lives until
    // cleanup(), so it has to be bound to the lasting model again.
    m_view->setSourceModel(m_model.get(), 0);
}

void TestViewWidget::selectAllSkipsFilteredPictures()
{
    QVERIFY(makeView(fivePictures()));
    // e.jpg is ticked first because the red filter then hides it. This shows that a tick on a
    // picture does not survive selectAll() when the picture is filtered out.
    m_model->setCheckStates(Qt::Checked, {m_ids[4]});
    Ovrana::FilterStateData filter;
    filter.active = true;
    filter.colorTag = Ovrana::ColorTagRed;
    m_view->setFilter(filter);
    QCOMPARE(shownTitles(*m_view), QStringList{"2023/05/03:1"});
    m_view->selectAll();
    // Hidden pictures end up unselected, the shown one selected.
    QCOMPARE(m_model->checkedMaterialIds(), std::vector<int>{m_ids[0]});
}

void TestViewWidget::groupBoxFollowsAndDrivesChecks_data()
{
    // Positions among the first three pictures of the test, which form the group under test; they
    // are used as indices into m_ids.
    QTest::addColumn<QList<int>>("checkedRows");
    QTest::addColumn<int>("boxState");
    QTest::addColumn<int>("afterClick"); // checked pictures of the group
    QTest::newRow("none") << QList<int>{} << int(Qt::Unchecked) << 3;
    QTest::newRow("one of three") << QList<int>{1} << int(Qt::PartiallyChecked) << 3;
    QTest::newRow("two of three") << QList<int>{0, 2} << int(Qt::PartiallyChecked) << 3;
    // Only a fully checked box unticks on a click. From the unchecked and from the partly checked
    // state one click selects the whole group.
    QTest::newRow("all three") << QList<int>{0, 1, 2} << int(Qt::Checked) << 0;
}

void TestViewWidget::groupBoxFollowsAndDrivesChecks()
{
    QFETCH(QList<int>, checkedRows);
    QFETCH(int, boxState);
    QFETCH(int, afterClick);
    // Three pictures of one day and one of another day.
    QVERIFY(makeView({PictureSpec("x1.jpg", localTime(2024, 3, 1, 8)), PictureSpec("x2.jpg", localTime(2024, 3, 1, 9)),
              PictureSpec("x3.jpg", localTime(2024, 3, 1, 10)), PictureSpec("y.jpg", localTime(2024, 2, 1))}));
    ScrollAreaItemWgt *group = m_view->groupWidgets().at(0);
    ScrollAreaItemWgt *other = m_view->groupWidgets().at(1);
    QCOMPARE(group->titleText(), QString("2024/03/01"));
    // The other day's picture is ticked beforehand, so a click that reached beyond its own group
    // would show in either direction: a lost tick here or a wrong list of ids below.
    m_model->setCheckStates(Qt::Checked, {m_ids[3]});
    QCOMPARE(other->checkState(), int(Qt::Checked));

    std::vector<int> ids;
    for (int row : checkedRows)
        ids.push_back(m_ids[std::size_t(row)]);
    // In the "none" row the id list is empty and the model is left alone.
    if (!ids.empty())
        m_model->setCheckStates(Qt::Checked, ids);
    QCOMPARE(group->checkState(), boxState);

    // The user clicks the box; only this group's pictures change.
    group->multiSelCheckBox()->click();
    // The ids are compared as a vector, so their order counts too: the group's three pictures
    // first, then y.jpg, as they were loaded. For "all three" the click empties the group and only
    // y.jpg remains.
    std::vector<int> expected;
    if (afterClick == 3)
        expected = {m_ids[0], m_ids[1], m_ids[2]};
    expected.push_back(m_ids[3]);
    QCOMPARE(m_model->checkedMaterialIds(), expected);
    QCOMPARE(other->checkState(), int(Qt::Checked));
    QCOMPARE(group->checkState(), afterClick == 3 ? int(Qt::Checked) : int(Qt::Unchecked));
}

void TestViewWidget::listViewHeightFollowsWidth()
{
    std::vector<PictureSpec> specs;
    for (int i = 0; i < 5; ++i)
        specs.emplace_back(QString("p%1.jpg").arg(i), localTime(2024, 4, 1, 8 + i));
    // All five pictures are from one day, so a single proxy holds them all and its row count is
    // the number of pictures.
    QVERIFY(makeView(specs));
    Ovrana::MaterialSortFilterProxyModel *proxy = m_view->proxyModelManager()->groups().at(0);
    QCOMPARE(proxy->rowCount(), 5);

    // A list view of its own rather than one inside a group, so no surrounding layout changes the
    // widths set here.
    Ovrana::MaterialListView list;
    list.setModel(proxy);
    list.resize(600, 100);
    list.fitHeightToModel();
    // Five pictures in two columns need three lines, so the height is 3 * 184 + 16 = 568.
    QCOMPARE(list.height(), 3 * 184 + 16); // two columns
    // Lifts the height limits, because a height fixed by the fit above would clamp the next resize
    // and the unchanged 300 could not be told apart.
    list.setMinimumHeight(0);
    list.setMaximumHeight(QWIDGETSIZE_MAX);
    list.resize(211, 300);
    list.fitHeightToModel();
    QCOMPARE(list.height(), 300); // narrower than one cell: unchanged
    list.resize(212, 300);
    list.fitHeightToModel();
    // 212 pixels is the smallest width that holds a cell. Each picture then takes a line of its
    // own, which gives 5 * 184 + 16 = 936.
    QCOMPARE(list.height(), 5 * 184 + 16);

    // A proxy losing its rows hides its group; the rows coming back show it.
    ScrollAreaItemWgt *group = m_view->groupWidgets().at(0);
    QVERIFY(!group->isHidden());
    QVERIFY(m_library.takeOut(m_ids));
    // The change in the library reaches the group through the event loop, so the state is polled
    // instead of compared at once.
    QTRY_VERIFY(group->isHidden());
    QVERIFY(m_library.all()->addMaterials({m_ids[0]}));
    // The group is fetched from the view again, so the check does not depend on the same widget
    // being reused when the rows return.
    QTRY_VERIFY(!m_view->groupWidgets().at(0)->isHidden());
}

void TestViewWidget::dropsAcceptOnlyLocalJpegs_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("local");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("jpg and jpeg") << QStringList{"A.JPG", "b.jpeg"} << true << true;
    // One file of another type is enough to refuse the whole drag; the two acceptable ones do not
    // get through on their own.
    QTest::newRow("plus png") << QStringList{"A.JPG", "b.jpeg", "c.png"} << true << false;
    QTest::newRow("no dot photo") << QStringList{"photo"} << true << false;
    // A name without a dot is taken as its own suffix, compared without regard to case. "JPG"
    // therefore passes while "photo" in the row above does not.
    QTest::newRow("no dot JPG") << QStringList{"JPG"} << true << true;
    // The suffix would pass here, so it is the remote URL alone that makes the drag refused.
    QTest::newRow("remote jpg") << QStringList{"a.jpg"} << false << false;
    QTest::newRow("no urls") << QStringList{} << true << false;
}

void TestViewWidget::dropsAcceptOnlyLocalJpegs()
{
    QFETCH(QStringList, names);
    QFETCH(bool, local);
    QFETCH(bool, accepted);
    QVERIFY(makeView(fivePictures()));
    // Drag events only borrow their mime data, so the test has to own and free it.
    std::unique_ptr<QMimeData> mime(urlData(names, local));
    QCOMPARE(dragAccepted(*m_view, mime.get()), accepted);
}

void TestViewWidget::dropsRefusedInTrashAndManagedViews()
{
    QVERIFY(makeView(fivePictures()));
    std::unique_ptr<QMimeData> mime(urlData({"a.jpg"}));
    QVERIFY(dragAccepted(*m_view, mime.get()));
    // The same model and mime data are used throughout, so the kind passed to setSourceModel() is
    // the only thing that differs between accepted and refused.
    for (int kind : {1, 2}) {
        m_view->setSourceModel(m_model.get(), kind);
        QVERIFY2(!dragAccepted(*m_view, mime.get()), qPrintable(QString::number(kind)));
    }
    m_view->setSourceModel(m_model.get(), 0);
    QVERIFY(dragAccepted(*m_view, mime.get()));
    // Now the kind stays 0 and the collection itself is the trash, which must be refused as well.
    QVERIFY(m_library.collections->deleteMaterialsToTrash({m_ids[0]}));
    QTRY_COMPARE(m_library.collections->getTrashCollection()->getMaterialCount(), 1);
    QVERIFY(m_model->setCurrentCollection(m_library.collections->getTrashCollection()));
    // The collection was switched in the model, so the view is bound again to take up the new one
    // before the drag is tried.
    m_view->setSourceModel(m_model.get(), 0);
    QVERIFY(!dragAccepted(*m_view, mime.get()));
}

void TestViewWidget::dropEmitsLocalPaths()
{
    QVERIFY(makeView(fivePictures()));
    std::unique_ptr<QMimeData> mime(urlData({"one.jpg", "two.JPEG"}));
    QSignalSpy dropped(m_view.get(), &ViewWidget::signalDragMaterials);
    // A drop reaches the widget that accepted the drag's entry.
    QVERIFY(dragAccepted(*m_view, mime.get()));
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_view.get(), &drop);
    QCOMPARE(dropped.count(), 1);
    // The paths come without the URL scheme, in the order of the drag and with the case of the
    // names kept.
    QCOMPARE(dropped.at(0).at(0).toStringList(), (QStringList{"/tmp/drop/one.jpg", "/tmp/drop/two.JPEG"}));
}

// Each row sets the conditions and names the menu that must open; an empty name means that no menu
// may open. A missing file takes precedence over the trash, while the trash and the managed view
// have no menu for an empty spot.
void TestViewWidget::contextMenuChoice_data()
{
    QTest::addColumn<bool>("trash");
    QTest::addColumn<bool>("managed");
    QTest::addColumn<bool>("onPicture");
    QTest::addColumn<bool>("missingFile");
    QTest::addColumn<QString>("menu");
    QTest::newRow("picture") << false << false << true << false << "pictureMenu";
    QTest::newRow("managed view picture") << false << true << true << false << "pictureMenuNoSubmenus";
    QTest::newRow("missing file") << false << false << true << true << "missingFileMenu";
    QTest::newRow("missing file in trash") << true << false << true << true << "missingFileMenu";
    QTest::newRow("trash picture") << true << false << true << false << "trashPictureMenu";
    QTest::newRow("empty spot") << false << false << false << false << "emptyAreaMenu";
    QTest::newRow("empty spot in trash") << true << false << false << false << "";
    QTest::newRow("empty spot managed view") << false << true << false << false << "";
}

void TestViewWidget::contextMenuChoice()
{
    QFETCH(bool, trash);
    QFETCH(bool, managed);
    QFETCH(bool, onPicture);
    QFETCH(bool, missingFile);
    QFETCH(QString, menu);
    // Both pictures are from the same day, so they share one group with two rows. The value 0 for
    // unread.jpg is what makes its file state 2, which the search below relies on.
    QVERIFY(makeView({PictureSpec("ok.jpg", localTime(2024, 1, 1)), PictureSpec("unread.jpg", localTime(2024, 1, 1), 0)}));
    if (trash) {
        QVERIFY(m_library.collections->deleteMaterialsToTrash(m_ids));
        // Both pictures must have arrived before the model switches to the trash, or the group
        // could come up with fewer than the two rows expected below.
        QTRY_COMPARE(m_library.collections->getTrashCollection()->getMaterialCount(), 2);
        QVERIFY(m_model->setCurrentCollection(m_library.collections->getTrashCollection()));
        m_view->setSourceModel(m_model.get(), 0);
    }
    m_view->managedFilterView = managed;
    QMenu pictureMenu, noSubmenus, trashMenu, missingMenu, emptyMenu;
    // The object names are the only link between the menus and the expected value of a data row.
    pictureMenu.setObjectName("pictureMenu");
    noSubmenus.setObjectName("pictureMenuNoSubmenus");
    trashMenu.setObjectName("trashPictureMenu");
    missingMenu.setObjectName("missingFileMenu");
    emptyMenu.setObjectName("emptyAreaMenu");
    m_view->pictureMenu = &pictureMenu;
    m_view->pictureMenuNoSubmenus = &noSubmenus;
    m_view->trashPictureMenu = &trashMenu;
    m_view->missingFileMenu = &missingMenu;
    m_view->emptyAreaMenu = &emptyMenu;
    QString shown;
    // The handler takes the place of an interactive menu: it records which one would have opened
    // and returns no action, so no command runs.
    TesselControl::setSuppressedMenuHandler([&shown](QMenu *m) -> QAction * {
        shown = m->objectName();
        return nullptr;
    });

    m_view->show();
    // Cell rectangles are valid only after a layout, and that needs an exposed window.
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    QVERIFY(!m_view->groupWidgets().isEmpty());
    ScrollAreaItemWgt *group = m_view->groupWidgets().at(0);
    Ovrana::MaterialListView *list = group->listView();
    QVERIFY(list->model());
    QCOMPARE(list->model()->rowCount(), 2);
    QTRY_VERIFY(list->visualRect(list->model()->index(0, 0)).isValid());
    // Near the right edge at the top, beside the two cells; this serves as the empty spot unless
    // the row asks for a picture.
    QPoint pos(list->width() - 5, 5);
    if (onPicture) {
        QModelIndex target;
        // The row is found by its file state, so the test does not depend on how two pictures of
        // the same time are sorted.
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            const bool unread = index.data(Ovrana::FileStateRole).toInt() == 2;
            if (unread == missingFile)
                target = index;
        }
        QVERIFY(target.isValid());
        list->setCurrentIndex(target);
        pos = list->visualRect(target).center();
    } else {
        // A picture is made current even for the empty spot. The menu must be chosen by the
        // position clicked and not by the current picture.
        list->setCurrentIndex(list->model()->index(0, 0));
    }
    // Guards the test itself: a wider cell layout could move a picture under the supposedly empty
    // spot.
    QVERIFY(!list->indexAt(pos).isValid() || onPicture);
    emit list->customContextMenuRequested(pos);
    QCOMPARE(shown, menu);
}

void TestViewWidget::nameCollisionProposesUniqueName()
{
    QVERIFY(makeView({PictureSpec("Site.jpg", localTime(2024, 1, 1)), PictureSpec("Trip.jpg", localTime(2024, 1, 2))}));
    QSize dialogSize;
    // An impossible start value; the 5 checked below proves that the handler ran and met a
    // CModalTipDialog.
    int dialogModel = -1;
    TesselControl::setSuppressedModalHandler([&dialogSize, &dialogModel](QDialog *dialog) {
        dialogSize = dialog->size();
        if (auto *tip = qobject_cast<TesselControl::CModalTipDialog *>(dialog)) {
            dialogModel = tip->dialogModel();
            tip->GetConfirmBtn()->click();
        }
    });
    std::string oldName = "Trip.jpg";
    std::string newName = "Site.jpg";
    // Trip.jpg was to become Site.jpg, but the first picture has that name. The view proposes the
    // next free name, "Site (2).jpg", and the handler's click on the confirm button accepts it.
    m_view->onRenameFailed(oldName, newName);
    const QList<TesselControl::ModalLogEntry> log = TesselControl::modalLog();
    QCOMPARE(log.size(), 1);
    QCOMPARE(log.at(0).text, m_view->tr("DZJTRPgNuGhmHIFNvw") + "Site (2).jpg?");
    QCOMPARE(dialogSize, QSize(400, 184));
    QCOMPARE(dialogModel, 5);
    // The second picture is the former Trip.jpg, so the rename has reached the library and not
    // only the view.
    QCOMPARE(QString::fromStdString(m_library.picture(m_ids[1])->fileName()), QString("Site (2).jpg"));

    // Declining renames nothing.
    TesselControl::setSuppressedModalHandler({});
    // Without a handler nobody presses the confirm button and the dialog counts as declined.
    // Site.jpg is still taken by the first picture, so the collision is the same as before.
    oldName = "Site (2).jpg";
    newName = "Site.jpg";
    m_view->onRenameFailed(oldName, newName);
    QCOMPARE(QString::fromStdString(m_library.picture(m_ids[1])->fileName()), QString("Site (2).jpg"));
}

void TestViewWidget::remarkTextWraps()
{
    const QFontMetrics metrics(QApplication::font());
    // White space at both ends goes, including the space before the final line break; the break
    // between the two lines stays.
    QCOMPARE(ViewWidget::wrapRemarkText("  \tfirst\nsecond \r\n ", metrics), QString("first\nsecond"));
    // A long line breaks right after the character that reaches 142 pixels.
    const QString longLine(60, QChar('m'));
    const QString wrapped = ViewWidget::wrapRemarkText(longLine, metrics);
    const QStringList lines = wrapped.split('\n');
    QVERIFY(lines.size() > 1);
    QCOMPARE(lines.join(QString()), longLine);
    // Leaves out the last line, which holds the remainder and may be short. If an m were 9 pixels
    // wide, a line would break after 16 characters (144 pixels, 15 make 135), and 60 would give
    // three lines of 16 and one of 12.
    for (int i = 0; i + 1 < lines.size(); ++i) {
        QVERIFY(metrics.horizontalAdvance(lines.at(i)) >= 142);
        QVERIFY(metrics.horizontalAdvance(lines.at(i).chopped(1)) < 142);
    }
    QVERIFY(metrics.horizontalAdvance(lines.last()) < 142);
}

void TestViewWidget::typeTipTexts()
{
    // The third value decides the tip: 2 and 4 each have a text of their own, and 1 leaves the tip
    // empty.
    QVERIFY(makeView({PictureSpec("cam.jpg", localTime(2024, 1, 1), 2), PictureSpec("unread.jpg", localTime(2024, 1, 1), 1),
              PictureSpec("plain.jpg", localTime(2024, 1, 1), 4)}));
    const QRect rect(100, 200, 24, 24);
    m_view->onShowMaterialType(m_ids[0], rect);
    QCOMPARE(TesselControl::CToolTip::lastText(), m_view->tr("ElectricHeatMapMWjFjLDOX"));
    // QRect::bottomLeft() is the last pixel inside the rectangle, here (100, 223), so the tip
    // appears at (94, 207).
    QCOMPARE(TesselControl::CToolTip::lastPos(), rect.bottomLeft() + QPoint(-6, -16));
    m_view->onShowMaterialType(m_ids[2], rect);
    QCOMPARE(TesselControl::CToolTip::lastText(), m_view->tr("OrdinaryImagesrXaHHLRFiM"));
    m_view->onShowMaterialType(m_ids[1], rect);
    QVERIFY(TesselControl::CToolTip::lastText().isEmpty());
    // An unknown id does nothing.
    m_view->onShowMaterialType(m_ids[0], rect);
    // The tip for a known picture was shown just before, so an unchanged text proves that the
    // unknown id neither replaced nor cleared it.
    m_view->onShowMaterialType(99999, QRect(1, 1, 2, 2));
    QCOMPARE(TesselControl::CToolTip::lastText(), m_view->tr("ElectricHeatMapMWjFjLDOX"));
}

void TestViewWidget::scrollingToBottomAddsTenGroups()
{
    // 25 days in 5 months: grouped by month the view makes 5 groups.
    std::vector<PictureSpec> specs;
    for (int month = 1; month <= 5; ++month) {
        for (int day = 1; day <= 5; ++day)
            specs.emplace_back(QString("m%1d%2.jpg").arg(month).arg(day), localTime(2024, month, day));
    }
    // The view takes its first grouping from this stored setting, so it must be written before
    // makeView().
    Ovrana::UIRecord().setSortTime(Ovrana::DateFilterMonth);
    const bool made = makeView(specs);
    // The setting outlasts this test and the others expect grouping by day. It is put back before
    // QVERIFY(made), which would leave the function on failure.
    Ovrana::UIRecord().setSortTime(Ovrana::DateFilterDay);
    QVERIFY(made);
    QCOMPARE(m_view->groupWidgets().size(), 5);

    // The manager regroups by day behind the view's back: 25 proxies.
    QVERIFY(m_view->proxyModelManager()->applyGrouping(Ovrana::DateFilterDay, 0));
    // The manager now has 25 proxies while the view still has its 5 widgets; the 20 missing ones
    // are what scrolling has to add.
    QCOMPARE(m_view->proxyModelManager()->groups().size(), 25);
    QScrollBar *bar = m_view->scrollArea()->verticalScrollBar();
    // Not at the bottom: nothing happens.
    QMetaObject::invokeMethod(m_view.get(), "onScrollBarValueChanged", Q_ARG(int, bar->maximum() + 1));
    QCOMPARE(m_view->groupWidgets().size(), 5);
    // Kept because adding groups moves the maximum, and the growth is measured against the old
    // value.
    const int oldMaximum = bar->maximum();
    QMetaObject::invokeMethod(m_view.get(), "onScrollBarValueChanged", Q_ARG(int, bar->maximum()));
    QCOMPARE(m_view->groupWidgets().size(), 15);
    // The range grows by 200 pixels for each of the ten new groups at once, without waiting for a
    // layout, and the bar stays at the bottom.
    QCOMPARE(bar->maximum(), oldMaximum + 200 * 10);
    QCOMPARE(bar->value(), bar->maximum());
    QVERIFY(m_view->loadWidget()->isHidden());
    QMetaObject::invokeMethod(m_view.get(), "onScrollBarValueChanged", Q_ARG(int, bar->maximum()));
    // The second step adds the remaining ten: 5 + 10 + 10 = 25.
    QCOMPARE(m_view->groupWidgets().size(), 25);
    // Nothing missing: nothing happens.
    QMetaObject::invokeMethod(m_view.get(), "onScrollBarValueChanged", Q_ARG(int, bar->maximum()));
    QCOMPARE(m_view->groupWidgets().size(), 25);
    // Group and proxy are paired by index. The first five were bound before the manager regrouped,
    // so the check starts with the groups added by scrolling.
    for (int i = 5; i < 25; ++i)
        QCOMPARE(m_view->groupWidgets().at(i)->proxyModel(), m_view->proxyModelManager()->groups().at(i));
}

void TestViewWidget::foldAndUnfoldAll()
{
    QVERIFY(makeView(fivePictures()));
    m_view->groupByDate(Ovrana::DateFilterYear); // 3 groups shown
    m_view->onFoldAll();
    const QVector<ScrollAreaItemWgt *> &groups = m_view->groupWidgets();
    // By year there are three groups: 2024, 2023 and the undated one. The fourth widget is left
    // from the grouping by day and is hidden, so it is not checked.
    for (int i = 0; i < 3; ++i) {
        QVERIFY(!groups.at(i)->foldButtonChecked());
        QVERIFY(groups.at(i)->listView()->isHidden());
    }
    m_view->onUnfoldAll();
    for (int i = 0; i < 3; ++i)
        QVERIFY(!groups.at(i)->listView()->isHidden());
}

void TestViewWidget::farGroupsBindWhenScrolledTo()
{
    // 30 days of 3 pictures, regrouped by month and back: only the groups
    // near the visible part show their pictures, the others wait with their
    // full height, title, count and check box.
    QVERIFY(makeView(thirtyDays()));
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    // Going to one month group and back makes the view reuse widgets that had been bound to other
    // proxies.
    m_view->groupByDate(Ovrana::DateFilterMonth);
    m_view->groupByDate(Ovrana::DateFilterDay);
    QStringList expected;
    // Newest first and padded to two digits, so the list runs from "2024/04/30:3" to
    // "2024/04/01:3".
    for (int day = 30; day >= 1; --day)
        expected << QString("2024/04/%1:3").arg(day, 2, 10, QLatin1Char('0'));
    QCOMPARE(shownTitles(*m_view), expected);
    const QVector<ScrollAreaItemWgt *> &groups = m_view->groupWidgets();
    ScrollAreaItemWgt *last = groups.at(29);
    QTRY_VERIFY(groups.at(0)->isListViewBound());
    QVERIFY(!last->isListViewBound());
    // The height for three pictures at the list's present width. The waiting group must already
    // have it, or the scroll range would change as groups get bound.
    const int oneRow = Ovrana::MaterialListView::heightForRows(3, last->listView()->width());
    QVERIFY(oneRow > 0);
    QTRY_COMPARE(last->listView()->height(), oneRow);
    QTRY_COMPARE(groups.at(0)->listView()->height(), oneRow);

    // Ticking a far group's box reaches its pictures before they are shown.
    last->multiSelCheckBox()->click();
    QCOMPARE(int(m_view->getCheckedMaterialIds().size()), 3);
    m_view->clearAllSelection();

    QScrollBar *bar = m_view->scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum());
    QTRY_VERIFY(last->isListViewBound());
    QCOMPARE(shownTitles(*m_view), expected);
    Ovrana::MaterialListView *list = last->listView();
    QCOMPARE(list->model()->rowCount(), 3);
    QTRY_VERIFY(list->visualRect(list->model()->index(0, 0)).isValid());
    const QModelIndex target = list->model()->index(0, 0);
    // Middle of the thumbnail, clear of the cell's icons and name line.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, list->visualRect(target).topLeft() + QPoint(90, 70));
    // The id is read from the pressed row, so the check holds whatever the order of pictures
    // within the day.
    const int id = target.data(Ovrana::MaterialIdRole).toInt();
    QTRY_COMPARE(m_model->checkedMaterialIds(), std::vector<int>{id});
    // One of the group's three pictures is ticked, which makes its box partly checked.
    QTRY_COMPARE(last->checkState(), int(Qt::PartiallyChecked));
    QCOMPARE(groups.at(0)->checkState(), int(Qt::Unchecked));
}

void TestViewWidget::farGroupsMadeLateKeepTheirState()
{
    // 30 days of 3 pictures: the groups far below the visible part are not
    // made, yet take their full height and follow selection and folding.
    QVERIFY(makeView(thirtyDays()));
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    const QVector<ScrollAreaItemWgt *> &groups = m_view->groupWidgets();
    QCOMPARE(groups.size(), 30);
    ScrollAreaItemWgt *first = groups.at(0);
    ScrollAreaItemWgt *last = groups.at(29);
    ScrollAreaItemWgt *nextToLast = groups.at(28);
    QTRY_VERIFY(first->isListViewBound());
    // Being made comes before being bound: such a group has neither its inner widgets nor its
    // pictures yet. The far groups must stay like this through the steps below until the view is
    // scrolled.
    QVERIFY(!last->isFormBuilt());
    QVERIFY(!nextToLast->isFormBuilt());
    QScrollBar *bar = m_view->scrollArea()->verticalScrollBar();
    QTRY_COMPARE(last->height(), first->height());
    const int wideHeight = first->height();
    // The scroll range with all groups unfolded at full width; later steps compare against it to
    // show that unmade and made groups take the same space.
    const int fullRange = bar->maximum();
    QVERIFY(fullRange > 0);
    // Narrower: two cells a line instead of four, made or not; the unmade
    // groups do not keep the stack wide.
    m_view->resize(500, 700);
    // At this width the three pictures of a day need two lines instead of one, so the groups grow.
    QTRY_VERIFY(first->height() > wideHeight);
    QTRY_COMPARE(last->height(), first->height());
    QCOMPARE(m_view->groupContainerWidget()->width(), m_view->scrollArea()->viewport()->width());
    QVERIFY(!last->isFormBuilt());
    m_view->resize(900, 700);
    QTRY_COMPARE(first->height(), wideHeight);
    QTRY_COMPARE(last->height(), wideHeight);
    QTRY_COMPARE(bar->maximum(), fullRange);

    // Title and check state without making the group.
    QCOMPARE(last->titleText(), QString("2024/04/01"));
    // The first id belongs to April 1, the oldest day, and so to the last group.
    const int dayOne = m_ids[0];
    m_model->setCheckStates(Qt::Checked, {dayOne});
    QCOMPARE(last->checkState(), int(Qt::PartiallyChecked));
    m_view->clearAllSelection();
    QCOMPARE(last->checkState(), int(Qt::Unchecked));
    m_view->selectAll();
    QCOMPARE(int(m_view->getCheckedMaterialIds().size()), 90);
    for (ScrollAreaItemWgt *group : groups)
        QCOMPARE(group->checkState(), int(Qt::Checked));

    // Folded, an unmade group is as high as a made one.
    first->foldButton()->click();
    // foldButton() is avoided on purpose: the group must stay unmade, so the state and the slot of
    // a click are driven directly.
    nextToLast->setFoldButtonChecked(false);
    nextToLast->onFoldBtnClicked(false);
    QTRY_COMPARE(nextToLast->height(), first->height());
    QTRY_VERIFY(bar->maximum() < fullRange);
    // Only the first group is unfolded again. The next to last one stays folded, so that its
    // folded state can be checked once it is made.
    first->foldButton()->click();
    QVERIFY(!last->isFormBuilt());
    QVERIFY(!nextToLast->isFormBuilt());

    // Scrolled to, the groups are made with the state they kept; the range
    // is the one the unmade groups gave.
    bar->setValue(bar->maximum());
    QTRY_VERIFY(last->isListViewBound());
    QVERIFY(nextToLast->isFormBuilt());
    Ovrana::MaterialListView *list = last->listView();
    QTRY_VERIFY(list->visualRect(list->model()->index(0, 0)).isValid());
    QCOMPARE(last->titleText(), QString("2024/04/01"));
    QVERIFY(last->multiSelCheckBox()->isVisible());
    QVERIFY(last->foldButton()->isVisible());
    QVERIFY(list->isVisible());
    // The tick comes from selectAll(), which ran while this group had no check box widget yet.
    QCOMPARE(int(last->multiSelCheckBox()->checkState()), int(Qt::Checked));
    QVERIFY(last->foldButton()->isChecked());
    QVERIFY(!nextToLast->foldButton()->isChecked());
    QVERIFY(nextToLast->listView()->isHidden());
    nextToLast->foldButton()->click();
    QVERIFY(nextToLast->listView()->isVisible());
    QTRY_COMPARE(nextToLast->height(), first->height());
    QTRY_COMPARE(bar->maximum(), fullRange);

    // The made box drives its pictures as before.
    last->multiSelCheckBox()->click();
    // The box was checked, so the click unticks the group's three pictures: 90 - 3 = 87.
    QCOMPARE(int(m_view->getCheckedMaterialIds().size()), 87);
    QCOMPARE(first->checkState(), int(Qt::Checked));
}

void TestViewWidget::groupsShownByAResizeBind_data()
{
    QTest::addColumn<QSize>("from");
    QTest::addColumn<QSize>("to");
    // Only the height changes, so the groups keep their size and more of them come into view.
    QTest::newRow("taller") << QSize(900, 300) << QSize(900, 1500);
    // Two cells a line, then four: each group is about half as high.
    QTest::newRow("wider and taller") << QSize(480, 300) << QSize(1000, 900);
}

void TestViewWidget::groupsShownByAResizeBind()
{
    QFETCH(QSize, from);
    QFETCH(QSize, to);
    QVERIFY(makeView(thirtyDays()));
    m_view->resize(from);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    const QVector<ScrollAreaItemWgt *> &groups = m_view->groupWidgets();
    QTRY_VERIFY(groups.at(0)->isListViewBound());
    // Gives binding that is still pending time to finish, or a group about to be bound anyway
    // could be taken for the first unbound one.
    QTest::qWait(50);
    int firstUnbound = 0;
    // The index is tested first, so the loop stops at the end if all the groups are bound.
    while (firstUnbound < groups.size() && groups.at(firstUnbound)->isListViewBound())
        ++firstUnbound;
    // Without an unbound group left the resize would have nothing to prove.
    QVERIFY(firstUnbound < groups.size());

    // The window grows; no scroll. The groups now in view show their pictures.
    m_view->resize(to);
    // Nothing scrolls in this test, so the top of a group can be compared directly with the
    // viewport height to tell whether it is in view.
    QWidget *shown = m_view->scrollArea()->viewport();
    QTRY_VERIFY(groups.at(firstUnbound)->geometry().top() < shown->height());
    QTRY_VERIFY(groups.at(firstUnbound)->isListViewBound());
    Ovrana::MaterialListView *list = groups.at(firstUnbound)->listView();
    QCOMPARE(list->model()->rowCount(), 3);
    // Row 2 is the day's third picture; its valid rectangle shows that the list was laid out and
    // not only given a model.
    QTRY_VERIFY(list->visualRect(list->model()->index(2, 0)).isValid());
    for (ScrollAreaItemWgt *group : groups) {
        if (group->geometry().top() < shown->height())
            QVERIFY2(group->isListViewBound(), qPrintable(group->titleText()));
    }
}

void TestViewWidget::foldAndTickAlikeMadeOrNot_data()
{
    QTest::addColumn<bool>("made");
    QTest::newRow("made group") << true;
    QTest::newRow("unmade group") << false;
}

void TestViewWidget::foldAndTickAlikeMadeOrNot()
{
    QFETCH(bool, made);
    QVERIFY(makeView(thirtyDays()));
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    const QVector<ScrollAreaItemWgt *> &groups = m_view->groupWidgets();
    QTRY_VERIFY(groups.first()->isListViewBound());
    // At this window size the first group is in view and so made, while the last is far below and
    // not. The check that follows ensures that each data row tests the case it names.
    ScrollAreaItemWgt *group = made ? groups.first() : groups.last();
    QCOMPARE(group->isFormBuilt(), made);
    // The size hint is used because it is what the group asks of the layout, in either state.
    const int unfoldedHeight = group->sizeHint().height();

    // Folded from code as by its button: the list view goes, made or not.
    group->setFoldButtonChecked(false);
    QVERIFY(!group->foldButtonChecked());
    QTRY_VERIFY(group->sizeHint().height() < unfoldedHeight);
    QCOMPARE(group->isFormBuilt(), made);
    group->setFoldButtonChecked(true);
    QTRY_COMPARE(group->sizeHint().height(), unfoldedHeight);

    // Ticked from code as by its box: its pictures follow; an unmade group
    // stays unmade.
    group->setCheckState(Qt::Checked);
    QCOMPARE(group->checkState(), int(Qt::Checked));
    // Three pictures are the whole group, so the tick reached the model even without a check box
    // widget.
    QCOMPARE(int(m_view->getCheckedMaterialIds().size()), 3);
    QCOMPARE(group->isFormBuilt(), made);
    group->setCheckState(Qt::Unchecked);
    QVERIFY(m_view->getCheckedMaterialIds().empty());

    // Made now, its widgets show the state it kept.
    m_model->setCheckStates(Qt::Checked, {m_ids[0]});
    group->setFoldButtonChecked(false);
    // The ticked picture is from April 1. It lies in the last group, the unmade one, while the
    // made group shows April 30 and stays unchecked.
    QCOMPARE(group->checkState(), made ? int(Qt::Unchecked) : int(Qt::PartiallyChecked));
    // Asking for the check box is what makes the group here; the new widget must show the state
    // kept so far.
    QCOMPARE(int(group->multiSelCheckBox()->checkState()), group->checkState());
    QVERIFY(!group->foldButton()->isChecked());
    QVERIFY(group->listView()->isHidden());
}

void TestViewWidget::rowChangesPostCountUpdate()
{
    QVERIFY(makeView(fivePictures()));
    QSignalSpy counts(m_view.get(), &ViewWidget::signalCountUpdate);
    QVERIFY(m_library.takeOut({m_ids[0]}));
    // The signal must not come from within the row change itself.
    QCOMPARE(counts.count(), 0); // deferred
    // At least one, since the number of posted updates is not fixed; polling lets the event loop
    // deliver them.
    QTRY_VERIFY(counts.count() >= 1);
    QTRY_COMPARE(m_view->materialCount(), 4);
}

void TestViewWidget::sortKeepsSelectionAndRebindKeepsManager()
{
    QVERIFY(makeView(fivePictures()));
    m_model->setCheckStates(Qt::Checked, {m_ids[2]});
    QSignalSpy changed(m_view.get(), &ViewWidget::signalSelctAllCheckBoxChanged);
    m_view->sortMaterials(Ovrana::SortByShootTime, Qt::AscendingOrder);
    // The dated groups turn round, but the undated one stays last in this order too.
    QCOMPARE(shownTitles(*m_view), (QStringList{"2023/05/03:1", "2023/05/20:1", "2024/01/02:2", "Unknown:1"}));
    // Sorting by another key keeps the group order.
    m_view->sortMaterials(Ovrana::SortByName, Qt::DescendingOrder);
    QCOMPARE(shownTitles(*m_view).first(), QString("2023/05/03:1"));
    // Unlike regrouping, sorting keeps the tick on c.jpg and so has no change to report.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(m_view->getCheckedMaterialIds(), std::vector<int>{m_ids[2]});

    // The same list model keeps the manager; another one gets a new manager.
    Ovrana::ProxyModelManager *manager = m_view->proxyModelManager();
    m_view->setSourceModel(m_model.get(), 0);
    QCOMPARE(m_view->proxyModelManager(), manager);
    QCOMPARE(changed.count(), 1); // the rebind cleared the selection
    MaterialInfoListModel other;
    QVERIFY(other.setCurrentCollection(m_library.all()));
    // The guarded pointer turns null when the old manager is destroyed. It is polled below because
    // that need not happen within setSourceModel().
    QPointer<Ovrana::ProxyModelManager> old(manager);
    m_view->setSourceModel(&other, 0);
    QVERIFY(m_view->proxyModelManager() != manager);
    QCOMPARE(m_view->proxyModelManager()->sourceModel(), &other);
    QTRY_VERIFY(!old);
    QCOMPARE(m_view->materialCount(), 5);
    // The other model is local and dies here, so the view goes back to the model that lives until
    // cleanup().
    m_view->setSourceModel(m_model.get(), 0);
}

void TestViewWidget::remarkTipAndVoicePopupAtIcon()
{
    QVERIFY(makeView({PictureSpec("noted.jpg", localTime(2024, 1, 1), 4, 1, 1, QString(), false,
                                  "  \tFirst line\nSecond line \r\n")}));
    const QRect rect(300, 400, 24, 24);
    // The view remembers this rectangle and places the next tip and voice popup by it, so it has
    // to be set before either is shown.
    m_view->onIconRectMod(rect);
    QCOMPARE(m_view->lastIconRect(), rect);
    m_view->onShowTextAnnotation(m_ids[0]);
    QCOMPARE(TesselControl::CToolTip::lastText(), QString("First line\nSecond line"));
    // The corner is (300, 423), which puts the tip at (296, 411).
    QCOMPARE(TesselControl::CToolTip::lastPos(), rect.bottomLeft() + QPoint(-4, -12));

    m_view->onShowAudioAnnotation(m_ids[0]);
    QVERIFY(m_view->voicePopup()->isVisible());
    // Beside the icon; the window system may nudge a popup by a few pixels.
    QVERIFY((m_view->voicePopup()->pos() - (rect.bottomLeft() + QPoint(4, 8))).manhattanLength() <= 8);
    // The popup is a window of its own and would otherwise stay open at the end of the test.
    m_view->voicePopup()->hide();
}

int main(int argc, char *argv[])
{
    // The test object exists before runLibraryTest() is entered; its model and view are only made
    // later, in makeView().
    TestViewWidget test;
    return runLibraryTest(argc, argv, &test);
}

#include "tst_viewwidget.moc"
