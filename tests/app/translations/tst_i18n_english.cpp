/*
 * Checks that the translation keys found in the sources have finished English wording, and that
 * the compiled translation file gives this wording back. The setup runs the extraction script into
 * a temporary folder and parses its result and the shipped Editor_en.ts with the same reader. The
 * tests then only read these two message lists: one looks for sample keys in the extracted list,
 * one compares the extracted list with the English one, and the last compares the English list
 * with the loaded .qm file. KORVESSA_SOURCE_DIR and KORVESSA_BIN_DIR must point to the source and
 * the built program.
 */
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>
#include <QVector>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

struct TsMessage
{
    QString context;
    QString source;
    QString translation;
    bool finished = false;
    // A message with a count: its singular and plural forms.
    bool numerus = false;
    // Filled only for a message with a count, in file order: index 0 is the singular, index 1 the
    // plural.
    QStringList forms;
};

// The joined text is both the lookup key and the label in failure messages, for instance "QObject
// / DegreeC". The context is part of it because the same source text may occur in several
// contexts.
QString keyName(const QString &context, const QString &source)
{
    return context + QStringLiteral(" / ") + source;
}

// Reads the messages of a Qt .ts file; a translation marked unfinished,
// obsolete or vanished is not finished, and neither is an empty one or a
// count's form left empty.
QVector<TsMessage> readTsFile(const QString &path, QString *error)
{
    QVector<TsMessage> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return messages;
    }
    QXmlStreamReader xml(&file);
    QString context;
    TsMessage message;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Elements not named below, such as source locations, fall through and are ignored. A
        // context's name precedes its messages, so the last name read applies to each message that
        // follows.
        const QStringRef name = xml.name();
        if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            // Starting from a fresh object keeps the forms and the count flag of the previous
            // message from leaking into this one.
            message = TsMessage{context, QString(), QString(), false};
            message.numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
        } else if (name == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            // The value of the attribute does not matter: any non-empty type makes the wording
            // count as not finished.
            const bool marked = !xml.attributes().value(QLatin1String("type")).isEmpty();
            if (message.numerus) {
                // Ends at the closing translation tag, so the outer loop goes on with the next
                // element.
                while (xml.readNextStartElement()) {
                    if (xml.name() == QLatin1String("numerusform"))
                        message.forms << xml.readElementText();
                    else
                        xml.skipCurrentElement();
                }
                message.translation = message.forms.join(QLatin1Char('|'));
                // The check for an empty list is needed because none_of is true for a list without
                // elements.
                message.finished = !marked && !message.forms.isEmpty()
                                   && std::none_of(message.forms.cbegin(), message.forms.cend(),
                                                   [](const QString &form) { return form.trimmed().isEmpty(); });
            } else {
                // Without IncludeChildElements, a child element inside the wording would raise a
                // parse error and end the reading.
                message.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                message.finished = !marked && !message.translation.trimmed().isEmpty();
            }
            // A message enters the list only here, once its translation element is read; its
            // source must come before that.
            messages.append(message);
        }
    }
    // A parse error also ends the loop above, so a truncated file is reported here, while the
    // messages read so far are still returned.
    if (xml.hasError())
        *error = QStringLiteral("%1:%2: %3").arg(path).arg(xml.lineNumber()).arg(xml.errorString());
    return messages;
}

} // namespace

class TestEnglishTranslation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void extractionSeesKeysOfEveryLayer_data();
    void extractionSeesKeysOfEveryLayer();
    void everyKeyHasFinishedEnglishWording();
    void compiledFileCarriesTheWording();

private:
    QTemporaryDir m_dir;
    QVector<TsMessage> m_extracted;
    QVector<TsMessage> m_english;
    QString m_sourceDir;
};

void TestEnglishTranslation::initTestCase()
{
    m_sourceDir = qEnvironmentVariable("KORVESSA_SOURCE_DIR");
    QVERIFY2(!m_sourceDir.isEmpty(), "KORVESSA_SOURCE_DIR is not set");
    QVERIFY(m_dir.isValid());

    const QString extractedPath = m_dir.filePath(QStringLiteral("Editor_extracted.ts"));
    QProcess lupdate;
    lupdate.start(QStringLiteral("bash"),
                  {m_sourceDir + QStringLiteral("/scripts/update-translations.sh"), extractedPath});
    // Also fails when bash could not be started, not only after 20 seconds.
    QVERIFY2(lupdate.waitForFinished(20000), "lupdate did not finish");
    QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0,
             qPrintable(QString::fromLocal8Bit(lupdate.readAllStandardError())));

    // One variable serves both reads, since readTsFile writes to it only on failure.
    QString error;
    m_extracted = readTsFile(extractedPath, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    m_english = readTsFile(m_sourceDir + QStringLiteral("/app/translations/Editor_en.ts"), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

// Keys reached through helpers, tables or namespaced classes: each must come
// out of the extraction with the context the program translates it in.
void TestEnglishTranslation::extractionSeesKeysOfEveryLayer_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("key");
    QTest::newRow("menu button") << "EditorMainFrameClass" << "SetUpThekMNhqVNpTSQdmusJ";
    QTest::newRow("plain button") << "EditorMainFrameClass" << "Files";
    QTest::newRow("menu entry table") << "Ovrana::TabWindow" << "FZFlDpuzyxCKkqWJdK";
    QTest::newRow("tab tool tip") << "Ovrana::EditorMainFrame" << "MaterialManagement";
    QTest::newRow("application object") << "Ovrana::TServer" << "ErrorAWHJRPNI";
    QTest::newRow("database message") << "QObject" << "TheDatabaseUpgradeFaMmYarheG";
    QTest::newRow("about row table") << "AboutClass" << "OpenSourceLicense";
    QTest::newRow("feedback dialog") << "FeedbackDialog" << "DearUserstbxzVCnShbAVtNDf";
    QTest::newRow("unit text") << "QObject" << "DegreeC";
}

void TestEnglishTranslation::extractionSeesKeysOfEveryLayer()
{
    QFETCH(QString, context);
    QFETCH(QString, key);
    // Context and source must match in the same message: "DegreeC" found under another context
    // than "QObject" does not count.
    const bool found = std::any_of(m_extracted.cbegin(), m_extracted.cend(), [&](const TsMessage &message) {
        return message.context == context && message.source == key;
    });
    QVERIFY2(found, qPrintable(QStringLiteral("not extracted: ") + keyName(context, key)));
}

void TestEnglishTranslation::everyKeyHasFinishedEnglishWording()
{
    // With nothing extracted, the loop below would find nothing lacking and the test would pass.
    QVERIFY(!m_extracted.isEmpty());
    // Holds pointers into m_english, which must not change while the hash is in use. For a
    // repeated key the last message wins.
    QHash<QString, const TsMessage *> english;
    for (const TsMessage &message : qAsConst(m_english))
        english.insert(keyName(message.context, message.source), &message);

    QStringList lacking;
    for (const TsMessage &message : qAsConst(m_extracted)) {
        const QString name = keyName(message.context, message.source);
        const TsMessage *wording = english.value(name);
        // The order matters: value() gives a null pointer for an unknown key, so this comes before
        // any access to the wording.
        if (!wording)
            lacking << name + QStringLiteral(" (missing)");
        else if (!wording->finished)
            lacking << name + QStringLiteral(" (unfinished)");
        // A key given a count reads "1 picture" and "2 pictures".
        else if (message.numerus && wording->forms.size() != 2)
            lacking << name + QStringLiteral(" (needs its singular and plural forms)");
    }
    QVERIFY2(lacking.isEmpty(),
             qPrintable(QStringLiteral("keys without English wording in app/translations/Editor_en.ts "
                                       "(run scripts/update-translations.sh, then write it):\n  ")
                        + lacking.join(QStringLiteral("\n  "))));
}

// What the program loads is the compiled file: every finished wording must
// come out of it unchanged.
void TestEnglishTranslation::compiledFileCarriesTheWording()
{
    const QString folder = qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations");
    QTranslator translator;
    QVERIFY2(translator.load(QStringLiteral("Editor_en.qm"), folder), qPrintable(folder + "/Editor_en.qm"));

    QStringList wrong;
    for (const TsMessage &message : qAsConst(m_english)) {
        if (!message.finished)
            continue;
        const QByteArray context = message.context.toUtf8();
        const QByteArray source = message.source.toUtf8();
        if (message.numerus) {
            // English: the first form for one, the second for any other count.
            const std::pair<int, int> counts[] = {{1, 0}, {0, 1}, {2, 1}, {21, 1}};
            // Each pair is a count and the index of its expected form. 21 must give form 1, which
            // would expose a plural rule that goes by the last digit.
            for (const auto &count : counts) {
                // The translator itself leaves a %n placeholder in place, so the result can be
                // compared with the form as written in the .ts file.
                const QString shown =
                    translator.translate(context.constData(), source.constData(), nullptr, count.first);
                // value() yields an empty string for an index past the end, so a message with too
                // few forms is compared without an out-of-range access.
                if (shown != message.forms.value(count.second))
                    wrong << keyName(message.context, message.source)
                                 + QStringLiteral(" for %1 gives \"%2\"").arg(count.first).arg(shown);
            }
            continue;
        }
        const QString shown = translator.translate(context.constData(), source.constData());
        // A key absent from the compiled file comes back as an empty string and is listed as
        // giving "".
        if (shown != message.translation)
            wrong << keyName(message.context, message.source) + QStringLiteral(" gives \"") + shown + '"';
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

// Runs with a core application only, so no display is needed.
QTEST_GUILESS_MAIN(TestEnglishTranslation)
#include "tst_i18n_english.moc"
