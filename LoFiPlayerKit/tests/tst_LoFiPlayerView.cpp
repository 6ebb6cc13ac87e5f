/*
 * Drives a LoFiPlayerView built over a fake clock, a hand-answered network library and a scripted
 * web page, so hours of waiting and lost connections pass without real time. Input goes in as
 * clicks, keys, transport commands, player flags or probe answers. The checks then read where it
 * arrives: the controller's intent, the transport's flags, the stored settings and the scripts
 * sent to the page. Time moves by clock->advance, and a probe is answered by hand after the clock
 * has made it due. Tests of real key events wait on the Qt event loop instead, since their effects
 * may arrive later.
 */
#include "LoFiPlayerControllerRig.h"

#include "LoFiPlayerKit/OverlayState.h"
#include "LoFiPlayerKit/Page/ControlButton.h"
#include "LoFiPlayerKit/Page/LoFiPlayerView.h"
#include "LoFiPlayerKit/Page/VolumeControl.h"
#include "LoFiPlayerKit/Playlist/PlaylistPopoverAnchor.h"
#include "LoFiPlayerKit/Surface/VideoSurfaceView.h"
#include "MoreUI/Helpers/KeyCode.h"
#include "MoreUI/Helpers/KeyboardControls.h"
#include "MoreUI/Painting/StyledButton.h"
#include "MoreUI/Styles/NoLblIosToggleStyleCustom.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <limits>

using namespace LoFiTest;
using namespace LoFiPlayerKit;
using namespace std::chrono_literals;

namespace {

struct PageRig : LoFiPlayerControllerRig
{
    // Declared in the derived struct, so it is destroyed before the controller and transport of
    // the base, which it uses until its end. Some tests reset it early to see what the page leaves
    // behind.
    std::unique_ptr<LoFiPlayerView> page;
    std::vector<PlaybackTrouble> troubles;

    // `before` runs after the rig's fresh settings, before the page is made.
    explicit PageRig(bool withTransport = true, const std::function<void()> &before = {})
        : LoFiPlayerControllerRig(makeStreams({ videoA, videoB, videoC }), withTransport)
    {
        if (before)
            before();
        // Installed before the page exists, so a trouble reported while the page is being built is
        // recorded too.
        transport->onPlaybackTrouble
            = [this](const PlaybackTrouble &trouble) { troubles.push_back(trouble); };
        // withTransport decides whether the page is given the transport. Without it the page gets
        // a null pointer and has to work from the controller alone.
        page = std::make_unique<LoFiPlayerView>(controller, LoFiPlayerView::ControlsPosition::bottom,
            withTransport ? transport.get() : nullptr, false);
        page->resize(400, 265);
    }

    // The page's own volume and filter, not the rig's.
    double controllerVolume() const { return controller->volumeProvider(); }
};

// Why the player cannot play when play is pressed.
enum class Blocked {
    // Set before play is pressed: the network path is down.
    offline,
    // Set before the press: the path is up, but three probes in a row fail.
    unreachable,
    // Set before the press on the player itself. The network stays good, so its return cannot lift
    // this one.
    rootUser,
    // The path drops after the press, before the page reports ready.
    lostWhileLoading,
    // The probes fail after the press, before the page reports ready.
    unreachableWhileLoading,
    // The path drops after the page reported ready. This differs from the two above in that the
    // built web view is kept for a while.
    lostWhenReady
};

// An invalid QVariant removes the key, so a caller can also ask for "nothing stored" and get the
// default.
void useStored(const QString &key, const QVariant &value)
{
    if (value.isValid())
        lofiDefaults().set(key, value);
    else
        lofiDefaults().removeObject(key);
}

} // namespace

// The slots share no fixture: each test, and each row of the data-driven one, builds its own
// PageRig, so no player state passes from one to the next.
class tst_LoFiPlayerView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void withoutTransport();
    void storedVolumeAndFilter();
    void changeHandlers();
    void networkReports();
    void playWaitsWhileThePlayerCannotPlay_data();
    void playWaitsWhileThePlayerCannotPlay();
    void popoversExclusive();
    void keys();
    void escapeInAMenuClosesTheMenuOnly();
    void spaceTakenFromTheMenus();
    void focusedControlsKeepSpace();
    void volumeMuteRestoreAndGuard();
    void lockTogglesTheOverlay();
    void leavingClearsTheTransport();
};

void tst_LoFiPlayerView::initTestCase()
{
    // Has to come before anything asks for a standard path, so that the tests use the test
    // locations and not the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    useProgramStringTables();
    useEndpoints(QUrl(QStringLiteral("http://127.0.0.1:9"))); // the playlist's thumbnails are never fetched
}

void tst_LoFiPlayerView::withoutTransport()
{
    PageRig rig(false);
    rig.page->show();
    QVERIFY(rig.player().desiredSurfaceVisible());
    QVERIFY(!rig.page->controls().playButton().showsSpinner());
    // The page declines Space when it has no transport, and the intent stays off. The play button
    // still works, as the click below shows, because it can reach the controller without one.
    QVERIFY(!rig.page->handleKey({ .keyCode = MoreUI::KeyCode::space }));
    QVERIFY(!rig.controller->intendedPlaying());
    QTest::mouseClick(&rig.page->controls().playButton(), Qt::LeftButton);
    QVERIFY(rig.controller->intendedPlaying());
}

void tst_LoFiPlayerView::storedVolumeAndFilter()
{
    {
        // The inner scope ends this rig before the next one is made, so two players never share
        // the settings at the same time. With nothing stored, the volume is 50 and the filter
        // "all".
        PageRig rig;
        QCOMPARE(rig.controllerVolume(), 50.0);
        QCOMPARE(rig.controller->filterProvider(), "all");
        QCOMPARE(rig.page->controls().volumeControl().localValue(), 50.0);
    }
    // The values are written in the callback and not ahead of the rig, because the rig starts from
    // fresh settings. They have to be in place when the page is constructed.
    PageRig rig(true, [] {
        useStored(LoFiPlayerView::volumeKey, 30.0);
        useStored(LoFiPlayerView::filterKey, QStringLiteral("favorites"));
    });
    QCOMPARE(rig.page->controls().volumeControl().localValue(), 30.0);
    QCOMPARE(rig.controllerVolume(), 30.0);
    QCOMPARE(rig.controller->filterProvider(), "favorites");
    // The opposite direction: a volume set through the controller ends up in the settings, so 70
    // replaces the stored 30.
    rig.controller->volumeSetter(70);
    QCOMPARE(lofiDefaults().doubleValue(LoFiPlayerView::volumeKey), 70.0);
}

void tst_LoFiPlayerView::changeHandlers()
{
    PageRig rig;
    // The web view is built and reported ready first, so the changes below meet a player that is
    // already running.
    rig.player().ensureWebView();
    rig.ready();
    // 1: the surface follows the page's visibility, first with its value at appearance.
    QVERIFY(!rig.player().desiredSurfaceVisible());
    rig.transport->setPageVisible(true);
    QVERIFY(rig.player().desiredSurfaceVisible());
    // 2, 3: the play intent and the sound reach the transport.
    rig.controller->setPlaying(true, "panel");
    QVERIFY(rig.transport->isPlaying());
    rig.player().hasSound = true;
    QVERIFY(rig.transport->isSounding());
    // 5: the streak clears the first time playing is reported.
    rig.controller->autoSkipStreak = 2;
    rig.player().isPlaying = true;
    QCOMPARE(rig.controller->autoSkipStreak(), 0);
    // The title changes while isPlaying stays true. The streak must keep its 1: clearing belongs
    // to the change into playing, not to each update of a playing track.
    rig.controller->autoSkipStreak = 1;
    rig.player().title = QStringLiteral("still playing");
    QCOMPARE(rig.controller->autoSkipStreak(), 1);
    // 4: an error code reaches the controller, which schedules its skip.
    rig.player().lastError = 150;
    QVERIFY(rig.controller->autoSkipPending());
    QVERIFY(rig.page->surface().findChildren<QWidget *>().size() > 0);
}

void tst_LoFiPlayerView::networkReports()
{
    PageRig rig;
    rig.activateWithPage();
    // The second identical report adds no trouble: the list below holds one offline entry, not
    // two.
    rig.library->path(false);
    rig.library->path(false);
    QCOMPARE(rig.troubles, std::vector<PlaybackTrouble> { PlaybackTrouble::offline() });
    const QStringList before = rig.scripts();
    // The intent is set while offline. The path coming back is not enough by itself to resend it:
    // the probe also has to be answered, after which the script list is longer than before.
    rig.controller->setIntendedPlaying(true);
    rig.library->path(true);
    rig.library->answerProbes(true);
    QVERIFY(rig.controller->network().isConnected());
    QVERIFY(rig.scripts().size() > before.size()); // the intent went out again
    // Emptied so that the counts below start with the second outage.
    rig.troubles.clear();
    rig.controller->network().retry();
    // Each step moves the clock far enough for a probe to be due, then fails it. Three failures
    // are needed before the service counts as unreachable.
    for (int i = 0; i < 3; ++i) {
        rig.clock->advance(400s);
        rig.library->answerProbes(false);
    }
    rig.clock->advance(400s);
    QVERIFY(rig.controller->network().youtubeUnreachable());
    // Unreachable is offline too: both are reported, once each.
    QCOMPARE(rig.troubles,
        (std::vector<PlaybackTrouble> { PlaybackTrouble::offline(), PlaybackTrouble::youtubeUnreachable() }));
    // One good probe ends the outage. Recovery is not a trouble, so the list stays at two entries.
    rig.clock->advance(400s);
    rig.library->answerProbes(true);
    QVERIFY(!rig.controller->network().youtubeUnreachable());
    QCOMPARE(rig.troubles.size(), size_t(2));
}

// The first three rows are blocked before the press and check that no web engine is started. The
// last three are blocked after it and check that a start already under way is withdrawn.
void tst_LoFiPlayerView::playWaitsWhileThePlayerCannotPlay_data()
{
    QTest::addColumn<Blocked>("blocked");
    QTest::newRow("offline") << Blocked::offline;
    QTest::newRow("service unreachable") << Blocked::unreachable;
    QTest::newRow("web engine refuses root") << Blocked::rootUser;
    QTest::newRow("network lost while the page loads") << Blocked::lostWhileLoading;
    QTest::newRow("service found unreachable while the page loads") << Blocked::unreachableWhileLoading;
    QTest::newRow("network lost once the page is ready") << Blocked::lostWhenReady;
}

// The card says the player cannot play: a press of play shows the play symbol
// and no spinner, builds and keeps nothing busy, and the start goes ahead when
// the network is back (by Retry or by itself).
void tst_LoFiPlayerView::playWaitsWhileThePlayerCannotPlay()
{
    QFETCH(Blocked, blocked);
    PageRig rig;
    rig.page->show();
    // The transport is told separately from show() that the page is visible.
    rig.transport->setPageVisible(true);
    ControlButton &play = rig.page->controls().playButton();
    switch (blocked) {
    case Blocked::offline:
        rig.library->path(false);
        break;
    case Blocked::unreachable:
        // Three failed probes, 400 s apart, make the service unreachable before play is pressed.
        for (int i = 0; i < 3; ++i) {
            rig.clock->advance(400s);
            rig.library->answerProbes(false);
        }
        break;
    case Blocked::rootUser:
        rig.player().cannotRunAsRoot = true;
        break;
    // Nothing to do yet: these rows need the press to go through first and are blocked in the
    // second switch.
    case Blocked::lostWhileLoading:
    case Blocked::unreachableWhileLoading:
    case Blocked::lostWhenReady:
        break;
    }
    QTest::mouseClick(&play, Qt::LeftButton);
    const bool lostAfterPress = blocked == Blocked::lostWhileLoading
        || blocked == Blocked::unreachableWhileLoading || blocked == Blocked::lostWhenReady;
    if (lostAfterPress) {
        // One second is past the transport's 0.4 s spinner delay, so a start without sound shows
        // the spinner by now. This proves that the later checks see it go away, not that it never
        // came.
        rig.clock->advance(1s); // the page is not ready yet: the spinner shows
        QVERIFY(rig.transport->isSpinnerShown());
        QVERIFY(rig.player().pendingPlayAfterReady());
        if (blocked == Blocked::lostWhenReady)
            rig.ready(); // ready and told to play, with no sound yet
    }
    switch (blocked) {
    case Blocked::lostWhileLoading:
    case Blocked::lostWhenReady:
        rig.library->path(false);
        break;
    case Blocked::unreachableWhileLoading:
        // Steps of 5 s are enough here, against 400 s before the press: while the page loads, a
        // failed probe is followed by the next one much sooner. The verdict comes after 15 s.
        for (int i = 0; i < 3; ++i) {
            rig.clock->advance(5s);
            rig.library->answerProbes(false);
        }
        QVERIFY(rig.controller->network().youtubeUnreachable());
        break;
    default:
        break;
    }
    // The press is remembered as a hold and not as an intent. If intendedPlaying stayed true, the
    // transport would go on showing a player that is starting.
    QVERIFY(!rig.page->plaque().isHidden());
    QVERIFY(rig.controller->playbackHeld());
    QVERIFY(!rig.controller->intendedPlaying());
    QVERIFY(!rig.transport->isPlaying());
    // Longer than the 0.4 s delay, so a show step still waiting from the press would have fired
    // before the spinner is checked.
    rig.clock->advance(2s);
    QVERIFY(!rig.transport->isSpinnerShown());
    QVERIFY(!rig.transport->isLoading());
    QVERIFY(!play.showsSpinner());
    QCOMPARE(play.systemName(), "play.fill");
    QVERIFY(!rig.controller->isBusy());
    if (blocked == Blocked::lostWhenReady) {
        // A page that got ready stays until the idle release.
        QVERIFY(!rig.player().pendingPlayAfterReady());
        QVERIFY(rig.controller->idleReleasePending());
        // The 2 s above plus 597 s make 599 s, and the web view is still there. One more second
        // reaches 600 s and releases it, so both sides of the limit are tested.
        rig.clock->advance(597s); // 599 s since the hold
        QVERIFY(rig.player().webView());
        rig.clock->advance(1s);
        QVERIFY(!rig.player().webView());
    } else if (lostAfterPress) {
        // The page that never got ready was only built for the held start: it goes at once.
        QVERIFY(!rig.player().webView());
        QVERIFY(!rig.controller->idleReleasePending());
    } else {
        QVERIFY(rig.hosts->empty()); // no web engine started for nothing
    }

    // Each cause is lifted in its own way: a lost path by the path's return, an unreachable
    // service by the button on the card. Both only lead to a new probe, and its good answer after
    // the switch releases the hold.
    switch (blocked) {
    case Blocked::offline:
    case Blocked::lostWhileLoading:
    case Blocked::lostWhenReady:
        rig.library->path(true);
        break;
    case Blocked::unreachable:
    case Blocked::unreachableWhileLoading:
        QTest::mouseClick(rig.page->plaque().buttons().first(), Qt::LeftButton);
        break;
    // Leaves the test here, because a good network does not lift this cause and the checks after
    // the switch would not hold.
    case Blocked::rootUser:
        rig.library->answerProbes(true);
        QVERIFY(rig.controller->network().isConnected());
        QVERIFY(rig.controller->playbackHeld()); // still no web engine: nothing starts
        QVERIFY(!rig.transport->isPlaying());
        return;
    }
    rig.library->answerProbes(true);
    QVERIFY(rig.page->plaque().isHidden());
    QVERIFY(!rig.controller->playbackHeld());
    QVERIFY(rig.controller->intendedPlaying());
    QVERIFY(rig.transport->isPlaying());
    QVERIFY(rig.player().webView());
    // The held start goes the normal way: a web view is there, but play waits for the page.
    // ready() then lets "ytPlay()" out.
    QVERIFY(rig.player().pendingPlayAfterReady());
    rig.ready();
    QVERIFY(rig.scripts().contains("ytPlay()"));
}

void tst_LoFiPlayerView::popoversExclusive()
{
    PageRig rig;
    QWidget header;
    header.resize(40, 20);
    header.show();
    // Gives the transport a widget outside the page to attach the header's popover to.
    rig.transport->playlistAnchorProvider = [&header] { return &header; };
    rig.page->show();

    // Two bindings over one playlist: at most one of them reads true, depending on where it was
    // opened from. Each can close only its own popover.
    auto controls = rig.page->controlsBinding();
    auto fromHeader = rig.page->headerBinding();
    controls.set(true);
    // Opening is timed on the fake clock, so the popover is looked for after 400 ms have passed.
    rig.clock->advance(400ms);
    QVERIFY(rig.page->controlsPopover().popover());
    QVERIFY(!rig.page->headerPopover().popover());
    QVERIFY(rig.transport->isPlaylistPresented());
    fromHeader.set(false); // the other popover's close changes nothing
    QVERIFY(controls.get());
    rig.transport->togglePlaylist(); // the header's command closes the open one
    QVERIFY(!rig.page->showPlaylist());
    QVERIFY(!rig.transport->isPlaylistPresented());
    rig.clock->advance(400ms);
    // With nothing open, the same command opens the playlist at the header. It closed it a moment
    // ago, even though it had been opened from the controls.
    rig.transport->togglePlaylist();
    rig.clock->advance(400ms);
    QVERIFY(fromHeader.get());
    QVERIFY(!controls.get());
    QVERIFY(rig.page->headerPopover().popover());
    QCOMPARE(rig.page->headerPopover().anchorView(), &header);
    QVERIFY(!rig.page->controlsPopover().popover());
    // The mirror of the earlier check: closing the controls' binding leaves the header's popover
    // open.
    controls.set(false);
    QVERIFY(fromHeader.get());
}

void tst_LoFiPlayerView::keys()
{
    PageRig rig;
    QLineEdit field;
    field.show();
    rig.page->show();
    rig.transport->setPageVisible(true);
    rig.page->activateWindow();
    rig.page->setFocus();
    QTest::keyClick(rig.page.get(), Qt::Key_Space);
    // Waits with the event loop running, since the key may take effect after keyClick has
    // returned.
    QTRY_VERIFY(rig.controller->intendedPlaying());
    QTest::keyClick(rig.page.get(), Qt::Key_Space, Qt::ShiftModifier); // Shift does not matter
    QTRY_VERIFY(!rig.controller->intendedPlaying());
    // Space with the command modifier is declined, which leaves that combination to others.
    QVERIFY(!rig.page->handleKey(
        { .keyCode = MoreUI::KeyCode::space, .modifierFlags = { MoreUI::ModifierFlags::command } }));

    QApplication::setActiveWindow(&field);
    field.setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), &field);
    QTest::keyClick(&field, Qt::Key_Space);
    QCOMPARE(field.text(), " ");
    // Runs what is still queued first. Without it, a play wrongly triggered by the typed space
    // could come after the check and go unnoticed.
    QCoreApplication::processEvents();
    QVERIFY(!rig.controller->intendedPlaying());

    rig.transport->setPageVisible(false);
    QVERIFY(!rig.page->handleKey({ .keyCode = MoreUI::KeyCode::space }));

    // Escape is declined while no playlist is open, so it stays available to others. Once one is
    // open it is taken, even though the page is still marked as not visible here.
    QVERIFY(!rig.page->handleKey({ .keyCode = MoreUI::KeyCode::escape }));
    rig.page->controlsBinding().set(true);
    QVERIFY(rig.page->handleKey({ .keyCode = MoreUI::KeyCode::escape }));
    QTRY_VERIFY(!rig.page->showPlaylist());
}

// A row's context menu over the playlist: its Escape closes the menu, and
// the playlist stays; the next Escape closes the playlist.
void tst_LoFiPlayerView::escapeInAMenuClosesTheMenuOnly()
{
    PageRig rig;
    rig.page->show();
    rig.transport->setPageVisible(true);
    rig.page->controlsBinding().set(true);
    QVERIFY(rig.page->showPlaylist());
    QMenu menu;
    menu.addAction(QStringLiteral("Add to Favorites"));
    menu.popup(QPoint(40, 40));
    // The menu has to be the active popup before the key is sent, or the test would not show which
    // of the two takes Escape.
    QTRY_COMPARE(QApplication::activePopupWidget(), &menu);
    QTest::keyClick(&menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu.isVisible());
    QCoreApplication::processEvents();
    QVERIFY(rig.page->showPlaylist());
    QVERIFY(rig.page->handleKey({ .keyCode = MoreUI::KeyCode::escape }));
    QTRY_VERIFY(!rig.page->showPlaylist());
}

void tst_LoFiPlayerView::spaceTakenFromTheMenus()
{
    PageRig rig;
    QWidget window;
    // Plays the part of a menu command bound to Space. With application context it can fire from
    // whichever window is active, so a count of 0 below means the page took the key first.
    auto *shortcut = new QShortcut(QKeySequence(Qt::Key_Space), &window);
    shortcut->setContext(Qt::ApplicationShortcut);
    QSignalSpy menu(shortcut, &QShortcut::activated);
    window.show();
    rig.page->show();
    rig.transport->setPageVisible(true);
    QApplication::setActiveWindow(rig.page.get());
    QTRY_COMPARE(QApplication::activeWindow(), rig.page.get());
    rig.page->setFocus(); // no control of the page's
    QTest::keyClick(rig.page.get(), Qt::Key_Space);
    QCOMPARE(menu.count(), 0);
    QTRY_VERIFY(rig.controller->intendedPlaying());

    // Space pressed in another window is not the page's.
    QApplication::setActiveWindow(&window);
    QTRY_COMPARE(QApplication::activeWindow(), &window);
    QTest::keyClick(&window, Qt::Key_Space);
    QCOMPARE(menu.count(), 1);
    QCoreApplication::processEvents();
    QVERIFY(rig.controller->intendedPlaying());
    // With the page gone, Space still reaches the shortcut: the count goes from 1 to 2, so the
    // page leaves nothing behind that swallows the key.
    rig.page.reset();
    QTest::keyClick(&window, Qt::Key_Space);
    QCOMPARE(menu.count(), 2);
}

void tst_LoFiPlayerView::focusedControlsKeepSpace()
{
    PageRig rig;
    MoreUI::KeyboardControls::attach(*rig.page);
    auto *button = new QPushButton(QStringLiteral("B"), rig.page.get());
    QSignalSpy pressed(button, &QPushButton::clicked);
    // A window of its own, outside the page's widget tree, for the second half of the test.
    QWidget settings;
    auto *toggle = new MoreUI::StyledButton(MoreUI::NoLblIosToggleStyleCustom::nolblIosStyle(), &settings);
    toggle->setCheckable(true);
    rig.page->show();
    settings.show();
    rig.transport->setPageVisible(true);

    // A focused button of the page's window keeps its Space: the music does not start.
    QApplication::setActiveWindow(rig.page.get());
    QTRY_COMPARE(QApplication::activeWindow(), rig.page.get());
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
    QCOMPARE(pressed.count(), 1);
    QCoreApplication::processEvents();
    QVERIFY(!rig.controller->intendedPlaying());

    // A focused switch of another window toggles with Space while the music page is shown.
    QApplication::setActiveWindow(&settings);
    QTRY_COMPARE(QApplication::activeWindow(), &settings);
    toggle->setFocus(Qt::TabFocusReason);
    QTest::keyClick(toggle, Qt::Key_Space);
    QVERIFY(toggle->isChecked());
    QCoreApplication::processEvents();
    QVERIFY(!rig.controller->intendedPlaying());
}

void tst_LoFiPlayerView::volumeMuteRestoreAndGuard()
{
    PageRig rig;
    rig.activateWithPage();
    VolumeControl &volume = rig.page->controls().volumeControl();
    // The first click mutes: 0 goes to the player and into the settings. The second brings back
    // the 50 from before, so the earlier volume has to be kept apart from the stored one.
    QTest::mouseClick(&volume.speakerButton(), Qt::LeftButton);
    QCOMPARE(rig.player().desiredVolume(), 0);
    QCOMPARE(lofiDefaults().doubleValue(LoFiPlayerView::volumeKey), 0.0);
    QTest::mouseClick(&volume.speakerButton(), Qt::LeftButton);
    QCOMPARE(rig.player().desiredVolume(), 50);
    QCOMPARE(volume.localValue(), 50.0);

    // Values outside 0 to 100 go to the nearer end: -3 gives 0 and 250 gives 100. NaN has no
    // nearer end and gives the default of 50.
    QCOMPARE(LoFiPlayerView::sanitizedVolume(std::numeric_limits<double>::quiet_NaN()), 50.0);
    QCOMPARE(LoFiPlayerView::sanitizedVolume(-3), 0.0);
    QCOMPARE(LoFiPlayerView::sanitizedVolume(250), 100.0);
    // The setter cleans the value before storing it, so NaN is stored as 50 and 180 as 100, and a
    // later start cannot read a bad volume.
    rig.controller->volumeSetter(std::numeric_limits<double>::quiet_NaN());
    QCOMPARE(lofiDefaults().doubleValue(LoFiPlayerView::volumeKey), 50.0);
    rig.controller->volumeSetter(180);
    QCOMPARE(lofiDefaults().doubleValue(LoFiPlayerView::volumeKey), 100.0);
}

void tst_LoFiPlayerView::lockTogglesTheOverlay()
{
    PageRig rig;
    rig.activateWithPage();
    ControlButton &lock = rig.page->controls().volumeControl().lockButton();
    QCOMPARE(lock.toolTip(), "YouTube UI: Off (Ctrl+U)");
    // One click has to reach the player, the controller's overlay state and the button's own
    // tooltip, which are checked in turn.
    QTest::mouseClick(&lock, Qt::LeftButton);
    QVERIFY(rig.player().hoverOverlayEnabled());
    QVERIFY(rig.controller->overlayState().enabled());
    QCOMPARE(lock.toolTip(), "YouTube UI: On (Ctrl+U)");
}

void tst_LoFiPlayerView::leavingClearsTheTransport()
{
    PageRig rig;
    // An open playlist and a play intent are set up first, so that there is something to clear
    // when the page goes.
    rig.page->controlsBinding().set(true);
    rig.controller->setPlaying(true, "panel");
    QVERIFY(rig.transport->isPlaying());
    QVERIFY(rig.transport->onNext);
    QVERIFY(rig.transport->isPlaylistPresented());
    rig.page.reset();
    QVERIFY(!rig.transport->isPlaying());
    QVERIFY(!rig.transport->isPlaylistPresented());
    // Callbacks that reach into the page must go with it, or a later command would call into a
    // destroyed object.
    QVERIFY(!rig.transport->onNext);
    QVERIFY(!rig.transport->onTogglePlaylist);
    QVERIFY(!rig.controller->onTogglePlaylistFromHeader);
    // The controller outlives the page and can still ask for volume and filter, so its providers
    // have to answer without the page. Here they give 50 and "all".
    QCOMPARE(rig.controller->volumeProvider(), 50.0);
    QCOMPARE(rig.controller->filterProvider(), "all");
    QVERIFY(!rig.controller->autoSkipPending());
}

// The tests use widgets, focus and windows, so this main creates a full QApplication.
QTEST_MAIN(tst_LoFiPlayerView)
#include "tst_LoFiPlayerView.moc"
