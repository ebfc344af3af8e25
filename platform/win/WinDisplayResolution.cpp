#include "platform/win/WinDisplayResolution.h"

#include <dlfcn.h>

#include <cstdlib>

namespace winplatform {

namespace {

// The X11 client library is loaded only here and only when present, so the
// program neither links it nor needs it on Wayland-only or headless systems.
struct X11Api
{
    using OpenDisplay = void *(*)(const char *);
    using CloseDisplay = int (*)(void *);
    using DefaultScreen = int (*)(void *);
    using DisplaySize = int (*)(void *, int);

    void *library = nullptr;
    OpenDisplay openDisplay = nullptr;
    CloseDisplay closeDisplay = nullptr;
    DefaultScreen defaultScreen = nullptr;
    DisplaySize displayWidth = nullptr;
    DisplaySize displayHeight = nullptr;

    X11Api()
    {
        library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
        if (!library)
            return;
        openDisplay = reinterpret_cast<OpenDisplay>(dlsym(library, "XOpenDisplay"));
        closeDisplay = reinterpret_cast<CloseDisplay>(dlsym(library, "XCloseDisplay"));
        defaultScreen = reinterpret_cast<DefaultScreen>(dlsym(library, "XDefaultScreen"));
        displayWidth = reinterpret_cast<DisplaySize>(dlsym(library, "XDisplayWidth"));
        displayHeight = reinterpret_cast<DisplaySize>(dlsym(library, "XDisplayHeight"));
    }

    ~X11Api()
    {
        if (library)
            dlclose(library);
    }

    X11Api(const X11Api &) = delete;
    X11Api &operator=(const X11Api &) = delete;

    bool complete() const
    {
        return openDisplay && closeDisplay && defaultScreen && displayWidth && displayHeight;
    }
};

} // namespace

struct DisplayProbe::Private
{
    bool asked = false;
    bool answered = false;
    int width = 0;
    int height = 0;
    std::unique_ptr<X11Api> x11;
    void *connection = nullptr;
};

DisplayProbe::DisplayProbe() : d(new Private) {}

DisplayProbe::~DisplayProbe()
{
    release();
}

bool DisplayProbe::primaryResolution(int *width, int *height)
{
    if (!width || !height)
        return false;
    if (!d->asked) {
        d->asked = true;
        const char *display = std::getenv("DISPLAY");
        if (!display || !*display)
            return false;
        d->x11.reset(new X11Api);
        if (!d->x11->complete()) {
            d->x11.reset();
            return false;
        }
        d->connection = d->x11->openDisplay(nullptr);
        if (!d->connection) {
            d->x11.reset();
            return false;
        }
        const int screen = d->x11->defaultScreen(d->connection);
        d->width = d->x11->displayWidth(d->connection, screen);
        d->height = d->x11->displayHeight(d->connection, screen);
        d->answered = d->width > 0 && d->height > 0;
    }
    if (!d->answered)
        return false;
    *width = d->width;
    *height = d->height;
    return true;
}

void DisplayProbe::release()
{
    if (d->connection)
        d->x11->closeDisplay(d->connection);
    d->connection = nullptr;
    d->x11.reset();
}

bool primaryDisplayResolution(int *width, int *height)
{
    DisplayProbe probe;
    return probe.primaryResolution(width, height);
}

} // namespace winplatform
