#include "app/report/output/ReportGenerator.h"

#include "app/report/model/ReportPageItemObj.h"
#include "app/report/output/ReportWriter.h"
#include "senv/svc/task/BackgroundWorkGroup.h"
#include "senv/svc/task/DelayedProcesser.h"
#include "senv/svc/task/IdleProcesser.h"
#include "senv/svc/util/FreedMemory.h"

#include <QPointer>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <mutex>

namespace Ovrana {

// The write thread's way back: the generator clears `owner` when it is
// destroyed, and the write then finishes its writer itself.
struct ReportGenerator::WriteLink
{
    std::mutex mutex;
    ReportGenerator *owner = nullptr;
    // The write closes its writer itself: the package's end, the flush and
    // the sync wait on the disk, for a second on a busy one. Set before the
    // end is signalled; read on the GUI thread after it.
    bool closed = false;
    bool closedWell = false;
    // Set by a cancel, without the lock: the GUI thread never waits on the
    // disk. A write not yet closing then puts nothing in place; one already
    // closing completes its file. Either way nobody is told.
    std::atomic<bool> abandoned{false};
};

namespace {

constexpr int kBacklogRetryMs = 4;

// Deletes the writer on thread A, after every task it posted there. An
// export frees hundreds of megabytes (full-size pictures, laid-out parts)
// on the threads that made them: they go back to the system then.
void deleteOnThreadA(std::shared_ptr<ReportWriter> writer)
{
    if (!writer)
        return;
    if (DelayedProcesser *runner = DelayedProcesser::instance()) {
        emit runner->signalTaskComing([writer]() mutable {
            writer.reset();
            returnFreedMemory();
        });
        return;
    }
    writer.reset();
    returnFreedMemory();
}

} // namespace

ReportGenerator::ReportGenerator(QObject *parent)
    : QObject(parent)
{
    connect(this, &ReportGenerator::signalWriteToFileFinished, this, &ReportGenerator::onWriteToFileFinished);
}

ReportGenerator::~ReportGenerator()
{
    if (m_writeLink) {
        std::lock_guard<std::mutex> lock(m_writeLink->mutex);
        m_writeLink->owner = nullptr;
    }
    // A write still running ends first: it closes its writer without putting
    // anything in place, and nothing of it outlives the program.
    if (m_writeThread)
        m_writeThread->wait();
    if (m_writer && !m_writeLink) {
        // Interrupted before the file write: nothing half-made is put in place.
        m_writer->close(false);
        m_writer.reset();
    }
}

bool ReportGenerator::isRunning() const
{
    return m_writer != nullptr;
}

QString ReportGenerator::lastError() const
{
    return m_lastError;
}

void ReportGenerator::generateReport(const QString &filePath, QList<ReportPageItemObj *> pages)
{
    // One report at a time: a second one would take over the first's writer.
    if (isRunning())
        return;
    ++m_run;
    m_lastError.clear();
    m_unprinted.clear();
    m_writer = std::make_shared<ReportWriter>(filePath);
    if (!m_writer->write()) {
        finishReport(false, QString());
        return;
    }
    m_writer->startPackage();
    m_filePath = filePath;
    m_pages.clear();
    for (ReportPageItemObj *page : pages)
        m_pages.append(page);
    emit signalBeginGenerateReport();

    if (m_pages.isEmpty()) {
        finishReport(false, QString());
        return;
    }
    m_preloaded = 0;
    m_currentPage = takeNextPage();
    if (!m_currentPage) {
        finishReport(false, QString());
        return;
    }
    awaitCurrentPage();
}

ReportPageItemObj *ReportGenerator::takeNextPage()
{
    m_preloaded = qMax(0, m_preloaded - 1);
    return m_pages.takeFirst();
}

void ReportGenerator::preloadAhead()
{
    cplusplusx::BackgroundWorkGroup *pool = cplusplusx::BackgroundWorkGroup::instance();
    const int ahead = qMin(int(m_pages.size()), pool ? pool->workerCount() : 0);
    for (; m_preloaded < ahead; ++m_preloaded) {
        if (ReportPageItemObj *page = m_pages.at(m_preloaded))
            page->preload();
    }
}

void ReportGenerator::awaitCurrentPage()
{
    preloadAhead();
    ReportPageItemObj *page = m_currentPage;
    // A null page is asked nothing; its step exports nothing and says so.
    if (!page || page->isReady()) {
        generateNextPage();
        return;
    }
    QPointer<ReportGenerator> self(this);
    const quint64 run = m_run;
    // The callback may come from any thread: it only posts the step, and the
    // step checks on the GUI thread that it is still the current one.
    const bool later = page->refresh([self, run] {
        postIdleTask([self, run] {
            if (self)
                self->runPageStep(run);
        });
    });
    if (!later) {
        generateNextPage();
        return;
    }
    m_pageGone = connect(page, &QObject::destroyed, this, [this, run] { postPageStep(run); });
}

void ReportGenerator::generateNextPage()
{
    postPageStep(m_run);
}

void ReportGenerator::postPageStep(quint64 run)
{
    QPointer<ReportGenerator> self(this);
    postIdleTask([self, run] {
        if (self)
            self->runPageStep(run);
    });
}

void ReportGenerator::runPageStep(quint64 run)
{
    // A step of an ended export, or a second callback of a page already
    // exported, must not export anything again.
    if (run != m_run || !m_writer || m_writeLink)
        return;
    if (m_writer->isBacklogFull()) {
        // The pool is behind with the pictures: come back later rather than
        // let the page's pictures hold the GUI thread.
        QPointer<ReportGenerator> self(this);
        QTimer::singleShot(kBacklogRetryMs, this, [self, run] {
            if (self)
                self->runPageStep(run);
        });
        return;
    }
    generateCurrentPage();
}

void ReportGenerator::generateCurrentPage()
{
    disconnect(m_pageGone);
    ++m_run;
    bool result = false;
    if (m_currentPage && m_writer)
        result = m_currentPage->exportTo(m_writer.get());
    emit signalGeneOnePageFinished(result);

    if (m_pages.isEmpty()) {
        m_currentPage = nullptr;
        writeToFile();
        return;
    }
    m_currentPage = takeNextPage();
    // Asking the next page whether it is ready brings its tables up to date
    // with its picture, as long as an export: a free-time task of its own.
    QPointer<ReportGenerator> self(this);
    const quint64 run = m_run;
    postIdleTask([self, run] {
        if (self && run == self->m_run && self->m_writer && !self->m_writeLink)
            self->awaitCurrentPage();
    });
}

void ReportGenerator::writeToFile()
{
    if (!m_writer) {
        finishReport(false, QString());
        return;
    }
    auto link = std::make_shared<WriteLink>();
    link->owner = this;
    m_writeLink = link;
    std::shared_ptr<ReportWriter> writer = m_writer;
    writer->setWriteProgress([link](int done, int total) {
        std::lock_guard<std::mutex> lock(link->mutex);
        if (link->owner && !link->abandoned)
            emit link->owner->signalWriteProgress(done, total);
    });
    // The text layout starts timers as it goes: it runs on a thread of its
    // own, which has the event dispatcher the pool's workers lack.
    QThread *thread = QThread::create([link, writer]() mutable {
        const bool written = writer->writeDocument();
        {
            std::lock_guard<std::mutex> lock(link->mutex);
            if (link->owner && !link->abandoned) {
                link->closedWell = writer->close(written);
                link->closed = true;
                // Queued to the GUI thread; the generator lives while we hold the lock.
                if (!link->abandoned)
                    emit link->owner->signalWriteToFileFinished(written);
            } else {
                // The generator is gone or gave the export up: nobody is
                // told, so nothing is put in place.
                writer->close(false);
            }
        }
        // The thread object dies later on the GUI thread; the writer need not.
        writer.reset();
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    m_writeThread = thread;
    thread->start();
}

void ReportGenerator::runWriteToFile(ReportWriter *writer)
{
    const bool written = writer && writer->writeDocument();
    emit signalWriteToFileFinished(written);
}

void ReportGenerator::onWriteToFileFinished(bool bIsSuccessed)
{
    // Queued before a cancel: the export it ends is gone, and a newer one
    // is not done before its own write has closed its file.
    if (!m_writeLink || !m_writeLink->closed)
        return;
    finishReport(bIsSuccessed, m_filePath);
}

void ReportGenerator::cancel()
{
    if (!isRunning())
        return;
    ++m_run;
    disconnect(m_pageGone);
    m_pages.clear();
    m_preloaded = 0;
    m_currentPage = nullptr;
    m_filePath.clear();
    m_lastError.clear();
    if (m_writeLink)
        m_writeLink->abandoned = true; // the write thread closes its writer itself
    else
        m_writer->close(false);
    m_writeLink.reset();
    deleteOnThreadA(std::move(m_writer));
}

void ReportGenerator::finishReport(bool result, QString path)
{
    disconnect(m_pageGone);
    m_pages.clear();
    m_preloaded = 0;
    m_currentPage = nullptr;
    m_filePath.clear();
    bool closedByWrite = false;
    bool closedWell = false;
    if (m_writeLink) {
        std::lock_guard<std::mutex> lock(m_writeLink->mutex);
        m_writeLink->owner = nullptr;
        closedByWrite = m_writeLink->closed;
        closedWell = m_writeLink->closedWell;
    }
    m_writeLink.reset();

    bool closed = false;
    if (m_writer) {
        closed = closedByWrite ? closedWell : m_writer->close(result);
        if (!closed)
            m_lastError = m_writer->errorString();
        m_unprinted = m_writer->unprinted();
        deleteOnThreadA(std::move(m_writer));
    }
    emit signalEndGenerateReport(result && closed, path);
}

} // namespace Ovrana
