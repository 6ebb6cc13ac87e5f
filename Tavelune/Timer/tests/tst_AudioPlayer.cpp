#include "Tavelune/Timer/AudioPlayer.h"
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

namespace {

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
    void nameWithoutAFilePlaysNothing();
    void undecodableFileIsLoggedOnce();
    void overlappingClicksArePrunedOnceEnded();
};

// The players talk to the session's sound server from their first sound on.
void tst_AudioPlayer::initTestCase()
{
    const TestSupport::SoundServer server = TestSupport::soundServer();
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
    QCOMPARE(qsizetype(u32(40)), wav.size() - 44);
    const double seconds = double(u32(40)) / 2 / 44100;
    QVERIFY2(seconds >= minSec && seconds <= maxSec, qPrintable(QString::number(seconds)));

    // The media backend reads it as audio.
    file.seek(0);
    QAudioDecoder decoder;
    decoder.setSourceDevice(&file);
    qint64 frames = 0;
    connect(&decoder, &QAudioDecoder::bufferReady, this, [&] { frames += decoder.read().frameCount(); });
    QSignalSpy finished(&decoder, &QAudioDecoder::finished);
    QSignalSpy failed(&decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error));
    decoder.start();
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
    QCOMPARE(AudioPlayer::endSoundName(TimeEndSound::noSound), "No Sound");
    QVERIFY(!QFile::exists(":/sounds/No Sound.wav"));
}

void tst_AudioPlayer::nameWithoutAFilePlaysNothing()
{
    AudioPlayer player;
    const QStringList before = DiagLog::shared().last(DiagLog::maxEntries);
    player.play("No Sound", AudioPlayer::soundExtension(), 1.0f);
    player.play("Click1", "mp3", 1.0f);
    QCOMPARE(player.playerCount(), 0);
    QCOMPARE(DiagLog::shared().last(DiagLog::maxEntries), before);
}

void tst_AudioPlayer::undecodableFileIsLoggedOnce()
{
    AudioPlayer player(TAVELUNE_FIXTURE("sounds"));
    const QString line = "  [audio] playSound 'Broken' failed: ";
    QCOMPARE(diagEntriesContaining(line), 0);
    player.play("Broken", "wav", 0.5f);
    QTRY_COMPARE(diagEntriesContaining(line), 1);
    QCOMPARE(player.playingCount(), 0);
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
    QCOMPARE(player.playerCount(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(player.startedCount(), 2, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(player.playingCount(), 0, 10000); // both have played to their end
    player.play("Click2", AudioPlayer::soundExtension(), 0.2f);
    QCOMPARE(player.playerCount(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(player.startedCount(), 3, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(player.playingCount(), 0, 10000);
}

QTEST_GUILESS_MAIN(tst_AudioPlayer)
#include "tst_AudioPlayer.moc"
