// Time of the voice remark conversion (AAC to "temp.pcm" and "temp.wav", on
// the calling thread, as the player runs it on the GUI thread) for a remark
// of 70 seconds, beside ffmpeg decoding the same stream to WAV with
// -benchmark. The remark is encoded by ffmpeg at run time (32 kHz mono);
// without ffmpeg the decoder fixture's frames are repeated to 70 seconds.
#include "app/ui/MaterialTakedAnalyze/dock/VoiceRemark.h"
#include "senv/svc/util/ProgramConstants.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Sets the length ffmpeg is asked for as well as the frame count of the fixture fallback, so both
// kinds of input last about equally long.
const double kSeconds = 70.0;

// A file that cannot be opened and an empty one both come back as an empty array, which main takes
// as having no stream.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Standard output is discarded, while standard error stays piped because ffmpeg writes its
// messages there. A program that does not start, crashes, exits with a nonzero code or runs past
// ten minutes (600000 ms) gives false and leaves errors untouched.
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

// The fixture's ADTS frames repeated to the length of the remark.
QByteArray repeatedFixture()
{
    const QByteArray fixture = readFile(qEnvironmentVariable("KORVESSA_SOURCE_DIR", QStringLiteral(".")) +
                                        QStringLiteral("/tests/fixtures/aac/mono32k.aac"));
    QList<QByteArray> frames;
    for (int offset = 0; offset + 7 <= fixture.size();) {
        const auto *b = reinterpret_cast<const unsigned char *>(fixture.constData() + offset);
        // The ADTS frame length has 13 bits spread over three bytes and counts the header too. Low
        // bits 0 in b[3], b[4] = 0x20 and b[5] = 0x60 give 256 + 3 = 259 bytes.
        const int length = ((b[3] & 3) << 11) | (b[4] << 3) | (b[5] >> 5);
        // A length below the 7-byte header would stall or misplace the walk, and a frame cut off
        // by the end of the file must not be repeated, so parsing ends there with the frames found
        // so far.
        if (b[0] != 0xFF || length < 7 || offset + length > fixture.size())
            break;
        frames << fixture.mid(offset, length);
        offset += length;
    }
    QByteArray stream;
    // An AAC frame holds 1024 samples: 70 x 32000 / 1024 = 2187.5, cut to 2187 and raised by one
    // to 2188 frames, or 70.016 seconds.
    const int count = int(kSeconds * 32000 / 1024) + 1;
    for (int i = 0; !frames.isEmpty() && i < count; ++i)
        stream += frames.at(i % frames.size());
    return stream;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString aac = dir.filePath(QStringLiteral("remark.aac"));
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    QByteArray stream;
    if (!ffmpeg.isEmpty()) {
        // The two tones peak at 0.25 + 0.08 = 0.33 of full scale, so their sum does not clip. The
        // duration replaces %1.
        const QString voice = QStringLiteral(
            "aevalsrc='0.25*sin(2*PI*(180+8*sin(2*PI*5*t))*t)*(0.4+0.6*abs(sin(2*PI*2.2*t)))"
            "+0.08*sin(2*PI*(720+20*sin(2*PI*3*t))*t)':s=32000:d=%1")
                                  .arg(kSeconds);
        if (run(ffmpeg, {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                         QStringLiteral("-nostdin"), QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                         QStringLiteral("-i"), voice, QStringLiteral("-c:a"), QStringLiteral("aac"),
                         QStringLiteral("-ar"), QStringLiteral("32000"), QStringLiteral("-ac"), QStringLiteral("1"),
                         QStringLiteral("-b:a"), QStringLiteral("48k"), QStringLiteral("-f"), QStringLiteral("adts"), aac}))
            stream = readFile(aac);
    }
    // Reached without ffmpeg and also when its encoding failed. The stream is written to the same
    // path because the ffmpeg timing below reads the file, not the array.
    if (stream.isEmpty()) {
        stream = repeatedFixture();
        QFile file(aac);
        if (!file.open(QIODevice::WriteOnly) || file.write(stream) != stream.size())
            return 1;
    }
    if (stream.isEmpty()) {
        std::printf("no remark to convert (no ffmpeg and no decoder fixture)\n");
        return 1;
    }

    const QString folder = dir.path() + QStringLiteral("/temp/");
    // The fastest pass is kept, as other load on the machine can only lengthen a pass.
    double best = 1e9;
    for (int pass = 0; pass < 5; ++pass) {
        QElapsedTimer timer;
        timer.start();
        if (!Ovrana::VoiceRemark::convertVoice(stream.constData(), stream.size(), folder)) {
            std::printf("conversion failed\n");
            return 1;
        }
        best = qMin(best, timer.nsecsElapsed() / 1e6);
    }
    const qint64 wavSize = QFile(folder + Ovrana::voiceWavFileName).size();
    std::printf("voice_convert: %.0f s remark, %lld AAC bytes -> %lld WAV bytes\n", kSeconds,
                static_cast<long long>(stream.size()), static_cast<long long>(wavSize));
    std::printf("  ours (write, decode, wrap; best of 5): %8.1f ms\n", best);
    if (ffmpeg.isEmpty()) {
        std::printf("  ffmpeg: not installed\n");
        return 0;
    }
    QByteArray errors;
    // The encoder's "-loglevel error" is left out here, since it would suppress the benchmark line
    // that is parsed below.
    if (!run(ffmpeg, {QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"), QStringLiteral("-benchmark"),
                      QStringLiteral("-y"), QStringLiteral("-i"), aac, QStringLiteral("-f"), QStringLiteral("wav"),
                      dir.filePath(QStringLiteral("ffmpeg.wav"))},
             &errors)) {
        std::printf("  ffmpeg: failed\n");
        return 0;
    }
    const QRegularExpressionMatch bench =
        QRegularExpression(QStringLiteral("bench: utime=([0-9.]+)s stime=([0-9.]+)s rtime=([0-9.]+)s"))
            .match(QString::fromLocal8Bit(errors));
    // The captures are in seconds and in the order user, system, real; the output puts real time
    // first, hence the indexes 3, 1, 2.
    if (bench.hasMatch())
        std::printf("  ffmpeg -benchmark to WAV:               %8.1f ms real (%.1f ms user, %.1f ms system)\n",
                    bench.captured(3).toDouble() * 1000, bench.captured(1).toDouble() * 1000,
                    bench.captured(2).toDouble() * 1000);
    else
        std::printf("  ffmpeg -benchmark: no timing line\n");
    return 0;
}
