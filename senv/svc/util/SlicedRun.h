#ifndef SENV_SVC_UTIL_SLICEDRUN_H
#define SENV_SVC_UTIL_SLICEDRUN_H

#include <functional>

class QObject;

namespace Ovrana {

// Calls `step` for 0 .. count - 1 on the calling thread, in slices of about
// `sliceMs` each (at least one step a slice), going back to the event loop
// between slices; then calls `done`. Nothing more runs once `context` is
// destroyed; without a context everything runs at once. With nothing to
// do, `done` runs at once.
void runInSlices(QObject *context, int count, std::function<void(int)> step, std::function<void()> done,
                 int sliceMs = 8);

} // namespace Ovrana

#endif // SENV_SVC_UTIL_SLICEDRUN_H
