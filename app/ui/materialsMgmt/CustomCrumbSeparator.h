#ifndef APP_UI_MATERIALSMGMT_CUSTOMCRUMBSEPARATOR_H
#define APP_UI_MATERIALSMGMT_CUSTOMCRUMBSEPARATOR_H

#include "platform/tesselcontrol/CLabel.h"

namespace Ovrana {

// The arrow between two breadcrumb nodes; its picture comes from the style sheet.
class CustomCrumbSeparator : public TesselControl::CLabel
{
    Q_OBJECT

public:
    explicit CustomCrumbSeparator(QWidget *parent = nullptr);
};

} // namespace Ovrana

#endif // APP_UI_MATERIALSMGMT_CUSTOMCRUMBSEPARATOR_H
