// The library tab's renaming, colour-tag and size commands over a fixture
// library: batch names, refusals and clashes, colour tags set and cleared,
// and the size of the library files.
#include "../../model/materialInfoListModel/LibraryModelFixture.h"

#include "app/model/materialInfoListModel/MaterialInfoListModel.h"
#include "app/ui/materialsMgmt/MaterialLibInfoDlg.h"
#include "app/ui/materialsMgmt/MaterialsMgmt.h"
#include "app/ui/materialsMgmt/RenameDialog.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/MgmtTabPreview.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CLineEdit.h"
#include "platform/tesselcontrol/CSpecialDialogWithBottom.h"
#include "app/ui/materialsMgmt/viewWidget/MaterialListView.h"
#include "app/ui/materialsMgmt/viewWidget/ScrollAreaItemWgt.h"
#include "app/ui/materialsMgmt/viewWidget/ViewWidget.h"
#include "platform/tesselcontrol/CScrollArea.h"
#include "platform/tesselcontrol/CNomalMessage.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/settings/UIRecord.h"

#include <QDateTime>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

#include <memory>

using Ovrana::MaterialsMgmt;

namespace {

// Looks a key up in the translation context of the tab's class, so that expected strings come from
// the installed translator. With no translation loaded, translate hands back the key itself.
QString text(const char *key)
{
    return QCoreApplication::translate("Ovrana::MaterialsMgmt", key);
}

} // namespace

// Each test loads its pictures into m_library first and calls buildTab second, because buildTab
// points the settings at the folder of the loaded library. Both objects last for one data row;
// only the translator is shared by the whole run.
class LibraryRenameTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void batchRename_data();
    void batchRename();
    void batchRenameClash();
    void renameSelection_data();
    void renameSelection();
    void renameInFarGroup_data();
    void renameInFarGroup();
    void renameDialog_data();
    void renameDialog();
    void libraryInfo_data();
    void libraryInfo();
    void colorTags_data();
    void colorTags();
    void librarySize_data();
    void librarySize();

private:
    bool buildTab();
    // Reads the tip from the widgets themselves: among the direct children of the tab, the last
    // one in child order counts. An empty string means that no tip exists.
    QString lastTipText() const
    {
        const auto tips = m_tab->findChildren<TesselControl::CNomalMessage *>(QString(), Qt::FindDirectChildrenOnly);
        return tips.isEmpty() ? QString() : tips.last()->msgText();
    }
    QStringList storedNames(const std::vector<int> &ids);

    LibraryModelFixture m_library;
    // Declared after m_library, so that it is also destroyed before it if cleanup has not already
    // reset it.
    std::unique_ptr<MaterialsMgmt> m_tab;
    // A member because installTranslator takes no ownership: the translator has to live as long as
    // the tests look up strings.
    QTranslator m_english;
};

// Qt Test runs this once, before the first test. If the translation file cannot be loaded the
// check fails and no test function runs, so an unset KORVESSA_BIN_DIR stops the run here.
void LibraryRenameTest::initTestCase()
{
    QVERIFY(m_english.load(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations/Editor_en.qm")));
    QCoreApplication::installTranslator(&m_english);
}

// Runs after every data row, also after a failed one, so tests may return early without tidying
// up. The order matters: the tab goes first, then the fixture settles, and only then is the
// library under it dropped.
void LibraryRenameTest::cleanup()
{
    m_tab.reset();
    LibraryFixture::settle();
    m_library.drop();
}

// Returns true once the tab has finished its set-up and shows at least one picture. With an empty
// library the second wait runs its full 5 seconds and the result is false, so a caller that
// expects no pictures has to check isInitFinished itself.
bool LibraryRenameTest::buildTab()
{
    // Folder and collection are stored before the tab is constructed, so that it finds them in
    // place from its first read on.
    Ovrana::LocationsSetting().setManagePath(m_library.files.folder());
    Ovrana::UIRecord record;
    record.setCollection(1, QString());
    record.setCollectionId(-2);
    m_tab = std::make_unique<MaterialsMgmt>();
    m_tab->initUi();
    m_tab->initPanels();
    m_tab->resize(1296, 865);
    m_tab->show();
    // The picture count is polled only after set-up has finished. The waits have separate limits,
    // 10 and 5 seconds, so a failing call can take up to 15 seconds.
    return QTest::qWaitFor([this] { return m_tab->isInitFinished(); }, 10000)
           && QTest::qWaitFor([this] { return m_tab->materialView()->materialCount() > 0; }, 5000);
}

// Asks the database rather than the model, with one query per id. The names come back in the order
// of the ids passed in, which lets callers compare them with a list in view order.
QStringList LibraryRenameTest::storedNames(const std::vector<int> &ids)
{
    QStringList names;
    for (int id : ids)
        names.append(m_library.files.value(QStringLiteral("SELECT file_name FROM materials WHERE rowid = ?"), {id})
                         .toString());
    return names;
}

// The length of the start text sets the least number of digits: "007" counts 007, 008, 009, while
// "9" goes on to 10 and 11. The suffix of each picture is kept whole, including the double one in
// ".thm.jpg".
void LibraryRenameTest::batchRename_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("names"); // newest first, as the view shows them; empty: refused

    QTest::newRow("prefix and start") << "Site" << "007"
                                      << QStringList{"Site007.jpg", "Site008.thm.jpg", "Site009.is2"};
    // An empty start is accepted and counts as if "001" had been typed.
    QTest::newRow("empty start") << "Site" << "" << QStringList{"Site001.jpg", "Site002.thm.jpg", "Site003.is2"};
    QTest::newRow("narrow start grows") << "P " << "9" << QStringList{"P 9.jpg", "P 10.thm.jpg", "P 11.is2"};
    QTest::newRow("no prefix") << "" << "01" << QStringList{"01.jpg", "02.thm.jpg", "03.is2"};
    QTest::newRow("slash in prefix") << "a/b" << "1" << QStringList();
    // The prefix of 62 characters and the three digits make 65 before any suffix is added.
    QTest::newRow("prefix too long") << QString(62, 'x') << "100" << QStringList();
    QTest::newRow("letters in start") << "Site" << "x1" << QStringList();
    QTest::newRow("signed start") << "Site" << "-1" << QStringList();
}

// One body serves both kinds of row: an empty list of names stands for a refusal, which must show
// a tip and leave the stored names alone. Otherwise the new names are checked in memory, in the
// database and in the name lookup.
void LibraryRenameTest::batchRename()
{
    QFETCH(QString, prefix);
    QFETCH(QString, start);
    QFETCH(QStringList, names);
    // Types 4 (plain), 2 (camera, ".thm.jpg") and 3 (offline container).
    const std::vector<int> ids = m_library.load({PictureSpec("c.jpg", localTime(2024, 5, 3), 4),
                                                 PictureSpec("b.thm.jpg", localTime(2024, 5, 2), 2),
                                                 PictureSpec("a.is2", localTime(2024, 5, 1), 3),
                                                 PictureSpec("left.jpg", localTime(2024, 5, 4), 4)});
    QCOMPARE(ids.size(), std::size_t(4));
    QVERIFY(buildTab());
    // The first three ids run from 3 May back to 1 May, so they are already in the newest-first
    // order in which numbers are given out. The picture left out is the newest of all, which shows
    // that unchecked pictures use up no number.
    const std::vector<int> checked(ids.begin(), ids.begin() + 3);
    const QStringList before = storedNames(ids);
    // Taken before the rename, to show later that only the name changes and the path of the file
    // does not.
    const std::string pathBefore = m_library.picture(ids[1])->getFileDir();
    m_tab->listModel()->setCheckStates(Qt::Checked, checked);

    QCOMPARE(m_tab->applyBatchRename(prefix, start), !names.isEmpty());
    if (names.isEmpty()) {
        QCOMPARE(lastTipText(), text("RenameFailedjTPJxaxxtS"));
        QCOMPARE(storedNames(ids), before);
        return;
    }
    // The names held by the loaded pictures are compared apart from the stored ones, since a
    // rename has to reach both.
    QStringList shown;
    for (int id : checked)
        shown.append(QString::fromStdString(m_library.picture(id)->fileName()));
    QCOMPARE(shown, names);
    QCOMPARE(storedNames(checked), names);
    // Unchecked pictures and the files themselves stay as they were.
    QCOMPARE(storedNames({ids[3]}), QStringList{"left.jpg"});
    QCOMPARE(m_library.picture(ids[1])->getFileDir(), pathBefore);
    // The name table knows the new names.
    QCOMPARE(m_library.materials->findIdByName(names.first().toStdString()), ids[0]);
    // The old name has to be released as well, or it would go on blocking other pictures.
    QVERIFY(!m_library.materials->isNameUsed("c.jpg"));
}

// Runs three renames on the same library, each starting from the names the one before left behind,
// so the steps cannot be reordered.
void LibraryRenameTest::batchRenameClash()
{
    const std::vector<int> ids = m_library.load({PictureSpec("x.jpg", localTime(2024, 5, 3)),
                                                 PictureSpec("y.jpg", localTime(2024, 5, 2)),
                                                 PictureSpec("Site002.jpg", localTime(2024, 5, 1))});
    QCOMPARE(ids.size(), std::size_t(3));
    QVERIFY(buildTab());
    m_tab->listModel()->setCheckStates(Qt::Checked, {ids[0], ids[1]});
    // An unchecked picture holds the second name: that one is made unique.
    QVERIFY(m_tab->applyBatchRename("Site", "001"));
    // The first picture gets Site001.jpg. The second would get Site002.jpg, which the unchecked
    // third picture holds, so " (2)" goes in before the suffix and the third keeps its name.
    QCOMPARE(storedNames(ids), (QStringList{"Site001.jpg", "Site002 (2).jpg", "Site002.jpg"}));
    // The same rename again finds the names free: they are the pictures' own.
    QVERIFY(m_tab->applyBatchRename("Site", "001"));
    QCOMPARE(storedNames(ids), (QStringList{"Site001.jpg", "Site002 (2).jpg", "Site002.jpg"}));
    // Shifted by one, the first takes the name the second gives up.
    m_tab->listModel()->setCheckStates(Qt::Checked, {ids[0]});
    // setCheckStates is given only the ids to change, so the second picture, still checked from
    // before, has to be unchecked explicitly.
    m_tab->listModel()->setCheckStates(Qt::Unchecked, {ids[1]});
    // With a single picture checked, the start "003" gives Site003.jpg to that one, and the other
    // two keep their names.
    QVERIFY(m_tab->applyBatchRename("Site", "003"));
    QCOMPARE(storedNames(ids), (QStringList{"Site003.jpg", "Site002 (2).jpg", "Site002.jpg"}));
}

void LibraryRenameTest::renameSelection_data()
{
    QTest::addColumn<QString>("place"); // "picture", "all pictures", "user collection"

    QTest::newRow("a checked picture") << "picture";
    QTest::newRow("all pictures, nothing checked") << "all pictures";
    QTest::newRow("user collection, nothing checked") << "user collection";
}

// The same command is called in three situations and must choose its target from what is checked
// and which collection is current. The test looks at which editor opens and renames nothing.
void LibraryRenameTest::renameSelection()
{
    QFETCH(QString, place);
    const std::vector<int> ids = m_library.load({PictureSpec("c.jpg", localTime(2024, 5, 3)),
                                                 PictureSpec("b.jpg", localTime(2024, 5, 2))});
    QCOMPARE(ids.size(), std::size_t(2));
    int collectionId = 0;
    // Added before the tab is built, so that the collection column has the entry when it is first
    // shown.
    QVERIFY(m_library.collections->addCustomCollection(&collectionId, "Trip"));
    QVERIFY(buildTab());
    auto *list = m_tab->collectionColumn()->findChild<QListView *>(QStringLiteral("listView"));
    if (place == "picture") {
        m_tab->listModel()->setCheckStates(Qt::Checked, {ids[1]});
    } else if (place == "user collection") {
        // Row 0 is taken to be the added collection; the name check after the click confirms it.
        const QModelIndex trip = list->model()->index(0, list->modelColumn());
        // The click goes to the viewport because visualRect gives viewport coordinates and item
        // views take their mouse events there.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(trip).center());
        QVERIFY(m_tab->collectionColumn()->currentCollection());
        QCOMPARE(m_tab->collectionColumn()->currentCollection()->getName(), std::string("Trip"));
    }
    // Emptied right before the command, so that dialogs logged earlier do not count.
    TesselControl::clearModalLog();
    m_tab->renameSelection();

    // Each place opens its own editor, and only that one.
    const auto editorIn = [](QWidget *widget) {
        // An item view puts its in-place editor directly into its viewport, which Qt names
        // "qt_scrollarea_viewport". Checking the parent's name leaves out line edits that belong
        // to the widget for good, such as those nested in other controls.
        for (QLineEdit *edit : widget->findChildren<QLineEdit *>()) {
            if (edit->isVisible() && edit->parentWidget() && edit->parentWidget()->objectName() == "qt_scrollarea_viewport")
                return true;
        }
        return false;
    };
    QCOMPARE(editorIn(m_tab->materialView()), place == "picture");
    QCOMPARE(editorIn(m_tab->collectionColumn()), place == "user collection");
    QStringList dialogs;
    for (const TesselControl::ModalLogEntry &entry : TesselControl::modalLog())
        dialogs.append(entry.className);
    // The whole list is compared, so a second dialog, or one in the wrong place, fails the test
    // too.
    QCOMPARE(dialogs, place == "all pictures" ? QStringList{"Ovrana::AllCollectionRename"} : QStringList());
}

void LibraryRenameTest::renameInFarGroup_data()
{
    QTest::addColumn<bool>("folded");

    QTest::newRow("far group") << false;
    QTest::newRow("far group, folded") << true;
}

// Renames a picture whose group has no list view yet. The command has to get the view bound, the
// group unfolded and the picture scrolled into sight before an editor can be used there.
void LibraryRenameTest::renameInFarGroup()
{
    QFETCH(bool, folded);
    // 30 day groups, newest first: the first day's group lies far below the
    // visible part and waits without list view.
    std::vector<PictureSpec> specs;
    for (int day = 1; day <= 30; ++day) {
        // Two pictures a day make 60 in all. They are added from the oldest day on, so ids[0] is
        // d1h8.jpg and ids[1] is d1h9.jpg, both in the group shown last.
        for (int hour = 8; hour < 10; ++hour)
            specs.emplace_back(QString("d%1h%2.jpg").arg(day).arg(hour), localTime(2024, 4, day, hour));
    }
    const std::vector<int> ids = m_library.load(specs);
    QCOMPARE(ids.size(), specs.size());
    QVERIFY(buildTab());
    Ovrana::ViewWidget *view = m_tab->materialView();
    QTRY_COMPARE(view->groupWidgets().size(), 30);
    Ovrana::ScrollAreaItemWgt *far = view->groupWidgets().last();
    QCOMPARE(far->titleText(), QString("2024/04/01"));
    QTRY_VERIFY(view->groupWidgets().first()->isListViewBound());
    // Makes sure the test starts from the hard case: if the far group were bound already, the
    // rename would prove nothing about binding it.
    QVERIFY(!far->isListViewBound());
    if (folded)
        far->setFoldButtonChecked(false);

    // The second picture of the first day, by the Rename command.
    m_tab->listModel()->setCheckStates(Qt::Checked, {ids[1]});
    m_tab->executeFileCommand(26);

    // Its editor opens on that picture, unfolded and scrolled into view.
    QLineEdit *editor = nullptr;
    // The assignment sits inside the retried condition, so the lookup is repeated until an editor
    // exists and the pointer is set once the check passes.
    QTRY_VERIFY((editor = view->findChild<QLineEdit *>()) != nullptr);
    QVERIFY(far->listView()->isAncestorOf(editor));
    QTRY_VERIFY(editor->isVisible());
    // The editor offers the name without its suffix. The suffix comes back on confirming, so
    // typing "Dawn" stores "Dawn.jpg".
    QCOMPARE(editor->text(), QString("d1h9"));
    QWidget *shown = view->scrollArea()->viewport();
    // The editor's rectangle is mapped into the viewport of the outer scroll area and must fit in
    // it completely; partly visible is not enough. It is retried to give the scrolling time to
    // finish.
    QTRY_VERIFY(shown->rect().contains(QRect(editor->mapTo(shown, QPoint(0, 0)), editor->size())));

    // Typed and confirmed, the picture has its new name.
    editor->setText("Dawn");
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(storedNames({ids[1]}), QStringList{"Dawn.jpg"});
    // The other picture of the same group keeps its name, so the editor belonged to the right row.
    QCOMPARE(storedNames({ids[0]}), QStringList{"d1h8.jpg"});
}

void LibraryRenameTest::renameDialog_data()
{
    QTest::addColumn<int>("checked");
    QTest::addColumn<QString>("answer"); // confirm, cancel, close
    QTest::addColumn<bool>("dialogShown");
    QTest::addColumn<QStringList>("names");

    const QStringList unchanged{"c.jpg", "b.jpg", "a.jpg"};
    QTest::newRow("confirmed") << 3 << "confirm" << true << QStringList{"Site007.jpg", "Site008.jpg", "Site009.jpg"};
    QTest::newRow("cancelled") << 3 << "cancel" << true << unchanged;
    QTest::newRow("closed") << 3 << "close" << true << unchanged;
    // A single checked picture is renamed in place without a dialog, so the answer in this row is
    // never used.
    QTest::newRow("one checked: in place") << 1 << "confirm" << false << unchanged;
}

// Drives the dialog from a handler that fills in the form and clicks one of its three buttons. The
// fields are filled for every answer, so the cancelled and closed rows also show that typed text
// is dropped.
void LibraryRenameTest::renameDialog()
{
    QFETCH(int, checked);
    QFETCH(QString, answer);
    QFETCH(bool, dialogShown);
    QFETCH(QStringList, names);
    const std::vector<int> ids = m_library.load({PictureSpec("c.jpg", localTime(2024, 5, 3)),
                                                 PictureSpec("b.jpg", localTime(2024, 5, 2)),
                                                 PictureSpec("a.jpg", localTime(2024, 5, 1))});
    QCOMPARE(ids.size(), std::size_t(3));
    QVERIFY(buildTab());
    m_tab->listModel()->setCheckStates(Qt::Checked, std::vector<int>(ids.begin(), ids.begin() + checked));
    QStringList titles;
    // Has to be set before the command, because the dialog is opened and answered while the
    // command runs. Dialogs that do not hold a RenameDialog are passed over.
    TesselControl::setSuppressedModalHandler([&](QDialog *dialog) {
        auto *host = qobject_cast<TesselControl::CSpecialDialogWithBottom *>(dialog);
        auto *form = host ? host->findChild<Ovrana::RenameDialog *>() : nullptr;
        if (!form)
            return;
        // The titles also count the dialogs: the size of the list tells below whether one
        // appeared.
        titles.append(host->Title());
        form->FactoryLineEdit->setText("Site");
        form->NumLineEdit->setText("007");
        if (answer == "confirm")
            host->GetConfirmBtn()->click();
        else if (answer == "cancel")
            host->GetCancelBtn()->click();
        else
            host->GetCloseBtn()->click();
    });
    // The slot is called by name through the meta-object. Tab and test share a thread, so the call
    // is direct and the dialog has been dealt with when it returns.
    QMetaObject::invokeMethod(m_tab.get(), "onRenameChoose");
    // The handler refers to local variables of this test, so it must be removed before they go out
    // of scope.
    TesselControl::setSuppressedModalHandler({});

    QCOMPARE(titles.size(), dialogShown ? 1 : 0);
    if (dialogShown)
        QCOMPARE(titles.first(), QCoreApplication::translate("Ovrana::RenameDialog", "RenamingOfMaterialmcbOQrSfnJ"));
    QCOMPARE(storedNames(ids), names);
}

void LibraryRenameTest::libraryInfo_data()
{
    QTest::addColumn<int>("pictures");
    QTest::addColumn<bool>("timesStored");

    QTest::newRow("two pictures, times stored") << 2 << true;
    QTest::newRow("empty library, times never stored") << 0 << false;
}

// Reads the dialog's texts while it is open and compares them afterwards. Stored times must appear
// unchanged; without stored times both fields must show the current time.
void LibraryRenameTest::libraryInfo()
{
    QFETCH(int, pictures);
    QFETCH(bool, timesStored);
    std::vector<PictureSpec> specs;
    for (int i = 0; i < pictures; ++i)
        specs.emplace_back(QStringLiteral("p%1.jpg").arg(i), localTime(2024, 5, 1 + i));
    m_library.load(specs);
    QVERIFY(m_library.materials);
    if (timesStored) {
        Ovrana::UIRecord record;
        record.setMaterialLibCreateTime("2023/01/02 03:04:05");
        record.setMaterialLibModifyTime("2024/06/07 08:09:10");
    } else {
        // The settings object lives only in this block: its destructor writes the removals to the
        // file before the tab is built.
        QSettings file(Ovrana::BaseRecord::filePath(), QSettings::IniFormat);
        const QStringList keys = file.allKeys();
        for (const QString &key : keys) {
            // allKeys returns keys with their group in front, so matching the end finds them in
            // whichever group they are kept.
            if (key.endsWith("/UIMaterialLibCreateTime") || key.endsWith("/UIMaterialLibModifyTime"))
                file.remove(key);
        }
    }
    // An empty library shows no pictures to wait for.
    QVERIFY(buildTab() || pictures == 0);
    // buildTab returns false for an empty library even when all went well, so this check is what
    // catches a tab that never finished its set-up.
    QVERIFY(m_tab && m_tab->isInitFinished());
    QStringList shown;
    QSize size;
    TesselControl::setSuppressedModalHandler([&](QDialog *dialog) {
        auto *info = qobject_cast<Ovrana::MaterialLibInfoDlg *>(dialog);
        if (!info)
            return;
        size = info->size();
        // The order matters below: title, creation time, change time, limit and number of pictures
        // are read back as entries 0 to 4.
        shown << info->Title() << info->CreateTime->text() << info->ModifyTime->text() << info->LibLimit->text()
              << info->CurNum->text();
        info->GetConfirmBtn()->click();
    });
    // The moments before and after the call enclose the time the dialog may show. The format is
    // zero-padded and runs from year to second, so comparing the texts compares the times; equal
    // seconds are allowed.
    const QString before = QDateTime::currentDateTime().toString("yyyy/MM/dd hh:mm:ss");
    QMetaObject::invokeMethod(m_tab.get(), "onBaseInfoCheck");
    const QString after = QDateTime::currentDateTime().toString("yyyy/MM/dd hh:mm:ss");
    TesselControl::setSuppressedModalHandler({});

    // Five texts mean that the handler met the dialog exactly once; with none the list would be
    // empty and the entries below could not be read.
    QCOMPARE(shown.size(), 5);
    QCOMPARE(size, QSize(332, 202));
    const QString unit = text("Zhang");
    QCOMPARE(shown.at(3), "10240" + unit);
    QCOMPARE(shown.at(4), QString::number(pictures) + unit);
    if (timesStored) {
        QCOMPARE(shown.mid(1, 2), (QStringList{"2023/01/02 03:04:05", "2024/06/07 08:09:10"}));
    } else {
        // Never stored: the moment of opening, for both.
        QVERIFY(shown.at(1) >= before && shown.at(1) <= after);
        QVERIFY(shown.at(2) >= before && shown.at(2) <= after);
    }
}

// The pictures start with tags 1, 2 and 3, so each target tag is already held by one of them and
// only two change. Clearing ends in the same state as choosing tag 1, but goes through another
// call.
void LibraryRenameTest::colorTags_data()
{
    QTest::addColumn<int>("tag"); // 0: clear
    QTest::addColumn<QList<int>>("after");
    QTest::addColumn<int>("changes");

    // Pictures tagged none, red, yellow; all three checked.
    QTest::newRow("red") << 2 << QList<int>{2, 2, 2} << 2;
    QTest::newRow("none") << 1 << QList<int>{1, 1, 1} << 2;
    QTest::newRow("clear") << 0 << QList<int>{1, 1, 1} << 2;
}

void LibraryRenameTest::colorTags()
{
    QFETCH(int, tag);
    QFETCH(QList<int>, after);
    QFETCH(int, changes);
    const std::vector<int> ids = m_library.load({PictureSpec("a.jpg", localTime(2024, 5, 3), 4, 1),
                                                 PictureSpec("b.jpg", localTime(2024, 5, 2), 4, 2),
                                                 PictureSpec("c.jpg", localTime(2024, 5, 1), 4, 3)});
    QCOMPARE(ids.size(), std::size_t(3));
    QVERIFY(buildTab());
    m_tab->listModel()->setCheckStates(Qt::Checked, ids);
    int changed = 0;
    // Connected only after the tab is built, so that signals sent during loading are not counted.
    for (int id : ids)
        connect(m_library.picture(id), &Ovrana::Material::signalColorTagChanged, this, [&changed] { ++changed; });

    if (tag == 0)
        m_tab->clearColorTag();
    else
        QVERIFY(QMetaObject::invokeMethod(m_tab.get(), "onColorTagClicked", Q_ARG(Ovrana::ColorTag, Ovrana::ColorTag(tag))));
    // The pictures in memory must carry the new tag as soon as the command returns, so they are
    // compared without waiting.
    QList<int> tags;
    for (int id : ids)
        tags.append(int(m_library.picture(id)->getColorTag()));
    QCOMPARE(tags, after);
    // A picture that has the tag already is left alone.
    QCOMPARE(changed, changes);
    // The database is polled instead of read once, which allows for a write that lands after the
    // command has returned.
    QVERIFY(LibraryFixture::waitFor([&] {
        QList<int> stored;
        for (const QVariant &value : m_library.files.column(QStringLiteral("SELECT color FROM materials ORDER BY rowid")))
            stored.append(value.toInt());
        return stored == after;
    }));
}

void LibraryRenameTest::librarySize_data()
{
    QTest::addColumn<bool>("reference");
    QTest::newRow("library pictures") << false;
    QTest::newRow("reference pictures") << true;
}

// Reference pictures must add nothing to the size, while library pictures count with the size of
// their files on disk.
void LibraryRenameTest::librarySize()
{
    QFETCH(bool, reference);
    const std::vector<int> ids = m_library.load({PictureSpec("a.jpg", localTime(2024, 5, 3), 4, 1, 4, {}, reference),
                                                 PictureSpec("b.jpg", localTime(2024, 5, 2), 4, 1, 4, {}, reference),
                                                 PictureSpec("gone.jpg", localTime(2024, 5, 1), 4, 1, 4, {}, reference)});
    QCOMPARE(ids.size(), std::size_t(3));
    // A file that is gone counts nothing.
    QVERIFY(QFile::remove(QString::fromStdString(m_library.picture(ids[2])->getFileDir())));
    QVERIFY(buildTab());
    // Stays 0 for reference pictures; otherwise it is the sum of the two files still there.
    qint64 expected = 0;
    if (!reference) {
        for (int id : {ids[0], ids[1]})
            expected += QFileInfo(QString::fromStdString(m_library.picture(id)->getFileDir())).size();
        // Guards against a hollow match: with empty or unreadable files both sides would be 0 and
        // the comparison would pass.
        QVERIFY(expected > 0);
    }
    QCOMPARE(m_tab->materialLibrarySize(), expected);
}

// The test object lives on the stack of main and so outlasts the run; the result of the runner
// becomes the exit code.
int main(int argc, char *argv[])
{
    LibraryRenameTest test;
    return runLibraryTest(argc, argv, &test);
}

#include "tst_library_rename.moc"
