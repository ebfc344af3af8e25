/*
 * Prepares and checks the folder and file name typed for an export; an empty problem text means
 * the folder passed.
 */
#include "app/ui/MaterialTakedAnalyze/dialogs/ExportFolderChecks.h"

#include "senv/svc/util/FileHelpers.h"

#include <QCoreApplication>
#include <QDir>

namespace Ovrana {

QString folderWithSlash(const QString &folder)
{
    // Empty text stays empty; with a slash added it would name the root folder.
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

bool hasForbiddenFileNameCharacter(const QString &name)
{
    for (const QChar c : name) {
        if (QStringLiteral("\\/:*?\"<>|").contains(c))
            return true;
    }
    return false;
}

QString exportFolderProblem(const QString &folder)
{
    // The order matters: QDir takes an empty path as the current folder, so empty text would pass
    // the existence test, and the later checks need a folder that exists.
    if (folder.isEmpty())
        return QCoreApplication::translate("Ovrana::ExportFolderChecks", "TheSavePathCannotBeEriGCTdR");
    if (!QDir(folder).exists())
        return QCoreApplication::translate("Ovrana::ExportFolderChecks", "TheFolderWhereTheFilbLZbJdjV");
    if (!isPathWritable(folder))
        return QCoreApplication::translate("Ovrana::ExportFolderChecks", "DirectoryWritesWithovNBIbbtM");
    if (!hasEnoughDiskSpace(folder, ExportMinimumFreeBytes))
        return QCoreApplication::translate("Ovrana::ExportFolderChecks", "InsufficientDiskSpacevbnDqtcm");
    return QString();
}

} // namespace Ovrana
