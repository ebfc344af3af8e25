#ifndef OVRANA_REPORTGENERATOR_H
#define OVRANA_REPORTGENERATOR_H

#include <QList>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QString>
#include <QStringList>

#include <memory>

namespace Ovrana {

class ReportPageItemObj;
class ReportWriter;

// Runs one export of the edited report: a fresh writer for the target file,
// the pages put their content into it one at a time, each in a free-time task
// of the GUI thread and only once it reports itself ready, then the pool
// writes the file. One export at a time; the caller waits for
// signalEndGenerateReport before starting the next.
class ReportGenerator : public QObject
{
    Q_OBJECT

public:
    explicit ReportGenerator(QObject *parent = nullptr);
    // A writer still held is closed without putting its file in place.
    ~ReportGenerator() override;

    // The pages are not owned; one deleted meanwhile (the editor stays
    // usable) is skipped like a null page.
    void generateReport(const QString &filePath, QList<ReportPageItemObj *> pages);
    // Exports the current page and moves on; run as a free-time task.
    void generateCurrentPage();
    // Posts generateCurrentPage for the current page as a free-time task
    // (GUI thread; a page's readiness callback may come from any thread).
    void generateNextPage();
    // Hands the document to a thread of its own, which writes the file and
    // closes it: the close waits on the disk (the sync), never the GUI thread.
    void writeToFile();
    // Writes `writer`'s document on the calling thread and reports the result
    // through signalWriteToFileFinished (null: false). writeToFile runs its
    // own write, which also copes with the generator going meanwhile.
    void runWriteToFile(ReportWriter *writer);
    // Ends the export: the writer is closed with `result`, and the end signal
    // carries whether the file is really in place.
    void finishReport(bool result, QString path);

    // Ends the running export without a word and without waiting: page
    // steps still queued find it gone, and a file write not yet closing puts
    // nothing in place, so the file that lay under the name stays whole; a
    // write already closing completes its file. No end signal follows.
    void cancel();

    bool isRunning() const;
    // Why the last export could not be written, in the system's words;
    // empty after a success or when no reason is known.
    QString lastError() const;
    // The pictures the last export could not print, by file name.
    QStringList unprintedPictures() const { return m_unprinted; }

signals:
    void signalBeginGenerateReport();
    void signalGeneOnePageFinished(bool bIsGeneSuccessed);
    void signalEndGenerateReport(bool bIsGeneSuccessed, QString strFilePath);
    void signalWriteToFileFinished(bool bIsSuccessed);
    // How far the file write is, emitted from the pool: `done` of `total`.
    void signalWriteProgress(int done, int total);

public slots:
    void onWriteToFileFinished(bool bIsSuccessed);

private:
    struct WriteLink;

    void awaitCurrentPage();
    // Preloads the pages after the current one, as many as the pool loads
    // at once, so that they are ready when their turn comes.
    void preloadAhead();
    ReportPageItemObj *takeNextPage();
    void postPageStep(quint64 run);
    void runPageStep(quint64 run);

    std::shared_ptr<ReportWriter> m_writer;
    QString m_lastError;
    QStringList m_unprinted;
    QList<QPointer<ReportPageItemObj>> m_pages;
    QPointer<ReportPageItemObj> m_currentPage;
    // Runs the current page's step when the page is deleted while its
    // callback is awaited: a deleted page never calls back.
    QMetaObject::Connection m_pageGone;
    // How many pages at the front of m_pages were preloaded.
    int m_preloaded = 0;
    QString m_filePath;
    // Numbers the page steps of every export, so a late or second callback,
    // of an ended export or of a page already done, is dropped.
    quint64 m_run = 0;
    // Shared with a running pool write, which may outlive the generator.
    std::shared_ptr<WriteLink> m_writeLink;
    // The thread of the file write, until it has finished.
    QPointer<QThread> m_writeThread;
};

} // namespace Ovrana

#endif // OVRANA_REPORTGENERATOR_H
