#include "app/control/picfile/DecodedPictureCache.h"

#include <QFileInfo>
#include <QMutexLocker>

#include <algorithm>

namespace Ovrana {

namespace {

QFileInfo fileOf(const std::string &path)
{
    QFileInfo file(QString::fromStdString(path));
    file.setCaching(false);
    return file;
}

} // namespace

DecodedPictureCache &DecodedPictureCache::instance()
{
    static DecodedPictureCache cache;
    return cache;
}

void DecodedPictureCache::put(const std::string &path, const QImage &image)
{
    const QFileInfo file = fileOf(path);
    if (image.isNull() || !file.exists())
        return;
    Entry entry{file.absoluteFilePath().toStdString(), file.size(), file.lastModified(), image};
    QMutexLocker lock(&m_mutex);
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [&entry](const Entry &held) { return held.key == entry.key; }),
                    m_entries.end());
    m_entries.push_front(std::move(entry));
    if (m_entries.size() > MaxHeld)
        m_entries.resize(MaxHeld);
}

QImage DecodedPictureCache::find(const std::string &path) const
{
    const QFileInfo file = fileOf(path);
    const std::string key = file.absoluteFilePath().toStdString();
    QMutexLocker lock(&m_mutex);
    for (const Entry &held : m_entries) {
        if (held.key == key)
            return held.size == file.size() && held.modified == file.lastModified() ? held.image : QImage();
    }
    return QImage();
}

void DecodedPictureCache::clear()
{
    QMutexLocker lock(&m_mutex);
    m_entries.clear();
}

} // namespace Ovrana
