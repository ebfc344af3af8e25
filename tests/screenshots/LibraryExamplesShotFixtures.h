#ifndef TESTS_SCREENSHOTS_LIBRARYEXAMPLESSHOTFIXTURES_H
#define TESTS_SCREENSHOTS_LIBRARYEXAMPLESSHOTFIXTURES_H

#include "app/control/material/LibraryFixture.h"

#include "app/ui/materialsMgmt/MaterialsMgmt.h"

#include <QDir>
#include <QSignalSpy>
#include <QStringList>

// The example pictures the build drew beside the program
// ($KORVESSA_BIN_DIR/ExamplePic), sorted by name ignoring case.
inline QStringList builtExamplePicturePaths()
{
    const QDir folder(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/ExamplePic"));
    QStringList paths;
    for (const QFileInfo &entry : folder.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase))
        paths.append(entry.filePath());
    return paths;
}

// Imports the built example pictures into the library of `tab` (the
// managers and the library folder must be set up) and waits until their
// copies and rows are written. False when nothing could be imported.
inline bool importExamplePictures(Ovrana::MaterialsMgmt &tab)
{
    QSignalSpy done(&tab, &Ovrana::MaterialsMgmt::signalMaterialUpdated);
    const QStringList paths = builtExamplePicturePaths();
    if (paths.isEmpty() || !tab.importFiles(paths, nullptr, false))
        return false;
    return LibraryFixture::waitFor([&done] { return done.count() > 0; }, 20000);
}

#endif // TESTS_SCREENSHOTS_LIBRARYEXAMPLESSHOTFIXTURES_H
