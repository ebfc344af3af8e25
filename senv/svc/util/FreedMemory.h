#ifndef OVRANA_FREEDMEMORY_H
#define OVRANA_FREEDMEMORY_H

namespace Ovrana {

// Has every block from the allocator's fixed threshold up (pictures, pixel
// rows of a page, picture data) mapped on its own and unmapped when it is
// freed, whichever thread frees it. Left to itself the allocator raises the
// threshold to the largest block freed so far, and such blocks then stay in
// the arenas of the pool threads, where trimming does not reach the top of
// an arena: an export left hundreds of megabytes there. Called once at
// start-up, before the pool's threads allocate.
void keepLargeBlocksMapped();

// Gives the pages that the allocator keeps free in its arenas back to the
// system. Memory freed on the pool threads otherwise stays in their arenas
// and counts as the program's for as long as it runs.
void returnFreedMemory();

// The same on thread A, so that the GUI thread does not wait for the walk
// over the arenas; at once on the calling thread when thread A is gone.
void returnFreedMemoryLater();

} // namespace Ovrana

#endif
