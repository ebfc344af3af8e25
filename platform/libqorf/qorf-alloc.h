/* Allocation of libqorf (and, through it, libzerf). A test build defines
 * QORF_FAULT_INJECTION to make a chosen allocation fail. */
#ifndef QORF_ALLOC_H
#define QORF_ALLOC_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

void *qorf_malloc(size_t size);
void *qorf_calloc(size_t count, size_t size);
void *qorf_realloc(void *block, size_t size);

#ifdef QORF_FAULT_INJECTION
/* The allocation with this number (0 = the next one) fails; -1 disables. */
void qorf_fault_set(long nth);
/* Allocations asked for since the last qorf_fault_set. */
long qorf_fault_allocations(void);
/* The largest size asked for since the last qorf_fault_set. */
size_t qorf_fault_largest(void);
#endif

#ifdef __cplusplus
}
#endif

#endif
