#ifndef PLATFORM_WIN_WINDISPLAYRESOLUTION_H
#define PLATFORM_WIN_WINDISPLAYRESOLUTION_H

#include <memory>

namespace winplatform {

// Pixel size of the primary display, asked of the window system directly:
// it is needed before any Qt application object exists. False, with both
// values left alone, when there is no display to ask.
bool primaryDisplayResolution(int *width, int *height);

// The same question, with the connection to the window system kept until
// release() (or destruction). An X server resets itself when its last client
// leaves, and a connection opened during the reset waits for it; keeping the
// probe's connection until the application has its own spares that wait.
class DisplayProbe
{
public:
    DisplayProbe();
    ~DisplayProbe();

    DisplayProbe(const DisplayProbe &) = delete;
    DisplayProbe &operator=(const DisplayProbe &) = delete;

    // The first call asks the window system, later calls repeat its answer.
    bool primaryResolution(int *width, int *height);

    // Closes the connection now; later calls do nothing.
    void release();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace winplatform

#endif // PLATFORM_WIN_WINDISPLAYRESOLUTION_H
