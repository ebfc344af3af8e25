#ifndef PLATFORM_ATOMICFILE_ATOMICFILEWRITER_H
#define PLATFORM_ATOMICFILE_ATOMICFILEWRITER_H

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <memory>

namespace atomicfile {

// Writes a file through a temporary file beside it that is renamed over the
// target only after every write, the final flush and the sync to the disk
// succeeded. Any failure (full disk, file-size limit, missing folder)
// answers false, removes the temporary file and leaves the old file, if
// there was one, as it was.
class AtomicFileWriter
{
public:
    explicit AtomicFileWriter(const QString &path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter &) = delete;
    AtomicFileWriter &operator=(const AtomicFileWriter &) = delete;

    bool open();
    bool write(const char *bytes, qint64 size);
    bool write(const QByteArray &bytes) { return write(bytes.constData(), bytes.size()); }
    // For a writer that needs a device (a zip package, a printer): its bytes
    // go through write(). Open from open() until commit() or cancel().
    QIODevice *device();
    // Replaces the target; false when anything before failed or the flush,
    // the sync, the final close or the rename fails. The writer is done afterwards.
    bool commit();
    // Drops what was written; the target stays as it was.
    void cancel();
    // Why the first failure happened, in the system's words; empty when
    // nothing failed.
    QString errorString() const { return m_error; }

    // The whole job for bytes already in memory.
    static bool writeFile(const QString &path, const QByteArray &bytes);

private:
    class Device;

    void fail(const QString &reason);

    QSaveFile m_file;
    std::unique_ptr<Device> m_device;
    bool m_failed = false;
    QString m_error;
};

} // namespace atomicfile

#endif // PLATFORM_ATOMICFILE_ATOMICFILEWRITER_H
