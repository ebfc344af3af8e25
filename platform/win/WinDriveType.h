#ifndef PLATFORM_WIN_WINDRIVETYPE_H
#define PLATFORM_WIN_WINDRIVETYPE_H

#include <QList>
#include <QString>

#include <functional>

namespace winplatform {

// Kind of the volume at `path`: 0 the path does not exist, 5 an optical-disc
// file system (iso9660, udf), 2 a mount root under /media or /run/media
// (removable), 3 any other mount root, 1 any other folder.
int driveType(const QString &path);

// The type of a mount root by its path and file-system type: 5, 2 or 3 as above.
int mountRootType(const QString &rootPath, const QString &fileSystemType);

struct MountEntry
{
    QString rootPath;
    QString fileSystemType;
};

// Test hook: while set, driveType reads this mount table instead of the
// system's. An empty function removes it.
using MountTable = std::function<QList<MountEntry>()>;
void setMountTableForTests(MountTable table);

} // namespace winplatform

#endif // PLATFORM_WIN_WINDRIVETYPE_H
