#include "senv/api/delegate/LogObject.h"

#include "senv/api/delegate/logwrapper.h"

#include <QCoreApplication>
#include <QReadWriteLock>

namespace Ovrana {

namespace {

// Every thread reads the live object; the destructor must not run while a
// thread is emitting on it, hence the lock around the pointer.
QReadWriteLock &liveObjectLock()
{
    static QReadWriteLock lock(QReadWriteLock::Recursive);
    return lock;
}

LogObject *liveObject = nullptr;

} // namespace

LogObject::LogObject()
{
    connect(this, &LogObject::signalLoginfo, this, &LogObject::onLoginfo);
    QWriteLocker locker(&liveObjectLock());
    liveObject = this;
}

LogObject::~LogObject()
{
    // The log thread ends its event loop on quit with lines still queued
    // (the last ones of a shutdown among them): write them before they are
    // dropped with this object, then once more for the lines posted until
    // the object stopped being the live one.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    {
        QWriteLocker locker(&liveObjectLock());
        if (liveObject == this)
            liveObject = nullptr;
    }
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

bool LogObject::post(int type, const QString &line)
{
    QReadLocker locker(&liveObjectLock());
    if (!liveObject)
        return false;
    emit liveObject->signalLoginfo(type, line);
    return true;
}

bool LogObject::exists()
{
    QReadLocker locker(&liveObjectLock());
    return liveObject != nullptr;
}

void LogObject::onLoginfo(const int type, const QString &qstrLogInfo)
{
    EasyLog::logOnLogThreadExit(static_cast<QtMsgType>(type), qstrLogInfo);
}

} // namespace Ovrana
