/*
 * Checks that a toggle flips the shared mute first and then tells the shared tile player and, once
 * installed, lofiApplier. Both singletons last beyond the test function, so it ends by unmuting
 * and taking its own player and closure out again.
 */
#include "Tavelune/Timer/Ports/AudioMute.h"
#include "Tavelune/Timer/Ports/MurmelPlayer.h"

#include <QTest>

using namespace Tavelune;

namespace {

class CountingPlayer final : public MurmelPlayer
{
public:
    void play() override { }
    void stop() override { }
    void fadeOut(double) override { }
    int applyMute() override
    {
        // Read during the call: a toggle that told the player before flipping the state would
        // record false first.
        seen.push_back(AudioMute::shared().isMuted());
        return 0;
    }
    std::vector<bool> seen; // the mute state each applyMute() found
};

} // namespace

class tst_AudioMute : public QObject
{
    Q_OBJECT
private slots:
    void toggleMutesTilesAndStreamedMusic();
};

void tst_AudioMute::toggleMutesTilesAndStreamedMusic()
{
    auto player = Vodoziriru::makeObservable<CountingPlayer>();
    MurmelPlayer::setShared(player);
    AudioMute &mute = AudioMute::shared();

    // Before the streaming player's applier is installed only the tiles hear it.
    mute.toggle();
    QVERIFY(mute.isMuted());
    QCOMPARE(player->seen, std::vector { true });

    std::vector<bool> applied;
    mute.lofiApplier = [&applied](bool muted) {
        applied.push_back(muted);
        return QString();
    };
    mute.toggle();
    mute.toggle();
    QCOMPARE(player->seen, (std::vector { true, false, true }));
    QCOMPARE(applied, (std::vector { false, true }));
    mute.toggle();
    QVERIFY(!mute.isMuted());
    // The closure refers to the local vector, so it must be gone before the function returns.
    mute.lofiApplier = nullptr;
    MurmelPlayer::setShared(nullptr);
}

QTEST_GUILESS_MAIN(tst_AudioMute)
#include "tst_AudioMute.moc"
