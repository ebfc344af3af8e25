#ifndef OVRANA_FREEDMEMORY_H
#define OVRANA_FREEDMEMORY_H

class QThreadPool;

namespace Ovrana {

// Gives the pages that the allocator keeps free in its arenas back to the
// system. Memory freed on the pool threads otherwise stays in their arenas
// and counts as the program's for as long as it runs. Each pool worker gives
// back the free top of its own arena when it is next free.
void returnFreedMemory();

// From now on returnFreedMemory reaches the threads of `pool` too, a Qt pool
// of the program's own that is never deleted, as it reaches those of Qt's
// global pool.
void returnFreedMemoryAlsoOn(QThreadPool *pool);

// The same on thread A, so that the GUI thread does not wait for the walk
// over the arenas; at once on the calling thread when thread A is gone.
void returnFreedMemoryLater();

// Gives back the pages of the free space at the top of the calling thread's
// arena, which the allocator keeps (up to twice the largest block it has
// mapped, raised by the pictures) and trimming does not reach. The space
// stays the arena's, so its next blocks still need no mapping of their own.
void returnThreadsFreeTop();

} // namespace Ovrana

#endif
