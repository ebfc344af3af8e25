// Runs with TZ=Asia/Shanghai: the no-date shoot time is 2106-01-01 01:01:01 there.
#include "LibraryModelFixture.h"

#include "app/model/materialInfoListModel/MaterialInfoListModel.h"
#include "app/model/materialInfoListModel/ShootDateKey.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include <ctime>
#include <memory>

using Ovrana::MaterialInfoListModel;

using RowRuns = QList<QPair<int, int>>;
// The alias is needed here: the preprocessor splits macro arguments at commas, so QList<QPair<int,
// int>> could not be passed to this macro directly. The same rule explains the extra parentheses
// around braced lists inside QCOMPARE.
Q_DECLARE_METATYPE(RowRuns)

namespace {

// The row ranges of the dataChanged notifications that carry `role`.
RowRuns runsWithRole(const QSignalSpy &spy, int role)
{
    // Each pair is first row and last row, both inclusive, in the order the notifications arrived;
    // neighbouring runs are not merged, so a test also sees how the model split its refresh.
    RowRuns runs;
    for (const QList<QVariant> &arguments : spy) {
        // Argument 2 of dataChanged is the role list. A notification with an empty list, which in
        // Qt means that every role changed, is not counted here.
        const QVector<int> roles = arguments.at(2).value<QVector<int>>();
        if (roles.contains(role))
            runs << qMakePair(arguments.at(0).toModelIndex().row(), arguments.at(1).toModelIndex().row());
    }
    return runs;
}

// The dates rise with the position while the model lists the newest first, so picture i of the
// five stands at row 4 - i: ids[4] (e.jpg) at row 0, ids[3] at row 1, ids[0] at row 4. Row numbers
// in the tests that use this list rest on that.
std::vector<PictureSpec> fivePictures()
{
    return {{"a.jpg", localTime(2023, 5, 1)}, {"b.jpg", localTime(2023, 5, 2)}, {"c.jpg", localTime(2023, 5, 3)},
            {"d.jpg", localTime(2023, 5, 4)}, {"e.jpg", localTime(2023, 5, 5)}};
}

} // namespace

// Exercises MaterialInfoListModel against a real picture library. A test typically loads pictures
// into m_library, points a local model at a collection, then either changes the library and
// watches the model's signals or calls setData and reads the result back. Slots ending in _data
// supply the table rows for the slot of the same name, and cleanup() empties the library after
// each run, so no test may count on pictures from an earlier one.
class TestLibraryListModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void rolesAndRefusals();
    void undatedPicturesAndIndexes();
    void instrumentsFollowRows();
    void thumbnailsCoalesce();
    void thumbnailTaskOutlivesItsModel();
    void rename_data();
    void rename();
    void checkStates();
    void commandRoles_data();
    void commandRoles();
    void wholeSessionUnderTheTester();
    void missingPicturesAndManager();
    void dayKeysMatchLocalDates_data();
    void dayKeysMatchLocalDates();

private:
    // Shared by all tests. The models are locals of the test functions, so they are normally gone
    // before cleanup() drops the library; missingPicturesAndManager drops it earlier on purpose.
    LibraryModelFixture m_library;
};

void TestLibraryListModel::initTestCase()
{
    // QSignalSpy stores signal arguments as QVariant, so the role list of dataChanged has to be a
    // registered type before runsWithRole can read it back.
    qRegisterMetaType<QVector<int>>();
}

void TestLibraryListModel::cleanup()
{
    // This also runs after tests that loaded nothing, and after one that has already dropped the
    // library itself, so drop() has to bear both.
    m_library.drop();
}

void TestLibraryListModel::rolesAndRefusals()
{
    MaterialInfoListModel model;
    // No collection: no rows, nothing to read.
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!model.data(model.index(0), Qt::DisplayRole).isValid());
    // No picture manager.
    ScriptedCollection scripted({1});
    // The collection is valid, but nothing has been loaded yet, so the model refuses it and stays
    // unset.
    QVERIFY(!model.setCurrentCollection(&scripted));

    const std::vector<int> ids = m_library.load(fivePictures());
    QVERIFY(!ids.empty());
    QVERIFY(!model.setCurrentCollection(nullptr));
    QSignalSpy changed(&model, &MaterialInfoListModel::signalCurrentCollectionChanged);
    QVERIFY(model.setCurrentCollection(m_library.all()));
    QCOMPARE(changed.count(), 1);
    // Setting the collection that is already current returns false as well, so false does not mean
    // that the model has no collection.
    QVERIFY(!model.setCurrentCollection(m_library.all()));
    QCOMPARE(model.rowCount(), 5);

    // Newest first: row 0 is e.jpg, the last id.
    const QModelIndex first = model.index(0);
    QCOMPARE(model.data(first, Ovrana::MaterialIdRole).toInt(), ids[4]);
    QCOMPARE(model.data(first, Qt::DisplayRole).toString(), QString("e.jpg"));
    // 132 is 0x84, that is Qt::AlignHCenter (4) plus Qt::AlignVCenter (128).
    QCOMPARE(model.data(first, Qt::TextAlignmentRole).toInt(), 132);
    QCOMPARE(model.data(first, Qt::SizeHintRole).toSize(), QSize(80, 100));
    QCOMPARE(model.data(first, Qt::CheckStateRole).toInt(), 0);
    QCOMPARE(model.data(first, Ovrana::PictureTypeRole).toInt(), 4);
    QCOMPARE(model.data(first, Ovrana::FileStateRole).toInt(), 1);
    QCOMPARE(model.data(first, Ovrana::InTrashRole).toBool(), false);
    QCOMPARE(model.data(first, Ovrana::ManagedRole).toInt(), 0);
    // The field is written directly, with no signal. That the next read gives 2 shows that data()
    // looks at the picture each time and keeps no copy of the count.
    m_library.picture(ids[4])->customCollectionRefCount = 2;
    QCOMPARE(model.data(first, Ovrana::ManagedRole).toInt(), 2);
    // 51 = 1 + 2 + 16 + 32: selectable, editable, user-checkable and enabled. Drag (4) and drop
    // (8) are not set.
    QCOMPARE(int(model.flags(first)), 51);
    QVERIFY(!model.data(first, Qt::UserRole + 100).isValid());
    QVERIFY(!model.setData(QModelIndex(), 2, Qt::CheckStateRole));
}

void TestLibraryListModel::undatedPicturesAndIndexes()
{
    // The values after the name are shoot time, type and colour tag; a time of -1 stands for no
    // date. Sorted newest first, the rows are none, red, yellow, green, so ids[3] is at row 1.
    const std::vector<int> ids = m_library.load({{"none.jpg", -1, 4, 1},
                                                 {"green.jpg", localTime(2023, 5, 3), 4, 4},
                                                 {"yellow.jpg", localTime(2023, 5, 20), 4, 3},
                                                 {"red.jpg", localTime(2024, 1, 2), 4, 2}});
    QVERIFY(!ids.empty());
    MaterialInfoListModel model;
    QVERIFY(model.setCurrentCollection(m_library.all()));

    // The undated picture sorts first (its time is the largest).
    QCOMPARE(model.data(model.index(0), Qt::DisplayRole).toString(), QString("none.jpg"));
    QCOMPARE(model.data(model.index(0), Ovrana::ShootTimeRole).toDateTime(),
             QDateTime(QDate(2106, 1, 1), QTime(1, 1, 1)));
    // Keys are the date digits read as one number, in ascending order: 3 May 2023 gives 2023,
    // 202305 and 20230503. Each key appears once however many pictures share it, as 202305 does
    // here for green and yellow.
    QCOMPARE(model.yearKeys(), (QVector<int>{2023, 2024, 2106}));
    QCOMPARE(model.monthKeys(), (QVector<int>{202305, 202401, 210601}));
    QCOMPARE(model.dayKeys(), (QVector<int>{20230503, 20230520, 20240102, 21060101}));
    // Tags do not come in plain numeric order: 1 stands last, after 2, 3 and 4.
    QCOMPARE(model.colorTagsInUse(), (QVector<int>{2, 3, 4, 1}));

    // A colour-tag change moves the id between the lists, signal first.
    QStringList events;
    // Both handlers write to the same list, so the comparison below checks the order of the two
    // signals and not just that both came.
    connect(&model, &MaterialInfoListModel::signalMaterialColorTagChanged, this,
            [&](int id, Ovrana::ColorTag oldTag, Ovrana::ColorTag newTag) {
                events << QString("tag %1 %2 %3").arg(id == ids[3]).arg(int(oldTag)).arg(int(newTag));
            });
    connect(&model, &QAbstractItemModel::dataChanged, this,
            [&](const QModelIndex &from, const QModelIndex &, const QVector<int> &roles) {
                events << QString("changed %1 %2").arg(from.row()).arg(roles.value(0));
            });
    m_library.picture(ids[3])->setColorTag(Ovrana::ColorTagGreen);
    // The picture at row 1 goes from tag 2 to tag 4, and its cell is refreshed with 257 as the
    // first role. Tag 2 then drops out of the list because no other picture carries it, while 4
    // was already there.
    QCOMPARE(events, (QStringList{"tag 1 2 4", "changed 1 257"}));
    QCOMPARE(model.colorTagsInUse(), (QVector<int>{3, 4, 1}));

    // A shoot-time change moves the date counts.
    events.clear();
    Ovrana::Material *yellow = m_library.picture(ids[2]);
    // The old time has to be read before it is overwritten, since the signal below carries the new
    // time first and the old one second.
    const qint64 before = yellow->getShootTime();
    yellow->setShootTime(localTime(2022, 2, 2));
    emit yellow->signalShootTimeChanged(time_t(localTime(2022, 2, 2)), time_t(before));
    // 20230520 is gone and 20220202 has come in. In the months 202305 stays, because green.jpg was
    // also taken in May 2023.
    QCOMPARE(model.dayKeys(), (QVector<int>{20220202, 20230503, 20240102, 21060101}));
    QCOMPARE(model.monthKeys(), (QVector<int>{202202, 202305, 202401, 210601}));

    // An empty collection leaves every index empty.
    QVERIFY(model.setCurrentCollection(m_library.collections->getTrashCollection()));
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(model.yearKeys().isEmpty() && model.dayKeys().isEmpty());
    QVERIFY(model.colorTagsInUse().isEmpty() && model.deviceSerials().isEmpty());
}

void TestLibraryListModel::instrumentsFollowRows()
{
    const std::vector<int> ids = m_library.load({{"a.jpg", localTime(2023, 1, 1), 4, 1, 4, "SN-1"},
                                                 {"b.jpg", localTime(2023, 1, 2), 4, 1, 4, "SN-1"},
                                                 {"c.jpg", localTime(2023, 1, 3), 4, 1, 4, "SN-2"}});
    QVERIFY(!ids.empty());
    // c.jpg, the only picture with SN-2, is taken out before the model exists, so that its serial
    // is unknown to the model at first.
    QVERIFY(m_library.takeOut({ids[2]}));
    MaterialInfoListModel model;
    QStringList events;
    // Connected before the collection is set, because setting it already announces the serials it
    // finds: SN-1 once, although two pictures have it.
    connect(&model, &MaterialInfoListModel::signalInstrumentAdded, this,
            [&](std::string serial) { events << "added " + QString::fromStdString(serial); });
    connect(&model, &MaterialInfoListModel::signalInstrumentRemoved, this,
            [&](std::string serial) { events << "removed " + QString::fromStdString(serial); });
    QVERIFY(model.setCurrentCollection(m_library.all()));
    QCOMPARE(events, QStringList{"added SN-1"});

    // A picture with a new serial arrives.
    QVERIFY(m_library.materials->setBatchMaterialFlag({ids[2]}, Ovrana::MaterialFlagNormal));
    QVERIFY(m_library.all()->addMaterials({ids[2]}));
    // The insertion is waited for, whereas the effects of takeOut() further down are checked
    // straight after the call.
    QVERIFY(LibraryFixture::waitFor([&] { return model.rowCount() == 3; }));
    QCOMPARE(events, (QStringList{"added SN-1", "added SN-2"}));
    QCOMPARE(model.deviceSerials(), (QVector<QString>{"SN-1", "SN-2"}));

    // The first of two SN-1 pictures leaves: nothing; its last one: removed.
    QVERIFY(m_library.takeOut({ids[0]}));
    // Serials behave as if counted: the list still holds the two earlier events while b.jpg keeps
    // SN-1 in use, and the removal is announced only when b.jpg leaves too.
    QCOMPARE(events.size(), 2);
    QVERIFY(m_library.takeOut({ids[1]}));
    QCOMPARE(events.last(), QString("removed SN-1"));
    QCOMPARE(model.deviceSerials(), QVector<QString>{"SN-2"});
    QCOMPARE(model.rowCount(), 1);
}

void TestLibraryListModel::thumbnailsCoalesce()
{
    std::vector<PictureSpec> specs;
    for (int i = 0; i < 10; ++i)
        specs.push_back({QString("p%1.jpg").arg(i), localTime(2023, 1, 1 + i)});
    const std::vector<int> ids = m_library.load(specs);
    QVERIFY(!ids.empty());
    MaterialInfoListModel model;
    QVERIFY(model.setCurrentCollection(m_library.all()));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // This list is in row order, so list[row] is the id shown at that row, whatever order the
    // pictures were loaded in.
    const std::vector<int> &list = m_library.all()->getMaterialIds();
    for (int row : {8, 2, 7, 1, 3})
        emit m_library.picture(list[std::size_t(row)])->signalImageScaled();
    // Nothing may be sent at once; the refresh is gathered and goes out when the event loop runs
    // in settle().
    QVERIFY(changed.isEmpty());
    LibraryFixture::settle();
    // The signals came for rows 8, 2, 7, 1, 3. Sorted they are 1, 2, 3, 7, 8, which makes the two
    // runs 1 to 3 and 7 to 8.
    QCOMPARE(runsWithRole(changed, Qt::DecorationRole), (RowRuns{{1, 3}, {7, 8}}));
    // The count covers all roles, so it also shows that no other notification was sent besides
    // these two.
    QCOMPARE(changed.count(), 2);

    // Thumbnails finished for a collection that is no longer current: nothing.
    changed.clear();
    emit m_library.picture(list[0])->signalImageScaled();
    // The collection changes while the refresh for row 0 is still waiting. Were it sent
    // afterwards, it would name a row of the wrong collection.
    QVERIFY(model.setCurrentCollection(m_library.collections->getTrashCollection()));
    LibraryFixture::settle();
    QVERIFY(runsWithRole(changed, Qt::DecorationRole).isEmpty());
}

void TestLibraryListModel::thumbnailTaskOutlivesItsModel()
{
    const std::vector<int> ids = m_library.load(fivePictures());
    QVERIFY(!ids.empty());
    // Held by pointer so that the model can be destroyed at an exact moment, between the request
    // for a refresh and the event loop turn that would deliver it.
    auto model = std::make_unique<MaterialInfoListModel>();
    QVERIFY(model->setCurrentCollection(m_library.all()));
    bool reached = false;
    connect(model.get(), &QAbstractItemModel::dataChanged, this, [&] { reached = true; });
    emit m_library.picture(ids[0])->signalImageScaled();
    model.reset();
    // The queued refresh finds its model gone and does nothing.
    LibraryFixture::settle();
    QVERIFY(!reached);

    // A second model of the same collection still gets its own refresh.
    MaterialInfoListModel other;
    QVERIFY(other.setCurrentCollection(m_library.all()));
    QSignalSpy changed(&other, &QAbstractItemModel::dataChanged);
    // The same picture as above is used again. Anything left behind by the dead model that still
    // marked this picture as waiting would swallow this refresh. ids[0] is the oldest of five,
    // hence row 4.
    emit m_library.picture(ids[0])->signalImageScaled();
    LibraryFixture::settle();
    QCOMPARE(runsWithRole(changed, Qt::DecorationRole), (RowRuns{{4, 4}}));
}

void TestLibraryListModel::rename_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("typed");
    // "accepted" is what setData returns, "stored" the name afterwards, and "refused" whether
    // signalRenameFailed is sent. The first and the last can both be true, so a true result does
    // not prove that the name changed.
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("refused");

    QTest::newRow("trimmed") << "x.jpg" << 3 << "  y  " << true << "y.jpg" << false;
    // The user types a name without suffix. "x" gives x.jpg again, which counts as no change.
    QTest::newRow("base name only") << "x.jpg" << 3 << "x" << false << "x.jpg" << false;
    QTest::newRow("spaces only") << "x.jpg" << 3 << "   " << false << "x.jpg" << false;
    QTest::newRow("empty") << "x.jpg" << 4 << "" << false << "x.jpg" << false;
    QTest::newRow("unchanged") << "x.jpg" << 4 << "x.jpg" << false << "x.jpg" << false;
    // For type 2 the double suffix .thm.jpg is kept whole. With type 4, two rows further down,
    // only the last suffix survives and p.thm.jpg becomes q.jpg.
    QTest::newRow("thm pair kept") << "p.thm.jpg" << 2 << "q" << true << "q.thm.jpg" << false;
    QTest::newRow("camera without thm") << "p.jpg" << 2 << "q" << true << "q.jpg" << false;
    QTest::newRow("thm only for type 2") << "p.thm.jpg" << 4 << "q" << true << "q.jpg" << false;
    // The attempt is accepted, fails because taken.jpg exists, and leaves the old name in place.
    QTest::newRow("name taken") << "x.jpg" << 4 << "taken" << true << "x.jpg" << true;
}

void TestLibraryListModel::rename()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(QString, stored);
    QFETCH(bool, refused);

    // The picture under test is one day newer than taken.jpg, which puts it at row 0.
    const std::vector<int> ids =
        m_library.load({{name, localTime(2023, 1, 2), type}, {"taken.jpg", localTime(2023, 1, 1), 4}});
    QVERIFY(!ids.empty());
    MaterialInfoListModel model;
    QVERIFY(model.setCurrentCollection(m_library.all()));
    QStringList failures;
    connect(&model, &MaterialInfoListModel::signalRenameFailed, this,
            [&](std::string &oldName, std::string &newName) {
                failures << QString::fromStdString(oldName) + " " + QString::fromStdString(newName);
            });
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    QCOMPARE(model.setData(model.index(0), typed, Qt::EditRole), accepted);
    QCOMPARE(model.data(model.index(0), Qt::DisplayRole).toString(), stored);
    QCOMPARE(QString::fromStdString(m_library.picture(ids[0])->fileName()), stored);
    // The failure signal gives the old name and the full new one with its suffix, "x.jpg
    // taken.jpg" in the last row of the table.
    QCOMPARE(failures, refused ? QStringList{name + " " + typed + ".jpg"} : QStringList());
    // The cell is refreshed even when the rename was refused, so a view shows the stored name
    // again instead of the typed one.
    QCOMPARE(runsWithRole(changed, Qt::DisplayRole), accepted ? (RowRuns{{0, 0}}) : RowRuns());
    // For a rename that went through, the new name must have reached the database too and not just
    // the picture in memory.
    if (accepted && !refused)
        QCOMPARE(m_library.files.value("SELECT file_name FROM materials WHERE rowid = ?", {ids[0]}).toString(),
                 stored);
}

void TestLibraryListModel::checkStates()
{
    const std::vector<int> ids = m_library.load(fivePictures());
    QVERIFY(!ids.empty());
    MaterialInfoListModel model;
    QVERIFY(model.setCurrentCollection(m_library.all()));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy checked(&model, &MaterialInfoListModel::signalChecked);
    QSignalSpy unchecked(&model, &MaterialInfoListModel::signalUnChecked);

    // Check only one row of five.
    QVERIFY(model.setData(model.index(2), 2, Ovrana::CheckOnlyRole));
    QCOMPARE(model.getCheckedIds(), std::vector<int>{ids[2]});
    QCOMPARE(runsWithRole(changed, Qt::CheckStateRole), (RowRuns{{0, 4}}));
    QCOMPARE(checked.count(), 1);
    QCOMPARE(model.data(model.index(2), Qt::CheckStateRole).toInt(), 2);

    // The check box of one row.
    changed.clear();
    QVERIFY(model.setData(model.index(2), 0, Qt::CheckStateRole));
    QCOMPARE(runsWithRole(changed, Qt::CheckStateRole), (RowRuns{{2, 2}}));
    QCOMPARE(unchecked.count(), 1);

    // A group's check box: partial does nothing, the rest reports nothing.
    changed.clear();
    model.setCheckStates(Qt::PartiallyChecked, {ids[0]});
    model.setIdsCheckState(Qt::PartiallyChecked, {ids[0]});
    QVERIFY(changed.isEmpty());
    // Unlike setCheckStates below, this call refreshes the whole list and sends neither summary
    // signal; both counts stay at 1.
    model.setIdsCheckState(Qt::Checked, {ids[0], ids[1]});
    QCOMPARE(model.getCheckedIds(), (std::vector<int>{ids[0], ids[1]}));
    QCOMPARE(runsWithRole(changed, Qt::CheckStateRole), (RowRuns{{0, 4}}));
    QCOMPARE(checked.count(), 1);
    QCOMPARE(unchecked.count(), 1);

    // Through a proxy: only the listed ids, their cells refreshed per run of
    // rows, then the summary signal. Rows 4, 3 and 0 hold ids 0, 1 and 4.
    changed.clear();
    model.setCheckStates(Qt::Checked, {ids[0], ids[1], ids[4]});
    // ids[0] and ids[1] are already checked from the step above, so just ids[4] at row 0 changes
    // and gets a refresh.
    QCOMPARE(runsWithRole(changed, Qt::CheckStateRole), (RowRuns{{0, 0}}));
    QCOMPARE(checked.count(), 2);
    changed.clear();
    model.setCheckStates(Qt::Unchecked, {ids[0], ids[1], ids[4]});
    // Now all three change. Their rows 0, 3 and 4 make two runs, yet signalUnChecked is sent once
    // for the whole call.
    QCOMPARE(runsWithRole(changed, Qt::CheckStateRole), (RowRuns{{0, 0}, {3, 4}}));
    QCOMPARE(unchecked.count(), 2);
    QVERIFY(model.checkedMaterialIds().empty());
}

void TestLibraryListModel::commandRoles_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");

    // One role serves both remarks, and the value picks the signal: 1 for text, 2 for voice.
    QTest::newRow("text remark") << 259 << QVariant(1) << "text";
    QTest::newRow("voice remark") << 259 << QVariant(2) << "audio";
    QTest::newRow("double click") << 260 << QVariant() << "open";
    QTest::newRow("delete") << 261 << QVariant() << "delete";
    QTest::newRow("type icon") << 271 << QVariant(QRect(1, 2, 24, 24)) << "type 1,2";
    QTest::newRow("remark icon") << 272 << QVariant(QRect(5, 6, 24, 24)) << "icon 5,6";
    QTest::newRow("hide tip") << 273 << QVariant() << "hide";
    // With a role that stands for no command, setData still returns true and sends none of the
    // watched signals, so its result says nothing about whether something was done.
    QTest::newRow("no command") << 300 << QVariant(1) << "";
}

void TestLibraryListModel::commandRoles()
{
    QFETCH(int, role);
    QFETCH(QVariant, value);
    QFETCH(QString, expected);

    const std::vector<int> ids = m_library.load(fivePictures());
    QVERIFY(!ids.empty());
    MaterialInfoListModel model;
    QVERIFY(model.setCurrentCollection(m_library.all()));
    QStringList events;
    const auto withId = [&](const QString &what) {
        // "what" is captured by copy because the parameter no longer exists when the signal
        // arrives; events and ids belong to the test function and can be held by reference.
        return [&, what](int id) { events << (id == ids[3] ? what : what + " wrong id"); };
    };
    connect(&model, &MaterialInfoListModel::signalShowTextAnnotation, this, withId("text"));
    connect(&model, &MaterialInfoListModel::signalShowAudioAnnotation, this, withId("audio"));
    connect(&model, &MaterialInfoListModel::signalDBClicked, this, withId("open"));
    connect(&model, &MaterialInfoListModel::signalDeleteClicked, this, withId("delete"));
    connect(&model, &MaterialInfoListModel::signalShowMaterialType, this, [&](int id, QRect rect) {
        events << QString("type %1,%2").arg(rect.x()).arg(rect.y()) + (id == ids[3] ? "" : " wrong id");
    });
    connect(&model, &MaterialInfoListModel::signalIconRectMod, this,
            [&](QRect rect) { events << QString("icon %1,%2").arg(rect.x()).arg(rect.y()); });
    connect(&model, &MaterialInfoListModel::signalHideToolTip, this, [&] { events << "hide"; });

    // Row 1 holds the fourth picture.
    QVERIFY(model.setData(model.index(1), value, role));
    // An exact comparison, so a second signal or one with the wrong id fails as well as a missing
    // one.
    QCOMPARE(events, expected.isEmpty() ? QStringList() : QStringList{expected});
}

void TestLibraryListModel::wholeSessionUnderTheTester()
{
    std::vector<PictureSpec> specs = fivePictures();
    // f.jpg shares 2 May with b.jpg and g.jpg is the newest of all. When they come back, one lands
    // at row 0 and the other further down, so the insertion is not one closed block.
    specs.push_back({"f.jpg", localTime(2023, 5, 2, 18)});
    specs.push_back({"g.jpg", localTime(2024, 2, 2)});
    const std::vector<int> ids = m_library.load(specs);
    QVERIFY(!ids.empty());
    QVERIFY(m_library.takeOut({ids[5], ids[6]}));

    MaterialInfoListModel model;
    // Attached while the model is still empty, so the tester follows every later step, from the
    // first reset on, and turns a broken row count or index into a test failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(model.setCurrentCollection(m_library.all()));
    QSignalSpy added(&model, &MaterialInfoListModel::signalMaterialAdded);

    QVERIFY(m_library.materials->setBatchMaterialFlag({ids[5], ids[6]}, Ovrana::MaterialFlagNormal));
    QVERIFY(m_library.all()->addMaterials({ids[5], ids[6]}));
    QVERIFY(LibraryFixture::waitFor([&] { return model.rowCount() == 7; }));
    QCOMPARE(added.count(), 2);
    QCOMPARE(model.data(model.index(0), Ovrana::MaterialIdRole).toInt(), ids[6]);
    QVERIFY(model.dayKeys().contains(20240202));

    QSignalSpy leaving(&model, &MaterialInfoListModel::signalMaterialAboutToRemove);
    QVERIFY(m_library.takeOut({ids[2]}));
    QCOMPARE(leaving.count(), 1);
    QCOMPARE(model.rowCount(), 6);
    // c.jpg was the only picture of 3 May, so its day key goes with it.
    QVERIFY(!model.dayKeys().contains(20230503));

    QVERIFY(model.setData(model.index(1), "renamed", Qt::EditRole));
    QVERIFY(model.setData(model.index(2), 2, Ovrana::CheckOnlyRole));
    QSignalSpy layout(&model, &QAbstractItemModel::layoutChanged);
    // The order signal is sent by hand without any real reordering; the model must still report
    // exactly one layout change.
    emit m_library.all()->signalMaterialOrderChanged();
    QCOMPARE(layout.count(), 1);
    QVERIFY(m_library.materials->modBatchMaterialColorTag({ids[0]}, Ovrana::ColorTagRed));
    QVERIFY(model.colorTagsInUse().contains(2));
    for (int row = 0; row < model.rowCount(); ++row)
        model.data(model.index(row), Qt::DecorationRole);
    // The thumbnail loads end in refreshes that the tester checks too.
    LibraryFixture::settle();
    Ovrana::Collection *trash = m_library.collections->getTrashCollection();
    QVERIFY(model.setCurrentCollection(trash));
    QCOMPARE(model.rowCount(), int(trash->getMaterialIds().size()));
}

void TestLibraryListModel::missingPicturesAndManager()
{
    const std::vector<int> ids = m_library.load({{"a.jpg", localTime(2023, 1, 3), 4, 2},
                                                 {"b.jpg", localTime(2022, 1, 2), 4, 3},
                                                 {"c.jpg", localTime(2021, 1, 1), 4, 4}});
    QVERIFY(!ids.empty());
    // An id without a picture in the middle of the list.
    ScriptedCollection scripted({ids[0], 999, ids[2]});
    MaterialInfoListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Each call covers one message and fails the test if that message never comes, so at least two
    // lookups of 999 must report it.
    QTest::ignoreMessage(QtDebugMsg, "999 is NULL.");
    QTest::ignoreMessage(QtDebugMsg, "999 is NULL.");
    QVERIFY(model.setCurrentCollection(&scripted));
    QVERIFY(!model.data(model.index(1), Qt::DisplayRole).isValid());
    // Dates and serials stop at the missing picture, colour tags go on.
    QCOMPARE(model.yearKeys(), QVector<int>{2023});
    QCOMPARE(model.colorTagsInUse(), (QVector<int>{2, 4}));

    // Its removal still removes the row, without bookkeeping.
    QSignalSpy leaving(&model, &MaterialInfoListModel::signalMaterialAboutToRemove);
    // The order imitates a real collection: announce, change the list, report the end. The row of
    // 999 can only be looked up while the id is still in the list.
    emit scripted.signalMaterialAboutToBeRemoved(999);
    scripted.ids.erase(scripted.ids.begin() + 1);
    emit scripted.signalEndMaterialRemoved(999);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(leaving.count(), 0);

    // Without the picture manager: nothing to read, insertions end bare,
    // removals do nothing.
    m_library.drop();
    QVERIFY(!model.data(model.index(0), Qt::DisplayRole).isValid());
    QSignalSpy added(&model, &MaterialInfoListModel::signalMaterialAdded);
    // The arguments are the first and last new row. Two ids are left, so the appended one becomes
    // row 2.
    emit scripted.signalMaterialAboutToBeInserted(2, 2);
    scripted.ids.push_back(ids[1]);
    emit scripted.signalEndMaterialInserted(2, 2);
    QCOMPARE(added.count(), 1);
    QCOMPARE(model.rowCount(), 3);
    // The new row is counted and announced, but the 2022 date of b.jpg does not enter the keys,
    // since its picture can no longer be read.
    QCOMPARE(model.yearKeys(), QVector<int>{2023});
    QSignalSpy removing(&model, &QAbstractItemModel::rowsAboutToBeRemoved);
    emit scripted.signalMaterialAboutToBeRemoved(ids[1]);
    QCOMPARE(removing.count(), 0);
}

void TestLibraryListModel::dayKeysMatchLocalDates_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<qint64>("from"); // UTC seconds, a day before a change
    // Summer time starting and ending, a half-hour offset, a skipped day.
    QTest::newRow("Berlin spring") << QByteArray("Europe/Berlin") << qint64(1711843200 - 86400);
    QTest::newRow("Berlin autumn") << QByteArray("Europe/Berlin") << qint64(1729987200 - 86400);
    QTest::newRow("St Johns") << QByteArray("America/St_Johns") << qint64(1710054000 - 86400);
    // Samoa left out 30 December 2011 when it moved across the date line, so the keys have to jump
    // from 20111229 to 20111231.
    QTest::newRow("Apia skips a day") << QByteArray("Pacific/Apia") << qint64(1325239200 - 86400);
    // Starts exactly at local midnight of 1 January 2024 and has no clock change: the plain case
    // beside the others.
    QTest::newRow("Shanghai") << QByteArray("Asia/Shanghai") << qint64(1704038400);
}

void TestLibraryListModel::dayKeysMatchLocalDates()
{
    QFETCH(QByteArray, zone);
    QFETCH(qint64, from);
    const QByteArray before = qgetenv("TZ");
    qputenv("TZ", zone);
    // The C library has to be told to read TZ again; setting the variable alone need not affect
    // later local time conversions.
    tzset();
    // Every 7 minutes over three days, and the no-date value.
    for (qint64 t = from; t < from + 3 * 86400; t += 420) {
        // The expected key takes the longer way through a full date and time, and shootDayKey must
        // agree with it at each of the 618 samples.
        const int expected = Ovrana::dateKeyAt(Ovrana::shootDateTime(t).date(), Ovrana::DateFilterDay);
        QCOMPARE(Ovrana::shootDayKey(t), expected);
    }
    // The no-date value gives the same key in each of the zones tested, so undated pictures stay
    // together under one day.
    QCOMPARE(Ovrana::shootDayKey(Ovrana::UnknownShootTime), 21060101);
    qputenv("TZ", before);
    tzset();
}

int main(int argc, char *argv[])
{
    // Built before runLibraryTest is entered, so the members of the test must not depend on
    // anything which that function sets up.
    TestLibraryListModel test;
    return runLibraryTest(argc, argv, &test);
}

#include "tst_library_list_model.moc"
