// The start-up warm-up reads the font configuration on a thread of its own
// while the GUI thread already builds widgets: both must see one font
// database, and ending the warm-up must wait for its thread. The plug-ins it
// loads on its thread serve the GUI thread afterwards and it leaves no
// database connection of its own behind.
#include "app/StartupWarmUp.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImageReader>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

class TestAppWarmUp : public QObject
{
    Q_OBJECT

private slots:
    void guiThreadUsesFontsWhileWarming();
    void pluginsServeGuiThreadAfterwards();
};

void TestAppWarmUp::guiThreadUsesFontsWhileWarming()
{
    QStringList familiesWhileWarming;
    int heightWhileWarming = 0;
    {
        const Ovrana::StartupWarmUp warmUp;
        QLabel label(QStringLiteral("Site A"));
        label.adjustSize();
        heightWhileWarming = QFontMetrics(label.font()).height();
        familiesWhileWarming = QFontDatabase().families();
    }
    QVERIFY(heightWhileWarming > 0);
    QCOMPARE(QFontDatabase().families(), familiesWhileWarming);
    QLabel after(QStringLiteral("Site A"));
    QCOMPARE(QFontMetrics(after.font()).height(), heightWhileWarming);

    // A second warm-up after the first finds everything made.
    const Ovrana::StartupWarmUp again;
}

void TestAppWarmUp::pluginsServeGuiThreadAfterwards()
{
    {
        const Ovrana::StartupWarmUp warmUp;
    }
    QVERIFY(QSqlDatabase::connectionNames().isEmpty());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("gui"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("SELECT 6 * 7")) && query.next());
        QCOMPARE(query.value(0).toInt(), 42);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("gui"));
    QVERIFY(QImageReader::supportedImageFormats().contains("ico"));
}

QTEST_MAIN(TestAppWarmUp)
#include "tst_app_warmup.moc"
