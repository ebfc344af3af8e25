#ifndef OVRANA_ZIPWRITER_H
#define OVRANA_ZIPWRITER_H

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

class QIODevice;

namespace Ovrana {

// Writes a zip archive onto a device, entry after entry: local headers carry
// CRC-32 and both sizes (no data descriptor, no extra field), names are
// UTF-8, and there is no ZIP64, so an archive past 4 GiB or 65535 entries is
// a write error. The first error sticks: later calls do nothing.
class ZipWriter
{
public:
    enum CompressionPolicy {
        NeverCompress,
        AutoCompress // deflate, stored when deflating does not make it smaller
    };

    enum Status {
        NoError,
        FileWriteError,
        FileOpenError,
        FileSizeError
    };

    // The device is not owned; it must stay open until close().
    explicit ZipWriter(QIODevice *device);
    // Closes the archive when close() was not called.
    ~ZipWriter();

    ZipWriter(const ZipWriter &) = delete;
    ZipWriter &operator=(const ZipWriter &) = delete;

    void setCompressionPolicy(CompressionPolicy policy);
    CompressionPolicy compressionPolicy() const;

    // An entry's data made ready away from the archive: CRC-32 and, when
    // deflating makes it smaller, the deflated bytes. Pure, so any thread
    // may prepare entries while one thread writes the archive.
    struct PreparedData
    {
        QByteArray data;
        std::uint32_t crc = 0;
        std::uint64_t size = 0;
        bool deflated = false;
    };
    static PreparedData prepare(const QByteArray &bytes, CompressionPolicy policy);

    void addFile(const QString &path, const QByteArray &bytes);
    // The same entry addFile would write for the prepared bytes.
    void addPreparedFile(const QString &path, const PreparedData &prepared);
    // Writes the central directory and the end record.
    void close();
    // Drops the archive unfinished: nothing more reaches the device, which
    // may already be gone.
    void abandon();
    Status status() const;
    bool isClosed() const;

    static std::uint32_t crc32Of(const QByteArray &bytes);

private:
    struct Entry
    {
        QByteArray name;
        std::uint16_t method = 0;
        std::uint32_t crc = 0;
        std::uint64_t compressedSize = 0;
        std::uint64_t size = 0;
        std::uint64_t offset = 0;
    };

    void appendEntryFields(QByteArray &out, const Entry &entry) const;
    bool writeBytes(const QByteArray &bytes);

    QIODevice *m_device = nullptr;
    CompressionPolicy m_policy = AutoCompress;
    Status m_status = NoError;
    bool m_closed = false;
    std::uint64_t m_offset = 0;
    std::uint16_t m_dosTime = 0;
    std::uint16_t m_dosDate = 0;
    std::vector<Entry> m_entries;
};

} // namespace Ovrana

#endif // OVRANA_ZIPWRITER_H
