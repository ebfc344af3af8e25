#include "senv/svc/settings/BaseSetting.h"

#include "senv/svc/settings/ReportTemplateInfo.h"
#include "senv/svc/settings/SafeIniFormat.h"

#include <QCoreApplication>
#include <QDebug>

namespace Ovrana {

namespace {

// Stored value types must be known before any settings object parses the
// file: a value read as an unknown type is dropped, and a later write of any
// group puts the file back without it.
void registerStoredValueTypes()
{
    ReportTemplateInfo::registerMetaType();
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(registerStoredValueTypes)

// The native store's file and text, written through the safe format.
BaseSetting::BaseSetting()
    : m_settings(safeIniFormat(), QSettings::UserScope, QCoreApplication::organizationName(),
                 QCoreApplication::applicationName())
{
}

BaseSetting::BaseSetting(const QString &group)
    : BaseSetting()
{
    m_settings.beginGroup(group);
    m_groupOpen = true;
}

BaseSetting::~BaseSetting()
{
    if (m_groupOpen)
        m_settings.endGroup();
}

bool BaseSetting::storeValues(const QList<QPair<QString, QVariant>> &values)
{
    struct Previous
    {
        QString key;
        bool present;
        QVariant value;
    };
    QList<Previous> previous;
    for (const auto &entry : values) {
        previous.append({entry.first, m_settings.contains(entry.first), m_settings.value(entry.first)});
        m_settings.setValue(entry.first, entry.second);
    }
    // A store that reported an error before cannot show a new one: the
    // format counts its refused writes.
    const bool wasClean = m_settings.status() == QSettings::NoError;
    const int failuresBefore = safeIniWriteFailures();
    m_settings.sync();
    const bool stored =
        wasClean ? m_settings.status() == QSettings::NoError : safeIniWriteFailures() == failuresBefore;
    if (stored)
        return true;
    // Memory goes back to what the file still holds.
    for (auto it = previous.crbegin(); it != previous.crend(); ++it) {
        if (it->present)
            m_settings.setValue(it->key, it->value);
        else
            m_settings.remove(it->key);
    }
    qWarning().noquote() << "Settings could not be written:" << m_settings.fileName();
    return false;
}

bool BaseSetting::writeDefaults()
{
    return true;
}

} // namespace Ovrana
