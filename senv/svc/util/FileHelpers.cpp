#include "senv/svc/util/FileHelpers.h"

#include "platform/win/WinDiskSpace.h"
#include "platform/win/WinNtfsPermissions.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Ovrana {

DiskSpace diskSpaceFor(const QString &path, quint64 byteCount)
{
    if (path.isEmpty())
        return DiskSpace::Unknown;
    quint64 freeBytes = 0;
    if (!winplatform::freeBytesAvailableToCaller(QFileInfo(path).path(), &freeBytes))
        return DiskSpace::Unknown;
    return freeBytes >= byteCount ? DiskSpace::Enough : DiskSpace::Short;
}

bool hasEnoughDiskSpace(const QString &path, quint64 byteCount)
{
    return diskSpaceFor(path, byteCount) == DiskSpace::Enough;
}

QString nearestExistingFolder(const QString &folder)
{
    QString path = folder.isEmpty() ? QString() : QDir::cleanPath(QDir::fromNativeSeparators(folder));
    while (!path.isEmpty() && !QFileInfo(path).isDir()) {
        const QString parent = QFileInfo(path).absolutePath();
        path = parent == path ? QString() : parent;
    }
    return path.isEmpty() ? QDir::homePath() : path;
}

QString fileIdentity(const QString &path)
{
    if (path.isEmpty())
        return QString();
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(file.absoluteFilePath()) : canonical;
}

bool isSameFile(const QString &a, const QString &b)
{
    return a == b || (!a.isEmpty() && !b.isEmpty() && fileIdentity(a) == fileIdentity(b));
}

FileStamp fileStampOf(const QString &path)
{
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile())
        return FileStamp();
    return FileStamp{file.size(), file.lastModified().toMSecsSinceEpoch()};
}

QByteArray fileDigestOf(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return QByteArray();
    return hash.result();
}

bool isPathWritable(const QString &path)
{
    const winplatform::NtfsPermissionLookup fullLookup;
    const QFileInfo info(path);
    if (!info.isWritable())
        return false;
    // A file whose mode lets nobody write it is read-only also for a user
    // whose rights would let him write it anyway (an administrator), as a
    // read-only file is on the other platform.
    constexpr QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return !info.isFile() || (info.permissions() & anyWrite);
}

bool appendFloatMatrixCsv(const float *values, int columns, int rows, const std::string &path)
{
    if (!values || columns < 0 || rows < 0 || path.empty())
        return false;

    // QByteArray::number ignores the C locale, which Qt sets from the
    // environment; the file must read the same on every machine.
    QByteArray text;
    const qint64 estimate = qint64(rows) * (qint64(columns) * 8 + 1);
    if (estimate < (1 << 28))
        text.reserve(int(estimate));
    const float *value = values;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column, ++value)
            text.append(QByteArray::number(double(*value), 'f', 2)).append(',');
        text.append('\n');
    }

    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return false;
    const bool written = file.write(text) == text.size();
    return file.flush() && written;
}

bool areAllJpegUrls(const QList<QUrl> &urls)
{
    if (urls.isEmpty())
        return false;
    for (const QUrl &url : urls) {
        const QString suffix = url.fileName().split(QLatin1Char('.')).last().toLower();
        if (suffix != QLatin1String("jpeg") && suffix != QLatin1String("jpg"))
            return false;
    }
    return true;
}

bool areAllLocalJpegUrls(const QList<QUrl> &urls)
{
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            return false;
    }
    return areAllJpegUrls(urls);
}

} // namespace Ovrana
