// A stored report template choice is a record type in the settings file.
// In a fresh process the first settings object to parse the file may belong
// to another group; the choice must survive that object's writes.
#include "senv/svc/settings/AccessibilitySetting.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/settings/ReportTemplateInfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QtTest>

using namespace Ovrana;

namespace {

const char kWriteChoice[] = "KORVESSA_TEST_WRITE_CHOICE";

ReportTemplateInfo storedChoice()
{
    ReportTemplateInfo choice;
    choice.setCoverName(QStringLiteral("None"));
    choice.templateName = QStringLiteral("LargeCommon");
    choice.setWithSummary(false);
    choice.setAskEachTime(false);
    return choice;
}

QString storePath()
{
    return QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + QStringLiteral("/vuruvazuza/Korvessa.conf");
}

} // namespace

class TestSettingsFirstReader : public QObject
{
    Q_OBJECT

private slots:
    void choiceSurvivesAnotherGroupsWrite();
};

void TestSettingsFirstReader::choiceSurvivesAnotherGroupsWrite()
{
    QFile::remove(storePath());
    // A separate process writes the choice, so that this one has not met
    // the record type yet.
    QProcess writer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kWriteChoice), QStringLiteral("1"));
    writer.setProcessEnvironment(environment);
    writer.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(writer.waitForFinished(30000));
    QCOMPARE(writer.exitCode(), 0);

    {
        InternationalSetting international;
        QVERIFY(international.setTempUnit(1));
    }
    QSettings().sync();

    QFile file(storePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("ReportTemplateSelection"));
    QCOMPARE(AccessibilitySetting().reportTemplate(), storedChoice());
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("vuruvazuza"));
    QCoreApplication::setApplicationName(QStringLiteral("Korvessa"));
    if (qEnvironmentVariableIsSet(kWriteChoice)) {
        AccessibilitySetting().setReportTemplate(storedChoice());
        return 0;
    }
    TestSettingsFirstReader test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settings_first_reader.moc"
