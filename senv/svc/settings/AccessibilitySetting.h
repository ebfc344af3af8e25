#ifndef OVRANA_ACCESSIBILITYSETTING_H
#define OVRANA_ACCESSIBILITYSETTING_H

#include "senv/svc/settings/BaseSetting.h"
#include "senv/svc/settings/ReportTemplateInfo.h"

namespace Ovrana {

// Settings group "accessibility": report template choice and rule display.
class AccessibilitySetting : public BaseSetting
{
public:
    // Key kept for stored files; nothing reads or writes it.
    static constexpr const char *TemplateUseOptionKey = "templateUseOption";

    AccessibilitySetting();

    ReportTemplateInfo reportTemplate() const;
    bool setReportTemplate(const ReportTemplateInfo &info);
    int ruleDispOpt() const;
    bool setRuleDispOpt(int option);
    int ruleShowPos() const;
    bool setRuleShowPos(int position);

    bool writeDefaults() override;
};

} // namespace Ovrana

#endif
