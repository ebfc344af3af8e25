#ifndef APP_UI_MATERIALTAKEDANALYZE_DOCK_VOICEREMARK_H
#define APP_UI_MATERIALTAKEDANALYZE_DOCK_VOICEREMARK_H

#include <QAudio>
#include <QFile>
#include <QString>
#include <QTime>
#include <QWidget>

#include <memory>
#include <vector>

class QHBoxLayout;
class QLineEdit;
class QVBoxLayout;

namespace TesselControl {
class CToolPushButton;
}

namespace Ovrana {

class VoiceOutput;

// Pop-up player of a picture's voice remark: the AAC stream is written to
// "temp.aac", decoded to "temp.pcm" and wrapped as "temp.wav" (32000 Hz,
// mono, 16 bit) in the temp folder, then played through the audio output.
// The time field shows the remark's length until play starts, then counts
// the seconds played. Everything runs on the GUI thread. The sound output
// and the media player come from the voice output plug-in, loaded at the
// first voice shown.
class VoiceRemark : public QWidget
{
    Q_OBJECT

public:
    explicit VoiceRemark(QWidget *parent = nullptr);
    ~VoiceRemark() override;

    // Nothing is read here; the data is loaded when the player is shown or
    // play is pressed. `fromLibrary`: a library picture id, else a taked id.
    void setVoiceData(int id, bool fromLibrary);

    // The three steps of a conversion, in `folder` (ending with a separator).
    // convertVoice: false for no bytes, a file that cannot be written or
    // read, a failed decode or a PCM file shorter than the WAV header.
    static bool convertVoice(const char *aac, qint64 size, const QString &folder);
    // 1 on success; -97 a file could not be opened, -98 the decoder could
    // not be made, -99 no memory, else the decoder's error code.
    static int decodeAacToPcm(const QString &aacPath, const QString &pcmPath);
    static bool pcmToWav(const QString &pcmPath, const QString &wavPath);

    TesselControl::CToolPushButton *playButton() const { return m_playButton; }
    QLineEdit *timeField() const { return m_timeField; }
    bool isPlaying() const { return m_timerId != 0; }
    bool lastConversionSucceeded() const { return m_lastConversionOk; }
    int conversionCount() const { return m_conversions; }
    // The audio output while one plays, else null.
    QObject *audioOutput() const;
    // The output to play on instead of the plug-in's.
    void setVoiceOutput(std::unique_ptr<VoiceOutput> output);
    // Why the last press of play gave no sound; empty after a start.
    QString lastFailure() const { return m_lastFailure; }

signals:
    // A play that gives no sound tells why (state 2: a failure).
    void signalShowMessage(int state, const QString &message, bool closable);

public slots:
    void onPlayBtnClicked();
    void onStateChanged(QAudio::State state);
    void onAudioDurationChanged(qint64 duration);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    void setupForm();
    void loadVoiceData();
    // Empty when the output started, else why it did not.
    QString startPlayback();
    void failPlay(const QString &reason);
    // Ends a running playback; nothing when none runs.
    void stopPlayback();
    // Back to the idle state: no timer, "00:00", the button off, no output.
    void resetPlayer();
    void showPosition();
    QString wavPath() const;
    // The plug-in's output, made on first use; null without the plug-in.
    VoiceOutput *voiceOutput();

    QVBoxLayout *m_verticalLayout = nullptr;
    QWidget *m_widget = nullptr;
    QHBoxLayout *m_horizontalLayout = nullptr;
    TesselControl::CToolPushButton *m_playButton = nullptr;
    QLineEdit *m_timeField = nullptr;
    QTime m_position;
    int m_currentId = 0;
    int m_timerId = 0;
    bool m_fromLibrary = false;
    QFile m_wavFile;
    std::unique_ptr<VoiceOutput> m_output;
    int m_previousId = -1;
    QString m_voiceFilePath;
    bool m_needsConversion = true;
    bool m_lastConversionOk = false;
    int m_conversions = 0;
    QString m_lastFailure;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_DOCK_VOICEREMARK_H
