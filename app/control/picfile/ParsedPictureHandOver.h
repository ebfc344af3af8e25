#ifndef APP_CONTROL_PICFILE_PARSEDPICTUREHANDOVER_H
#define APP_CONTROL_PICFILE_PARSEDPICTUREHANDOVER_H

#include <QDateTime>

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

namespace Ovrana {

class TakedMaterial;

// Pictures parsed by the check made before an open, held for that open so
// that each file is parsed once. An entry is found by the file's absolute
// path and is only handed out while the file's size and times are still
// those it was parsed with. Entries nobody takes go after a while, and the
// list never holds more than an open can take. Safe on any thread.
class ParsedPictureHandOver
{
public:
    static constexpr std::size_t MaxHeld = 256;
    static constexpr qint64 KeptMilliseconds = 60 * 1000;

    static ParsedPictureHandOver &instance();

    // Keeps the picture for its file, in place of one held before.
    void put(const std::string &path, std::unique_ptr<TakedMaterial> picture);
    // The picture parsed from the file as it is now; null when none is held
    // or the file changed. `pictureType` 0 takes any kind, another value only
    // that kind. The entry leaves the list either way.
    std::unique_ptr<TakedMaterial> take(const std::string &path, int pictureType = 0);
    // Whether a picture of the file as it is now is held.
    bool holds(const std::string &path) const;
    std::size_t count() const;
    // Drops every held picture; before the picture caches go.
    void clear();

private:
    struct FileStamp
    {
        qint64 size = -1;
        QDateTime modified;
        QDateTime changed;
        bool operator==(const FileStamp &other) const
        {
            return size == other.size && modified == other.modified && changed == other.changed;
        }
    };
    struct Entry
    {
        std::string key;
        FileStamp stamp;
        qint64 heldSince = 0;
        std::unique_ptr<TakedMaterial> picture;
    };

    static std::string keyOf(const std::string &path);
    static FileStamp stampOf(const std::string &key);
    // Moves the entries past their time, or over the limit, into `dropped`.
    void expire(qint64 now, std::deque<Entry> &dropped);

    mutable std::mutex m_mutex;
    std::deque<Entry> m_entries;
};

} // namespace Ovrana

#endif // APP_CONTROL_PICFILE_PARSEDPICTUREHANDOVER_H
