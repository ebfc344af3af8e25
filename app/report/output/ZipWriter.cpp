/*
 * Builds a zip archive in one forward pass, without seeking on the device. Each entry is
 * checksummed and perhaps deflated first, which lets its local header carry the final sizes;
 * header and data then go out through writeBytes(), which counts the offset and sets the lasting
 * error. close(), called by the destructor if need be, turns the remembered entries into the
 * central directory that readers start from.
 */
#include "app/report/output/ZipWriter.h"

#include <QDateTime>
#include <QIODevice>

#include <zlib.h>

#include <limits>

namespace Ovrana {

namespace {

constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr std::uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr std::uint32_t kEndRecordSignature = 0x06054b50;
constexpr std::uint16_t kVersionNeeded = 20;
// High byte 3 says Unix, so readers take the upper half of the external attributes as a file mode;
// low byte 20 is version 2.0 of the format.
constexpr std::uint16_t kVersionMadeByUnix = (3 << 8) | 20;
constexpr std::uint16_t kUtf8NamesFlag = 0x0800;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint64_t kZip32Limit = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint32_t kRegularFileAttributes = 0100644u << 16;

// Low byte first, as zip demands: the signature 0x04034b50 reaches the file as 50 4b 03 04.
void put16(QByteArray &out, std::uint16_t value)
{
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

void put32(QByteArray &out, std::uint32_t value)
{
    put16(out, std::uint16_t(value & 0xffff));
    put16(out, std::uint16_t(value >> 16));
}

// Raw deflate (no zlib header), as zip method 8 wants it. Empty on failure.
bool deflateRaw(const QByteArray &in, QByteArray &out)
{
    z_stream stream{};
    // The negative window size is what makes zlib leave out its own header and checksum.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    // The bound covers the worst case, so a single deflate() with Z_FINISH can reach the stream's
    // end.
    out.resize(int(deflateBound(&stream, uLong(in.size()))));
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
    stream.avail_in = uInt(in.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    const uLong written = stream.total_out;
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        return false;
    out.resize(int(written));
    return true;
}

} // namespace

ZipWriter::ZipWriter(QIODevice *device)
    : m_device(device)
{
    if (!m_device || !m_device->isWritable())
        m_status = FileOpenError;
    // One time stamp for every entry of the archive, in DOS form.
    QDateTime now = QDateTime::currentDateTime();
    // The DOS year is an offset from 1980, so an earlier clock would give a negative one.
    if (now.date().year() < 1980)
        now = QDateTime(QDate(1980, 1, 1), QTime(0, 0));
    const QDate date = now.date();
    const QTime time = now.time();
    m_dosDate = std::uint16_t(((date.year() - 1980) << 9) | (date.month() << 5) | date.day());
    // Seconds are halved to fit five bits: 13:45:31 becomes 26624 + 1440 + 15 = 28079, read back
    // as 13:45:30.
    m_dosTime = std::uint16_t((time.hour() << 11) | (time.minute() << 5) | (time.second() / 2));
}

ZipWriter::~ZipWriter()
{
    // This writes to the device, so when the device goes first, abandon() has to be called before.
    if (!m_closed)
        close();
}

void ZipWriter::setCompressionPolicy(CompressionPolicy policy)
{
    m_policy = policy;
}

ZipWriter::CompressionPolicy ZipWriter::compressionPolicy() const
{
    return m_policy;
}

ZipWriter::Status ZipWriter::status() const
{
    return m_status;
}

bool ZipWriter::isClosed() const
{
    return m_closed;
}

std::uint32_t ZipWriter::crc32Of(const QByteArray &bytes)
{
    return std::uint32_t(::crc32(::crc32(0L, Z_NULL, 0),
                                 reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size())));
}

// The fields that the local header and the central directory share, from
// the flags to the name's length.
void ZipWriter::appendEntryFields(QByteArray &out, const Entry &entry) const
{
    put16(out, kUtf8NamesFlag);
    put16(out, entry.method);
    put16(out, m_dosTime);
    put16(out, m_dosDate);
    put32(out, entry.crc);
    put32(out, std::uint32_t(entry.compressedSize));
    put32(out, std::uint32_t(entry.size));
    put16(out, std::uint16_t(entry.name.size()));
}

bool ZipWriter::writeBytes(const QByteArray &bytes)
{
    if (m_status != NoError)
        return false;
    // Checked before writing, so nothing of the oversized block reaches the device and the offsets
    // kept for the directory fit 32 bits.
    if (m_offset + std::uint64_t(bytes.size()) > kZip32Limit) {
        m_status = FileSizeError;
        return false;
    }
    const qint64 written = m_device->write(bytes);
    if (written != bytes.size()) {
        m_status = FileWriteError;
        return false;
    }
    m_offset += std::uint64_t(written);
    return true;
}

ZipWriter::PreparedData ZipWriter::prepare(const QByteArray &bytes, CompressionPolicy policy)
{
    PreparedData prepared;
    prepared.crc = crc32Of(bytes);
    prepared.size = std::uint64_t(bytes.size());
    QByteArray deflated;
    // Deflated bytes of equal length are not taken; the entry is then stored.
    prepared.deflated = policy == AutoCompress && deflateRaw(bytes, deflated) && deflated.size() < bytes.size();
    prepared.data = prepared.deflated ? deflated : bytes;
    return prepared;
}

void ZipWriter::addFile(const QString &path, const QByteArray &bytes)
{
    if (m_status != NoError || m_closed)
        return;
    addPreparedFile(path, prepare(bytes, m_policy));
}

void ZipWriter::addPreparedFile(const QString &path, const PreparedData &prepared)
{
    if (m_status != NoError || m_closed)
        return;
    // The end record counts entries in 16 bits, so the 65536th is refused.
    if (m_entries.size() >= 0xffff) {
        m_status = FileSizeError;
        return;
    }

    Entry entry;
    entry.name = path.toUtf8();
    entry.crc = prepared.crc;
    entry.size = prepared.size;
    // Taken before the header is written, as the directory points at the local header's first
    // byte.
    entry.offset = m_offset;
    entry.method = prepared.deflated ? kDeflated : kStored;
    entry.compressedSize = std::uint64_t(prepared.data.size());
    if (entry.size > kZip32Limit || entry.name.size() > 0xffff) {
        m_status = FileSizeError;
        return;
    }

    QByteArray header;
    put32(header, kLocalHeaderSignature);
    put16(header, kVersionNeeded);
    appendEntryFields(header, entry);
    put16(header, 0); // extra field
    header.append(entry.name);

    // An entry joins the list only once its header and data are out; a failure also keeps close()
    // from writing a directory.
    if (!writeBytes(header) || !writeBytes(prepared.data))
        return;
    m_entries.push_back(entry);
}

void ZipWriter::abandon()
{
    m_closed = true;
    m_device = nullptr;
}

void ZipWriter::close()
{
    if (m_closed)
        return;
    // Set before writing, so a failure half way is not tried again by the destructor.
    m_closed = true;
    if (m_status != NoError)
        return;

    const std::uint64_t directoryOffset = m_offset;
    for (const Entry &entry : m_entries) {
        QByteArray record;
        put32(record, kCentralHeaderSignature);
        put16(record, kVersionMadeByUnix);
        put16(record, kVersionNeeded);
        appendEntryFields(record, entry);
        put16(record, 0); // extra field
        put16(record, 0); // comment
        put16(record, 0); // disk number
        put16(record, 0); // internal attributes
        put32(record, kRegularFileAttributes);
        put32(record, std::uint32_t(entry.offset));
        record.append(entry.name);
        if (!writeBytes(record))
            return;
    }
    const std::uint64_t directorySize = m_offset - directoryOffset;

    QByteArray end;
    put32(end, kEndRecordSignature);
    put16(end, 0);
    put16(end, 0);
    // Once for this disk and once for the whole archive, which are the same here.
    put16(end, std::uint16_t(m_entries.size()));
    put16(end, std::uint16_t(m_entries.size()));
    put32(end, std::uint32_t(directorySize));
    put32(end, std::uint32_t(directoryOffset));
    put16(end, 0);
    writeBytes(end);
}

} // namespace Ovrana
