#ifndef OVRANA_LOGOBJECT_H
#define OVRANA_LOGOBJECT_H

#include <QMutex>
#include <QObject>
#include <QString>

#include <utility>
#include <vector>

namespace Ovrana {

// Writes log lines on the thread it lives on (thread B). Lines emitted from
// any other thread arrive queued, so each thread's lines keep their order.
class LogObject : public QObject
{
    Q_OBJECT
public:
    LogObject();
    ~LogObject() override;

    // Hands one line to the live log object; false when there is none.
    static bool post(int type, const QString &line);
    static bool exists();

signals:
    void signalLoginfo(const int type, const QString &qstrLogInfo);

public slots:
    void onLoginfo(const int type, const QString &qstrLogInfo);

private:
    using Line = std::pair<int, QString>;

    // Lines from other threads wait here; one queued call per batch writes
    // them on this object's thread, in the order they came.
    void enqueue(int type, const QString &line);
    void writeQueued();

    QMutex m_queueLock;
    std::vector<Line> m_queue;
    std::vector<Line> m_writing;
};

} // namespace Ovrana

#endif
