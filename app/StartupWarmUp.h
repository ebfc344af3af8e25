#ifndef APP_STARTUPWARMUP_H
#define APP_STARTUPWARMUP_H

#include <thread>

namespace Ovrana {

// Slow first uses that the first window waits on but that need nothing of
// the GUI thread: reading the system's font configuration, loading the
// database driver and icon format plug-ins, and the session bus connection
// that accessibility opens as soon as the first widgets take their names. A
// thread makes them while the GUI thread loads settings, the database and the
// style; the GUI thread then finds them made, or waits only for the rest. All
// are thread-safe in Qt and shared by the whole process.
class StartupWarmUp
{
public:
    // Needs the application object.
    StartupWarmUp();
    ~StartupWarmUp();

    StartupWarmUp(const StartupWarmUp &) = delete;
    StartupWarmUp &operator=(const StartupWarmUp &) = delete;

private:
    std::thread m_thread;
};

} // namespace Ovrana

#endif // APP_STARTUPWARMUP_H
