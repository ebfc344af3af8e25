// A rule's temperature difference in a report's result table, as a user
// lists it: an example picture opened in the unit chosen in the preferences,
// a rule drawn on it, a report made with the Electrical template, and
// "Temperature difference" ticked in the table's values to list. Each rule's
// difference is its listed maximum minus its listed minimum, in the editor,
// the PDF and the ODT, and again after the unit is switched in the
// preferences while the report is open.
#include "tests/app/frame/FrameTestApp.h"
#include "tests/app/report/ReportPageClicks.h"
#include "tests/app/report/ReportPictureCheck.h"
#include "tests/app/report/output/OdtPackage.h"
#include "tests/app/report/output/ReportTestEnvironment.h"

#include "app/report/editor/ReportTemplateMgr.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/TempResTableItem.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/util/UnitConversion.h"

#include <QRegularExpression>
#include <QtTest>

using namespace Ovrana;

namespace {

QString withoutSpace(const QString &text)
{
    return QString(text).remove(QRegularExpression(QStringLiteral("\\s+")));
}

// One rule's maximum, minimum and difference as a table lists them.
struct ListedRule
{
    QString maximum;
    QString minimum;
    QString difference;
};

} // namespace

class ReportRuleDifferencesTest : public QObject
{
    Q_OBJECT

public:
    explicit ReportRuleDifferencesTest(QString folder)
        : m_road(std::move(folder))
    {
    }

private slots:
    void initTestCase() { QVERIFY(m_road.start()); }
    void cleanupTestCase()
    {
        InternationalSetting().setTempUnit(InternationalSetting::Celsius);
        m_road.finish();
    }
    void init() { QVERIFY(m_road.emptyAnalysisTab()); }
    void differenceIsMaximumMinusMinimum_data();
    void differenceIsMaximumMinusMinimum();

private:
    ExportReportWidget *editor() const { return m_road.editor(); }
    // The rows of the table by label ("rule:statistic") and their texts.
    static QMap<QString, QString> rowsOf(TempResTableItem *table);
    // The rules whose difference the table lists, each with its three
    // texts; fails the test where a difference is not the listed maximum
    // minus the listed minimum in the unit `unit`.
    static QMap<QString, ListedRule> verifyDifferences(TempResTableItem *table, int unit);
    // The report exported; its text with every space taken out.
    QString exportedText(const QString &name, bool pdf);

    reportPicture::PictureRoad m_road;
};

QMap<QString, QString> ReportRuleDifferencesTest::rowsOf(TempResTableItem *table)
{
    QMap<QString, QString> rows;
    for (int r = 0; r < table->rowCount(); ++r)
        rows.insert(table->cellData(r, 0, TableUnitItem::FullTextRole).toString(),
                    table->cellData(r, 1, TableUnitItem::FullTextRole).toString());
    return rows;
}

QMap<QString, ListedRule> ReportRuleDifferencesTest::verifyDifferences(TempResTableItem *table, int unit)
{
    QMap<QString, ListedRule> listed;
    const QMap<QString, QString> rows = rowsOf(table);
    const QString maximum = QLatin1Char(':') + TempResTableItem::valueLabel(TempResStatEntry::Maximum, "QObject");
    const QString minimum = QLatin1Char(':') + TempResTableItem::valueLabel(TempResStatEntry::Minimum, "QObject");
    const QString difference =
        QLatin1Char(':') + TempResTableItem::valueLabel(TempResStatEntry::Difference, "QObject");
    const QString unitText = temperatureUnitText(unit);
    const QRegularExpression number(QStringLiteral("^[ ~<>#]?(-?\\d+\\.\\d)") + QRegularExpression::escape(unitText)
                                    + QStringLiteral("$"));
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        if (!it.key().endsWith(difference))
            continue;
        const QString rule = it.key().chopped(difference.size());
        ListedRule values{rows.value(rule + maximum), rows.value(rule + minimum), it.value()};
        const QRegularExpressionMatch high = number.match(values.maximum);
        const QRegularExpressionMatch low = number.match(values.minimum);
        const QRegularExpressionMatch spread = number.match(values.difference);
        const QString shown =
            QStringLiteral("%1: maximum %2, minimum %3, difference %4")
                .arg(rule, values.maximum, values.minimum, values.difference);
        if (!high.hasMatch() || !low.hasMatch() || !spread.hasMatch()) {
            QTest::qFail(qPrintable(shown + QStringLiteral(" is not in ") + unitText), __FILE__, __LINE__);
            return listed;
        }
        const double expected = high.captured(1).toDouble() - low.captured(1).toDouble();
        if (qAbs(spread.captured(1).toDouble() - expected) > 0.001) {
            QTest::qFail(qPrintable(shown), __FILE__, __LINE__);
            return listed;
        }
        listed.insert(rule, values);
    }
    return listed;
}

QString ReportRuleDifferencesTest::exportedText(const QString &name, bool pdf)
{
    m_road.answers->pdf = pdf;
    m_road.answers->name = name;
    const bool exported = reportRoad::exportOpenReport(editor(), m_road.answers);
    m_road.answers->pdf = true;
    if (!exported)
        return QString();
    const QString path = m_road.answers->folder + QLatin1Char('/') + name + (pdf ? QStringLiteral(".pdf") : QStringLiteral(".odt"));
    if (pdf)
        return withoutSpace(QString::fromUtf8(runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")})));
    return withoutSpace(QString::fromUtf8(zipEntry(path, QStringLiteral("content.xml")))
                            .remove(QRegularExpression(QStringLiteral("<[^>]*>"))));
}

void ReportRuleDifferencesTest::differenceIsMaximumMinusMinimum_data()
{
    QTest::addColumn<QByteArray>("unitKey");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QByteArray>("switchedKey");
    QTest::addColumn<int>("switched");
    QTest::newRow("fahrenheit, then celsius")
        << QByteArray("DegreesFahrenheitlIhrczCprZa") << int(InternationalSetting::Fahrenheit)
        << QByteArray("CIquFpdCl") << int(InternationalSetting::Celsius);
    QTest::newRow("kelvin, then fahrenheit")
        << QByteArray("KelvinKIVkWAcJKgFbyePT") << int(InternationalSetting::Kelvin)
        << QByteArray("DegreesFahrenheitlIhrczCprZa") << int(InternationalSetting::Fahrenheit);
    QTest::newRow("celsius, then kelvin")
        << QByteArray("CIquFpdCl") << int(InternationalSetting::Celsius)
        << QByteArray("KelvinKIVkWAcJKgFbyePT") << int(InternationalSetting::Kelvin);
}

void ReportRuleDifferencesTest::differenceIsMaximumMinusMinimum()
{
    QFETCH(QByteArray, unitKey);
    QFETCH(int, unit);
    QFETCH(QByteArray, switchedKey);
    QFETCH(int, switched);
    if (!haveTool(QStringLiteral("pdftotext")) || !haveTool(QStringLiteral("unzip")))
        QSKIP("pdftotext or unzip is not installed");

    QVERIFY(reportPicture::chooseTemperatureUnit(m_road.frame.get(), m_road.answers, unitKey.constData()));
    QCOMPARE(int(InternationalSetting().tempUnit()), unit);
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression(QStringLiteral("\\W+")), QStringLiteral("_"));
    QVERIFY2(!m_road.openWithDrawnRule(QStringLiteral("boiler_%1.jpg").arg(tag), QStringLiteral("Boiler.jpg")).isNull(),
             "the picture was not opened with a drawn rule");

    // The Electrical template, in the chooser the report opens with.
    ReportTemplateInfo choice = editor()->templateChoice();
    choice.templateName = ReportTemplateMgr::builtinTitle(QStringLiteral("Electricity"));
    choice.setCoverName(ReportTemplateMgr::builtinTitle(QStringLiteral("Default")));
    choice.setWithSummary(true);
    choice.setWithAppendix(true);
    choice.setAskEachTime(true);
    editor()->setTemplateChoice(choice);
    RadiometricCellItem *cell = m_road.reportFromAnalysis();
    QVERIFY2(cell, "the report has no thermal cell");
    auto *page = qobject_cast<ContentPageItemObj *>(cell->pageObj());
    QVERIFY(page);
    QCOMPARE(page->templateName(), choice.templateName);
    const QList<ReportCellItem *> tables = page->cellsOfType(TempResTableItem::Type);
    QCOMPARE(tables.size(), 1);
    auto *table = static_cast<TempResTableItem *>(tables.first());

    // The content page shown, as after a click on it in the page list.
    EntryContainer *container = editor()->entryContainer();
    for (EntryItem *entry : container->entryItems()) {
        if (entry->page() == page)
            container->selectEntry(entry, true);
    }
    QTRY_COMPARE(editor()->currentPage(), static_cast<ReportPageItemObj *>(page));
    QTRY_VERIFY_WITH_TIMEOUT(table->rowCount() > 1, 20000);
    const QStringList ticked = reportRoad::tickUnlistedValues(editor(), table, TempResStatEntry::Difference);
    // The whole picture and the drawn rule at least.
    QVERIFY2(ticked.size() >= 2, qPrintable(ticked.join(QStringLiteral(", "))));

    const QMap<QString, ListedRule> listed = verifyDifferences(table, unit);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(listed.size(), ticked.size());
    const QString differenceLabel =
        QLatin1Char(':') + TempResTableItem::valueLabel(TempResStatEntry::Difference, "QObject");
    // Each listed difference row, as the editor writes it, in the exported
    // text.
    const auto verifyExported = [&](const QMap<QString, ListedRule> &rules, const QString &name, bool pdf) {
        const QString text = exportedText(name, pdf);
        QVERIFY2(!text.isEmpty(), pdf ? "the PDF export failed" : "the ODT export failed");
        for (auto it = rules.cbegin(); it != rules.cend(); ++it) {
            const QString row = withoutSpace(it.key() + differenceLabel + it.value().difference);
            QVERIFY2(text.contains(row), qPrintable(row + QStringLiteral(" is not in ") + name + QStringLiteral(": ") + text));
        }
    };
    verifyExported(listed, QStringLiteral("differences_") + tag, true);
    verifyExported(listed, QStringLiteral("differences_") + tag, false);
    if (QTest::currentTestFailed())
        return;

    // The unit switched in the preferences with the report open.
    QVERIFY(reportPicture::chooseTemperatureUnit(m_road.frame.get(), m_road.answers, switchedKey.constData()));
    QCOMPARE(int(InternationalSetting().tempUnit()), switched);
    QTRY_VERIFY(rowsOf(table).value(listed.firstKey() + differenceLabel).endsWith(temperatureUnitText(switched)));
    const QMap<QString, ListedRule> after = verifyDifferences(table, switched);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(after.keys(), listed.keys());
    verifyExported(after, QStringLiteral("differences_switched_") + tag, true);
}

int main(int argc, char *argv[])
{
    return runInFreshHome(argc, argv, [](const QString &folder, int count, char **values) {
        ReportRuleDifferencesTest test(folder);
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_report_rule_differences.moc"
