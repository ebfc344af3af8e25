#include "app/control/algo/SpilledArray.h"

#include "platform/atomicfile/AtomicFileWriter.h"
#include "senv/svc/cache/CommonFreeCache.h"
#include "senv/svc/settings/LocationsSetting.h"

#include <QDebug>
#include <QDir>
#include <QFile>

#include <cstring>

namespace Ovrana {

SpilledArray::SpilledArray(CommonFreeCache *cache, const char *owner)
    : m_cache(cache)
    , m_owner(owner ? owner : "")
{
}

SpilledArray::~SpilledArray()
{
    remove();
}

bool SpilledArray::store(std::vector<char> &&bytes)
{
    remove();
    m_size = bytes.size();
    m_held.clear();
    if (!m_cache) {
        m_held = std::move(bytes);
        return false;
    }
    // A placeholder gives the id before the file is named, so every object
    // has a file of its own.
    std::vector<char> placeholder(1, 0);
    m_cacheId = m_cache->insert(placeholder);
    if (m_cacheId == 0) {
        m_held = std::move(bytes);
        return false;
    }
    if (!writeSpillFile(bytes)) {
        keepUnwritten(bytes);
        return false;
    }
    putIntoCache(bytes);
    return true;
}

void SpilledArray::keepUnwritten(std::vector<char> &bytes)
{
    // No file brings the bytes back once the cache drops them: the object
    // keeps them in memory.
    m_cache->remove(m_cacheId);
    m_cacheId = 0;
    m_held.swap(bytes);
}

void SpilledArray::cacheHeldBytes()
{
    if (!m_cache || m_cacheId != 0 || m_held.empty())
        return;
    std::vector<char> placeholder(1, 0);
    m_cacheId = m_cache->insert(placeholder);
    if (m_cacheId == 0)
        return;
    std::vector<char> bytes;
    bytes.swap(m_held);
    if (m_spillPath.empty() && !writeSpillFile(bytes)) {
        keepUnwritten(bytes);
        return;
    }
    putIntoCache(bytes);
}

void SpilledArray::putIntoCache(std::vector<char> &bytes)
{
    if (m_cache->replace(m_cacheId, bytes))
        return;
    // Refused (too large for the cache): the object keeps the bytes.
    m_cache->remove(m_cacheId);
    m_cacheId = 0;
    m_held.swap(bytes);
}

bool SpilledArray::fetchInto(void *dest, std::size_t size)
{
    if (size > 0 && !dest)
        return false;
    return readInPlace(size, [dest, size](const char *bytes) {
        if (size > 0)
            std::memcpy(dest, bytes, size);
    });
}

bool SpilledArray::readInPlace(std::size_t size, const std::function<void(const char *)> &use)
{
    if (size != m_size)
        return false;
    if (m_cacheId == 0) {
        if (m_held.size() != size)
            return false;
        use(m_held.data());
        return true;
    }
    std::vector<char> bytes;
    if (m_cache->getResource(m_cacheId, bytes) && bytes.size() == size) {
        try {
            use(bytes.data());
        } catch (...) {
            putIntoCache(bytes);
            throw;
        }
        putIntoCache(bytes);
        return true;
    }
    // The cache lost the array: the spill file brings it back under a new id.
    bytes.clear();
    if (!readSpillFile(bytes))
        return false;
    m_cache->remove(m_cacheId);
    use(bytes.data());
    m_cacheId = m_cache->insert(bytes);
    if (m_cacheId == 0)
        m_held.swap(bytes);
    return true;
}

void SpilledArray::remove()
{
    if (!m_spillPath.empty()) {
        QFile::remove(QString::fromLocal8Bit(m_spillPath.c_str()));
        m_spillPath.clear();
    }
    if (m_cache && m_cacheId != 0)
        m_cache->remove(m_cacheId);
    m_cacheId = 0;
}

bool SpilledArray::writeSpillFile(const std::vector<char> &bytes)
{
    const QString folder = LocationsSetting::cacheFolder();
    QDir().mkpath(folder);
    const QString path = folder + QString::number(m_cacheId) + QStringLiteral(".algo");
    if (!atomicfile::AtomicFileWriter::writeFile(path, QByteArray::fromRawData(bytes.data(), int(bytes.size())))) {
        qDebug("%s fopen error!!!\n", m_owner);
        return false;
    }
    m_spillPath = path.toLocal8Bit().toStdString();
    return true;
}

bool SpilledArray::readSpillFile(std::vector<char> &bytes) const
{
    QFile file(QString::fromLocal8Bit(m_spillPath.c_str()));
    if (m_spillPath.empty() || !file.open(QIODevice::ReadOnly)) {
        qDebug("fopen error!!!\n");
        return false;
    }
    if (file.size() != qint64(m_size))
        return false;
    bytes.resize(m_size);
    return m_size == 0 || file.read(bytes.data(), qint64(m_size)) == qint64(m_size);
}

} // namespace Ovrana
