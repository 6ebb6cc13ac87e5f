/*
 * Checks the path from a loop file to mixed output: reading WAV bytes, a track's position and
 * volume, the sum over attached tracks, and the real audio device. Most cases build the mixer
 * without an output and call render() themselves, which makes the samples exactly predictable. The
 * last two use the default output and exclude each other: one needs an audio device, the other
 * needs there to be none.
 */
#include "Tavelune/Sound/AmbientMixer.h"
#include "Tavelune/Sound/LoopFile.h"
#include "Tavelune/Sound/LoopTrack.h"
#include "Tavelune/Sound/MurmelSynth.h"

#include "TestSupport/SessionResources.h"
#include "TestSupport/WriteFile.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace Tavelune;

namespace {

// A loop of `frames` frames: left counts up from 1, right is its negative.
std::vector<qint16> countingLoop(int frames)
{
    // Values must fit 16 bits, so at most 32 frames: the 33rd would be 33000.
    std::vector<qint16> samples;
    for (int i = 0; i < frames; ++i) {
        samples.push_back(qint16(1000 * (i + 1)));
        samples.push_back(qint16(-1000 * (i + 1)));
    }
    return samples;
}

QByteArray wav(quint16 channels, quint32 rate, quint16 bits, const QByteArray &data)
{
    QByteArray out("RIFF");
    const auto put32 = [&out](quint32 v) { out.append(reinterpret_cast<const char *>(&v), 4); };
    const auto put16 = [&out](quint16 v) { out.append(reinterpret_cast<const char *>(&v), 2); };
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of format chunk and 8 of data
    // header make 36. Eight bytes of samples give 44.
    put32(quint32(36 + data.size()));
    out.append("WAVEfmt ");
    put32(16);
    put16(1);
    put16(channels);
    put32(rate);
    // Bytes per second, then bytes per frame: 176400 and 4 for 16-bit stereo at 44100.
    put32(rate * channels * bits / 8);
    put16(quint16(channels * bits / 8));
    put16(bits);
    out.append("data");
    put32(quint32(data.size()));
    return out + data;
}

} // namespace

class tst_AmbientMixer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void loopFiles_data();
    void loopFiles();
    void loopWrapsAndKeepsItsPlace();
    void sumsPlayingSources();
    void int16OutputClamps();
    void tableHoldsSixteenSources();
    void playsOnTheAudioServer();
    void withoutAnAudioServerStaysSilent();
};

// Two of the cases ask the session's sound server for its outputs.
void tst_AmbientMixer::initTestCase()
{
    // Checked first, so a held server is reported with its own explanation before any case runs.
    const TestSupport::SoundServer server = TestSupport::soundServer();
    QVERIFY2(server.state != TestSupport::SoundServer::held, qPrintable(server.trouble));
}

void tst_AmbientMixer::loopFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("samples"); // -1: refused
    // The length is given because the bytes contain zeros, at which a plain C string would end.
    // They are the samples 1, 2, 3, 4, low byte first.
    const QByteArray twoFrames("\x01\x00\x02\x00\x03\x00\x04\x00", 8);
    QTest::newRow("stereo 16-bit 44100") << wav(2, 44100, 16, twoFrames) << 4;
    QTest::newRow("mono") << wav(1, 44100, 16, twoFrames) << -1;
    QTest::newRow("48 kHz") << wav(2, 48000, 16, twoFrames) << -1;
    QTest::newRow("8-bit") << wav(2, 44100, 8, twoFrames) << -1;
    QTest::newRow("no frames") << wav(2, 44100, 16, {}) << -1;
    // The header still promises 8 bytes while 5 are left, so the reader must compare the two.
    QTest::newRow("truncated data") << wav(2, 44100, 16, twoFrames).chopped(3) << -1;
    QTest::newRow("not a WAV file") << QByteArray("OggS and the rest") << -1;
}

void tst_AmbientMixer::loopFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, samples);
    QTemporaryDir dir;
    const QString path = dir.filePath("loop.wav");
    TestSupport::writeFile(path, bytes);
    const auto read = readLoopFile(path);
    // A refusal becomes -1, which keeps it apart from an accepted file with no samples.
    QCOMPARE(read ? int(read->size()) : -1, samples);
    if (read)
        QCOMPARE(*read, (std::vector<qint16> { 1, 2, 3, 4 }));
    QVERIFY(!readLoopFile(dir.filePath("missing.wav")));
}

void tst_AmbientMixer::loopWrapsAndKeepsItsPlace()
{
    AmbientMixer mixer(AmbientMixer::Output::none);
    LoopTrack loop(countingLoop(3), mixer);
    loop.play();
    // The 0.0 makes the volume apply from the first frame; the later call without it fades in.
    loop.setVolume(1.0f, 0.0);
    std::array<float, 5> left {}, right {};
    QVERIFY(!loop.render(left.data(), right.data(), 5));
    const float unit = 1000.0f / 32768.0f;
    QCOMPARE(left, (std::array { 1 * unit, 2 * unit, 3 * unit, 1 * unit, 2 * unit }));
    QCOMPARE(right[3], -1 * unit);
    loop.stop();
    // A stopped track must return true and overwrite the old samples with silence.
    QVERIFY(loop.render(left.data(), right.data(), 5));
    QCOMPARE(left[0], 0.0f);
    // Back from a stop it goes on where it was, fading in from silence.
    loop.play();
    loop.setVolume(1.0f);
    loop.render(left.data(), right.data(), 1);
    // Five frames of a three-frame loop leave it at its third, and the stopped render must not
    // move it. The first of 441 fade steps, 10 ms at 44.1 kHz, scales that sample by 1/441.
    QCOMPARE(left[0], 3 * unit / 441);
}

void tst_AmbientMixer::sumsPlayingSources()
{
    AmbientMixer mixer(AmbientMixer::Output::none);
    auto first = std::make_shared<LoopTrack>(countingLoop(4), mixer);
    auto second = std::make_shared<LoopTrack>(countingLoop(2), mixer);
    // Attached but not played, so it must add nothing to the sum.
    auto silent = std::make_shared<LoopTrack>(countingLoop(4), mixer);
    QVERIFY(mixer.attach(first) && mixer.attach(second) && mixer.attach(silent));
    for (const auto &track : { first, second }) {
        track->play();
        track->setVolume(0.5f, 0.0);
    }
    // More frames than one block, so the sum runs on across blocks.
    const int frames = AmbientMixer::blockFrames + 3;
    // Filled with 9 to show that render() replaces what the buffer held and does not add to it.
    std::vector<float> out(size_t(2 * frames), 9.0f);
    mixer.render(out.data(), frames);
    // The loops of four and two frames are added at half volume: frame 3 has 4 + 2 = 6, so 3000 /
    // 32768.
    const auto expected = [](int frame) { return 0.5f * 1000.0f * float(frame % 4 + 1 + frame % 2 + 1) / 32768.0f; };
    for (int frame : { 0, 1, 2, 3, AmbientMixer::blockFrames, frames - 1 }) {
        QCOMPARE(out[size_t(2 * frame)], expected(frame));
        QCOMPARE(out[size_t(2 * frame + 1)], -expected(frame));
    }
}

void tst_AmbientMixer::int16OutputClamps()
{
    AmbientMixer mixer(AmbientMixer::Output::none);
    // Three tracks add up to 96000. Cut to 16 bits that would wrap to 30464, so the exact 32767
    // proves the clamp.
    std::vector<qint16> loud(8, 32000);
    for (int i = 0; i < 3; ++i) {
        auto track = std::make_shared<LoopTrack>(loud, mixer);
        QVERIFY(mixer.attach(track));
        track->play();
        track->setVolume(1.0f, 0.0);
    }
    std::array<qint16, 8> out {};
    mixer.render(out.data(), 4);
    QCOMPARE(out[0], qint16(32767));
    QCOMPARE(out[7], qint16(32767));
}

void tst_AmbientMixer::tableHoldsSixteenSources()
{
    AmbientMixer mixer(AmbientMixer::Output::none);
    // The tracks are passed as temporaries, yet their slots must still count as taken when one
    // more is attached.
    for (int i = 0; i < AmbientMixer::slotCount; ++i)
        QVERIFY(mixer.attach(std::make_shared<LoopTrack>(countingLoop(1), mixer)));
    QVERIFY(!mixer.attach(std::make_shared<LoopTrack>(countingLoop(1), mixer)));
}

// The real output: a voice plays a second on the test's audio server (a null
// sink). Whether the device ever ran dry depends on how busy the machine is,
// so the underruns are printed, not compared.
void tst_AmbientMixer::playsOnTheAudioServer()
{
    if (QMediaDevices::defaultAudioOutput().isNull())
        QSKIP("no audio server");
    AmbientMixer mixer;
    MurmelSynth synth(mixer);
    const auto voice = synth.voice(Murmel::pinkNoise);
    voice->setVolume(0.5f);
    voice->play();
    // Opening happens after play() returns, so the count of frames starts only once the device is
    // open. One second of frames is then given up to 15 s to appear.
    QTRY_VERIFY_WITH_TIMEOUT(mixer.outputStatus().open, 10'000);
    const qint64 startFrames = mixer.outputStatus().renderedFrames;
    QTRY_VERIFY_WITH_TIMEOUT(mixer.outputStatus().renderedFrames >= startFrames + AmbientMixer::sampleRate, 15'000);
    qInfo() << "underruns:" << mixer.outputStatus().underruns;
    voice->stop();
    // Checked without waiting: the mixer must stop running as soon as its only voice stops.
    QVERIFY(!mixer.isRunning());
}

void tst_AmbientMixer::withoutAnAudioServerStaysSilent()
{
    if (!QMediaDevices::defaultAudioOutput().isNull())
        QSKIP("an audio server is running");
    // Held by pointer so that the test can destroy the mixer while the synth and the voice still
    // exist.
    auto mixer = std::make_unique<AmbientMixer>();
    MurmelSynth synth(*mixer);
    const auto voice = synth.voice(Murmel::brownNoise);
    voice->setVolume(0.5f);
    voice->play();
    // Running means that a voice wants sound, even though no device can be opened.
    QVERIFY(mixer->isRunning());
    voice->stop();
    voice->play();
    mixer.reset(); // waits for the output thread's attempts to open
}

QTEST_MAIN(tst_AmbientMixer)
#include "tst_AmbientMixer.moc"
