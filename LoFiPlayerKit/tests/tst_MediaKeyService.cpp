/*
 * Drives a MediaKeyService from two sides: fake web hosts record the scripts it sends to a page,
 * and a second session bus connection calls it as a desktop's media controls would. For each test,
 * init builds a new service on a named connection of its own, and the actions it reports collect
 * in a shared list. Method and property calls block until answered, so their results can be
 * checked at once, while actions and change signals arrive through the event loop and are awaited
 * with QTRY_COMPARE. The service claims one fixed bus name, so that name has to be free when a
 * test starts and given back when it ends.
 */
#include "FakeWebHost.h"
#include "LoFiPlayerKit/Player/MediaKeyService.h"
#include "LoFiPlayerKit/Player/PlayerPageCommands.h"

#include "TestSupport/SessionResources.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace LoFiPlayerKit;
using LoFiTest::FakeWebHost;
using State = PlayerPageCommands::PlaybackState;

namespace {

const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// Default settings and empty callbacks do, because the tests just read back the recorded scripts
// and compare the host's address. Handing out sole ownership lets a test destroy a page while the
// service is still attached to it.
std::unique_ptr<FakeWebHost> makeHost()
{
    return std::make_unique<FakeWebHost>(WebHostSettings {}, WebHostCallbacks {});
}

// What a desktop control sees of the player: a peer of its own on the
// session bus that calls the player and hears its property changes.
class DesktopControl final : public QObject
{
    Q_OBJECT
public:
    DesktopControl()
        : bus(QDBusConnection::sessionBus())
    {
        // Qt matches the parameter types named in SLOT() with the signal's D-Bus signature
        // (string, variant map, string list). If the slot's parameters change and this string does
        // not, no signal arrives and the waits for changes time out.
        bus.connect(QString(MediaKeyService::busName), QString(MediaKeyService::objectPath),
            propertiesInterface, QStringLiteral("PropertiesChanged"), this,
            SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    }

    // Asks the bus itself and not the player, so the answer holds for whichever program has the
    // name. The check in init makes a true result mean the service under test.
    bool playerOnBus() const
    {
        return bus.interface()->isServiceRegistered(QString(MediaKeyService::busName));
    }

    QDBusMessage call(const QString &interface, const QString &method, const QVariantList &arguments = {})
    {
        QDBusMessage message = QDBusMessage::createMethodCall(
            QString(MediaKeyService::busName), QString(MediaKeyService::objectPath), interface, method);
        message.setArguments(arguments);
        // The service was created in this same thread, so the wait has to go on processing events.
        // A plain blocking wait would keep the player from producing its reply until the 10000 ms
        // had run out.
        return bus.call(message, QDBus::BlockWithGui, 10000);
    }

    // Reads all properties of one interface with a single call. An error reply gives an empty map,
    // so a failed read looks like missing values; a test for a false or absent property should
    // also check that another one is present.
    QVariantMap properties(const QString &interface)
    {
        const QDBusMessage reply = call(propertiesInterface, QStringLiteral("GetAll"), { interface });
        if (reply.type() != QDBusMessage::ReplyMessage)
            return {};
        // A map of variants arrives as a QDBusArgument that still has to be unpacked, which
        // qdbus_cast does. A reply without arguments gives an invalid variant here and so an empty
        // map.
        return qdbus_cast<QVariantMap>(reply.arguments().value(0));
    }

    // Metadata is a map inside the property map and arrives packed on its own account, hence a
    // second cast after the one in properties().
    QVariantMap metadata() { return qdbus_cast<QVariantMap>(properties(playerInterface).value("Metadata")); }

    QDBusConnection bus;
    // Changed properties in order of arrival, one entry per signal. It grows while events are
    // processed, so tests wait for a size before they index into it.
    QList<QVariantMap> changes;

private slots:
    void propertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &)
    {
        // The object's other interfaces announce changes through the same signal; counting those
        // too would shift the positions that changesAreSignalled relies on.
        if (interface == playerInterface)
            changes << changed;
    }
};

} // namespace

// Qt Test runs init and cleanup around each test slot, and again for each row that a matching
// _data slot supplies, so no row sees the service of the row before.
class tst_MediaKeyService : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void recordReachesThePage();
    void attachHandsTheRecordOver();
    void goneWebViewIsSkipped();
    void onTheBusFromAttachOrBeginUntilDetach();
    void commandsBecomeActions_data();
    void commandsBecomeActions();
    void otherCallsChangeNothing();
    void afterDetachCommandsWaitForANewCallback();
    void propertiesAndMetadata();
    void playbackStatus_data();
    void playbackStatus();
    void trackIdIsAValidPath_data();
    void trackIdIsAValidPath();
    void changesAreSignalled();

private:
    // One directory for the whole run, unlike the members below. The poster written in
    // propertiesAndMetadata stays there, so a test that expects no artwork needs a video id
    // without a file.
    QTemporaryDir m_posters;
    // Declared before m_service so that, when members are destroyed in reverse order, the service
    // goes first. cleanup keeps to the same order.
    std::unique_ptr<QDBusConnection> m_serviceBus;
    std::unique_ptr<MediaKeyService> m_service;
    // Filled by the onNativeCommand callback. Tests compare the whole list, so an unexpected or
    // doubled action fails them as well.
    QStringList m_actions;
};

void tst_MediaKeyService::init()
{
    // The player's name is free: no program of an earlier test still holds it.
    const QString held = TestSupport::busNameHolder(QString(MediaKeyService::busName));
    QVERIFY2(held.isEmpty(), qPrintable(held));
    // The player answers on a connection of its own, so that the desktop
    // control's calls travel through the bus.
    m_serviceBus = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("media-key-service")));
    QVERIFY(m_serviceBus->isConnected());
    // The second argument turns a video id into the path of its poster, "x" into "x.jpg" in the
    // temporary directory, whether or not that file exists.
    m_service = std::make_unique<MediaKeyService>(*m_serviceBus,
        [this](const QString &videoId) { return QDir(m_posters.path()).filePath(videoId + ".jpg"); });
    m_actions.clear();
    m_service->onNativeCommand = [this](const QString &action) { m_actions << action; };
}

void tst_MediaKeyService::cleanup()
{
    // The service goes first, while its connection is still open for giving up the bus name.
    // Dropping the QDBusConnection object does not close a named connection; disconnectFromBus
    // does, and without it the next init would get the old connection back under the same name.
    // The resets do no harm after a test that has already destroyed the service.
    m_service.reset();
    m_serviceBus.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("media-key-service"));
}

void tst_MediaKeyService::recordReachesThePage()
{
    auto host = makeHost();
    m_service->attach(host.get());
    QVERIFY2(host->scripts().isEmpty(), "no title yet: nothing for the page");

    // The double quotes, the backslash, the line separator U+2028 and the closing script tag could
    // each break a carelessly built script. The expected text comes from PlayerPageCommands, so
    // this test shows that the title gets there unaltered; it does not check the escaping itself.
    m_service->currentTitle = QStringLiteral("Rain \"at\" night\\\u2028</script>");
    m_service->currentArtist = QStringLiteral("Lo'Fi");
    m_service->pushNowPlaying();
    m_service->currentVideoId = QStringLiteral("jfKfPfyJRdk");
    m_service->pushNowPlaying();
    m_service->setPlaying(true);
    // One script for each of the three calls. Without a video id the artwork address is empty,
    // with one it is built from the id, and a change of the playing state alone sends the short
    // state script in place of the whole record.
    QCOMPARE(host->scripts(),
        QStringList({
            PlayerPageCommands::setNowPlaying(m_service->currentTitle, "Lo'Fi", State::paused, ""),
            PlayerPageCommands::setNowPlaying(m_service->currentTitle, "Lo'Fi", State::paused,
                "https://i.ytimg.com/vi/jfKfPfyJRdk/hqdefault.jpg"),
            "lofiSetPlaybackState('playing')",
        }));
}

void tst_MediaKeyService::attachHandsTheRecordOver()
{
    auto first = makeHost();
    auto second = makeHost();
    m_service->currentTitle = QStringLiteral("Focus");
    m_service->attach(first.get());
    const QString record = PlayerPageCommands::setNowPlaying("Focus", "", State::paused, "");
    QCOMPARE(first->scripts(), QStringList { record });

    // Attaching the page that is already attached sends the record again but clears nothing; a
    // clearing script in between would make three entries.
    m_service->attach(first.get());
    QCOMPARE(first->scripts(), QStringList({ record, record }));

    // Moving to another page clears the old one, so that two pages do not both claim the same
    // track.
    m_service->attach(second.get());
    QCOMPARE(first->scripts().last(), QStringLiteral("lofiClearNowPlaying()"));
    QCOMPARE(second->scripts(), QStringList { record });
    QCOMPARE(m_service->activeWebView(), second.get());

    m_service->detach();
    QCOMPARE(second->scripts().last(), QStringLiteral("lofiClearNowPlaying()"));
    QCOMPARE(m_service->activeWebView(), nullptr);
    // Detaching empties the page and forgets the view, but the track's fields stay with the
    // service.
    QCOMPARE(m_service->currentTitle, QStringLiteral("Focus"));
}

void tst_MediaKeyService::goneWebViewIsSkipped()
{
    auto host = makeHost();
    m_service->attach(host.get());
    // The page goes away without a detach, so the service has to notice by itself. The same
    // happens at the end of recordReachesThePage, where the host is destroyed before cleanup.
    host.reset();
    QCOMPARE(m_service->activeWebView(), nullptr);
    m_service->currentTitle = QStringLiteral("Focus");
    m_service->pushNowPlaying();
    m_service->setPlaying(true);
    auto next = makeHost();
    m_service->attach(next.get());
    // What was set while no page was there is not lost: title and playing state reach the next
    // page together in one record, with no separate state script.
    QCOMPARE(
        next->scripts(), QStringList { PlayerPageCommands::setNowPlaying("Focus", "", State::playing, "") });
}

void tst_MediaKeyService::onTheBusFromAttachOrBeginUntilDetach()
{
    DesktopControl desktop;
    QVERIFY(!desktop.playerOnBus());

    m_service->beginNativeSession();
    // Sessions are not counted: after two begins a single detach below is enough to leave the bus.
    m_service->beginNativeSession();
    QVERIFY(m_service->isNativeSessionActive());
    QVERIFY(desktop.playerOnBus());
    m_service->endNativeSession();
    QVERIFY2(desktop.playerOnBus(), "a new page takes no media keys over");

    m_service->detach();
    QVERIFY(!m_service->isNativeSessionActive());
    QVERIFY(!desktop.playerOnBus());

    auto host = makeHost();
    // Attaching a page puts the player on the bus without beginNativeSession.
    m_service->attach(host.get());
    QVERIFY(desktop.playerOnBus());
    // Destroying the service has to free the name as detach does. The check follows directly, so
    // the release may not wait for a later turn of the event loop.
    m_service.reset();
    QVERIFY(!desktop.playerOnBus());
}

void tst_MediaKeyService::commandsBecomeActions_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("action");
    QTest::newRow("PlayPause") << "PlayPause"
                               << "toggle";
    QTest::newRow("Play") << "Play"
                          << "play";
    QTest::newRow("Pause") << "Pause"
                           << "pause";
    // Stop has no action of its own and is reported as a pause, like the row above.
    QTest::newRow("Stop") << "Stop"
                          << "pause";
    QTest::newRow("Next") << "Next"
                          << "next";
    QTest::newRow("Previous") << "Previous"
                              << "prev";
}

void tst_MediaKeyService::commandsBecomeActions()
{
    QFETCH(QString, method);
    QFETCH(QString, action);
    DesktopControl desktop;
    m_service->beginNativeSession();
    QCOMPARE(desktop.call(playerInterface, method).type(), QDBusMessage::ReplyMessage);
    // The reply can arrive before the callback has run, so the action is awaited and not compared
    // at once.
    QTRY_COMPARE(m_actions, QStringList { action });
}

void tst_MediaKeyService::otherCallsChangeNothing()
{
    DesktopControl desktop;
    m_service->currentTitle = QStringLiteral("Focus");
    m_service->beginNativeSession();
    // Taken with a title set, so that a call which empties or replaces the record shows up in the
    // comparison further down.
    const QVariantMap before = desktop.metadata();

    // The interface's other methods are answered, as desktop controls
    // expect; unknown methods and writes of read-only properties fail.
    const QString root = QStringLiteral("org.mpris.MediaPlayer2");
    const QList<QDBusMessage> answered {
        desktop.call(root, "Raise"),
        desktop.call(root, "Quit"),
        desktop.call(playerInterface, "Seek", { qlonglong(5000000) }),
        desktop.call(playerInterface, "SetPosition",
            { QVariant::fromValue(QDBusObjectPath(MediaKeyService::trackId(""))), qlonglong(0) }),
        desktop.call(playerInterface, "OpenUri", { "file:///etc/passwd" }),
    };
    // A reply shows just that the method exists and was accepted. That these calls have no effect
    // follows from the action list and the properties checked below.
    for (const QDBusMessage &reply : answered)
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    const QList<QDBusMessage> refused {
        desktop.call(playerInterface, "Shuffle"),
        desktop.call(propertiesInterface, "Set",
            { playerInterface, "Volume", QVariant::fromValue(QDBusVariant(0.0)) }),
        desktop.call(propertiesInterface, "Set",
            { playerInterface, "PlaybackStatus",
                QVariant::fromValue(QDBusVariant(QStringLiteral("Playing"))) }),
    };
    for (const QDBusMessage &reply : refused)
        QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
    // Commands are handed over in the order they came: Next is the first to act.
    desktop.call(playerInterface, "Next");
    QTRY_COMPARE(m_actions, QStringList { "next" });
    QCOMPARE(desktop.metadata(), before);
    QCOMPARE(
        desktop.properties(playerInterface).value("PlaybackStatus").toString(), QStringLiteral("Paused"));
    QCOMPARE(desktop.properties(playerInterface).value("Volume").toDouble(), 1.0);
    // The player is still there, so the answered Quit did not take it off the bus.
    QVERIFY(desktop.playerOnBus());
    QVERIFY(!m_service->playing);
}

void tst_MediaKeyService::afterDetachCommandsWaitForANewCallback()
{
    DesktopControl desktop;
    m_service->beginNativeSession();
    // Detaching also drops the callback set in init, so the session begun next has nobody to
    // report to until a new one is assigned.
    m_service->detach();
    m_service->beginNativeSession();
    QCOMPARE(desktop.call(playerInterface, "Play").type(), QDBusMessage::ReplyMessage);
    // Delivers what Play may have queued while there is still no callback. Left in the queue, it
    // could reach the new callback, and the list would start with "play".
    QCoreApplication::sendPostedEvents();
    m_service->onNativeCommand = [this](const QString &action) { m_actions << action; };
    desktop.call(playerInterface, "Next");
    QTRY_COMPARE(m_actions, QStringList { "next" });
}

void tst_MediaKeyService::propertiesAndMetadata()
{
    // An empty file is enough, since the artwork depends on the file being there and not on its
    // content.
    QFile poster(QDir(m_posters.path()).filePath("a-b_c.jpg"));
    QVERIFY(poster.open(QIODevice::WriteOnly));
    poster.close();
    DesktopControl desktop;
    m_service->currentTitle = QStringLiteral("Rain");
    m_service->currentArtist = QStringLiteral("Lofi Girl");
    m_service->currentVideoId = QStringLiteral("a-b_c");
    m_service->beginNativeSession();

    const QVariantMap player = desktop.properties(playerInterface);
    for (const char *name : { "CanGoNext", "CanGoPrevious", "CanPlay", "CanPause", "CanControl" })
        QVERIFY2(player.value(name).toBool(), name);
    // A missing property would also read as false, so its presence is checked first.
    QVERIFY(player.contains("CanSeek"));
    QVERIFY(!player.value("CanSeek").toBool());
    QCOMPARE(player.value("Rate").toDouble(), 1.0);

    const QVariantMap metadata = desktop.metadata();
    // Characters other than letters and digits become an underscore and their hex code: "-" is 2d
    // and "_" is 5f, so "a-b_c" turns into "a_2db_5fc". The "b" after "2d" is the id's own letter.
    QCOMPARE(qdbus_cast<QDBusObjectPath>(metadata.value("mpris:trackid")).path(),
        QStringLiteral("/org/tavelune/Tavelune/track/a_2db_5fc"));
    QCOMPARE(metadata.value("xesam:title").toString(), QStringLiteral("Rain"));
    QCOMPARE(qdbus_cast<QStringList>(metadata.value("xesam:artist")), QStringList { "Lofi Girl" });
    // The desktop gets the address of the local poster file, while the page in
    // recordReachesThePage gets a web address for the same kind of picture.
    QCOMPARE(metadata.value("mpris:artUrl").toString(), QUrl::fromLocalFile(poster.fileName()).toString());

    m_service->currentVideoId = QStringLiteral("uncached");
    m_service->pushNowPlaying();
    QVERIFY2(!desktop.metadata().contains("mpris:artUrl"), "no poster file, no artwork");

    const QVariantMap root = desktop.properties("org.mpris.MediaPlayer2");
    QCOMPARE(root.value("Identity").toString(), QStringLiteral("Tavelune"));
    QVERIFY(!root.value("CanRaise").toBool());
    QVERIFY(!root.value("CanQuit").toBool());
}

void tst_MediaKeyService::playbackStatus_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<QString>("status");
    // An empty title means Stopped; once there is a title, the playing flag decides between the
    // other two.
    QTest::newRow("nothing chosen") << "" << false << "Stopped";
    QTest::newRow("paused") << "Rain" << false << "Paused";
    QTest::newRow("playing") << "Rain" << true << "Playing";
}

void tst_MediaKeyService::playbackStatus()
{
    QFETCH(QString, title);
    QFETCH(bool, playing);
    QFETCH(QString, status);
    DesktopControl desktop;
    m_service->beginNativeSession();
    m_service->currentTitle = title;
    // In the paused row this leaves the flag at false, yet the status has to move from Stopped to
    // Paused because the title was set after the session began.
    m_service->setPlaying(playing);
    QCOMPARE(desktop.properties(playerInterface).value("PlaybackStatus").toString(), status);
}

void tst_MediaKeyService::trackIdIsAValidPath_data()
{
    QTest::addColumn<QString>("videoId");
    QTest::addColumn<QString>("path");
    QTest::newRow("none") << ""
                          << "/org/mpris/MediaPlayer2/TrackList/NoTrack";
    QTest::newRow("letters and digits") << "jfKfPfyJRdk9"
                                        << "/org/tavelune/Tavelune/track/jfKfPfyJRdk9";
    // The underscore is escaped too, although paths allow it, because it marks an escape.
    // Otherwise the ids "-" and "_2d" would both become "_2d"; as it is, the second becomes
    // "_5f2d".
    QTest::newRow("dash and underscore differ") << "-_"
                                                << "/org/tavelune/Tavelune/track/_2d_5f";
    // Escaping works on UTF-8 bytes: "é" is the two bytes c3 and a9, and the slash is 2f, which
    // left as it is would split the path.
    QTest::newRow("beyond ASCII") << QString::fromUtf8("é/") << "/org/tavelune/Tavelune/track/_c3_a9_2f";
}

void tst_MediaKeyService::trackIdIsAValidPath()
{
    QFETCH(QString, videoId);
    QFETCH(QString, path);
    QCOMPARE(MediaKeyService::trackId(videoId), path);
    // QDBusObjectPath empties itself when given an invalid path, so getting the same text back
    // proves the expected path valid.
    QVERIFY(QDBusObjectPath(path).path() == path);
}

void tst_MediaKeyService::changesAreSignalled()
{
    DesktopControl desktop;
    m_service->beginNativeSession();
    // Assigning the title sends nothing. The setPlaying call after it publishes both changes in
    // one signal, which is why a single entry is expected.
    m_service->currentTitle = QStringLiteral("Rain");
    m_service->setPlaying(true);
    QTRY_COMPARE(desktop.changes.size(), 1);
    QCOMPARE(desktop.changes.at(0).value("PlaybackStatus").toString(), QStringLiteral("Playing"));
    QCOMPARE(qdbus_cast<QVariantMap>(desktop.changes.at(0).value("Metadata")).value("xesam:title").toString(),
        QStringLiteral("Rain"));

    // An unchanged record sends nothing: the next signal is the title's.
    m_service->pushNowPlaying();
    m_service->setPlaying(true);
    m_service->currentTitle = QStringLiteral("Snow");
    m_service->pushNowPlaying();
    QTRY_COMPARE(desktop.changes.size(), 2);
    // A signal carries just the properties that changed: the status is still Playing, so it is
    // left out.
    QCOMPARE(desktop.changes.at(1).keys(), QStringList { "Metadata" });
    QCOMPARE(qdbus_cast<QVariantMap>(desktop.changes.at(1).value("Metadata")).value("xesam:title").toString(),
        QStringLiteral("Snow"));

    m_service->setPlaying(false);
    QTRY_COMPARE(desktop.changes.size(), 3);
    QCOMPARE(desktop.changes.at(2), (QVariantMap { { "PlaybackStatus", "Paused" } }));

    // Without a push the bus goes on answering with the last published record, so readers see Snow
    // and not the newly assigned title.
    m_service->currentTitle = QStringLiteral("Hail");
    QCOMPARE(desktop.metadata().value("xesam:title").toString(), QStringLiteral("Snow"));
}

QTEST_MAIN(tst_MediaKeyService)
#include "tst_MediaKeyService.moc"
