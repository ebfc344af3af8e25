#ifndef APP_UI_MATERIALTAKEDANALYZE_DOCK_VOICEOUTPUT_H
#define APP_UI_MATERIALTAKEDANALYZE_DOCK_VOICEOUTPUT_H

#include <QString>
#include <QtPlugin>

#include <functional>

class QIODevice;
class QObject;

namespace Ovrana {

// The sound side of the voice-remark player. It lives in a plug-in loaded at
// the first voice remark shown, so that the program starts without the Qt
// multimedia libraries and their sound-server clients.
class VoiceOutput
{
public:
    virtual ~VoiceOutput() = default;

    enum StartResult { Started, NoDevice, OutputFailed };

    // Plays 16-bit mono samples at 32000 Hz from `samples` (kept open by the
    // caller) on the default output device.
    virtual StartResult start(QIODevice *samples) = 0;
    // Stops and lets go of a started output; nothing when none plays.
    virtual void stop() = 0;
    // Called on the GUI thread when a started output ran out of samples
    // (`failed` false) or stopped with an error (`failed` true).
    virtual void setFinishedHandler(std::function<void(bool failed)> handler) = 0;
    // The audio output while one plays, else null.
    virtual QObject *outputObject() const = 0;

    // The media player that reports the length in ms of the WAV file at
    // `wavPath` to `handler`; closeMedia lets go of the file again.
    virtual void openForDuration(const QString &wavPath, std::function<void(qint64)> handler) = 0;
    virtual void closeMedia() = 0;
};

class VoiceOutputFactory
{
public:
    virtual ~VoiceOutputFactory() = default;
    // A new output whose Qt objects are children of `parent`.
    virtual VoiceOutput *createVoiceOutput(QObject *parent) = 0;
};

} // namespace Ovrana

#define KorvessaVoiceOutputFactory_iid "org.korvessa.VoiceOutputFactory/1.1"
Q_DECLARE_INTERFACE(Ovrana::VoiceOutputFactory, KorvessaVoiceOutputFactory_iid)

#endif // APP_UI_MATERIALTAKEDANALYZE_DOCK_VOICEOUTPUT_H
