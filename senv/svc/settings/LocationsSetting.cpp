#include "senv/svc/settings/LocationsSetting.h"

#include "senv/svc/settings/PublicFolder.h"
#include "senv/svc/settings/SettingValue.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace Ovrana {

namespace {

const QString kGroup = QStringLiteral("locations");
const QString kManagePath = QStringLiteral("managePath");
const QString kLibraryMoveTarget = QStringLiteral("libraryMoveTarget");
const QString kLeadPath = QStringLiteral("leadPath");

QString programPublicRoot()
{
    return LocationsSetting::publicRoot(QCoreApplication::applicationName());
}

QString publicSubfolder(const char *name)
{
    return programPublicRoot() + QLatin1String(name) + QLatin1Char('/');
}

QString programSubfolder(const char *name)
{
    return LocationsSetting::applicationFolder() + QLatin1String(name) + QLatin1Char('/');
}

} // namespace

LocationsSetting::LocationsSetting()
    : BaseSetting(kGroup)
{
}

QString LocationsSetting::managePath() const
{
    return settingString(m_settings, kManagePath, QString());
}

bool LocationsSetting::setManagePath(const QString &path)
{
    return storeValue(kManagePath, path);
}

QString LocationsSetting::libraryMoveTarget() const
{
    return settingString(m_settings, kLibraryMoveTarget, QString());
}

bool LocationsSetting::setLibraryMoveTarget(const QString &folder)
{
    return storeValue(kLibraryMoveTarget, folder);
}

bool LocationsSetting::completeLibraryMove(const QString &folder)
{
    return storeValues({{kManagePath, folder}, {kLibraryMoveTarget, QString()}});
}

QString LocationsSetting::ensureFolder() const
{
    const QString path = managePath();
    if (!path.isEmpty() && !QDir(path).exists())
        QDir().mkpath(path);
    return path;
}

QString LocationsSetting::leadPath() const
{
    return settingString(m_settings, kLeadPath, firstPicturesLocation());
}

bool LocationsSetting::setLeadPath(const QString &path)
{
    return storeValue(kLeadPath, path);
}

QString LocationsSetting::publicRoot(const QString &name)
{
    return publicFolder() + name + QLatin1Char('/');
}

QString LocationsSetting::cacheFolder()
{
    return publicSubfolder("Cache");
}

QString LocationsSetting::exportedPicsFolder()
{
    return publicSubfolder("ExportedPics");
}

QString LocationsSetting::exportedReportFolder()
{
    return publicSubfolder("ExportedReport");
}

QString LocationsSetting::reportTemplatesFolder()
{
    return publicSubfolder("ReportTempaltes");
}

QString LocationsSetting::saveAsFolder()
{
    return publicSubfolder("SaveAs");
}

QString LocationsSetting::tempFolder()
{
    return publicSubfolder("temp");
}

QString LocationsSetting::logFolder()
{
    return publicSubfolder("log");
}

QString LocationsSetting::defaultManageFolder()
{
    return programPublicRoot() + QStringLiteral("mgmtPath");
}

QString LocationsSetting::databaseFilePath(const QString &name)
{
    return publicSubfolder("db") + name;
}

QString LocationsSetting::logFilePath(const QString &name)
{
    return logFolder() + name;
}

QString LocationsSetting::applicationFolder()
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

QString LocationsSetting::pluginsFolder()
{
    return programSubfolder("plugins");
}

QString LocationsSetting::skinsFolder()
{
    return programSubfolder("plugins/skins");
}

QString LocationsSetting::translationsFolder()
{
    return programSubfolder("translations");
}

QString LocationsSetting::firstPicturesLocation()
{
    return QStandardPaths::standardLocations(QStandardPaths::PicturesLocation).value(0);
}

} // namespace Ovrana
