// A first start whose settings file cannot be written: the new library
// cannot be kept, so the notice says it was not made and why, its folder is
// not left behind, and the import that follows says there is no library
// instead of blaming the disk space.
#include "../../frame/FrameTestApp.h"

#include "app/TServer.h"
#include "app/frame/EditorMainFrame.h"
#include "app/ui/materialsMgmt/CreateMaterialLibDlg.h"
#include "app/ui/materialsMgmt/EmptyMaterialLibView.h"
#include "app/ui/materialsMgmt/MaterialsMgmt.h"
#include "platform/tesselcontrol/CLineEdit.h"
#include "platform/tesselcontrol/CPathFrame.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/util/FileChooser.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <memory>

using namespace Ovrana;

namespace {

QString text(const char *context, const char *key)
{
    return QCoreApplication::translate(context, key);
}

} // namespace

class LibraryUnwritableSettingsTest : public QObject
{
    Q_OBJECT

public:
    explicit LibraryUnwritableSettingsTest(const QString &folder)
        : m_folder(folder)
    {
    }

private slots:
    void newLibraryThatCannotBeKept();

private:
    MaterialsMgmt *tab() const { return m_frame->findChild<MaterialsMgmt *>(); }

    const QString m_folder;
    std::unique_ptr<EditorMainFrame> m_frame;
    QTranslator m_english;
};

void LibraryUnwritableSettingsTest::newLibraryThatCannotBeKept()
{
    QVERIFY(m_english.load(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations/Editor_en.qm")));
    QCoreApplication::installTranslator(&m_english);
    if (LocationsSetting().setManagePath(QStringLiteral("/probe")))
        QSKIP("The settings file can be written here after all.");
    QVERIFY(LocationsSetting().managePath().isEmpty());
    QVERIFY(TServer::instance() && TServer::instance()->createManagers());

    TesselControl::clearModalLog();
    // Examples beside the program are declined.
    TesselControl::setSuppressedModalHandler([](QDialog *dialog) {
        if (QPushButton *cancel = dialog->findChild<QPushButton *>(QStringLiteral("cancelBtn")))
            cancel->click();
    });
    m_frame = std::make_unique<EditorMainFrame>();
    m_frame->init();
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    QTRY_VERIFY_WITH_TIMEOUT(tab() && tab()->isInitFinished(), 10000);
    QTRY_VERIFY(tab()->findChild<CreateMaterialLibDlg *>());
    CreateMaterialLibDlg *dialog = tab()->findChild<CreateMaterialLibDlg *>();
    QTest::keyClicks(dialog->ui.NameEdit, "Site A");
    dialog->ui.PathEdit->SetDirectory(m_folder);
    dialog->GetConfirmBtn()->click();
    QTRY_VERIFY(!tab()->findChild<CreateMaterialLibDlg *>());

    // The notice tells that the library was not made and why.
    QVERIFY(!TesselControl::modalLog().isEmpty());
    const TesselControl::ModalLogEntry notice = TesselControl::modalLog().last();
    QCOMPARE(notice.contentTitle, text("Ovrana::SettingsNotStoredTip", "SettingsNotSavedTitle"));
    const QString notMade = QStringLiteral("The library \"Site A\" was not made.");
    QCOMPARE(text("Ovrana::MaterialsMgmt", "LibraryNotMade%1").arg("Site A"), notMade);
    QVERIFY2(notice.text.startsWith(QStringLiteral("The settings file could not be written")), qPrintable(notice.text));
    QVERIFY2(notice.text.endsWith(QLatin1Char(' ') + notMade), qPrintable(notice.text));
    QVERIFY(!notice.text.contains(text("Ovrana::SettingsNotStoredTip", "EarlierSettingStays")));
    // Nothing is left of the library on the disk, and no library is set.
    QCOMPARE(QDir(m_folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    QVERIFY(LocationsSetting().managePath().isEmpty());
    QVERIFY(!tab()->isLibraryFolderPresent());

    // Import from the File menu and from the empty library page: the
    // library is missing, and no file is asked for.
    int asked = 0;
    FileChooser::setAnswer([&asked](const FileChooser::Request &) {
        ++asked;
        return QStringList();
    });
    QAction *import = tab()->fileAction(2);
    QVERIFY(import && import->isVisible());
    const QString noLibrary = text("Ovrana::MaterialsMgmt", "NoLibraryToImportInto");
    QCOMPARE(noLibrary, QStringLiteral("No library has been made yet, so there is nowhere to import pictures into."));
    TesselControl::clearModalLog();
    import->trigger();
    QCOMPARE(TesselControl::modalLog().size(), 1);
    QCOMPARE(TesselControl::modalLog().last().text, noLibrary);

    auto *empty = tab()->findChild<EmptyMaterialLibView *>();
    QVERIFY(empty);
    QTRY_VERIFY(empty->isVisible());
    TesselControl::clearModalLog();
    // The page's "click here to import".
    QTest::mouseClick(empty, Qt::LeftButton, Qt::NoModifier, empty->rect().center());
    QCOMPARE(TesselControl::modalLog().size(), 1);
    QCOMPARE(TesselControl::modalLog().last().text, noLibrary);
    QCOMPARE(asked, 0);

    FileChooser::setAnswer({});
    TesselControl::setSuppressedModalHandler({});
    m_frame.reset();
}

int main(int argc, char *argv[])
{
    // A settings folder below a plain file can be neither made nor written,
    // not even by the superuser.
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    QFile blocker(home.filePath(QStringLiteral("settings")));
    if (!blocker.open(QIODevice::WriteOnly))
        return 2;
    blocker.close();
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("settings/config"))));
    QCoreApplication::setApplicationName(QStringLiteral("Korvessa"));
    const QString folder = home.filePath(QStringLiteral("pictures"));
    const QString database = LocationsSetting::databaseFilePath(QStringLiteral("CollectionDatabase.db"));
    if (!QDir().mkpath(folder) || !QDir().mkpath(QFileInfo(database).path())
        || !QFile::copy(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/CollectionDatabase.db"), database))
        return 2;
    return runUnderApplication(argc, argv, QStringList{QStringLiteral("Korvessa")}, [&](int count, char **values) {
        LibraryUnwritableSettingsTest test(folder);
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_library_unwritable_settings.moc"
