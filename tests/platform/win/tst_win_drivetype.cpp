// Drive types of local paths over a fixture mount table.
#include "platform/win/WinDriveType.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// Checks two levels of the drive type answer: mountRootType, which judges a mount from its root
// path and file system name, and driveType, which takes a path and looks it up in a mount table.
// The driveType rows use real folders in a temporary directory but a made-up table, so no device
// has to be mounted. The last test needs the system's own table and so relies on cleanup having
// removed the made-up one.
class TestDriveType : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void driveTypes_data();
    void driveTypes();
    void mountRootTypes_data();
    void mountRootTypes();
    void systemTableAnswersRoot();
};

void TestDriveType::mountRootTypes_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("fileSystem");
    QTest::addColumn<int>("type");

    QTest::newRow("under /media") << "/media/user/STICK" << "vfat" << 2;
    QTest::newRow("under /run/media") << "/run/media/user/STICK" << "exfat" << 2;
    // Only mounts below /media count as type 2; the folder itself is judged like any other mount.
    QTest::newRow("/media itself") << "/media" << "ext4" << 3;
    // The file system outranks the location: iso9660 gives 5 even where vfat would give 2.
    QTest::newRow("optical under /media") << "/media/user/DISC" << "iso9660" << 5;
    QTest::newRow("udf in capitals") << "/mnt/disc" << "UDF" << 5;
    QTest::newRow("other") << "/mnt/data" << "ext4" << 3;
}

void TestDriveType::mountRootTypes()
{
    QFETCH(QString, root);
    QFETCH(QString, fileSystem);
    QFETCH(int, type);
    QCOMPARE(winplatform::mountRootType(root, fileSystem), type);
}

void TestDriveType::cleanup()
{
    winplatform::setMountTableForTests({});
}

void TestDriveType::driveTypes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("mountRoot");
    QTest::addColumn<QString>("fileSystem");
    QTest::addColumn<int>("type");

    QTest::newRow("missing path") << "missing" << "" << "" << 0;
    QTest::newRow("empty path") << "" << "" << "" << 0;
    QTest::newRow("iso9660 mount") << "disc" << "disc" << "iso9660" << 5;
    QTest::newRow("udf mount") << "disc" << "disc" << "udf" << 5;
    // vfat alone does not give 2; that takes a root below /media or /run/media, as in the other
    // table.
    QTest::newRow("vfat mount root") << "stick" << "stick" << "vfat" << 3;
    QTest::newRow("other mount root") << "stick" << "stick" << "ext4" << 3;
    QTest::newRow("trailing slash of a mount root") << "stick/" << "stick" << "ext4" << 3;
    // An existing folder that is not itself a mount root gives 1, although the mount at / contains
    // it.
    QTest::newRow("plain folder") << "plain" << "stick" << "ext4" << 1;
}

void TestDriveType::driveTypes()
{
    QFETCH(QString, path);
    QFETCH(QString, mountRoot);
    QFETCH(QString, fileSystem);
    QFETCH(int, type);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char *name : {"disc", "stick", "plain"})
        QVERIFY(QDir(dir.path()).mkdir(QString::fromLatin1(name)));
    // Empty names stay empty so that the empty path row really tests an empty path; "stick/" keeps
    // its slash.
    const auto place = [&](const QString &name) {
        if (name.isEmpty() || name.startsWith(QLatin1Char('/')))
            return name;
        return dir.path() + QLatin1Char('/') + name;
    };
    const QString tested = place(path);
    const QString root = place(mountRoot);
    winplatform::setMountTableForTests([root, fileSystem] {
        return QList<winplatform::MountEntry>{{QStringLiteral("/"), QStringLiteral("ext4")},
                                              {root, fileSystem}};
    });
    QCOMPARE(winplatform::driveType(tested), type);
}

void TestDriveType::systemTableAnswersRoot()
{
    // The result depends on the machine: 5 is accepted for a root on an optical file system.
    const int rootType = winplatform::driveType(QStringLiteral("/"));
    QVERIFY(rootType == 3 || rootType == 5);
}

QTEST_APPLESS_MAIN(TestDriveType)
#include "tst_win_drivetype.moc"
