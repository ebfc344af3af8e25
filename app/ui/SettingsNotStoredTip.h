#ifndef OVRANA_SETTINGSNOTSTOREDTIP_H
#define OVRANA_SETTINGSNOTSTOREDTIP_H

class QWidget;

namespace Ovrana {

// Tells the user, in a modal tip over `parent`, that a setting they changed
// could not be saved (and why, when the system said), so the earlier
// setting stays.
void showSettingsNotStoredTip(QWidget *parent);

} // namespace Ovrana

#endif
