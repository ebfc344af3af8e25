#ifndef APP_SINGLEINSTANCEGUARD_H
#define APP_SINGLEINSTANCEGUARD_H

#include <QString>

namespace Ovrana {

// Decides which process owns a program's data folder: the one that holds an
// exclusive lock on a file inside it. The kernel drops the lock when its
// process ends in any way, so a killed owner never blocks a later start, and
// the lock follows the folder, not the temporary folder or any key derived
// from it.
class SingleInstanceGuard
{
public:
    // `lockFilePath` names the lock file; its folder is created when missing.
    explicit SingleInstanceGuard(const QString &lockFilePath);
    ~SingleInstanceGuard();

    SingleInstanceGuard(const SingleInstanceGuard &) = delete;
    SingleInstanceGuard &operator=(const SingleInstanceGuard &) = delete;

    // True when this object holds the lock (now or from an earlier call);
    // false while another process holds it or when the file cannot be opened.
    bool tryAcquire();
    bool isAcquired() const;
    QString lockFilePath() const;
    // Why the last tryAcquire() failed.
    QString errorString() const;

private:
    QString m_lockFilePath;
    QString m_errorString;
    int m_fd = -1;
};

} // namespace Ovrana

#endif // APP_SINGLEINSTANCEGUARD_H
