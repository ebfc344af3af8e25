#include "qorf-alloc.h"

#include <stdlib.h>

#ifdef QORF_FAULT_INJECTION
static long qorf_fault_nth = -1;
static long qorf_fault_seen;
static size_t qorf_fault_max;

void qorf_fault_set(long nth)
{
    qorf_fault_nth = nth;
    qorf_fault_seen = 0;
    qorf_fault_max = 0;
}

size_t qorf_fault_largest(void)
{
    return qorf_fault_max;
}

long qorf_fault_allocations(void)
{
    return qorf_fault_seen;
}

static int qorf_fault_hit(size_t size)
{
    if (size > qorf_fault_max)
        qorf_fault_max = size;
    return qorf_fault_seen++ == qorf_fault_nth;
}
#else
static int qorf_fault_hit(size_t size)
{
    (void)size;
    return 0;
}
#endif

void *qorf_malloc(size_t size)
{
    return qorf_fault_hit(size) ? NULL : malloc(size ? size : 1);
}

void *qorf_calloc(size_t count, size_t size)
{
    if (qorf_fault_hit(count * size))
        return NULL;
    return calloc(count ? count : 1, size ? size : 1);
}

void *qorf_realloc(void *block, size_t size)
{
    return qorf_fault_hit(size) ? NULL : realloc(block, size ? size : 1);
}
