#include "app/control/picfile/PictureFileReader.h"

#include <QFile>
#include <QString>

#include <atomic>
#include <mutex>

namespace Ovrana {

namespace {

std::mutex watcherMutex;
PictureFileReader::Watcher watcher;
// Checked first, so that reads nobody watches take no lock.
std::atomic<bool> watched{false};

} // namespace

void PictureFileReader::noteRead(const std::string &utf8Path)
{
    if (!watched.load(std::memory_order_acquire))
        return;
    const std::lock_guard<std::mutex> lock(watcherMutex);
    if (watcher)
        watcher(utf8Path);
}

void PictureFileReader::setWatcher(Watcher newWatcher)
{
    const std::lock_guard<std::mutex> lock(watcherMutex);
    watcher = std::move(newWatcher);
    watched.store(bool(watcher), std::memory_order_release);
}

bool PictureFileReader::readWhole(const std::string &utf8Path, QByteArray &bytes)
{
    bytes.clear();
    if (utf8Path.empty())
        return false;
    QFile file(QString::fromStdString(utf8Path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    noteRead(utf8Path);
    const qint64 size = file.size();
    if (size <= 0 || size > 0x7fffffff)
        return false;
    bytes = file.readAll();
    if (bytes.size() != size) {
        bytes.clear();
        return false;
    }
    return true;
}

} // namespace Ovrana
