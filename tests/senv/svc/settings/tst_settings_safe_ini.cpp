// The settings file format the program writes itself: Qt reads what it
// writes as it reads its own INI files, and it reads Qt's INI files (and
// hand-edited ones) as Qt does, so a settings file moves freely between the
// two.
#include "senv/svc/settings/ReportTemplateInfo.h"
#include "senv/svc/settings/SafeIniFormat.h"

#include <QBuffer>
#include <QDataStream>
#include <QFont>
#include <QRect>
#include <QTemporaryDir>
#include <QtTest>

using namespace Ovrana;

Q_DECLARE_METATYPE(QSettings::SettingsMap)

namespace {

int g_copies = 0;

// What Qt reads from the file: read from a copy of a name never used, so
// no settings object of this process has it cached.
QSettings::SettingsMap qtRead(const QString &path)
{
    const QString copy = path + QStringLiteral(".copy%1.ini").arg(++g_copies);
    QFile::copy(path, copy);
    QSettings settings(copy, QSettings::IniFormat);
    QSettings::SettingsMap map;
    for (const QString &key : settings.allKeys()) {
        // Qt lists a line without a key name but refuses to read it.
        if (!key.isEmpty())
            map.insert(key, settings.value(key));
    }
    return map;
}

QSettings::SettingsMap ourRead(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QSettings::SettingsMap map;
    readSafeIni(buffer, map);
    return map;
}

// Values of the program's own types have no comparison: their stream
// bytes are compared.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.userType() < QMetaType::User)
        return a == b && a.userType() == b.userType();
    QByteArray x;
    QByteArray y;
    {
        QDataStream first(&x, QIODevice::WriteOnly);
        first << a;
        QDataStream second(&y, QIODevice::WriteOnly);
        second << b;
    }
    return x == y;
}

// The keys whose values differ, for a readable failure.
QStringList differences(const QSettings::SettingsMap &a, const QSettings::SettingsMap &b)
{
    QStringList keys;
    for (const QString &key : (a.keys() + b.keys()).toSet().values()) {
        if (!sameValue(a.value(key), b.value(key)) || a.contains(key) != b.contains(key))
            keys << QStringLiteral("%1: %2 / %3").arg(key, a.value(key).toString(), b.value(key).toString());
    }
    keys.sort();
    return keys;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestSettingsSafeIni : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        ReportTemplateInfo::registerMetaType();
    }
    void readsAndWritesAsQt_data();
    void readsAndWritesAsQt();
    void handEditedText_data();
    void handEditedText();
    void shortWriteIsRefused();

private:
    QString freshPath() { return m_dir.filePath(QStringLiteral("f%1.ini").arg(++m_files)); }

    QTemporaryDir m_dir;
    int m_files = 0;
};

void TestSettingsSafeIni::readsAndWritesAsQt_data()
{
    QTest::addColumn<QSettings::SettingsMap>("map");
    ReportTemplateInfo info;
    info.templateName = QStringLiteral("Tank, north \"A\"");
    QByteArray binary;
    for (int i = 0; i < 256; ++i)
        binary.append(char(i));
    QTest::newRow("the program's own keys") << QSettings::SettingsMap{
        {"accessibility/reportTemplate", QVariant::fromValue(info)},
        {"accessibility/ruleDispOpt", 5},
        {"appearance/mainWinPos", QPoint(-100, 50)},
        {"appearance/mainWinSize", QSize(1280, 800)},
        {"appearance/dockState", binary},
        {"appearance/appOpened", true},
        {"appearance/font", QFont(QStringLiteral("Segoe UI"), 9)},
        {"international/lang", 31},
        {"locations/managePath", QStringLiteral("/home/ann/Pictures/library; old, \"kept\" = yes")},
        {"BaseRecord/RecordVersion", QStringLiteral("V1.1.0")},
        {"UILayout/UILocalSearchPath", QStringLiteral("/a,/b,")}};
    QTest::newRow("awkward texts") << QSettings::SettingsMap{
        {"g/spaces", QStringLiteral("  both ends  ")},
        {"g/escapes", QStringLiteral("tab\there\nnew line \\ back \"quote\"")},
        {"g/unicode", QStringLiteral("Zürich 温度 ✓")},
        {"g/at", QStringLiteral("@Size(1 2)")},
        {"g/nul", QString(QStringLiteral("a%1b0")).arg(QChar(0))},
        {"g/digitAfterEscape", QStringLiteral("\x01" "123abc")},
        {"g/empty", QString()},
        {"g/list", QStringList{QStringLiteral("one"), QStringLiteral(" two "), QStringLiteral("th,ree")}},
        {"g/emptyList", QStringList()},
        {"g/rect", QRect(1, -2, 30, 40)},
        {"g/sub/deeper key", 1.5},
        {"General/inGeneral", 7},
        {"top", QStringLiteral("outside any group")},
        {QStringLiteral("wörd/ké y"), QStringLiteral("keys escaped")}};
}

void TestSettingsSafeIni::readsAndWritesAsQt()
{
    QFETCH(QSettings::SettingsMap, map);
    // Qt's file, read by both.
    const QString qtFile = freshPath();
    {
        QSettings settings(qtFile, QSettings::IniFormat);
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            settings.setValue(it.key(), it.value());
    }
    const QSettings::SettingsMap byQt = qtRead(qtFile);
    QCOMPARE(byQt.keys(), map.keys());
    QVERIFY2(differences(ourRead(readAll(qtFile)), byQt).isEmpty(), qPrintable(differences(ourRead(readAll(qtFile)), byQt).join(QStringLiteral(" | "))));

    // Our file, read by Qt as it reads its own.
    const QString ourFile = freshPath();
    QFile out(ourFile);
    QVERIFY(out.open(QIODevice::WriteOnly));
    QVERIFY(writeSafeIni(out, map));
    out.close();
    QVERIFY2(differences(qtRead(ourFile), byQt).isEmpty(), qPrintable(differences(qtRead(ourFile), byQt).join(QStringLiteral(" | "))));
    QVERIFY2(differences(ourRead(readAll(ourFile)), byQt).isEmpty(), qPrintable(differences(ourRead(readAll(ourFile)), byQt).join(QStringLiteral(" | "))));
}

void TestSettingsSafeIni::handEditedText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("comments and blank lines") << QByteArray("; a note\n\n[locations]\n  managePath = /data/lib  \n; end\n");
    QTest::newRow("unquoted commas") << QByteArray("[UILayout]\nUILocalSearchPath=/a, /b,\n");
    QTest::newRow("windows line ends") << QByteArray("[international]\r\nlang=31\r\ntempUnit=2\r\n");
    QTest::newRow("garbage") << QByteArray("\x01\x02[[[=\n==\"\\x\n[a\nk=\"open quote\n");
    QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf[g]\nk=v\n");
    QTest::newRow("comment after a value") << QByteArray("[g]\nk=value ; note\nq=\"in ; quotes\"\n");
}

void TestSettingsSafeIni::handEditedText()
{
    QFETCH(QByteArray, text);
    const QString path = freshPath();
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
    file.close();
    QVERIFY2(differences(ourRead(text), qtRead(path)).isEmpty(), qPrintable(differences(ourRead(text), qtRead(path)).join(QStringLiteral(" | "))));
}

void TestSettingsSafeIni::shortWriteIsRefused()
{
    // A device that takes only part of the text, as a full disk would.
    struct Short : QBuffer
    {
        using QBuffer::QBuffer;
        qint64 writeData(const char *data, qint64 length) override { return QBuffer::writeData(data, qMin<qint64>(length, 10)); }
    } device;
    device.open(QIODevice::WriteOnly);
    const int before = safeIniWriteFailures();
    QVERIFY(!writeSafeIni(device, {{"locations/managePath", QStringLiteral("/a/long/enough/path")}}));
    QCOMPARE(safeIniWriteFailures(), before + 1);
}

QTEST_MAIN(TestSettingsSafeIni)
#include "tst_settings_safe_ini.moc"
