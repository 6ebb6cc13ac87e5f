/*
 * Runs the route guard, the tile player and the mixer against the session's real sound server. The
 * guard's closures write to a log and drive the player, and the test moves the default sink with
 * pactl and waits for the log to show the reaction. Server events arrive on their own time, so
 * results are polled with a timeout.
 */
#include "Tavelune/Sound/AmbientMixer.h"
#include "Tavelune/Sound/AmbientMurmelPlayer.h"
#include "Tavelune/Sound/MurmelSliderPanelViewModel.h"
#include "Tavelune/Sound/OutputRouteGuard.h"

#include "TestSupport/SessionResources.h"

#include <QFile>
#include <QProcess>
#include <QTest>

using namespace Tavelune;
using namespace Qt::StringLiterals;

namespace {

// Looks for the library's name in this process's own memory map, which lists a shared library once
// it is loaded. A map that can't be opened reads as not loaded.
bool mapped(const QString &library)
{
    QFile maps(u"/proc/self/maps"_s);
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library.toUtf8());
}

// Returns the trimmed output, or an empty string if the command fails or takes over ten seconds.
// Commands that print nothing give an empty string on success too.
QString pactl(const QStringList &arguments)
{
    QProcess process;
    process.start(u"pactl"_s, arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace

// The guard on the test session's own sound server, whose default sink is
// switched to a second null sink and back.
class tst_AudioRouteDevice : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void pausesOnLeavingTheDefaultSinkAndResumesOnItsReturn();

private:
    QString m_module;
    QString m_firstSink;
};

void tst_AudioRouteDevice::initTestCase()
{
    const TestSupport::SoundServer server = TestSupport::soundServer();
    // A server in the held state fails the test, while a session without one merely skips it.
    QVERIFY2(server.state != TestSupport::SoundServer::held, qPrintable(server.trouble));
    if (server.state == TestSupport::SoundServer::absent)
        QSKIP("no sound server in this session");
    m_firstSink = pactl({ u"get-default-sink"_s });
    QVERIFY(!m_firstSink.isEmpty());
}

void tst_AudioRouteDevice::cleanupTestCase()
{
    // Each step runs only if its field was filled, since a skipped or failed test may have got no
    // further than either. The default sink is put back before the second sink is unloaded.
    if (!m_firstSink.isEmpty())
        pactl({ u"set-default-sink"_s, m_firstSink });
    if (!m_module.isEmpty())
        pactl({ u"unload-module"_s, m_module });
}

void tst_AudioRouteDevice::pausesOnLeavingTheDefaultSinkAndResumesOnItsReturn()
{
    // A white-noise tile on the real tile player, through the session's sound server.
    std::vector<MurmelCnfg> tiles = MurmelCnfg::completeList({});
    for (MurmelCnfg &tile : tiles)
        tile.disabled = tile.murmel != Murmel::whiteNoise;
    MurmelSliderPanelViewModel::shared().applyTiles(tiles);
    auto player = Vodoziriru::makeObservable<AmbientMurmelPlayer>();

    QStringList log;
    OutputRouteGuard::Environment env = OutputRouteGuard::Environment::standard();
    env.watchPlayback = [&](std::function<void()> changed) {
        // The connection lives as long as this receiver. The guard gets the only reference, so
        // letting go of it ends the watching.
        auto receiver = std::make_shared<QObject>();
        QObject::connect(
            player.get(), &Vodoziriru::ObservableObject::objectWillChange, receiver.get(), changed);
        return receiver;
    };
    env.rebuildOutput = [&] {
        log << u"rebuild"_s;
        AmbientMixer::shared().rebuildOutput();
    };
    // Declared after the player and the log that its closures refer to, so it is destroyed before
    // them.
    OutputRouteGuard guard(env);
    guard.isMuted = [] { return false; };
    guard.murmelPlaying = [&] { return player->isPlaying(); };
    guard.lofiPlaying = [] { return false; };
    guard.pause = [&](bool murmel, bool) {
        log << u"pause"_s;
        if (murmel)
            player->stop();
    };
    guard.resume = [&](bool murmel, bool) {
        log << u"resume"_s;
        if (murmel)
            player->play();
    };

    // Armed, but nothing has played: the sound server's client is not loaded.
    guard.start();
    QTest::qWait(200);
    QVERIFY(!guard.isListening());
    QVERIFY(!mapped(u"libpulse"_s));
    QVERIFY(!mapped(u"libQt6Multimedia"_s));

    player->play();
    QVERIFY(player->isPlaying());
    QTRY_VERIFY_WITH_TIMEOUT(guard.isListening(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(AmbientMixer::shared().outputStatus().open, 10000);
    QCOMPARE(guard.currentUID(), m_firstSink);
    QVERIFY(!guard.currentName().isEmpty());
    QVERIFY(mapped(u"libpulse"_s));

    // pactl prints the new module's index. It goes into a member so that cleanup can unload the
    // sink even if a check below fails.
    m_module = pactl({ u"load-module"_s, u"module-null-sink"_s, u"sink_name=tavelune_second"_s,
        u"sink_properties=device.description=Second"_s });
    QVERIFY(!m_module.isEmpty());
    // Loading a sink changes the server's settings without moving the default.
    QTest::qWait(300);
    QVERIFY(log.isEmpty());

    QVERIFY(pactl({ u"set-default-sink"_s, u"tavelune_second"_s }).isEmpty());
    // The whole log is compared, so this also proves one pause and one rebuild, in that order.
    QTRY_COMPARE_WITH_TIMEOUT(log, (QStringList { u"pause"_s, u"rebuild"_s }), 10000);
    QCOMPARE(guard.currentUID(), u"tavelune_second"_s);
    QCOMPARE(guard.currentName(), u"Second"_s);
    QTRY_VERIFY_WITH_TIMEOUT(!player->isPlaying(), 10000); // after the short fade
    // The record names the sink that was left, which is how its return is recognised below.
    QCOMPARE(guard.pending()->deviceUID, m_firstSink);

    log.clear();
    pactl({ u"set-default-sink"_s, m_firstSink });
    QTRY_COMPARE_WITH_TIMEOUT(log, (QStringList { u"resume"_s, u"rebuild"_s }), 10000);
    QVERIFY(player->isPlaying());
    QVERIFY(!guard.pending());
    QTRY_VERIFY_WITH_TIMEOUT(AmbientMixer::shared().outputStatus().renderedFrames > 0, 10000);
    player->stop();
}

QTEST_MAIN(tst_AudioRouteDevice)
#include "tst_AudioRouteDevice.moc"
