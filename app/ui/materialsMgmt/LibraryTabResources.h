#ifndef APP_UI_MATERIALSMGMT_LIBRARYTABRESOURCES_H
#define APP_UI_MATERIALSMGMT_LIBRARYTABRESOURCES_H

namespace Ovrana {

// Registers the library tab's pictures (and the frame's, which it shares).
// Safe to call any number of times.
void initLibraryTabResources();

} // namespace Ovrana

#endif // APP_UI_MATERIALSMGMT_LIBRARYTABRESOURCES_H
