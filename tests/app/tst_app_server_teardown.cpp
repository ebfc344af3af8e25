// A call still queued when the application goes may hold the last reference
// to something that gives memory back to the server's caches on release
// (an opened picture's spilled analysis data does): the caches must still be
// there then.
#include "app/TServer.h"
#include "senv/svc/cache/CommonFreeCache.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct CacheHolder
{
    Ovrana::TServer *server = nullptr;
    int id = 0;
    bool *released = nullptr;
    ~CacheHolder()
    {
        *released = server->commonFreeCache().remove(id);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    bool released = false;
    {
        Ovrana::TServer app(argc, argv, QStringLiteral("vuruvazuza"), QStringLiteral("Korvessa"));
        Ovrana::CommandLineOptions options;
        if (!app.init(options)) {
            std::fprintf(stderr, "FAIL: the server did not start\n");
            return 2;
        }
        std::vector<char> bytes(4096, 'k');
        auto holder = std::make_shared<CacheHolder>();
        holder->server = &app;
        holder->id = app.commonFreeCache().insert(bytes);
        holder->released = &released;
        if (holder->id == 0) {
            std::fprintf(stderr, "FAIL: the cache took nothing\n");
            return 2;
        }
        // Queued, never run: the event loop is not entered again.
        app.runOnMain([holder] {});
        holder.reset();
        app.release();
    }
    if (!released) {
        std::fprintf(stderr, "FAIL: the queued call's data did not go back to the cache\n");
        return 1;
    }
    std::printf("PASS: queued calls are dropped while the caches still exist\n");
    return 0;
}
