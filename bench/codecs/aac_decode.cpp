// Decoding speed of our AAC-LC decoder beside ffmpeg's decoder (and faad
// where installed) on 60 s of 32 kHz mono and 60 s of 48 kHz stereo that
// ffmpeg encodes at run time, with the error of our PCM against ffmpeg's.
// The streams carry no noise substitution (its noise differs from decoder to
// decoder) and no intensity stereo (the reference decoder inverts intensity
// bands under ms_mask_present 2, the standard does not), so the error
// figures measure the arithmetic alone.
#include "tests/codecs/aacdec/AacCompare.h"

#include "codecs/aacdec/AacDecoder.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <sys/resource.h>
#include <time.h>

namespace {

const double kSeconds = 60.0;

// CPU seconds of this process, so a loaded machine does not count against us.
double cpuSeconds()
{
    timespec t = {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// User and system seconds of finished child processes.
double childSeconds()
{
    rusage u = {};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

bool run(const QString &program, const QStringList &args, QByteArray *errors = nullptr)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, args);
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    if (errors)
        *errors = p.readAllStandardError();
    return true;
}

struct Decoded
{
    std::vector<int16_t> pcm;
    double seconds = 0.0;
    bool ok = true;
};

// One pass over the whole file, one call per raw data block; the PCM is
// kept only when asked for, so the timed passes touch no growing buffer.
Decoded ourDecode(const QByteArray &data, bool keep)
{
    static const int params = 1;
    AacMemInfo mem = {};
    aacGetMemSize(&params, &mem);
    const size_t rounded = (size_t(mem.size) + size_t(mem.alignment) - 1) / size_t(mem.alignment) * size_t(mem.alignment);
    void *memory = std::aligned_alloc(size_t(mem.alignment), rounded);
    mem.base = memory;
    AacHandle handle = nullptr;
    aacCreate(&params, &mem, &handle);
    Decoded d;
    std::vector<uint8_t> out(4096);
    const uint8_t *input = reinterpret_cast<const uint8_t *>(data.constData());
    int pos = 0;
    const double start = cpuSeconds();
    while (pos < data.size()) {
        AacFrameIo io = {input + pos, out.data(), data.size() - pos, 0, 0, 0, 0, 0};
        if (aacDecodeFrame(handle, &io) != AAC_OK) {
            d.ok = false;
            break;
        }
        if (keep) {
            const size_t old = d.pcm.size();
            d.pcm.resize(old + size_t(io.pcmBytes / 2));
            std::memcpy(d.pcm.data() + old, out.data(), size_t(io.pcmBytes)); // little-endian host
        }
        pos += io.bytesConsumed;
    }
    d.seconds = cpuSeconds() - start;
    std::free(memory);
    return d;
}

void compareWith(const std::vector<int16_t> &ours, const std::vector<int16_t> &ref, int channels)
{
    const AacCompare::Error e = AacCompare::compare(ours, ref, channels, -1);
    std::printf("  against ffmpeg's decode: offset %d samples, max |error| %d LSB, RMS error %.3f LSB, SNR %.1f dB\n",
                e.offset, e.maxAbs, e.rms, e.snr);
}

void measure(const QString &ffmpeg, const QString &faad, const QString &dir, const char *title, const QString &source,
             int rate, int channels, const char *bitrate)
{
    std::printf("%s\n", title);
    const QString aac = dir + QString("/%1_%2.aac").arg(rate).arg(channels);
    const QString ref = dir + QString("/%1_%2.s16").arg(rate).arg(channels);
    if (!run(ffmpeg, {"-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f", "lavfi", "-i", source, "-t",
                      QString::number(kSeconds), "-c:a", "aac", "-ar", QString::number(rate), "-ac",
                      QString::number(channels), "-b:a", bitrate, "-aac_pns", "0", "-aac_is", "0", "-f", "adts", aac}) ||
        !run(ffmpeg, {"-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-i", aac, "-f", "s16le", ref})) {
        std::printf("  ffmpeg could not make the stream\n");
        return;
    }
    QFile in(aac), reference(ref);
    if (!in.open(QIODevice::ReadOnly) || !reference.open(QIODevice::ReadOnly))
        return;
    const QByteArray data = in.readAll();
    const QByteArray refBytes = reference.readAll();
    std::vector<int16_t> refPcm(size_t(refBytes.size() / 2));
    std::memcpy(refPcm.data(), refBytes.constData(), refPcm.size() * 2);

    Decoded ours = ourDecode(data, true);
    const double audio = double(ours.pcm.size() / size_t(channels)) / rate;
    for (int i = 0; i < 5; ++i) // best of five timed passes
        ours.seconds = std::min(ours.seconds, ourDecode(data, false).seconds);
    std::printf("  ours:   %8.1f x real time (%.3f s CPU for %.1f s of audio)%s\n", audio / ours.seconds, ours.seconds, audio,
                ours.ok ? "" : "  [decoding stopped on an error]");

    QByteArray errors;
    if (run(ffmpeg, {"-hide_banner", "-nostdin", "-benchmark", "-i", aac, "-f", "null", "-"}, &errors)) {
        const QRegularExpressionMatch m = QRegularExpression("utime=([0-9.]+)s").match(QString::fromLatin1(errors));
        const double seconds = m.hasMatch() ? m.captured(1).toDouble() : 0.0;
        if (seconds > 0.0)
            std::printf("  ffmpeg: %8.1f x real time (-benchmark utime %.3f s; ours takes %.2f x its time)\n",
                        audio / seconds, seconds, ours.seconds / seconds);
    }
    if (!faad.isEmpty()) {
        const double before = childSeconds();
        if (run(faad, {"-q", "-w", aac}))
            std::printf("  faad:   %8.1f x real time (CPU time of the process, output to a pipe)\n",
                        audio / (childSeconds() - before));
    } else {
        std::printf("  faad:   not installed\n");
    }
    compareWith(ours.pcm, refPcm, channels);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    if (ffmpeg.isEmpty()) {
        std::printf("ffmpeg is not installed: no stream to decode, nothing to compare.\n");
        return 0;
    }
    const QString faad = QStandardPaths::findExecutable("faad");
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    std::printf("AAC-LC decoding, goal: at least 200 x real time for 32 kHz mono on one core, within 2 x of ffmpeg\n");
    const QString voice =
        "aevalsrc='0.25*sin(2*PI*(180+8*sin(2*PI*5*t))*t)*(0.4+0.6*abs(sin(2*PI*2.2*t)))"
        "+0.08*sin(2*PI*(720+20*sin(2*PI*3*t))*t)+0.02*(random(0)-0.5)'";
    measure(ffmpeg, faad, dir.path(), "60 s, 32000 Hz mono, 48 kb/s", voice + ":s=32000", 32000, 1, "48k");
    const QString music = "aevalsrc='0.3*sin(2*PI*440*t)+0.1*sin(2*PI*2200*t)*sin(2*PI*0.7*t)+0.03*(random(0)-0.5)"
                          "|0.25*sin(2*PI*554*t)+0.1*sin(2*PI*3300*t)+0.03*(random(1)-0.5)'";
    measure(ffmpeg, faad, dir.path(), "60 s, 48000 Hz stereo, 128 kb/s", music + ":s=48000", 48000, 2, "128k");
    return 0;
}
