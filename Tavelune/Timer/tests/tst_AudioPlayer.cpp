/*
 * Tests the built-in timer sounds and the player for them: the resource files as WAV data, the
 * player's handling of sounds it cannot play, and the places in the program that ask for a sound.
 * Starting, ending and decoding finish later than the call, so the tests wait on counters with a
 * timeout. The diagnostic log and the stored settings outlive a single test, so log entries are
 * counted against a starting value and the default settings are put back afterwards.
 */
#include "TimerTestEnvironment.h"

#include "Tavelune/MainWindow/ConfirmationAlert.h"
#include "Tavelune/Timer/AudioPlayer.h"
#include "Tavelune/Timer/TimerControlAction.h"
#include "Tavelune/WhatsNew/DiagLog.h"

#include "TestSupport/SessionResources.h"
#include "TestSupport/TestSupport.h"

#include <QAudioDecoder>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSignalSpy>
#include <QTest>
#include <QtEndian>

using namespace Tavelune;
using namespace TimerTest;

namespace {

// Counts entries, not occurrences: a line that holds the text twice counts once. It sees no more
// than the last maxEntries entries.
int diagEntriesContaining(const QString &text)
{
    int n = 0;
    for (const QString &line : DiagLog::shared().last(DiagLog::maxEntries))
        n += line.contains(text) ? 1 : 0;
    return n;
}

} // namespace

class tst_AudioPlayer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void generatedSoundsAreWav_data();
    void generatedSoundsAreWav();
    void chimesAreDistinct();
    void endSoundNames();
    void aMissingSoundIsLoggedOnce();
    void noEndSoundIsSilent();
    void everySoundTheProgramAsksForPlays_data();
    void everySoundTheProgramAsksForPlays();
    void undecodableFileIsLoggedOnce();
    void overlappingClicksArePrunedOnceEnded();
};

// The players talk to the session's sound server from their first sound on.
void tst_AudioPlayer::initTestCase()
{
    const TestSupport::SoundServer server = TestSupport::soundServer();
    // Only the held state fails here. A failure in initTestCase makes QtTest skip all other tests,
    // so they do not run into a blocked sound server one by one.
    QVERIFY2(server.state != TestSupport::SoundServer::held, qPrintable(server.trouble));
}

void tst_AudioPlayer::generatedSoundsAreWav_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("minSec");
    QTest::addColumn<double>("maxSec");
    for (const char *click : { "Click1", "Click2", "Click3" })
        QTest::newRow(click) << click << 0.01 << 0.1;
    for (const char *chime : { "timeEnd1", "timeEnd2", "timeEnd3", "timeEnd4", "timeEnd5" })
        QTest::newRow(chime) << chime << 1.0 << 4.0;
}

void tst_AudioPlayer::generatedSoundsAreWav()
{
    QFETCH(QString, name);
    QFETCH(double, minSec);
    QFETCH(double, maxSec);
    QFile file(":/sounds/" + name + ".wav");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray wav = file.readAll();
    // 44 bytes is the size of a plain WAV header. Checking this first keeps the fixed offsets
    // below inside the data.
    QVERIFY(wav.size() > 44);
    QCOMPARE(wav.mid(0, 4), "RIFF");
    QCOMPARE(wav.mid(8, 8), "WAVEfmt ");
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(wav.constData() + at); };
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(wav.constData() + at); };
    QCOMPARE(u16(20), quint16(1)); // PCM
    QCOMPARE(u16(22), quint16(1)); // mono
    QCOMPARE(u32(24), quint32(44100));
    QCOMPARE(u16(34), quint16(16));
    QCOMPARE(wav.mid(36, 4), "data");
    // The samples must fill the rest of the file, with no further chunk after them.
    // chimesAreDistinct relies on this when it cuts off 44 bytes.
    QCOMPARE(qsizetype(u32(40)), wav.size() - 44);
    // Two bytes per mono sample at 44100 samples a second: 88200 bytes make one second.
    const double seconds = double(u32(40)) / 2 / 44100;
    QVERIFY2(seconds >= minSec && seconds <= maxSec, qPrintable(QString::number(seconds)));

    // The media backend reads it as audio.
    file.seek(0);
    QAudioDecoder decoder;
    // The decoder reads from the open file, so the file has to outlive it, and readAll had left
    // the position at the end.
    decoder.setSourceDevice(&file);
    qint64 frames = 0;
    connect(&decoder, &QAudioDecoder::bufferReady, this, [&] { frames += decoder.read().frameCount(); });
    QSignalSpy finished(&decoder, &QAudioDecoder::finished);
    // error is both a getter and a signal, so the overload has to be picked by its argument.
    QSignalSpy failed(&decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error));
    decoder.start();
    // Waiting for either signal lets a failed decode report its own error text at once instead of
    // running into the timeout.
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty() || !failed.isEmpty(), 10000);
    QVERIFY2(failed.isEmpty(), qPrintable(decoder.errorString()));
    QVERIFY(frames > 0);
}

void tst_AudioPlayer::chimesAreDistinct()
{
    std::vector<QByteArray> chimes;
    for (int i = 1; i <= 5; ++i) {
        QFile file(QStringLiteral(":/sounds/timeEnd%1.wav").arg(i));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Only the samples are kept, so chimes that differ merely in their header would not pass
        // as distinct.
        chimes.push_back(file.readAll().mid(44));
    }
    for (size_t a = 0; a < chimes.size(); ++a)
        for (size_t b = a + 1; b < chimes.size(); ++b)
            QVERIFY(chimes[a] != chimes[b]);
}

void tst_AudioPlayer::endSoundNames()
{
    QCOMPARE(AudioPlayer::endSoundName(TimeEndSound::sound1), "timeEnd1");
    QCOMPARE(AudioPlayer::endSoundName(TimeEndSound::sound5), "timeEnd5");
    // This name has no file behind it, so trying to play it like the others would be logged as a
    // missing sound.
    QCOMPARE(AudioPlayer::endSoundName(TimeEndSound::noSound), "No Sound");
    QVERIFY(!QFile::exists(":/sounds/No Sound.wav"));
}

void tst_AudioPlayer::aMissingSoundIsLoggedOnce()
{
    AudioPlayer player;
    // Click1 exists as WAV; asking for it as MP3 gives a path that does not.
    const QString line = "  [audio] playSound 'Click1' failed: there is no sound file :/sounds/Click1.mp3";
    const int before = diagEntriesContaining(line);
    player.play("Click1", "mp3", 1.0f);
    player.play("Click1", "mp3", 1.0f);
    // A sound that could not be found leaves no player behind, and the second request adds no
    // second line.
    QCOMPARE(player.playerCount(), 0);
    QCOMPARE(diagEntriesContaining(line), before + 1);
}

void tst_AudioPlayer::noEndSoundIsSilent()
{
    // Test mode sends the stored settings to a separate location, away from the user's own, so it
    // must be on before setStored.
    QStandardPaths::setTestModeEnabled(true);
    ConfigFile config;
    config.soundEnd = TimeEndSound::noSound;
    ConfigFile::setStored(config);
    AudioPlayer player;
    const QStringList before = DiagLog::shared().last(DiagLog::maxEntries);
    player.playEndSound();
    QCOMPARE(player.playerCount(), 0);
    // The whole log is compared, not just audio lines, so a message of any kind would fail the
    // test.
    QCOMPARE(DiagLog::shared().last(DiagLog::maxEntries), before);
    ConfigFile::setStored(ConfigFile());
}

// Each caller as the program wires it, through the program's player: the
// sound it asks for is one the program has, and it plays.
void tst_AudioPlayer::everySoundTheProgramAsksForPlays_data()
{
    QTest::addColumn<QString>("caller");
    // One int column serves three enums; the caller column tells which one to cast it to.
    QTest::addColumn<int>("which"); // the state pressed in, the action, the end sound
    QTest::newRow("Start/Pause, idle") << "press" << int(AppState::idle);
    QTest::newRow("Start/Pause, going") << "press" << int(AppState::going);
    QTest::newRow("Start/Pause, paused") << "press" << int(AppState::paused);
    QTest::newRow("Start/Pause, time up") << "press" << int(AppState::timeExpired);
    QTest::newRow("Stop") << "action" << int(TimerControlAction::stop);
    QTest::newRow("Restart") << "action" << int(TimerControlAction::restart);
    QTest::newRow("confirmation alert") << "alert" << 0;
    QTest::newRow("end of the countdown") << "expiry" << int(TimeEndSound::sound5);
    for (const TimeEndSound sound : { TimeEndSound::sound1, TimeEndSound::sound2, TimeEndSound::sound3,
             TimeEndSound::sound4, TimeEndSound::sound5 })
        QTest::newRow(qPrintable("end sound " + AudioPlayer::endSoundName(sound)))
            << "end sound" << int(sound);
}

void tst_AudioPlayer::everySoundTheProgramAsksForPlays()
{
    // Without an output no sound can start, and the wait for startedCount would only time out.
    if (QMediaDevices::audioOutputs().isEmpty())
        QSKIP("needs an audio output (the test run's null sink)");
    QFETCH(QString, caller);
    QFETCH(int, which);
    Rig rig;
    rig.realSounds = true;
    ConfigFile settings;
    // Only the sound under test plays: the time running out before a press is silent.
    settings.soundEnd = caller == "press" ? TimeEndSound::noSound : TimeEndSound(which);
    ConfigFile::setStored(settings);
    MainViewModel &vm = rig.makeViewModel();
    // Has a meaning for "press" rows only; the conditions below check the caller before they use
    // it.
    const AppState pressedIn = AppState(which);
    if (caller == "expiry" || (caller == "press" && pressedIn != AppState::idle)) {
        // Paused and time up are both reached from going, as in real use, and each step is settled
        // before the next.
        vm.appState = AppState::going;
        Rig::settle();
        if (caller == "press" && pressedIn == AppState::paused)
            vm.appState = AppState::paused;
        // 25 * 60 + 1 is 1501 seconds, one second past a countdown of 25 minutes.
        if (caller == "press" && pressedIn == AppState::timeExpired)
            rig.tickAfter(25 * 60 + 1);
        Rig::settle();
    }

    AudioPlayer &player = AudioPlayer::shared();
    // The shared player lives on from row to row, so its count is taken after the setup and
    // compared as a difference.
    const int started = player.startedCount();
    const int failed = diagEntriesContaining("[audio] playSound");
    if (caller == "press") {
        // Makes sure the setup reached the intended state; otherwise the press would test another
        // row's case.
        QCOMPARE(vm.appState(), pressedIn);
        vm.startPause();
    } else if (caller == "action") {
        perform(TimerControlAction(which));
    } else if (caller == "alert") {
        ConfirmationAlert::playAlertSound();
    } else if (caller == "expiry") {
        // Here the countdown itself has to ask for the end sound, while the "end sound" rows call
        // the player directly.
        rig.tickAfter(25 * 60 + 1);
    } else {
        player.playEndSound();
    }
    QTRY_COMPARE_WITH_TIMEOUT(player.startedCount(), started + 1, 10000);
    QCOMPARE(diagEntriesContaining("[audio] playSound"), failed);
    Rig::settle();
    ConfigFile::setStored(ConfigFile());
}

void tst_AudioPlayer::undecodableFileIsLoggedOnce()
{
    // This player looks in the fixture folder instead of the built-in sounds, where a file named
    // Broken can be found but not decoded.
    AudioPlayer player(TAVELUNE_FIXTURE("sounds"));
    // Stops before the reason, so the test does not depend on the wording of the media backend.
    const QString line = "  [audio] playSound 'Broken' failed: ";
    QCOMPARE(diagEntriesContaining(line), 0);
    player.play("Broken", "wav", 0.5f);
    QTRY_COMPARE(diagEntriesContaining(line), 1);
    QCOMPARE(player.playingCount(), 0);
    // Gives a repeated error report the chance to arrive before the count is checked again.
    QCoreApplication::processEvents();
    QCOMPARE(diagEntriesContaining(line), 1);
}

void tst_AudioPlayer::overlappingClicksArePrunedOnceEnded()
{
    if (QMediaDevices::audioOutputs().isEmpty())
        QSKIP("needs an audio output (the test run's null sink)");
    AudioPlayer player;
    player.play("Click1", AudioPlayer::soundExtension(), 0.2f);
    player.play("Click3", AudioPlayer::soundExtension(), 0.2f);
    // Both players exist as soon as they are asked for, before either sound has started, and the
    // second does not cut off the first.
    QCOMPARE(player.playerCount(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(player.startedCount(), 2, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(player.playingCount(), 0, 10000); // both have played to their end
    player.play("Click2", AudioPlayer::soundExtension(), 0.2f);
    // The two ended players are gone and only the new one is counted. startedCount, in contrast,
    // keeps growing and reaches 3.
    QCOMPARE(player.playerCount(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(player.startedCount(), 3, 10000);
    // Lets the last click end before the local player is destroyed.
    QTRY_COMPARE_WITH_TIMEOUT(player.playingCount(), 0, 10000);
}

QTEST_GUILESS_MAIN(tst_AudioPlayer)
#include "tst_AudioPlayer.moc"
