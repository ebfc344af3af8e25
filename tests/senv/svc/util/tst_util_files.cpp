#include "senv/svc/util/FileHelpers.h"
#include "senv/svc/util/WindowState.h"

#include <QDockWidget>
#include <QFile>
#include <QMainWindow>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <clocale>
#include <cstdio>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Switches the C library's numbers to a comma-decimal locale, building one in
// `dir` when the system has none generated. False when neither works.
bool useCommaDecimalLocale(const QTemporaryDir &dir)
{
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        return true;
    const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
    if (localedef.isEmpty())
        return false;
    const QString target = dir.filePath(QStringLiteral("de_DE.UTF-8"));
    if (QProcess::execute(localedef, {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                                      QStringLiteral("UTF-8"), target})
        != 0)
        return false;
    qputenv("LOCPATH", QFile::encodeName(dir.path()));
    return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
}

} // namespace

class UtilFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void diskSpace_data();
    void diskSpace();
    void writablePath();

    void appendFloatMatrixCsv();
    void appendFloatMatrixCsvRejectsBadInput_data();
    void appendFloatMatrixCsvRejectsBadInput();
    void appendFloatMatrixCsvUnderCommaLocale();

    void restoreRefusesEmptyState();
    void restoreAddsAndRemovesTemporaryDock();
    void restoreSurvivesWindowDeletedBeforeTimers();
};

void UtilFilesTest::diskSpace_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<quint64>("bytes");
    QTest::addColumn<bool>("enough");

    QTest::newRow("empty path") << "empty" << quint64(1) << false;
    QTest::newRow("existing file, nothing needed") << "file" << quint64(0) << true;
    QTest::newRow("new file in existing folder") << "newfile" << quint64(1) << true;
    QTest::newRow("more than any volume") << "file" << ~quint64(0) << false;
    QTest::newRow("missing folder") << "missing" << quint64(0) << false;
}

void UtilFilesTest::diskSpace()
{
    QFETCH(QString, kind);
    QFETCH(quint64, bytes);
    QFETCH(bool, enough);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path;
    if (kind == QLatin1String("file")) {
        path = dir.filePath(QStringLiteral("present.bin"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (kind == QLatin1String("newfile")) {
        path = dir.filePath(QStringLiteral("not-yet-written.bin"));
    } else if (kind == QLatin1String("missing")) {
        path = dir.filePath(QStringLiteral("no/such/folder/file.bin"));
    }
    QCOMPARE(Ovrana::hasEnoughDiskSpace(path, bytes), enough);
}

void UtilFilesTest::writablePath()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("w.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(Ovrana::isPathWritable(path));
    QVERIFY(Ovrana::isPathWritable(dir.path()));
    QVERIFY(!Ovrana::isPathWritable(dir.filePath(QStringLiteral("missing/w.txt"))));
    // Read-only for everybody: refused also for a user whose rights would
    // let him write it (root).
    QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    QVERIFY(!Ovrana::isPathWritable(path));
    // Writable by its group only: the system decides for the current user.
    QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteGroup));
    QCOMPARE(Ovrana::isPathWritable(path), QFileInfo(path).isWritable());
}

void UtilFilesTest::appendFloatMatrixCsv()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("matrix \xC3\xA4.csv"));
    const float matrix[] = {1.5f, -2.25f, 3.0f, 4.0f};

    QVERIFY(Ovrana::appendFloatMatrixCsv(matrix, 2, 2, path.toStdString()));
    QCOMPARE(readAll(path), QByteArray("1.50,-2.25,\n3.00,4.00,\n"));

    // A second call appends; a 3 x 1 view of the same values wraps differently.
    QVERIFY(Ovrana::appendFloatMatrixCsv(matrix, 3, 1, path.toStdString()));
    QCOMPARE(readAll(path), QByteArray("1.50,-2.25,\n3.00,4.00,\n1.50,-2.25,3.00,\n"));

    // No rows: the file is opened, nothing is added.
    QVERIFY(Ovrana::appendFloatMatrixCsv(matrix, 2, 0, path.toStdString()));
    QCOMPARE(readAll(path).size(), 40);
}

void UtilFilesTest::appendFloatMatrixCsvRejectsBadInput_data()
{
    QTest::addColumn<bool>("nullData");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("relativePath");

    QTest::newRow("null data") << true << 2 << 2 << "m.csv";
    QTest::newRow("negative columns") << false << -1 << 2 << "m.csv";
    QTest::newRow("negative rows") << false << 2 << -2 << "m.csv";
    QTest::newRow("missing folder") << false << 2 << 2 << "missing/m.csv";
    QTest::newRow("folder as file") << false << 2 << 2 << "";
}

void UtilFilesTest::appendFloatMatrixCsvRejectsBadInput()
{
    QFETCH(bool, nullData);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(QString, relativePath);

    QTemporaryDir dir;
    const float matrix[] = {1.0f, 2.0f, 3.0f, 4.0f};
    const QString path = relativePath.isEmpty() ? dir.path() : dir.filePath(relativePath);
    QVERIFY(!Ovrana::appendFloatMatrixCsv(nullData ? nullptr : matrix, columns, rows, path.toStdString()));
    if (!relativePath.isEmpty())
        QVERIFY(!QFile::exists(path) || readAll(path).isEmpty());
}

void UtilFilesTest::appendFloatMatrixCsvUnderCommaLocale()
{
    QTemporaryDir dir;
    const QByteArray savedLocale = std::setlocale(LC_NUMERIC, nullptr);
    if (!useCommaDecimalLocale(dir))
        QSKIP("no comma-decimal C locale can be made here");

    char probe[16];
    std::snprintf(probe, sizeof probe, "%.2f", 1.5);
    const bool commaActive = QByteArray(probe) == "1,50";

    const QString path = dir.filePath(QStringLiteral("m.csv"));
    const float matrix[] = {1.5f, -2.25f, 3.0f, 4.0f};
    const bool appended = Ovrana::appendFloatMatrixCsv(matrix, 2, 2, path.toStdString());
    std::setlocale(LC_NUMERIC, savedLocale.constData());

    QVERIFY2(commaActive, probe);
    QVERIFY(appended);
    QCOMPARE(readAll(path), QByteArray("1.50,-2.25,\n3.00,4.00,\n"));
}

void UtilFilesTest::restoreRefusesEmptyState()
{
    QMainWindow window;
    QCOMPARE(Ovrana::restoreMainWindowState(&window, QByteArray(), 0), false);
    QCOMPARE(Ovrana::restoreMainWindowState(nullptr, QByteArray("x"), 0), false);
    QCoreApplication::processEvents();
    QVERIFY(window.findChildren<QDockWidget *>().isEmpty());
}

void UtilFilesTest::restoreAddsAndRemovesTemporaryDock()
{
    QMainWindow window;
    window.setCentralWidget(new QTextEdit);
    auto *dock = new QDockWidget(QStringLiteral("Results"));
    dock->setObjectName(QStringLiteral("resultsDock"));
    window.addDockWidget(Qt::RightDockWidgetArea, dock);
    window.resize(800, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    dock->resize(300, dock->height());
    const QByteArray state = window.saveState(3);

    QVERIFY(!Ovrana::restoreMainWindowState(&window, state, 4)); // version mismatch
    QCOMPARE(window.findChildren<QDockWidget *>().size(), 1);

    QVERIFY(Ovrana::restoreMainWindowState(&window, state, 3));
    QCOMPARE(window.findChildren<QDockWidget *>().size(), 2);
    QTRY_COMPARE(window.findChildren<QDockWidget *>().size(), 1);
    QCOMPARE(window.findChildren<QDockWidget *>().first(), dock);
    QCOMPARE(window.dockWidgetArea(dock), Qt::RightDockWidgetArea);
}

void UtilFilesTest::restoreSurvivesWindowDeletedBeforeTimers()
{
    auto *window = new QMainWindow;
    window->setCentralWidget(new QTextEdit);
    const QByteArray state = window->saveState();
    QVERIFY(Ovrana::restoreMainWindowState(window, state, 0));
    const QPointer<QDockWidget> temporary = window->findChild<QDockWidget *>();
    QVERIFY(temporary);
    delete window;
    QVERIFY(!temporary);
    // The deferred passes must find both objects gone and do nothing.
    QTest::qWait(20);
    QCoreApplication::processEvents();
}

QTEST_MAIN(UtilFilesTest)
#include "tst_util_files.moc"
