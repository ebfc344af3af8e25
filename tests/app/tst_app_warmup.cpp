// The start-up warm-up reads the font configuration on a thread of its own
// while the GUI thread already builds widgets: both must see one font
// database, and ending the warm-up must wait for its thread.
#include "app/StartupWarmUp.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QtTest>

class TestAppWarmUp : public QObject
{
    Q_OBJECT

private slots:
    void guiThreadUsesFontsWhileWarming();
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

QTEST_MAIN(TestAppWarmUp)
#include "tst_app_warmup.moc"
