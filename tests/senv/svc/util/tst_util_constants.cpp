#include "senv/svc/util/ProgramConstants.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QtTest>

#include <stdexcept>
#include <thread>

class UtilConstantsTest : public QObject
{
    Q_OBJECT

private slots:
    void versionTexts();
    void buildTagFromDate_data();
    void buildTagFromDate();
    void buildTagRejectsForeignText_data();
    void buildTagRejectsForeignText();
    void constantValues();
    void userRecordFileLivesInPublicFolder();
    void libraryMutexIsOneForTheProcess();
    void resourceImagesAreRegistered();
};

void UtilConstantsTest::versionTexts()
{
    QCOMPARE(Ovrana::programVersionText(), QStringLiteral("v1.1.1.2 c1"));
    QCOMPARE(Ovrana::shortVersionText(), QStringLiteral("1.1"));

    const QString tag = Ovrana::buildTagText();
    QVERIFY2(QRegularExpression(QStringLiteral("^build\\d{6}$")).match(tag).hasMatch(), qPrintable(tag));
    QCOMPARE(QString::fromStdString(Ovrana::buildTag()), tag);
    QCOMPARE(Ovrana::fullVersionText(), QStringLiteral("v1.1.1.2 c1 ") + tag);
    // The library may have been compiled the day before this test when a
    // build runs across midnight.
    const QDate testBuilt = QLocale::c().toDate(QString::fromLatin1(__DATE__).simplified(), QStringLiteral("MMM d yyyy"));
    QVERIFY(testBuilt.isValid());
    const QString dayBefore = testBuilt.addDays(-1).toString(QStringLiteral("'build'yyMMdd"));
    QVERIFY2(tag == Ovrana::buildTagFromDate(__DATE__) || tag == dayBefore, qPrintable(tag));
}

void UtilConstantsTest::buildTagFromDate_data()
{
    QTest::addColumn<QByteArray>("date");
    QTest::addColumn<QString>("tag");

    QTest::newRow("mid-year") << QByteArray("Jun 15 2022") << "build220615";
    QTest::newRow("padded day") << QByteArray("Jan  1 2030") << "build300101";
    QTest::newRow("december") << QByteArray("Dec  9 2022") << "build221209";
    QTest::newRow("june vs july") << QByteArray("Jul 31 2021") << "build210731";
    QTest::newRow("march vs may") << QByteArray("May  2 2024") << "build240502";
    QTest::newRow("march") << QByteArray("Mar 20 2024") << "build240320";
    QTest::newRow("august vs april") << QByteArray("Aug  8 2008") << "build080808";
    QTest::newRow("april") << QByteArray("Apr 30 2019") << "build190430";
    QTest::newRow("century year") << QByteArray("Nov 11 2100") << "build001111";
}

void UtilConstantsTest::buildTagFromDate()
{
    QFETCH(QByteArray, date);
    QFETCH(QString, tag);
    QCOMPARE(Ovrana::buildTagFromDate(date.constData()), tag);
}

void UtilConstantsTest::buildTagRejectsForeignText_data()
{
    QTest::addColumn<QByteArray>("date");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("too short") << QByteArray("Jun 15");
    QTest::newRow("unknown month") << QByteArray("Foo 15 2022");
    QTest::newRow("no day") << QByteArray("Jun xx 2022");
}

void UtilConstantsTest::buildTagRejectsForeignText()
{
    QFETCH(QByteArray, date);
    QVERIFY_EXCEPTION_THROWN(Ovrana::buildTagFromDate(date.constData()), std::logic_error);
    QVERIFY_EXCEPTION_THROWN(Ovrana::buildTagFromDate(nullptr), std::invalid_argument);
}

void UtilConstantsTest::constantValues()
{
    QCOMPARE(Ovrana::translationFilePrefix, QStringLiteral("Editor"));
    QCOMPARE(Ovrana::unknownShootDateText, QStringLiteral("2106-01-01"));
    QCOMPARE(Ovrana::voiceAacFileName, QStringLiteral("temp.aac"));
    QCOMPARE(Ovrana::voicePcmFileName, QStringLiteral("temp.pcm"));
    QCOMPARE(Ovrana::voiceWavFileName, QStringLiteral("temp.wav"));
    QCOMPARE(Ovrana::customIconButtonSize, QSize(24, 24));
    QCOMPARE(Ovrana::minimumMarkerColor, QColor(7, 141, 245));
    QCOMPARE(Ovrana::maximumMarkerColor, QColor(0xFE, 0x35, 0x6E));
    QCOMPARE(Ovrana::centreMarkerColor, QColor(0x9E, 0xB2, 0xCA));
    QCOMPARE(Ovrana::jpgSuffix, QStringLiteral(".jpg"));
    QCOMPARE(Ovrana::jpegSuffix, QStringLiteral(".jpeg"));
    QCOMPARE(Ovrana::thmJpegSuffix, QStringLiteral(".thm.jpeg"));
    QCOMPARE(Ovrana::defaultCollectionName, std::string("defaultCollection"));
}

void UtilConstantsTest::userRecordFileLivesInPublicFolder()
{
    QCOMPARE(QString::fromStdString(Ovrana::userRecordFilePath()),
             QDir::homePath() + QStringLiteral("/Public/Korvessa/UserRecord.ini"));
}

void UtilConstantsTest::libraryMutexIsOneForTheProcess()
{
    std::mutex *fromThisThread = &Ovrana::libraryMutex();
    std::mutex *fromOtherThread = nullptr;
    std::thread([&fromOtherThread] { fromOtherThread = &Ovrana::libraryMutex(); }).join();
    QCOMPARE(fromOtherThread, fromThisThread);

    // Held here, another thread must not get it.
    std::lock_guard<std::mutex> held(Ovrana::libraryMutex());
    bool otherGotIt = true;
    std::thread([&otherGotIt] { otherGotIt = Ovrana::libraryMutex().try_lock(); }).join();
    QVERIFY(!otherGotIt);
}

void UtilConstantsTest::resourceImagesAreRegistered()
{
    const QImage logo(QStringLiteral(":/Editor/Images/NorvaleLogo.png"));
    QCOMPARE(logo.size(), QSize(5576, 1056));
    const QImage icon(QStringLiteral(":/Editor/Images/logo.ico"));
    QVERIFY(!icon.isNull());
}

QTEST_GUILESS_MAIN(UtilConstantsTest)
#include "tst_util_constants.moc"
