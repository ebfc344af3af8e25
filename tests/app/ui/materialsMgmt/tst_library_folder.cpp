// The library folder seen from the library tab: a new library made in the
// new-library dialog with the example offer taken or declined, the library
// folder renamed with pictures in the library, the trash and registered
// where they lie, and the library path changed in the preferences.
#include "../../model/materialInfoListModel/LibraryModelFixture.h"

#include "app/ui/materialsMgmt/CreateMaterialLibDlg.h"
#include "app/ui/materialsMgmt/ExamplePicDownloadDlg.h"
#include "app/ui/materialsMgmt/MaterialsMgmt.h"
#include "app/ui/materialsMgmt/MgmtToolBar.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/AllCollectionRename.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/MgmtTabPreview.h"
#include "platform/tesselcontrol/CCheckBox.h"
#include "platform/tesselcontrol/CLineEdit.h"
#include "platform/tesselcontrol/CPathFrame.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "platform/win/WinDiskSpace.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/settings/UIRecord.h"

#include <QFrame>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

#include <map>
#include <memory>

using namespace Ovrana;

namespace {

// Used to parse the times stored in UIRecord. MM is the month and mm the minute.
constexpr char TimeFormat[] = "yyyy/MM/dd hh:mm:ss";

// This test's program lies in a folder of its own, so its example folder is
// its own too.
QString exampleFolder()
{
    // The name is joined on without a separator, so applicationFolder has to end with one.
    return LocationsSetting::applicationFolder() + QStringLiteral("ExamplePic");
}

QStringList builtExamples()
{
    // Sorted without regard to case, the same way newLibrary lists the library folder, so that the
    // two lists can be compared directly.
    return QDir(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/ExamplePic"))
        .entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
}

bool fillExampleFolder()
{
    const QString built = qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/ExamplePic/");
    // QFile::copy doesn't overwrite, so files left from an earlier run would make the copying
    // below fail.
    QDir(exampleFolder()).removeRecursively();
    if (!QDir().mkpath(exampleFolder()))
        return false;
    for (const QString &name : builtExamples()) {
        if (!QFile::copy(built + name, exampleFolder() + QLatin1Char('/') + name))
            return false;
    }
    return true;
}

// The name part of the all-pictures entry, before its count.
QString allEntryName(const MaterialsMgmt &tab)
{
    const QString text = tab.collectionColumn()->allCollectionText();
    // "Site A (1/10240)" gives "Site A"; brackets inside the name itself would stay.
    return text.left(text.lastIndexOf(QLatin1Char('('))).trimmed();
}

} // namespace

class LibraryFolderTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void newLibrary_data();
    void newLibrary();
    void folderRenamed();
    void preferencesPath_data();
    void preferencesPath();

private:
    // The tab is built but not shown, which is why the tests ask isHidden for its parts: isVisible
    // would be false for all of them. False is returned when loading takes over 10 seconds.
    bool startTab(MaterialsMgmt &tab)
    {
        tab.initUi();
        tab.initPanels();
        return QTest::qWaitFor([&tab] { return tab.isInitFinished(); }, 10000);
    }

    LibraryModelFixture m_library;
};

void LibraryFolderTest::init()
{
    // The stored collection choice outlives a tab, so every row starts from the same one.
    UIRecord record;
    record.setCollection(1, QString());
    record.setCollectionId(-2);
    // Always reports 2^40 bytes free, so the real disk has no say in the result. The cast keeps
    // the shift from overflowing an int.
    winplatform::setFreeBytesAnswerForTests([](const QString &, quint64 *free) {
        *free = quint64(1) << 40;
        return true;
    });
    TesselControl::clearModalLog();
}

void LibraryFolderTest::cleanup()
{
    // The handlers in these tests refer to local variables that are gone by now, so the handler
    // must not stay installed.
    TesselControl::setSuppressedModalHandler({});
    winplatform::setFreeBytesAnswerForTests({});
    // The example folder lies beside the program and would otherwise be found by the next test.
    QDir(exampleFolder()).removeRecursively();
    LibraryFixture::settle();
    m_library.drop();
}

void LibraryFolderTest::newLibrary_data()
{
    QTest::addColumn<bool>("download");
    QTest::newRow("examples downloaded") << true;
    QTest::newRow("examples declined") << false;
}

void LibraryFolderTest::newLibrary()
{
    QFETCH(bool, download);
    // An empty list of ids is what loading no pictures gives, so the manager is checked as well to
    // see that the load worked.
    QVERIFY(m_library.load({}).empty() && m_library.materials);
    QVERIFY(fillExampleFolder());
    // The empty path is what makes the tab open the new-library dialog.
    LocationsSetting().setManagePath(QString());
    // Declared before the tab, so it is removed only after the tab is gone.
    QTemporaryDir parent;
    QVERIFY(parent.isValid());

    MaterialsMgmt tab;
    QVERIFY(startTab(tab));
    // No library yet: the dialog is open and the tool bar hidden.
    QTRY_VERIFY(tab.findChild<CreateMaterialLibDlg *>());
    QCOMPARE(tab.findChildren<CreateMaterialLibDlg *>().size(), 1);
    CreateMaterialLibDlg *dialog = tab.findChild<CreateMaterialLibDlg *>();
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);
    QVERIFY(tab.toolBar()->isHidden());
    QVERIFY(tab.ToolBarDividerFrame->isHidden());

    int offers = 0;
    // Answers the example offer and counts it; other dialogs pass unanswered. It is set only after
    // the new-library dialog is open.
    TesselControl::setSuppressedModalHandler([&](QDialog *shown) {
        auto *offer = qobject_cast<ExamplePicDownloadDlg *>(shown);
        if (!offer)
            return;
        ++offers;
        (download ? offer->GetConfirmBtn() : offer->GetCancelBtn())->click();
    });
    // Set up before the confirm click, since the import can begin during it.
    QSignalSpy imported(&tab, &MaterialsMgmt::signalMaterialUpdated);
    QTest::keyClicks(dialog->ui.NameEdit, "Site A");
    dialog->ui.PathEdit->SetDirectory(parent.path());
    dialog->GetConfirmBtn()->click();

    const QString library = parent.path() + QStringLiteral("/Site A");
    // The offer was made and answered within the click, and just once.
    QCOMPARE(offers, 1);
    QCOMPARE(LocationsSetting().managePath(), library);
    QVERIFY(QFileInfo(library).isDir());
    {
        UIRecord record;
        const QString created = record.materialLibCreateTime();
        // For a new library both times are the same string, not merely close to each other.
        QCOMPARE(record.materialLibModifyTime(), created);
        QVERIFY(QDateTime::fromString(created, TimeFormat).isValid());
        // The minute of slack covers a slow run; qAbs accepts a difference in either direction.
        QVERIFY(qAbs(QDateTime::fromString(created, TimeFormat).secsTo(QDateTime::currentDateTime())) < 60);
    }
    QVERIFY(!tab.toolBar()->isHidden());
    QVERIFY(!tab.ToolBarDividerFrame->isHidden());
    QTRY_VERIFY(!tab.findChild<CreateMaterialLibDlg *>());

    if (download) {
        // The signal may already have come, in which case waiting for another would time out.
        QVERIFY(imported.count() == 1 || imported.wait(10000));
        LibraryFixture::settle();
        // All 12 examples are registered, and the folder check below shows that their files were
        // copied into the library too.
        QCOMPARE(m_library.all()->getMaterialCount(), 12);
        QCOMPARE(QDir(library).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase), builtExamples());
        QTRY_COMPARE(tab.previewTabWidget->currentIndex(), 0);
    } else {
        LibraryFixture::settle();
        QCOMPARE(m_library.all()->getMaterialCount(), 0);
        // Declining leaves the new folder completely empty, with no subfolders either.
        QCOMPARE(QDir(library).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(tab.previewTabWidget->currentIndex(), 2);
        QCOMPARE(tab.SelectAllCheckBox->checkState(), Qt::Unchecked);
    }
    QCOMPARE(allEntryName(tab), QStringLiteral("Site A"));
}

void LibraryFolderTest::folderRenamed()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString oldFolder = root.path() + QStringLiteral("/Library");
    const QString newFolder = root.path() + QStringLiteral("/Site B");
    LibraryFixture &files = m_library.files;
    // The rows need flags and places of their own, so the database is emptied and filled by hand
    // instead of through load.
    QVERIFY(files.reset());

    // Library pictures in the library and in the trash follow the folder;
    // pictures registered where they lie keep their paths, and so do those
    // a move left behind in a folder of the same name elsewhere.
    const QString leftBehind = root.path() + QStringLiteral("/Earlier/Library");
    // flag 4 puts a picture in the trash. reference marks one registered where it lies, and left
    // one whose file is in leftBehind.
    struct Row
    {
        QString name;
        int flag;
        bool reference;
        bool left;
    };
    const std::vector<Row> rows{{"a.jpg", 1, false, false}, {"b.jpg", 1, false, false}, {"t.jpg", 4, false, false},
                                {"r.jpg", 1, true, false},  {"rt.jpg", 4, true, false}, {"s.jpg", 1, false, true},
                                {"st.jpg", 4, false, true}};
    std::map<int, QString> expected;
    for (const Row &row : rows) {
        // Pictures left behind lie in a folder that is also called Library. Matching on the
        // folder's name alone would move them by mistake; the whole path has to match.
        const QString folder = row.left ? leftBehind : oldFolder;
        const QString path =
            row.reference ? files.writeJpeg(row.name) : files.writeJpeg(folder + QLatin1Char('/') + row.name);
        const int id = files.addPicture(path, row.flag, -1, row.name, row.reference);
        QVERIFY(id > 0);
        // a.jpg goes from root/Library to root/Site B, while s.jpg keeps
        // root/Earlier/Library/s.jpg and r.jpg the path writeJpeg gave it.
        expected[id] = row.reference || row.left ? path : newFolder + QLatin1Char('/') + row.name;
    }
    // The managers read the database when loading, so they are made only after all the rows are
    // in.
    m_library.materials = new MaterialManager();
    m_library.collections = new CollectionManager();
    QVERIFY(m_library.materials->loadMaterials() && m_library.collections->loadCollections());
    // t.jpg, rt.jpg and st.jpg.
    QCOMPARE(m_library.collections->getTrashCollection()->getMaterialIds().size(), std::size_t(3));
    LocationsSetting().setManagePath(oldFolder);
    // An old time, so that the check at the end can only pass if the rename writes a new one.
    UIRecord().setMaterialLibModifyTime(QStringLiteral("2020/01/01 00:00:00"));

    MaterialsMgmt tab;
    QVERIFY(startTab(tab));
    QCOMPARE(allEntryName(tab), QStringLiteral("Library"));
    QString shownName;
    TesselControl::setSuppressedModalHandler([&](QDialog *shown) {
        auto *rename = qobject_cast<AllCollectionRename *>(shown);
        if (!rename)
            return;
        // Taken before the text is replaced: the dialog has to open with the present name.
        shownName = rename->ui.NameEdit->text();
        rename->ui.NameEdit->setText(QStringLiteral("Site B"));
        rename->GetConfirmBtn()->click();
    });
    tab.openAllPicturesRenameDialog();
    QCOMPARE(shownName, QStringLiteral("Library"));
    // The folder was really renamed: the new one exists and the old one is gone.
    QVERIFY(QFileInfo(newFolder).isDir() && !QFileInfo::exists(oldFolder));

    LibraryFixture::settle();
    // Each path is checked in three places: in the loaded picture, in the database and on disk.
    for (const auto &entry : expected) {
        QCOMPARE(QString::fromStdString(m_library.picture(entry.first)->getFileDir()), entry.second);
        QCOMPARE(files.value(QStringLiteral("SELECT file_dir FROM materials WHERE rowid = ?"), {entry.first}).toString(),
                 entry.second);
        QVERIFY2(QFileInfo::exists(entry.second), qPrintable(entry.second));
    }
    QCOMPARE(LocationsSetting().managePath(), newFolder);
    QCOMPARE(allEntryName(tab), QStringLiteral("Site B"));
    const QDateTime modified = QDateTime::fromString(UIRecord().materialLibModifyTime(), TimeFormat);
    QVERIFY(qAbs(modified.secsTo(QDateTime::currentDateTime())) < 60);
}

void LibraryFolderTest::preferencesPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");

    // The name has to be the last part of the path whichever separators are used, and a separator
    // at the end must not give an empty name.
    QTest::newRow("back slashes") << "D:\\Pictures\\Site C" << "Site C";
    QTest::newRow("mixed separators") << "/home/user\\Libraries/Site D" << "Site D";
    QTest::newRow("trailing separator") << "/home/user/Site E/" << "Site E";
}

void LibraryFolderTest::preferencesPath()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QTemporaryDir folder;
    // The one picture is the 1 in the count checked below.
    QVERIFY(m_library.load({PictureSpec("p.jpg")}).size() == 1);
    LocationsSetting().setManagePath(folder.path());
    MaterialsMgmt tab;
    QVERIFY(startTab(tab));
    // Called directly, without a preferences dialog. None of the paths given has to exist.
    tab.onLibraryPathChanged(path);
    QCOMPARE(allEntryName(tab), name);
    // Only the name changes; the count after it stays.
    QVERIFY(tab.collectionColumn()->allCollectionText().endsWith(QStringLiteral("(1/10240)")));
    // The stored paths of the pictures stay.
    QCOMPARE(LocationsSetting().managePath(), folder.path());
}

int main(int argc, char *argv[])
{
    LibraryFolderTest test;
    return runLibraryTest(argc, argv, &test);
}

#include "tst_library_folder.moc"
