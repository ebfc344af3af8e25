#ifndef PLATFORM_ATOMICFILE_ATOMICFILEWRITER_H
#define PLATFORM_ATOMICFILE_ATOMICFILEWRITER_H

#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace atomicfile {

// Writes a file through a temporary file beside it that is renamed over the
// target only after every write and the final flush succeeded. Any failure
// (full disk, file-size limit, missing folder) answers false, removes the
// temporary file and leaves the old file, if there was one, as it was.
class AtomicFileWriter
{
public:
    explicit AtomicFileWriter(const QString &path);
    AtomicFileWriter(const AtomicFileWriter &) = delete;
    AtomicFileWriter &operator=(const AtomicFileWriter &) = delete;

    bool open();
    bool write(const char *bytes, qint64 size);
    bool write(const QByteArray &bytes) { return write(bytes.constData(), bytes.size()); }
    // Replaces the target; false when anything before failed or the flush,
    // the final close or the rename fails. The writer is done afterwards.
    bool commit();
    // Drops what was written; the target stays as it was.
    void cancel();
    QString errorString() const { return m_file.errorString(); }

    // The whole job for bytes already in memory.
    static bool writeFile(const QString &path, const QByteArray &bytes);

private:
    QSaveFile m_file;
    bool m_failed = false;
};

} // namespace atomicfile

#endif // PLATFORM_ATOMICFILE_ATOMICFILEWRITER_H
