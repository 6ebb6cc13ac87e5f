/*
 * Drives the row of player controls through simulated clicks and checks its layout, alone and
 * stacked with a video inside PlayerView. Rig supplies the closures the controls call: some read
 * its plain fields, others append a word to its list of calls. A test changes a field, calls
 * refresh() so that the controls read it again, then looks at the buttons; in the other direction
 * it clicks and compares the recorded calls.
 */
#include "LoFiPlayerKit/OverlayState.h"
#include "LoFiPlayerKit/Page/ControlButton.h"
#include "LoFiPlayerKit/Page/PlayerControlsView.h"
#include "LoFiPlayerKit/Page/VolumeControl.h"
#include "LoFiTestEnvironment.h"

#include <QStandardPaths>
#include <QTest>

using namespace LoFiPlayerKit;

namespace {

// The closures capture this, so a Rig has to stay at one address for as long as its controls live.
struct Rig
{
    std::shared_ptr<LoFiTest::FakeLoFiClock> clock = std::make_shared<LoFiTest::FakeLoFiClock>();
    OverlayState overlay;
    bool playing = false;
    bool spinner = false;
    bool showPlaylist = false;
    double volume = 40;
    QStringList calls;
    // Declared last and so destroyed first, while the state its closures and overlay pointer refer
    // to still exists.
    std::unique_ptr<PlayerControlsView> controls;

    Rig()
    {
        PlayerControlsView::Inputs inputs {
            .isPlaying = [this] { return playing; },
            .showsLoadingSpinner = [this] { return spinner; },
            .showPlaylist
            = { [this] { return showPlaylist; }, [this](const bool &shown) { showPlaylist = shown; } },
            .onPrev = [this] { calls << "prev"; },
            .onTogglePlayPause = [this] { calls << "toggle"; },
            .onNext = [this] { calls << "next"; },
            .onDice = [this] { calls << "dice"; },
            .volume = [this] { return volume; },
            .onVolumeChanged = [this](double v) { calls << QString::number(v); },
            .overlayState = &overlay,
            .onToggleOverlay = [this](bool on) { calls << (on ? "overlay on" : "overlay off"); },
        };
        controls = std::make_unique<PlayerControlsView>(std::move(inputs), clock);
    }
};

} // namespace

class tst_PlayerControlsView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void playSymbolAndSpinner();
    void everyButtonActs();
    void rowKeepsItsGroups_data();
    void rowKeepsItsGroups();
    void playerViewStacks_data();
    void playerViewStacks();
};

void tst_PlayerControlsView::initTestCase()
{
    // Set before the first Rig, whose OverlayState reads the stored flag.
    QStandardPaths::setTestModeEnabled(true);
}

void tst_PlayerControlsView::playSymbolAndSpinner()
{
    Rig rig;
    ControlButton &play = rig.controls->playButton();
    QCOMPARE(play.systemName(), "play.fill");
    rig.playing = true;
    rig.spinner = true;
    // Changing the fields does not reach the buttons by itself; the symbol and spinner are checked
    // after this call.
    rig.controls->refresh();
    QCOMPARE(play.systemName(), "pause.fill");
    QVERIFY(play.showsSpinner());
    QTest::mouseClick(&play, Qt::LeftButton);
    // The click still acts while the spinner shows. It is only recorded, so playing keeps its
    // value.
    QCOMPARE(rig.calls, QStringList { "toggle" });
    QVERIFY(!rig.controls->previousButton().showsSpinner());
}

void tst_PlayerControlsView::everyButtonActs()
{
    Rig rig;
    QTest::mouseClick(&rig.controls->previousButton(), Qt::LeftButton);
    QTest::mouseClick(&rig.controls->nextButton(), Qt::LeftButton);
    QTest::mouseClick(&rig.controls->diceButton(), Qt::LeftButton);
    QTest::mouseClick(&rig.controls->diceButton(), Qt::LeftButton);
    QCOMPARE(rig.calls, (QStringList { "prev", "next", "dice", "dice" }));
    // The turns add up at 360 degrees per click, so two clicks give 720 rather than starting over
    // from zero.
    QCOMPARE(rig.controls->diceButton().spinAngle(), 720.0);
    QCOMPARE(rig.controls->previousButton().effect(), ControlPressEffect::wiggleLeft);
    QCOMPARE(rig.controls->nextButton().effect(), ControlPressEffect::wiggleRight);
    QCOMPARE(rig.controls->playlistButton().effect(), ControlPressEffect::bounce);

    // The playlist button has no callback of its own: it flips the value through the getter and
    // setter pair, so the second click must read what the first one wrote.
    QTest::mouseClick(&rig.controls->playlistButton(), Qt::LeftButton);
    QVERIFY(rig.showPlaylist);
    QTest::mouseClick(&rig.controls->playlistButton(), Qt::LeftButton);
    QVERIFY(!rig.showPlaylist);

    rig.calls.clear();
    QTest::mouseClick(&rig.controls->volumeControl().speakerButton(), Qt::LeftButton);
    QTest::mouseClick(&rig.controls->volumeControl().lockButton(), Qt::LeftButton);
    // From a volume of 40 the speaker button asks for 0, and the lock asks for the overlay to go
    // on. Rig only notes both requests.
    QCOMPARE(rig.calls, (QStringList { "0", "overlay on" }));
    rig.volume = 70;
    rig.controls->refresh();
    QCOMPARE(rig.controls->volumeControl().localValue(), 70.0);
}

void tst_PlayerControlsView::rowKeepsItsGroups_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("page") << 370;
    QTest::newRow("narrow") << 200;
    QTest::newRow("wide") << 800;
}

void tst_PlayerControlsView::rowKeepsItsGroups()
{
    QFETCH(int, width);
    Rig rig;
    rig.controls->resize(width, 80);
    rig.controls->show();
    // The row keeps its height of 44 although 80 was asked for.
    QCOMPARE(rig.controls->height(), 44);
    QCOMPARE(rig.controls->playlistGroup().width(), 30);
    // Four buttons with three gaps of 2 between them, 126 in all, at each tested width.
    QCOMPARE(rig.controls->transportGroup().width(), 28 + 34 + 28 + 30 + 3 * 2);
    QCOMPARE(rig.controls->playlistGroup().x(), 0);
    // Below the minimum width there is no spare room to share out, so centring is not expected.
    if (width >= rig.controls->minimumSizeHint().width()) {
        // The transport sits in the middle of the gaps around it.
        const QRect transport = rig.controls->transportGroup().geometry();
        const int left = transport.left() - 30;
        // QRect::right() is left + width - 1, hence the extra 1. The x comes from the parent of
        // the volume control because that group is what sits directly in the row.
        const int right = rig.controls->volumeControl().parentWidget()->x() - transport.right() - 1;
        // An odd number of spare pixels cannot be halved, so the gaps may differ by one.
        QVERIFY(std::abs(left - right) <= 1);
    }
}

void tst_PlayerControlsView::playerViewStacks_data()
{
    QTest::addColumn<PlayerView::ControlsPosition>("position");
    QTest::addColumn<QRect>("video");
    QTest::addColumn<QRect>("controls");
    // 400 wide: 12 + (400 - 34) x 9 / 16 = 217 points of video.
    QTest::newRow("bottom") << PlayerView::ControlsPosition::bottom << QRect(0, 0, 400, 217)
                            << QRect(0, 217, 400, 44);
    // Video and controls take 217 + 44 = 261 of the 300 points. Here the remaining 39 go above the
    // controls, so the video starts at 39 + 44 = 83 and ends at the bottom edge.
    QTest::newRow("top") << PlayerView::ControlsPosition::top << QRect(0, 83, 400, 217)
                         << QRect(0, 39, 400, 44);
}

void tst_PlayerControlsView::playerViewStacks()
{
    QFETCH(PlayerView::ControlsPosition, position);
    QFETCH(QRect, video);
    QFETCH(QRect, controls);
    Rig rig;
    auto *surface = new QWidget;
    // The controls become a child of the view, which deletes its children, so the unique_ptr has
    // to let go or they would be deleted twice. The view is declared after the rig and dies first,
    // while the closures are still valid.
    PlayerView view(surface, rig.controls.release(), position);
    view.resize(400, 300);
    view.show();
    QCOMPARE(surface->geometry(), video);
    QCOMPARE(view.findChild<PlayerControlsView *>()->geometry(), controls);
}

QTEST_MAIN(tst_PlayerControlsView)
#include "tst_PlayerControlsView.moc"
