/*
 * Runs the tile player against a made-up world, so no sound is played and time moves only when a
 * test moves it. World::environment() gives the player closures that read the test's own fields,
 * so a test changes tiles or muted and then calls play(), stop() or applyMute() to have the change
 * picked up. Tracks the player asks for land in World::made, where their counters show what was
 * done to them. Delayed work waits in World::pending until advance() passes its due time.
 */
#include "Tavelune/Sound/AmbientMurmelPlayer.h"

#include <QTest>

using namespace Tavelune;

namespace {

// Keeps state but makes no sound. A fade jumps straight to its target and records its length, so
// after a stop the volume reads 0 at once while isPlaying() stays true until the player calls
// stop().
class FakeTrack final : public MurmelTrack
{
public:
    float volume() const override { return m_volume; }
    void setVolume(float volume) override
    {
        m_volume = volume;
        // Counted here and not in the fading overload, so volumeSets tells plain volume changes
        // from fades.
        ++volumeSets;
    }
    bool isPlaying() const override { return m_playing; }
    void prepareToPlay() override { ++prepared; }
    void play() override
    {
        m_playing = true;
        ++plays;
    }
    void stop() override
    {
        m_playing = false;
        ++stops;
    }
    void setVolume(float volume, double fadeDuration) override
    {
        m_volume = volume;
        lastFade = fadeDuration;
    }

    int volumeSets = 0;
    int prepared = 0;
    int plays = 0;
    int stops = 0;
    double lastFade = -1;

private:
    // Full volume at first, so a test that reads 0.5 or 0 knows the player set it.
    float m_volume = 1;
    bool m_playing = false;
};

// A serial queue that counts the work given to it.
class CountingQueue final : public Platform::DispatchQueue
{
public:
    CountingQueue()
        : DispatchQueue(QStringLiteral("test.murmel.players"), Platform::QoS::userInitiated)
    { }

    bool isSerial() const override { return true; }
    void async(Work work) override
    {
        // Counted before the work is passed on, so a visit shows even if its work has not run yet.
        ++visits;
        m_serial->async(std::move(work));
    }

    std::atomic<int> visits = 0;

private:
    std::shared_ptr<DispatchQueue> m_serial = makeSerial(QStringLiteral("test.murmel.players"));
};

// The player's world: a tile list, the mute, tracks that any sound but `missing`
// gets, a queue that counts its visits, and a clock moved by hand.
struct World
{
    std::vector<MurmelCnfg> tiles;
    bool muted = false;
    // Farm has no track unless a test names another sound here.
    Murmel missing = Murmel::farm;
    // The newest track for each sound. Looking up an absent sound with [] adds an empty entry, so
    // tests that need the size or emptiness of the map check it before such a lookup.
    std::map<Murmel, std::shared_ptr<FakeTrack>> made;
    std::vector<std::pair<double, std::function<void()>>> pending; // due time, work
    double now = 0;
    std::shared_ptr<CountingQueue> queue = std::make_shared<CountingQueue>();

    AmbientMurmelPlayer::Environment environment()
    {
        AmbientMurmelPlayer::Environment e;
        // The closures hold a pointer to this World, so it must stay at its address and outlive
        // the player. Tiles and mute are read at each call, which lets a test change them between
        // two calls.
        e.tiles = [this] { return tiles; };
        e.isMuted = [this] { return muted; };
        // Null tells the player that the sound has no track to offer.
        e.makeTrack = [this](Murmel m) -> std::shared_ptr<MurmelTrack> {
            if (m == missing)
                return nullptr;
            return made[m] = std::make_shared<FakeTrack>();
        };
        // The due time is fixed when the work is queued: 0.3 s asked for at 0.15 falls due at
        // 0.45, however the clock is moved afterwards.
        e.after = [this](double seconds, std::function<void()> work) { pending.emplace_back(now + seconds, std::move(work)); };
        e.queue = queue;
        return e;
    }

    // Jumps the clock in one step and then runs what is due, in the order it was queued and not by
    // due time. Work sees the time after the jump: advance(1.0) from 0.15 runs work due at 0.3
    // with now at 1.15.
    void advance(double seconds)
    {
        now += seconds;
        for (auto it = pending.begin(); it != pending.end();) {
            if (it->first <= now) {
                // Taken out and erased before it runs, so each piece of work runs once.
                auto work = std::move(it->second);
                it = pending.erase(it);
                work();
            } else {
                ++it;
            }
        }
    }
};

// The last field switches the tile off, hence false here and true in off().
MurmelCnfg on(Murmel m, float volume)
{
    return { m, volume, false };
}

MurmelCnfg off(Murmel m, float volume)
{
    return { m, volume, true };
}

} // namespace

class tst_AmbientMurmelPlayer : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void playStartsTheTilesThatAreOn();
    void playWithNoTileOnStopsAtOnce();
    void playWhileMutedIsSilentButPlaying();
    void switchingATileOffStopsOnlyIt();
    void tileListedTwiceKeepsTheLaterVolume();
    void stopFadesAndStopsAfterTheFade_data();
    void stopFadesAndStopsAfterTheFade();
    void playDuringTheFadeKeepsPlaying();
    void muteLeavesFadingAndStoppedTracksAlone();
    void muteBeforeAnyTrackChangesNothing();
    void preloadPreparesTheTilesOnInTheBackground();
    void missingFileLeavesTheTileSilent();
    void eachChangeVisitsTheQueueOnceAtMost();

private:
    // Declared before the player, so even without cleanup() the player would be destroyed first.
    std::unique_ptr<World> m_world;
    std::shared_ptr<AmbientMurmelPlayer> m_player;
};

// Qt Test calls this before each test and each data row, so counters, clock and tracks start from
// zero every time.
void tst_AmbientMurmelPlayer::init()
{
    m_world = std::make_unique<World>();
    m_player = Vodoziriru::makeObservable<AmbientMurmelPlayer>(m_world->environment());
}

void tst_AmbientMurmelPlayer::cleanup()
{
    // The player goes first because its closures point into the world.
    m_player.reset();
    m_world.reset();
}

void tst_AmbientMurmelPlayer::playStartsTheTilesThatAreOn()
{
    m_world->tiles = { on(Murmel::rain, 0.5f), off(Murmel::fire, 0.3f), on(Murmel::binaural, 0.2f) };
    m_player->play();
    QVERIFY(m_player->isPlaying());
    // Two and not three: a tile that is off does not even get a track made.
    QCOMPARE(m_world->made.size(), size_t(2));
    QCOMPARE(m_world->made[Murmel::rain]->volume(), 0.5f);
    QVERIFY(m_world->made[Murmel::rain]->isPlaying());
    QCOMPARE(m_world->made[Murmel::binaural]->volume(), 0.2f);
    QCOMPARE(m_player->audibleSounds(), (std::vector { Murmel::rain, Murmel::binaural }));
    QCOMPARE(m_player->existingTrack(Murmel::rain), m_world->made[Murmel::rain]);
    QVERIFY(!m_player->existingTrack(Murmel::fire));
}

void tst_AmbientMurmelPlayer::playWithNoTileOnStopsAtOnce()
{
    m_world->tiles = { on(Murmel::rain, 0.5f) };
    m_player->play();
    // Play with a list that has nothing on acts as an immediate stop: the rain track is stopped
    // directly, with no delayed work queued.
    m_world->tiles = { off(Murmel::rain, 0.5f), off(Murmel::fire, 0.5f) };
    m_player->play();
    QVERIFY(!m_player->isPlaying());
    QCOMPARE(m_world->made[Murmel::rain]->stops, 1);
    QVERIFY(m_world->pending.empty()); // no fade
    QVERIFY(m_player->audibleSounds().empty());
}

void tst_AmbientMurmelPlayer::playWhileMutedIsSilentButPlaying()
{
    m_world->muted = true;
    m_world->tiles = { on(Murmel::rain, 0.5f), on(Murmel::clock, 0.0f) };
    m_player->play();
    QVERIFY(m_player->isPlaying());
    // The track runs at volume 0 while muted, so unmuting only has to raise the volume.
    QCOMPARE(m_world->made[Murmel::rain]->volume(), 0.0f);
    QVERIFY(m_world->made[Murmel::rain]->isPlaying());
    QVERIFY(m_player->audibleSounds().empty());

    m_world->muted = false;
    // The result counts the tracks whose volume was applied. Clock is among the two although its
    // volume is 0.
    QCOMPARE(m_player->applyMute(), 2);
    QCOMPARE(m_world->made[Murmel::rain]->volume(), 0.5f);
    // A tile on at volume 0 is not heard.
    QCOMPARE(m_player->audibleSounds(), std::vector { Murmel::rain });
}

void tst_AmbientMurmelPlayer::switchingATileOffStopsOnlyIt()
{
    m_world->tiles = { on(Murmel::rain, 0.5f), on(Murmel::fire, 0.3f) };
    m_player->play();
    m_world->tiles = { off(Murmel::rain, 0.5f), on(Murmel::fire, 0.6f) };
    m_player->play();
    const auto &fire = m_world->made[Murmel::fire];
    QVERIFY(!m_world->made[Murmel::rain]->isPlaying());
    QVERIFY(fire->isPlaying());
    // A tile that stays on is not started again, so its sound runs on without a break while the
    // new volume is applied.
    QCOMPARE(fire->plays, 1);
    QCOMPARE(fire->volume(), 0.6f);
    QVERIFY(m_player->isPlaying());
}

void tst_AmbientMurmelPlayer::tileListedTwiceKeepsTheLaterVolume()
{
    m_world->tiles = { on(Murmel::rain, 0.5f), on(Murmel::rain, 0.8f) };
    m_player->play();
    const auto &rain = m_world->made[Murmel::rain];
    // Both entries reach the same track, first 0.5 and then 0.8, and it is started once.
    QCOMPARE(rain->volumeSets, 2);
    QCOMPARE(rain->volume(), 0.8f);
    QCOMPARE(rain->plays, 1);
    m_world->tiles = { on(Murmel::rain, 0.2f), on(Murmel::rain, 0.7f) };
    // The list is read afresh without a play(), again with the later entry winning. The result is
    // 1 because tracks are counted, not list entries.
    QCOMPARE(m_player->applyMute(), 1);
    QCOMPARE(rain->volume(), 0.7f);
}

void tst_AmbientMurmelPlayer::stopFadesAndStopsAfterTheFade_data()
{
    QTest::addColumn<double>("fade"); // < 0: stop()
    QTest::addColumn<double>("expected");
    // A plain stop is a fade too, with a fixed length of 0.2 s.
    QTest::newRow("stop") << -1.0 << 0.2;
    QTest::newRow("fade out over 10 s") << 10.0 << 10.0;
}

void tst_AmbientMurmelPlayer::stopFadesAndStopsAfterTheFade()
{
    QFETCH(double, fade);
    QFETCH(double, expected);
    m_world->tiles = { on(Murmel::rain, 0.5f), on(Murmel::whiteNoise, 0.4f), off(Murmel::fire, 0.3f) };
    m_player->play();
    if (fade < 0)
        m_player->stop();
    else
        m_player->fadeOut(fade);
    QVERIFY(!m_player->isPlaying()); // at once, while the fades run
    const auto &rain = m_world->made[Murmel::rain];
    QCOMPARE(rain->lastFade, expected);
    QCOMPARE(rain->volume(), 0.0f);
    // The two steps bracket the real stop, which must come more than 0.05 s and at most 0.11 s
    // after the fade. For stop() the clock reads 0.25, still playing, then 0.31, stopped; for the
    // long fade 10.05 and 10.11.
    m_world->advance(expected + 0.05);
    QVERIFY(rain->isPlaying());
    m_world->advance(0.06);
    QVERIFY(!rain->isPlaying());
    QVERIFY(!m_world->made[Murmel::whiteNoise]->isPlaying());
}

void tst_AmbientMurmelPlayer::playDuringTheFadeKeepsPlaying()
{
    m_world->tiles = { on(Murmel::rain, 0.5f) };
    m_player->play();
    m_player->stop();
    m_world->advance(0.15);
    m_player->play();
    QVERIFY(m_player->isPlaying());
    // The clock goes to 1.15, well past the time the first stop was due. That late work still
    // runs, and must see that a play came after it and leave the track alone.
    m_world->advance(1.0);
    const auto &rain = m_world->made[Murmel::rain];
    QVERIFY(rain->isPlaying());
    QCOMPARE(rain->volume(), 0.5f);
    QCOMPARE(rain->stops, 0);

    // A second stop is not cut short by the first one's late stop.
    m_player->stop();
    m_world->advance(0.2);
    m_player->play();
    m_player->stop();
    // The clock reads 1.50 here. The stop made at 1.15 was due by 1.46, the one made at 1.35 is
    // due between 1.60 and 1.66, so the track may only stop in the next step, at 1.70.
    m_world->advance(0.15); // the first stop's time
    QVERIFY(rain->isPlaying());
    m_world->advance(0.2);
    QVERIFY(!rain->isPlaying());
}

// Unmuting while a fade to stop runs would raise the volume and skip the stop:
// the mix would go on playing while the player says it stopped.
void tst_AmbientMurmelPlayer::muteLeavesFadingAndStoppedTracksAlone()
{
    m_world->tiles = { on(Murmel::rain, 0.5f), on(Murmel::fire, 0.3f) };
    // Muted from the start, so both tracks sit at 0 and a volume wrongly raised by the unmute
    // would show.
    m_world->muted = true;
    m_player->play();
    m_world->tiles = { on(Murmel::rain, 0.5f), off(Murmel::fire, 0.3f) };
    m_player->play(); // fire stopped
    m_player->stop(); // rain fading
    m_world->muted = false;
    QCOMPARE(m_player->applyMute(), 0);
    QCOMPARE(m_world->made[Murmel::rain]->volume(), 0.0f);
    QCOMPARE(m_world->made[Murmel::fire]->volume(), 0.0f);
    m_world->advance(0.35);
    QVERIFY(!m_world->made[Murmel::rain]->isPlaying());
    QVERIFY(!m_player->isPlaying());
}

void tst_AmbientMurmelPlayer::muteBeforeAnyTrackChangesNothing()
{
    m_world->tiles = { on(Murmel::rain, 0.5f) };
    m_world->muted = true;
    // Applying the mute works on tracks that exist and makes none, even for a tile that is on.
    QCOMPARE(m_player->applyMute(), 0);
    QVERIFY(m_world->made.empty());
}

void tst_AmbientMurmelPlayer::preloadPreparesTheTilesOnInTheBackground()
{
    m_world->tiles = { on(Murmel::rain, 0.5f), off(Murmel::fire, 0.3f), on(Murmel::farm, 0.2f) };
    m_player->preloadTiles();
    // Polled because the track may appear after preloadTiles() has returned. The checks below rely
    // on it being there.
    QTRY_VERIFY(m_player->existingTrack(Murmel::rain));
    QCOMPARE(m_world->made[Murmel::rain]->prepared, 1);
    QVERIFY(!m_world->made[Murmel::rain]->isPlaying());
    QVERIFY(!m_player->existingTrack(Murmel::fire));
    // Farm is on but its track comes back null, so nothing is kept for it.
    QVERIFY(!m_player->existingTrack(Murmel::farm));
    QVERIFY(!m_player->isPlaying());
}

void tst_AmbientMurmelPlayer::missingFileLeavesTheTileSilent()
{
    m_world->tiles = { on(Murmel::farm, 0.5f), on(Murmel::rain, 0.4f) };
    m_player->play();
    QVERIFY(!m_player->existingTrack(Murmel::farm));
    QVERIFY(m_world->made[Murmel::rain]->isPlaying());
    QVERIFY(m_player->isPlaying());
    // The next play tries again.
    m_world->missing = Murmel::clock;
    // The failure was not remembered: farm has no track yet, so it is asked for again and now gets
    // one.
    m_player->play();
    QVERIFY(m_world->made[Murmel::farm]->isPlaying());
}

// The timer asks the player at every start and stop: with no tile ever on it
// has nothing to look up, and with some it looks them up in one visit.
void tst_AmbientMurmelPlayer::eachChangeVisitsTheQueueOnceAtMost()
{
    std::vector<MurmelCnfg> allOff;
    for (const Murmel murmel : allMurmels)
        allOff.push_back(off(murmel, 0.5f));
    m_world->tiles = allOff;
    m_player->play();
    m_player->fadeOut(10);
    m_player->stop();
    QCOMPARE(m_player->applyMute(), 0);
    QVERIFY(!m_player->existingTrack(Murmel::rain));
    // With no tile on since the start, none of the five calls above needs the queue, not even the
    // lookup of a single track.
    QCOMPARE(m_world->queue->visits.load(), 0);

    m_world->tiles = allOff;
    m_world->tiles[1] = on(Murmel::rain, 0.5f);
    m_world->tiles[2] = on(Murmel::fire, 0.5f);
    m_player->play();
    // Two tracks were made and started within a single visit.
    QCOMPARE(m_world->queue->visits.load(), 1);
    QVERIFY(m_world->made[Murmel::rain]->isPlaying());
    m_world->tiles[1] = off(Murmel::rain, 0.5f);
    m_player->play();
    // Stopping rain and keeping fire on share one visit as well, instead of one for each tile.
    QCOMPARE(m_world->queue->visits.load(), 2);
    QVERIFY(!m_world->made[Murmel::rain]->isPlaying());
    QVERIFY(m_world->made[Murmel::fire]->isPlaying());
    m_player->fadeOut(10);
    QCOMPARE(m_world->queue->visits.load(), 3);
}

QTEST_GUILESS_MAIN(tst_AmbientMurmelPlayer)
#include "tst_AmbientMurmelPlayer.moc"
