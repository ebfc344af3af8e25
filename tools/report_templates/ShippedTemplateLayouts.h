#ifndef TOOLS_REPORT_TEMPLATES_SHIPPEDTEMPLATELAYOUTS_H
#define TOOLS_REPORT_TEMPLATES_SHIPPEDTEMPLATELAYOUTS_H

#include <QString>

namespace Ovrana {
class ContentPageItemObj;
}

namespace shippedtemplates {

// Fills an empty content page with the cells of a shipped template; false
// for an unknown name or when a cell does not fit.
bool fillPage(const QString &name, Ovrana::ContentPageItemObj *page);

} // namespace shippedtemplates

#endif
