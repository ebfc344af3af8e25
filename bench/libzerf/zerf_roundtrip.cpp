// Parse + save of a 5 MB radiometric JPEG with a 1.3 MB stream, and stream
// assembly, each printed beside memcpy of the same bytes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "zerf.h"

namespace {

using Clock = std::chrono::steady_clock;

// Builds a JPEG in memory, lets the zerf library store a large stream in it, and uses the saved
// result as the reference picture for all later measurements. Three loops then time parse plus
// save, stream read-back and the save of an edited picture. Plain memcpy loops follow on the same
// buffers to give the peer figures. A failed library step or a wrong result ends the run with exit
// code 1 before any figures are printed. Timings are kept per round and reduced to medians at the
// end.
const size_t kScanBytes = 5 * 1024 * 1024;
const size_t kStreamBytes = 1300 * 1024;
const int kRounds = 20;

// A JPEG segment length is big-endian and counts its own two bytes but not the marker, so a
// 65-byte payload gives 67, written as 0x00 0x43. The field has 16 bits, so the payload may hold
// at most 65533 bytes.
void appendSegment(std::vector<unsigned char> &out, unsigned char marker,
                   const std::vector<unsigned char> &payload)
{
    const size_t length = payload.size() + 2;
    out.insert(out.end(), { 0xff, marker, static_cast<unsigned char>(length >> 8),
                            static_cast<unsigned char>(length & 0xff) });
    out.insert(out.end(), payload.begin(), payload.end());
}

// The same size and seed give the same bytes on every run, since unsigned overflow wraps by
// definition. The top byte of the state is taken because the low bits of such a generator repeat
// after short periods.
std::vector<unsigned char> noise(size_t size, unsigned seed)
{
    std::vector<unsigned char> b(size);
    for (size_t i = 0; i < size; ++i) {
        seed = seed * 1664525u + 1013904223u;
        b[i] = static_cast<unsigned char>(seed >> 24);
    }
    return b;
}

std::vector<unsigned char> plainPicture()
{
    std::vector<unsigned char> jpeg = { 0xff, 0xd8 };
    appendSegment(jpeg, 0xe0, { 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0 });
    appendSegment(jpeg, 0xdb, std::vector<unsigned char>(65, 1));
    // The frame header gives 8-bit samples, height 0x01e0 = 480, width 0x0140 = 320 and one
    // component.
    appendSegment(jpeg, 0xc0, { 8, 1, 0xe0, 1, 0x40, 1, 1, 0x11, 0 });
    appendSegment(jpeg, 0xda, { 1, 1, 0, 0, 0x3f, 0 });
    const std::vector<unsigned char> scan = noise(kScanBytes, 7);
    jpeg.insert(jpeg.end(), scan.begin(), scan.end());
    jpeg.insert(jpeg.end(), { 0xff, 0xd9 });
    return jpeg;
}

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// The median round, times the rounds: the total the median pace would take.
Clock::duration medianTotal(std::vector<Clock::duration> rounds)
{
    // The vector is taken by value, so sorting leaves the caller's rounds in order. It must not be
    // empty. With 20 rounds, index 10 is the upper of the two middle values; a median of 4 ms
    // gives a total of 80 ms, to be set against the bytes of all 20 rounds.
    std::sort(rounds.begin(), rounds.end());
    return rounds[rounds.size() / 2] * int(rounds.size());
}

double megabytesPerSecond(size_t bytes, double secs)
{
    return bytes / (1024.0 * 1024.0) / secs;
}

} // namespace

int main()
{
    // the radiometric picture: the plain one plus a stored stream
    std::vector<unsigned char> plain = plainPicture();
    std::vector<unsigned char> streamBytes = noise(kStreamBytes, 9);
    ZerfData *seed = zerf_data_new_from_data(plain.data(), uint32_t(plain.size()));
    ZerfFormatEntry *stream = zerf_format_entry_new();
    stream->tag = 1;
    // The byte count goes into components, and size is not set here; the read-back below expects
    // size to be this same number.
    stream->components = uint32_t(kStreamBytes);
    stream->data = static_cast<unsigned char *>(malloc(kStreamBytes));
    memcpy(stream->data, streamBytes.data(), kStreamBytes);
    if (zerf_data_set_stream_data(seed, &stream, 1) != ZERF_OK) {
        fprintf(stderr, "storing the stream failed\n");
        return 1;
    }
    // The stream is still written by the save that follows, so this reference may be dropped once
    // the store has succeeded.
    zerf_format_entry_unref(stream);
    unsigned char *picture = nullptr;
    uint32_t pictureSize = 0;
    if (zerf_data_save_data(seed, &picture, &pictureSize) != ZERF_OK) {
        fprintf(stderr, "saving failed\n");
        return 1;
    }
    // The saved picture outlives the data it was saved from. It stays in use until the last copy
    // loop and is then released with free.
    zerf_data_free(seed);

    // parse + save
    std::vector<Clock::duration> roundTrips;
    for (int i = 0; i < kRounds; ++i) {
        const auto start = Clock::now();
        ZerfData *data = zerf_data_new_from_data(picture, pictureSize);
        unsigned char *out = nullptr;
        uint32_t length = 0;
        const int rc = zerf_data_save_data(data, &out, &length);
        // The clock is read before push_back runs, so growth of the vector is not timed; neither
        // are the comparison and the frees below.
        roundTrips.push_back(Clock::now() - start);
        // The order matters: the result code comes first, then the length, so memcmp runs only
        // when both buffers hold the same number of bytes.
        if (rc != ZERF_OK || length != pictureSize || memcmp(out, picture, length) != 0) {
            fprintf(stderr, "round trip changed the picture\n");
            return 1;
        }
        free(out);
        zerf_data_free(data);
    }

    // stream assembly from a freshly parsed picture each time
    std::vector<Clock::duration> assemblies;
    for (int i = 0; i < kRounds; ++i) {
        // Parsing stays outside the timed span, and new data each round keeps one round from
        // profiting from work done in an earlier one.
        ZerfData *data = zerf_data_new_from_data(picture, pictureSize);
        const auto start = Clock::now();
        ZerfFormatEntry *read = zerf_data_get_single_stream_data(data, 1);
        assemblies.push_back(Clock::now() - start);
        if (!read || read->size != kStreamBytes || memcmp(read->data, streamBytes.data(), kStreamBytes)) {
            fprintf(stderr, "the stream did not come back\n");
            return 1;
        }
        zerf_format_entry_unref(read);
        zerf_data_free(data);
    }

    // save of an edited picture: its stream stored anew, so the sections are
    // written from their decoded content
    std::vector<Clock::duration> editedSaves;
    uint32_t editedSize = 0;
    for (int i = 0; i < kRounds; ++i) {
        ZerfData *data = zerf_data_new_from_data(picture, pictureSize);
        ZerfFormatEntry *edited = zerf_format_entry_new();
        edited->tag = 1;
        edited->components = uint32_t(kStreamBytes);
        edited->data = static_cast<unsigned char *>(malloc(kStreamBytes));
        memcpy(edited->data, streamBytes.data(), kStreamBytes);
        // Flipping one byte makes the stream differ from the one already in the picture while its
        // length stays the same.
        edited->data[0] ^= 0xff;
        const int stored = zerf_data_set_stream_data(data, &edited, 1);
        zerf_format_entry_unref(edited);
        unsigned char *out = nullptr;
        uint32_t length = 0;
        // Only the save is timed; parsing and storing the edited stream are already done.
        const auto start = Clock::now();
        const int rc = zerf_data_save_data(data, &out, &length);
        editedSaves.push_back(Clock::now() - start);
        // The store result is looked at only now, after the save. The output is checked for being
        // non-empty, not compared byte by byte.
        if (stored != ZERF_OK || rc != ZERF_OK || length == 0) {
            fprintf(stderr, "saving the edited picture failed\n");
            return 1;
        }
        editedSize = length;
        free(out);
        zerf_data_free(data);
    }

    // the peer: copying the same bytes twice (parse copies once, save once)
    std::vector<unsigned char> copy(pictureSize), copy2(pictureSize);
    std::vector<Clock::duration> copies;
    for (int i = 0; i < kRounds; ++i) {
        const auto start = Clock::now();
        memcpy(copy.data(), picture, pictureSize);
        memcpy(copy2.data(), copy.data(), pictureSize);
        copies.push_back(Clock::now() - start);
    }
    std::vector<Clock::duration> editedCopies;
    for (int i = 0; i < kRounds; ++i) {
        const auto start = Clock::now();
        // Both buffers hold pictureSize bytes, while the edited file may have another size; the
        // smaller of the two keeps the copy inside them.
        memcpy(copy.data(), picture, std::min(pictureSize, editedSize));
        editedCopies.push_back(Clock::now() - start);
    }
    std::vector<Clock::duration> streamCopies;
    for (int i = 0; i < kRounds; ++i) {
        const auto start = Clock::now();
        memcpy(copy.data(), streamBytes.data(), kStreamBytes);
        streamCopies.push_back(Clock::now() - start);
    }
    free(picture);

    const Clock::duration roundTrip = medianTotal(roundTrips), assembly = medianTotal(assemblies);
    const Clock::duration copying = medianTotal(copies), streamCopy = medianTotal(streamCopies);
    // Bytes of all rounds together, to match medianTotal, which scales the median by the same
    // number of rounds.
    const size_t total = size_t(pictureSize) * kRounds;
    printf("picture: %u bytes, stream: %zu bytes, %d rounds\n", pictureSize, kStreamBytes, kRounds);
    printf("medians of %d rounds\n", kRounds);
    // The ratio is memcpy time over library time, so 1.00 means as fast as copying; 20 ms of
    // copying against 80 ms of work prints 0.25.
    printf("parse + save      %8.1f MB/s   (2 x memcpy of the picture %8.1f MB/s, ratio %.2f)\n",
           megabytesPerSecond(total, seconds(roundTrip)), megabytesPerSecond(total, seconds(copying)),
           seconds(copying) / seconds(roundTrip));
    const Clock::duration editedSave = medianTotal(editedSaves), editedCopy = medianTotal(editedCopies);
    printf("edited save       %8.1f MB/s   (memcpy of the picture     %8.1f MB/s, ratio %.2f)\n",
           megabytesPerSecond(size_t(editedSize) * kRounds, seconds(editedSave)),
           megabytesPerSecond(size_t(editedSize) * kRounds, seconds(editedCopy)),
           seconds(editedCopy) / seconds(editedSave));
    printf("stream assembly   %8.1f MB/s   (memcpy of the stream      %8.1f MB/s, ratio %.2f)\n",
           megabytesPerSecond(kStreamBytes * kRounds, seconds(assembly)),
           megabytesPerSecond(kStreamBytes * kRounds, seconds(streamCopy)), seconds(streamCopy) / seconds(assembly));
    return 0;
}
