#include "platform/atomicfile/AtomicFileWriter.h"

namespace atomicfile {

AtomicFileWriter::AtomicFileWriter(const QString &path)
    : m_file(path)
{
}

bool AtomicFileWriter::open()
{
    m_failed = !m_file.open(QIODevice::WriteOnly);
    return !m_failed;
}

bool AtomicFileWriter::write(const char *bytes, qint64 size)
{
    if (m_failed || !m_file.isOpen())
        return false;
    if (size > 0 && m_file.write(bytes, size) != size)
        m_failed = true;
    return !m_failed;
}

bool AtomicFileWriter::commit()
{
    if (!m_file.isOpen())
        return false;
    // QSaveFile keeps small writes in its buffer, and a flush that fails
    // inside commit() still renames the cut file over the target: flush
    // here and look at the error state first.
    if (m_failed || !m_file.flush() || m_file.error() != QFileDevice::NoError) {
        cancel();
        return false;
    }
    return m_file.commit();
}

void AtomicFileWriter::cancel()
{
    if (!m_file.isOpen())
        return;
    m_failed = true;
    m_file.cancelWriting();
    m_file.commit(); // answers false and removes the temporary file
}

bool AtomicFileWriter::writeFile(const QString &path, const QByteArray &bytes)
{
    AtomicFileWriter writer(path);
    return writer.open() && writer.write(bytes) && writer.commit();
}

} // namespace atomicfile
