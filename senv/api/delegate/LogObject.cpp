#include "senv/api/delegate/LogObject.h"

#include "senv/api/delegate/logwrapper.h"

#include <QCoreApplication>
#include <QReadWriteLock>
#include <QThread>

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
    writeQueued();
}

bool LogObject::post(int type, const QString &line)
{
    QReadLocker locker(&liveObjectLock());
    if (!liveObject)
        return false;
    // On the object's own thread the line is written at once, as the
    // automatic connection would; other threads hand it over in batches,
    // since a queued call per line cost more than writing the line.
    if (QThread::currentThread() == liveObject->thread())
        emit liveObject->signalLoginfo(type, line);
    else
        liveObject->enqueue(type, line);
    return true;
}

void LogObject::enqueue(int type, const QString &line)
{
    bool first;
    {
        QMutexLocker locker(&m_queueLock);
        first = m_queue.empty();
        m_queue.emplace_back(type, line);
    }
    if (first)
        QMetaObject::invokeMethod(this, [this] { writeQueued(); }, Qt::QueuedConnection);
}

void LogObject::writeQueued()
{
    {
        QMutexLocker locker(&m_queueLock);
        m_writing.swap(m_queue);
    }
    for (const Line &line : m_writing)
        emit signalLoginfo(line.first, line.second);
    m_writing.clear();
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
