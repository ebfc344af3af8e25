// Error figures of decoded PCM against a reference decoder's PCM, shared by
// the AAC decoder tests and its benchmark.
#pragma once

#include <cstdint>
#include <vector>

namespace AacCompare {

struct Error
{
    int offset = 0; // samples per channel: ours[i + offset] pairs with ref[i]
    int maxAbs = 0;
    double rms = 0.0;
    double snr = 0.0;
};

// Interleaved PCM of `channels` channels; `channel` -1 takes them all. The
// alignment is searched within +-2048 samples.
Error compare(const std::vector<int16_t> &ours, const std::vector<int16_t> &ref, int channels, int channel);

// Energy in dB of 16 equal frequency bands over the whole signal.
std::vector<double> bandEnergies(const std::vector<int16_t> &x);

} // namespace AacCompare
