/*
 * Checks how volume, mute and the hover overlay setting survive page builds, and how the shield
 * over the video reacts to them. Volume and overlay go through the stored defaults as well as the
 * page, so init clears both keys before each run. Volume is held back until the page is ready and
 * then repeated on the clock. Mute and overlay are also written into the page's HTML. The shield
 * gives way only when the overlay is enabled and a web host exists.
 */
#include "PlayerControllerRig.h"

#include "LoFiPlayerKit/LoFiDefaults.h"
#include "LoFiPlayerKit/OverlayState.h"
#include "LoFiPlayerKit/Player/LockShieldView.h"

#include <QMenu>
#include <QStandardPaths>
#include <QTest>

#include <limits>

using namespace LoFiTest;
using namespace std::chrono_literals;

namespace {

// Must match the key the controller reads and writes, or the stored rows below would have no
// effect.
const QString volumeKey = QStringLiteral("LoFiPlayer.LastVolume_v1");

// Keeps the order and the repeats, so the tests can count re-sends without the other commands
// getting in the way.
QStringList volumeCommands(const QStringList &scripts)
{
    return scripts.filter("ytSetVolume(");
}

} // namespace

class tst_YouTubePlayerControllerVolume : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void storedVolumeIsRestored_data();
    void storedVolumeIsRestored();
    void volumeWaitsForTheReadyPage();
    void resendsTakeTheLatestVolume();
    void everyPageGetsTheVolume();
    void muteGoesOutOnEveryPage();
    void hoverOverlayMovesTheShield();
    void tapsOnTheShield();
    void shieldMenu();
};

void tst_YouTubePlayerControllerVolume::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

// Runs before every test function and every data row. A volume or overlay setting left by an
// earlier one would otherwise change the starting state of the next controller.
void tst_YouTubePlayerControllerVolume::init()
{
    LoFiPlayerKit::lofiDefaults().removeObject(volumeKey);
    LoFiPlayerKit::lofiDefaults().removeObject(LoFiPlayerKit::OverlayState::enabledKey);
}

void tst_YouTubePlayerControllerVolume::storedVolumeIsRestored_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("desired");
    QTest::addColumn<bool>("pending");
    // 50 is the default. With nothing stored there is also nothing to send, so no volume is
    // pending.
    QTest::newRow("nothing stored") << QVariant() << 50 << false;
    QTest::newRow("rounded") << QVariant(37.5) << 38 << true;
    QTest::newRow("clamped above") << QVariant(150.0) << 100 << true;
    QTest::newRow("clamped below") << QVariant(-3.0) << 0 << true;
    // The value is unusable and falls back to 50, but because something was stored, that 50 is
    // still pending for the page.
    QTest::newRow("not a number") << QVariant(std::numeric_limits<double>::quiet_NaN()) << 50 << true;
}

void tst_YouTubePlayerControllerVolume::storedVolumeIsRestored()
{
    QFETCH(QVariant, stored);
    QFETCH(int, desired);
    QFETCH(bool, pending);
    // Has to happen before the rig is built, because the controller has already restored its
    // volume when the first check runs.
    if (stored.isValid())
        LoFiPlayerKit::lofiDefaults().set(volumeKey, stored);
    PlayerControllerRig rig;
    QCOMPARE(rig.controller.desiredVolume(), desired);
    QCOMPARE(rig.controller.pendingVolume(), pending ? std::optional(desired) : std::nullopt);
}

void tst_YouTubePlayerControllerVolume::volumeWaitsForTheReadyPage()
{
    PlayerControllerRig rig;
    rig.controller.setVolume(30);
    QCOMPARE(rig.controller.pendingVolume(), 30);
    QCOMPARE(LoFiPlayerKit::lofiDefaults().object(volumeKey), QVariant(30.0));

    rig.controller.load(videoA, true);
    rig.controller.setVolume(30);
    // The page is loading but not ready, so even a repeated setVolume sends nothing.
    QVERIFY(volumeCommands(rig.scripts()).isEmpty());
    rig.ready();
    // Ready sends the pending volume at once. Two re-sends follow, 300 ms apart, which makes three
    // commands in all.
    QCOMPARE(volumeCommands(rig.scripts()), QStringList { "ytSetVolume(30)" });
    QCOMPARE(rig.controller.pendingVolume(), std::nullopt);
    rig.clock->advance(300ms);
    QCOMPARE(volumeCommands(rig.scripts()).size(), 2);
    rig.clock->advance(300ms);
    QCOMPARE(volumeCommands(rig.scripts()), QStringList(3, "ytSetVolume(30)"));

    // Only a stored volume is clamped to 0 to 100 on restoring.
    rig.controller.setVolume(120); // passed on as it is
    QCOMPARE(volumeCommands(rig.scripts()).last(), "ytSetVolume(120)");
    QCOMPARE(rig.controller.pendingVolume(), std::nullopt);
}

void tst_YouTubePlayerControllerVolume::resendsTakeTheLatestVolume()
{
    PlayerControllerRig rig;
    rig.controller.setVolume(30);
    rig.controller.load(videoA, true);
    rig.ready();
    rig.clock->advance(100ms);
    rig.controller.setVolume(70);
    // Traced: 30 goes out at ready, 70 at 100 ms, and the re-sends at 300 and 600 ms read the
    // volume as it is then, so both carry 70.
    rig.clock->advance(1s);
    QCOMPARE(volumeCommands(rig.scripts()),
        (QStringList { "ytSetVolume(30)", "ytSetVolume(70)", "ytSetVolume(70)", "ytSetVolume(70)" }));

    // Re-sends wait for a ready page when they run: a rebuilt one still
    // loading gets none of them.
    rig.controller.tearDownWebView();
    rig.controller.play();
    rig.controller.load(videoB, true);
    rig.ready();
    // The page that just got ready is removed before its re-sends are due. They fall due while the
    // next page is still loading.
    rig.controller.tearDownWebView();
    rig.controller.play();
    rig.clock->advance(1s);
    QVERIFY(volumeCommands(rig.scripts()).isEmpty());
}

void tst_YouTubePlayerControllerVolume::everyPageGetsTheVolume()
{
    PlayerControllerRig rig;
    rig.controller.load(videoA, true);
    rig.ready();
    rig.controller.setVolume(40);
    rig.controller.tearDownWebView();
    rig.controller.play();
    // The volume had already reached the old page, but the new one knows nothing of it, so it
    // becomes pending again.
    QCOMPARE(rig.controller.pendingVolume(), 40);
    rig.ready();
    QCOMPARE(volumeCommands(rig.scripts()).first(), "ytSetVolume(40)");
}

void tst_YouTubePlayerControllerVolume::muteGoesOutOnEveryPage()
{
    PlayerControllerRig rig;
    rig.controller.setMuted(true); // no web host: kept for the page build
    QVERIFY(rig.hosts->empty());
    rig.controller.load(videoA, true);
    // The mute wish is part of the page's HTML, so the page has it from the start.
    QVERIFY(rig.host()->loads().back().html.contains("var muted=true"));
    // Unlike the volume, mute is sent even before the page is ready. Ready then sends it once
    // more, which gives the two commands counted below.
    rig.controller.setMuted(true);
    QCOMPARE(rig.scripts(), QStringList { "ytSetMuted(true)" });
    rig.ready();
    QCOMPARE(rig.scripts().filter("ytSetMuted("), QStringList(2, "ytSetMuted(true)"));
    rig.controller.setMuted(false);
    QCOMPARE(rig.scripts().last(), "ytSetMuted(false)");
}

void tst_YouTubePlayerControllerVolume::hoverOverlayMovesTheShield()
{
    PlayerControllerRig rig;
    LoFiPlayerKit::OverlayState overlay;
    rig.controller.setOverlayState(&overlay);
    auto *shield = rig.controller.lockHintShield();
    QVERIFY(!shield->isHidden());

    rig.controller.setHoverOverlayEnabled(true); // no web host: the shield stays
    QVERIFY(!shield->isHidden());
    QCOMPARE(overlay.enabled(), true);
    QCOMPARE(LoFiPlayerKit::lofiDefaults().boolValue(LoFiPlayerKit::OverlayState::enabledKey), true);

    rig.controller.load(videoA, true);
    // The setting was already on, and the build of the web host is what hides the shield now.
    QVERIFY(shield->isHidden());
    QVERIFY(rig.host()->loads().back().html.contains("var hoverEnabled=true"));

    rig.controller.setHoverOverlayEnabled(false);
    // Turning the overlay off brings the shield back, tells the page and updates both the overlay
    // state and the stored default.
    QVERIFY(!shield->isHidden());
    QCOMPARE(rig.scripts(), QStringList { "ytSetHoverOverlayEnabled(false)" });
    QCOMPARE(overlay.enabled(), false);
    QCOMPARE(LoFiPlayerKit::lofiDefaults().boolValue(LoFiPlayerKit::OverlayState::enabledKey), false);
    // Qt lists child widgets in stacking order, so the last one is on top.
    const QWidgetList children
        = rig.controller.hostView()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    QCOMPARE(children.last(), shield); // above the web view

    rig.controller.tearDownWebView();
    rig.controller.setHoverOverlayEnabled(true);
    // The overlay is enabled, but without a web host there is nothing to hover over, so the shield
    // stays.
    QVERIFY(!shield->isHidden());
}

void tst_YouTubePlayerControllerVolume::tapsOnTheShield()
{
    PlayerControllerRig rig;
    LoFiPlayerKit::OverlayState overlay;
    rig.controller.setOverlayState(&overlay);
    int taps = 0;
    rig.controller.onSurfaceTap = [&taps] { ++taps; };
    // The shield needs a real size and a shown parent for the simulated clicks to land on it.
    rig.controller.hostView()->resize(320, 180);
    rig.controller.hostView()->show();
    auto *shield = rig.controller.lockHintShield();

    QTest::mouseClick(shield, Qt::LeftButton);
    // With the overlay off, a tap counts towards the unlock hint and is also passed on as a
    // surface tap.
    QCOMPARE(overlay.hintUnlockCount(), 1);
    QCOMPARE(taps, 1);

    rig.controller.setHoverOverlayEnabled(true); // no web host yet: shown
    QTest::mouseClick(shield, Qt::LeftButton);
    // With the overlay on there is nothing to unlock, so only the surface tap is counted.
    QCOMPARE(overlay.hintUnlockCount(), 1);
    QCOMPARE(taps, 2);

    rig.controller.ensureWebView();
    // With the overlay on and a web host present the shield is out of use, so a direct call of its
    // handler has no effect.
    rig.controller.handleLockHintTap();
    QCOMPARE(taps, 2);
}

void tst_YouTubePlayerControllerVolume::shieldMenu()
{
    PlayerControllerRig rig;
    // Without a provider there is no menu, and the result is null.
    QCOMPARE(rig.controller.lockShieldMenu(), nullptr);
    QMenu menu;
    int asked = 0;
    rig.controller.videoMenuProvider = [&]() -> QMenu * {
        ++asked;
        return &menu;
    };
    // The click on the shield goes through the controller to the provider, and the provider's own
    // menu object comes back.
    QCOMPARE(rig.controller.lockHintShield()->menuForClick(), &menu);
    rig.controller.setHoverOverlayEnabled(true);
    QCOMPARE(rig.controller.lockHintShield()->menuForClick(), nullptr);
    // With the overlay enabled the answer is null without asking the provider, so the count stays
    // at 1.
    QCOMPARE(asked, 1);
}

QTEST_MAIN(tst_YouTubePlayerControllerVolume)
#include "tst_YouTubePlayerControllerVolume.moc"
