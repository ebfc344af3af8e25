// Decoding speed of our JPEG decoder beside libjpeg-turbo's raw ISLOW decode,
// with the PSNR of our planes against libjpeg's, ours and the peer timed in
// turns in one run.
#include "tests/codecs/JpegPeer.h"

#include "codecs/jpegdec/JpegDecoder.h"

#include "bench/BenchMedian.h"

#include <cstdio>
#include <cstring>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

namespace {

// Our decoder with its memory made once, as the picture reader keeps it.
struct Ours
{
    explicit Ours(const QByteArray &jpeg) : jpeg(jpeg), copy(size_t(jpeg.size()))
    {
        JpegImageInfo info = {0, 0, &format};
        jpegDecGetImageInfo(reinterpret_cast<const uint8_t *>(jpeg.constData()), jpeg.size(), &info);
        JpegMemInfo mem = {nullptr, 0, info.width, info.height, &format};
        // The request goes in with size 0 and comes back with the bytes needed for this picture.
        // The buffer must be resized before its address is taken, and not again while the decoder
        // is in use.
        jpegDecGetMemSize(&mem);
        memory.resize(size_t(mem.size));
        mem.base = memory.data();
        jpegDecCreate(&mem, &decoder);
        // Odd sizes are cut to even ones, so each chroma plane is exactly half the luma plane both
        // ways: 1920 x 1080 gives 960 x 540, and 641 x 481 would count as 640 x 480.
        const int w = info.width & ~1, h = info.height & ~1;
        planes.width = w;
        planes.height = h;
        planes.y = QByteArray(w * h, 0);
        planes.cb = QByteArray((w / 2) * (h / 2), 0);
        // Both arrays share one buffer here; the non-const data() calls in decode() detach them,
        // so Cb and Cr are written to separate memory.
        planes.cr = planes.cb;
    }

    void decode()
    {
        std::memcpy(copy.data(), jpeg.constData(), copy.size()); // the decoder compacts its input
        JpegPlanes p = {reinterpret_cast<uint8_t *>(planes.y.data()), reinterpret_cast<uint8_t *>(planes.cb.data()),
                        reinterpret_cast<uint8_t *>(planes.cr.data()), 0, 0, copy.data(), int32_t(copy.size())};
        if (jpegDecDecode(decoder, &p) != JPEGDEC_OK)
            std::printf("  our decoder failed\n");
    }

    QByteArray jpeg;
    JpegFormat format = {};
    std::vector<uint8_t> memory;
    std::vector<uint8_t> copy;
    JpegDecHandle decoder = nullptr;
    JpegPeer::Planes planes;
};

// Sets up and tears down libjpeg on each call, row buffers included, and copies the input first as
// Ours::decode() does. The size of `copy` decides how many bytes are read, so it must equal the
// JPEG's.
void libjpegDecode(const QByteArray &jpeg, std::vector<uint8_t> &copy)
{
    std::memcpy(copy.data(), jpeg.constData(), copy.size());
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, copy.data(), (unsigned long)copy.size());
    jpeg_read_header(&info, TRUE);
    // jpeg_read_header() fills in default settings, so these two must follow it and precede
    // jpeg_start_decompress(). Raw output hands over the subsampled planes without upsampling or
    // colour conversion.
    info.raw_data_out = TRUE;
    info.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&info);
    const int n = info.num_components;
    std::vector<std::vector<uint8_t>> rows(static_cast<size_t>(n));
    std::vector<std::vector<JSAMPROW>> pointers(static_cast<size_t>(n));
    JSAMPARRAY arrays[3];
    for (int c = 0; c < n; ++c) {
        // One read delivers one row of MCUs, so a component needs its vertical factor times 8
        // lines: 16 for luma and 8 for chroma in 4:2:0.
        const int lines = info.comp_info[c].v_samp_factor * DCTSIZE;
        const size_t stride = info.comp_info[c].width_in_blocks * DCTSIZE;
        rows[size_t(c)].resize(stride * size_t(lines));
        for (int r = 0; r < lines; ++r)
            pointers[size_t(c)].push_back(rows[size_t(c)].data() + stride * size_t(r));
        arrays[c] = pointers[size_t(c)].data();
    }
    // Each read overwrites the same rows. At 1080 lines and 16 a read the loop runs 68 times, the
    // last time partly on padding.
    while (info.output_scanline < info.output_height)
        jpeg_read_raw_data(&info, arrays, JDIMENSION(info.max_v_samp_factor * DCTSIZE));
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
}

void run(const char *name, int width, int height, bool is444, bool progressive)
{
    JpegPeer::EncodeOptions o;
    o.width = width;
    o.height = height;
    o.quality = 85;
    o.progressive = progressive;
    if (is444)
        o.samplingH[0] = o.samplingV[0] = 1;
    const QByteArray jpeg = JpegPeer::encode(o);
    const int calls = width * height > 1000000 ? 10 : 40;
    Ours ours(jpeg);
    std::vector<uint8_t> peerCopy(size_t(jpeg.size()));
    const BenchMedian::Pair t =
        BenchMedian::compare(5, calls, [&] { ours.decode(); }, [&] { libjpegDecode(jpeg, peerCopy); });
    // Decoded outside the timing; ours.planes still holds the last timed decode, and that is what
    // the PSNR judges.
    const JpegPeer::Planes reference = JpegPeer::decodeReference(jpeg);
    const double megapixels = double(width) * height / 1e6;
    std::printf("%-26s ours %7.1f MP/s  libjpeg-turbo %7.1f MP/s  ratio %.2f  PSNR Y %.1f Cb %.1f Cr %.1f dB\n", name,
                megapixels / t.ours, megapixels / t.peer, t.ratio(), JpegPeer::psnr(ours.planes.y, reference.y),
                JpegPeer::psnr(ours.planes.cb, reference.cb), JpegPeer::psnr(ours.planes.cr, reference.cr));
}

} // namespace

int main()
{
    std::printf("JPEG decode to planar 4:2:0 (4:4:4 chroma averaged 2x2), median of 5 turns in thread CPU time;\n"
                "ratio = libjpeg-turbo time / our time (> 1 means ours is faster)\n");
    run("1920x1080 4:2:0", 1920, 1080, false, false);
    run("1920x1080 4:4:4", 1920, 1080, true, false);
    run("1920x1080 progressive", 1920, 1080, false, true);
    run("640x480 4:2:0", 640, 480, false, false);
    run("640x480 4:4:4", 640, 480, true, false);
    run("640x480 progressive", 640, 480, false, true);
    return 0;
}
