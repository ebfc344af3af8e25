#ifndef OVRANA_LOCATIONSSETTING_H
#define OVRANA_LOCATIONSSETTING_H

#include "senv/svc/settings/BaseSetting.h"

namespace Ovrana {

// Settings group "locations" (picture library folder, import folder) and the
// program's folders. Folder paths use "/" and end with it; no getter creates
// its folder.
class LocationsSetting : public BaseSetting
{
public:
    LocationsSetting();

    QString managePath() const;
    bool setManagePath(const QString &path);
    // The folder a library move is writing its pictures' paths for; empty
    // when no move is under way. Left behind by a move that was cut short.
    QString libraryMoveTarget() const;
    bool setLibraryMoveTarget(const QString &folder);
    // managePath becomes `folder` and the move's target is cleared, in one
    // write of the settings file.
    bool completeLibraryMove(const QString &folder);
    // managePath, with the folder and its parents created when missing.
    QString ensureFolder() const;
    QString leadPath() const;
    bool setLeadPath(const QString &path);

    // "<public folder><name>/": the public data folder of a program name.
    static QString publicRoot(const QString &name);
    static QString cacheFolder();
    static QString exportedPicsFolder();
    static QString exportedReportFolder();
    static QString reportTemplatesFolder();
    static QString saveAsFolder();
    static QString tempFolder();
    static QString logFolder();
    static QString defaultManageFolder();
    static QString databaseFilePath(const QString &name);
    static QString logFilePath(const QString &name);
    static QString applicationFolder();
    static QString pluginsFolder();
    static QString skinsFolder();
    static QString translationsFolder();
    static QString firstPicturesLocation();
};

} // namespace Ovrana

#endif
