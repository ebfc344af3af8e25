// Runs with TZ=Asia/Shanghai: the no-date shoot time is 2106-01-01 01:01:01 there.
#include "LibraryModelFixture.h"

#include "app/model/materialInfoListModel/MaterialInfoListModel.h"
#include "app/model/materialInfoListModel/MaterialSortFilterProxyModel.h"
#include "app/model/materialInfoListModel/ProxyModelManager.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>

using Ovrana::FilterStateData;
using Ovrana::MaterialInfoListModel;
using Ovrana::MaterialSortFilterProxyModel;
using Ovrana::ProxyModelManager;

namespace {

// Used both as a row's shoot time and as filter bounds. It lies in 2106, so a filter with only a
// lower bound in 2024 still admits a picture that has no date.
const QDateTime undated(QDate(2106, 1, 1), QTime(1, 1, 1));

// The rows are written as positional brace lists, so a change in the order of these fields
// silently shifts values between fields of compatible types.
struct Row
{
    QString name;
    QDateTime shot;
    int tag;
    // Filters compare this code exactly: asking for 1 admits rows with 1 and leaves out a row with
    // 3, even if that row has a remark text.
    int remark;
    QString remarkText;
    QString serial;
    // Both 1 and 2 count as managed, 0 as not managed. The "managed only" case relies on this,
    // since it expects one row of each kind.
    int managed;
};

// A stand-in source: the proxy reads its source only through roles.
void fill(QStandardItemModel &model, const QList<Row> &rows)
{
    for (const Row &row : rows) {
        auto *item = new QStandardItem(row.name);
        item->setData(row.shot, Ovrana::ShootTimeRole);
        item->setData(row.tag, Ovrana::ColorTagRole);
        item->setData(row.remark, Ovrana::AnnotationRole);
        item->setData(row.remarkText, Ovrana::TextRemarkRole);
        item->setData(row.serial, Ovrana::DeviceSerialRole);
        item->setData(row.managed, Ovrana::ManagedRole);
        // The model takes ownership of the item here and deletes it with itself, so nothing has to
        // free it.
        model.appendRow(item);
    }
}

// The rows are chosen to separate rules that look alike. "remark.jpg" has remark code 1 but no
// text, so it passes a search for any text remark and fails one for a word. "img_2.jpg" has the
// text "crack" but code 3, so only the code keeps it out of a text remark search.
QList<Row> filterRows()
{
    return {{"IMG_1.jpg", QDateTime(QDate(2023, 5, 3), QTime(9, 0)), 2, 1, "crack near joint", "XAB-100", 0},
            {"img_2.jpg", QDateTime(QDate(2023, 5, 20), QTime(9, 0)), 4, 3, "crack", "XAB-200", 1},
            {"photo.jpg", QDateTime(QDate(2024, 1, 2), QTime(9, 0)), 1, 4, "", "QQ-1", 0},
            {"nodate.jpg", undated, 3, 2, "", "", 2},
            {"remark.jpg", QDateTime(QDate(2024, 1, 2), QTime(8, 0)), 1, 1, "", "xab-300", 0}};
}

// Reads the display role in the model's own row order, so comparing the result checks the sorting
// as well as which rows are present.
QStringList names(const QAbstractItemModel &model)
{
    QStringList result;
    for (int row = 0; row < model.rowCount(); ++row)
        result << model.index(row, 0).data().toString();
    return result;
}

// Gives one entry per proxy, in group order, such as "2023/05:2" for a month with two rows. A
// proxy detached from its source gives "-", which lets a test tell a surplus proxy from a group
// that is in use but empty.
QStringList groupLabels(const ProxyModelManager &manager)
{
    QStringList labels;
    for (MaterialSortFilterProxyModel *group : manager.groups())
        labels << (group->sourceModel() ? group->displayPath() + ":" + QString::number(group->rowCount()) : "-");
    return labels;
}

// An entry such as "2:0" is a tag group that still exists but has no rows left.
QStringList tagLabels(const ProxyModelManager &manager)
{
    QStringList labels;
    for (MaterialSortFilterProxyModel *group : manager.groups())
        labels << QString::number(group->groupColorTag()) + ":" + QString::number(group->rowCount());
    return labels;
}

} // namespace

// Qt Test calls each private slot as a test, except that a slot ending in _data supplies the rows
// for the slot it is named after, and cleanup() runs after every test function and every data row.
// The filter, ordering and key tests drive a single proxy by itself; the others load pictures into
// a library and watch a list model and its group manager react together.
class TestLibraryGroups : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void filter_data();
    void filter();
    void ordering_data();
    void ordering();
    void groupKeysAndLabels_data();
    void groupKeysAndLabels();

    void monthGroupsNewestFirst();
    void regroupingKeepsSurplusProxies();
    void emptyCollectionKeepsGroups();
    void colorTagGroups();
    void lastPictureOfADayLeaves();
    void newDayLandsInPlace();
    void arrivalsTakeTheirPlaceInAGroup_data();
    void arrivalsTakeTheirPlaceInAGroup();
    void filterAndSortReachEveryGroup();

private:
    // Shared by all the tests, so each one depends on cleanup() having dropped what the previous
    // one loaded.
    LibraryModelFixture m_library;
};

void TestLibraryGroups::cleanup()
{
    // By now the test function has returned, also after a failed check, so its local model and
    // manager are already destroyed when the library goes.
    m_library.drop();
}

void TestLibraryGroups::filter_data()
{
    // The column names and types must match the QFETCH lines in filter(), which look them up by
    // name at run time.
    QTest::addColumn<FilterStateData>("filter");
    QTest::addColumn<int>("managedMode");
    QTest::addColumn<QStringList>("expected");

    // Expected lists must be in the order a case-sensitive sort gives, because filter() sorts what
    // it collects: "IMG_1.jpg" comes before "img_2.jpg" since capitals sort first.
    const QStringList all{"IMG_1.jpg", "img_2.jpg", "nodate.jpg", "photo.jpg", "remark.jpg"};
    FilterStateData f;
    QTest::newRow("no filter") << f << 0 << all;

    // Each field set here would exclude some or all rows if it were applied; with active left at
    // its default, none may have an effect.
    FilterStateData inactive;
    inactive.name = "zzz";
    inactive.colorTag = 2;
    inactive.annotation = 1;
    inactive.beginTime = QDateTime(QDate(2030, 1, 1), QTime());
    inactive.instrument = "none";
    QTest::newRow("inactive ignores every field") << inactive << 0 << all;

    // From here on f is the active but otherwise empty base that the later filters copy, so each
    // of them tests just the fields it adds.
    f.active = 1;
    QTest::newRow("active, empty") << f << 0 << all;

    FilterStateData nodate = f;
    nodate.beginTime = undated;
    nodate.endTime = undated;
    QTest::newRow("undated only") << nodate << 0 << QStringList{"nodate.jpg"};

    // The bounds are not swapped. Swapping them would admit the four rows shot from 2023-05-03 to
    // 2024-01-02, whereas the expected result is empty.
    FilterStateData reversed = f;
    reversed.beginTime = QDateTime(QDate(2024, 1, 2), QTime(0, 0));
    reversed.endTime = QDateTime(QDate(2023, 5, 3), QTime(0, 0));
    QTest::newRow("from after to") << reversed << 0 << QStringList();

    // Only the dates of the bounds count. The lower bound of 23:00 still admits the row shot at
    // 09:00 that day, and the upper bound of 00:00 still admits the one shot at 09:00 on the 20th.
    FilterStateData days = f;
    days.beginTime = QDateTime(QDate(2023, 5, 3), QTime(23, 0));
    days.endTime = QDateTime(QDate(2023, 5, 20), QTime(0, 0));
    QTest::newRow("whole days, both bounds") << days << 0 << QStringList{"IMG_1.jpg", "img_2.jpg"};

    FilterStateData onlyTo = f;
    onlyTo.endTime = QDateTime(QDate(2023, 5, 20), QTime(0, 0));
    QTest::newRow("only to") << onlyTo << 0 << QStringList{"IMG_1.jpg", "img_2.jpg"};

    FilterStateData onlyFrom = f;
    onlyFrom.beginTime = QDateTime(QDate(2024, 1, 2), QTime(23, 59));
    QTest::newRow("only from") << onlyFrom << 0 << QStringList{"nodate.jpg", "photo.jpg", "remark.jpg"};

    FilterStateData textRemark = f;
    textRemark.annotation = 1;
    QTest::newRow("text remark, any text") << textRemark << 0 << QStringList{"IMG_1.jpg", "remark.jpg"};
    // Upper case finds "crack near joint", so case is ignored. The row with an empty text now
    // drops out.
    textRemark.annotationText = "CRACK";
    QTest::newRow("text remark containing") << textRemark << 0 << QStringList{"IMG_1.jpg"};

    FilterStateData both = f;
    both.annotation = 3;
    QTest::newRow("both remarks") << both << 0 << QStringList{"img_2.jpg"};

    FilterStateData name = f;
    name.name = "IMG";
    QTest::newRow("name ignores case") << name << 0 << QStringList{"IMG_1.jpg", "img_2.jpg"};

    FilterStateData serial = f;
    serial.instrument = "xab";
    QTest::newRow("serial ignores case") << serial << 0 << QStringList{"IMG_1.jpg", "img_2.jpg", "remark.jpg"};

    FilterStateData tag = f;
    tag.colorTag = 2;
    QTest::newRow("red only") << tag << 0 << QStringList{"IMG_1.jpg"};

    // The managed mode is passed beside the filter and works although the filter is inactive: 0
    // admits all rows, 1 the managed ones, 2 the others.
    QTest::newRow("managed only") << FilterStateData() << 1 << QStringList{"img_2.jpg", "nodate.jpg"};
    QTest::newRow("not managed only") << FilterStateData() << 2 << QStringList{"IMG_1.jpg", "photo.jpg", "remark.jpg"};
}

// A proxy shows one date group at a time, so the test applies the same filter to three year groups
// and joins the results. A row admitted by two groups would appear twice and fail the comparison.
void TestLibraryGroups::filter()
{
    QFETCH(FilterStateData, filter);
    QFETCH(int, managedMode);
    QFETCH(QStringList, expected);

    QStandardItemModel source;
    fill(source, filterRows());
    // Every row lies in one of these year groups.
    QStringList admitted;
    for (int year : {2023, 2024, 2106}) {
        MaterialSortFilterProxyModel proxy;
        proxy.setSourceModel(&source);
        // At level 0 only the year of the key matters: 1 June 2023 at noon takes in rows shot in
        // May.
        QVERIFY(proxy.setDateGroup(QDateTime(QDate(year, 6, 1), QTime(12, 0)), 0, managedMode, filter));
        admitted << names(proxy);
    }
    // The names were gathered year by year, so they need sorting before they can match the
    // expected lists.
    admitted.sort();
    QCOMPARE(admitted, expected);
}

void TestLibraryGroups::ordering_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("expected");

    // A mode of -1 tells ordering() not to call setSort, so the rows keep their source order.
    QTest::newRow("never sorted") << -1 << 0 << QStringList{"b.jpg", "a.jpg", "c.jpg", "d.jpg"};
    // The rows a and b share one time. The expected lists put b before a in both directions, so
    // reversing the time order does not reverse the order of a tie.
    QTest::newRow("time, newest first, ties by name") << 0 << 1 << QStringList{"d.jpg", "b.jpg", "a.jpg", "c.jpg"};
    QTest::newRow("time, oldest first, ties by name") << 0 << 0 << QStringList{"c.jpg", "b.jpg", "a.jpg", "d.jpg"};
    // Rank is not the tag number. Here d has tag 1, c has 3, b and a have 2, and the descending
    // result d, c, b, a shows that tag 1 ranks above 3 and 3 above 2.
    QTest::newRow("tag, descending rank") << 1 << 1 << QStringList{"d.jpg", "c.jpg", "b.jpg", "a.jpg"};
    QTest::newRow("tag, ascending rank") << 1 << 0 << QStringList{"b.jpg", "a.jpg", "c.jpg", "d.jpg"};
    QTest::newRow("name, descending") << 2 << 1 << QStringList{"d.jpg", "c.jpg", "b.jpg", "a.jpg"};
    QTest::newRow("name, ascending") << 2 << 0 << QStringList{"a.jpg", "b.jpg", "c.jpg", "d.jpg"};
}

void TestLibraryGroups::ordering()
{
    QFETCH(int, mode);
    QFETCH(int, order);
    QFETCH(QStringList, expected);

    const QDateTime noon(QDate(2023, 5, 3), QTime(12, 0));
    QStandardItemModel source;
    fill(source, {{"b.jpg", noon, 2, 4, "", "", 0},
                  {"a.jpg", noon, 2, 4, "", "", 0},
                  {"c.jpg", noon.addSecs(-60), 3, 4, "", "", 0},
                  {"d.jpg", noon.addSecs(60), 1, 4, "", "", 0}});
    MaterialSortFilterProxyModel proxy;
    proxy.setSourceModel(&source);
    // All four rows lie within a minute of noon on one day, so the day group admits every one of
    // them and the result depends on order alone.
    QVERIFY(proxy.setDateGroup(noon, 2, 0, FilterStateData()));
    if (mode >= 0)
        proxy.setSort(mode, order);
    QCOMPARE(names(proxy), expected);
}

void TestLibraryGroups::groupKeysAndLabels_data()
{
    // Level 0 groups by year, 1 by month and 2 by day. The path and the value hold the same
    // digits, with and without slashes.
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("value");
    QTest::newRow("year") << 0 << "2023" << "2023";
    QTest::newRow("month") << 1 << "2023/05" << "202305";
    QTest::newRow("day") << 2 << "2023/05/17" << "20230517";
}

void TestLibraryGroups::groupKeysAndLabels()
{
    QFETCH(int, level);
    QFETCH(QString, path);
    QFETCH(QString, value);

    // No source model is set: the keys and labels come from the group date and level alone.
    MaterialSortFilterProxyModel proxy;
    const QDateTime date(QDate(2023, 5, 17), QTime(8, 0));
    QVERIFY(proxy.setDateGroup(date, level, 0, FilterStateData()));
    QCOMPARE(proxy.displayPath(), path);
    QCOMPARE(proxy.groupTitle(), path);
    QCOMPARE(proxy.dateValueText(), value);
    QVERIFY(proxy.isInDateGroup(date));
    // The result is negative when the date passed in is later than the group's, here 2024 against
    // 2023.
    QCOMPARE(proxy.compareDate(date.addYears(1)) < 0, true);
    // An unknown level changes nothing.
    QVERIFY(!proxy.setDateGroup(date.addYears(-3), 3, 1, FilterStateData()));
    QCOMPARE(proxy.displayPath(), path);
    QCOMPARE(proxy.managedMode(), 0);
}

void TestLibraryGroups::monthGroupsNewestFirst()
{
    const std::vector<int> ids = m_library.load(
        {{"a.jpg", localTime(2023, 5, 3)}, {"b.jpg", localTime(2023, 5, 20)}, {"c.jpg", localTime(2024, 1, 2)}});
    QVERIFY(!ids.empty());
    MaterialInfoListModel model;
    QVERIFY(model.setCurrentCollection(m_library.all()));
    ProxyModelManager manager(&model);
    // The arguments are the date level, here month, and the managed mode.
    QVERIFY(manager.applyGrouping(1, 0));
    QCOMPARE(groupLabels(manager), (QStringList{"2024/01:1", "2023/05:2"}));
    // No sort was requested, so this is the default order inside a group: the picture of the 20th
    // before that of the 3rd.
    QCOMPARE(names(*manager.groups().at(1)), (QStringList{"b.jpg", "a.jpg"}));
    for (MaterialSortFilterProxyModel *group : manager.groups())
        QAbstractItemModelTester(group, QAbstractItemModelTester::FailureReportingMode::QtTest);
}

// Going from four day groups to two month groups leaves two proxies over. They are detached from
// the source and kept at the end of the list, where they must neither count as rows nor attract
// new pictures.
void TestLibraryGroups::regroupingKeepsSurplusProxies()
{
    const std::vector<int> ids =
        m_library.load({{"a.jpg", localTime(2023, 5, 3)}, {"b.jpg", localTime(2023, 5, 20)},
                        {"c.jpg", localTime(2024, 1, 2)}, {"d.jpg", localTime(2024, 1, 5)}});
    QVERIFY(!ids.empty());
    MaterialInfoListModel model;
    QVERIFY(model.setCurrentCollection(m_library.all()));
    ProxyModelManager manager(&model);
    QVERIFY(manager.applyGrouping(2, 0));
    QCOMPARE(manager.groups().size(), 4);
    QVERIFY(manager.setGrouping(1));
    QCOMPARE(groupLabels(manager), (QStringList{"2024/01:2", "2023/05:2", "-", "-"}));
    QCOMPARE(manager.totalRowCount(), 4);
    QVERIFY(!manager.isAllEmpty());
    QCOMPARE(manager.groups().at(3)->rowCount(), 0);

    // Regrouped by year, the detached proxies keep their old day keys. A
    // picture of such a day must land in a group in use, never on them.
    QVERIFY(manager.setGrouping(0));
    QCOMPARE(groupLabels(manager), (QStringList{"2024:2", "2023:2", "-", "-"}));
    // Both pictures of 2023 leave, so that group goes from the list and three entries remain: one
    // in use and two detached.
    QVERIFY(m_library.takeOut({ids[0], ids[1]}));
    QCOMPARE(groupLabels(manager), (QStringList{"2024:2", "-", "-"}));
    // A picture taken out returns in two steps: its flag is set back to normal, then it is added
    // to the collection again.
    QVERIFY(m_library.materials->setBatchMaterialFlag({ids[1]}, Ovrana::MaterialFlagNormal));
    QVERIFY(m_library.all()->addMaterials({ids[1]}));
    // The list model may take up the arrival later, so the test waits for the third row (four,
    // less two, plus one) before reading the groups.
    QVERIFY(LibraryFixture::waitFor([&] { return model.rowCount() == 3; }));
    QCOMPARE(groupLabels(manager), (QStringList{"2024:2", "2023:1", "-", "-"}));
}

void TestLibraryGroups::emptyCollectionKeepsGroups()
{
    const std::vector<int> ids = m_library.load({{"a.jpg", localTime(2023, 5, 3), 4, 2}});
    QVERIFY(!ids.empty());
    MaterialInfoListModel model;
    QVERIFY(model.setCurrentCollection(m_library.all()));
    ProxyModelManager manager(&model);
    QVERIFY(manager.applyGrouping(2, 0));
    QVERIFY(model.setCurrentCollection(m_library.collections->getTrashCollection()));
    // Neither grouping call finds a picture to group, so both return false and leave the single
    // day group alone. They pass different managed modes, 2 and 1, so the mode read afterwards
    // tells which call stored its own.
    QVERIFY(!manager.applyGrouping(0, 2));
    QVERIFY(!manager.rebuildGroups(1));
    QCOMPARE(manager.groups().size(), 1);
    QCOMPARE(manager.dateLevel(), 2);
    QVERIFY(!manager.isColorTagGrouping());
    // The date grouping stored the managed mode; the tag grouping did not.
    QCOMPARE(manager.managedMode(), 2);
    QVERIFY(manager.isAllEmpty());
}

void TestLibraryGroups::colorTagGroups()
{
    const std::vector<int> ids =
        m_library.load({{"r.jpg", localTime(2023, 1, 1), 4, 2}, {"y.jpg", localTime(2023, 1, 2), 4, 3},
                        {"g.jpg", localTime(2023, 1, 3), 4, 4}, {"n.jpg", localTime(2023, 1, 4), 4, 1},
                        {"n2.jpg", localTime(2023, 1, 5), 4, 1}});
    QVERIFY(!ids.empty());
    MaterialInfoListModel model;
    QVERIFY(model.setCurrentCollection(m_library.all()));
    ProxyModelManager manager(&model);
    QVERIFY(manager.rebuildGroups(0));
    // Groups come in descending rank of their tag: 1 first, then 4, 3 and 2. The two pictures with
    // tag 1 share the first group.
    QCOMPARE(tagLabels(manager), (QStringList{"1:2", "4:1", "3:1", "2:1"}));
    // Tag groups hang under the list model.
    QCOMPARE(manager.groups().at(0)->parent(), &model);

    // A shoot-time change changes no tag group.
    QSignalSpy changed(&manager, &ProxyModelManager::signalMaterialChanged);
    Ovrana::Material *red = m_library.picture(ids[0]);
    const qint64 before = red->getShootTime();
    red->setShootTime(localTime(2020, 1, 1));
    // The test emits the signal itself, with the new time first and the old one second.
    emit red->signalShootTimeChanged(time_t(localTime(2020, 1, 1)), time_t(before));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(tagLabels(manager), (QStringList{"1:2", "4:1", "3:1", "2:1"}));

    // The only red picture turns green: the red group stays, empty.
    QVERIFY(m_library.materials->modBatchMaterialColorTag({ids[0]}, Ovrana::ColorTagGreen));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(tagLabels(manager), (QStringList{"1:2", "4:2", "3:1", "2:0"}));
    // A yellow picture turns red again: its group exists and refilters.
    QVERIFY(m_library.materials->modBatchMaterialColorTag({ids[1]}, Ovrana::ColorTagRed));
    QCOMPARE(tagLabels(manager), (QStringList{"1:2", "4:2", "3:0", "2:1"}));

    manager.setSortForAll(1, 0);
    // Reorders the groups themselves, not the rows inside them; false means ascending rank, so the
    // list turns round and the empty group 3 keeps its place in it.
    manager.sortGroups(false);
    QCOMPARE(tagLabels(manager), (QStringList{"2:1", "3:0", "4:2", "1:2"}));
}

void TestLibraryGroups::lastPictureOfADayLeaves()
{
    const std::vector<int> ids =
        m_library.load({{"a.jpg", localTime(2023, 5, 3)}, {"b.jpg", localTime(2023, 5, 20)},
                        {"c.jpg", localTime(2023, 5, 20, 15)}});
    QVERIFY(!ids.empty());
    MaterialInfoListModel model;
    QVERIFY(model.setCurrentCollection(m_library.all()));
    ProxyModelManager manager(&model);
    QVERIFY(manager.applyGrouping(2, 0));
    // Created after the grouping, so signals sent while the groups were built are not counted.
    QSignalSpy changed(&manager, &ProxyModelManager::signalMaterialChanged);

    // The other picture of the 20th stays, so the day keeps its group and no signal is due. The
    // next removal takes the only picture of the 3rd, which drops that group and signals once.
    QVERIFY(m_library.takeOut({ids[1]}));
    QCOMPARE(changed.count(), 0);
    QVERIFY(m_library.takeOut({ids[0]}));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(groupLabels(manager), QStringList{"2023/05/20:1"});
}

void TestLibraryGroups::newDayLandsInPlace()
{
    const std::vector<int> ids =
        m_library.load({{"a.jpg", localTime(2023, 5, 3)}, {"b.jpg", localTime(2023, 5, 20)},
                        {"c.jpg", localTime(2023, 5, 10, 9)}, {"d.jpg", localTime(2023, 5, 10, 10)}});
    QVERIFY(!ids.empty());
    // The pictures of the 10th are loaded first to get their ids, then taken out, so the groups
    // are built without that day.
    QVERIFY(m_library.takeOut({ids[2], ids[3]}));
    MaterialInfoListModel model;
    QVERIFY(model.setCurrentCollection(m_library.all()));
    ProxyModelManager manager(&model);
    QVERIFY(manager.applyGrouping(2, 0));
    QSignalSpy changed(&manager, &ProxyModelManager::signalMaterialChanged);

    QVERIFY(m_library.materials->setBatchMaterialFlag({ids[2], ids[3]}, Ovrana::MaterialFlagNormal));
    QVERIFY(m_library.all()->addMaterials({ids[2], ids[3]}));
    QVERIFY(LibraryFixture::waitFor([&] { return model.rowCount() == 4; }));
    // Two pictures of the same new day arrive together, yet they make one group and one signal.
    // The group goes between the 20th and the 3rd, not at the end.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(groupLabels(manager), (QStringList{"2023/05/20:1", "2023/05/10:2", "2023/05/03:1"}));
    QCOMPARE(names(*manager.groups().at(1)), (QStringList{"d.jpg", "c.jpg"}));
}

void TestLibraryGroups::arrivalsTakeTheirPlaceInAGroup_data()
{
    // Names and shoot times are parallel lists: entry i of both describes picture i, and the
    // arriving indexes refer to those positions.
    QTest::addColumn<QStringList>("pictures");
    QTest::addColumn<QList<qint64>>("shootTimes");
    // Indexes of the pictures that arrive once the group is shown.
    QTest::addColumn<QList<int>>("arriving");
    QTest::addColumn<QStringList>("expected");

    const qint64 noDate = Ovrana::UnknownShootTime;
    // The group starts as b (11:00), a (09:00). Then c at 10:00 goes between them, d at 12:00 to
    // the top and e at 08:00 to the bottom.
    QTest::newRow("before, between and after")
        << QStringList{"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}
        << QList<qint64>{localTime(2023, 5, 3, 9), localTime(2023, 5, 3, 11), localTime(2023, 5, 3, 10),
                         localTime(2023, 5, 3, 12), localTime(2023, 5, 3, 8)}
        << QList<int>{2, 3, 4} << QStringList{"d.jpg", "b.jpg", "c.jpg", "a.jpg", "e.jpg"};
    const qint64 nine = localTime(2023, 5, 3, 9);
    // With equal times the names decide, in descending order. The group starts as m, k; z goes on
    // top and l between the two.
    QTest::newRow("same time, by name") << QStringList{"m.jpg", "k.jpg", "z.jpg", "l.jpg"}
                                        << QList<qint64>{nine, nine, nine, nine} << QList<int>{2, 3}
                                        << QStringList{"z.jpg", "m.jpg", "l.jpg", "k.jpg"};
    // The group starts as z, w. First x lands between them, then y between z and x, so the second
    // arrival is placed relative to the first.
    QTest::newRow("no date, by name") << QStringList{"x.jpg", "w.jpg", "z.jpg", "y.jpg"}
                                      << QList<qint64>{noDate, noDate, noDate, noDate} << QList<int>{0, 3}
                                      << QStringList{"z.jpg", "y.jpg", "x.jpg", "w.jpg"};
}

void TestLibraryGroups::arrivalsTakeTheirPlaceInAGroup()
{
    QFETCH(QStringList, pictures);
    QFETCH(QList<qint64>, shootTimes);
    QFETCH(QList<int>, arriving);
    QFETCH(QStringList, expected);
    std::vector<PictureSpec> specs;
    for (int i = 0; i < pictures.size(); ++i)
        specs.emplace_back(pictures.at(i), shootTimes.at(i));
    const std::vector<int> ids = m_library.load(specs);
    QVERIFY(!ids.empty());
    std::vector<int> arrivingIds;
    for (int index : arriving)
        arrivingIds.push_back(ids[std::size_t(index)]);
    // Must come before the collection is set on the model, or the pictures would be sorted in with
    // the initial rows instead of being inserted into a group already shown.
    QVERIFY(m_library.takeOut(arrivingIds));
    MaterialInfoListModel model;
    QVERIFY(model.setCurrentCollection(m_library.all()));
    ProxyModelManager manager(&model);
    QVERIFY(manager.applyGrouping(2, 0));
    QCOMPARE(manager.groups().size(), 1);

    // One at a time, as an import hands them over.
    for (int id : arrivingIds) {
        QVERIFY(m_library.materials->setBatchMaterialFlag({id}, Ovrana::MaterialFlagNormal));
        QVERIFY(m_library.all()->addMaterials({id}));
        // Read after addMaterials, so the wait counts on the list model inserting the row later
        // rather than within that call. Waiting per picture keeps the arrivals separate.
        const int rows = model.rowCount();
        QVERIFY(LibraryFixture::waitFor([&] { return model.rowCount() == rows + 1; }));
    }
    QCOMPARE(manager.groups().size(), 1);
    QCOMPARE(names(*manager.groups().at(0)), expected);
}

void TestLibraryGroups::filterAndSortReachEveryGroup()
{
    const std::vector<int> ids =
        m_library.load({{"b.jpg", localTime(2023, 5, 3, 9)}, {"a.jpg", localTime(2023, 5, 3, 10)},
                        {"c.jpg", localTime(2024, 1, 2)}, {"ab.jpg", localTime(2024, 1, 2, 8)}});
    QVERIFY(!ids.empty());
    MaterialInfoListModel model;
    QVERIFY(model.setCurrentCollection(m_library.all()));
    ProxyModelManager manager(&model);
    // Year groups come newest first, so index 0 is 2024 and index 1 is 2023 in the checks below.
    QVERIFY(manager.applyGrouping(0, 0));
    manager.setSortForAll(2, 0);
    QCOMPARE(manager.currentSortOrder(), 0);
    QCOMPARE(names(*manager.groups().at(1)), (QStringList{"a.jpg", "b.jpg"}));
    FilterStateData filter;
    filter.active = 1;
    filter.name = "A";
    manager.setFilterForAll(filter);
    // The capital "A" matches "ab.jpg" and drops "c.jpg"; in the other group it keeps "a.jpg" and
    // drops "b.jpg", which leaves two rows in total.
    QCOMPARE(names(*manager.groups().at(0)), QStringList{"ab.jpg"});
    QCOMPARE(names(*manager.groups().at(1)), QStringList{"a.jpg"});
    QCOMPARE(manager.totalRowCount(), 2);

    // Check states pass through a group to the list model.
    QSignalSpy checked(&model, &MaterialInfoListModel::signalChecked);
    // Here ids[1] is "a.jpg", a row that the filter leaves visible in this group. The list model
    // holds the check state, so it is read back there, and one call gives one signal.
    manager.groups().at(1)->forwardToSource(Qt::Checked, {ids[1]});
    QCOMPARE(model.getCheckedIds(), std::vector<int>{ids[1]});
    QCOMPARE(checked.count(), 1);
}

int main(int argc, char *argv[])
{
    // The test object and its library member are constructed before runLibraryTest is entered, so
    // their constructors cannot rely on anything set up inside that function.
    TestLibraryGroups test;
    return runLibraryTest(argc, argv, &test);
}

#include "tst_library_groups.moc"
