#ifndef TESTS_SCREENSHOTS_LIBRARYTRASHSHOTFIXTURES_H
#define TESTS_SCREENSHOTS_LIBRARYTRASHSHOTFIXTURES_H

#include "LibraryShotPictures.h"

#include "app/control/collection/CollectionManager.h"
#include "app/control/material/LibraryFixture.h"
#include "app/control/material/MaterialManager.h"

#include <QDateTime>
#include <QDir>
#include <QString>

#include <vector>

// A library of the named pictures in <fixture folder>/Thermal, shot one an
// hour on 12 June 2024, both managers loaded; the pictures at the listed
// indexes are then moved to the trash. Returns the ids in name order, empty
// on failure. The library folder setting is left to the caller.
inline std::vector<int> fillLibraryWithTrash(LibraryFixture &fixture, const QStringList &names,
                                             const std::vector<int> &trashed)
{
    if (!fixture.reset() || !QDir(fixture.folder()).mkpath(QStringLiteral("Thermal")))
        return {};
    const QString folder = fixture.folder() + QStringLiteral("/Thermal");
    std::vector<int> ids;
    for (int i = 0; i < names.size(); ++i) {
        const QString path = folder + QLatin1Char('/') + names[i];
        if (!heatPicture(i * 37).save(path, "JPG", 90))
            return {};
        const qint64 shot = QDateTime(QDate(2024, 6, 12), QTime(8 + i, 30)).toSecsSinceEpoch();
        const int id = fixture.addPicture(path, 1, shot, names[i], false);
        if (id < 0 || !fixture.sql(QStringLiteral("UPDATE materials SET type = 4 WHERE rowid = ?"), {id}))
            return {};
        ids.push_back(id);
    }
    auto *materials = new Ovrana::MaterialManager();
    auto *collections = new Ovrana::CollectionManager();
    if (!materials->loadMaterials() || !collections->loadCollections())
        return {};
    std::vector<int> gone;
    for (const int index : trashed)
        gone.push_back(ids[std::size_t(index)]);
    if (!gone.empty() && !collections->deleteMaterialsToTrash(gone))
        return {};
    LibraryFixture::settle();
    return ids;
}

#endif // TESTS_SCREENSHOTS_LIBRARYTRASHSHOTFIXTURES_H
