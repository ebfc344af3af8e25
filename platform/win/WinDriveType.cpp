#include "platform/win/WinDriveType.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStorageInfo>

namespace winplatform {

namespace {

QMutex s_tableMutex;
MountTable s_table;

QList<MountEntry> mountTable()
{
    {
        QMutexLocker lock(&s_tableMutex);
        if (s_table)
            return s_table();
    }
    QList<MountEntry> entries;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
        entries.append({volume.rootPath(), QString::fromLatin1(volume.fileSystemType())});
    return entries;
}

} // namespace

void setMountTableForTests(MountTable table)
{
    QMutexLocker lock(&s_tableMutex);
    s_table = std::move(table);
}

int driveType(const QString &path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return 0;
    const QString cleaned = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    for (const MountEntry &entry : mountTable()) {
        if (QDir::cleanPath(entry.rootPath) != cleaned)
            continue;
        return mountRootType(cleaned, entry.fileSystemType);
    }
    return 1;
}

int mountRootType(const QString &rootPath, const QString &fileSystemType)
{
    const QString type = fileSystemType.toLower();
    if (type == QLatin1String("iso9660") || type == QLatin1String("udf"))
        return 5;
    if (rootPath.startsWith(QLatin1String("/media/")) || rootPath.startsWith(QLatin1String("/run/media/")))
        return 2;
    return 3;
}

} // namespace winplatform
