#include "app/ui/MaterialTakedAnalyze/dock/VoiceRemark.h"

#include "codecs/aacdec/AacDecoder.h"
#include "platform/atomicfile/AtomicFileWriter.h"
#include "senv/svc/util/ProgramConstants.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cstdint>
#include <cstring>
#include <memory>

// AAC voice remark to "temp.pcm" and "temp.wav". The decoder works in one
// block of memory of its own size query; the input is read in pieces, one
// frame's PCM is written at a time.
namespace Ovrana {

namespace {

constexpr int WavHeaderSize = 44;
constexpr qint64 ReadPiece = 2048;
constexpr qint64 BufferSize = 8192;

// A block of `size` bytes whose start is aligned to `alignment`.
struct AlignedBlock
{
    std::unique_ptr<unsigned char[]> storage;
    unsigned char *start = nullptr;

    bool allocate(std::size_t size, std::size_t alignment)
    {
        storage.reset(new (std::nothrow) unsigned char[size + alignment + 4]);
        if (!storage)
            return false;
        const auto address = reinterpret_cast<std::uintptr_t>(storage.get());
        start = storage.get() + (alignment - address % alignment) % alignment;
        return true;
    }
};

QByteArray wavHeader(qint64 pcmSize)
{
    QByteArray header(WavHeaderSize, '\0');
    char *h = header.data();
    auto put32 = [h](int offset, quint32 value) { qToLittleEndian<quint32>(value, h + offset); };
    auto put16 = [h](int offset, quint16 value) { qToLittleEndian<quint16>(value, h + offset); };
    std::memcpy(h, "RIFF", 4);
    put32(4, quint32(pcmSize - 8));
    std::memcpy(h + 8, "WAVE", 4);
    std::memcpy(h + 12, "fmt ", 4);
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, 32000);
    put32(28, 64000);
    put16(32, 2);
    put16(34, 16);
    std::memcpy(h + 36, "data", 4);
    put32(40, quint32(pcmSize - WavHeaderSize));
    return header;
}

} // namespace

bool VoiceRemark::convertVoice(const char *aac, qint64 size, const QString &folder)
{
    if (!aac || size <= 0)
        return false;
    if (!QDir().mkpath(folder))
        return false;
    const QString aacPath = folder + voiceAacFileName;
    const QString pcmPath = folder + voicePcmFileName;
    if (!atomicfile::AtomicFileWriter::writeFile(aacPath, QByteArray(aac, int(size))))
        return false;
    const int decoded = decodeAacToPcm(aacPath, pcmPath);
    if (decoded != 1) {
        qDebug() << "VoiceRemark: decodeAacToPcm failed" << decoded;
        return false;
    }
    return pcmToWav(pcmPath, folder + voiceWavFileName);
}

bool VoiceRemark::pcmToWav(const QString &pcmPath, const QString &wavPath)
{
    QFile pcm(pcmPath);
    if (!pcm.open(QIODevice::ReadOnly))
        return false;
    const qint64 pcmSize = pcm.size();
    // Shorter than the header, the two sizes would be negative.
    if (pcmSize < WavHeaderSize || !pcm.seek(WavHeaderSize))
        return false;
    atomicfile::AtomicFileWriter wav(wavPath);
    if (!wav.open() || !wav.write(wavHeader(pcmSize)))
        return false;
    // Whole groups of four bytes; a mono stream never leaves a shorter rest.
    qint64 remaining = (pcmSize - WavHeaderSize) / 4 * 4;
    QByteArray piece;
    while (remaining > 0) {
        piece = pcm.read(qMin<qint64>(remaining, 64 * 1024));
        if (piece.isEmpty() || !wav.write(piece)) {
            wav.cancel();
            return false;
        }
        remaining -= piece.size();
    }
    return wav.commit();
}

int VoiceRemark::decodeAacToPcm(const QString &aacPath, const QString &pcmPath)
{
    QFile input(aacPath);
    if (!input.open(QIODevice::ReadOnly))
        return -97;
    atomicfile::AtomicFileWriter output(pcmPath);
    if (!output.open())
        return -97;

    const char params = 0;
    AacMemInfo mem = {};
    if (aacGetMemSize(&params, &mem) != AAC_OK || mem.size <= 0 || mem.alignment <= 0)
        return -98;
    AlignedBlock decoderMemory;
    if (!decoderMemory.allocate(std::size_t(mem.size), std::size_t(mem.alignment))) {
        output.cancel();
        return -99;
    }
    mem.base = decoderMemory.start;
    AacHandle handle = nullptr;
    if (aacCreate(&params, &mem, &handle) != AAC_OK) {
        output.cancel();
        return -98;
    }
    AlignedBlock in;
    AlignedBlock out;
    if (!in.allocate(BufferSize, std::size_t(mem.alignment)) || !out.allocate(BufferSize, std::size_t(mem.alignment))) {
        output.cancel();
        return -98;
    }

    qint64 buffered = 0;
    bool endOfInput = false;
    // Fills the buffer up to `target` bytes; the end of the file is noted.
    auto refill = [&](qint64 target) {
        while (!endOfInput && buffered < target) {
            const qint64 got = input.read(reinterpret_cast<char *>(in.start) + buffered, target - buffered);
            if (got <= 0)
                endOfInput = true;
            else
                buffered += got;
        }
    };
    refill(ReadPiece);

    int result = 1;
    int frames = 0;
    while (buffered > 0) {
        AacFrameIo io = {};
        io.input = in.start;
        io.output = out.start;
        io.inputBytes = std::int32_t(buffered);
        const AacResult decoded = aacDecodeFrame(handle, &io);
        if (decoded != AAC_OK) {
            if (decoded == AAC_ERR_NEED_DATA && !endOfInput && buffered < BufferSize) {
                // A frame longer than the piece read so far.
                refill(BufferSize);
                continue;
            }
            // The stream's end (a cut last frame, trailing bytes without a
            // frame) or a broken frame after good ones: the frames before are
            // kept. A stream that decodes no frame at all fails.
            if (frames > 0 && decoded != AAC_ERR_NEED_DATA)
                qDebug() << "VoiceRemark: decoding stopped after" << frames << "frames:" << Qt::hex << decoded;
            result = frames > 0 ? 1 : int(decoded);
            break;
        }
        ++frames;
        if (io.pcmBytes > 0 && !output.write(reinterpret_cast<const char *>(out.start), io.pcmBytes)) {
            output.cancel();
            return -97;
        }
        const qint64 consumed = qBound<qint64>(0, io.bytesConsumed, buffered);
        if (consumed == 0 && io.pcmBytes == 0)
            break;
        std::memmove(in.start, in.start + consumed, std::size_t(buffered - consumed));
        buffered -= consumed;
        if (buffered < ReadPiece)
            refill(ReadPiece);
    }
    if (frames == 0 && result == 1)
        result = int(AAC_ERR_NEED_DATA);
    if (result != 1) {
        output.cancel();
        return result;
    }
    return output.commit() ? 1 : -97;
}

} // namespace Ovrana
