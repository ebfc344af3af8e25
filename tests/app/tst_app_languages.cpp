/*
 * Runs the real application object through its choice of interface language and checks what comes
 * out. One test looks suffixes and languages up in the table directly; the others store a
 * language, point the application at a folder of translation files, and let it settle the language
 * before loading the translators. The results are read back from the settings store, the menu
 * actions and the texts held by the widget library. The application and the store live on from row
 * to row, so each case stores its own language first.
 */
#include "app/LanguageTable.h"
#include "app/TServer.h"
#include "platform/tesselcontrol/CCalendarWidget.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "senv/svc/settings/InternationalSetting.h"

#include <QAction>
#include <QActionGroup>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using Ovrana::InternationalSetting;
using Ovrana::LanguageTable;

// Runs on the application object itself: languages, translators and the
// texts handed to the widget library all go through it.
class TestAppLanguages : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this before the other slots; they need the application initialised.
    void initTestCase();
    void table();
    void settle_data();
    void settle();
    void missingFolder();

private:
    // The cast holds because main() creates a TServer as the application object before any test
    // runs.
    static Ovrana::TServer *server() { return static_cast<Ovrana::TServer *>(qApp); }
};

void TestAppLanguages::initTestCase()
{
    Ovrana::CommandLineOptions toolMode;
    toolMode.toolFlag = 1;
    QVERIFY(server()->init(toolMode));
}

void TestAppLanguages::table()
{
    const LanguageTable table;
    QCOMPARE(table.languagesBySuffix().size(), 36);
    QCOMPARE(table.languagesBySuffix().value("TW.qm").nativeName, QString::fromUtf8("繁體中文"));
    // Suffixes are the program's own and need not be language codes: German is "gm" and Norwegian
    // Bokmål "nw". A lookup by the usual code would miss them.
    QCOMPARE(table.languagesBySuffix().value("gm.qm").language, int(QLocale::German));
    QCOMPARE(table.languagesBySuffix().value("nw.qm").language, int(QLocale::NorwegianBokmal));
    // Two files share Chinese and Portuguese; the later key wins.
    QCOMPARE(table.suffixByLanguage().value(QLocale::Chinese), QStringLiteral("zh.qm"));
    QCOMPARE(table.suffixByLanguage().value(QLocale::Portuguese), QStringLiteral("pt.qm"));
    // Only the simplified script leads to the "zh" file. Chinese with no script given goes to
    // "TW", although the reverse table above answers "zh", so the two lookups cannot replace each
    // other.
    QCOMPARE(table.selectedSuffix(QLocale::Chinese, QLocale::SimplifiedHanScript), QStringLiteral("_zh.qm"));
    QCOMPARE(table.selectedSuffix(QLocale::Chinese, QLocale::AnyScript), QStringLiteral("_TW.qm"));
    QCOMPARE(table.selectedSuffix(QLocale::Chinese, QLocale::TraditionalHanScript), QStringLiteral("_TW.qm"));
    // A language outside the table yields the bare underscore rather than an empty string.
    QCOMPARE(table.selectedSuffix(9999, 0), QStringLiteral("_"));
    QCOMPARE(LanguageTable::suffixOfFile("Editor_en.qm"), QStringLiteral("en.qm"));
    // The suffix ends at a second underscore, so this name gives "pt" without the extension, which
    // is not a key of the table.
    QCOMPARE(LanguageTable::suffixOfFile("Editor_pt_extra.qm"), QStringLiteral("pt"));
}

void TestAppLanguages::settle_data()
{
    QTest::addColumn<QStringList>("files");      // suffixes of fixture files; "ja" is a corrupt file
    QTest::addColumn<int>("storedLanguage");
    QTest::addColumn<int>("storedScript");
    QTest::addColumn<int>("language");           // stored afterwards
    QTest::addColumn<int>("script");
    QTest::addColumn<QString>("checked");        // text of the action that is on, "-" for none
    QTest::addColumn<QString>("confirm");        // "Confirm" as the widget library gets it

    // The fixture files translate "Confirm" with their own suffix in front, so the last column
    // shows which file was really loaded.
    QTest::newRow("German with its file") << QStringList{"en", "gm"} << 42 << 0 << 42 << 0
                                          << QString::fromUtf8("Deutsch") << "gm:Confirm";
    QTest::newRow("traditional Chinese") << QStringList{"zh", "TW", "en"} << 25 << 6 << 25 << 6
                                         << QString::fromUtf8("繁體中文") << "TW:Confirm";
    QTest::newRow("simplified Chinese") << QStringList{"zh", "TW"} << 25 << 5 << 25 << 5
                                        << QString::fromUtf8("简体中文") << "zh:Confirm";
    QTest::newRow("Chinese, any script") << QStringList{"zh", "TW"} << 25 << 0 << 25 << 0
                                         << QString::fromUtf8("繁體中文") << "TW:Confirm";
    // With no Japanese file the choice falls back to English, and the stored script 3 is reset to
    // 0 along with the language.
    QTest::newRow("Japanese without file") << QStringList{"en", "gm"} << 59 << 3 << 31 << 0 << "English"
                                           << "en:Confirm";
    // There is no English file to fall back on, so the first name in sorted order is taken:
    // "Editor_fr.qm" comes before "Editor_it.qm", although the row lists them the other way round.
    QTest::newRow("first file by name") << QStringList{"it", "fr"} << 42 << 0 << 37 << 0
                                        << QString::fromUtf8("Français") << "fr:Confirm";
    // Portuguese maps to "pt.qm" alone, so a "pb" file does not satisfy it.
    QTest::newRow("Portuguese has only the Brazil file") << QStringList{"pb", "en"} << 91 << 0 << 31 << 0
                                                         << "English" << "en:Confirm";
    QTest::newRow("language outside the table") << QStringList{"en"} << 9999 << 0 << 31 << 0 << "English"
                                                << "en:Confirm";
    QTest::newRow("unknown suffix is never on") << QStringList{"xx", "en"} << 31 << 0 << 31 << 0 << "English"
                                                << "en:Confirm";
    // The file counts as present by its name, so Japanese stays stored and its action is on. The
    // translator has nothing usable to load, and the text remains untranslated.
    QTest::newRow("corrupt file") << QStringList{"ja", "en"} << 59 << 0 << 59 << 0
                                  << QString::fromUtf8("日本語") << "Confirm";
    // With nothing to choose from, the stored language is left as it is.
    QTest::newRow("empty folder") << QStringList{} << 42 << 0 << 42 << 0 << "-" << "Confirm";
}

void TestAppLanguages::settle()
{
    QFETCH(QStringList, files);
    QFETCH(int, storedLanguage);
    QFETCH(int, storedScript);
    QFETCH(int, language);
    QFETCH(int, script);
    QFETCH(QString, checked);
    QFETCH(QString, confirm);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const QString &suffix : files) {
        const QString name = QStringLiteral("Editor_%1.qm").arg(suffix);
        if (suffix == QLatin1String("ja")) {
            QFile corrupt(folder.filePath(name));
            QVERIFY(corrupt.open(QIODevice::WriteOnly));
            corrupt.write("not a translation file");
        } else {
            QVERIFY(QFile::copy(QStringLiteral(APP_FIXTURE_QM_DIR "/") + name, folder.filePath(name)));
        }
    }
    // Has to come before initLanguages(), which starts from the stored language and may replace
    // it.
    InternationalSetting().setLanguage(storedLanguage, storedScript);

    server()->initLanguages(folder.path());
    server()->loadTranslators(folder.path());

    const InternationalSetting international;
    QCOMPARE(international.language(), language);
    QCOMPARE(international.script(), script);
    // A writable store took the settled language.
    QVERIFY(!server()->settingsUnsaved());

    const QList<QAction *> actions = server()->languageActionGroup()->actions();
    // One action for each file in the folder. This also shows that the actions of the previous row
    // are gone.
    QCOMPARE(actions.size(), files.size());
    QVERIFY(server()->languageActionGroup()->isExclusive() || actions.isEmpty());
    QStringList on;
    for (QAction *action : actions) {
        QVERIFY(action->isCheckable());
        if (action->isChecked())
            on.append(action->text());
        // A file whose suffix is not in the table, such as "xx", still gets an action, but one
        // with no text, the number 0 and no check mark.
        if (action->text().isEmpty()) {
            QCOMPARE(action->data().toInt(), 0);
            QVERIFY(!action->isChecked());
        }
    }
    QCOMPARE(on, checked == QLatin1String("-") ? QStringList() : QStringList{checked});
    if (on.size() == 1)
        QCOMPARE(server()->languageActionGroup()->checkedAction()->data().toInt(),
                 files.contains("ja") ? 59 : language);

    QCOMPARE(TesselControl::CModalTipDialog::constStrings().value(0), confirm);
    QCOMPARE(TesselControl::CModalTipDialog::constStrings().size(), 7);
    const bool chinese = language == QLocale::Chinese;
    // The year format is static and outlives a row, so the rows after the Chinese ones also prove
    // that it is emptied again.
    QCOMPARE(TesselControl::CCalendarWidget::m_yearFormat.isEmpty(), !chinese);
}

void TestAppLanguages::missingFolder()
{
    // A folder that does not exist must behave like an empty one: no actions, the stored language
    // kept and the untranslated text in use.
    InternationalSetting().setLanguage(42, 0);
    server()->initLanguages(QStringLiteral("/nonexistent/translations/"));
    server()->loadTranslators(QStringLiteral("/nonexistent/translations/"));
    QVERIFY(server()->languageActionGroup()->actions().isEmpty());
    QCOMPARE(InternationalSetting().language(), 42);
    QCOMPARE(TesselControl::CModalTipDialog::constStrings().value(0), QStringLiteral("Confirm"));
}

// Written out because the tests need a TServer as application object, which QTEST_MAIN would not
// create. The result is kept so that release() can run after the tests and before the program
// returns it.
int main(int argc, char *argv[])
{
    Ovrana::TServer app(argc, argv, QStringLiteral("vuruvazuza"), QStringLiteral("Korvessa"));
    TestAppLanguages test;
    const int result = QTest::qExec(&test, argc, argv);
    app.release();
    return result;
}

#include "tst_app_languages.moc"
