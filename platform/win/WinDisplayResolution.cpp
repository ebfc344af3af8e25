#include "platform/win/WinDisplayResolution.h"

#include <dlfcn.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace winplatform {

namespace {

// The X protocol library is loaded only here and only when present, so the
// program neither links it nor needs it on Wayland-only or headless systems.
// Its connection reply already holds every screen's size: one round trip,
// where the X11 client library's own opening adds extension queries.
struct XcbApi
{
    using Connect = xcb_connection_t *(*)(const char *, int *);
    using Disconnect = void (*)(xcb_connection_t *);
    using HasError = int (*)(xcb_connection_t *);
    using GetSetup = const xcb_setup_t *(*)(xcb_connection_t *);
    using RootsIterator = xcb_screen_iterator_t (*)(const xcb_setup_t *);
    using ScreenNext = void (*)(xcb_screen_iterator_t *);

    void *library = nullptr;
    Connect connect = nullptr;
    Disconnect disconnect = nullptr;
    HasError hasError = nullptr;
    GetSetup getSetup = nullptr;
    RootsIterator rootsIterator = nullptr;
    ScreenNext screenNext = nullptr;

    XcbApi()
    {
        library = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
        if (!library)
            return;
        connect = reinterpret_cast<Connect>(dlsym(library, "xcb_connect"));
        disconnect = reinterpret_cast<Disconnect>(dlsym(library, "xcb_disconnect"));
        hasError = reinterpret_cast<HasError>(dlsym(library, "xcb_connection_has_error"));
        getSetup = reinterpret_cast<GetSetup>(dlsym(library, "xcb_get_setup"));
        rootsIterator = reinterpret_cast<RootsIterator>(dlsym(library, "xcb_setup_roots_iterator"));
        screenNext = reinterpret_cast<ScreenNext>(dlsym(library, "xcb_screen_next"));
    }

    ~XcbApi()
    {
        if (library)
            dlclose(library);
    }

    XcbApi(const XcbApi &) = delete;
    XcbApi &operator=(const XcbApi &) = delete;

    bool complete() const
    {
        return connect && disconnect && hasError && getSetup && rootsIterator && screenNext;
    }
};

} // namespace

struct DisplayProbe::Private
{
    bool asked = false;
    bool answered = false;
    int width = 0;
    int height = 0;
    std::unique_ptr<XcbApi> xcb;
    xcb_connection_t *connection = nullptr;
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
        d->xcb.reset(new XcbApi);
        if (!d->xcb->complete()) {
            d->xcb.reset();
            return false;
        }
        int screen = 0;
        d->connection = d->xcb->connect(nullptr, &screen);
        // A failed connection is still an object that must be given back.
        if (!d->connection || d->xcb->hasError(d->connection)) {
            release();
            return false;
        }
        const xcb_setup_t *setup = d->xcb->getSetup(d->connection);
        xcb_screen_iterator_t roots = d->xcb->rootsIterator(setup);
        for (; roots.rem > 0 && screen > 0; --screen)
            d->xcb->screenNext(&roots);
        if (roots.rem > 0) {
            d->width = roots.data->width_in_pixels;
            d->height = roots.data->height_in_pixels;
        }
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
        d->xcb->disconnect(d->connection);
    d->connection = nullptr;
    d->xcb.reset();
}

bool primaryDisplayResolution(int *width, int *height)
{
    DisplayProbe probe;
    return probe.primaryResolution(width, height);
}

} // namespace winplatform
