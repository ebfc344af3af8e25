/*
 * Captures Qt's message output for the life of one object: construction diverts the process-wide
 * handler into a list, and destruction puts the earlier handler back.
 */
#ifndef TESTS_REPORT_OUTPUT_MESSAGELOG_H
#define TESTS_REPORT_OUTPUT_MESSAGELOG_H

#include <QMutex>
#include <QStringList>
#include <QtGlobal>

// Collects the messages of every thread while it lives.
class MessageLog
{
public:
    MessageLog()
    {
        // Set before the handler goes in, so the first message already finds its log; the
        // destructor undoes both in reverse order.
        current() = this;
        m_previous = qInstallMessageHandler(&MessageLog::handle);
    }
    ~MessageLog()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }

    QStringList matching(const QString &prefix) const
    {
        QMutexLocker lock(&m_mutex);
        QStringList out;
        for (const QString &line : m_lines) {
            if (line.startsWith(prefix))
                out << line;
        }
        return out;
    }

private:
    // One slot for the whole process, because a plain function pointer carries no object; so only
    // one log may live at a time.
    static MessageLog *&current()
    {
        static MessageLog *log = nullptr;
        return log;
    }
    static void handle(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        if (MessageLog *log = current()) {
            QMutexLocker lock(&log->m_mutex);
            log->m_lines << message;
        }
    }

    mutable QMutex m_mutex;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

#endif // TESTS_REPORT_OUTPUT_MESSAGELOG_H
