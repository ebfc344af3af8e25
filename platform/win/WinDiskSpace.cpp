#include "platform/win/WinDiskSpace.h"

#include <QFileInfo>
#include <QStorageInfo>
#include <QString>

namespace winplatform {

namespace {

FreeBytesAnswer &testAnswer()
{
    static FreeBytesAnswer answer;
    return answer;
}

} // namespace

void setFreeBytesAnswerForTests(FreeBytesAnswer answer)
{
    testAnswer() = std::move(answer);
}

bool freeBytesAvailableToCaller(const QString &directory, quint64 *freeBytes)
{
    if (freeBytes)
        *freeBytes = 0;
    if (testAnswer() && freeBytes)
        return testAnswer()(directory, freeBytes);
    if (!freeBytes || directory.isEmpty() || !QFileInfo(directory).isDir())
        return false;

    const QStorageInfo volume(directory);
    if (!volume.isValid() || !volume.isReady())
        return false;
    const qint64 available = volume.bytesAvailable();
    if (available < 0)
        return false;
    *freeBytes = quint64(available);
    return true;
}

} // namespace winplatform
