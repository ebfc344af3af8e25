/*
 * Makes JPEG streams with libjpeg and decodes them with it, which gives test code an independent
 * yardstick. encode compresses the picture from testPicture under the given options, toProgressive
 * rewrites the coefficients of an existing stream without a new DCT, and decodeReference turns a
 * stream into 4:2:0 planes. psnr then puts a number on how close two such planes are. Each codec
 * function creates and destroys its own libjpeg objects, so no state carries over between calls. A
 * fatal libjpeg error goes to the standard handler, which exits the process instead of returning.
 */
#include "JpegPeer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

namespace JpegPeer {

// Red ramps across, green ramps down, and blue carries the hard edges: a disc of radius height / 3
// over a checkerboard of 8-pixel squares. The ramp divisors are held at 1 or more, so a picture
// one pixel wide or high does not divide by zero.
QByteArray testPicture(int width, int height)
{
    QByteArray rgb(width * height * 3, 0);
    quint32 seed = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Unsigned wrap-around keeps the sequence the same on every run. The top four bits
            // give 0 to 15, so noise runs from -8 to 7.
            seed = seed * 1664525u + 1013904223u;
            const int noise = int(seed >> 28) - 8;
            const bool disc = (x - width / 3) * (x - width / 3) + (y - height / 2) * (y - height / 2) < (height * height) / 9;
            const int r = (x * 255) / qMax(1, width - 1);
            const int g = (y * 255) / qMax(1, height - 1);
            const int b = disc ? 220 : ((x / 8 + y / 8) % 2 ? 60 : 160);
            char *p = rgb.data() + 3 * (y * width + x);
            p[0] = char(qBound(0, r + noise, 255));
            p[1] = char(qBound(0, g + noise, 255));
            p[2] = char(qBound(0, b + noise, 255));
        }
    return rgb;
}

QByteArray encode(const EncodeOptions &o)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(o.width);
    info.image_height = JDIMENSION(o.height);
    info.input_components = o.grey ? 1 : 3;
    info.in_color_space = o.grey ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on in_color_space and overwrite sampling factors, restart interval and
    // Huffman settings, so this call has to sit after the colour space and before the option lines
    // below.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, o.quality, TRUE);
    if (!o.grey)
        for (int i = 0; i < 3; ++i) {
            info.comp_info[i].h_samp_factor = o.samplingH[i];
            info.comp_info[i].v_samp_factor = o.samplingV[i];
        }
    info.restart_interval = JDIMENSION(o.restartInterval);
    info.optimize_coding = o.optimize ? TRUE : FALSE;
    if (o.progressive)
        jpeg_simple_progression(&info);
    jpeg_scan_info scans[3];
    if (o.scanPerComponent && !o.grey) {
        for (int i = 0; i < 3; ++i) {
            // A zeroed entry with Se at 63 covers coefficients 0 to 63 at full precision, which
            // makes it a sequential scan.
            scans[i] = jpeg_scan_info();
            scans[i].comps_in_scan = 1;
            scans[i].component_index[0] = i;
            scans[i].Se = 63;
        }
        // This replaces a script set by jpeg_simple_progression above. libjpeg keeps the pointer,
        // so scans has to live until jpeg_finish_compress.
        info.scan_info = scans;
        info.num_scans = 3;
    }
    jpeg_start_compress(&info, TRUE);
    const QByteArray rgb = testPicture(o.width, o.height);
    std::vector<unsigned char> row(size_t(o.width) * 3);
    while (info.next_scanline < info.image_height) {
        const unsigned char *src = reinterpret_cast<const unsigned char *>(rgb.constData()) + size_t(info.next_scanline) * o.width * 3;
        // A grey stream takes the green sample of each pixel, so it holds the vertical ramp plus
        // noise.
        if (o.grey)
            for (int x = 0; x < o.width; ++x)
                row[size_t(x)] = src[3 * x + 1];
        else
            std::copy(src, src + o.width * 3, row.begin());
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // buffer and size are final only after jpeg_finish_compress. libjpeg allocates the memory but
    // leaves freeing it to the caller, hence the copy and the free.
    QByteArray out(reinterpret_cast<const char *>(buffer), int(size));
    std::free(buffer);
    return out;
}

QByteArray toProgressive(const QByteArray &jpeg, bool dcOnly, int restartInterval)
{
    jpeg_decompress_struct in;
    jpeg_compress_struct out;
    jpeg_error_mgr inErrors, outErrors;
    in.err = jpeg_std_error(&inErrors);
    out.err = jpeg_std_error(&outErrors);
    jpeg_create_decompress(&in);
    jpeg_create_compress(&out);
    jpeg_mem_src(&in, reinterpret_cast<const unsigned char *>(jpeg.constData()), (unsigned long)jpeg.size());
    jpeg_read_header(&in, TRUE);
    // These arrays belong to in and are read while out is being finished, so in may be destroyed
    // only after jpeg_finish_compress.
    jvirt_barray_ptr *coefficients = jpeg_read_coefficients(&in);
    jpeg_copy_critical_parameters(&in, &out);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&out, &buffer, &size);
    jpeg_scan_info dcScans[3];
    if (dcOnly) {
        for (int i = 0; i < out.num_components; ++i) {
            // Zeroed Ss, Se, Ah and Al select the DC coefficient at full precision. No AC scan
            // follows, so the stream decodes to flat blocks. The array has room for three
            // components.
            dcScans[i] = jpeg_scan_info();
            dcScans[i].comps_in_scan = 1;
            dcScans[i].component_index[0] = i;
        }
        out.scan_info = dcScans;
        out.num_scans = out.num_components;
        out.progressive_mode = TRUE;
    } else {
        jpeg_simple_progression(&out);
    }
    out.restart_interval = JDIMENSION(restartInterval);
    jpeg_write_coefficients(&out, coefficients);
    jpeg_finish_compress(&out);
    jpeg_destroy_compress(&out);
    jpeg_finish_decompress(&in);
    jpeg_destroy_decompress(&in);
    QByteArray result(reinterpret_cast<const char *>(buffer), int(size));
    std::free(buffer);
    return result;
}

namespace {

// Halves one full-resolution component plane as the decoder's block
// routines do.
QByteArray reduce(const std::vector<unsigned char> &plane, int stride, int outW, int outH, bool halveX, bool halveY)
{
    QByteArray out(outW * outH, 0);
    for (int y = 0; y < outH; ++y)
        for (int x = 0; x < outW; ++x) {
            // Sums are rounded before the shift: 10, 11, 11, 11 gives (43 + 2) >> 2 = 11, and the
            // pair 10, 11 gives 22 >> 1 = 11.
            const int sx = halveX ? 2 * x : x, sy = halveY ? 2 * y : y;
            const unsigned char *p = plane.data() + size_t(sy) * stride + sx;
            int v;
            if (halveX && halveY)
                v = (p[0] + p[1] + p[stride] + p[stride + 1] + 2) >> 2;
            else if (halveX)
                v = (p[0] + p[1] + 1) >> 1;
            else if (halveY)
                v = (p[0] + p[stride] + 1) >> 1;
            else
                v = p[0];
            out[y * outW + x] = char(v);
        }
    return out;
}

} // namespace

Planes decodeReference(const QByteArray &jpeg)
{
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(jpeg.constData()), (unsigned long)jpeg.size());
    jpeg_read_header(&info, TRUE);
    // Raw output hands over the component planes before upsampling and colour conversion. It has
    // to be set before jpeg_start_decompress.
    info.raw_data_out = TRUE;
    info.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&info);

    const int n = info.num_components;
    std::vector<std::vector<unsigned char>> planes{static_cast<size_t>(n)};
    std::vector<int> strides(static_cast<size_t>(n)), rows(static_cast<size_t>(n));
    const int mcuRows = int(info.total_iMCU_rows);
    for (int c = 0; c < n; ++c) {
        jpeg_component_info *comp = &info.comp_info[c];
        strides[size_t(c)] = int(comp->width_in_blocks) * DCTSIZE + 16;
        rows[size_t(c)] = mcuRows * comp->v_samp_factor * DCTSIZE;
        planes[size_t(c)].assign(size_t(strides[size_t(c)]) * size_t(rows[size_t(c)] + 16), 0);
    }
    while (info.output_scanline < info.output_height) {
        const int row0 = int(info.output_scanline);
        std::vector<std::vector<JSAMPROW>> pointers{static_cast<size_t>(n)};
        JSAMPARRAY arrays[3];
        for (int c = 0; c < n; ++c) {
            const int v = info.comp_info[c].v_samp_factor;
            // output_scanline counts full-resolution rows, so it is scaled to the component: at
            // row 16, a component with factor 1 of a maximum 2 starts at its row 8.
            const int first = row0 * v / info.max_v_samp_factor;
            for (int r = 0; r < v * DCTSIZE; ++r)
                pointers[size_t(c)].push_back(planes[size_t(c)].data() + size_t(first + r) * strides[size_t(c)]);
            arrays[c] = pointers[size_t(c)].data();
        }
        jpeg_read_raw_data(&info, arrays, JDIMENSION(info.max_v_samp_factor * DCTSIZE));
    }

    Planes out;
    out.width = int(info.image_width) & ~1;
    out.height = int(info.image_height) & ~1;
    out.y = reduce(planes[0], strides[0], out.width, out.height, false, false);
    if (n == 3) {
        for (int c = 1; c < 3; ++c) {
            const jpeg_component_info *comp = &info.comp_info[c];
            // A chroma component at the maximum factor has full resolution and needs halving;
            // otherwise it is taken as already half size. Luma is passed through unhalved, so it
            // is expected to carry the maximum factors.
            const bool halveX = comp->h_samp_factor == info.max_h_samp_factor;
            const bool halveY = comp->v_samp_factor == info.max_v_samp_factor;
            QByteArray plane = reduce(planes[size_t(c)], strides[size_t(c)], out.width / 2, out.height / 2, halveX, halveY);
            (c == 1 ? out.cb : out.cr) = plane;
        }
    } else {
        // 128 is the neutral chroma value, so a grey picture compares as colourless 4:2:0.
        out.cb = QByteArray((out.width / 2) * (out.height / 2), char(128));
        out.cr = out.cb;
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return out;
}

// A size mismatch or empty input scores 0, and identical data scores 99 instead of infinity. A
// constant difference of 1 gives about 48.1 dB.
double psnr(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size() || a.isEmpty())
        return 0.0;
    double sum = 0.0;
    for (int i = 0; i < a.size(); ++i) {
        const double d = double(quint8(a[i])) - double(quint8(b[i]));
        sum += d * d;
    }
    if (sum == 0.0)
        return 99.0;
    return 10.0 * std::log10(255.0 * 255.0 / (sum / a.size()));
}

} // namespace JpegPeer
