// The file-chooser seam: test answers and the offscreen cancel.
#include "senv/svc/util/FileChooser.h"

#include <QtTest>

using Ovrana::FileChooser;

class FileChooserTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { FileChooser::setAnswer({}); }

    void offscreenCancels();
    void answerIsForwarded_data();
    void answerIsForwarded();
};

void FileChooserTest::offscreenCancels()
{
    QVERIFY(!FileChooser::hasAnswer());
    QVERIFY(FileChooser::getExistingDirectory(nullptr, QStringLiteral("Folder")).isNull());
    QVERIFY(FileChooser::getSaveFileName(nullptr, QStringLiteral("Save"), QStringLiteral("/tmp/a.csv")).isNull());
    QVERIFY(FileChooser::getOpenFileName().isNull());
    QVERIFY(FileChooser::getOpenFileNames().isEmpty());
}

void FileChooserTest::answerIsForwarded_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("answer");
    QTest::addColumn<QStringList>("result");

    const QStringList two{"/data/a.jpg", "/data/b.jpg"};
    QTest::newRow("folder") << int(FileChooser::Kind::ExistingDirectory) << QStringList{"/data"} << QStringList{"/data"};
    QTest::newRow("save") << int(FileChooser::Kind::SaveFileName) << QStringList{"/data/r.pdf"}
                          << QStringList{"/data/r.pdf"};
    QTest::newRow("open one of two") << int(FileChooser::Kind::OpenFileName) << two << QStringList{"/data/a.jpg"};
    QTest::newRow("open several") << int(FileChooser::Kind::OpenFileNames) << two << two;
    QTest::newRow("cancelled save") << int(FileChooser::Kind::SaveFileName) << QStringList{} << QStringList{};
}

void FileChooserTest::answerIsForwarded()
{
    QFETCH(int, kind);
    QFETCH(QStringList, answer);
    QFETCH(QStringList, result);

    QList<FileChooser::Request> asked;
    FileChooser::setAnswer([&asked, answer](const FileChooser::Request &request) {
        asked << request;
        return answer;
    });
    QWidget parent;
    const QString caption = QStringLiteral("Choose");
    const QString dir = QStringLiteral("/data");
    const QString filter = QStringLiteral("Pictures (*.jpg)");
    QStringList got;
    switch (FileChooser::Kind(kind)) {
    case FileChooser::Kind::ExistingDirectory:
        got << FileChooser::getExistingDirectory(&parent, caption, dir);
        break;
    case FileChooser::Kind::SaveFileName:
        got << FileChooser::getSaveFileName(&parent, caption, dir, filter);
        break;
    case FileChooser::Kind::OpenFileName:
        got << FileChooser::getOpenFileName(&parent, caption, dir, filter);
        break;
    case FileChooser::Kind::OpenFileNames:
        got = FileChooser::getOpenFileNames(&parent, caption, dir, filter);
        break;
    }
    if (FileChooser::Kind(kind) != FileChooser::Kind::OpenFileNames && result.isEmpty()) {
        QCOMPARE(got.size(), 1);
        QVERIFY(got.first().isNull());
    } else {
        QCOMPARE(got, result);
    }
    QCOMPARE(asked.size(), 1);
    QCOMPARE(int(asked.first().kind), kind);
    QCOMPARE(asked.first().parent, &parent);
    QCOMPARE(asked.first().caption, caption);
    QCOMPARE(asked.first().dir, dir);
    if (FileChooser::Kind(kind) != FileChooser::Kind::ExistingDirectory)
        QCOMPARE(asked.first().filter, filter);
    else
        QVERIFY(asked.first().options.testFlag(QFileDialog::ShowDirsOnly));
}

QTEST_MAIN(FileChooserTest)
#include "tst_util_filechooser.moc"
