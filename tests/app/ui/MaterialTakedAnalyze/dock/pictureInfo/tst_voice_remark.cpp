/*
 * Checks the voice remark player from the AAC stream up to the dock. The lower tests feed ADTS
 * frames to the converter and compare the PCM and WAV files it leaves in a folder. The upper ones
 * open a picture, show the player and read its button, time text and messages. Sizes rest on one
 * rule: a frame decodes to 1024 mono 16-bit samples, 2048 bytes. The sound device is replaced by a
 * recording output where the result must not depend on the machine. Fixture frames are loaded once
 * and shared by the tests.
 */
#include "InfoDockFixture.h"
#include "../../../../control/takedMaterial/TakedTestServer.h"

#include "app/ui/MaterialTakedAnalyze/dock/PictureInfoDock.h"
#include "app/ui/MaterialTakedAnalyze/dock/VoiceOutput.h"
#include "app/ui/MaterialTakedAnalyze/dock/VoiceRemark.h"
#include "platform/tesselcontrol/CIconPushButton.h"
#include "platform/tesselcontrol/CToolPushButton.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/util/ProgramConstants.h"

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cmath>

using Ovrana::VoiceRemark;
using resultDockFixture::Fixture;

namespace {

// A file that cannot be opened reads as empty, so a missing result shows up as a failed size or
// content comparison in the caller.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads without a bounds check, so the caller must already know that offset + 4 bytes exist.
// verifyWav compares the size first for that reason.
quint32 le32(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

// The two-byte counterpart of le32, with the same demand on the caller: offset + 2 must lie within
// the bytes.
quint16 le16(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<quint16>(bytes.constData() + offset);
}

// The WAV header as the player writes it for a PCM file of `pcmSize` bytes.
void verifyWav(const QByteArray &wav, qint64 pcmSize)
{
    // The WAV is as long as the PCM, not 44 bytes longer, because the header takes the place of
    // the first 44 PCM bytes. A mismatch returns from this helper before the header is read, but
    // the calling test goes on, since QCOMPARE leaves just the function it stands in.
    QCOMPARE(qint64(wav.size()), pcmSize);
    QCOMPARE(wav.left(4), QByteArray("RIFF"));
    // The RIFF size leaves out its own 8 leading bytes: 204800 bytes of PCM give 204792.
    QCOMPARE(qint64(le32(wav, 4)), pcmSize - 8);
    QCOMPARE(wav.mid(8, 4), QByteArray("WAVE"));
    QCOMPARE(wav.mid(12, 4), QByteArray("fmt "));
    // A 16-byte format chunk with format 1 is plain PCM.
    QCOMPARE(le32(wav, 16), 16u);
    QCOMPARE(le16(wav, 20), quint16(1));
    QCOMPARE(le16(wav, 22), quint16(1));
    // The rates hang together: 32000 samples a second, one channel, 2 bytes a sample make 64000
    // bytes a second and a block of 2 bytes. Changing one of these numbers means changing the
    // others.
    QCOMPARE(le32(wav, 24), 32000u);
    QCOMPARE(le32(wav, 28), 64000u);
    QCOMPARE(le16(wav, 32), quint16(2));
    QCOMPARE(le16(wav, 34), quint16(16));
    QCOMPARE(wav.mid(36, 4), QByteArray("data"));
    // The data size leaves out the whole header: 204800 - 44 = 204756.
    QCOMPARE(qint64(le32(wav, 40)), pcmSize - 44);
}

// The names are appended without a separator, so the temp folder has to end in a slash.
QString tempFile(const QString &name)
{
    return Ovrana::LocationsSetting::tempFolder() + name;
}

// Stands in for the sound output: keeps the samples it is given to play and
// answers start as told.
class RecordingOutput : public Ovrana::VoiceOutput
{
public:
    // The answer is fixed for the life of the object, so each data row builds an output of its
    // own.
    explicit RecordingOutput(StartResult answer)
        : m_answer(answer)
    {
    }

    StartResult start(QIODevice *samples) override
    {
        // Counted before the answer is looked at, so a refused start counts as an attempt too.
        ++starts;
        if (m_answer != Started)
            return m_answer;
        // Takes all samples at once instead of at sound speed. Playback still counts as running
        // until finish is called, which lets a test look at the playing state without a race
        // against the clock.
        played = samples->readAll();
        m_playing = true;
        return Started;
    }
    void stop() override { m_playing = false; }
    void setFinishedHandler(std::function<void(bool)> handler) override { m_finished = std::move(handler); }
    // Non-null just while playing, so the pointer doubles as the sign of a live output. The token
    // is mutable because this const method hands out a non-const pointer to it.
    QObject *outputObject() const override { return m_playing ? &m_token : nullptr; }
    void openForDuration(const QString &, std::function<void(qint64)>) override {}
    void closeMedia() override {}

    // The output's end: run out of samples, or stopped by an error.
    void finish(bool failed)
    {
        // Cleared before the handler runs, so that a handler asking for outputObject already sees
        // a stopped output.
        m_playing = false;
        if (m_finished)
            m_finished(failed);
    }

    int starts = 0;
    QByteArray played;

private:
    StartResult m_answer;
    bool m_playing = false;
    mutable QObject m_token;
    std::function<void(bool)> m_finished;
};

// The root mean square of 16-bit little-endian samples.
double rms(const QByteArray &samples)
{
    // An odd trailing byte is dropped by the division. With no complete sample the function
    // returns 0 rather than dividing by zero.
    const int count = samples.size() / 2;
    if (count == 0)
        return 0;
    double sum = 0;
    for (int i = 0; i < count; ++i) {
        // Squares are summed as double, because the square of a 16-bit sample reaches about 1.07e9
        // and a few of them would overflow an int. Samples 3 and 4 give sqrt((9 + 16) / 2), about
        // 3.54.
        const double v = qFromLittleEndian<qint16>(samples.constData() + 2 * i);
        sum += v * v;
    }
    return std::sqrt(sum / count);
}

} // namespace

// The tests share the fixture frames and one temporary folder; each takes file or folder names of
// its own or removes what an earlier data row left there.
class VoiceRemarkTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this slot once before the others and calls a slot ending in _data to fill the
    // table of the test with the same name, so the names must stay paired.
    void initTestCase();
    void hundredFrames();
    void streamEnds_data();
    void streamEnds();
    void shortPcmFails();
    void unwritableFolder();
    void realRemarkInOfflinePicture();
    void convertsOncePerPicture();
    void durationText_data();
    void durationText();
    void playWithoutDeviceOrToEnd();
    void nothingToPlay();
    void exampleRemarkPlaysFromDock_data();
    void exampleRemarkPlaysFromDock();
    void playerBesideReadableRemark_data();
    void playerBesideReadableRemark();

private:
    QByteArray m_fixture;
    QList<QByteArray> m_frames;
    // Removed with its contents when the test object is destroyed, so nothing written below it
    // needs cleaning up.
    QTemporaryDir m_dir;
};

// A failed check here makes Qt Test skip the remaining tests, so they can index m_frames without
// checking for an empty list.
void VoiceRemarkTest::initTestCase()
{
    m_fixture = infoDockFixture::monoFixture();
    QVERIFY(!m_fixture.isEmpty());
    m_frames = infoDockFixture::adtsFrames(m_fixture);
    QVERIFY(m_frames.size() > 10);
    QVERIFY(m_dir.isValid());
}

// Decodes a stream of known length. 100 frames of 1024 samples at 2 bytes give 204800 bytes.
void VoiceRemarkTest::hundredFrames()
{
    QByteArray stream;
    // The fixture may hold fewer than 100 frames, so the index wraps round and frames repeat. ADTS
    // frames carry their own headers, which is what lets them be strung together like this.
    for (int i = 0; i < 100; ++i)
        stream += m_frames.at(i % m_frames.size());
    // The folder does not exist yet, so the conversion has to create it. The trailing slash is
    // needed because the file names are appended directly.
    const QString folder = m_dir.path() + QStringLiteral("/hundred/");
    QVERIFY(VoiceRemark::convertVoice(stream.constData(), stream.size(), folder));
    QCOMPARE(readAll(folder + Ovrana::voiceAacFileName), stream);
    const QByteArray pcm = readAll(folder + Ovrana::voicePcmFileName);
    QCOMPARE(pcm.size(), 204800);
    const QByteArray wav = readAll(folder + Ovrana::voiceWavFileName);
    verifyWav(wav, 204800);
    QCOMPARE(le32(wav, 4), 204792u);
    QCOMPARE(le32(wav, 40), 204756u);
    // The samples after the header are the PCM file's from offset 44.
    QCOMPARE(wav.mid(44), pcm.mid(44));
}

// Each row names a stream, whether it converts, and how many whole frames must come out of it.
void VoiceRemarkTest::streamEnds_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<bool>("converts");
    QTest::addColumn<int>("frames");

    QByteArray whole;
    for (const QByteArray &frame : qAsConst(m_frames))
        whole += frame;
    const int count = m_frames.size();
    QTest::newRow("whole fixture, last piece decoded") << m_fixture << true << count;
    // Half of the last frame is cut off. An incomplete frame yields no samples, so one frame fewer
    // is expected, and the conversion still succeeds.
    QTest::newRow("cut last frame") << whole.left(whole.size() - m_frames.last().size() / 2) << true << count - 1;
    // An ADTS frame starts with twelve set bits, which a run of 0x5a never contains. The tail
    // therefore must not add a frame, nor spoil those before it.
    QTest::newRow("trailing garbage") << whole + QByteArray(300, '\x5a') << true << count;
    QTest::newRow("garbage only") << QByteArray(3000, '\x5a') << false << 0;
    QTest::newRow("no bytes") << QByteArray() << false << 0;
}

void VoiceRemarkTest::streamEnds()
{
    QFETCH(QByteArray, stream);
    QFETCH(bool, converts);
    QFETCH(int, frames);
    const QString folder = m_dir.path() + QStringLiteral("/ends/");
    // The rows share this folder. Without the removal, the WAV of a row that converted would still
    // be there when a failing row checks that none exists.
    QFile::remove(folder + Ovrana::voiceWavFileName);
    QCOMPARE(VoiceRemark::convertVoice(stream.constData(), stream.size(), folder), converts);
    if (converts) {
        // Two bytes for each of 1024 samples, so 10 frames would have to give 20480 bytes.
        QCOMPARE(readAll(folder + Ovrana::voicePcmFileName).size(), frames * 2048);
        verifyWav(readAll(folder + Ovrana::voiceWavFileName), frames * 2048);
    } else {
        QVERIFY(!QFile::exists(folder + Ovrana::voiceWavFileName));
    }
}

// Checks the two conversion steps on their own with input they must refuse: a PCM file shorter
// than the header, and an AAC file that does not exist.
void VoiceRemarkTest::shortPcmFails()
{
    // Below the header's 44 bytes both sizes would be negative.
    const QString pcm = m_dir.path() + QStringLiteral("/short.pcm");
    QFile file(pcm);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(40, '\1'));
    file.close();
    const QString wav = m_dir.path() + QStringLiteral("/short.wav");
    QVERIFY(!VoiceRemark::pcmToWav(pcm, wav));
    // The refusal must come without leaving a WAV behind, since a player could otherwise pick up a
    // broken file.
    QVERIFY(!QFile::exists(wav));
    // No test creates this AAC file, so -97 is the result for a missing input.
    QCOMPARE(VoiceRemark::decodeAacToPcm(m_dir.path() + QStringLiteral("/missing.aac"), pcm), -97);
}

void VoiceRemarkTest::unwritableFolder()
{
    // /dev/null is a device and not a directory, so no folder can be created below it, whatever
    // rights the test runs with.
    QVERIFY(!VoiceRemark::convertVoice(m_fixture.constData(), m_fixture.size(), QStringLiteral("/dev/null/voice/")));
}

void VoiceRemarkTest::realRemarkInOfflinePicture()
{
    // An ffmpeg-made remark carried in an offline container plays from the
    // temp folder: all its frames decoded, the WAV the PCM's size.
    const std::string path = (m_dir.path() + QStringLiteral("/voice.jpg")).toStdString();
    // The fixture calls the lambda to get the picture. It captures by reference, so the path has
    // to be declared before the fixture and outlive it.
    Fixture fixture([&] { return infoDockFixture::offlinePicture(path, m_fixture); });
    QVERIFY(fixture.pictures->materialTaked(fixture.takedId));
    VoiceRemark player;
    player.setVoiceData(fixture.takedId, false);
    player.show();
    QVERIFY(player.lastConversionSucceeded());
    const qint64 pcmSize = qint64(m_frames.size()) * 2048;
    QCOMPARE(qint64(readAll(tempFile(Ovrana::voicePcmFileName)).size()), pcmSize);
    const QByteArray wav = readAll(tempFile(Ovrana::voiceWavFileName));
    verifyWav(wav, pcmSize);
    // The length of the WAV's samples, whole seconds.
    const int seconds = int((pcmSize - 44) / 64000);
    // Polls while the event loop runs, since the text need not be there as soon as show returns.
    QTRY_COMPARE(player.timeField()->text(), QTime(0, 0).addSecs(seconds).toString(QStringLiteral("mm:ss")));
}

// Counts conversions over three showings: the first picture converts once, showing it again reuses
// the result, and another taked id converts anew.
void VoiceRemarkTest::convertsOncePerPicture()
{
    const std::string path = (m_dir.path() + QStringLiteral("/once.jpg")).toStdString();
    Fixture fixture([&] { return infoDockFixture::offlinePicture(path, m_fixture); });
    int otherId = -1;
    QVERIFY(fixture.collections->getWorkCollection()->addTakedMaterial(otherId, "/pictures/b.jpg"));
    VoiceRemark player;
    player.setVoiceData(fixture.takedId, false);
    player.show();
    QCOMPARE(player.conversionCount(), 1);
    // Showing a visible widget sends no show event, so the player is hidden first to make the next
    // show a real one.
    player.hide();
    player.setVoiceData(fixture.takedId, false);
    player.show();
    QCOMPARE(player.conversionCount(), 1);
    player.hide();
    player.setVoiceData(otherId, false);
    player.show();
    QCOMPARE(player.conversionCount(), 2);
    QVERIFY(player.lastConversionSucceeded());
}

void VoiceRemarkTest::durationText_data()
{
    QTest::addColumn<qint64>("milliseconds");
    QTest::addColumn<QString>("text");
    // 70000 ms are 70 s, one minute and ten seconds.
    QTest::newRow("70 s") << qint64(70000) << QStringLiteral("01:10");
    // Part seconds are dropped, not rounded: 1999 ms stay at one second.
    QTest::newRow("truncated") << qint64(1999) << QStringLiteral("00:01");
    QTest::newRow("none") << qint64(0) << QStringLiteral("00:00");
}

void VoiceRemarkTest::durationText()
{
    QFETCH(qint64, milliseconds);
    QFETCH(QString, text);
    VoiceRemark player;
    // Called directly, so the formatting is tested without a picture, a file or a sound device.
    player.onAudioDurationChanged(milliseconds);
    QCOMPARE(player.timeField()->text(), text);
}

// Uses the real sound output, so its course depends on the machine. Without a device it checks the
// failure report and returns; with one it follows a playback to its end and then stops two more by
// hand.
void VoiceRemarkTest::playWithoutDeviceOrToEnd()
{
    const std::string path = (m_dir.path() + QStringLiteral("/play.jpg")).toStdString();
    Fixture fixture([&] { return infoDockFixture::offlinePicture(path, m_fixture); });
    VoiceRemark player;
    // Watches from before the picture is set, so a message sent while loading would be counted as
    // well.
    QSignalSpy messages(&player, &VoiceRemark::signalShowMessage);
    player.setVoiceData(fixture.takedId, false);
    player.show();
    player.playButton()->click();
    if (!player.audioOutput()) {
        // No sound device: back to rest at once, no timer left running, and
        // the user reads why rather than a silent success.
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.first().at(0).toInt(), 2);
        QVERIFY(!player.lastFailure().isEmpty());
        QCOMPARE(messages.first().at(1).toString(), player.lastFailure());
        QVERIFY(!player.isPlaying());
        QVERIFY(!player.playButton()->isChecked());
        QCOMPARE(player.timeField()->text(), QStringLiteral("00:00"));
        return;
    }
    QVERIFY(player.isPlaying());
    QVERIFY(messages.isEmpty());
    QCOMPARE(player.timeField()->text(), QStringLiteral("00:00"));
    // The output runs idle or fails at the end of the 1.5 s remark.
    QTRY_VERIFY_WITH_TIMEOUT(!player.isPlaying(), 10000);
    QVERIFY(!player.playButton()->isChecked());
    QCOMPARE(player.timeField()->text(), QStringLiteral("00:00"));
    // A second click stops a running playback; hiding stops it too.
    player.playButton()->click();
    // The check is conditional because an output that ended in an error may refuse to start again.
    if (player.isPlaying()) {
        player.playButton()->click();
        QVERIFY(!player.isPlaying());
        QCOMPARE(player.timeField()->text(), QStringLiteral("00:00"));
        player.playButton()->click();
        player.hide();
        QVERIFY(!player.isPlaying());
        QVERIFY(!player.playButton()->isChecked());
    }
}

void VoiceRemarkTest::nothingToPlay()
{
    // A picture without a voice remark, an unknown library picture: the
    // button goes back off.
    Fixture fixture([&] {
        return infoDockFixture::offlinePicture((m_dir.path() + QStringLiteral("/silent.jpg")).toStdString(),
                                               QByteArray());
    });
    VoiceRemark player;
    player.setVoiceData(fixture.takedId, false);
    player.show();
    // Created after show, so the single message counted below is the one the click causes.
    QSignalSpy messages(&player, &VoiceRemark::signalShowMessage);
    player.playButton()->click();
    QVERIFY(!player.lastConversionSucceeded());
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.first().at(1).toString(), VoiceRemark::tr("VoiceRemarkUnreadable"));
    QVERIFY(!player.playButton()->isChecked());
    QVERIFY(!player.isPlaying());
    QCOMPARE(player.timeField()->text(), QStringLiteral("00:00"));

    // The fixture never registers this id. The player must drop the previous picture and still put
    // the button back when clicked.
    player.setVoiceData(4711, true);
    player.playButton()->click();
    QVERIFY(!player.playButton()->isChecked());
    QVERIFY(!player.isPlaying());
}

void VoiceRemarkTest::exampleRemarkPlaysFromDock_data()
{
    using Output = Ovrana::VoiceOutput;
    // The answer travels as an int because a table column needs a type known to the Qt meta type
    // system; the test casts it back.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("failsWhilePlaying");
    QTest::addColumn<QString>("message");
    // An empty message stands for a play that must report nothing.
    QTest::newRow("plays to its end") << int(Output::Started) << false << QString();
    QTest::newRow("no sound device") << int(Output::NoDevice) << false << VoiceRemark::tr("NoSoundOutputDevice");
    QTest::newRow("output refuses to start") << int(Output::OutputFailed) << false
                                             << VoiceRemark::tr("VoiceOutputStopped");
    QTest::newRow("output fails while playing") << int(Output::Started) << true
                                                << VoiceRemark::tr("VoiceOutputStopped");
}

// The breaker panel example's remark as the analysis window plays it: the
// picture dock's voice button opens the player, the remark is decoded to
// sound of the stream's length, and play hands exactly those samples to the
// sound output; a play without sound says why.
void VoiceRemarkTest::exampleRemarkPlaysFromDock()
{
    QFETCH(int, answer);
    QFETCH(bool, failsWhilePlaying);
    QFETCH(QString, message);
    const QString path = m_dir.path() + QStringLiteral("/Breaker_panel.jpg");
    // QFile::copy does not overwrite, and the data rows share the folder, so the copy of the
    // previous row has to go first.
    QFile::remove(path);
    QVERIFY(QFile::copy(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/ExamplePic/Breaker_panel.jpg"),
                        path));
    Fixture fixture([&] { return infoDockFixture::readOfflinePicture(path.toStdString()); });
    Ovrana::IRTakedMaterial *picture = fixture.picture();
    QVERIFY(picture);
    const Ovrana::VoiceRemarkBlock voice = picture->getVoiceData();
    // Frames are counted straight from the stored stream, which gives an expected length
    // independent of the player.
    const QList<QByteArray> frames
        = infoDockFixture::adtsFrames(QByteArray(voice.data.data(), int(voice.data.size())));
    QVERIFY(frames.size() > 10);

    Ovrana::PictureInfoDock dock;
    dock.resize(300, 500);
    dock.show();
    // Listens on the dock and not on the player, so the test also covers the way a player message
    // takes to the outside.
    QSignalSpy messages(&dock, &Ovrana::PictureInfoDock::signalShowMessage);
    dock.onUpdateWidget(fixture.takedId, 0);
    QVERIFY(dock.voiceButton()->isVisible());
    QTest::mouseClick(dock.voiceButton(), Qt::LeftButton);
    VoiceRemark *player = dock.voiceRemark();
    QVERIFY(player->isVisible());
    QVERIFY(player->lastConversionSucceeded());

    // 1024 mono 16-bit samples per frame, and sound rather than silence.
    const QByteArray pcm = readAll(tempFile(Ovrana::voicePcmFileName));
    QCOMPARE(pcm.size(), frames.size() * 2048);
    const QByteArray wav = readAll(tempFile(Ovrana::voiceWavFileName));
    verifyWav(wav, pcm.size());
    const QByteArray samples = wav.mid(44);
    // A decoder that produced silence would still pass the size checks. 100 is about 50 dB below
    // the full scale of 32767, low enough for quiet speech.
    QVERIFY2(rms(samples) > 100, qPrintable(QString::number(rms(samples))));

    // The player takes ownership, and the raw pointer is kept to read the recording. It stays
    // usable as long as the player holds this output, so no other output may be set before the
    // last use.
    auto *output = new RecordingOutput(Ovrana::VoiceOutput::StartResult(answer));
    player->setVoiceOutput(std::unique_ptr<Ovrana::VoiceOutput>(output));
    QTest::mouseClick(player->playButton(), Qt::LeftButton);
    QCOMPARE(output->starts, 1);
    if (answer == Ovrana::VoiceOutput::Started) {
        // The header must not reach the output as sound: what was played equals the WAV from byte
        // 44 on.
        QCOMPARE(output->played, samples);
        QVERIFY(player->isPlaying());
        QVERIFY(player->playButton()->isChecked());
        // Ends the playback by hand, either as run out or as failed. A refused start skips this
        // branch and must reach the same state of rest below.
        output->finish(failsWhilePlaying);
    }
    QVERIFY(!player->isPlaying());
    QVERIFY(!player->playButton()->isChecked());
    QCOMPARE(player->timeField()->text(), QStringLiteral("00:00"));
    if (message.isEmpty()) {
        QVERIFY(messages.isEmpty());
        QVERIFY(player->lastFailure().isEmpty());
    } else {
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.first().at(0).toInt(), 2);
        QCOMPARE(messages.first().at(1).toString(), message);
    }
    player->hide();
}

// Two widths make the remark wrap at different places and move the voice button, so the placement
// is not tied to one layout.
void VoiceRemarkTest::playerBesideReadableRemark_data()
{
    QTest::addColumn<int>("dockWidth");
    QTest::newRow("narrow dock") << 260;
    QTest::newRow("wide dock") << 420;
}

// The breaker panel example carries a text and a voice remark: the text
// breaks between words, and the player the voice button opens leaves both
// the text and the button in sight.
void VoiceRemarkTest::playerBesideReadableRemark()
{
    QFETCH(int, dockWidth);
    const QString path = m_dir.path() + QStringLiteral("/Breaker_panel.jpg");
    QFile::remove(path);
    QVERIFY(QFile::copy(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/ExamplePic/Breaker_panel.jpg"),
                        path));
    Fixture fixture([&] { return infoDockFixture::readOfflinePicture(path.toStdString()); });
    QVERIFY(fixture.picture());
    const QString remark = QString::fromStdString(fixture.picture()->getTextRemark().text);
    QVERIFY(remark.contains(QLatin1Char(' ')));

    Ovrana::PictureInfoDock dock;
    dock.resize(dockWidth, 600);
    dock.show();
    // The test compares screen positions, which are reliable once the window is really on the
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(&dock));
    dock.onUpdateWidget(fixture.takedId, 0);
    QLabel *text = dock.label(QStringLiteral("TextRemarkTextEdit"));
    const QString shown = text->text();
    QVERIFY2(shown.contains(QLatin1Char('\n')), qPrintable(shown));
    // Line breaks are added and nothing is taken away: without them the text equals the remark, so
    // the space at a break stays at the end of its line, as in "a b" shown as "a ", then "b".
    QCOMPARE(QString(shown).remove(QLatin1Char('\n')), remark);
    // Every line ends after a word: the words of the remark stay whole.
    const QStringList words = remark.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList shownWords;
    for (const QString &line : shown.split(QLatin1Char('\n'))) {
        QVERIFY2(!line.startsWith(QLatin1Char(' ')), qPrintable(shown));
        shownWords += line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    // Comparing word lists catches a break inside a word, which the comparison without line breaks
    // cannot see: "pan" and "el" would be two words instead of one.
    QCOMPARE(shownWords, words);

    QTest::mouseClick(dock.voiceButton(), Qt::LeftButton);
    VoiceRemark *player = dock.voiceRemark();
    QVERIFY(player->isVisible());
    // The player is a window of its own, so pos is already a screen position and includes the
    // frame. The label and the button are mapped to the screen to make the rectangles comparable.
    const QRect playerRect(player->pos(), player->frameGeometry().size());
    const QRect textRect(text->mapToGlobal(QPoint(0, 0)), text->size());
    const QRect buttonRect(dock.voiceButton()->mapToGlobal(QPoint(0, 0)), dock.voiceButton()->size());
    QVERIFY2(!playerRect.intersects(textRect), qPrintable(QStringLiteral("player %1,%2 %3x%4, text at %5,%6")
                                                              .arg(playerRect.x()).arg(playerRect.y())
                                                              .arg(playerRect.width()).arg(playerRect.height())
                                                              .arg(textRect.x()).arg(textRect.y())));
    QVERIFY(!playerRect.intersects(buttonRect));
    // Next to its button, not somewhere else on the screen.
    QVERIFY(qAbs(playerRect.bottom() - buttonRect.top()) <= 8);
    QCOMPARE(playerRect.right(), buttonRect.right());
    player->hide();
}

// Runs through the helper instead of QTEST_MAIN, because the tests need the server it brings up
// around them.
int main(int argc, char *argv[])
{
    VoiceRemarkTest test;
    return runTakedTestWithServer(argc, argv, &test);
}

#include "tst_voice_remark.moc"
