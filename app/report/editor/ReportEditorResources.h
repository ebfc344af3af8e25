#ifndef APP_REPORT_EDITOR_REPORTEDITORRESOURCES_H
#define APP_REPORT_EDITOR_REPORTEDITORRESOURCES_H

namespace Ovrana {

// Registers the pictures of the report editor's panels once.
void initReportEditorResources();

} // namespace Ovrana

#endif
