/*
 * Measures how far decoded PCM lies from a reference. compare first finds the shift between both
 * signals and then takes the error figures at that shift, while bandEnergies looks only at the
 * spectrum, for signals that cannot match sample by sample.
 */
#include "AacCompare.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace AacCompare {

Error compare(const std::vector<int16_t> &ours, const std::vector<int16_t> &ref, int channels, int channel)
{
    const long na = long(ours.size()) / channels, nb = long(ref.size()) / channels;
    const int first = channel < 0 ? 0 : channel, last = channel < 0 ? channels - 1 : channel;
    // The search looks at about 20000 to 40000 reference positions in long signals; the final pass
    // below uses all of them.
    const long step = std::max(1L, nb / 20000);
    Error e;
    double bestMean = -1.0;
    for (int off = -2048; off <= 2048; ++off) {
        double sum = 0.0;
        long count = 0;
        for (long i = 0; i < nb; i += step) {
            const long j = i + off;
            if (j < 0 || j >= na)
                continue;
            for (int c = first; c <= last; ++c) {
                const double d = ours[size_t(j * channels + c)] - ref[size_t(i * channels + c)];
                sum += d * d;
            }
            ++count;
        }
        // At least about a tenth of the positions must overlap, or a short chance match at the
        // edge could win. Ties keep the lowest offset.
        if (count > nb / step / 10 && (bestMean < 0 || sum / count < bestMean)) {
            bestMean = sum / count;
            e.offset = off;
        }
    }
    double err = 0.0, sig = 0.0;
    long count = 0;
    for (long i = 0; i < nb; ++i) {
        const long j = i + e.offset;
        if (j < 0 || j >= na)
            continue;
        for (int c = first; c <= last; ++c) {
            const int r = ref[size_t(i * channels + c)];
            const int d = ours[size_t(j * channels + c)] - r;
            e.maxAbs = std::max(e.maxAbs, std::abs(d));
            err += double(d) * d;
            sig += double(r) * r;
            ++count;
        }
    }
    e.rms = count ? std::sqrt(err / double(count)) : 1e9;
    e.snr = 10.0 * std::log10((sig + 1e-9) / (err + 1e-9));
    return e;
}

std::vector<double> bandEnergies(const std::vector<int16_t> &x)
{
    const int n = 256, bands = 16;
    std::vector<double> e(bands, 0.0);
    std::vector<double> cosTable(n), sinTable(n);
    for (int i = 0; i < n; ++i) {
        cosTable[size_t(i)] = std::cos(2.0 * M_PI * i / n);
        sinTable[size_t(i)] = std::sin(2.0 * M_PI * i / n);
    }
    for (size_t start = 0; start + n <= x.size(); start += n)
        for (int k = 0; k < n / 2; ++k) {
            double re = 0.0, im = 0.0;
            for (int i = 0; i < n; ++i) {
                // The table repeats after n entries, so the angle index is taken modulo n.
                re += x[start + size_t(i)] * cosTable[size_t((i * k) % n)];
                im -= x[start + size_t(i)] * sinTable[size_t((i * k) % n)];
            }
            // Eight of the 128 bins share a band: bin 20 goes to band 2. Trailing samples short of
            // a full block are left out.
            e[size_t(k * bands / (n / 2))] += re * re + im * im;
        }
    for (double &v : e)
        v = 10.0 * std::log10(v + 1.0);
    return e;
}

} // namespace AacCompare
