#ifndef APP_CONTROL_PICFILE_DECODEDPICTURECACHE_H
#define APP_CONTROL_PICFILE_DECODEDPICTURECACHE_H

#include <QDateTime>
#include <QImage>
#include <QMutex>

#include <cstddef>
#include <deque>
#include <string>

namespace Ovrana {

// The last few plain photos decoded at a reduced size, kept for the views
// that show the same file next: the check before an open decodes a photo,
// then the canvas and the thumbnail strip show it, and a large photo is not
// decoded again for each. An entry is found by the file's absolute path and
// only while the file keeps the size and time it was decoded with. Safe on
// any thread.
class DecodedPictureCache
{
public:
    static constexpr std::size_t MaxHeld = 3;

    static DecodedPictureCache &instance();

    // Keeps the image of the file, in place of one kept before.
    void put(const std::string &path, const QImage &image);
    // The image of the file as it is now; null when none is kept.
    QImage find(const std::string &path) const;
    void clear();

private:
    struct Entry
    {
        std::string key;
        qint64 size = -1;
        QDateTime modified;
        QImage image;
    };

    mutable QMutex m_mutex;
    std::deque<Entry> m_entries; // newest first
};

} // namespace Ovrana

#endif // APP_CONTROL_PICFILE_DECODEDPICTURECACHE_H
