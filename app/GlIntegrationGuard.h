#ifndef APP_GLINTEGRATIONGUARD_H
#define APP_GLINTEGRATIONGUARD_H

#include <QByteArray>

namespace Ovrana {

// The program draws with the raster engine only, yet on X11 the first window
// made Qt load the OpenGL driver (a software rasteriser where there is no
// GPU), most of the time to a shown window. While a guard lives, windows
// created for the first time get no OpenGL integration; Qt decides this once
// per process, at the first window. A choice the user made in the
// environment stands, and the variable is put back when the guard ends, so
// programs started later from ours (viewers, file managers) inherit the
// user's environment unchanged.
class GlIntegrationGuard
{
public:
    GlIntegrationGuard();
    ~GlIntegrationGuard();

    GlIntegrationGuard(const GlIntegrationGuard &) = delete;
    GlIntegrationGuard &operator=(const GlIntegrationGuard &) = delete;

    // Puts the environment back now; later calls do nothing.
    void release();

    static const char *variableName();

private:
    bool m_set = false;
};

} // namespace Ovrana

#endif // APP_GLINTEGRATIONGUARD_H
