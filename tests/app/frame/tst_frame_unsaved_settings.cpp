// A start whose settings folder cannot be made (its place is taken by a
// plain file, which stops root as well as anyone): the system language has
// no translation, so start-up falls back to English. The store refuses that
// choice; the interface still speaks English and the window says once that
// settings cannot be saved.
#include "FrameTestApp.h"

#include "app/TServer.h"
#include "app/frame/EditorMainFrame.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/CNomalMessage.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Ovrana::EditorMainFrame;

class FrameUnsavedSettingsTest : public QObject
{
    Q_OBJECT

private slots:
    void englishAndOneNotice();

private:
    static Ovrana::TServer *server() { return static_cast<Ovrana::TServer *>(qApp); }
};

void FrameUnsavedSettingsTest::englishAndOneNotice()
{
    // The program's own translations, as a start sets them up.
    const QString translations = qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations");
    QVERIFY(QFile::exists(translations + QStringLiteral("/Editor_en.qm")));
    server()->initLanguages(translations);
    server()->loadTranslators(translations);

    // Nothing could be stored.
    QVERIFY(!QFile::exists(server()->settingsFile()));
    QVERIFY(!QSettings(server()->settingsFile(), QSettings::IniFormat).contains(QStringLiteral("international/lang")));
    QVERIFY(server()->settingsUnsaved());

    // The English action is the one on, and the texts are English.
    QAction *on = server()->languageActionGroup()->checkedAction();
    QVERIFY(on);
    QCOMPARE(on->data().toInt(), int(QLocale::English));
    QCOMPARE(TesselControl::CModalTipDialog::constStrings().value(0), QStringLiteral("Confirm"));
    QCOMPARE(TesselControl::CModalTipDialog::constStrings().value(4), QStringLiteral("Error"));

    EditorMainFrame frame;
    frame.init();
    frame.resize(1200, 700);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QTRY_VERIFY_WITH_TIMEOUT(frame.analysisWindow(), 10000);
    auto *tabs = frame.findChild<QTabWidget *>();
    QVERIFY(tabs);
    QCOMPARE(tabs->tabToolTip(0), QStringLiteral("Picture library"));

    const QString expected = QStringLiteral("Settings cannot be saved: %1 cannot be written. Settings changed now "
                                            "will not be kept.")
                                 .arg(QDir::toNativeSeparators(server()->settingsFile()));
    const auto notices = [&frame] {
        QStringList texts;
        for (TesselControl::CNomalMessage *tip : frame.findChildren<TesselControl::CNomalMessage *>())
            texts << QStringLiteral("%1:%2").arg(tip->state()).arg(tip->msgText());
        return texts;
    };
    QTRY_COMPARE(notices(), QStringList{"2:" + expected});
    // Once: the rest of the start adds no second one.
    QTest::qWait(500);
    QCOMPARE(notices(), QStringList{"2:" + expected});
}

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    QFile blocker(home.filePath(QStringLiteral("config")));
    if (!blocker.open(QIODevice::WriteOnly))
        return 2;
    blocker.close();
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config/settings"))));
    // A system language with no translation of its own.
    qputenv("LC_ALL", "C");
    qunsetenv("LANGUAGE");
    return runUnderApplication(argc, argv, QStringList{QStringLiteral("Korvessa")}, [](int count, char **values) {
        FrameUnsavedSettingsTest test;
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_frame_unsaved_settings.moc"
