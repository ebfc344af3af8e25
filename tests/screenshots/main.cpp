// Renders the program's windows filled with fixture data, one PNG each.
// Usage: korvessa_screenshots --list | korvessa_screenshots NAME OUT.png
#include "ScreenshotRegistry.h"

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const auto &entry : screenshotRegistry())
            std::printf("%s\n", entry.first.toUtf8().constData());
        return 0;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s --list | NAME OUT.png\n", argv[0]);
        return 2;
    }
    const auto it = screenshotRegistry().find(QString::fromUtf8(argv[1]));
    if (it == screenshotRegistry().end()) {
        std::fprintf(stderr, "unknown screenshot: %s\n", argv[1]);
        return 2;
    }
    const QString out = QString::fromUtf8(argv[2]);
    // The shot's own application object sees only the program name.
    int shotArgc = 1;
    return it->second(shotArgc, argv, out);
}
