// An import whose copy fails on a full disk, then the program started again
// over the same home and database: the picture that was not imported is not
// in the library, no row names the user's file, nothing copies it in later,
// and File > Delete completely leaves the user's file as it was. The main
// window is driven as a user drives it: the import button with its file
// dialog, the select-all box and the File menu.
#include "../../control/material/FileDigest.h"
#include "../../frame/FrameTestApp.h"
#include "tests/FileSizeLimit.h"
#include "LibraryFrame.h"

#include "app/TServer.h"
#include "app/control/collection/Collection.h"
#include "app/control/collection/CollectionManager.h"
#include "app/control/database/FileMgmtDatabase.h"
#include "app/control/material/MaterialManager.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/model/materialInfoListModel/MaterialInfoListModel.h"
#include "app/ui/materialsMgmt/CheckBoxDialogWithButton.h"
#include "app/ui/materialsMgmt/MgmtToolBar.h"
#include "platform/tesselcontrol/CCheckBox.h"
#include "platform/tesselcontrol/CIconTextPushButton.h"
#include "platform/tesselcontrol/CNomalMessage.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "platform/win/WinDiskSpace.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/settings/UIRecord.h"
#include "senv/svc/util/FileChooser.h"

#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <memory>

using namespace Ovrana;

namespace {

// Room for the database and the smaller example, not for the larger one.
constexpr rlim_t Room = 512 * 1024;
const char kSide[] = "failedImportSide";

QString text(const char *key, int count)
{
    return QCoreApplication::translate("Ovrana::MaterialsMgmt", key, nullptr, count);
}

} // namespace

class LibraryFailedImportTest : public QObject
{
    Q_OBJECT

public:
    explicit LibraryFailedImportTest(const QString &pictures)
        : m_pictures(pictures)
    {
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void failedCopyOverRestart_data();
    void failedCopyOverRestart();
    void olderRowAtTheSourceKeepsItsFile();

private:
    MaterialsMgmt *tab() const { return m_frame->findChild<MaterialsMgmt *>(); }
    // The managers and the main window over the home's database, as a start.
    bool start();
    // The window, the managers and the database go, as at the end of a run.
    void stop();
    bool restart()
    {
        stop();
        return start();
    }
    bool sql(const QString &statement, const QVariantList &values = {});
    QVariant value(const QString &select, const QVariantList &values = {});
    // An example picture put into the user's pictures folder.
    QString example(const QString &name) const;
    QStringList tips() const;
    bool tickAll();
    // File > Delete completely, the question confirmed.
    bool deleteCompletelyFromFileMenu();
    QStringList libraryFiles() const { return QDir(m_library).entryList(QDir::Files, QDir::Name); }

    const QString m_pictures;
    QString m_library;
    std::unique_ptr<EditorMainFrame> m_frame;
    QTranslator m_english;
};

void LibraryFailedImportTest::initTestCase()
{
    QVERIFY(m_english.load(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations/Editor_en.qm")));
    QCoreApplication::installTranslator(&m_english);
    m_library = QFileInfo(m_pictures).absolutePath() + QStringLiteral("/library");
    QVERIFY(QDir().mkpath(m_library));
    QVERIFY(LocationsSetting().setManagePath(m_library));
    UIRecord record;
    record.setCollection(1, QString());
    record.setCollectionId(Collection::AllId);
    // The disk has room when the import asks; it fills while the copies run.
    winplatform::setFreeBytesAnswerForTests([](const QString &, quint64 *free) {
        *free = quint64(1) << 40;
        return true;
    });
    QSqlDatabase side = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(kSide));
    side.setDatabaseName(LocationsSetting::databaseFilePath(QStringLiteral("CollectionDatabase.db")));
    QVERIFY(side.open());
    QVERIFY(TServer::instance()->createManagers());
    m_frame = startLibraryFrame();
    QVERIFY(m_frame);
}

void LibraryFailedImportTest::init()
{
    // An empty library and a fresh pictures folder for every case.
    QVERIFY(sql(QStringLiteral("DROP TRIGGER IF EXISTS refuse_clearing")));
    QVERIFY(sql(QStringLiteral("DELETE FROM materials")));
    QVERIFY(sql(QStringLiteral("DELETE FROM collection_materials")));
    for (const QString &name : libraryFiles())
        QVERIFY(QFile::remove(m_library + QLatin1Char('/') + name));
    QVERIFY(QDir(m_pictures).removeRecursively() && QDir().mkpath(m_pictures));
    QVERIFY(restart());
    QCOMPARE(findCollectionManager()->getAllCollection()->getMaterialCount(), 0);
}

void LibraryFailedImportTest::cleanup()
{
    TesselControl::setSuppressedModalHandler({});
    FileChooser::setAnswer({});
    for (TesselControl::CNomalMessage *tip : tab()->findChildren<TesselControl::CNomalMessage *>())
        delete tip;
}

void LibraryFailedImportTest::cleanupTestCase()
{
    m_frame.reset();
    winplatform::setFreeBytesAnswerForTests({});
    QSqlDatabase::database(QLatin1String(kSide), false).close();
    QSqlDatabase::removeDatabase(QLatin1String(kSide));
}

bool LibraryFailedImportTest::start()
{
    if (!findFileMgmtDatabase()) {
        auto *database = new FileMgmtDatabase();
        if (!database->open(LocationsSetting::applicationFolder().toStdString(), "CollectionDatabase.db"))
            return false;
    }
    if (!TServer::instance()->createManagers())
        return false;
    m_frame = startLibraryFrame();
    return m_frame != nullptr;
}

void LibraryFailedImportTest::stop()
{
    m_frame.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete findMaterialTakedManager();
    delete findCollectionManager();
    delete findMaterialManager();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete findFileMgmtDatabase();
}

bool LibraryFailedImportTest::sql(const QString &statement, const QVariantList &values)
{
    QSqlQuery query(QSqlDatabase::database(QLatin1String(kSide), false));
    query.prepare(statement);
    for (const QVariant &v : values)
        query.addBindValue(v);
    return query.exec();
}

QVariant LibraryFailedImportTest::value(const QString &select, const QVariantList &values)
{
    QSqlQuery query(QSqlDatabase::database(QLatin1String(kSide), false));
    query.prepare(select);
    for (const QVariant &v : values)
        query.addBindValue(v);
    return query.exec() && query.next() ? query.value(0) : QVariant();
}

QString LibraryFailedImportTest::example(const QString &name) const
{
    const QString path = m_pictures + QLatin1Char('/') + name;
    return QFile::copy(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/ExamplePic/") + name, path)
               ? path
               : QString();
}

QStringList LibraryFailedImportTest::tips() const
{
    QStringList texts;
    for (const TesselControl::CNomalMessage *tip : tab()->findChildren<TesselControl::CNomalMessage *>())
        texts << QStringLiteral("%1:%2").arg(tip->state()).arg(tip->msgText());
    return texts;
}

bool LibraryFailedImportTest::tickAll()
{
    TesselControl::CCheckBox *box = tab()->SelectAllCheckBox;
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    const int shown = findCollectionManager()->getAllCollection()->getMaterialCount();
    return QTest::qWaitFor([&] { return int(tab()->listModel()->checkedMaterialIds().size()) == shown; }, 5000);
}

bool LibraryFailedImportTest::deleteCompletelyFromFileMenu()
{
    auto *files = m_frame->findChild<QPushButton *>(QStringLiteral("FilesBtn"));
    QAction *entry = tab()->fileAction(MaterialsMgmt::DeleteCompletelyAction);
    if (!files || !files->menu() || !entry || !entry->isEnabled() || !files->menu()->actions().contains(entry))
        return false;
    TesselControl::setSuppressedModalHandler([](QDialog *dialog) {
        if (auto *question = qobject_cast<CheckBoxDialogWithButton *>(dialog))
            question->GetConfirmBtn()->click();
    });
    // The menu runs its own loop once the button is pressed; the entry is
    // clicked in it when it shows.
    bool clicked = false;
    QTimer pick;
    pick.setInterval(20);
    connect(&pick, &QTimer::timeout, this, [&] {
        auto *open = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!open || !open->isVisible() || open != files->menu())
            return;
        pick.stop();
        clicked = true;
        QTest::mouseClick(open, Qt::LeftButton, {}, open->actionGeometry(entry).center());
    });
    pick.start();
    QTest::mouseClick(files, Qt::LeftButton);
    // Whether the entry was clicked is returned below.
    (void)QTest::qWaitFor([&] { return clicked; }, 5000);
    pick.stop();
    if (auto *open = qobject_cast<QMenu *>(QApplication::activePopupWidget()))
        open->close();
    return clicked;
}

void LibraryFailedImportTest::failedCopyOverRestart_data()
{
    QTest::addColumn<bool>("rowKept");      // the database refuses to clear the row
    QTest::addColumn<bool>("stillFull");    // the disk is still full at the restart

    QTest::newRow("row cleared at once") << false << false;
    QTest::newRow("row kept, room at the restart") << true << false;
    QTest::newRow("row kept, disk still full at the restart") << true << true;
}

void LibraryFailedImportTest::failedCopyOverRestart()
{
    QFETCH(bool, rowKept);
    QFETCH(bool, stillFull);
    const QString fits = example(QStringLiteral("Breaker_panel.jpg"));
    const QString large = example(QStringLiteral("Boiler.jpg"));
    QVERIFY(!fits.isEmpty() && !large.isEmpty());
    QVERIFY(QFileInfo(fits).size() < qint64(Room) / 2 && QFileInfo(large).size() > qint64(Room));
    const QByteArray fitsSum = fileMd5(fits);
    const QByteArray largeSum = fileMd5(large);
    // The database cannot clear an unread row either: its disk is full too.
    if (rowKept)
        QVERIFY(sql(QStringLiteral("CREATE TRIGGER refuse_clearing BEFORE DELETE ON materials "
                                   "WHEN OLD.material_flag = 0 BEGIN SELECT RAISE(ABORT, 'disk full'); END")));

    {
        FileSizeLimit full(Room);
        QSignalSpy done(tab(), &MaterialsMgmt::signalMaterialUpdated);
        FileChooser::setAnswer([&](const FileChooser::Request &) { return QStringList{fits, large}; });
        QTest::mouseClick(tab()->toolBar()->LeadButton, Qt::LeftButton);
        FileChooser::setAnswer({});
        QVERIFY(done.count() == 1 || done.wait(30000));
        QTRY_VERIFY(tips().contains(QStringLiteral("1:") + text("PicturesCouldNotBeCopied", 1).arg("File too large")));
    }
    // Told as not imported, and so it is: no row names the user's file.
    QVERIFY(!findMaterialManager()->isNameUsed("Boiler.jpg"));
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM materials WHERE file_dir = ?"), {large}).toInt(), 0);
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM materials WHERE material_flag = 0")).toInt(), rowKept ? 1 : 0);

    if (rowKept && !stillFull)
        QVERIFY(sql(QStringLiteral("DROP TRIGGER refuse_clearing")));
    {
        std::unique_ptr<FileSizeLimit> full(stillFull ? new FileSizeLimit(Room) : nullptr);
        QVERIFY(restart());
        // After the restart the library holds the imported picture alone;
        // the other is neither shown nor copied in.
        QCOMPARE(findCollectionManager()->getAllCollection()->getMaterialCount(), 1);
        QVERIFY(findMaterialManager()->isNameUsed("Breaker_panel.jpg"));
        QVERIFY(!findMaterialManager()->isNameUsed("Boiler.jpg"));
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM materials WHERE file_dir = ?"), {large}).toInt(), 0);
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM materials WHERE material_flag = 0")).toInt(),
                 rowKept && stillFull ? 1 : 0);
        QCOMPARE(libraryFiles(), QStringList{"Breaker_panel.jpg"});

        // Everything shown ticked and deleted completely from the File menu:
        // the library's copy goes, the user's files stay as they were.
        QVERIFY(tickAll());
        QCOMPARE(int(tab()->listModel()->checkedMaterialIds().size()), 1);
        QVERIFY(deleteCompletelyFromFileMenu());
        QTRY_COMPARE(findCollectionManager()->getAllCollection()->getMaterialCount(), 0);
        QCOMPARE(libraryFiles(), QStringList());
        QCOMPARE(fileMd5(large), largeSum);
        QCOMPARE(fileMd5(fits), fitsSum);
    }
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM materials")).toInt(), rowKept && stillFull ? 1 : 0);
    // A later start with room clears what was left, and copies nothing in.
    QVERIFY(sql(QStringLiteral("DROP TRIGGER IF EXISTS refuse_clearing")));
    QVERIFY(restart());
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM materials")).toInt(), 0);
    QCOMPARE(findCollectionManager()->getAllCollection()->getMaterialCount(), 0);
    QCOMPARE(libraryFiles(), QStringList());
    QCOMPARE(fileMd5(large), largeSum);
}

// A row that an older version left at the user's file (its copy failed, or
// its path was never written): Delete completely takes the picture out of
// the library and leaves the file.
void LibraryFailedImportTest::olderRowAtTheSourceKeepsItsFile()
{
    const QString source = example(QStringLiteral("Chimney.jpg"));
    QVERIFY(!source.isEmpty());
    const QByteArray sum = fileMd5(source);
    QVERIFY(sql(QStringLiteral("INSERT INTO materials (file_name, file_dir, type, material_flag, is_reference) "
                               "VALUES ('Chimney.jpg', ?, 2, 1, 0)"),
                {source}));
    QVERIFY(restart());
    QCOMPARE(findCollectionManager()->getAllCollection()->getMaterialCount(), 1);

    QVERIFY(tickAll());
    QVERIFY(deleteCompletelyFromFileMenu());
    QTRY_COMPARE(findCollectionManager()->getAllCollection()->getMaterialCount(), 0);
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM materials")).toInt(), 0);
    QCOMPARE(fileMd5(source), sum);
}

int main(int argc, char *argv[])
{
    return runInFreshHome(argc, argv, [](const QString &folder, int count, char **values) {
        LibraryFailedImportTest test(folder);
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_library_failed_import.moc"
