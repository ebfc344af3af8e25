// The library window as a user meets it, each shot of the whole screen so a
// dialog or menu is seen over the page behind it: the delete, working-set
// and quit questions, the new-library form, the More menu with a disabled
// entry, a tagged picture, the group of pictures without a date and the
// notice of an import whose copies failed.
#include "LibraryShotApp.h"
#include "LibraryTrashShotFixtures.h"
#include "ScreenshotRegistry.h"

#include "app/frame/EditorMainFrame.h"
#include "app/ui/materialsMgmt/CheckBoxDialogWithButton.h"
#include "app/ui/materialsMgmt/ColorTagOperate.h"
#include "app/ui/materialsMgmt/CreateMaterialLibDlg.h"
#include "app/ui/materialsMgmt/MgmtToolBar.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/MgmtTabPreview.h"
#include "app/ui/materialsMgmt/viewWidget/ViewWidget.h"
#include "platform/tesselcontrol/CCheckBox.h"
#include "platform/tesselcontrol/CIconPushButton.h"
#include "platform/tesselcontrol/CIconTextPushButton.h"
#include "platform/tesselcontrol/CMenu.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "senv/svc/util/DateTimeText.h"
#include "senv/svc/util/FileChooser.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace {

// Registers shots that all go through shootFlow: it fills the library, runs an optional prepare
// function, shows the library tab, lets a step set the scene and then grabs the screen. A step
// must return with its dialog or menu still open, since the grab comes after it; returning false
// ends the shot with 1 and no picture. settleFor keeps the event loop turning for the given time
// instead of sleeping, so windows and timers go on working meanwhile.
void settleFor(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// The main window's area of the screen, with whatever lies over it.
bool saveScreenShot(QWidget *frame, const QString &out)
{
    // A window just opened needs time to be drawn on the screen before its pixels can be read from
    // there.
    settleFor(600);
    const QRect area = frame->frameGeometry();
    // Reads the screen itself, as grabbing the widget would leave out dialogs and menus, which are
    // windows of their own. frameGeometry is already in screen coordinates and includes the
    // window's border and title bar.
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    return !shot.isNull() && shot.save(out, "PNG");
}

// Shows the main window over a six-picture library; `step` sets the scene
// (a dialog or menu left open) and the screen is saved.
int shootFlow(int argc, char **argv, const QString &out,
              const std::function<bool(Ovrana::EditorMainFrame &, Ovrana::MaterialsMgmt *, LibraryFixture &)> &step,
              const std::function<void(LibraryFixture &)> &prepare = {})
{
    return runInWindowApp(argc, argv, [&] {
        LibraryFixture fixture;
        const QStringList names{QStringLiteral("Boiler_room.jpg"), QStringLiteral("Fuse_box_A.jpg"),
                                QStringLiteral("Pump_7.jpg"),      QStringLiteral("Roof_north.jpg"),
                                QStringLiteral("Cable_tray.jpg"),  QStringLiteral("Motor_bearing.jpg")};
        const std::vector<int> ids = fillLibraryWithTrash(fixture, names, {});
        if (ids.empty())
            return 1;
        // An empty function tests false and is skipped. The call stands before the window is
        // created, so the tab is built on the changed rows.
        if (prepare)
            prepare(fixture);
        Ovrana::EditorMainFrame frame;
        Ovrana::MaterialsMgmt *tab = showLibraryTab(frame, fixture.folder() + QStringLiteral("/Thermal"));
        if (!tab)
            return 1;
        waitForThumbnails(*tab->listModel());
        LibraryFixture::settle();
        if (!step(frame, tab, fixture))
            return 1;
        return saveScreenShot(&frame, out) ? 0 : 1;
    });
}

void selectAll(Ovrana::MaterialsMgmt *tab)
{
    // A real click runs the tab's own handlers. It lands 4 pixels from the left edge at half
    // height, where a check box normally has its mark. A click toggles, so this selects everything
    // only while the box is not ticked yet.
    QTest::mouseClick(tab->SelectAllCheckBox, Qt::LeftButton, {}, QPoint(4, tab->SelectAllCheckBox->height() / 2));
    LibraryFixture::settle();
}

// Shows a dialog without waiting on it, centred on the main window.
bool showOver(QWidget *frame, QDialog *dialog)
{
    // The dialog must come from new, because closing it deletes it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // show() returns at once, where exec() would hold the step until somebody answered and the
    // grab would never be reached.
    dialog->show();
    // Moved after show(), when the dialog has its laid-out size. A dialog of 400 by 200 starts 200
    // pixels left of the window's centre and 100 above it.
    dialog->move(frame->geometry().center() - QPoint(dialog->width() / 2, dialog->height() / 2));
    dialog->raise();
    return QTest::qWaitForWindowExposed(dialog, 5000);
}

// Builds a question with the texts of the MaterialsMgmt translation context and leaves showing it
// to the caller. `box` decides whether the check box and its text are used; the box starts
// unticked. A key without a translation appears as it stands.
Ovrana::CheckBoxDialogWithButton *question(QWidget *parent, int icon, const QString &key, bool box)
{
    auto *dialog = new Ovrana::CheckBoxDialogWithButton(false, parent);
    dialog->setTipIcon(icon);
    dialog->setCheckBoxInfo(box, box ? QCoreApplication::translate("Ovrana::MaterialsMgmt",
                                                                     "SimultaneouslyMoveTorwlNTUu")
                                     : QString());
    dialog->setChecked(false);
    // The 2 is the count for the translation: it picks the plural form and replaces %n, and arg()
    // then fills in the name. The Latin-1 bytes are a temporary that lives until the end of this
    // statement, so the pointer holds during the lookup.
    dialog->setMessage(QCoreApplication::translate("Ovrana::MaterialsMgmt", key.toLatin1().constData(), nullptr, 2)
                           .arg(QStringLiteral("Survey")));
    return dialog;
}

} // namespace

static ScreenshotRegistration deleteQuestionShot(
    "library_flow_delete_question", [](int argc, char **argv, const QString &out) {
        return shootFlow(argc, argv, out, [](Ovrana::EditorMainFrame &frame, Ovrana::MaterialsMgmt *tab, LibraryFixture &) {
            selectAll(tab);
            // The dialog is built here and not by the tab's delete action, so no picture is
            // deleted however the question ends.
            return showOver(&frame, question(tab, Ovrana::CheckBoxDialogWithButton::Question,
                                             QStringLiteral("ValidFootageWillBeMoRutHSuil"), false));
        });
    });

static ScreenshotRegistration workingSetQuestionShot(
    "library_flow_working_set_question", [](int argc, char **argv, const QString &out) {
        return shootFlow(argc, argv, out, [](Ovrana::EditorMainFrame &frame, Ovrana::MaterialsMgmt *tab, LibraryFixture &) {
            // With `true` the question carries its check box too, unlike the delete question.
            return showOver(&frame, question(tab, Ovrana::CheckBoxDialogWithButton::Information,
                                             QStringLiteral("ValidFootageWillBeRemxkFomVb"), true));
        });
    });

static ScreenshotRegistration quitQuestionShot(
    "library_flow_quit_question", [](int argc, char **argv, const QString &out) {
        return shootFlow(argc, argv, out, [](Ovrana::EditorMainFrame &frame, Ovrana::MaterialsMgmt *, LibraryFixture &) {
            // As the analysis tab asks before quitting with unsaved work.
            auto *tip = new TesselControl::CModalTipDialog(&frame);
            tip->setDialogSize(1);
            tip->setDialogModel(TesselControl::CModalTipDialog::WarningModel);
            // The texts are looked up under WorkAreaWidget; under another context the keys would
            // not be found there.
            tip->setContentTitle(QCoreApplication::translate("Ovrana::WorkAreaWidget", "Caution"));
            tip->setContentText(QCoreApplication::translate("Ovrana::WorkAreaWidget", "UnsavedDataWillBeLosvfxLfsck"));
            tip->SetConfirmBtnText(QCoreApplication::translate("Ovrana::WorkAreaWidget", "Yes"));
            tip->SetCancelBtnText(QCoreApplication::translate("Ovrana::WorkAreaWidget", "No"));
            return showOver(&frame, tip);
        });
    });

static ScreenshotRegistration newLibraryShot(
    "library_flow_new_library", [](int argc, char **argv, const QString &out) {
        return shootFlow(argc, argv, out, [](Ovrana::EditorMainFrame &frame, Ovrana::MaterialsMgmt *tab, LibraryFixture &) {
            return showOver(&frame, new Ovrana::CreateMaterialLibDlg(tab));
        });
    });

static ScreenshotRegistration disabledMenuShot(
    "library_flow_menu_disabled_entry", [](int argc, char **argv, const QString &out) {
        return shootFlow(argc, argv, out, [](Ovrana::EditorMainFrame &, Ovrana::MaterialsMgmt *tab, LibraryFixture &) {
            // In all pictures "Move to" cannot be used.
            selectAll(tab);
            TesselControl::CMenu *menu = tab->moreMenu();
            QWidget *more = tab->toolBar()->MoreButton;
            // popup() returns at once, while exec() would wait for a choice. The point is the
            // button's lower left corner in screen coordinates, so the menu opens right below it.
            menu->popup(more->mapToGlobal(QPoint(0, more->height())));
            if (!QTest::qWaitForWindowExposed(menu, 5000))
                return false;
            // The last entry under the mouse, so the disabled one is seen
            // next to a highlighted one.
            QTest::mouseMove(menu, menu->actionGeometry(menu->actions().last()).center());
            return true;
        });
    });

static ScreenshotRegistration taggedShot("library_flow_tagged_picture", [](int argc, char **argv, const QString &out) {
    return shootFlow(
        argc, argv, out, [](Ovrana::EditorMainFrame &, Ovrana::MaterialsMgmt *tab, LibraryFixture &) {
            // One picture ticked, tagged red from the tool bar's chooser.
            const int id = tab->listModel()->index(0).data(Ovrana::MaterialIdRole).toInt();
            // setCheckStates takes material ids, not rows, which is why the id of row 0 is read
            // first.
            tab->listModel()->setCheckStates(Qt::Checked, {id});
            Ovrana::MgmtToolBar *bar = tab->toolBar();
            // Only the press is sent, and the 200 ms after it give the chooser time to open before
            // its button is clicked.
            QTest::mousePress(bar->ColorTagBtn, Qt::LeftButton);
            settleFor(200);
            // Found by object name, so renaming the button makes the result null and the shot
            // fail.
            auto *red = bar->colorTagPopup()->findChild<QAbstractButton *>(QStringLiteral("R_Button"));
            if (!red)
                return false;
            QTest::mouseClick(red, Qt::LeftButton);
            // With the chooser hidden and the tick taken away, the picture is seen with its tag
            // alone.
            bar->colorTagPopup()->hide();
            tab->listModel()->setCheckStates(Qt::Unchecked, {id});
            return true;
        });
});

static ScreenshotRegistration unknownDateShot(
    "library_flow_unknown_date_group", [](int argc, char **argv, const QString &out) {
        // The step has nothing to do, since the page itself is the scene; the work lies in the
        // prepare function, which runs before the window exists.
        return shootFlow(
            argc, argv, out, [](Ovrana::EditorMainFrame &, Ovrana::MaterialsMgmt *, LibraryFixture &) { return true; },
            [](LibraryFixture &fixture) {
                // Two pictures without a shoot time.
                fixture.sql(QStringLiteral("UPDATE materials SET shoot_time = ? WHERE rowid IN "
                                           "(SELECT rowid FROM materials ORDER BY rowid LIMIT 2)"),
                            {Ovrana::UnknownShootTime});
                // The managers read the library again.
                LibraryFixture::dropManagers();
                // The order counts: the rows are changed, the old managers dropped, and only then
                // does a new pair load, so the missing dates are in what it reads.
                auto *materials = new Ovrana::MaterialManager();
                auto *collections = new Ovrana::CollectionManager();
                materials->loadMaterials();
                collections->loadCollections();
            });
    });

static ScreenshotRegistration importFailureShot(
    "library_flow_import_failure", [](int argc, char **argv, const QString &out) {
        return shootFlow(argc, argv, out, [](Ovrana::EditorMainFrame &, Ovrana::MaterialsMgmt *tab, LibraryFixture &fixture) {
            // One small and one large picture while files may not grow past
            // 512 KiB: the large one's copy fails as on a full disk.
            QDir(fixture.folder()).mkpath(QStringLiteral("Card"));
            const QString small = fixture.writeJpeg(fixture.folder() + QStringLiteral("/Card/Valve.jpg"));
            const QString large = fixture.writeJpeg(fixture.folder() + QStringLiteral("/Card/Panorama.jpg"));
            QFile grow(large);
            if (!grow.open(QIODevice::Append))
                return false;
            // One MiB is twice the limit set below, so it has to be written before that limit is
            // in force. JPEG readers stop at the end-of-image marker, so the zero bytes behind it
            // leave the picture readable.
            grow.write(QByteArray(1024 * 1024, '\0'));
            grow.close();
            rlimit old{};
            getrlimit(RLIMIT_FSIZE, &old);
            rlimit lowered = old;
            // Only the soft limit is lowered. The hard limit stays as it was, so the process may
            // raise the soft one again without special rights.
            lowered.rlim_cur = 512 * 1024;
            // By default this signal ends the process. When it is ignored, a write past the limit
            // fails with an error instead, which the import can then report.
            auto *oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            setrlimit(RLIMIT_FSIZE, &lowered);
            // Connected before the click. wait() below runs the event loop until the signal comes,
            // or gives false after 15 seconds.
            QSignalSpy done(tab, &Ovrana::MaterialsMgmt::signalMaterialUpdated);
            // Answers in place of a file dialog, which would wait for a user. The paths are
            // captured by value.
            Ovrana::FileChooser::setAnswer(
                [small, large](const Ovrana::FileChooser::Request &) { return QStringList{small, large}; });
            QTest::mouseClick(tab->toolBar()->LeadButton, Qt::LeftButton);
            // mouseClick delivers its events before it returns, so the answer can be cleared here
            // and no later chooser gets it.
            Ovrana::FileChooser::setAnswer({});
            const bool finished = done.wait(15000);
            // Put back whatever the wait gave, because limit and handler hold for the whole
            // process and the screenshot is still to be written. The limit goes first: while it is
            // low, the signal has to stay ignored.
            setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, oldHandler);
            return finished;
        });
    });

static ScreenshotRegistration importNotRecordedShot(
    "library_flow_import_not_recorded", [](int argc, char **argv, const QString &out) {
        return shootFlow(argc, argv, out, [](Ovrana::EditorMainFrame &, Ovrana::MaterialsMgmt *tab, LibraryFixture &fixture) {
            // The rows go in, then the database refuses to store where the
            // copies lie: the pictures stay out and their files stay put.
            QDir(fixture.folder()).mkpath(QStringLiteral("Card"));
            const QStringList picked{fixture.writeJpeg(fixture.folder() + QStringLiteral("/Card/Valve.jpg")),
                                     fixture.writeJpeg(fixture.folder() + QStringLiteral("/Card/Flange.jpg"))};
            QSignalSpy done(tab, &Ovrana::MaterialsMgmt::signalMaterialUpdated);
            Ovrana::FileChooser::setAnswer([picked](const Ovrana::FileChooser::Request &) { return picked; });
            QTest::mouseClick(tab->toolBar()->LeadButton, Qt::LeftButton);
            Ovrana::FileChooser::setAnswer({});
            // The trigger acts on UPDATE alone: ABORT undoes the statement and hands back the text
            // as its error, while an INSERT passes. It is made after the click and before wait()
            // turns the event loop, so what the import does from here on can add rows but not
            // change them.
            if (!fixture.sql(QStringLiteral("CREATE TRIGGER refuse_records BEFORE UPDATE ON materials "
                                            "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END")))
                return false;
            return done.wait(15000);
        });
    });
