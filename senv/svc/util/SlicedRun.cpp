#include "senv/svc/util/SlicedRun.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace Ovrana {

namespace {

struct SlicedRunState
{
    QPointer<QObject> context;
    int count = 0;
    int next = 0;
    int sliceMs = 0;
    std::function<void(int)> step;
    std::function<void()> done;
};

void runSlice(const std::shared_ptr<SlicedRunState> &state)
{
    QElapsedTimer clock;
    clock.start();
    do {
        state->step(state->next++);
    } while (state->next < state->count && clock.elapsed() < state->sliceMs);
    if (state->next < state->count) {
        QTimer::singleShot(0, state->context.data(), [state] { runSlice(state); });
        return;
    }
    if (state->done)
        state->done();
}

} // namespace

void runInSlices(QObject *context, int count, std::function<void(int)> step, std::function<void()> done,
                 int sliceMs)
{
    if (!context) {
        // Nothing to come back to: everything at once.
        for (int index = 0; step && index < count; ++index)
            step(index);
        if (done)
            done();
        return;
    }
    if (count <= 0 || !step) {
        if (done)
            done();
        return;
    }
    auto state = std::make_shared<SlicedRunState>();
    state->context = context;
    state->count = count;
    state->sliceMs = sliceMs;
    state->step = std::move(step);
    state->done = std::move(done);
    runSlice(state);
}

} // namespace Ovrana
