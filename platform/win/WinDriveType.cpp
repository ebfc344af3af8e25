#include "platform/win/WinDriveType.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStorageInfo>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#endif

namespace winplatform {

namespace {

QMutex s_tableMutex;
MountTable s_table;

QList<MountEntry> readSystemTable()
{
    QList<MountEntry> entries;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
        entries.append({volume.rootPath(), QString::fromLatin1(volume.fileSystemType())});
    return entries;
}

// The system's table, read again only after the kernel reported a mount or
// unmount: a reading stats every volume, and the folder tree asks for every
// row it filters. Callers hold s_tableMutex.
class SystemTableCache
{
public:
    ~SystemTableCache()
    {
#ifdef Q_OS_LINUX
        if (m_watch >= 0)
            ::close(m_watch);
#endif
    }

    QList<MountEntry> entries()
    {
        if (changed())
            m_entries = readSystemTable();
        return m_entries;
    }

private:
    bool changed()
    {
#ifdef Q_OS_LINUX
        if (m_watch < 0) {
            // Opened before the first reading, so nothing between the two
            // is missed; without it every call reads the table.
            m_watch = ::open("/proc/self/mounts", O_RDONLY | O_CLOEXEC);
            return true;
        }
        pollfd watched = {m_watch, POLLPRI, 0};
        return ::poll(&watched, 1, 0) != 0 && (watched.revents & (POLLPRI | POLLERR | POLLNVAL));
#else
        return true;
#endif
    }

    QList<MountEntry> m_entries;
#ifdef Q_OS_LINUX
    int m_watch = -1;
#endif
};

QList<MountEntry> mountTable()
{
    QMutexLocker lock(&s_tableMutex);
    if (s_table)
        return s_table();
    static SystemTableCache cache;
    return cache.entries();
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
