#include "senv/svc/settings/AccessibilitySetting.h"

#include "senv/svc/settings/SettingValue.h"

namespace Ovrana {

namespace {
const QString kGroup = QStringLiteral("accessibility");
const QString kReportTemplate = QStringLiteral("reportTemplate");
const QString kRuleDispOpt = QStringLiteral("ruleDispOpt");
const QString kRuleShowPos = QStringLiteral("ruleShowPos");
const int kDefaultRuleDispOpt = 5;
const int kDefaultRuleShowPos = 0;
} // namespace

AccessibilitySetting::AccessibilitySetting()
    : BaseSetting(kGroup)
{
    ReportTemplateInfo::registerMetaType();
}

ReportTemplateInfo AccessibilitySetting::reportTemplate() const
{
    const QVariant value = m_settings.value(kReportTemplate);
    if (value.userType() != qMetaTypeId<ReportTemplateInfo>())
        return ReportTemplateInfo();
    return value.value<ReportTemplateInfo>();
}

bool AccessibilitySetting::setReportTemplate(const ReportTemplateInfo &info)
{
    return storeValue(kReportTemplate, QVariant::fromValue(info));
}

int AccessibilitySetting::ruleDispOpt() const
{
    return settingInt(m_settings, kRuleDispOpt, kDefaultRuleDispOpt);
}

bool AccessibilitySetting::setRuleDispOpt(int option)
{
    return storeValue(kRuleDispOpt, option);
}

int AccessibilitySetting::ruleShowPos() const
{
    return settingInt(m_settings, kRuleShowPos, kDefaultRuleShowPos);
}

bool AccessibilitySetting::setRuleShowPos(int position)
{
    return storeValue(kRuleShowPos, position);
}

bool AccessibilitySetting::writeDefaults()
{
    setRuleDispOpt(kDefaultRuleDispOpt);
    setRuleShowPos(kDefaultRuleShowPos);
    return true;
}

} // namespace Ovrana
