// The dialogs of the library window over a six-picture fixture library: the
// preferences in both template modes, the library information box and the
// batch rename dialog.
#include "LibraryDialogsShotFixtures.h"
#include "LibraryShotApp.h"
#include "LibraryTrashShotFixtures.h"
#include "ScreenshotRegistry.h"

#include "app/frame/EditorMainFrame.h"
#include "app/ui/MaterialTakedAnalyze/PreferencesDialog.h"
#include "app/ui/materialsMgmt/MaterialsMgmt.h"
#include "platform/tesselcontrol/CSpecialDialogWithBottom.h"

#include <functional>

namespace {

using DialogMaker = std::function<QWidget *(Ovrana::EditorMainFrame &frame, Ovrana::MaterialsMgmt *tab)>;

// Shows the main window over the fixture library, then the dialog `make`
// returns, and saves the dialog alone.
int shootLibraryDialog(int argc, char **argv, const QString &out, const DialogMaker &make)
{
    // The lambda's result becomes the result of the shot: 0 for a saved picture, 1 for any step
    // that failed.
    return runInWindowApp(argc, argv, [&out, &make] {
        LibraryFixture fixture;
        const QStringList names{QStringLiteral("Boiler_room.jpg"), QStringLiteral("Fuse_box_A.jpg"),
                                QStringLiteral("Pump_7.jpg"),      QStringLiteral("Roof_north.jpg"),
                                QStringLiteral("Cable_tray.jpg"),  QStringLiteral("Motor_bearing.jpg")};
        // The names go in as the first list and the second list is empty. An empty return value is
        // taken as a failed fill and ends the shot.
        if (fillLibraryWithTrash(fixture, names, {}).empty())
            return 1;
        // Declared after the fixture, so the window is destroyed while the fixture still exists.
        Ovrana::EditorMainFrame frame;
        Ovrana::MaterialsMgmt *tab = showLibraryTab(frame, fixture.folder() + QStringLiteral("/Thermal"));
        if (!tab)
            return 1;
        // Lets the main window come to rest before the dialog is made, since the makers work on
        // the live frame and tab.
        LibraryFixture::settle();
        // The maker keeps or passes on ownership: nothing here deletes the dialog, so it must
        // belong to the frame or the tab. A null pointer counts as failure and skips the capture.
        QWidget *dialog = make(frame, tab);
        return dialog && saveWidgetShot(dialog, out) ? 0 : 1;
    });
}

QWidget *preferencesFace(Ovrana::EditorMainFrame &frame, bool askEachTime)
{
    // The dialog is obtained from the frame rather than created here, so callers must not delete
    // it.
    Ovrana::PreferencesDialog *dialog = frame.preferencesDialog();
    // The flag selects which of the two template faces is shown; the two preferences shots differ
    // in this value alone.
    dialog->showPage(askEachTime);
    return dialog;
}

} // namespace

// The frame is all this maker needs, so the tab parameter stays unnamed.
static ScreenshotRegistration preferencesAskShot(
    "library_preferences_ask_each_time", [](int argc, char **argv, const QString &out) {
        return shootLibraryDialog(argc, argv, out,
                                  [](Ovrana::EditorMainFrame &frame, Ovrana::MaterialsMgmt *) {
                                      return preferencesFace(frame, true);
                                  });
    });

static ScreenshotRegistration preferencesDefaultShot(
    "library_preferences_default_template", [](int argc, char **argv, const QString &out) {
        return shootLibraryDialog(argc, argv, out,
                                  [](Ovrana::EditorMainFrame &frame, Ovrana::MaterialsMgmt *) {
                                      // false gives the default template face, through the same
                                      // path as the shot above.
                                      return preferencesFace(frame, false);
                                  });
    });

static ScreenshotRegistration libraryInfoShot("library_info_dialog", [](int argc, char **argv, const QString &out) {
    // Dialogs made with the tab as parent go with the main window.
    return shootLibraryDialog(argc, argv, out, [](Ovrana::EditorMainFrame &, Ovrana::MaterialsMgmt *tab) {
        auto *dialog = new Ovrana::MaterialLibInfoDlg(tab);
        // The box is filled before it is returned, because shootLibraryDialog() captures it
        // straight away.
        fillLibraryInfo(*dialog);
        return dialog;
    });
});

static ScreenshotRegistration batchRenameShot("library_batch_rename", [](int argc, char **argv, const QString &out) {
    return shootLibraryDialog(argc, argv, out, [](Ovrana::EditorMainFrame &, Ovrana::MaterialsMgmt *tab) {
        // createHostDialog() hands back two things: the outer dialog as its return value and the
        // inner form through this pointer. The form receives the text, while the host is what gets
        // captured, so that the surrounding dialog is in the picture too.
        Ovrana::RenameDialog *form = nullptr;
        QWidget *host = Ovrana::RenameDialog::createHostDialog(tab, &form);
        fillRenameForm(*form);
        return host;
    });
});
