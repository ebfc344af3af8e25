#ifndef SENV_SVC_UTIL_OBJECTTEARDOWN_H
#define SENV_SVC_UTIL_OBJECTTEARDOWN_H

class QObject;

namespace Ovrana {

// For a destructor body: children outlive it, and what they emit while they
// go (a field losing focus finishes its editing, a closing drop list reports
// a choice) must not reach a receiver whose members are already gone.
// Cuts every connection from a child of `receiver` to `receiver`.
void disconnectChildrenFrom(QObject *receiver);

} // namespace Ovrana

#endif // SENV_SVC_UTIL_OBJECTTEARDOWN_H
