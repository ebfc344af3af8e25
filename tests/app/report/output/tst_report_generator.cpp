#include "app/report/model/ReportPageItemObj.h"
#include "app/report/output/ReportGenerator.h"
#include "app/report/output/ReportWriter.h"
#include "senv/svc/task/IdleProcesser.h"

#include "MessageLog.h"
#include "OdtPackage.h"
#include "ReportTestEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <future>
#include <memory>
#include <thread>

using Ovrana::ReportGenerator;
using Ovrana::ReportPageItemObj;
using Ovrana::ReportWriter;

namespace {

// A page that is ready at once ('r'), asks to be told later ('w': refresh
// answers true and keeps the callback), or is not ready and cannot wait
// ('f': refresh answers false). Its export writes one text line, and a
// picture when asked to.
class StubPage : public ReportPageItemObj
{
public:
    StubPage(const QString &name, QChar mode, QStringList *log, bool withPicture = false)
        : m_name(name), m_mode(mode), m_log(log), m_withPicture(withPicture)
    {
    }

    bool isReady() override { return m_mode == QLatin1Char('r') || m_becameReady; }

    bool refresh(std::function<void()> done) override
    {
        ++refreshCalls;
        if (m_mode != QLatin1Char('w'))
            return false;
        callback = std::move(done);
        return true;
    }

    bool exportTo(ReportWriter *writer) override
    {
        m_log->append(QStringLiteral("export ") + m_name);
        writer->newPage();
        writer->newLine(ReportWriter::LineFormat());
        ReportWriter::TextContent text;
        text.text = m_name;
        writer->addText(text, ReportWriter::Format());
        if (m_withPicture) {
            QImage image(64, 48, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            ReportWriter::ImageContent picture;
            picture.url = writer->addResource(QSizeF(4, 3), image);
            ReportWriter::Format format;
            format.size = QSizeF(4, 3);
            writer->addImage(picture, format);
        }
        return true;
    }

    // What the page does once its picture has been parsed.
    void becomeReady()
    {
        m_becameReady = true;
        if (callback)
            callback();
    }

    std::function<void()> callback;
    int refreshCalls = 0;

private:
    QString m_name;
    QChar m_mode;
    QStringList *m_log;
    bool m_withPicture;
    bool m_becameReady = false;
};

} // namespace

class ReportGeneratorTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void pagesInOrder_data();
    void pagesInOrder();
    void pageStillParsingWaitsForItsCallback();
    void nothingToExport_data();
    void nothingToExport();
    void unfinishedFileIsNotReportedWritten_data();
    void unfinishedFileIsNotReportedWritten();
    void nextExportRightAfterTheEnd();
    void destroyedWhileWaitingForAPage();
    void pageDeletedDuringTheExport_data();
    void pageDeletedDuringTheExport();
    void destroyedWhileWriting();
    void picturesBehindDeferThePagesNotTheGuiThread();
    void writeProgressFollowsTheFile_data();
    void writeProgressFollowsTheFile();
    void writeOfAGivenWriter_data();
    void writeOfAGivenWriter();
    void fileIsPutInPlaceWithoutTheGuiThread_data();
    void fileIsPutInPlaceWithoutTheGuiThread();

private:
    ReportGenerator *newGenerator();
    QList<ReportPageItemObj *> makePages(const QString &modes, bool withPicture = false);
    StubPage *exportWaitingOnSecondPage(const QString &target);
    bool idle() const;
    QStringList leftovers() const;

    ReportTestEnvironment *m_env = nullptr;
    Ovrana::IdleProcesser *m_idle = nullptr;
    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_log;
    QList<StubPage *> m_pages;
    QPointer<ReportGenerator> m_generator;
};

void ReportGeneratorTest::initTestCase()
{
    m_env = new ReportTestEnvironment;
    m_idle = new Ovrana::IdleProcesser;
}

void ReportGeneratorTest::cleanupTestCase()
{
    delete m_idle;
    delete m_env;
}

void ReportGeneratorTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_log.clear();
}

void ReportGeneratorTest::cleanup()
{
    QTRY_VERIFY(idle());
    delete m_generator;
    qDeleteAll(m_pages);
    m_pages.clear();
}

ReportGenerator *ReportGeneratorTest::newGenerator()
{
    auto *generator = new ReportGenerator;
    m_generator = generator;
    connect(generator, &ReportGenerator::signalBeginGenerateReport, this, [this] { m_log << "begin"; });
    connect(generator, &ReportGenerator::signalGeneOnePageFinished, this,
            [this](bool ok) { m_log << QStringLiteral("page %1").arg(ok); });
    connect(generator, &ReportGenerator::signalEndGenerateReport, this, [this](bool ok, const QString &path) {
        m_log << QStringLiteral("end %1 %2").arg(ok).arg(QFileInfo(path).fileName());
    });
    return generator;
}

QList<ReportPageItemObj *> ReportGeneratorTest::makePages(const QString &modes, bool withPicture)
{
    QList<ReportPageItemObj *> pages;
    for (int i = 0; i < modes.size(); ++i) {
        if (modes.at(i) == QLatin1Char('-')) {
            pages << nullptr;
            continue;
        }
        auto *page = new StubPage(QString::number(i + 1), modes.at(i), &m_log, withPicture);
        m_pages << page;
        pages << page;
    }
    return pages;
}

// Starts an export of a ready, a waiting and a ready page; answers the
// waiting one once it was asked to refresh and nothing else is queued.
StubPage *ReportGeneratorTest::exportWaitingOnSecondPage(const QString &target)
{
    newGenerator()->generateReport(target, makePages(QStringLiteral("rwr")));
    StubPage *parsing = m_pages.at(1);
    const bool waiting = QTest::qWaitFor([this, parsing] { return parsing->refreshCalls == 1 && idle(); });
    return waiting ? parsing : nullptr;
}

// No free-time step queued, nothing on the pool.
bool ReportGeneratorTest::idle() const
{
    return m_idle->pendingFreeTimeTaskCount() == 0 && m_env->pool.queuedCount() == 0
        && m_env->pool.busyCount() == 0;
}

QStringList ReportGeneratorTest::leftovers() const
{
    return QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// Pages are asked one after the other; a page that is not ready but cannot
// wait is exported at once; a null page exports nothing and says so.
void ReportGeneratorTest::pagesInOrder_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("modes");
    QTest::addColumn<QStringList>("expected");

    const QStringList threeReady = {"begin", "export 1", "page 1", "export 2", "page 1",
                                    "export 3", "page 1"};
    QTest::newRow("three ready, pdf") << "r.pdf" << "rrr" << (threeReady + QStringList{"end 1 r.pdf"});
    QTest::newRow("three ready, odt") << "r.odt" << "rrr" << (threeReady + QStringList{"end 1 r.odt"});
    QTest::newRow("refresh answers false") << "r.pdf" << "rfr" << (threeReady + QStringList{"end 1 r.pdf"});
    QTest::newRow("null page in the middle")
        << "r.pdf" << "r-r"
        << QStringList{"begin", "export 1", "page 1", "page 0", "export 3", "page 1", "end 1 r.pdf"};
}

void ReportGeneratorTest::pagesInOrder()
{
    QFETCH(QString, file);
    QFETCH(QString, modes);
    QFETCH(QStringList, expected);

    ReportGenerator *generator = newGenerator();
    const QString target = m_dir->filePath(file);
    generator->generateReport(target, makePages(modes));
    // Every page waits for its own free-time task.
    QCOMPARE(m_log, QStringList{"begin"});
    QTRY_COMPARE(m_log, expected);
    QVERIFY(QFileInfo(target).size() > 0);
    QCOMPARE(leftovers(), QStringList{file});
    QVERIFY(!generator->isRunning());
    // Only a page that is not ready is asked to refresh, once.
    const QString pageModes = QString(modes).remove(QLatin1Char('-'));
    for (int i = 0; i < m_pages.size(); ++i)
        QCOMPARE(m_pages.at(i)->refreshCalls, pageModes.at(i) == QLatin1Char('f') ? 1 : 0);
}

void ReportGeneratorTest::pageStillParsingWaitsForItsCallback()
{
    const QString target = m_dir->filePath(QStringLiteral("r.pdf"));
    StubPage *parsing = exportWaitingOnSecondPage(target);
    QVERIFY(parsing);
    QCOMPARE(m_log, (QStringList{"begin", "export 1", "page 1"}));

    // The picture's job ends on another thread.
    std::thread parser([parsing] { parsing->becomeReady(); });
    parser.join();
    QTRY_COMPARE(m_log, (QStringList{"begin", "export 1", "page 1", "export 2", "page 1", "export 3",
                                     "page 1", "end 1 r.pdf"}));
    QVERIFY(QFileInfo(target).size() > 0);

    // A second call of the same callback exports nothing again.
    parsing->callback();
    QTRY_VERIFY(idle());
    QCOMPARE(m_log.size(), 8);
}

void ReportGeneratorTest::nothingToExport_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("modes");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("empty list") << "r.odt" << "" << QStringList{"begin", "end 0 "};
    QTest::newRow("null first page") << "r.pdf" << "-r" << QStringList{"begin", "end 0 "};
    QTest::newRow("missing folder") << "no/such/r.pdf" << "rr" << QStringList{"end 0 "};
}

void ReportGeneratorTest::nothingToExport()
{
    QFETCH(QString, file);
    QFETCH(QString, modes);
    QFETCH(QStringList, expected);

    ReportGenerator *generator = newGenerator();
    generator->generateReport(m_dir->filePath(file), makePages(modes));
    // Ended before returning, and nothing follows.
    QCOMPARE(m_log, expected);
    QVERIFY(!generator->isRunning());
    QTRY_VERIFY(idle());
    QCOMPARE(m_log, expected);
    QCOMPARE(leftovers(), QStringList());
}

// A folder holds the file's name: from the start, the file cannot even be
// opened; taken while the pages are made, the written file cannot be put
// in place. The end says so, and nothing is left behind.
void ReportGeneratorTest::unfinishedFileIsNotReportedWritten_data()
{
    QTest::addColumn<bool>("fromTheStart");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("folder from the start") << true << QStringList{"end 0 "};
    QTest::newRow("folder made during the export")
        << false << QStringList{"begin", "export 1", "page 1", "end 0 r.pdf"};
}

void ReportGeneratorTest::unfinishedFileIsNotReportedWritten()
{
    QFETCH(bool, fromTheStart);
    QFETCH(QStringList, expected);
    if (fromTheStart)
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("r.pdf")));
    ReportGenerator *generator = newGenerator();
    generator->generateReport(m_dir->filePath(QStringLiteral("r.pdf")), makePages(QStringLiteral("r")));
    // The file is open; its page waits for a free-time task.
    if (!fromTheStart)
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("r.pdf")));
    QTRY_COMPARE(m_log, expected);
    QCOMPARE(leftovers(), QStringList());
    // The editor can say why.
    QVERIFY(!generator->lastError().isEmpty());
}

void ReportGeneratorTest::nextExportRightAfterTheEnd()
{
    ReportGenerator *generator = newGenerator();
    const QList<ReportPageItemObj *> pages = makePages(QStringLiteral("rr"));
    const QString second = m_dir->filePath(QStringLiteral("second.odt"));
    // The editor may start again from its end slot.
    connect(generator, &ReportGenerator::signalEndGenerateReport, this, [&](bool, const QString &path) {
        if (path.isEmpty())
            generator->generateReport(second, pages);
    });
    generator->generateReport(m_dir->filePath(QStringLiteral("missing/first.odt")), pages);
    QTRY_COMPARE(m_log, (QStringList{"end 0 ", "begin", "export 1", "page 1", "export 2", "page 1",
                                     "end 1 second.odt"}));
    QVERIFY(QFileInfo(second).size() > 0);
}

void ReportGeneratorTest::destroyedWhileWaitingForAPage()
{
    ReportGenerator *generator = newGenerator();
    const QString target = m_dir->filePath(QStringLiteral("r.pdf"));
    generator->generateReport(target, makePages(QStringLiteral("rwr")));
    StubPage *parsing = m_pages.at(1);
    QTRY_COMPARE(parsing->refreshCalls, 1);
    delete generator;
    QVERIFY(!m_generator);

    parsing->becomeReady();
    QTRY_VERIFY(idle());
    QCOMPARE(m_log, (QStringList{"begin", "export 1", "page 1"}));
    QCOMPARE(leftovers(), QStringList());
}

// The editor stays usable while the pages are made: a page deleted at any
// moment is skipped like a null page, and the export still ends.
void ReportGeneratorTest::pageDeletedDuringTheExport_data()
{
    QTest::addColumn<int>("deleted");
    QTest::addColumn<bool>("calledBack"); // the waiting page said it is ready first
    QTest::addColumn<QStringList>("expected");
    const QStringList secondSkipped = {"begin", "export 1", "page 1", "page 0", "export 3", "page 1", "end 1 r.pdf"};
    // Its callback never comes.
    QTest::newRow("page waited for") << 1 << false << secondSkipped;
    QTest::newRow("page ready, its step not run yet") << 1 << true << secondSkipped;
    QTest::newRow("page not reached yet")
        << 2 << true << QStringList{"begin", "export 1", "page 1", "export 2", "page 1", "page 0", "end 1 r.pdf"};
}

void ReportGeneratorTest::pageDeletedDuringTheExport()
{
    QFETCH(int, deleted);
    QFETCH(bool, calledBack);
    QFETCH(QStringList, expected);

    const QString target = m_dir->filePath(QStringLiteral("r.pdf"));
    StubPage *parsing = exportWaitingOnSecondPage(target);
    QVERIFY(parsing);
    if (calledBack)
        parsing->becomeReady();
    delete m_pages.takeAt(deleted);

    QTRY_COMPARE(m_log, expected);
    QVERIFY(QFileInfo(target).size() > 0);
    QCOMPARE(leftovers(), QStringList{"r.pdf"});
}

// The pool is busy when the pages are in, so the write waits in its queue;
// the generator goes meanwhile. The write then ends on its own and leaves no
// file.
// The write step on its own, with a writer of the caller's, run on a
// thread of its own as an export's write is: the result reaches the GUI
// thread through the generator's signal, and the file written is the
// writer's document.
void ReportGeneratorTest::writeOfAGivenWriter_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("withWriter");
    QTest::newRow("pdf") << "w.pdf" << true;
    QTest::newRow("odt") << "w.odt" << true;
    QTest::newRow("no writer") << "w.pdf" << false;
}

void ReportGeneratorTest::writeOfAGivenWriter()
{
    QFETCH(QString, file);
    QFETCH(bool, withWriter);
    const QString target = m_dir->filePath(file);
    std::unique_ptr<ReportWriter> writer;
    if (withWriter) {
        writer = std::make_unique<ReportWriter>(target);
        QVERIFY(writer->write());
        writer->startPackage();
        StubPage page(QStringLiteral("Written by the write step"), QLatin1Char('r'), &m_log, true);
        QVERIFY(page.exportTo(writer.get()));
    }
    ReportGenerator *generator = newGenerator();
    QSignalSpy finished(generator, &ReportGenerator::signalWriteToFileFinished);
    QThread *thread = QThread::create([generator, &writer] { generator->runWriteToFile(writer.get()); });
    thread->start();
    QVERIFY(thread->wait(60000));
    delete thread;
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.first().at(0).toBool(), withWriter);
    if (!withWriter)
        return;
    QVERIFY(writer->close(true));
    writer.reset();
    QTRY_VERIFY(idle());
    QCOMPARE(leftovers(), QStringList{file});
    // The page's text is what the file holds.
    const QString text = QStringLiteral("Written by the write step");
    if (file.endsWith(QLatin1String(".odt"))) {
        QVERIFY(QString::fromUtf8(zipEntry(target, QStringLiteral("content.xml"))).contains(text));
    } else {
        // The PDF's text tool splits the words at their letter spacing.
        QString words;
        for (const PdfWord &word : pdfPageWords(target, 1))
            words += word.text;
        QCOMPARE(words, QString(text).remove(QLatin1Char(' ')));
    }
}

void ReportGeneratorTest::destroyedWhileWriting()
{
    auto gate = std::make_shared<std::promise<void>>();
    const std::shared_future<void> opened = gate->get_future().share();
    for (int i = 0; i < m_env->pool.workerCount(); ++i)
        m_env->pool.enqueue([opened] { opened.wait(); });
    QTRY_COMPARE(m_env->pool.busyCount(), m_env->pool.workerCount());
    ReportGenerator *generator = newGenerator();
    const QString target = m_dir->filePath(QStringLiteral("r.pdf"));
    generator->generateReport(target, makePages(QStringLiteral("r"), true));
    QTRY_COMPARE(m_log, (QStringList{"begin", "export 1", "page 1"}));
    delete generator;
    gate->set_value();
    QTRY_VERIFY(idle());
    QTRY_COMPARE(leftovers(), QStringList());
    QCOMPARE(m_log, (QStringList{"begin", "export 1", "page 1"}));
    QVERIFY(!QFileInfo::exists(target));
}

// While the pool and thread A are behind with the pictures, the next page
// waits for them in the event loop instead of holding the GUI thread inside
// the writer.
void ReportGeneratorTest::picturesBehindDeferThePagesNotTheGuiThread()
{
    MessageLog log;
    const std::function<void()> release = m_env->holdThreadA();
    ReportGenerator *generator = newGenerator();
    const QString target = m_dir->filePath(QStringLiteral("r.odt"));
    generator->generateReport(target, makePages(QStringLiteral("rrrrrrrrrr"), true));
    // The package's opening and its style sheet and logo wait on thread A
    // too: six pictures fill the eight places.
    QTRY_COMPARE(m_log.count(QStringLiteral("page 1")), 6);
    QTest::qWait(50);
    QCOMPARE(m_log.count(QStringLiteral("page 1")), 6);
    bool ticked = false;
    QTimer::singleShot(0, this, [&ticked] { ticked = true; });
    QTRY_VERIFY(ticked);

    release();
    QTRY_VERIFY(m_log.contains(QStringLiteral("end 1 r.odt")));
    QCOMPARE(m_log.count(QStringLiteral("page 1")), 10);
    QVERIFY(log.matching(QStringLiteral("addResource reserve NUM:")).isEmpty());
}

void ReportGeneratorTest::writeProgressFollowsTheFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("expected");
    // A PDF counts its pages as they are printed; an ODT tells once.
    QTest::newRow("pdf") << "r.pdf" << QStringList{"1/3", "2/3", "3/3"};
    QTest::newRow("odt") << "r.odt" << QStringList{"1/1"};
}

void ReportGeneratorTest::writeProgressFollowsTheFile()
{
    QFETCH(QString, file);
    QFETCH(QStringList, expected);
    ReportGenerator *generator = newGenerator();
    QStringList progress;
    connect(generator, &ReportGenerator::signalWriteProgress, this,
            [&progress](int done, int total) { progress << QStringLiteral("%1/%2").arg(done).arg(total); });
    generator->generateReport(m_dir->filePath(file), makePages(QStringLiteral("rrr"), true));
    QTRY_VERIFY(m_log.contains(QStringLiteral("end 1 ") + file));
    QCOMPARE(progress, expected);
}

void ReportGeneratorTest::fileIsPutInPlaceWithoutTheGuiThread_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("pdf") << "r.pdf";
    QTest::newRow("odt") << "r.odt";
}

// Finishing the file (the package's end, the flush, the sync to the disk,
// the rename) waits on the disk, on a busy one for a second: the write does
// it, while the GUI thread handles no event at all.
void ReportGeneratorTest::fileIsPutInPlaceWithoutTheGuiThread()
{
    QFETCH(QString, file);
    ReportGenerator *generator = newGenerator();
    const QString target = m_dir->filePath(file);
    bool endedFirst = true;
    bool inPlace = false;
    // Queued from the last page's signal, so it runs before anything the
    // write posts back; it then holds the GUI thread until the file is there.
    connect(generator, &ReportGenerator::signalGeneOnePageFinished, this, [&] {
        if (m_log.count(QStringLiteral("page 1")) != 3)
            return;
        QMetaObject::invokeMethod(
            this,
            [&] {
                endedFirst = m_log.contains(QStringLiteral("end 1 ") + file);
                QElapsedTimer clock;
                clock.start();
                while (!QFileInfo::exists(target) && clock.elapsed() < 20000)
                    QThread::msleep(5);
                inPlace = QFileInfo::exists(target);
            },
            Qt::QueuedConnection);
    });
    generator->generateReport(target, makePages(QStringLiteral("rrr"), true));
    QTRY_VERIFY(m_log.contains(QStringLiteral("end 1 ") + file));
    QVERIFY(!endedFirst);
    QVERIFY(inPlace);
    QVERIFY(QFileInfo(target).size() > 0);
}

QTEST_MAIN(ReportGeneratorTest)
#include "tst_report_generator.moc"
