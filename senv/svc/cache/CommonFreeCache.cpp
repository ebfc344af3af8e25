#include "senv/svc/cache/CommonFreeCache.h"

#include "senv/svc/task/IdleProcesser.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QTimerEvent>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace Ovrana {

namespace {

const int kStorageRefreshMs = 5120;
const qint64 kSpillHeaderSize = 4;
// Small enough to stay in the second-level cache between the copy and the write.
const size_t kStagingSize = 256 * 1024;

// Makes every name a discarded spill file is parked under unique, across
// caches that share a folder.
std::atomic<quint64> discardSerial{0};

// Every byte handed to the descriptor, resumed after short writes.
bool writeFully(int fd, const char *bytes, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= size_t(written);
    }
    return true;
}

// Fills the block through the staging buffer, for the same reason as the writes.
bool readFully(int fd, char *bytes, size_t size, std::vector<char> &staging)
{
    if (staging.size() < kStagingSize)
        staging.resize(kStagingSize);
    while (size > 0) {
        const ssize_t got = ::read(fd, staging.data(), std::min(size, kStagingSize));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        std::memcpy(bytes, staging.data(), size_t(got));
        bytes += got;
        size -= size_t(got);
    }
    return true;
}

// Header and block, copied through the staging buffer. A block that left
// memory has rarely been read by the kernel before, and on virtual machines
// the kernel's first touch of each user page costs far more than copying it
// here into a buffer that every spill reuses.
bool writeHeaderAndBytes(int fd, const uchar *header, size_t headerSize, const char *bytes, size_t size,
                         std::vector<char> &staging)
{
    if (staging.size() < kStagingSize)
        staging.resize(kStagingSize);
    char *const buffer = staging.data();
    std::memcpy(buffer, header, headerSize);
    size_t filled = headerSize;
    while (size > 0 || filled > 0) {
        const size_t part = std::min(size, kStagingSize - filled);
        // An empty block has no data pointer to copy from.
        if (part > 0) {
            std::memcpy(buffer + filled, bytes, part);
            bytes += part;
        }
        size -= part;
        if (!writeFully(fd, buffer, filled + part))
            return false;
        filled = 0;
    }
    return true;
}

} // namespace

CommonFreeCache::CommonFreeCache(unsigned memoryBudget, unsigned diskBudget)
    : m_memoryBudget(memoryBudget)
    , m_diskBudget(diskBudget)
{
}

CommonFreeCache::~CommonFreeCache()
{
    clear();
}

int CommonFreeCache::insert(std::vector<char> &data)
{
    QMutexLocker locker(&m_mutex);
    if (data.size() > m_memoryBudget)
        return 0;
    const int id = insertDataLocked(std::vector<char>());
    m_memory[id].swap(data);
    return id;
}

int CommonFreeCache::insertData(const std::vector<char> &data)
{
    QMutexLocker locker(&m_mutex);
    return insertDataLocked(data);
}

bool CommonFreeCache::getResource(int id, std::vector<char> &out)
{
    QMutexLocker locker(&m_mutex);
    return getResourceLocked(id, out);
}

bool CommonFreeCache::replace(int id, std::vector<char> &data)
{
    QMutexLocker locker(&m_mutex);
    return replaceLocked(id, data);
}

bool CommonFreeCache::replaceWithCopy(int id, const char *bytes, size_t size)
{
    if (!bytes && size != 0)
        return false;
    QMutexLocker locker(&m_mutex);
    if (size > m_memoryBudget)
        return false;
    const auto resident = m_memory.find(id);
    if (resident != m_memory.end()) {
        std::vector<char> &slot = resident->second;
        if (size <= slot.size() || fitsInMemory(size - slot.size())) {
            // Bytes that are already there are only read: a re-measure
            // mostly hands back the pixels the slot holds.
            if (size != slot.size() || (size != 0 && std::memcmp(slot.data(), bytes, size) != 0))
                slot.assign(bytes, bytes + size);
            m_memoryOrder.removeOne(id);
            m_memoryOrder.append(id);
            return true;
        }
    }
    std::vector<char> copy = takeSpare(size);
    if (size != 0)
        std::memcpy(copy.data(), bytes, size);
    if (replaceLocked(id, copy))
        return true;
    keepSpare(copy);
    return false;
}

bool CommonFreeCache::takeResource(int id, std::vector<char> &out)
{
    QMutexLocker locker(&m_mutex);
    std::vector<char> bytes;
    if (!getResourceLocked(id, bytes))
        return false;
    std::vector<char> copy = takeSpare(bytes.size());
    std::copy(bytes.begin(), bytes.end(), copy.begin());
    if (!replaceLocked(id, bytes))
        return false;
    out.swap(copy);
    return true;
}

bool CommonFreeCache::contains(int id) const
{
    QMutexLocker locker(&m_mutex);
    return m_memory.count(id) != 0 || m_disk.count(id) != 0;
}

bool CommonFreeCache::hasData(int id) const
{
    QMutexLocker locker(&m_mutex);
    const auto inMemory = m_memory.find(id);
    if (inMemory != m_memory.end())
        return !inMemory->second.empty();
    if (m_disk.count(id) == 0)
        return false;
    QFile file(spillFilePath(id));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "open file failed";
        return false;
    }
    return file.size() > kSpillHeaderSize;
}

bool CommonFreeCache::remove(int id)
{
    QMutexLocker locker(&m_mutex);
    return removeLocked(id);
}

bool CommonFreeCache::removeFromDisk(int id)
{
    QMutexLocker locker(&m_mutex);
    return removeFromDiskLocked(id);
}

bool CommonFreeCache::dropOldestSpilled()
{
    QMutexLocker locker(&m_mutex);
    return !m_diskOrder.isEmpty() && removeFromDiskLocked(m_diskOrder.first());
}

QVector<int> CommonFreeCache::ids() const
{
    QMutexLocker locker(&m_mutex);
    QVector<int> result;
    result.reserve(int(m_memory.size() + m_disk.size()));
    for (const auto &entry : m_memory)
        result.append(entry.first);
    for (const auto &entry : m_disk)
        result.append(entry.first);
    return result;
}

qint64 CommonFreeCache::memoryInUse() const
{
    QMutexLocker locker(&m_mutex);
    return qint64(memoryInUseLocked());
}

bool CommonFreeCache::fitsOnDisk(unsigned size) const
{
    QMutexLocker locker(&m_mutex);
    return m_freeBytes > qint64(size) && qint64(m_diskBudget) >= qint64(size) + m_spilledTotal;
}

void CommonFreeCache::setStoragePath(const QString &folder)
{
    QMutexLocker locker(&m_mutex);
    m_folder = folder;
    if (!m_folder.isEmpty() && !m_folder.endsWith(QLatin1Char('/')))
        m_folder += QLatin1Char('/');
    m_storage.setPath(folder);
    m_storage.refresh();
    m_freeBytes = m_storage.isValid() ? m_storage.bytesAvailable() : 0;
    if (m_timerId == 0)
        m_timerId = startTimer(kStorageRefreshMs, Qt::VeryCoarseTimer);
}

bool CommonFreeCache::isDiskSpaceEnough() const
{
    QMutexLocker locker(&m_mutex);
    return m_freeBytes >= qint64(m_diskBudget);
}

void CommonFreeCache::clear()
{
    QMutexLocker locker(&m_mutex);
    m_spilledTotal = 0;
    m_lastId = 0;
    m_memory.clear();
    std::vector<char>().swap(m_spare);
    std::vector<char>().swap(m_staging);
    m_disk.clear();
    m_memoryOrder.clear();
    m_diskOrder.clear();
    // Only ever empty a real folder: an empty or relative path would reach
    // into whatever the working folder happens to be.
    if (m_folder.isEmpty() || !QDir::isAbsolutePath(m_folder))
        return;
    QDir folder(m_folder);
    const QFileInfoList entries = folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(entry.absoluteFilePath());
    }
}

void CommonFreeCache::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timerId) {
        QObject::timerEvent(event);
        return;
    }
    QMutexLocker locker(&m_mutex);
    m_storage.refresh();
    m_freeBytes = m_storage.isValid() ? m_storage.bytesAvailable() : 0;
}

size_t CommonFreeCache::memoryInUseLocked() const
{
    size_t used = 0;
    for (const auto &entry : m_memory)
        used += entry.second.size();
    return used;
}

bool CommonFreeCache::fitsInMemory(size_t size) const
{
    return memoryInUseLocked() + size <= m_memoryBudget;
}

void CommonFreeCache::warnMakingRoom(const char *marker, size_t incoming) const
{
    qWarning() << marker << "id queue:" << m_memoryOrder.size() << "data size:" << qulonglong(incoming)
               << "limit size" << m_memoryBudget;
}

void CommonFreeCache::makeRoom(size_t incoming)
{
    do {
        if (m_memoryOrder.isEmpty())
            return;
        const int id = m_memoryOrder.takeFirst();
        const auto entry = m_memory.find(id);
        if (entry == m_memory.end())
            continue;
        // A spare nobody took goes before the spill write: the pages of the
        // new file are cheapest from memory freed just now.
        std::vector<char>().swap(m_spare);
        if (m_diskBudget != 0 && entry->second.size() < m_diskBudget && !spill(id, entry->second)) {
            // The block stays; keeping it first in line lets a later pass
            // try it again instead of leaving it outside the order for good.
            m_memoryOrder.prepend(id);
            return;
        }
        keepSpare(entry->second);
        m_memory.erase(entry);
    } while (!fitsInMemory(incoming));
}

bool CommonFreeCache::spill(int id, const std::vector<char> &bytes)
{
    const qint64 size = qint64(bytes.size());
    if (qint64(m_diskBudget) < size)
        return false;
    while (m_freeBytes <= size || qint64(m_diskBudget) < size + m_spilledTotal) {
        if (m_diskOrder.isEmpty())
            return false;
        removeFromDiskLocked(m_diskOrder.first());
    }

    QFile file(spillFilePath(id));
    if (m_folder.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return false;
    uchar header[kSpillHeaderSize];
    qToBigEndian<quint32>(quint32(id), header);
    const bool written = writeHeaderAndBytes(file.handle(), header, size_t(kSpillHeaderSize), bytes.data(), bytes.size(),
                                             m_staging);
    file.close();
    if (!written || file.error() != QFileDevice::NoError) {
        // A short file would read back as a block that was never stored.
        file.remove();
        return false;
    }
    m_freeBytes -= size;
    m_spilledTotal += size;
    m_disk[id] = size;
    m_diskOrder.append(id);
    return true;
}

bool CommonFreeCache::readSpillFile(int id, std::vector<char> &bytes)
{
    const qint64 size = m_disk.at(id);
    QFile file(spillFilePath(id));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || file.size() < kSpillHeaderSize + size
        || !file.seek(kSpillHeaderSize)) {
        qWarning() << "open file failed";
        return false;
    }
    std::vector<char> read = takeSpare(static_cast<size_t>(size));
    if (!readFully(file.handle(), read.data(), read.size(), m_staging)) {
        qWarning() << "open file failed";
        // Partly stale bytes: back to the spare, never to the caller.
        keepSpare(read);
        return false;
    }
    bytes.swap(read);
    return true;
}

void CommonFreeCache::keepSpare(std::vector<char> &leaving)
{
    if (leaving.capacity() == 0 || leaving.capacity() > m_memoryBudget)
        return;
    m_spare.swap(leaving);
}

std::vector<char> CommonFreeCache::takeSpare(size_t size)
{
    std::vector<char> bytes;
    // At most twice the size, so a small block never pins a large allocation.
    if (size != 0 && m_spare.capacity() >= size && m_spare.capacity() / 2 <= size)
        bytes.swap(m_spare);
    bytes.resize(size);
    return bytes;
}

void CommonFreeCache::discardSpillFile(int id) const
{
    const QString path = spillFilePath(id);
    // The same id may be spilled again before thread B gets to the deletion;
    // parking the file under a name of its own keeps the late deletion from
    // taking the newer file.
    const QString parked = path + QStringLiteral(".%1.del").arg(++discardSerial);
    if (!QFile::rename(path, parked)) {
        QFile::remove(path);
        return;
    }
    IdleProcesser *idle = IdleProcesser::instance();
    if (!idle) {
        QFile::remove(parked);
        return;
    }
    emit idle->signalTaskComing([parked] { QFile::remove(parked); });
}

QString CommonFreeCache::spillFilePath(int id) const
{
    return m_folder + QString::number(id) + QStringLiteral(".dat");
}

int CommonFreeCache::insertDataLocked(const std::vector<char> &data)
{
    if (data.size() > m_memoryBudget)
        return 0;
    if (!fitsInMemory(data.size())) {
        warnMakingRoom("call insert++++++++", data.size());
        makeRoom(data.size());
    }
    const int id = ++m_lastId;
    std::vector<char> copy = takeSpare(data.size());
    std::copy(data.begin(), data.end(), copy.begin());
    m_memory[id].swap(copy);
    m_memoryOrder.append(id);
    return id;
}

bool CommonFreeCache::getResourceLocked(int id, std::vector<char> &out)
{
    const auto inMemory = m_memory.find(id);
    if (inMemory != m_memory.end()) {
        inMemory->second.swap(out);
        return !out.empty();
    }
    if (m_disk.count(id) == 0)
        return false;
    std::vector<char> bytes;
    if (!readSpillFile(id, bytes))
        return false;
    if (bytes.size() > m_memoryBudget) {
        removeFromDiskLocked(id);
        out.swap(bytes);
        return false;
    }
    if (!fitsInMemory(bytes.size())) {
        warnMakingRoom("call getResource++++++++", bytes.size());
        makeRoom(bytes.size());
    }
    m_memory[id] = std::vector<char>();
    m_memoryOrder.append(id);
    removeFromDiskLocked(id);
    out.swap(bytes);
    return true;
}

bool CommonFreeCache::replaceLocked(int id, std::vector<char> &data)
{
    if (data.size() > m_memoryBudget)
        return false;
    if (!removeLocked(id))
        return false;
    if (!fitsInMemory(data.size())) {
        warnMakingRoom("call replace++++++++", data.size());
        makeRoom(data.size());
    }
    std::vector<char> &slot = m_memory[id];
    slot.clear();
    slot.swap(data);
    m_memoryOrder.append(id);
    return true;
}

bool CommonFreeCache::removeLocked(int id)
{
    if (id == 0)
        return false;
    const auto inMemory = m_memory.find(id);
    if (inMemory == m_memory.end())
        return removeFromDiskLocked(id);
    m_memory.erase(inMemory);
    m_memoryOrder.removeOne(id);
    return true;
}

bool CommonFreeCache::removeFromDiskLocked(int id)
{
    const auto spilled = m_disk.find(id);
    if (spilled == m_disk.end())
        return false;
    discardSpillFile(id);
    m_spilledTotal -= spilled->second;
    m_disk.erase(spilled);
    m_diskOrder.removeOne(id);
    return true;
}

} // namespace Ovrana
