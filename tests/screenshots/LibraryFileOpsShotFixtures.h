#ifndef TESTS_SCREENSHOTS_LIBRARYFILEOPSSHOTFIXTURES_H
#define TESTS_SCREENSHOTS_LIBRARYFILEOPSSHOTFIXTURES_H

#include "LibraryShotApp.h"
#include "LibraryTrashShotFixtures.h"

#include "app/model/materialInfoListModel/MaterialInfoListModel.h"
#include "platform/tesselcontrol/ModalRun.h"

#include <QDialog>

#include <functional>
#include <vector>

// Runs a library-tab command that opens a modal dialog over a six-picture
// library whose three newest pictures are checked. The dialog arrives in
// `onDialog` (through the modal seam, so the shot runs offscreen), which
// saves it and answers it; returns its result, 1 when no dialog came.
inline int runLibraryDialogShot(int argc, char **argv, const std::function<void(Ovrana::MaterialsMgmt *)> &command,
                                const std::function<int(QDialog *)> &onDialog)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Ovrana::TServer app(argc, argv, QStringLiteral("vuruvazuza"), QStringLiteral("Korvessa"));
    Ovrana::CommandLineOptions options;
    QStringList commandLine{QStringLiteral("Korvessa")};
    options.parse(commandLine);
    if (!app.init(options))
        return 1;
    int result = 1;
    {
        LibraryFixture fixture;
        const QStringList names{QStringLiteral("Boiler_room.jpg"), QStringLiteral("Fuse_box_A.jpg"),
                                QStringLiteral("Pump_7.jpg"),      QStringLiteral("Roof_north.jpg"),
                                QStringLiteral("Cable_tray.jpg"),  QStringLiteral("Motor_bearing.jpg")};
        const std::vector<int> ids = fillLibraryWithTrash(fixture, names, {});
        if (ids.empty())
            return 1;
        Ovrana::EditorMainFrame frame;
        Ovrana::MaterialsMgmt *tab = showLibraryTab(frame, fixture.folder() + QStringLiteral("/Thermal"));
        if (!tab)
            return 1;
        waitForThumbnails(*tab->listModel());
        tab->listModel()->setCheckStates(Qt::Checked, std::vector<int>(ids.end() - 3, ids.end()));
        LibraryFixture::settle();
        TesselControl::setSuppressedModalHandler([&](QDialog *dialog) { result = onDialog(dialog); });
        command(tab);
        TesselControl::setSuppressedModalHandler({});
    }
    LibraryFixture::dropManagers();
    app.release();
    return result;
}

#endif // TESTS_SCREENSHOTS_LIBRARYFILEOPSSHOTFIXTURES_H
