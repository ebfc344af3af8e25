#include "platform/atomicfile/AtomicFileWriter.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace atomicfile {

namespace {

// A failed write of QSaveFile says only "Unknown error": the system's words
// come from errno, which the failed call left (cleared before the call).
QString reasonFor(const QSaveFile &file, int code)
{
    return code != 0 ? QString::fromLocal8Bit(std::strerror(code)) : file.errorString();
}

} // namespace

// What a writer that needs a device writes, put through write().
class AtomicFileWriter::Device : public QIODevice
{
public:
    explicit Device(AtomicFileWriter *owner) : m_owner(owner) {}
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *bytes, qint64 size) override { return m_owner->write(bytes, size) ? size : -1; }

private:
    AtomicFileWriter *m_owner;
};

AtomicFileWriter::AtomicFileWriter(const QString &path)
    : m_file(path)
    , m_device(new Device(this))
{
}

AtomicFileWriter::~AtomicFileWriter() = default;

bool AtomicFileWriter::open()
{
    // Its own words here: a folder in the file's place, a missing folder.
    if (!m_file.open(QIODevice::WriteOnly))
        fail(m_file.errorString());
    else
        m_device->open(QIODevice::WriteOnly);
    return !m_failed;
}

QIODevice *AtomicFileWriter::device()
{
    return m_device.get();
}

bool AtomicFileWriter::write(const char *bytes, qint64 size)
{
    if (m_failed || !m_file.isOpen())
        return false;
    errno = 0;
    if (size > 0 && m_file.write(bytes, size) != size)
        fail(reasonFor(m_file, errno));
    return !m_failed;
}

bool AtomicFileWriter::commit()
{
    if (!m_file.isOpen())
        return false;
    // QSaveFile keeps small writes in its buffer, and a flush that fails
    // inside commit() still renames the cut file over the target: flush
    // here and look at the error state first.
    errno = 0;
    if (!m_failed && (!m_file.flush() || m_file.error() != QFileDevice::NoError))
        fail(reasonFor(m_file, errno));
    // The bytes are on the disk before the name points at them; a sync that
    // fails (space found short late, an I/O error) fails the save.
    if (!m_failed && ::fsync(m_file.handle()) != 0)
        fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (m_failed) {
        cancel();
        return false;
    }
    m_device->close();
    errno = 0;
    if (!m_file.commit()) {
        fail(reasonFor(m_file, errno));
        return false;
    }
    return true;
}

void AtomicFileWriter::cancel()
{
    if (!m_file.isOpen())
        return;
    m_failed = true;
    m_device->close();
    m_file.cancelWriting();
    m_file.commit(); // answers false and removes the temporary file
}

void AtomicFileWriter::fail(const QString &reason)
{
    if (!m_failed)
        m_error = reason;
    m_failed = true;
}

bool AtomicFileWriter::writeFile(const QString &path, const QByteArray &bytes)
{
    AtomicFileWriter writer(path);
    return writer.open() && writer.write(bytes) && writer.commit();
}

} // namespace atomicfile
