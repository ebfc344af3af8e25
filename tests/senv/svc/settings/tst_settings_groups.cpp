/*
 * Tests four settings groups against a real settings file: what they return when nothing usable is
 * stored, what survives the object that wrote it, and what reaches the file. The tests work from
 * both ends, through the setting classes and through plain QSettings or the raw text of the file.
 * They share two pieces of process-wide state, that file and the default QLocale, so the file is
 * emptied before each test run and the locale is put back after it. A test can therefore count on
 * an empty store but must write whatever else it needs.
 */
#include "senv/svc/settings/AccessibilitySetting.h"
#include "senv/svc/settings/AppearanceSetting.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/settings/LocationsSetting.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using Ovrana::AccessibilitySetting;
using Ovrana::AppearanceSetting;
using Ovrana::InternationalSetting;
using Ovrana::LocationsSetting;
using Ovrana::ReportTemplateInfo;

// Qt Test calls the private slots itself: initTestCase() once, then init() and cleanup() around
// each test function, and around each row where a function has a matching _data() slot.
class TestSettingsGroups : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void freshStoreGivesDefaults();
    void valuesSurviveTheObject();
    void wrongTypesGiveDefaults_data();
    void wrongTypesGiveDefaults();
    void truncatedTemplateStreamGivesDefault();
    void applyDefaultLocale_data();
    void applyDefaultLocale();
    void defaultScript_data();
    void defaultScript();
    void supportedLanguageNames();
    void mainWindowGeometry_data();
    void mainWindowGeometry();
    void writeDefaults();
    void heldLanguageIsNotRewritten_data();
    void heldLanguageIsNotRewritten();
    void ensureFolderCreatesTheLibraryFolder();

private:
    QString storePath() const;
    QString storeText() const;

    // The default locale at start-up. Several tests replace the process default, so cleanup()
    // needs this copy to restore it.
    QLocale m_savedLocale;
};

// A default-constructed QSettings finds its file from these two names, so they must be set before
// init() creates the first one. storePath() spells out the same names and has to change with them.
void TestSettingsGroups::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("vuruvazuza"));
    QCoreApplication::setApplicationName(QStringLiteral("Korvessa"));
    m_savedLocale = QLocale();
}

// Runs before every data row as well, so no row sees values from the one before. The sync()
// empties the file on disk too, which the tests that read its raw text depend on.
void TestSettingsGroups::init()
{
    QSettings settings;
    settings.clear();
    settings.sync();
}

void TestSettingsGroups::cleanup()
{
    QLocale::setDefault(m_savedLocale);
}

// Rebuilds the path QSettings uses for its native format on Unix. XDG_CONFIG_HOME must be set
// before the program starts and should name a scratch directory, because init() clears the store
// found there.
QString TestSettingsGroups::storePath() const
{
    return QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + QStringLiteral("/vuruvazuza/Korvessa.conf");
}

// Returns the raw file, so that tests can check key names and escapes which QSettings would hide.
// Each stored key is a line with an equals sign, so a text without one means that nothing is
// stored. A file that does not exist reads as empty text.
QString TestSettingsGroups::storeText() const
{
    QFile file(storePath());
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

void TestSettingsGroups::freshStoreGivesDefaults()
{
    QCOMPARE(AccessibilitySetting().ruleDispOpt(), 5);
    QCOMPARE(AccessibilitySetting().ruleShowPos(), 0);
    const ReportTemplateInfo choice = AccessibilitySetting().reportTemplate();
    QCOMPARE(choice.cover, QStringLiteral("Default"));
    QCOMPARE(choice.templateName, QStringLiteral("DoubleRadioAndCommon"));
    QVERIFY(choice.flag1 && choice.flag2 && choice.flag3);

    InternationalSetting international;
    QCOMPARE(int(international.tempUnit()), 0);
    QCOMPARE(int(international.lengthUnit()), 0);
    QCOMPARE(int(international.tempRangeRelev()), 1);
    // With no language stored, the group reports that of the process default locale, not a fixed
    // one.
    QCOMPARE(international.language(), int(QLocale().language()));

    AppearanceSetting appearance;
    QVERIFY(appearance.appOpened());
    QCOMPARE(appearance.skin(), QStringLiteral("OvrGUIToolKitBlackRedSkin"));
    QVERIFY(appearance.dockState().isEmpty());
    QCOMPARE(appearance.analyResDockGeometry().topLeft(), QPoint(0, 0));
    // A default-constructed QRect would fail here: its size is 0 x 0, which QSize counts as valid.
    // The getter has to return a rectangle built from an invalid size, such as -1 x -1.
    QVERIFY(!appearance.paramSetDockGeometry().size().isValid());
    QCOMPARE(appearance.font().family(), QStringLiteral("Segoe UI"));
    QCOMPARE(appearance.font().pointSize(), 9);
    QCOMPARE(appearance.font().styleHint(), QFont::SansSerif);

    LocationsSetting locations;
    QVERIFY(locations.managePath().isEmpty());
    QCOMPARE(locations.leadPath(), LocationsSetting::firstPicturesLocation());

    // Reading writes nothing.
    QVERIFY(!storeText().contains(QLatin1Char('=')));
}

// The inner block destroys every writing object before the checks begin. Each check then makes a
// new object, so a value kept only in a member of the writer would be lost.
void TestSettingsGroups::valuesSurviveTheObject()
{
    ReportTemplateInfo choice;
    choice.cover = QStringLiteral("None");
    choice.templateName = QStringLiteral("Single");
    choice.flag2 = false;
    {
        AccessibilitySetting accessibility;
        accessibility.setReportTemplate(choice);
        accessibility.setRuleDispOpt(3);
        accessibility.setRuleShowPos(1);
        InternationalSetting international;
        QVERIFY(international.setLanguage(QLocale::Chinese, QLocale::SimplifiedHanScript));
        QVERIFY(international.setTempUnit(InternationalSetting::Fahrenheit));
        QVERIFY(international.setLengthUnit(InternationalSetting::Feet));
        QVERIFY(international.setTempRangeRelev(0));
        AppearanceSetting appearance;
        appearance.setMainWindowGeometry(QRect(10, 20, 300, 200));
        // The length is given because the data starts with a zero byte: without it the array would
        // end there and be empty. Two control bytes and the five letters of "state" make 7.
        appearance.setDockState(QByteArray("\x00\x01state", 7));
        appearance.setAppOpened(false);
        appearance.setPicInfoDockGeometry(QRect(5, 6, 70, 80));
        LocationsSetting locations;
        // The comma matters: the INI format separates list items with commas, so a path stored
        // without quoting would come back as a list of two strings.
        QVERIFY(locations.setManagePath(QStringLiteral("/data/pictures, library")));
        QVERIFY(locations.setLeadPath(QStringLiteral("/media/card")));
    }
    QCOMPARE(AccessibilitySetting().reportTemplate(), choice);
    QCOMPARE(AccessibilitySetting().ruleDispOpt(), 3);
    QCOMPARE(AccessibilitySetting().ruleShowPos(), 1);
    QCOMPARE(InternationalSetting().language(), int(QLocale::Chinese));
    QCOMPARE(InternationalSetting().script(), int(QLocale::SimplifiedHanScript));
    QCOMPARE(InternationalSetting().tempUnit(), InternationalSetting::Fahrenheit);
    QCOMPARE(InternationalSetting().lengthUnit(), InternationalSetting::Feet);
    QCOMPARE(int(InternationalSetting().tempRangeRelev()), 0);
    QCOMPARE(AppearanceSetting().mainWindowGeometry(), QRect(10, 20, 300, 200));
    QCOMPARE(AppearanceSetting().dockState(), QByteArray("\x00\x01state", 7));
    QVERIFY(!AppearanceSetting().appOpened());
    QCOMPARE(AppearanceSetting().picInfoDockGeometry(), QRect(5, 6, 70, 80));
    // This test stores no font, yet the expected family is not the Segoe UI of an empty store. The
    // default font depends on the other settings, here the Simplified Chinese chosen above.
    QCOMPARE(AppearanceSetting().font().family(), QStringLiteral("Noto Sans CJK SC"));
    QCOMPARE(LocationsSetting().managePath(), QStringLiteral("/data/pictures, library"));
    QCOMPARE(LocationsSetting().leadPath(), QStringLiteral("/media/card"));

    // The store carries the type under the name other installations read.
    const QString text = storeText();
    QVERIFY(text.contains(QStringLiteral("ReportTemplateSelection")));
    QVERIFY(text.contains(QStringLiteral("[accessibility]")));
    QVERIFY(text.contains(QStringLiteral("LengthUnit=1")));
}

// Each row puts a value of an unsuitable type under one key. The keys are written out in full and
// must match those the setting classes use, including the capital L of LengthUnit; a misspelt key
// would leave the store without the bad value and the row would pass for nothing.
void TestSettingsGroups::wrongTypesGiveDefaults_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");

    QTest::newRow("tempUnit text") << "international/tempUnit" << QVariant(QStringLiteral("abc"));
    QTest::newRow("LengthUnit point") << "international/LengthUnit" << QVariant(QPoint(1, 1));
    QTest::newRow("ruleDispOpt text") << "accessibility/ruleDispOpt" << QVariant(QStringLiteral("five"));
    QTest::newRow("font number") << "appearance/font" << QVariant(5);
    // QVariant can convert a string to a QFont, so a plain conversion would yield a font with the
    // family Comic. The stored type has to be checked first.
    QTest::newRow("font text") << "appearance/font" << QVariant(QStringLiteral("Comic"));
    QTest::newRow("appOpened text") << "appearance/appOpened" << QVariant(QStringLiteral("maybe"));
    QTest::newRow("mainWinSize text") << "appearance/mainWinSize" << QVariant(QStringLiteral("big"));
    QTest::newRow("mainWinPos number") << "appearance/mainWinPos" << QVariant(7);
    QTest::newRow("dockState text") << "appearance/dockState" << QVariant(QStringLiteral("docks"));
    QTest::newRow("reportTemplate text") << "accessibility/reportTemplate" << QVariant(QStringLiteral("Default"));
    QTest::newRow("managePath size") << "locations/managePath" << QVariant(QSize(2, 3));
}

void TestSettingsGroups::wrongTypesGiveDefaults()
{
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    {
        // The block ends the QSettings object, which writes its pending change before the groups
        // read.
        QSettings settings;
        settings.setValue(key, stored);
    }
    // All the defaults are checked for every row, so a bad value under one key must not disturb
    // the others either.
    QCOMPARE(int(InternationalSetting().tempUnit()), 0);
    QCOMPARE(int(InternationalSetting().lengthUnit()), 0);
    QCOMPARE(AccessibilitySetting().ruleDispOpt(), 5);
    QCOMPARE(AccessibilitySetting().reportTemplate(), ReportTemplateInfo());
    AppearanceSetting appearance;
    QCOMPARE(appearance.font().family(), QStringLiteral("Segoe UI"));
    QVERIFY(appearance.appOpened());
    // boundedTo() takes the smaller value in each direction: a 1920 x 1080 screen gives 1280 x
    // 800, and an 800 x 600 screen gives 800 x 600.
    QCOMPARE(appearance.mainWindowGeometry(), QRect(QPoint(0, 0), QGuiApplication::primaryScreen()->size().boundedTo(QSize(1280, 800))));
    QVERIFY(appearance.dockState().isEmpty());
    QVERIFY(LocationsSetting().managePath().isEmpty());
}

void TestSettingsGroups::truncatedTemplateStreamGivesDefault()
{
    ReportTemplateInfo choice;
    choice.cover = QStringLiteral("None");
    AccessibilitySetting().setReportTemplate(choice);
    QCOMPARE(AccessibilitySetting().reportTemplate(), choice);

    // Cut the stored value just after its type name, so that the record's
    // fields are missing, and after the first string, so that they are partial.
    const QString text = storeText();
    // In the file a zero byte is written as a backslash and a 0, so this matches the type name
    // together with the zero byte that ends it.
    const QString name = QStringLiteral("ReportTemplateSelection\\0");
    const int nameEnd = text.indexOf(name) + name.size();
    // Guards against a name that was not found. The pattern has 25 characters, so an index of -1
    // would make nameEnd 24, which fails the test.
    QVERIFY(nameEnd > name.size());
    // Searches backwards from the end of the line for the bracket that closes the value. Keeping
    // it, and what follows it, leaves a well-formed entry whose content alone is short.
    const int valueClose = text.lastIndexOf(QLatin1Char(')'), text.indexOf(QLatin1Char('\n'), nameEnd));
    // A QString is streamed as a four-byte length and then its UTF-16 data. "None" takes 8 bytes,
    // so its own length also begins with three zero bytes. Starting 4 characters on skips two of
    // those escapes, and the search runs on to the next group of three.
    const int coverEnd = text.indexOf(QStringLiteral("\\0\\0\\0"), nameEnd + 4); // the template name's length
    QVERIFY(coverEnd > nameEnd);
    for (const int cut : {nameEnd, coverEnd}) {
        const QString truncated = text.left(cut) + text.mid(valueClose);
        QFile file(storePath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(truncated.toUtf8());
        file.close();
        QCOMPARE(AccessibilitySetting().reportTemplate(), ReportTemplateInfo());
    }

    // The stream operator leaves the record alone on a short stream.
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << choice;
    }
    // Tries every incomplete length, from 0 to one byte short of the whole. The cover in the
    // stream is "None" and the default is "Default", so an operator that assigned fields as it
    // read them would fail once the cover was complete.
    for (int length = 0; length < bytes.size(); ++length) {
        QDataStream in(bytes.left(length));
        ReportTemplateInfo read;
        in >> read;
        QCOMPARE(read, ReportTemplateInfo());
    }
}

// Languages, scripts and countries are given as raw QLocale numbers, for example 42 for German and
// 82 for its country, so the rows also pin the numeric values. A script of 0 is AnyScript and
// leaves the choice to the locale.
void TestSettingsGroups::applyDefaultLocale_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("script");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("country");
    QTest::addColumn<int>("expectedScript");

    QTest::newRow("German") << 42 << 0 << "de_DE" << 82 << int(QLocale::LatinScript);
    QTest::newRow("English") << 31 << 0 << "en_US" << 225 << int(QLocale::LatinScript);
    QTest::newRow("unsupported Abkhazian") << 1 << 0 << "en_US" << 225 << int(QLocale::LatinScript);
    // The fallback to en_US replaces the language and the script together: script 6 must not be
    // carried over to English.
    QTest::newRow("unsupported script ignored") << 1 << 6 << "en_US" << 225 << int(QLocale::LatinScript);
    QTest::newRow("Chinese simplified") << 25 << 5 << "zh_CN" << 44 << 5;
    QTest::newRow("Czech") << 28 << 0 << "cs_CZ" << 57 << int(QLocale::LatinScript);
    QTest::newRow("Korean") << 66 << 0 << "ko_KR" << 114 << int(QLocale::KoreanScript);
    QTest::newRow("Norwegian") << 85 << 0 << "nb_NO" << 161 << int(QLocale::LatinScript);
    QTest::newRow("Turkish") << 125 << 0 << "tr_TR" << 217 << int(QLocale::LatinScript);
    QTest::newRow("Dutch") << 30 << 0 << "nl_NL" << 151 << int(QLocale::LatinScript);
}

void TestSettingsGroups::applyDefaultLocale()
{
    QFETCH(int, language);
    QFETCH(int, script);
    QFETCH(QString, name);
    QFETCH(int, country);
    QFETCH(int, expectedScript);

    InternationalSetting::applyDefaultLocale(language, script);
    // The store is empty here and applyDefaultLocale() does not write to it, as writeDefaults()
    // checks, so locale() has to take its answer from the process default.
    const QLocale locale = InternationalSetting().locale();
    QCOMPARE(locale.name(), name);
    QCOMPARE(int(locale.country()), country);
    QCOMPARE(int(locale.script()), expectedScript);
}

void TestSettingsGroups::defaultScript_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("country");
    QTest::addColumn<int>("script");

    QTest::newRow("Chinese TW") << int(QLocale::Chinese) << 208 << int(QLocale::TraditionalHanScript);
    QTest::newRow("Chinese CN") << int(QLocale::Chinese) << 44 << int(QLocale::SimplifiedHanScript);
    QTest::newRow("Chinese SG") << int(QLocale::Chinese) << 190 << int(QLocale::SimplifiedHanScript);
    QTest::newRow("Chinese HK") << int(QLocale::Chinese) << int(QLocale::HongKong) << int(QLocale::TraditionalHanScript);
    QTest::newRow("Russian") << int(QLocale::Russian) << int(QLocale::Russia) << int(QLocale::CyrillicScript);
}

void TestSettingsGroups::defaultScript()
{
    QFETCH(int, language);
    QFETCH(int, country);
    QFETCH(int, script);

    // AnyScript lets QLocale derive the script from the country, which alone separates the Chinese
    // rows. Nothing is stored, so script() and language() must follow this default.
    QLocale::setDefault(QLocale(QLocale::Language(language), QLocale::AnyScript, QLocale::Country(country)));
    QCOMPARE(InternationalSetting().script(), script);
    QCOMPARE(InternationalSetting().language(), language);
}

void TestSettingsGroups::supportedLanguageNames()
{
    // The sequence is part of the contract: the string lists are compared item by item, so a new
    // language must be added at the same place here.
    const QList<QLocale::Language> order = {
        QLocale::English, QLocale::Chinese, QLocale::Russian, QLocale::Hungarian, QLocale::German,
        QLocale::Italian, QLocale::Czech, QLocale::Slovak, QLocale::French, QLocale::Polish,
        QLocale::Portuguese, QLocale::Spanish, QLocale::Romanian, QLocale::Danish, QLocale::Turkish,
        QLocale::Korean, QLocale::Japanese, QLocale::Swedish, QLocale::NorwegianBokmal, QLocale::Finnish,
        QLocale::Dutch};
    QStringList expected;
    for (QLocale::Language language : order)
        expected << QLocale::languageToString(language);
    const QStringList names = InternationalSetting::supportedLanguageNames();
    QCOMPARE(names, expected);
    QCOMPARE(names.first(), QStringLiteral("English"));

    // Every listed language has its own country, never the en_US fallback.
    for (QLocale::Language language : order) {
        InternationalSetting::applyDefaultLocale(language, 0);
        QCOMPARE(QLocale().language(), language);
    }
}

// The expected positions are the stored ones modulo the 800 x 600 screen, with the sign rule of
// C++: 2000 % 800 is 400, -900 % 800 is -100, and 650 % 600 is 50. A position of -100 therefore
// stays as it is, and the size is not changed.
void TestSettingsGroups::mainWindowGeometry_data()
{
    QTest::addColumn<QVariant>("position");
    QTest::addColumn<QVariant>("size");
    QTest::addColumn<QRect>("expected");

    QTest::newRow("nothing stored") << QVariant() << QVariant() << QRect(0, 0, 800, 600);
    QTest::newRow("beyond the screens") << QVariant(QPoint(2000, 100)) << QVariant(QSize(640, 480))
                                        << QRect(400, 100, 640, 480);
    QTest::newRow("left of the screens") << QVariant(QPoint(-100, 50)) << QVariant(QSize(640, 480))
                                         << QRect(-100, 50, 640, 480);
    QTest::newRow("far left and below") << QVariant(QPoint(-900, 650)) << QVariant(QSize(640, 480))
                                        << QRect(-100, 50, 640, 480);
    QTest::newRow("position only") << QVariant(QPoint(30, 40)) << QVariant() << QRect(30, 40, 800, 600);
}

void TestSettingsGroups::mainWindowGeometry()
{
    QFETCH(QVariant, position);
    QFETCH(QVariant, size);
    QFETCH(QRect, expected);

    // The expected rectangles hold for exactly one 800 x 600 screen, so any other setup stops here
    // instead of failing later with a puzzling geometry.
    QCOMPARE(QGuiApplication::screens().size(), 1);
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 800, 600));
    {
        QSettings settings;
        // An invalid variant stands for a key that is absent. It is skipped because setValue()
        // would create the key even for an invalid value.
        if (position.isValid())
            settings.setValue(QStringLiteral("appearance/mainWinPos"), position);
        if (size.isValid())
            settings.setValue(QStringLiteral("appearance/mainWinSize"), size);
    }
    QCOMPARE(AppearanceSetting().mainWindowGeometry(), expected);
}

// Start-up stores the settled language every time: only a change replaces
// the file (a replacement is a new file, so a new inode).
void TestSettingsGroups::heldLanguageIsNotRewritten_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("script");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("same") << int(QLocale::German) << int(QLocale::AnyScript) << false;
    QTest::newRow("other language") << int(QLocale::French) << int(QLocale::AnyScript) << true;
    // German is written in Latin script anyway, but the stored number changes from AnyScript to
    // LatinScript, and that counts as a change.
    QTest::newRow("other script") << int(QLocale::German) << int(QLocale::LatinScript) << true;
}

void TestSettingsGroups::heldLanguageIsNotRewritten()
{
    QFETCH(int, language);
    QFETCH(int, script);
    QFETCH(bool, replaced);
    QVERIFY(InternationalSetting().setLanguage(QLocale::German, QLocale::AnyScript));
    struct stat before = {};
    QCOMPARE(::stat(QFile::encodeName(storePath()).constData(), &before), 0);

    // Must return true in the "same" row too: finding the value already held is a success, not a
    // failed write.
    QVERIFY(InternationalSetting().setLanguage(language, script));
    struct stat after = {};
    QCOMPARE(::stat(QFile::encodeName(storePath()).constData(), &after), 0);
    // The old file still exists while its replacement is created, so a single replacement has to
    // show a different inode number.
    QCOMPARE(after.st_ino != before.st_ino, replaced);
    QCOMPARE(InternationalSetting().language(), language);
    // A stored AnyScript comes back as AnyScript. It is not resolved to the script of the
    // language, unlike the value taken from the default locale when nothing is stored.
    QCOMPARE(InternationalSetting().script(), script);
}

void TestSettingsGroups::writeDefaults()
{
    // Moves the default locale away from the system one, so that the later comparison can show
    // that writeDefaults() resets it; on a German system the two may already agree.
    InternationalSetting::applyDefaultLocale(QLocale::German, 0);
    // For these two groups writing the defaults succeeds without storing a key, so their getters
    // go on working out the defaults at each read.
    QVERIFY(AppearanceSetting().writeDefaults());
    QVERIFY(LocationsSetting().writeDefaults());
    QVERIFY(!storeText().contains(QLatin1Char('=')));

    QVERIFY(InternationalSetting().writeDefaults());
    QVERIFY(AccessibilitySetting().writeDefaults());

    const QLocale system = QLocale::system();
    QCOMPARE(QLocale(), system);
    QSettings settings;
    QCOMPARE(settings.value(QStringLiteral("international/lang")).toInt(), int(system.language()));
    QCOMPARE(settings.value(QStringLiteral("international/script")).toInt(), int(system.script()));
    QCOMPARE(settings.value(QStringLiteral("international/LengthUnit")).toInt(), 0);
    QCOMPARE(settings.value(QStringLiteral("international/tempUnit")).toInt(), 0);
    QCOMPARE(settings.value(QStringLiteral("international/tempRangeRelev")).toInt(), 1);
    QCOMPARE(settings.value(QStringLiteral("accessibility/ruleDispOpt")).toInt(), 5);
    QCOMPARE(settings.value(QStringLiteral("accessibility/ruleShowPos")).toInt(), 0);
    settings.beginGroup(QStringLiteral("accessibility"));
    // The two keys are ruleDispOpt and ruleShowPos, which shows that the report template is left
    // out of the written defaults.
    QCOMPARE(settings.childKeys().size(), 2);
}

void TestSettingsGroups::ensureFolderCreatesTheLibraryFolder()
{
    // With no library path stored there is nothing to create, and the empty result says so.
    QVERIFY(LocationsSetting().ensureFolder().isEmpty());

    QTemporaryDir dir;
    // Neither a nor b exists yet, so ensureFolder() has to create the missing parents as well.
    const QString library = dir.filePath(QStringLiteral("a/b/managePath"));
    LocationsSetting().setManagePath(library);
    QVERIFY(!QFileInfo::exists(library));
    QCOMPARE(LocationsSetting().ensureFolder(), library);
    QVERIFY(QFileInfo(library).isDir());
    // A second call finds the folder in place and must still return its path, so callers may
    // repeat it.
    QCOMPARE(LocationsSetting().ensureFolder(), library);
}

// The tests ask for screens and fonts, which need a GUI application object. QTEST_MAIN creates it
// before the first slot runs.
QTEST_MAIN(TestSettingsGroups)
#include "tst_settings_groups.moc"
