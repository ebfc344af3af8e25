#include "plugins/voiceoutput/VoiceOutputPlugin.h"

#include <QAudioDeviceInfo>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QDebug>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>

namespace Ovrana {

namespace {

class QtVoiceOutput : public VoiceOutput
{
public:
    explicit QtVoiceOutput(QObject *parent)
        : m_parent(parent)
    {
    }

    ~QtVoiceOutput() override
    {
        stop();
        delete m_mediaPlayer;
    }

    StartResult start(QIODevice *samples) override
    {
        stop();
        // No sound device (servers, CI): nothing to play on.
        const QAudioDeviceInfo device = QAudioDeviceInfo::defaultOutputDevice();
        if (device.isNull()) {
            qDebug() << "VoiceRemark: no audio output device";
            return NoDevice;
        }
        QAudioFormat format;
        format.setSampleRate(32000);
        format.setChannelCount(1);
        format.setSampleSize(16);
        format.setCodec(QStringLiteral("audio/pcm"));
        format.setByteOrder(QAudioFormat::LittleEndian);
        format.setSampleType(QAudioFormat::SignedInt);
        m_audio = new QAudioOutput(device, format, m_parent);
        QObject::connect(m_audio, &QAudioOutput::stateChanged, m_audio, [this](QAudio::State state) {
            const bool failed = state == QAudio::StoppedState && m_audio && m_audio->error() != QAudio::NoError;
            if ((state == QAudio::IdleState || failed) && m_finished)
                m_finished(failed);
        });
        m_audio->start(samples);
        if (m_audio->error() != QAudio::NoError) {
            qDebug() << "VoiceRemark: the audio output failed" << m_audio->error();
            stop();
            return OutputFailed;
        }
        return Started;
    }

    void stop() override
    {
        if (!m_audio)
            return;
        QAudioOutput *audio = m_audio;
        m_audio = nullptr;
        audio->disconnect();
        audio->stop();
        audio->deleteLater();
    }

    void setFinishedHandler(std::function<void(bool)> handler) override { m_finished = std::move(handler); }

    QObject *outputObject() const override { return m_audio; }

    void openForDuration(const QString &wavPath, std::function<void(qint64)> handler) override
    {
        if (!m_mediaPlayer) {
            m_mediaPlayer = new QMediaPlayer(m_parent);
            // The zero a media player reports while it loads or lets go of
            // a file would hide the length already read from the header.
            QObject::connect(m_mediaPlayer, &QMediaPlayer::durationChanged, m_mediaPlayer, [this](qint64 duration) {
                if (duration > 0 && m_duration)
                    m_duration(duration);
            });
        }
        m_duration = std::move(handler);
        m_mediaPlayer->setMedia(QUrl::fromLocalFile(wavPath));
        m_mediaPlayer->stop();
    }

    void closeMedia() override
    {
        if (m_mediaPlayer)
            m_mediaPlayer->setMedia(QMediaContent());
    }

private:
    QObject *m_parent;
    QPointer<QAudioOutput> m_audio;
    QPointer<QMediaPlayer> m_mediaPlayer;
    std::function<void(bool)> m_finished;
    std::function<void(qint64)> m_duration;
};

} // namespace

VoiceOutput *VoiceOutputPlugin::createVoiceOutput(QObject *parent)
{
    return new QtVoiceOutput(parent);
}

} // namespace Ovrana
