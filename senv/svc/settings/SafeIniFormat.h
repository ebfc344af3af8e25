#ifndef OVRANA_SAFEINIFORMAT_H
#define OVRANA_SAFEINIFORMAT_H

#include <QIODevice>
#include <QSettings>

namespace Ovrana {

// The INI text of Qt's own settings files, read and written by the program.
// Qt's own save puts the new file in place even when its last bytes could
// not be written (a full disk); this format writes the whole text, flushes
// it and answers false when anything fell short, so the store keeps the old
// file and reports QSettings::AccessError.
QSettings::Format safeIniFormat();

// The two halves of the format, open for tests. Reading keeps every line it
// understands and never fails; writing answers false on any short write.
bool readSafeIni(QIODevice &device, QSettings::SettingsMap &map);
bool writeSafeIni(QIODevice &device, const QSettings::SettingsMap &map);

// Writes refused on this thread so far, for callers whose store already
// reported another error.
int safeIniWriteFailures();
// Why the last refused write on this thread failed, in the system's words.
QString safeIniLastError();

} // namespace Ovrana

#endif
