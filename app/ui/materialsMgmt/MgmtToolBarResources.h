#ifndef APP_UI_MATERIALSMGMT_MGMTTOOLBARRESOURCES_H
#define APP_UI_MATERIALSMGMT_MGMTTOOLBARRESOURCES_H

namespace Ovrana {

// Registers the pictures of the library tool bar and the filter panel once.
void initMgmtToolBarResources();

} // namespace Ovrana

#endif // APP_UI_MATERIALSMGMT_MGMTTOOLBARRESOURCES_H
