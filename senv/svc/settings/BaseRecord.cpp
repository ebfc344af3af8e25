#include "senv/svc/settings/BaseRecord.h"

#include "senv/svc/util/ProgramConstants.h"
#include "senv/svc/settings/SafeIniFormat.h"
#include "senv/svc/settings/SettingValue.h"

#include <QCoreApplication>

namespace Ovrana {

namespace {
// The record has a fixed place, whatever name the program runs under.
const QString kHeaderGroup = QStringLiteral("BaseRecord");
const QString kRecordVersion = QStringLiteral("RecordVersion");
const QString kOrganization = QStringLiteral("Organization");
const QString kApplication = QStringLiteral("Application");
const QString kCurrentVersion = QStringLiteral("V1.1.0");
} // namespace

BaseRecord::BaseRecord()
    : m_settings(filePath(), safeIniFormat())
{
    m_settings.beginGroup(kHeaderGroup);
    // Rewriting unchanged values would write and sync the file on every
    // open, and records are opened often (one per display group).
    const auto keep = [this](const QString &key, const QString &value) {
        if (m_settings.value(key).toString() != value)
            m_settings.setValue(key, value);
    };
    keep(kRecordVersion, kCurrentVersion);
    keep(kOrganization, QCoreApplication::organizationName());
    keep(kApplication, QCoreApplication::applicationName());
    m_settings.endGroup();
}

BaseRecord::BaseRecord(const QString &group)
    : BaseRecord()
{
    m_settings.beginGroup(group);
    m_groupOpen = true;
}

BaseRecord::~BaseRecord()
{
    if (m_groupOpen)
        m_settings.endGroup();
}

bool BaseRecord::writeDefaults()
{
    return true;
}

QString BaseRecord::recordVersion() const
{
    const QString group = m_settings.group();
    if (!group.isEmpty())
        m_settings.endGroup();
    const QString version = settingString(m_settings, kHeaderGroup + QLatin1Char('/') + kRecordVersion, QString());
    if (!group.isEmpty())
        m_settings.beginGroup(group);
    return version;
}

QString BaseRecord::filePath()
{
    return QString::fromStdString(userRecordFilePath());
}

} // namespace Ovrana
