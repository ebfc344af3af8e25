#include "app/SingleInstanceGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Ovrana {

SingleInstanceGuard::SingleInstanceGuard(const QString &lockFilePath)
    : m_lockFilePath(lockFilePath)
{
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    // Closing drops the lock. The file stays: removing it while another
    // start has it open would let two processes lock two different files.
    if (m_fd >= 0)
        ::close(m_fd);
}

bool SingleInstanceGuard::tryAcquire()
{
    if (m_fd >= 0)
        return true;
    QDir().mkpath(QFileInfo(m_lockFilePath).absolutePath());
    const QByteArray path = QFile::encodeName(m_lockFilePath);
    // Not inherited: a program started from this one must not keep the lock
    // after this process has ended.
    int fd;
    do {
        fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        m_errorString = QStringLiteral("cannot open %1: %2").arg(m_lockFilePath, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        m_errorString = errno == EWOULDBLOCK
                            ? QStringLiteral("%1 is held by another process").arg(m_lockFilePath)
                            : QStringLiteral("cannot lock %1: %2")
                                  .arg(m_lockFilePath, QString::fromLocal8Bit(std::strerror(errno)));
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_errorString.clear();
    return true;
}

bool SingleInstanceGuard::isAcquired() const
{
    return m_fd >= 0;
}

QString SingleInstanceGuard::lockFilePath() const
{
    return m_lockFilePath;
}

QString SingleInstanceGuard::errorString() const
{
    return m_errorString;
}

} // namespace Ovrana
