/* Calibration record loading, the camera's parameter lines and the ambient
 * temperature tracker they drive. */
#include "mt_internal.h"

#include <math.h>
#include <pthread.h>
#include <string.h>

#define RECORD_AT(field, off) \
    _Static_assert(offsetof(MT_CalibRecord, field) == (off), "record offset of " #field)
RECORD_AT(version, 0);
RECORD_AT(length, 4);
RECORD_AT(deviceType, 8);
RECORD_AT(model, 16);
RECORD_AT(lowerLimit, 80);
RECORD_AT(upperLimit, 100);
RECORD_AT(A, 120);
RECORD_AT(C, 620);
RECORD_AT(D, 1120);
RECORD_AT(planck, 1620);
RECORD_AT(coeff, 3320);
RECORD_AT(cavity, 7820);
RECORD_AT(atmosphere, 8620);
RECORD_AT(response, 9420);
RECORD_AT(slope, 10220);
RECORD_AT(offset, 10224);
RECORD_AT(calibOptTrnsmit, 10228);
RECORD_AT(riseUpper, 10392);
RECORD_AT(driftThreshold1, 10396);
RECORD_AT(driftThreshold2, 10400);
RECORD_AT(unused10404, 10404);
RECORD_AT(riseLower, 10408);
RECORD_AT(riseValue2, 10412);
RECORD_AT(riseValue3, 10416);
RECORD_AT(E, 10420);
RECORD_AT(versionNumbers, 10920);
RECORD_AT(versionMonth, 10930);
RECORD_AT(versionDay, 10931);
RECORD_AT(lens, 10932);
RECORD_AT(lensOffset, 13936);
_Static_assert(sizeof(MT_CalibRecord) == MT_RECORD_SIZE, "calibration record size");

/* Old records (version 1025 and below) as far as the conversion reads them. */
#define OLD_RECORD_MIN 13412
#define OLD_MODEL 13332
#define OLD_WORD12 13396
#define OLD_RISE_UPPER 13400
#define OLD_SLOPE 13404
#define OLD_OFFSET 13408

void mt_default_record(MT_CalibRecord *rec)
{
    memset(rec, 0, sizeof(*rec));
    rec->version = 1028;
    rec->length = MT_RECORD_SIZE;
    rec->deviceType = 32;
    rec->lowerLimit[0] = -40.0f;
    rec->lowerLimit[1] = -40.0f;
    rec->upperLimit[0] = 180.0f;
    rec->upperLimit[1] = 650.0f;
}

static float old_float(const uint8_t *old, size_t off)
{
    float v;
    memcpy(&v, old + off, sizeof(v));
    return v;
}

static uint32_t old_u32(const uint8_t *old, size_t off)
{
    uint32_t v;
    memcpy(&v, old + off, sizeof(v));
    return v;
}

/* Class-2 cameras: six old entries, the first five for range 0 modes 0..4,
 * the sixth for every mode of range 1. */
static void convert_class2(MT_CalibRecord *rec, const uint8_t *old, float s)
{
    for (int target = 0; target < 10; ++target) {
        int range = target / 5, mode = target % 5;
        int k = range == 0 ? mode : 5;
        int e = 5 * range + mode;
        float cavity = old_float(old, 8444 + 64 * k) * s + old_float(old, 576 + 4 * k);
        rec->A[e] = old_float(old, 216 + 4 * k);
        rec->C[e] = cavity;
        rec->D[e] = old_float(old, 576 + 4 * k);
        rec->coeff[e].pCalibCoeff[0] = 0.0f;
        rec->coeff[e].pCalibCoeff[1] = 1.0f;

        MT_PlanckEntry *p = &rec->planck[e];
        p->R = old_float(old, 2676 + 128 * k);
        p->B = old_float(old, 2680 + 128 * k);
        p->O = old_float(old, 2684 + 128 * k);
        float t = cavity + MT_KELVIN;
        if (t >= 0.0001f) {
            float x = mt_exp(p->B / t) - 1.0f;
            if (fabsf(x) >= MT_EPS) {
                /* Moves the curve through the calibration grey at the cavity temperature. */
                float g0 = old_float(old, 8436 + 64 * k);
                p->O = g0 - (float)mt_trunc(p->R / x + p->O) + p->O;
            }
        }

        MT_CavityEntry *cav = &rec->cavity[e];
        cav->linear = old_float(old, 8440 + 64 * k) / 100000.0f * 100.0f;
        cav->quadratic = old_float(old, 8444 + 64 * k) * s;
        cav->pHEPCoeff[0] = old_float(old, 8448 + 64 * k) / 100.0f / s;
        cav->pHEPCoeff[1] = old_float(old, 8452 + 64 * k) / 100.0f / s;
        rec->response[e].q[0] = old_float(old, 11892 + 32 * k);
        rec->response[e].q[1] = old_float(old, 11896 + 32 * k);
    }
}

static void convert_other_class(MT_CalibRecord *rec, const uint8_t *old, float s)
{
    for (int k = 0; k < 15; ++k) {
        rec->C[k] = old_float(old, 216 + 4 * k) * s;
        rec->D[k] = old_float(old, 576 + 4 * k);
        rec->coeff[k].pCalibCoeff[0] = 0.0f;
        rec->coeff[k].pCalibCoeff[1] = 1.0f;
        rec->planck[k].R = old_float(old, 2676 + 128 * k);
        rec->planck[k].B = old_float(old, 2680 + 128 * k);
        rec->planck[k].O = old_float(old, 2684 + 128 * k);
        rec->cavity[k].linear = old_float(old, 11896 + 32 * k) / s;
        rec->cavity[k].quadratic = old_float(old, 11892 + 32 * k) / (s * s);
        rec->response[k].q[0] = 0.0f;
        rec->response[k].q[1] = 0.0f;
    }
}

static void convert_old_record(MT_CalibRecord *rec, const uint8_t *old)
{
    float s = old_float(old, OLD_SLOPE);
    rec->version = 1026;
    rec->length = MT_RECORD_SIZE;
    uint32_t oldClass = (old_u32(old, 8) >> 8) & 0xFFu;
    rec->deviceType = oldClass == 1 ? 16 : 178;
    memcpy(rec->model, old + OLD_MODEL, sizeof(rec->model));
    rec->reserved12 = old_u32(old, OLD_WORD12);
    for (int r = 0; r < 3; ++r) {
        rec->lowerLimit[r] = old_float(old, 192 + 4 * r);
        rec->upperLimit[r] = old_float(old, 204 + 4 * r);
    }
    rec->riseUpper = old_float(old, OLD_RISE_UPPER);
    rec->slope = s;
    rec->offset = old_float(old, OLD_OFFSET);
    rec->calibOptTrnsmit = 1.0f;
    rec->driftThreshold1 = 0.18f;
    rec->driftThreshold2 = 0.12f;
    rec->unused10404 = 0.06f;
    rec->riseLower = 0.0f;
    rec->riseValue2 = 5.0f;
    rec->riseValue3 = 10.0f;

    if (oldClass == 2)
        convert_class2(rec, old, s);
    else
        convert_other_class(rec, old, s);

    for (int lens = 0; lens < 3; ++lens)
        for (int r = 0; r < 3; ++r)
            memcpy(&rec->atmosphere[5 * lens + r], old + 11316 + 64 * (3 * lens + r),
                   sizeof(MT_AtmosphereEntry));
}

/* Lenses 1 to 4 share the tables of lens 0, shifted by the lens offset. */
static void derive_lens_tables(MT_CalibRecord *rec)
{
    for (int lens = 1; lens <= 4; ++lens) {
        float k = rec->lensOffset[lens - 1];
        for (int r = 0; r < 2; ++r) {
            for (int m = 1; m <= 2; ++m) {
                int g0 = 5 * r + m, g = 25 * lens + 5 * r + m;
                rec->C[g] = rec->C[g0] - k;
                rec->E[g] = rec->E[g0] - k;
                rec->A[g] = rec->A[g0] - k;
                rec->D[g] = rec->D[g0];
            }
        }
    }
}

int32_t mt_load_record(MT_State *st, const void *data, int32_t size)
{
    const uint8_t *bytes = data;
    if (size < 8 || size > MT_RECORD_SIZE)
        return MT_ERR_CONFIG_SIZE;
    uint32_t version = old_u32(bytes, 0);
    uint32_t length = old_u32(bytes, 4);
    if (version > st->maxRecordVersion)
        return MT_ERR_RECORD_VERSION;
    if (version >= 1026) {
        /* Never trust the length field beyond what the caller passed. */
        uint32_t copy = length;
        if (copy > (uint32_t)size)
            copy = (uint32_t)size;
        if (copy > MT_RECORD_SIZE)
            copy = MT_RECORD_SIZE;
        memcpy(st->record, bytes, copy);
    } else {
        if (size < OLD_RECORD_MIN)
            return MT_ERR_CONFIG_SIZE;
        convert_old_record(st->record, bytes);
    }
    derive_lens_tables(st->record);
    return MT_OK;
}

/* ---- parameter lines ---------------------------------------------------- */

/* A 14-bit sign-magnitude number: 8192 and above are negative. */
static int32_t sign_magnitude(uint16_t word)
{
    int32_t v = word & 0x3FFF;
    return v >= 8192 ? 8192 - v : v;
}

static float line_temperature(const MT_State *st, uint16_t word)
{
    float t = (float)sign_magnitude(word) * st->record->slope;
    return t + st->record->offset;
}

static int32_t line_int32(const uint16_t *line, int word)
{
    return (int32_t)((uint32_t)line[word] | ((uint32_t)line[word + 1] << 16));
}

static int32_t decode_line1(MT_State *st, const uint16_t *line)
{
    st->T1 = line_temperature(st, line[0]);
    st->curCavTemp = mt_model_is(st->record, "TV-9QM5827LZ-40") && st->deviceType == 48
                         ? st->T1
                         : line_temperature(st, line[1]);
    st->T4 = line_temperature(st, line[2]);
    if ((line[5] & 0x3FFF) > 4)
        return MT_ERR_VALUE;
    st->modeIndex = (uint8_t)line[5];
    if ((line[6] & 0x3FFF) >= 2)
        return MT_ERR_VALUE;
    st->skipA = (uint8_t)line[6];
    if ((line[7] & 0x3FFF) >= 2)
        return MT_ERR_VALUE;
    st->skipB = (uint8_t)line[7];
    if ((line[13] & 0x3FFF) >= 5)
        return MT_ERR_VALUE;
    st->rangeIndex = (uint8_t)line[13];
    st->zeroSetTemp = line_temperature(st, line[20]);
    st->T2 = line_temperature(st, line[27]);
    return MT_OK;
}

static int32_t decode_line1_178(MT_State *st, const uint16_t *line)
{
    st->curCavTemp = line_temperature(st, line[0]);
    st->T1 = (float)(line[1] & 0x3FFF);
    uint16_t mode = line[2];
    if (mode != 0) {
        if ((mode & 0x3FFF) > 4)
            return MT_ERR_VALUE;
        st->modeIndex = (uint8_t)mode;
        st->rangeIndex = 0;
        return MT_OK;
    }
    /* Two thresholds, so the mode does not flicker around one of them. */
    st->rangeIndex = 1;
    if (st->modeIndex == 2)
        st->modeIndex = st->T1 <= 6417.0f ? 1 : 2;
    else
        st->modeIndex = st->T1 > 6765.0f ? 2 : 1;
    return MT_OK;
}

static unsigned s_lineCalls;

static int32_t decode_line2(MT_State *st, const uint16_t *line)
{
    if (st->ambientTracking == 1) {
        mt_tracker_lock();
        /* Counted across instances: a count that has passed the interval
         * (another instance, a shorter interval) still triggers the step. */
        ++s_lineCalls;
        if (st->ambientInterval > 0 && s_lineCalls >= 3u * (unsigned)st->ambientInterval) {
            mt_track_ambient(st, st->curCavTemp, &st->riseTemp);
            s_lineCalls = 0;
        }
        mt_tracker_unlock();
        st->atm.temp = st->curCavTemp - st->riseTemp;
    } else {
        float atmTemp = (float)line_int32(line, 8) * 0.001f;
        if (!(atmTemp >= -273.0f && atmTemp <= 100.0f))
            return MT_ERR_VALUE;
        st->atm.temp = atmTemp;
        float humidity = (float)line_int32(line, 10) * 0.001f;
        if (!(humidity >= 0.0f && humidity <= 100.0f))
            return MT_ERR_VALUE;
        st->atm.humidity = humidity * 0.01f;
        st->riseTemp = st->curCavTemp - st->atm.temp;
    }
    float temp = (float)sign_magnitude(line[22]) * 0.02f;
    if (!(temp >= -273.0f && temp <= 100.0f))
        return MT_ERR_VALUE;
    st->line2Temp = temp;
    if ((line[18] & 0xFF) >= 4)
        return MT_ERR_VALUE;
    st->lensIndex = (uint8_t)line[18];
    uint32_t transmit = (uint32_t)line_int32(line, 24);
    if (transmit > 1000u)
        return MT_ERR_VALUE;
    st->Transmit_lens = (float)transmit * 0.001f;
    int32_t correction = line_int32(line, 26);
    if (correction < -600 || correction > 600)
        return MT_ERR_VALUE;
    st->grayCorrection = correction;
    return MT_OK;
}

int32_t mt_decode_lines(MT_State *st, const uint16_t *line1, const uint16_t *frame)
{
    const uint16_t *line2 = line1 + 2 * (st->width / 2);
    int32_t rc = st->deviceType == 178 ? decode_line1_178(st, line1) : decode_line1(st, line1);
    if (rc != MT_OK)
        return rc;
    rc = decode_line2(st, line2);
    if (rc != MT_OK)
        return rc;
    if (frame) {
        rc = mt_refresh_base_gray(st, frame);
    } else {
        rc = mt_calc_respns_coeff(st);
        if (rc == MT_OK)
            rc = mt_calc_base_gray(st);
    }
    if (rc != MT_OK)
        return rc;
    float tau = 1.0f;
    rc = mt_transmittance(st, &st->atm, &tau);
    if (rc != MT_OK)
        return rc;
    st->atmTrsmit = tau;
    return MT_OK;
}

/* ---- process-wide tracker state ----------------------------------------- */

static pthread_mutex_t s_trackerMutex = PTHREAD_MUTEX_INITIALIZER;
static struct {
    int phase;
    float s1, s2, s3, s4;
    float candidate;
    int firstRefreshDone;
} s_tracker;

void mt_tracker_lock(void) { pthread_mutex_lock(&s_trackerMutex); }
void mt_tracker_unlock(void) { pthread_mutex_unlock(&s_trackerMutex); }

int mt_take_first_refresh(void)
{
    mt_tracker_lock();
    int first = !s_tracker.firstRefreshDone;
    s_tracker.firstRefreshDone = 1;
    mt_tracker_unlock();
    return first;
}

static void tracker_choose(const MT_CalibRecord *rec, float x)
{
    if (x > rec->driftThreshold1)
        s_tracker.candidate = rec->riseLower;
    else if (x > rec->driftThreshold2)
        s_tracker.candidate = rec->riseValue2;
    else
        s_tracker.candidate = rec->riseValue3;
}

static void tracker_apply(MT_State *st, float tc, float *rise)
{
    float d = tc - s_tracker.s1;
    if (d > s_tracker.candidate) {
        *rise = d;
        st->trackedAmbient = s_tracker.s1;
    } else {
        *rise = s_tracker.candidate;
        st->trackedAmbient = s_tracker.s1 - s_tracker.candidate;
    }
}

/* One step of the ambient tracker; the caller holds the tracker lock. */
void mt_track_ambient(MT_State *st, float tc, float *rise)
{
    const MT_CalibRecord *rec = st->record;
    int p = s_tracker.phase;
    if (p < 10) {
        s_tracker.phase = p + 1;
        s_tracker.candidate = 0.0f;
        st->trackedAmbient = tc;
        *rise = 0.0f;
    } else if (p < 20) {
        s_tracker.s1 += tc;
        s_tracker.phase = p + 1;
        s_tracker.candidate = 0.0f;
        st->trackedAmbient = tc;
        *rise = 0.0f;
    } else if (p == 20) {
        s_tracker.s1 /= 10.0f;
        s_tracker.s2 += tc;
        s_tracker.candidate = 0.0f;
        st->trackedAmbient = s_tracker.s1;
        *rise = 0.0f;
        s_tracker.phase = 21;
    } else if (p < 30) {
        s_tracker.s2 += tc;
        st->trackedAmbient = s_tracker.s1;
        *rise = tc - s_tracker.s1;
        s_tracker.phase = p + 1;
    } else if (p == 30) {
        s_tracker.s2 /= 10.0f;
        tracker_choose(rec, s_tracker.s2 - s_tracker.s1);
        tracker_apply(st, tc, rise);
        s_tracker.s3 += tc;
        s_tracker.phase = 31;
    } else if (p == 40) {
        s_tracker.s3 /= 10.0f;
        tracker_choose(rec, (s_tracker.s3 - s_tracker.s1) * 0.5f);
        tracker_apply(st, tc, rise);
        s_tracker.s4 += tc;
        s_tracker.phase = 41;
    } else if (p == 50) {
        s_tracker.s4 /= 10.0f;
        tracker_choose(rec, (s_tracker.s4 - s_tracker.s1) / 3.0f);
        tracker_apply(st, tc, rise);
        s_tracker.phase = 51;
    } else if (p < 50) {
        tracker_apply(st, tc, rise);
        if (p < 40)
            s_tracker.s3 += tc;
        else
            s_tracker.s4 += tc;
        s_tracker.phase = p + 1;
    } else {
        float r = tc - st->trackedAmbient;
        if (r < *rise)
            r = *rise;
        if (r > rec->riseUpper)
            r = rec->riseUpper;
        *rise = r;
        s_tracker.candidate = r;
    }
}
