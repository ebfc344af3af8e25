#ifndef APP_UI_MATERIALSMGMT_MGMTTABPREVIEW_MGMTTABPREVIEWRESOURCES_H
#define APP_UI_MATERIALSMGMT_MGMTTABPREVIEW_MGMTTABPREVIEWRESOURCES_H

namespace Ovrana {

// Registers the collection column's pictures once; safe to call often.
void initMgmtTabPreviewResources();

} // namespace Ovrana

#endif // APP_UI_MATERIALSMGMT_MGMTTABPREVIEW_MGMTTABPREVIEWRESOURCES_H
