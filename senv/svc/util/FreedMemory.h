#ifndef OVRANA_FREEDMEMORY_H
#define OVRANA_FREEDMEMORY_H

namespace Ovrana {

// Gives the pages that the allocator keeps free in its arenas back to the
// system. Memory freed on the pool threads otherwise stays in their arenas
// and counts as the program's for as long as it runs.
void returnFreedMemory();

// The same on thread A, so that the GUI thread does not wait for the walk
// over the arenas; at once on the calling thread when thread A is gone.
void returnFreedMemoryLater();

} // namespace Ovrana

#endif
