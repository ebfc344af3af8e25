#ifndef PLUGINS_VOICEOUTPUT_VOICEOUTPUTPLUGIN_H
#define PLUGINS_VOICEOUTPUT_VOICEOUTPUTPLUGIN_H

#include "app/ui/MaterialTakedAnalyze/dock/VoiceOutput.h"

#include <QObject>

namespace Ovrana {

// Makes the Qt multimedia voice output known to the voice-remark player.
class VoiceOutputPlugin : public QObject, public VoiceOutputFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KorvessaVoiceOutputFactory_iid FILE "voiceoutput.json")
    Q_INTERFACES(Ovrana::VoiceOutputFactory)

public:
    VoiceOutput *createVoiceOutput(QObject *parent) override;
};

} // namespace Ovrana

#endif // PLUGINS_VOICEOUTPUT_VOICEOUTPUTPLUGIN_H
