#ifndef OVRANA_REPORTOUTPUTRESOURCES_H
#define OVRANA_REPORTOUTPUTRESOURCES_H

namespace Ovrana {

// Registers ":/Editor/File/styles.xml" and ":/Editor/File/Logo.png" of the
// ODT package; safe to call from any thread, any number of times.
void initReportOutputResources();

} // namespace Ovrana

#endif // OVRANA_REPORTOUTPUTRESOURCES_H
