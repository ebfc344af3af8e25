#ifndef OVRANA_SETTINGSNOTSTOREDTIP_H
#define OVRANA_SETTINGSNOTSTOREDTIP_H

class QString;
class QWidget;

namespace Ovrana {

// Tells the user, in a modal tip over `parent`, that a setting they changed
// could not be saved (and why, when the system said), and what came of it:
// `outcome`, or that the earlier setting stays when it is empty.
void showSettingsNotStoredTip(QWidget *parent, const QString &outcome);
void showSettingsNotStoredTip(QWidget *parent);

} // namespace Ovrana

#endif
