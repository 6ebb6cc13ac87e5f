/*
 * Tests what happens to playing sound when the output device changes, first as a table for the
 * bare rule and then through the guard. Rig stands in for everything around the guard: its
 * closures read and change plain flags, log each request, and take the time from a field the tests
 * set. The device source comes into being only once something plays, so a test calls listen()
 * before it switches devices with switchTo().
 */
#include "Tavelune/Sound/AudioRouteRule.h"
#include "Tavelune/Sound/OutputRouteGuard.h"

#include <QTest>

using namespace Tavelune;
using namespace Qt::StringLiterals;

using Pending = std::optional<AudioRoutePending>;
using Action = AudioRouteRule::Action;
using Outcome = AudioRouteRule::Outcome;

namespace {

// The fixed start of the tests' clock, from which they count seconds and milliseconds.
const QDateTime t0 = QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC);

// The device the tests switch between, with the source's reads scripted.
class FakeSource final : public OutputDeviceSource
{
public:
    explicit FakeSource(AudioRouteDevice first)
        : m_first(std::move(first))
    { }
    // Gives the first device each time; later devices arrive through onChange alone.
    AudioRouteDevice read() override { return m_first; }
    void follow(std::function<void(const AudioRouteDevice &)> changed) override
    {
        onChange = std::move(changed);
    }
    // Only counted: a test brings the server up itself by calling onChange.
    void retryNow() override { ++retries; }

    std::function<void(const AudioRouteDevice &)> onChange;
    int retries = 0;

private:
    AudioRouteDevice m_first;
};

// The number is the same for each device built here, so a change shows in the uid and the name
// derived from it.
AudioRouteDevice device(const QString &uid)
{
    return { 7, uid, uid + u" speakers"_s };
}

// A guard whose closures drive two pretend players and log what it asks.
struct Rig
{
    Rig()
    {
        OutputRouteGuard::Environment env;
        env.makeSource = [this] {
            auto source = std::make_unique<FakeSource>(first);
            // The guard takes ownership of the source, and this plain pointer lets the test go on
            // reaching it.
            this->source = source.get();
            ++sourcesMade;
            return source;
        };
        env.watchPlayback = [this](std::function<void()> changed) {
            playbackChanged = std::move(changed);
            // Any object will do as the handle for the watch, since there is no real connection to
            // end.
            return std::make_shared<int>(0);
        };
        env.rebuildOutput = [this] { log << u"rebuild"_s; };
        env.now = [this] { return now; };
        guard = std::make_unique<OutputRouteGuard>(env);
        guard->isMuted = [this] { return muted; };
        guard->murmelPlaying = [this] { return murmel; };
        guard->lofiPlaying = [this] { return lofi; };
        // The flags print as 1 or 0, tiles first and music second, so "pause 1 0" is a pause of
        // the tiles alone. Only the players named are silenced.
        guard->pause = [this](bool m, bool l) {
            log << u"pause %1 %2"_s.arg(m).arg(l);
            murmel = murmel && !m;
            lofi = lofi && !l;
        };
        // Logged even if both flags are false, so an empty resume shows as "resume 0 0". Resuming
        // the tiles calls back into the guard while it is still handling the device change.
        guard->resume = [this](bool m, bool l) {
            log << u"resume %1 %2"_s.arg(m).arg(l);
            if (m) {
                murmel = true;
                guard->forgetPending(); // what the tiles' start makes the main view model do
            }
            lofi = lofi || l;
        };
    }

    // Started, playing, and following the headphones.
    void listen()
    {
        guard->start();
        // Must be set before the guard is told, since it makes no source while nothing plays.
        murmel = true;
        playbackChanged();
        QTRY_VERIFY(guard->isListening());
        log.clear();
    }
    // Runs the guard's handler directly, so the log can be checked on the next line. It needs the
    // source and callback that listen() brings about.
    void switchTo(const QString &uid) { source->onChange(device(uid)); }

    AudioRouteDevice first = device(u"headphones"_s); // what the source reads first
    std::unique_ptr<OutputRouteGuard> guard;
    FakeSource *source = nullptr;
    int sourcesMade = 0;
    std::function<void()> playbackChanged;
    QStringList log;
    QDateTime now = t0;
    bool muted = false;
    bool murmel = false;
    bool lofi = false;
};

} // namespace

class tst_AudioRouteGuard : public QObject
{
    Q_OBJECT
private slots:
    void rule_data();
    void rule();
    void followsOnlyOnceSomethingPlays();
    void unplugAndReplug();
    void aServerThatComesUpPlaysWhatIsOn();
    void mediaKeyPauseCountsAsMusicForTwoSeconds_data();
    void mediaKeyPauseCountsAsMusicForTwoSeconds();
    void mediaKeyPlayMakesAPendingRecordStale();
    void mediaKeysPauseAndResumeTheTiles();
    void userAndTimerTransportDropWhatWasHeld();
    void closuresNotInstalledReadAsSilence();
};

// The number that opens each row's name is the step of the rule that decides it. Earlier steps
// win, so a row can also carry values that a later step would have acted on.
void tst_AudioRouteGuard::rule_data()
{
    QTest::addColumn<QString>("oldUID");
    QTest::addColumn<QString>("newUID");
    QTest::addColumn<Pending>("pending");
    QTest::addColumn<bool>("muted");
    QTest::addColumn<bool>("murmel");
    QTest::addColumn<bool>("lofi");
    QTest::addColumn<qint64>("secondsAfterRemotePlay");
    QTest::addColumn<Outcome>("expected");

    const AudioRoutePending awayFromA { u"A"_s, true, true, std::nullopt };
    // Works on a copy and dates the media-key play back from t0, the time rule() passes as now.
    const auto stamped = [](AudioRoutePending p, qint64 secondsBefore) {
        p.remotePlayAt = t0.addSecs(-secondsBefore);
        return p;
    };
    QTest::newRow("1 same device, record kept")
        << u"A"_s << u"A"_s << Pending(awayFromA) << false << true << true << qint64(0)
        << Outcome { Action::ignore(), awayFromA };
    // Six seconds is past the five-second limit, so the record for A no longer makes A a return.
    // The change counts as leaving B: the tiles that play are paused and remembered for B.
    QTest::newRow("2 stale record judged afresh: pause what plays")
        << u"B"_s << u"A"_s << Pending(stamped(awayFromA, 6)) << false << true << false << qint64(0)
        << Outcome { Action::pause(true, false), AudioRoutePending { u"B"_s, true, false, std::nullopt } };
    // Exactly five seconds still counts as fresh, so this is a return to A and both players
    // resume.
    QTest::newRow("2 a play 5 s ago is not stale yet")
        << u"B"_s << u"A"_s << Pending(stamped(awayFromA, 5)) << false << false << false << qint64(0)
        << Outcome { Action::resume(true, true), std::nullopt };
    // C is not the remembered B, so the record is carried along unchanged for a later return.
    QTest::newRow("3 still away") << u"A"_s << u"C"_s
                                  << Pending(AudioRoutePending { u"B"_s, true, false, {} }) << false << false
                                  << false << qint64(0)
                                  << Outcome { Action::ignore(),
                                         AudioRoutePending { u"B"_s, true, false, {} } };
    // The record holds both players, but the music is already on, so only the tiles are resumed.
    QTest::newRow("4 back: what plays already is left alone")
        << u"B"_s << u"A"_s << Pending(awayFromA) << false << false << true << qint64(0)
        << Outcome { Action::resume(true, false), std::nullopt };
    // A return is answered with a resume even if it names no player, and even while muted; that it
    // is not an ignore is what clears the record.
    QTest::newRow("4 back, nothing to resume still drops the record")
        << u"B"_s << u"A"_s << Pending(AudioRoutePending { u"A"_s, false, false, {} }) << true << false
        << false << qint64(0) << Outcome { Action::resume(false, false), std::nullopt };
    // Mute is judged before what plays, so nothing is paused and nothing will be resumed later.
    QTest::newRow("5 muted") << u"A"_s << u"B"_s << Pending() << true << true << true << qint64(0)
                             << Outcome { Action::ignore(), std::nullopt };
    QTest::newRow("6 silent") << u"A"_s << u"B"_s << Pending() << false << false << false << qint64(0)
                              << Outcome { Action::ignore(), std::nullopt };
    // Losing the last device is treated like a move to any other: the music pauses and A is
    // remembered.
    QTest::newRow("7 pause and remember the device left")
        << u"A"_s << u"none"_s << Pending() << false << false << true << qint64(0)
        << Outcome { Action::pause(false, true), AudioRoutePending { u"A"_s, false, true, std::nullopt } };
}

void tst_AudioRouteGuard::rule()
{
    QFETCH(QString, oldUID);
    QFETCH(QString, newUID);
    QFETCH(Pending, pending);
    QFETCH(bool, muted);
    QFETCH(bool, murmel);
    QFETCH(bool, lofi);
    QFETCH(Outcome, expected);
    QCOMPARE(AudioRouteRule::decide(oldUID, newUID, pending, muted, murmel, lofi, t0), expected);
}

void tst_AudioRouteGuard::followsOnlyOnceSomethingPlays()
{
    Rig rig;
    // Started twice and later told twice of playback, the guard must still make a single source.
    rig.guard->start();
    rig.guard->start();
    rig.playbackChanged();
    QCOMPARE(rig.sourcesMade, 0);
    QVERIFY(!rig.guard->isListening());

    rig.lofi = true;
    rig.playbackChanged();
    rig.playbackChanged();
    QCOMPARE(rig.sourcesMade, 1);
    // Polled because the guard may take up the source's first device after playbackChanged() has
    // returned.
    QTRY_VERIFY(rig.guard->isListening());
    QCOMPARE(rig.guard->currentUID(), u"headphones"_s);
    QCOMPARE(rig.guard->currentName(), u"headphones speakers"_s);
    QVERIFY(rig.source->onChange);
}

void tst_AudioRouteGuard::unplugAndReplug()
{
    Rig rig;
    rig.listen();
    rig.lofi = true;

    rig.switchTo(u"headphones"_s); // the same default again
    QVERIFY(rig.log.isEmpty());

    rig.switchTo(u"speakers"_s);
    // Tiles and music are both paused before the output is rebuilt for the new device.
    QCOMPARE(rig.log, (QStringList { u"pause 1 1"_s, u"rebuild"_s }));
    QCOMPARE(rig.guard->pending(), Pending(AudioRoutePending { u"headphones"_s, true, true, std::nullopt }));
    // Moving on to a third device keeps the record of the first, so plugging the headphones back
    // in still counts as a return.
    rig.switchTo(u"hdmi"_s);
    QCOMPARE(rig.guard->pending()->deviceUID, u"headphones"_s);
    rig.log.clear();

    rig.switchTo(u"headphones"_s);
    QCOMPARE(rig.log, (QStringList { u"resume 1 1"_s, u"rebuild"_s }));
    QVERIFY(!rig.guard->pending()); // the tiles' start did not undo the resume either
    QVERIFY(rig.murmel && rig.lofi);

    // Unplugging while nothing plays, or while muted, keeps nothing.
    rig.log.clear();
    rig.murmel = rig.lofi = false;
    rig.switchTo(u"speakers"_s);
    rig.muted = true;
    rig.murmel = true;
    rig.switchTo(u"hdmi"_s);
    // The output is rebuilt at each real change of device, even when there is nothing to pause.
    QCOMPARE(rig.log, (QStringList { u"rebuild"_s, u"rebuild"_s }));
    QVERIFY(!rig.guard->pending());
}

// Started without a sound server: no device was heard, so the first one that
// comes takes what is on; a sound that begins meanwhile asks the source to
// look for the server at once.
void tst_AudioRouteGuard::aServerThatComesUpPlaysWhatIsOn()
{
    Rig rig;
    // Set before listen(), because the source copies it when it is made.
    rig.first = AudioRouteDevice::none();
    rig.listen();
    QCOMPARE(rig.guard->currentUID(), u"none"_s);
    QCOMPARE(rig.source->retries, 0);
    rig.murmel = false;
    rig.playbackChanged();
    rig.lofi = true;
    rig.playbackChanged();
    rig.playbackChanged();
    // One retry, for the step from silence to sound. The second notice, with the music already on,
    // asks for nothing more.
    QCOMPARE(rig.source->retries, 1);

    rig.murmel = true;
    rig.switchTo(u"null"_s);
    // The first device to arrive after none interrupts nothing: no pause, no record, just a new
    // output. "null" is an ordinary uid here, unlike "none".
    QCOMPARE(rig.log, (QStringList { u"rebuild"_s }));
    QVERIFY(!rig.guard->pending());
    QVERIFY(rig.murmel && rig.lofi);

    // A server that goes away and comes back is a device left and found again.
    rig.log.clear();
    // Now a real device is being left, so the same "none" leads to a pause and a record.
    rig.source->onChange(AudioRouteDevice::none());
    QCOMPARE(rig.log, (QStringList { u"pause 1 1"_s, u"rebuild"_s }));
    rig.log.clear();
    rig.switchTo(u"null"_s);
    QCOMPARE(rig.log, (QStringList { u"resume 1 1"_s, u"rebuild"_s }));
}

void tst_AudioRouteGuard::mediaKeyPauseCountsAsMusicForTwoSeconds_data()
{
    QTest::addColumn<int>("msBefore");
    QTest::addColumn<bool>("counted");
    QTest::newRow("1.5 s") << 1500 << true;
    // The limit itself still counts.
    QTest::newRow("2.0 s") << 2000 << true;
    QTest::newRow("2.5 s") << 2500 << false;
}

void tst_AudioRouteGuard::mediaKeyPauseCountsAsMusicForTwoSeconds()
{
    QFETCH(int, msBefore);
    QFETCH(bool, counted);
    Rig rig;
    rig.listen();
    // Neither player is on from here, so a "pause 0 1" below can only come from the media-key
    // pause being taken for music that was just playing.
    rig.murmel = false;
    rig.guard->noteUserTransport(false, u"mediaKey"_s);
    rig.now = t0.addMSecs(msBefore);
    rig.switchTo(u"speakers"_s);
    QCOMPARE(rig.log.contains(u"pause 0 1"_s), counted);
    rig.log.clear();
    rig.now = t0.addSecs(30);
    rig.switchTo(u"headphones"_s);
    // The return resumes the music only if the earlier change left a record, so an uncounted pause
    // has no effect here either.
    QCOMPARE(rig.log.contains(u"resume 0 1"_s), counted);
}

void tst_AudioRouteGuard::mediaKeyPlayMakesAPendingRecordStale()
{
    Rig rig;
    rig.listen();
    rig.switchTo(u"speakers"_s);
    rig.guard->noteUserTransport(true, u"mediaKey"_s);
    QCOMPARE(rig.guard->pending()->remotePlayAt, std::optional(t0));
    rig.now = t0.addSecs(3);
    rig.guard->noteUserTransport(true, u"mediaKey"_s); // the first play's time stays
    QCOMPARE(rig.guard->pending()->remotePlayAt, std::optional(t0));

    // More than 5 s later the record is forgotten: what plays now is paused
    // for the device being left.
    rig.now = t0.addMSecs(5001);
    rig.lofi = true;
    rig.log.clear();
    rig.switchTo(u"headphones"_s);
    QCOMPARE(rig.log, (QStringList { u"pause 0 1"_s, u"rebuild"_s }));
    QCOMPARE(rig.guard->pending(), Pending(AudioRoutePending { u"speakers"_s, false, true, std::nullopt }));
}

void tst_AudioRouteGuard::mediaKeysPauseAndResumeTheTiles()
{
    Rig rig;
    rig.listen();
    // The tiles play, so the guard pauses them itself and notes that the key holds them.
    rig.guard->noteUserTransport(false, u"mediaKey"_s);
    QCOMPARE(rig.log, QStringList { u"pause 1 0"_s });
    QVERIFY(rig.guard->remotePauseHeldMurmel);

    // Held tiles count as playing when the device changes: they are
    // remembered, and on the way back still held, so the device's return
    // leaves them to the media key.
    rig.log.clear();
    // Ten seconds on, the key's pause no longer counts as music, which is why the next log has
    // "pause 1 0" and not "pause 1 1".
    rig.now = t0.addSecs(10);
    rig.switchTo(u"speakers"_s);
    QCOMPARE(rig.log, (QStringList { u"pause 1 0"_s, u"rebuild"_s }));
    rig.log.clear();
    rig.switchTo(u"headphones"_s);
    // The record is used up, yet the held tiles are left out of the resume and the hold stays for
    // the next media-key play.
    QCOMPARE(rig.log, (QStringList { u"resume 0 0"_s, u"rebuild"_s }));
    QVERIFY(rig.guard->remotePauseHeldMurmel);
    QVERIFY(!rig.guard->pending());

    rig.log.clear();
    rig.guard->noteUserTransport(true, u"mediaKey"_s);
    rig.guard->noteUserTransport(false, u"mediaKey"_s);
    rig.guard->noteUserTransport(true, u"mediaKey"_s);
    // Each key press undoes the one before, and the last play leaves no hold behind.
    QCOMPARE(rig.log, (QStringList { u"resume 1 0"_s, u"pause 1 0"_s, u"resume 1 0"_s }));
    QVERIFY(rig.murmel);
    QVERIFY(!rig.guard->remotePauseHeldMurmel);

    // A play in the program between the two keys ends the hold.
    rig.log.clear();
    rig.guard->noteUserTransport(false, u"mediaKey"_s);
    rig.guard->noteUserTransport(true, u"page"_s);
    rig.guard->noteUserTransport(true, u"mediaKey"_s);
    // The last media-key play adds nothing to the log, as the hold it would have released is gone.
    QCOMPARE(rig.log, QStringList { u"pause 1 0"_s });

    // Muted, a media-key pause leaves the tiles alone.
    rig.log.clear();
    rig.murmel = true;
    rig.muted = true;
    rig.guard->noteUserTransport(false, u"mediaKey"_s);
    QVERIFY(rig.log.isEmpty());
    QVERIFY(!rig.guard->remotePauseHeldMurmel);
}

void tst_AudioRouteGuard::userAndTimerTransportDropWhatWasHeld()
{
    Rig rig;
    rig.listen();
    rig.switchTo(u"speakers"_s);
    // Only a play from the page says the user has taken over; a pause leaves the later resume in
    // place.
    rig.guard->noteUserTransport(false, u"page"_s);
    QVERIFY(rig.guard->pending()); // a pause keeps the record
    rig.guard->noteUserTransport(true, u"page"_s);
    QVERIFY(!rig.guard->pending());

    rig.switchTo(u"headphones"_s);
    // Playing again before the change, since leaving a device in silence would keep no record.
    rig.murmel = true;
    rig.switchTo(u"speakers"_s);
    // Set by hand, so that one timer start can be seen to clear both the record and the hold.
    rig.guard->remotePauseHeldMurmel = true;
    rig.guard->noteTimerTransport(u"focus"_s);
    QVERIFY(!rig.guard->pending());
    QVERIFY(!rig.guard->remotePauseHeldMurmel);

    rig.murmel = true;
    rig.switchTo(u"headphones"_s);
    QVERIFY(rig.guard->pending());
    rig.guard->forgetPending();
    QVERIFY(!rig.guard->pending());
}

// Only the clock is given. Calling an empty std::function throws, so the guard has to check each
// closure before use, and a missing one counts as nothing playing and not muted.
void tst_AudioRouteGuard::closuresNotInstalledReadAsSilence()
{
    OutputRouteGuard::Environment env;
    env.now = [] { return t0; };
    OutputRouteGuard guard(env);
    guard.start();
    // Called directly, as there is no source to report it. The device is still taken over, though
    // nothing is paused or remembered.
    guard.routeChanged(device(u"speakers"_s));
    guard.noteUserTransport(false, u"mediaKey"_s);
    guard.noteUserTransport(true, u"mediaKey"_s);
    QVERIFY(!guard.pending());
    QCOMPARE(guard.currentUID(), u"speakers"_s);
}

QTEST_MAIN(tst_AudioRouteGuard)
#include "tst_AudioRouteGuard.moc"
