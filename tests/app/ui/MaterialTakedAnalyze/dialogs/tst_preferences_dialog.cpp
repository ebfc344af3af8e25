// The preferences dialog: its two faces, the unit signals and their order,
// cancelling, the folder field and the library-folder check and move, first
// without a library tab, then over the real main window.
#include "../../../control/material/LibraryFixture.h"
#include "../../../frame/FrameTestApp.h"

#include "app/control/collection/CollectionManager.h"
#include "app/control/material/Material.h"
#include "app/control/material/MaterialManager.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/frame/CoverPage.h"
#include "app/frame/EditorMainFrame.h"
#include "app/ui/MaterialTakedAnalyze/PathSelectLineEdit.h"
#include "app/ui/MaterialTakedAnalyze/PreferencesDialog.h"
#include "app/ui/materialsMgmt/MaterialsMgmt.h"
#include "platform/tesselcontrol/CComboBox.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CPushButton.h"
#include "platform/tesselcontrol/CToolTip.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "platform/win/WinDiskSpace.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/settings/SafeIniFormat.h"
#include "senv/svc/util/FileChooser.h"

#include <QButtonGroup>
#include <QFile>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

#include <unistd.h>

#include <atomic>
#include <memory>

using namespace Ovrana;

namespace {

// Looks the key up in the dialog's own translation context, so the expected text agrees with the
// dialog whether or not a translation is loaded. Without one, translate() returns the key itself.
QString text(const char *key)
{
    return QCoreApplication::translate("Ovrana::PreferencesDialog", key);
}

// Writes the stored units, which a dialog takes over when it is built, so this has to run before
// the dialog's construction. cleanup() does not touch the units; a test that depends on them calls
// this first.
void resetUnits()
{
    InternationalSetting units;
    units.setTempUnit(InternationalSetting::Celsius);
    units.setLengthUnit(InternationalSetting::Meter);
}

// mkpath() also succeeds for a folder that exists, so data rows can ask for the same folder again
// and again.
QString makeFolder(const QTemporaryDir &base, const QString &name)
{
    const QString path = base.path() + QLatin1Char('/') + name;
    QDir().mkpath(path);
    return path;
}

} // namespace

// Qt Test runs the slots in the order of their declaration, and this order matters.
// withoutLibraryTab() needs a process without a main window, and folderCheck() is the first to
// start one, which then stays until cleanupTestCase(). libraryMove() takes the fixture's pictures
// to another folder, so a test placed after it cannot count on finding them in the old one.
class PreferencesDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void faces();
    void unitSignals_data();
    void unitSignals();
    void cancelRestores();
    void unitNotStoredOnFullDisk();
    void pathField();
    void withoutLibraryTab();
    void folderCheck_data();
    void folderCheck();
    void emptyOldFolderStoresAtOnce_data();
    void emptyOldFolderStoresAtOnce();
    void libraryMove();
    void busyCoverStartsNoMove();

private:
    bool startFrame();
    // Types `typed` and accepts; the dialog's result.
    static int acceptWith(PreferencesDialog &dialog, const QString &typed);

    // Its folder is the library folder in use unless a test sets another, and cleanup() returns to
    // it.
    LibraryFixture m_files;
    // Holds the folders offered as new library folders; it lives as long as the test object, so
    // its content carries over from row to row.
    QTemporaryDir m_scratch;
    // Entry i is the id of P_i.jpg, which lets libraryMove() match each record with its file.
    std::vector<int> m_ids;
    // Built by startFrame() on first use and shared by the later tests.
    std::unique_ptr<EditorMainFrame> m_frame;
};

void PreferencesDialogTest::initTestCase()
{
    // The signal spies store these enums as QVariant, which needs them registered.
    qRegisterMetaType<InternationalSetting::TempUnitEnum>("InternationalSetting::TempUnitEnum");
    qRegisterMetaType<InternationalSetting::MetricSystemEnum>("InternationalSetting::MetricSystemEnum");
    QVERIFY(m_scratch.isValid());
    QVERIFY(m_files.reset());
    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("P_%1.jpg").arg(i);
        const int id = m_files.addPicture(m_files.writeJpeg(name), 1, 1700000000 + i, name, false);
        QVERIFY(id > 0);
        m_ids.push_back(id);
    }
    // Set before the first dialog exists, because a dialog reads its folder from this setting when
    // it is built.
    LocationsSetting().setManagePath(m_files.folder());
}

void PreferencesDialogTest::cleanup()
{
    winplatform::setFreeBytesAnswerForTests({});
    FileChooser::setAnswer({});
    TesselControl::CToolTip::hideTipImmediately();
    // Several tests store another folder, some of them inside a temporary directory that is gone
    // by now. Without this the next dialog would start from a folder that no longer exists.
    LocationsSetting().setManagePath(m_files.folder());
}

void PreferencesDialogTest::cleanupTestCase()
{
    // Takes the window down while the fixture's library folder is still there, instead of leaving
    // it to the destructor of the test object.
    m_frame.reset();
}

// Starts the main window with a loaded library once; later calls return true at once. A false
// result means that a step failed or timed out, and callers stop on it with QVERIFY.
bool PreferencesDialogTest::startFrame()
{
    if (m_frame)
        return true;
    // The managers are created before the window and are not deleted here; code elsewhere reaches
    // them through look-ups such as findMaterialManager().
    auto *materials = new MaterialManager();
    auto *collections = new CollectionManager();
    if (!materials->loadMaterials() || !collections->loadCollections())
        return false;
    if (!collections->getWorkCollection() && !collections->createTakedCollections(0, 0))
        return false;
    // Short-circuiting keeps this to one manager: a new one is created and initialised when the
    // look-up finds none.
    if (!findMaterialTakedManager() && !(new MaterialTakedManager(nullptr))->init())
        return false;
    m_frame = std::make_unique<EditorMainFrame>();
    m_frame->init();
    m_frame->show();
    if (!QTest::qWaitForWindowExposed(m_frame.get()))
        return false;
    // The library tab and the analysis window come up while the event loop runs. The folder check
    // needs the tab, so a test may go on only when both are ready, within 10 seconds.
    return QTest::qWaitFor(
        [this] {
            auto *tab = m_frame->findChild<MaterialsMgmt *>();
            return tab && tab->isInitFinished() && m_frame->analysisWindow();
        },
        10000);
}

int PreferencesDialogTest::acceptWith(PreferencesDialog &dialog, const QString &typed)
{
    // A refused accept() leaves the result untouched, so an Accepted from an earlier call would
    // otherwise be taken for this one's. With the reset, Rejected means that this call did not
    // close the dialog as accepted.
    dialog.setResult(QDialog::Rejected);
    dialog.pPathSelectEidt->setText(typed);
    dialog.accept();
    return dialog.result();
}

void PreferencesDialogTest::faces()
{
    PreferencesDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // True selects the page that asks each time (button id 1), false the page with a default
    // template (button id 2).
    dialog.showPage(true);
    // As high as the rows shown need.
    const int asking = dialog.height();
    QCOMPARE(dialog.width(), 500);
    QCOMPARE(asking, dialog.sizeHint().height());
    QVERIFY(dialog.eachTimeSelBtn->isChecked());
    QCOMPARE(dialog.templateModeGroup->checkedId(), 1);
    QVERIFY(!dialog.CLabel_5->isVisible());
    QVERIFY(!dialog.changeDefaultBtn->isVisible());

    dialog.showPage(false);
    QCOMPARE(dialog.width(), 500);
    QCOMPARE(dialog.height(), dialog.sizeHint().height());
    // One row more: the default template and its button.
    QVERIFY(dialog.height() - asking >= dialog.changeDefaultBtn->height() + 15);
    QVERIFY(dialog.useDefaultBtn->isChecked());
    QCOMPARE(dialog.templateModeGroup->checkedId(), 2);
    QVERIFY(dialog.CLabel_5->isVisible());
    QVERIFY(dialog.changeDefaultBtn->isVisible());

    // The user's own click on the radio button does the same.
    QTest::mouseClick(dialog.eachTimeSelBtn, Qt::LeftButton);
    // The height has to shrink back to exactly the first value, so hiding the row must also
    // release its space.
    QCOMPARE(dialog.size(), QSize(500, asking));
    QVERIFY(!dialog.changeDefaultBtn->isVisible());

    QCOMPARE(dialog.Title(), text("SetUpThekMNhqVNpTSQdmusJ"));
    QCOMPARE(dialog.tempUnitComb->count(), 3);
    QCOMPARE(dialog.tempUnitComb->itemText(0), text("KelvinKIVkWAcJKgFbyePT"));
    QCOMPARE(dialog.distUnitComb->count(), 2);
    QCOMPARE(dialog.pPathSelectEidt->placeholderText(),
             QCoreApplication::translate("Ovrana::PathSelectLineEdit", "CapturePath"));
}

void PreferencesDialogTest::unitSignals_data()
{
    // The columns hold list positions, which differ from the stored values. Position 0 is Kelvin,
    // 1 Celsius and 2 Fahrenheit, while the setting stores Celsius as 0 and Kelvin as 1. Choosing
    // position 0 from Celsius is therefore expected as "temp 0 1".
    QTest::addColumn<int>("tempIndex");
    QTest::addColumn<int>("distIndex");
    QTest::addColumn<QStringList>("signalsSeen");

    // Each entry: signal, previous, current and the unit the setting held.
    QTest::newRow("no change") << 1 << 0 << QStringList();
    QTest::newRow("Celsius to Kelvin") << 0 << 0 << QStringList{"temp 0 1 stored 1"};
    QTest::newRow("Celsius to Fahrenheit") << 2 << 0 << QStringList{"temp 0 2 stored 2"};
    QTest::newRow("metres to feet") << 1 << 1 << QStringList{"dist 0 1 stored 1"};
    QTest::newRow("both, length first") << 0 << 1 << QStringList{"dist 0 1 stored 1", "temp 0 1 stored 1"};
}

void PreferencesDialogTest::unitSignals()
{
    QFETCH(int, tempIndex);
    QFETCH(int, distIndex);
    QFETCH(QStringList, signalsSeen);

    resetUnits();
    PreferencesDialog dialog;
    QCOMPARE(dialog.tempUnitComb->currentIndex(), 1);
    QCOMPARE(dialog.distUnitComb->currentIndex(), 0);
    QStringList seen;
    // The setting is read inside the slot, during the emission. That proves the new unit is stored
    // before it is announced, so a listener that reads the setting gets the current unit.
    connect(&dialog, &PreferencesDialog::signalTempUnitChanged, this,
            [&seen](InternationalSetting::TempUnitEnum previous, InternationalSetting::TempUnitEnum current) {
                seen << QStringLiteral("temp %1 %2 stored %3")
                            .arg(previous)
                            .arg(current)
                            .arg(InternationalSetting().tempUnit());
            });
    connect(&dialog, &PreferencesDialog::signalDistUnitChanged, this,
            [&seen](InternationalSetting::MetricSystemEnum previous, InternationalSetting::MetricSystemEnum current) {
                seen << QStringLiteral("dist %1 %2 stored %3")
                            .arg(previous)
                            .arg(current)
                            .arg(InternationalSetting().lengthUnit());
            });
    dialog.tempUnitComb->setCurrentIndex(tempIndex);
    dialog.distUnitComb->setCurrentIndex(distIndex);
    // Choosing in the lists announces nothing by itself; the confirmation does.
    QVERIFY(seen.isEmpty());
    dialog.onConfirmBtnClicked();
    QCOMPARE(seen, signalsSeen);
    // A second confirmation has nothing left to announce.
    seen.clear();
    dialog.onConfirmBtnClicked();
    QVERIFY(seen.isEmpty());
}

// A disk that runs full while the settings are saved (a file-size limit
// stands in for it): the unit stays as saved, the file as it was, and the
// user is told.
void PreferencesDialogTest::unitNotStoredOnFullDisk()
{
    resetUnits();
    // This QSettings object serves to find out the file's path. It must name the same format,
    // scope, organisation and application as the settings classes, or the test would watch another
    // file.
    const QString settingsFile =
        QSettings(safeIniFormat(), QSettings::UserScope, QCoreApplication::organizationName(),
                  QCoreApplication::applicationName())
            .fileName();
    QFile before(settingsFile);
    QVERIFY(before.open(QIODevice::ReadOnly));
    const QByteArray saved = before.readAll();
    before.close();
    PreferencesDialog dialog;
    QSignalSpy temp(&dialog, &PreferencesDialog::signalTempUnitChanged);
    // Empties the log so that its last entry below can only come from this confirmation.
    TesselControl::clearModalLog();
    dialog.tempUnitComb->setCurrentIndex(2);

    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process can raise the
    // soft one again afterwards.
    small.rlim_cur = 16;
    // Writing past the limit raises SIGXFSZ, which ends the process by default. When it is
    // ignored, the write fails with an error instead, and the dialog gets to handle that.
    const auto previous = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    dialog.onConfirmBtnClicked();
    // The limit and the signal handler are put back before the first check, because a failing
    // QCOMPARE returns from the function and would leave both in force for the rest of the run.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, previous);

    QCOMPARE(temp.count(), 0);
    QCOMPARE(InternationalSetting().tempUnit(), InternationalSetting::Celsius);
    // The list goes back to Celsius at position 1, so the dialog does not show a unit that was not
    // stored.
    QCOMPARE(dialog.tempUnitComb->currentIndex(), 1);
    QVERIFY(!TesselControl::modalLog().isEmpty());
    QCOMPARE(TesselControl::modalLog().last().contentTitle,
             QCoreApplication::translate("Ovrana::SettingsNotStoredTip", "SettingsNotSavedTitle"));
    QVERIFY(!TesselControl::modalLog().last().text.isEmpty());
    QFile after(settingsFile);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), saved);
    // The settings file must be alone in its folder, hidden entries included: a failed save may
    // not leave a temporary or lock file behind.
    QCOMPARE(QDir(QFileInfo(settingsFile).path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QFileInfo(settingsFile).fileName()});
}

void PreferencesDialogTest::cancelRestores()
{
    resetUnits();
    PreferencesDialog dialog;
    dialog.updateManagePath(m_files.folder());
    QSignalSpy temp(&dialog, &PreferencesDialog::signalTempUnitChanged);
    QSignalSpy dist(&dialog, &PreferencesDialog::signalDistUnitChanged);

    dialog.tempUnitComb->setCurrentIndex(2);
    dialog.distUnitComb->setCurrentIndex(1);
    dialog.pPathSelectEidt->setText(QStringLiteral("/somewhere/else"));
    dialog.onCancelBtnClicked();
    QCOMPARE(dialog.tempUnitComb->currentIndex(), 1);
    QCOMPARE(dialog.distUnitComb->currentIndex(), 0);
    QCOMPARE(dialog.pPathSelectEidt->text(), QDir::toNativeSeparators(m_files.folder()));
    // Confirming after the cancel shows that the old choices are really gone and not just hidden:
    // no signal follows and the stored unit is still Celsius.
    dialog.onConfirmBtnClicked();
    QCOMPARE(temp.count(), 0);
    QCOMPARE(dist.count(), 0);
    QCOMPARE(InternationalSetting().tempUnit(), InternationalSetting::Celsius);

    // After a confirmed change, cancel goes back to the new committed unit.
    dialog.tempUnitComb->setCurrentIndex(0);
    dialog.onConfirmBtnClicked();
    dialog.tempUnitComb->setCurrentIndex(2);
    dialog.onCancelBtnClicked();
    QCOMPARE(dialog.tempUnitComb->currentIndex(), 0);
    dialog.onConfirmBtnClicked();
    // The one signal is the confirmed change from Celsius to Kelvin. The cancelled choice of
    // Fahrenheit adds none, although a confirmation follows it.
    QCOMPARE(temp.count(), 1);
}

void PreferencesDialogTest::pathField()
{
    PreferencesDialog dialog;
    QCOMPARE(dialog.pPathSelectEidt->text(), QDir::toNativeSeparators(m_files.folder()));
    QVERIFY(dialog.pPathSelectEidt->IsButtonVisible());

    QString startedIn;
    // Answers in place of the folder chooser and notes where it would have opened, which must be
    // the text now in the field, not the stored folder.
    FileChooser::setAnswer([&](const FileChooser::Request &request) {
        startedIn = request.dir;
        // The answer ends with a slash, while the field is expected to show the folder without it.
        return QStringList{m_scratch.path() + QStringLiteral("/chosen/")};
    });
    dialog.pPathSelectEidt->setText(QStringLiteral("/start/here"));
    emit dialog.pPathSelectEidt->SignalRightButtonClicked();
    QCOMPARE(startedIn, QStringLiteral("/start/here"));
    QCOMPARE(dialog.pPathSelectEidt->text(), m_scratch.path() + QStringLiteral("/chosen"));

    // An empty list is what a cancelled chooser gives; the field then keeps its text.
    FileChooser::setAnswer([](const FileChooser::Request &) { return QStringList(); });
    emit dialog.pPathSelectEidt->SignalRightButtonClicked();
    QCOMPARE(dialog.pPathSelectEidt->text(), m_scratch.path() + QStringLiteral("/chosen"));

    // The library window's own change: shown, not announced, no setting.
    QSignalSpy changed(&dialog, &PreferencesDialog::signalMagmtPathChaged);
    dialog.setManagePath(QStringLiteral("/data/pictures"));
    QCOMPARE(dialog.managePath(), QStringLiteral("/data/pictures"));
    QCOMPARE(dialog.pPathSelectEidt->text(), QStringLiteral("/data/pictures"));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(LocationsSetting().managePath(), m_files.folder());
}

void PreferencesDialogTest::withoutLibraryTab()
{
    // A main window from an earlier test would bring a library tab and void this test, so its
    // absence is checked first.
    QVERIFY(!EditorMainFrame::instance());
    const QString target = makeFolder(m_scratch, QStringLiteral("noTab"));
    resetUnits();
    PreferencesDialog dialog;
    dialog.updateManagePath(m_files.folder());
    QSignalSpy changed(&dialog, &PreferencesDialog::signalMagmtPathChaged);
    // Another folder cannot be taken over without the tab, so even an empty, existing one is
    // refused with a message and the dialog stays open.
    QCOMPARE(acceptWith(dialog, target), int(QDialog::Rejected));
    QCOMPARE(TesselControl::CToolTip::lastText(), text("ErrorEnteringMessageqdmnscfc"));
    QCOMPARE(changed.count(), 0);

    // The folder left as it is: the units still change.
    QSignalSpy temp(&dialog, &PreferencesDialog::signalTempUnitChanged);
    dialog.tempUnitComb->setCurrentIndex(0);
    // The unchanged folder needs no tab. Native separators are used, as in the field itself, so
    // the comparison with the current folder has to cope with that form.
    QCOMPARE(acceptWith(dialog, QDir::toNativeSeparators(m_files.folder())), int(QDialog::Accepted));
    dialog.onConfirmBtnClicked();
    QCOMPARE(temp.count(), 1);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(LocationsSetting().managePath(), m_files.folder());
}

void PreferencesDialogTest::folderCheck_data()
{
    // Besides the single refusals, the rows fix the order of the checks: the form of the path,
    // then read access, then free space, then emptiness. A folder that fails two of them must show
    // the tip of the earlier one, as "unreadableFull" and "space before not empty" do.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<qint64>("freeBytes");

    // "@" stands for the scratch folder, "#" for the library folder in use.
    // freeBytes -1: the volume cannot be asked; 0: the real volume.
    QTest::newRow("empty") << "" << "TheFilePathCannotBeEmptyTEYIDVJX" << qint64(0);
    QTest::newRow("missing") << "@/missing" << "ThePathIsInvalid" << qint64(0);
    QTest::newRow("missing and malformed") << "@//missing" << "ThePathIsInvalid" << qint64(0);
    // The folder exists and the system would open it under this spelling too, so the refusal can
    // only come from the rule about the path's form.
    QTest::newRow("doubled separator") << "@//empty" << "ThePathIsInvalid" << qint64(0);
    QTest::newRow("doubled separator at the end") << "@/empty//" << "ThePathIsInvalid" << qint64(0);
    // The scratch path starts with a slash, so one more in front yields a path that begins with
    // two.
    QTest::newRow("network form") << "/@/empty" << "ThePathIsInvalid" << qint64(0);
    QTest::newRow("same folder") << "#" << "" << qint64(0);
    QTest::newRow("same folder with trailing separator") << "#/" << "" << qint64(0);
    QTest::newRow("unreadable") << "@/unreadable" << "TheDirectoryWhereThefNTrHDX" << qint64(0);
    QTest::newRow("unwritable") << "@/unwritable" << "TheDirectoryWhereTheqiJwDGxr" << qint64(0);
    QTest::newRow("unreadable before not empty") << "@/unreadableFull" << "TheDirectoryWhereThefNTrHDX" << qint64(0);
    QTest::newRow("too little space") << "@/empty" << "TheDirectoryWhereTheUSEasehT" << qint64(10);
    QTest::newRow("space unknown") << "@/empty" << "TheDirectoryWhereTheUSEasehT" << qint64(-1);
    QTest::newRow("space before not empty") << "@/full" << "TheDirectoryWhereTheUSEasehT" << qint64(10);
    QTest::newRow("not empty") << "@/full" << "TheNewMaterialLibrarqjdvNcjR" << qint64(0);
    // A hidden file counts as content, so a listing that skips hidden entries would wrongly take
    // the folder for empty.
    QTest::newRow("hidden entry only") << "@/hiddenOnly" << "TheNewMaterialLibrarqjdvNcjR" << qint64(0);
    // The root passes the path rule and is refused only for its content.
    QTest::newRow("root") << "/" << "TheNewMaterialLibrarqjdvNcjR" << qint64(0);
}

void PreferencesDialogTest::folderCheck()
{
    QFETCH(QString, typed);
    QFETCH(QString, tip);
    QFETCH(qint64, freeBytes);

    QVERIFY(startFrame());
    // Root reads and writes every folder whatever its mode bits.
    if (typed.contains(QLatin1String("unreadable")) || typed.contains(QLatin1String("unwritable"))) {
        if (::geteuid() == 0)
            QSKIP("running as root");
    }
    makeFolder(m_scratch, QStringLiteral("empty"));
    const QString full = makeFolder(m_scratch, QStringLiteral("full"));
    // Opening the temporary QFile for writing creates the file, and its destructor closes it at
    // the end of the statement.
    QVERIFY(QFile(full + QStringLiteral("/a.jpg")).open(QIODevice::WriteOnly));
    const QString hiddenOnly = makeFolder(m_scratch, QStringLiteral("hiddenOnly"));
    QVERIFY(QFile(hiddenOnly + QStringLiteral("/.keep")).open(QIODevice::WriteOnly));
    const QString unreadable = makeFolder(m_scratch, QStringLiteral("unreadable"));
    // Write and execute without read: the folder can be entered but not listed.
    QVERIFY(QFile::setPermissions(unreadable, QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const QString unwritable = makeFolder(m_scratch, QStringLiteral("unwritable"));
    QVERIFY(QFile::setPermissions(unwritable, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser
                                                  | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // The file is put in before the read permission goes, which gives a folder that is both
    // unreadable and not empty.
    const QString lockedFull = makeFolder(m_scratch, QStringLiteral("unreadableFull"));
    QVERIFY(QFile(lockedFull + QStringLiteral("/a.jpg")).open(QIODevice::WriteOnly));
    QVERIFY(QFile::setPermissions(lockedFull, QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    if (freeBytes != 0) {
        winplatform::setFreeBytesAnswerForTests([freeBytes](const QString &, quint64 *bytes) {
            *bytes = freeBytes < 0 ? 0 : quint64(freeBytes);
            // False says that the volume could not be asked, which must lead to the same tip as
            // too little space.
            return freeBytes >= 0;
        });
    }

    // The placeholders are resolved here because the data function describes folders by role and
    // leaves the actual paths to this test.
    typed.replace(QLatin1Char('@'), m_scratch.path()).replace(QLatin1Char('#'), m_files.folder());
    PreferencesDialog dialog;
    // The dialog is really shown because the checks below use the field's position on the screen
    // and the dialog's visibility.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.updateManagePath(m_files.folder());
    QSignalSpy stored(&dialog, &PreferencesDialog::signalManagePathChanged);
    TesselControl::CToolTip::hideTipImmediately();
    const int result = acceptWith(dialog, typed);

    // Access is given back before the first check, since a failing check returns at once. The next
    // row has to fill these folders again, and the temporary directory must be able to list them
    // to remove them.
    for (const QString &locked : {unreadable, unwritable, lockedFull})
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (tip.isEmpty()) {
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(TesselControl::CToolTip::lastText(), QString());
    } else {
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(TesselControl::CToolTip::lastText(), text(tip.toLatin1().constData()));
        // The tip is anchored at the top left corner of the folder field, where the mistake was
        // typed.
        QCOMPARE(TesselControl::CToolTip::lastPos(), dialog.pPathSelectEidt->mapToGlobal(QPoint(0, 0)));
        QVERIFY(dialog.isVisible());
    }
    // Nothing moves and nothing is stored: same folder or refused.
    LibraryFixture::settle();
    // Events have been processed by now, so a store or move started late would have shown up as
    // well.
    QCOMPARE(stored.count(), 0);
    QCOMPARE(LocationsSetting().managePath(), m_files.folder());
    QCOMPARE(dialog.managePath(), m_files.folder());
}

void PreferencesDialogTest::emptyOldFolderStoresAtOnce_data()
{
    // In both rows there is nothing to move: the old folder is empty or does not exist. The new
    // folder can then be stored directly, without a task under the cover.
    QTest::addColumn<QString>("oldFolder");
    QTest::addColumn<QString>("typedTail");
    QTest::newRow("empty old folder, trailing separator") << "oldEmpty" << "/";
    QTest::newRow("old folder gone") << "oldGone" << "";
}

void PreferencesDialogTest::emptyOldFolderStoresAtOnce()
{
    QFETCH(QString, oldFolder);
    QFETCH(QString, typedTail);

    QVERIFY(startFrame());
    QTemporaryDir base;
    const QString old = base.path() + QLatin1Char('/') + oldFolder;
    // For "oldGone" the folder is deliberately not created, so the setting points to nothing.
    if (oldFolder == QLatin1String("oldEmpty"))
        QVERIFY(QDir().mkpath(old));
    const QString target = makeFolder(base, QStringLiteral("new"));
    LocationsSetting().setManagePath(old);

    PreferencesDialog dialog;
    QCOMPARE(dialog.managePath(), old);
    QSignalSpy announced(&dialog, &PreferencesDialog::signalMagmtPathChaged);
    // Stored before the dialog closes.
    connect(&dialog, &QDialog::accepted, this,
            [&] { QCOMPARE(LocationsSetting().managePath(), target); });
    QCOMPARE(acceptWith(dialog, target + typedTail), int(QDialog::Accepted));
    QCOMPARE(announced.count(), 1);
    // The announced folder has lost the separator typed after it: "new/" is stored and announced
    // as "new".
    QCOMPARE(announced.at(0).at(0).toString(), target);
    QCOMPARE(LocationsSetting().managePath(), target);
    QCOMPARE(dialog.managePath(), target);
    // Cancelling now returns to the new folder, so the accepted one has become the state that
    // cancel restores.
    dialog.onCancelBtnClicked();
    QCOMPARE(dialog.pPathSelectEidt->text(), QDir::toNativeSeparators(target));
}

void PreferencesDialogTest::libraryMove()
{
    QVERIFY(startFrame());
    QTemporaryDir base;
    // The blank in the name makes the move handle a path with a space.
    const QString target = makeFolder(base, QStringLiteral("moved library"));
    PreferencesDialog dialog;
    QCOMPARE(dialog.managePath(), m_files.folder());
    QSignalSpy announced(&dialog, &PreferencesDialog::signalMagmtPathChaged);

    QCOMPARE(acceptWith(dialog, target), int(QDialog::Accepted));
    // The dialog closes at once; the move ends later under the cover.
    QCOMPARE(announced.count(), 0);
    // The announcement comes when the move has ended, so it is awaited for up to 20 seconds; the
    // setting must already hold the new folder by then.
    QTRY_COMPARE_WITH_TIMEOUT(announced.count(), 1, 20000);
    QCOMPARE(announced.at(0).at(0).toString(), target);
    QCOMPARE(LocationsSetting().managePath(), target);

    MaterialManager *materials = findMaterialManager();
    QVERIFY(materials);
    for (int i = 0; i < int(m_ids.size()); ++i) {
        const QString moved = target + QStringLiteral("/P_%1.jpg").arg(i);
        QVERIFY2(QFile::exists(moved), qPrintable(moved));
        // The records may catch up later than the files, so each path is polled. The order of
        // m_ids makes entry i belong to P_i.jpg.
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(materials->findMaterial(m_ids[i])->getFileDir()), moved,
                                  60000);
    }
    // The move's cover goes once its task has returned.
    QTRY_VERIFY_WITH_TIMEOUT(!m_frame->findChild<CoverPage *>()->isBusy(), 20000);
    // Reopened and cancelled, the field shows the new folder.
    dialog.pPathSelectEidt->setText(QStringLiteral("/elsewhere"));
    dialog.onCancelBtnClicked();
    QCOMPARE(dialog.pPathSelectEidt->text(), QDir::toNativeSeparators(target));
}

void PreferencesDialogTest::busyCoverStartsNoMove()
{
    QVERIFY(startFrame());
    QTemporaryDir base;
    const QString library = makeFolder(base, QStringLiteral("library"));
    // The library needs some content. An empty one would have its new folder stored at once and
    // never reach the busy cover.
    QVERIFY(QFile(library + QStringLiteral("/a.jpg")).open(QIODevice::WriteOnly));
    LocationsSetting().setManagePath(library);
    const QString target = makeFolder(base, QStringLiteral("new"));

    // Both flags are shared with the task while this thread keeps running, hence the atomics. The
    // task refers to them by reference, so it has to end before this function does.
    std::atomic<bool> release{false};
    std::atomic<bool> running{false};
    const QFuture<void> earlier = m_frame->runUnderCover([&] {
        running = true;
        while (!release)
            QThread::msleep(5);
    });
    // Waits until the task has really begun, so the cover is certainly in use when the dialog asks
    // for its move.
    QTRY_VERIFY_WITH_TIMEOUT(running, 60000);

    PreferencesDialog dialog;
    QSignalSpy announced(&dialog, &PreferencesDialog::signalMagmtPathChaged);
    // The dialog still closes as accepted; that the move did not start shows in the missing
    // announcement and the unchanged setting.
    QCOMPARE(acceptWith(dialog, target), int(QDialog::Accepted));
    release = true;
    QTRY_VERIFY_WITH_TIMEOUT(earlier.isFinished(), 60000);
    // Gives a move that was merely queued behind the task the chance to run, so the checks below
    // would catch it.
    LibraryFixture::settle();
    QCOMPARE(announced.count(), 0);
    QCOMPARE(LocationsSetting().managePath(), library);
    // An empty target shows that no file was copied either.
    QVERIFY(QDir(target).isEmpty());
}

int main(int argc, char *argv[])
{
    // The test object is built inside the callback, so its members and the main window it owns
    // live within the application's run.
    return runUnderApplication(argc, argv, QStringList{QStringLiteral("Korvessa")}, [](int count, char **values) {
        PreferencesDialogTest test;
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_preferences_dialog.moc"
