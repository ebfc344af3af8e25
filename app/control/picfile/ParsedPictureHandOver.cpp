#include "app/control/picfile/ParsedPictureHandOver.h"

#include "app/control/takedMaterial/TakedMaterial.h"

#include <QFileInfo>
#include <QString>

#include <algorithm>

namespace Ovrana {

namespace {

qint64 nowMilliseconds()
{
    return QDateTime::currentMSecsSinceEpoch();
}

template <typename Entries>
auto findEntry(Entries &entries, const std::string &key)
{
    return std::find_if(entries.begin(), entries.end(), [&](const auto &entry) { return entry.key == key; });
}

} // namespace

ParsedPictureHandOver &ParsedPictureHandOver::instance()
{
    static ParsedPictureHandOver handOver;
    return handOver;
}

std::string ParsedPictureHandOver::keyOf(const std::string &path)
{
    return QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString();
}

ParsedPictureHandOver::FileStamp ParsedPictureHandOver::stampOf(const std::string &key)
{
    const QFileInfo file(QString::fromStdString(key));
    FileStamp stamp;
    if (!file.isFile())
        return stamp;
    stamp.size = file.size();
    stamp.modified = file.lastModified();
    stamp.changed = file.metadataChangeTime();
    return stamp;
}

void ParsedPictureHandOver::expire(qint64 now, std::deque<Entry> &dropped)
{
    while (!m_entries.empty()
           && (m_entries.size() > MaxHeld || now - m_entries.front().heldSince > KeptMilliseconds)) {
        dropped.push_back(std::move(m_entries.front()));
        m_entries.pop_front();
    }
}

void ParsedPictureHandOver::put(const std::string &path, std::unique_ptr<TakedMaterial> picture)
{
    if (path.empty() || !picture)
        return;
    const qint64 now = nowMilliseconds();
    Entry entry;
    entry.key = keyOf(path);
    entry.stamp = stampOf(entry.key);
    entry.heldSince = now;
    entry.picture = std::move(picture);
    // Pictures are deleted outside the lock: their blocks leave the cache.
    std::deque<Entry> dropped;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const auto same = findEntry(m_entries, entry.key);
        if (same != m_entries.end()) {
            dropped.push_back(std::move(*same));
            m_entries.erase(same);
        }
        m_entries.push_back(std::move(entry));
        expire(now, dropped);
    }
}

std::unique_ptr<TakedMaterial> ParsedPictureHandOver::take(const std::string &path, int pictureType)
{
    if (path.empty())
        return nullptr;
    const std::string key = keyOf(path);
    std::deque<Entry> dropped;
    Entry found;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        expire(nowMilliseconds(), dropped);
        const auto held = findEntry(m_entries, key);
        if (held == m_entries.end())
            return nullptr;
        found = std::move(*held);
        m_entries.erase(held);
    }
    if (!(found.stamp == stampOf(key)))
        return nullptr;
    if (pictureType != 0 && found.picture->pictureType() != pictureType)
        return nullptr;
    return std::move(found.picture);
}

bool ParsedPictureHandOver::holds(const std::string &path) const
{
    if (path.empty())
        return false;
    const std::string key = keyOf(path);
    FileStamp stamp;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const auto held = findEntry(m_entries, key);
        if (held == m_entries.end() || nowMilliseconds() - held->heldSince > KeptMilliseconds)
            return false;
        stamp = held->stamp;
    }
    return stamp == stampOf(key);
}

std::size_t ParsedPictureHandOver::count() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries.size();
}

void ParsedPictureHandOver::clear()
{
    std::deque<Entry> dropped;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        dropped.swap(m_entries);
    }
}

} // namespace Ovrana
