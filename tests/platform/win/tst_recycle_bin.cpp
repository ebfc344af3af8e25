// Files of the local browser go to the user's freedesktop trash: the file
// under Trash/files, its record under Trash/info, nothing erased.
#include "platform/win/WinRecycleBin.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class RecycleBinTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void moveToTrash_data();
    void moveToTrash();
    void sameNameTwice();

private:
    QString trashDir(const QString &sub) const { return m_home.filePath(QStringLiteral("data/Trash/") + sub); }
    QStringList trashedFiles() const
    {
        return QDir(trashDir(QStringLiteral("files"))).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Home, data folder and the files to delete share one volume, so the
    // home trash is the one used.
    QTemporaryDir m_home;
};

void RecycleBinTest::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("HOME", m_home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", m_home.filePath(QStringLiteral("data")).toLocal8Bit());
}

void RecycleBinTest::init()
{
    QDir(m_home.filePath(QStringLiteral("data"))).removeRecursively();
    QDir(m_home.filePath(QStringLiteral("pics"))).removeRecursively();
    QVERIFY(QDir().mkpath(m_home.filePath(QStringLiteral("pics/sub"))));
    for (const char *name : {"a.jpg", "b.jpg", "c jpg.jpeg"}) {
        QFile file(m_home.filePath(QStringLiteral("pics/") + QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(name);
    }
}

void RecycleBinTest::moveToTrash_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("trashed");
    QTest::addColumn<QStringList>("left");

    QTest::newRow("empty list") << QStringList() << true << QStringList() << QStringList{"a.jpg", "b.jpg", "c jpg.jpeg"};
    QTest::newRow("two files, blanks trimmed")
        << QStringList{"a.jpg", " c jpg.jpeg  "} << true << QStringList{"a.jpg", "c jpg.jpeg"}
        << QStringList{"b.jpg"};
    QTest::newRow("a folder is left alone") << QStringList{"sub", "b.jpg"} << true << QStringList{"b.jpg"}
                                            << QStringList{"a.jpg", "c jpg.jpeg"};
    // The others still go; the missing one makes the whole call fail.
    QTest::newRow("missing file") << QStringList{"a.jpg", "gone.jpg", "b.jpg"} << false
                                  << QStringList{"a.jpg", "b.jpg"} << QStringList{"c jpg.jpeg"};
}

void RecycleBinTest::moveToTrash()
{
    QFETCH(QStringList, entries);
    QFETCH(bool, result);
    QFETCH(QStringList, trashed);
    QFETCH(QStringList, left);

    QStringList paths;
    for (const QString &entry : entries) {
        const QString trimmed = entry.trimmed();
        paths << entry.left(entry.indexOf(trimmed)) + m_home.filePath(QStringLiteral("pics/") + trimmed)
                     + entry.mid(entry.indexOf(trimmed) + trimmed.size());
    }
    QCOMPARE(winplatform::deleteFileToCrash(paths), result);

    QCOMPARE(trashedFiles(), trashed);
    QCOMPARE(QDir(m_home.filePath(QStringLiteral("pics"))).entryList(QDir::Files, QDir::Name), left);
    QVERIFY(QFileInfo(m_home.filePath(QStringLiteral("pics/sub"))).isDir());
    for (const QString &name : trashed) {
        // The contents went along and the record points back to the origin.
        QFile moved(trashDir(QStringLiteral("files/") + name));
        QVERIFY(moved.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLatin1(moved.readAll()), name);
        QSettings info(trashDir(QStringLiteral("info/") + name + QStringLiteral(".trashinfo")), QSettings::IniFormat);
        QVERIFY(QFile::exists(info.fileName()));
        QVERIFY(!info.value(QStringLiteral("Trash Info/DeletionDate")).toString().isEmpty());
    }
}

void RecycleBinTest::sameNameTwice()
{
    // A second a.jpg from another folder keeps the first one in the trash.
    const QString other = m_home.filePath(QStringLiteral("pics/sub/a.jpg"));
    QFile file(other);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("second");
    file.close();
    QVERIFY(winplatform::deleteFileToCrash({m_home.filePath(QStringLiteral("pics/a.jpg")), other}));
    QCOMPARE(trashedFiles().size(), 2);
    QVERIFY(!QFile::exists(other));
    QCOMPARE(QDir(trashDir(QStringLiteral("info"))).entryList(QDir::Files).size(), 2);
}

QTEST_GUILESS_MAIN(RecycleBinTest)
#include "tst_recycle_bin.moc"
