/*
 * Drives AudioPlayerManager against real media playback, with or without an audio output.
 * initTestCase() finds out which case holds and writes a two-second silent tone and a broken file;
 * the tests then expect either playing sounds or the missing-device error. ManualSleep replaces
 * the duration wait, so its length is checked without sitting through it. Sounds settle on the
 * audio queue, so the tests poll for results with time limits. The last step clears that queue
 * while the application object still exists.
 */
#include "Vodoziriru/Audio/AudioPlayerManager.h"

#include "TestSupport/SessionResources.h"
#include "TestSupport/WriteFile.h"

#include "TestSupport/StdoutCapture.h"

#include <QAudioDevice>
#include <QDir>
#include <QFile>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QStandardPaths>
#include <QTest>
#include <QtEndian>

#include <atomic>
#include <mutex>
#include <optional>

using namespace Vodoziriru;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

using TestSupport::writeFile;

namespace {

// A mono 16-bit PCM file of silence.
QByteArray wav(int sampleRate, int seconds)
{
    // Two bytes a sample: 8000 Hz for 2 seconds gives 32000 bytes.
    const quint32 data = quint32(sampleRate * seconds * 2);
    QByteArray bytes;
    // Appends the bytes as they lie in memory, so each value is turned little-endian before the
    // call.
    const auto u32 = [&](quint32 v) { bytes.append(reinterpret_cast<const char *>(&v), 4); };
    const auto u16 = [&](quint16 v) { bytes.append(reinterpret_cast<const char *>(&v), 2); };
    bytes += "RIFF";
    // The size counts what follows this field: 36 header bytes and the samples, 32036 for 32000
    // bytes of data.
    u32(qToLittleEndian(36 + data));
    bytes += "WAVEfmt ";
    u32(qToLittleEndian(16u));
    u16(qToLittleEndian(quint16(1)));
    u16(qToLittleEndian(quint16(1)));
    u32(qToLittleEndian(quint32(sampleRate)));
    // Bytes per second, which gives the length of the sound: 32000 / 16000 is 2 seconds.
    u32(qToLittleEndian(quint32(sampleRate * 2)));
    u16(qToLittleEndian(quint16(2)));
    u16(qToLittleEndian(quint16(16)));
    bytes += "data";
    u32(qToLittleEndian(data));
    bytes += QByteArray(qsizetype(data), '\0');
    return bytes;
}

// Stands in for the clock of the duration wait: records each wait and lets
// the test end it.
struct ManualSleep
{
    std::mutex mutex;
    // Kept after fireAll(), so count() gives the number of waits asked for so far, ended or not.
    std::vector<std::chrono::nanoseconds> delays;
    std::vector<std::function<void()>> pending;

    AudioPlayerManager::Sleep sleep()
    {
        // The returned function keeps a pointer to this object, which must therefore outlive its
        // use; the tests declare it before the manager.
        return [this](std::chrono::nanoseconds delay, std::function<void()> work) {
            std::lock_guard lock(mutex);
            delays.push_back(delay);
            pending.push_back(std::move(work));
        };
    }
    size_t count()
    {
        std::lock_guard lock(mutex);
        return delays.size();
    }
    void fireAll()
    {
        std::vector<std::function<void()>> due;
        {
            // Taken out under the lock and run without it: work that asked for another sleep would
            // otherwise block on the mutex.
            std::lock_guard lock(mutex);
            due.swap(pending);
        }
        for (auto &work : due)
            work();
    }
};

template <class T> bool completed(const Flow::Future<T> &future)
{
    return future.result().has_value();
}

} // namespace

class tst_AudioPlayerManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void missingResourceIsFalse();
    void unplayableFilesFail_data();
    void unplayableFilesFail();
    void oneShotWaitsForTheFilesDuration();
    void loopingPlaysUntilStopped();
    void cleanupTestCase();

private:
    bool m_hasOutput = false;
    QString m_data;
};

void tst_AudioPlayerManager::initTestCase()
{
    // Moves the data folder away from the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    const TestSupport::SoundServer server = TestSupport::soundServer();
    // A sound server that hangs could block the audio calls below; this fails first and names its
    // holder.
    QVERIFY2(server.state != TestSupport::SoundServer::held, qPrintable(server.trouble));
    m_hasOutput = !QMediaDevices::defaultAudioOutput().isNull();
    qInfo() << (m_hasOutput ? "an audio output is there" : "no audio output: sounds must fail");
    m_data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    writeFile(m_data + u"/tone.wav"_s, wav(8000, 2));
    writeFile(m_data + u"/broken.wav"_s, "RIFF this is no sound at all");
}

void tst_AudioPlayerManager::missingResourceIsFalse()
{
    AudioPlayerManager manager;
    QVERIFY(!manager.isPlaying());
    const auto future = manager.playSound(u"nothing"_s, u"wav"_s, 1, 1, false);
    // Already complete on return, as no player is made for a missing resource.
    QCOMPARE(future->maybeSuccess(), std::optional<bool>(false));
    QVERIFY(!manager.isPlaying());
}

void tst_AudioPlayerManager::unplayableFilesFail_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("not audio") << u"broken.wav"_s;
    QTest::newRow("missing") << u"missing.wav"_s;
}

void tst_AudioPlayerManager::unplayableFilesFail()
{
    QFETCH(QString, file);
    AudioPlayerManager manager;
    std::optional<TestSupport::StdoutCapture> out;
    out.emplace();
    const auto player = manager.playSound(QUrl::fromLocalFile(m_data + u'/' + file), 1, 1, false);
    QTRY_VERIFY_WITH_TIMEOUT(completed(*player), 10000);
    QVERIFY(player->maybeFailure());
    const QString message = player->maybeFailure()->localizedDescription();
    QVERIFY2(message.startsWith(m_hasOutput ? u"can't play "_s : u"no audio output device"_s),
        qPrintable(message));
    // Qt Test writes its own warnings there too; the failure is one line of its own.
    QTRY_COMPARE(QString::fromUtf8(out->text()).split(u'\n', Qt::SkipEmptyParts).count(message), 1);
    out.reset();

    // The name form ends with the same failure instead of waiting forever.
    if (file == u"broken.wav") {
        const auto named = manager.playSound(u"broken"_s, u"wav"_s, 1, 1, false);
        // The wait is set up only once the future is observed, which this empty handler does.
        named->onComplete([](const Result<bool> &) {});
        QTRY_VERIFY_WITH_TIMEOUT(completed(*named), 10000);
        // Ten characters cover "can't play" in full; the path and reason after it may differ.
        QCOMPARE(named->maybeFailure()->localizedDescription().left(10), message.left(10));
    }
    QVERIFY(!manager.isPlaying());
}

void tst_AudioPlayerManager::oneShotWaitsForTheFilesDuration()
{
    ManualSleep clock;
    AudioPlayerManager manager(clock.sleep());
    // Played at twice the speed, the wait is still the file's two seconds.
    const auto done = manager.playSound(u"tone"_s, u"wav"_s, 0.5f, 2, false);
    QVERIFY(!completed(*done));
    std::atomic<bool> delivered = false;
    done->onSuccess([&](bool) { delivered = true; });
    if (!m_hasOutput) {
        QTRY_VERIFY_WITH_TIMEOUT(completed(*done), 10000);
        QCOMPARE(done->maybeFailure()->localizedDescription(), u"no audio output device"_s);
        // A failed start goes straight to the future and never asks for a sleep.
        QCOMPARE(clock.count(), size_t(0));
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(clock.count(), size_t(1), 10000);
    QCOMPARE(qint64(clock.delays.front().count()), qint64(std::chrono::nanoseconds(2s).count()));
    // The sleep has been asked for but not ended, so nothing may be delivered yet.
    QVERIFY(!completed(*done));
    clock.fireAll();
    QTRY_VERIFY(delivered);
    QCOMPARE(done->maybeSuccess(), std::optional<bool>(true));
    manager.stopPlayingAll();
    QTRY_VERIFY(!manager.isPlaying());
}

void tst_AudioPlayerManager::loopingPlaysUntilStopped()
{
    ManualSleep clock;
    AudioPlayerManager manager(clock.sleep());
    const auto looping = manager.playSound(u"tone"_s, u"wav"_s, 1, 1, true);
    // A looping sound answers at once, even without an output.
    QCOMPARE(looping->maybeSuccess(), std::optional<bool>(true));
    const auto player = manager.playSound(QUrl::fromLocalFile(m_data + u"/tone.wav"_s), 1, 1.5, true);
    QTRY_VERIFY_WITH_TIMEOUT(completed(*player), 10000);
    if (m_hasOutput) {
        QVERIFY(player->maybeSuccess());
        QTRY_VERIFY_WITH_TIMEOUT(manager.isPlaying(), 10000);
        bool loops = false;
        // The player belongs to the audio queue, so its properties are read there.
        QVERIFY(AudioPlayerManager::audioQueue()->sync([&] {
            const AudioPlayerManager::Player p = *player->maybeSuccess();
            loops = p->loops() == QMediaPlayer::Infinite && p->playbackRate() == 1.5;
        }));
        QVERIFY(loops);
    } else {
        QVERIFY(player->maybeFailure());
        QVERIFY(!manager.isPlaying());
    }

    // A sound stopped while it may still be loading still completes.
    const auto stoppedEarly = manager.playSound(QUrl::fromLocalFile(m_data + u"/tone.wav"_s), 1, 1, false);
    // Whether the sound loads before the stop runs is left open, so the test asks for completion
    // only, not for success or failure.
    manager.stopPlayingAll();
    QTRY_VERIFY_WITH_TIMEOUT(completed(*stoppedEarly), 10000);
    QVERIFY(!manager.isPlaying());
    // Neither looping sounds nor the URL form wait for a duration.
    QCOMPARE(clock.count(), size_t(0));
}

void tst_AudioPlayerManager::cleanupTestCase()
{
    // Let the audio queue delete the released players before the application goes.
    QVERIFY(AudioPlayerManager::audioQueue()->sync([] {}));
    // The sync before this runs the work still queued, such as the release of a manager's players,
    // which posts their deletions; sendPostedEvents() then carries these out. It handles only the
    // calling thread's events, so it has to run on the audio queue.
    QVERIFY(AudioPlayerManager::audioQueue()->sync(
        [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }));
}

QTEST_MAIN(tst_AudioPlayerManager)
#include "tst_AudioPlayerManager.moc"
