#ifndef APP_CONTROL_PICFILE_PICTUREFILEREADER_H
#define APP_CONTROL_PICFILE_PICTUREFILEREADER_H

#include <QByteArray>

#include <functional>
#include <string>

namespace Ovrana {

// The reads of picture files that the picture code makes, in one place, so
// that a parse reads its file once and a test can see every read.
class PictureFileReader
{
public:
    // Called with the UTF-8 path of every file read, on the reading thread.
    using Watcher = std::function<void(const std::string &utf8Path)>;

    // The whole file; false when it cannot be read, is empty or larger than
    // the 2 GiB the picture layers take.
    static bool readWhole(const std::string &utf8Path, QByteArray &bytes);
    // Reports a read made elsewhere (a look at a file's first bytes).
    static void noteRead(const std::string &utf8Path);
    // For tests: one watcher at a time; an empty one stops watching.
    static void setWatcher(Watcher watcher);
};

} // namespace Ovrana

#endif // APP_CONTROL_PICFILE_PICTUREFILEREADER_H
