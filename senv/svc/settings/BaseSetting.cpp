#include "senv/svc/settings/BaseSetting.h"

#include "senv/svc/settings/ReportTemplateInfo.h"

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

BaseSetting::BaseSetting() = default;

BaseSetting::BaseSetting(const QString &group)
{
    m_settings.beginGroup(group);
    m_groupOpen = true;
}

BaseSetting::~BaseSetting()
{
    if (m_groupOpen)
        m_settings.endGroup();
}

bool BaseSetting::writeDefaults()
{
    return true;
}

} // namespace Ovrana
