/*
 * Plays one voice remark in a small widget driven by show, hide, timer, mouse and button events.
 * setVoiceData only stores the id; showEvent and onPlayBtnClicked both call loadVoiceData, which
 * converts the voice to a WAV file when the picture changed. Play opens that file, hands it to the
 * output and lets a one-second timer move the time field. The button, hiding, a failed start and
 * the output's own end all lead to resetPlayer, which returns timer, field, button, output and
 * file to idle together.
 */
#include "app/ui/MaterialTakedAnalyze/dock/VoiceRemark.h"

#include "app/control/collection/CollectionManager.h"
#include "app/control/collection/TakedCollection.h"
#include "app/control/material/Material.h"
#include "app/control/material/MaterialManager.h"
#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/ui/MaterialTakedAnalyze/DockWidgetResources.h"
#include "app/ui/MaterialTakedAnalyze/dock/VoiceOutput.h"
#include "platform/tesselcontrol/CToolPushButton.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/util/ProgramConstants.h"

#include <QCursor>
#include <QDebug>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPluginLoader>
#include <QTimerEvent>
#include <QVBoxLayout>

namespace Ovrana {

namespace {

constexpr int WavHeaderSize = 44;
// One 16-bit channel at 32000 samples a second: 32000 * 2 = 64000.
constexpr int BytesPerSecond = 64000;

// Loaded once, at the first voice shown; null when the plug-in is missing.
VoiceOutputFactory *voiceOutputFactory()
{
    // The static keeps a null result too, so a plug-in that failed to load is not tried again
    // until the program restarts. The local loader may end here: QPluginLoader's destructor does
    // not unload the plug-in, so the factory stays valid.
    static VoiceOutputFactory *const factory = [] {
        QPluginLoader loader(LocationsSetting::pluginsFolder() + QStringLiteral("voice/voiceoutput"));
        auto *found = qobject_cast<VoiceOutputFactory *>(loader.instance());
        if (!found)
            qWarning().noquote() << "VoiceRemark: no voice output:" << loader.errorString();
        return found;
    }();
    return factory;
}

} // namespace

VoiceRemark::VoiceRemark(QWidget *parent)
    : QWidget(parent)
    , m_position(0, 0)
{
    initDockWidgetResources();
    setupForm();
    // Without tracking, mouseMoveEvent would run only while a mouse button is held down.
    setMouseTracking(true);
    connect(m_playButton, &QAbstractButton::clicked, this, &VoiceRemark::onPlayBtnClicked);
}

VoiceRemark::~VoiceRemark()
{
    // The handler captures this, so it is removed before stop; an end reported during stop would
    // otherwise run resetPlayer on a widget being destroyed.
    if (m_output) {
        m_output->setFinishedHandler({});
        m_output->stop();
    }
}

QObject *VoiceRemark::audioOutput() const
{
    return m_output ? m_output->outputObject() : nullptr;
}

// Takes ownership of the new output and silences the old one before stopping it, so its end cannot
// reset the player. After a null, voiceOutput asks the plug-in again at the next use.
void VoiceRemark::setVoiceOutput(std::unique_ptr<VoiceOutput> output)
{
    if (m_output) {
        m_output->setFinishedHandler({});
        m_output->stop();
    }
    m_output = std::move(output);
    if (m_output) {
        m_output->setFinishedHandler([this](bool failed) {
            resetPlayer();
            if (failed)
                failPlay(tr("VoiceOutputStopped"));
        });
    }
}

VoiceOutput *VoiceRemark::voiceOutput()
{
    if (!m_output) {
        if (VoiceOutputFactory *factory = voiceOutputFactory())
            setVoiceOutput(std::unique_ptr<VoiceOutput>(factory->createVoiceOutput(this)));
    }
    return m_output.get();
}

void VoiceRemark::setupForm()
{
    setObjectName(QStringLiteral("VoiceRemark"));
    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_verticalLayout->setSpacing(6);
    m_verticalLayout->setContentsMargins(0, 0, 0, 0);
    m_widget = new QWidget(this);
    m_widget->setObjectName(QStringLiteral("widget"));
    m_widget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_widget->setMaximumSize(142, 32);
    m_horizontalLayout = new QHBoxLayout(m_widget);
    m_horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_horizontalLayout->setSpacing(6);
    m_horizontalLayout->setContentsMargins(8, 3, 8, 5);
    m_playButton = new TesselControl::CToolPushButton(m_widget);
    m_playButton->setObjectName(QStringLiteral("VoiceRemarkToolButton"));
    m_playButton->setCheckable(true);
    m_playButton->setFixedSize(24, 24);
    QIcon icon;
    const QString audio = QStringLiteral(":/Editor/Button/Images/Button/common_audio.svg");
    icon.addFile(audio, QSize(24, 24), QIcon::Normal, QIcon::Off);
    icon.addFile(audio, QSize(24, 24), QIcon::Selected, QIcon::Off);
    m_playButton->setIcon(icon);
    m_playButton->setIconSize(QSize(24, 24));
    m_horizontalLayout->addWidget(m_playButton);
    m_timeField = new QLineEdit(m_widget);
    m_timeField->setObjectName(QStringLiteral("TextRemarkEdit"));
    m_timeField->setFixedSize(58, 20);
    m_timeField->setReadOnly(true);
    m_timeField->setText(QStringLiteral("00:00"));
    m_horizontalLayout->addWidget(m_timeField);
    m_verticalLayout->addWidget(m_widget);
}

QString VoiceRemark::wavPath() const
{
    return LocationsSetting::tempFolder() + voiceWavFileName;
}

void VoiceRemark::setVoiceData(int id, bool fromLibrary)
{
    // Keeping the old id lets loadVoiceData see a change. After 7 was loaded, setting 9 leaves the
    // pair 7 and 9 and forces a conversion; setting 7 again leaves 7 and 7, and with the same path
    // the WAV file is reused.
    m_previousId = m_currentId;
    m_currentId = id;
    m_fromLibrary = fromLibrary;
}

void VoiceRemark::loadVoiceData()
{
    VoiceRemarkBlock voice;
    bool taken = false;
    if (m_fromLibrary) {
        MaterialManager *library = findMaterialManager();
        Material *material = library ? library->findMaterial(m_currentId) : nullptr;
        if (!material)
            return;
        const QString path = QFileInfo(QString::fromStdString(material->getFileDir())).filePath();
        if (path != m_voiceFilePath || m_previousId != m_currentId) {
            m_voiceFilePath = path;
            // Making both ids equal keeps the next call, such as play after show, from converting
            // the same voice again.
            m_previousId = m_currentId;
            m_needsConversion = true;
        }
        voice = material->getVoiceRemark();
        taken = true;
    } else {
        CollectionManager *collections = findCollectionManager();
        TakedCollection *work = collections ? collections->getWorkCollection() : nullptr;
        if (!work)
            return;
        MaterialTakedManager *pictures = findMaterialTakedManager();
        if (pictures && work->containsTakedId(m_currentId)) {
            const PictureEntry entry = pictures->materialTakedWithType(m_currentId);
            auto *picture = dynamic_cast<IRTakedMaterial *>(entry.picture);
            if (entry.pictureType != 3 || !picture)
                return;
            const QString path = QFileInfo(QString::fromStdString(picture->getInfo().fullPath)).filePath();
            if (path != m_voiceFilePath || m_previousId != m_currentId) {
                m_voiceFilePath = path;
                m_previousId = m_currentId;
                m_needsConversion = true;
            }
            voice = picture->getVoiceData();
            taken = true;
        }
    }
    if (!m_needsConversion)
        return;
    // Cleared before the attempt, so a failed conversion is not repeated at each show or play; a
    // new path or id sets it again. The counter includes failed attempts.
    m_needsConversion = false;
    ++m_conversions;
    // Without a voice record the pending conversion fails for lack of data.
    m_lastConversionOk = taken && convertVoice(voice.data.data(), qint64(voice.data.size()), LocationsSetting::tempFolder());
}

// The button is checkable and clicked comes after the toggle, so checked means start here and
// unchecked means stop. The setChecked(false) in resetPlayer emits no clicked signal and does not
// lead back here.
void VoiceRemark::onPlayBtnClicked()
{
    if (!m_playButton->isChecked()) {
        stopPlayback();
        return;
    }
    loadVoiceData();
    if (!m_lastConversionOk) {
        resetPlayer();
        failPlay(tr("VoiceRemarkUnreadable"));
        return;
    }
    // isPlaying follows this timer, which runs before the output has started; if the start fails,
    // resetPlayer ends it.
    if (m_timerId == 0)
        m_timerId = startTimer(1000, Qt::CoarseTimer);
    m_position = QTime(0, 0);
    showPosition();
    const QString failure = startPlayback();
    if (!failure.isEmpty()) {
        resetPlayer();
        failPlay(failure);
        return;
    }
    m_lastFailure.clear();
}

QString VoiceRemark::startPlayback()
{
    if (audioOutput())
        return QString();
    m_wavFile.setFileName(wavPath());
    if (!m_wavFile.open(QIODevice::ReadOnly))
        return tr("VoiceRemarkUnreadable");
    VoiceOutput *output = voiceOutput();
    if (!output) {
        m_wavFile.close();
        return tr("VoiceOutputMissing");
    }
    // The samples follow the header; the header itself is not sound.
    m_wavFile.seek(WavHeaderSize);
    // The output gets a pointer to m_wavFile, so the file has to stay open while it plays. That is
    // why resetPlayer stops the output first and closes the file after it.
    const VoiceOutput::StartResult started = output->start(&m_wavFile);
    if (started != VoiceOutput::Started) {
        m_wavFile.close();
        return started == VoiceOutput::NoDevice ? tr("NoSoundOutputDevice") : tr("VoiceOutputStopped");
    }
    return QString();
}

void VoiceRemark::failPlay(const QString &reason)
{
    m_lastFailure = reason;
    emit signalShowMessage(2, reason, true);
}

void VoiceRemark::stopPlayback()
{
    // Returning early leaves the remark's length in the time field when an idle player is hidden;
    // resetPlayer would overwrite it with 00:00.
    if (m_timerId == 0 && !audioOutput())
        return;
    resetPlayer();
}

void VoiceRemark::resetPlayer()
{
    if (m_timerId != 0) {
        killTimer(m_timerId);
        m_timerId = 0;
    }
    m_position = QTime(0, 0);
    m_timeField->setText(QStringLiteral("00:00"));
    m_playButton->setChecked(false);
    if (m_output)
        m_output->stop();
    if (m_wavFile.isOpen())
        m_wavFile.close();
}

// A Qt audio output turns idle when its data runs out, so the end of the sound resets the player;
// other states change nothing here.
void VoiceRemark::onStateChanged(QAudio::State state)
{
    // The plug-in reports a failed output through its finished handler.
    if (state == QAudio::IdleState)
        resetPlayer();
}

// Takes milliseconds and drops the fraction, so 2500 shows 00:02. Hours are not shown: 3725000 is
// 01:02:05 and reads 02:05.
void VoiceRemark::onAudioDurationChanged(qint64 duration)
{
    m_timeField->setText(QTime(0, 0).addSecs(int(duration / 1000)).toString(QStringLiteral("mm:ss")));
}

void VoiceRemark::showPosition()
{
    m_timeField->setText(m_position.toString(QStringLiteral("mm:ss")));
}

void VoiceRemark::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timerId) {
        QWidget::timerEvent(event);
        return;
    }
    // Counts timer ticks, not samples played, so the display can drift slightly from the sound.
    m_position = m_position.addSecs(1);
    showPosition();
}

void VoiceRemark::showEvent(QShowEvent *event)
{
    loadVoiceData();
    if (m_lastConversionOk) {
        if (VoiceOutput *output = voiceOutput())
            output->openForDuration(wavPath(), [this](qint64 duration) { onAudioDurationChanged(duration); });
        // The length from the WAV header at once: without a media service
        // (no plugins installed) no duration would ever come.
        QFile wav(wavPath());
        // For a file of 160044 bytes, 160000 * 1000 / 64000 gives 2500 ms. A file with nothing but
        // the header gives 0, and a shorter one leaves the field alone. A duration that
        // openForDuration reports later replaces this value.
        if (wav.open(QIODevice::ReadOnly) && wav.size() >= WavHeaderSize)
            onAudioDurationChanged((wav.size() - WavHeaderSize) * 1000 / BytesPerSecond);
    }
    QWidget::showEvent(event);
}

void VoiceRemark::hideEvent(QHideEvent *event)
{
    if (m_output)
        m_output->closeMedia();
    stopPlayback();
    QWidget::hideEvent(event);
}

void VoiceRemark::mouseMoveEvent(QMouseEvent *event)
{
    if (m_fromLibrary) {
        // Only a library player hides itself when the mouse leaves this area. With pos() at (100,
        // 200) it runs from (90, 170) to (170, 232), both corners included.
        const QRect keepAlive(pos() + QPoint(-10, -30), pos() + QPoint(70, 32));
        if (keepAlive.contains(event->globalPos())) {
            show();
        } else {
            stopPlayback();
            hide();
        }
    }
    QWidget::mouseMoveEvent(event);
}

} // namespace Ovrana
