#ifndef TESTS_SCREENSHOTS_LIBRARYSHOTAPP_H
#define TESTS_SCREENSHOTS_LIBRARYSHOTAPP_H

#include "app/control/material/LibraryFixture.h"

#include "app/CommandLineOptions.h"
#include "app/TServer.h"
#include "app/control/material/Material.h"
#include "app/model/materialInfoListModel/MaterialInfoListModel.h"
#include "app/model/materialInfoListModel/MaterialItemRoles.h"
#include "app/frame/EditorMainFrame.h"
#include "app/ui/materialsMgmt/MaterialsMgmt.h"
#include "senv/svc/cache/PixmapKeyCache.h"
#include "senv/svc/settings/AppearanceSetting.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/settings/UIRecord.h"

// Runs `body` (returning the shot's result) under an application object
// started with `options`, then drops the library managers the body made.
template<class Body>
int runInApp(int argc, char **argv, const Ovrana::CommandLineOptions &options, Body body)
{
    Ovrana::TServer app(argc, argv, QStringLiteral("vuruvazuza"), QStringLiteral("Korvessa"));
    if (!app.init(options))
        return 1;
    const int result = body();
    LibraryFixture::dropManagers();
    app.release();
    return result;
}

// The same in tool mode.
template<class Body>
int runInLibraryApp(int argc, char **argv, Body body)
{
    Ovrana::CommandLineOptions options;
    options.toolFlag = 1;
    options.mode = 1;
    return runInApp(argc, argv, options, body);
}

// The same in main-window mode, as the program itself starts.
template<class Body>
int runInWindowApp(int argc, char **argv, Body body)
{
    Ovrana::CommandLineOptions options;
    QStringList commandLine{QStringLiteral("Korvessa")};
    options.parse(commandLine);
    return runInApp(argc, argv, options, body);
}

// Asks for every row's thumbnail and waits until all are cached.
inline void waitForThumbnails(const Ovrana::MaterialInfoListModel &model)
{
    for (int row = 0; row < model.rowCount(); ++row)
        model.data(model.index(row), Qt::DecorationRole);
    LibraryFixture::waitFor([&] {
        for (int row = 0; row < model.rowCount(); ++row) {
            const int id = model.data(model.index(row), Ovrana::MaterialIdRole).toInt();
            if (!Ovrana::materialThumbnailCache()->contains(Ovrana::PictureCacheKey(id)))
                return false;
        }
        return true;
    });
}

// Shows the main window of a library shot over the library in
// `libraryFolder`, with all pictures current, at a desktop size; the library
// tab once it finished its set-up, else null.
inline Ovrana::MaterialsMgmt *showLibraryTab(Ovrana::EditorMainFrame &frame, const QString &libraryFolder)
{
    Ovrana::LocationsSetting().setManagePath(libraryFolder);
    Ovrana::UIRecord record;
    record.setCollection(1, QString());
    record.setCollectionId(-2);
    Ovrana::AppearanceSetting().setMainWindowGeometry(QRect(0, 0, 1440, 900));

    frame.init();
    frame.show();
    Ovrana::MaterialsMgmt *tab = nullptr;
    LibraryFixture::waitFor([&] {
        tab = frame.findChild<Ovrana::MaterialsMgmt *>();
        return tab && tab->isInitFinished() && frame.analysisWindow();
    }, 15000);
    return tab && tab->isInitFinished() ? tab : nullptr;
}

#endif // TESTS_SCREENSHOTS_LIBRARYSHOTAPP_H
