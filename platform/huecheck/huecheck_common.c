#include "huecheck.h"
#include "huecheck_p.h"

#include <stdatomic.h>

static _Atomic(HC_Recorder) g_recorder;
static void *_Atomic g_recorderUser;

void HC_SetRecorder(HC_Recorder recorder, void *user)
{
    atomic_store(&g_recorderUser, user);
    atomic_store(&g_recorder, recorder);
}

void hcRecord(const char *call, const void *data, uint32_t size)
{
    const HC_Recorder recorder = atomic_load(&g_recorder);
    if (recorder)
        recorder(atomic_load(&g_recorderUser), call, data, size);
}
