#ifndef SENV_SVC_UTIL_FILEHELPERS_H
#define SENV_SVC_UTIL_FILEHELPERS_H

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <string>

namespace Ovrana {

// Whether the volume holding the folder of `path` (QFileInfo::path) has at
// least `byteCount` bytes free for the current user: Unknown for an empty
// path or when the volume cannot be asked.
enum class DiskSpace { Enough, Short, Unknown };
DiskSpace diskSpaceFor(const QString &path, quint64 byteCount);

// diskSpaceFor is Enough.
bool hasEnoughDiskSpace(const QString &path, quint64 byteCount);

// Whether the current user may write `path`, with the full access-rights
// lookup of the file system where one exists. A file whose mode grants
// writing to nobody is not writable, whoever asks.
bool isPathWritable(const QString &path);

// `folder` when it is a folder, else its nearest parent folder that exists,
// else the home folder. A file dialog given a folder that is not there opens
// its parent with the missing name typed in as a file name.
QString nearestExistingFolder(const QString &folder);

// The file `path` names, links and dots resolved; the cleaned absolute
// path of a file that is not there; empty for an empty path.
QString fileIdentity(const QString &path);

// Whether two paths name one file, also by another spelling or a link.
bool isSameFile(const QString &a, const QString &b);

// A file's size and last write time: a file whose stamp is unchanged was not
// written since. No file gives a stamp equal to no other.
struct FileStamp
{
    qint64 size = -1;
    qint64 modified = -1;
    bool isKnown() const { return size >= 0; }
    bool operator==(const FileStamp &other) const
    {
        return isKnown() && size == other.size && modified == other.modified;
    }
    bool operator!=(const FileStamp &other) const { return !(*this == other); }
};
FileStamp fileStampOf(const QString &path);

// A digest of the file's bytes: equal digests are the same content, also
// after a rewrite with the same bytes. Empty when the file cannot be read.
QByteArray fileDigestOf(const QString &path);

// Appends `rows` lines of `columns` values, each written "%.2f," with a '.'
// decimal point whatever the locale, to the file at the UTF-8 `path`.
// False when the arguments are invalid or the file cannot be opened or written.
bool appendFloatMatrixCsv(const float *values, int columns, int rows, const std::string &path);

// True when there is at least one URL and every URL's file name ends, after
// its last '.', in "jpg" or "jpeg" (any case); the test of dropped pictures.
bool areAllJpegUrls(const QList<QUrl> &urls);

// The same, and every URL names a local file (drops from outside the
// computer's file system would import as empty paths).
bool areAllLocalJpegUrls(const QList<QUrl> &urls);

} // namespace Ovrana

#endif // SENV_SVC_UTIL_FILEHELPERS_H
