#include "Tavelune/MainWindow/tests/PanelTestKit.h"

#include "Tavelune/LoFi/LoFiHeaderControls.h"
#include "Tavelune/LoFi/LoFiMiniControls.h"
#include "Tavelune/LoFi/MiniControlButton.h"
#include "Tavelune/LoFi/MuteButton.h"
#include "Tavelune/LoFi/SoundsToggleButton.h"
#include "Tavelune/MainWindow/MainWindowVisibility.h"
#include "Tavelune/Timer/Ports/AudioMute.h"
#include "Tavelune/Timer/Ports/MurmelPlayer.h"
#include "Tavelune/Sound/MurmelSliderPanelViewModel.h"

#include "LoFiPlayerKit/LoFiTransport.h"
#include "LoFiPlayerKit/tests/LoFiTestEnvironment.h"
#include "TestSupport/AccessibleEvents.h"

#include <QAccessible>
#include <QEnterEvent>
#include <QTest>

using namespace PanelTest;
using namespace std::chrono_literals;

class tst_LoFiHeaderControls : public QObject
{
    Q_OBJECT
private slots:
    void playState_data();
    void playState();
    void playControlFollowsTheTransport();
    void buttonsDriveTheTransport();
    void hoverAndActiveColours();
    void soundsAndMute();
    void anchorGoesWithTheStrip();
    void pressBetweenButtonsStaysOnTheStrip();
};

void tst_LoFiHeaderControls::playState_data()
{
    QTest::addColumn<bool>("playing");
    QTest::addColumn<bool>("spinner");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("loading");
    QTest::addColumn<MiniPlayState>("state");
    QTest::newRow("stopped") << false << true << true << false << MiniPlayState::stopped;
    QTest::newRow("spinner") << true << true << true << true << MiniPlayState::spinner;
    QTest::newRow("spinner, window hidden") << true << true << false << true << MiniPlayState::waiting;
    QTest::newRow("sounding, spinner lingers hidden")
        << true << true << false << false << MiniPlayState::sounding;
    QTest::newRow("waiting") << true << false << true << true << MiniPlayState::waiting;
    QTest::newRow("sounding") << true << false << true << false << MiniPlayState::sounding;
}

void tst_LoFiHeaderControls::playState()
{
    QFETCH(bool, playing);
    QFETCH(bool, spinner);
    QFETCH(bool, visible);
    QFETCH(bool, loading);
    QFETCH(MiniPlayState, state);
    QCOMPARE(miniPlayState(playing, spinner, visible, loading), state);
}

void tst_LoFiHeaderControls::playControlFollowsTheTransport()
{
    auto clock = std::make_shared<LoFiTest::FakeLoFiClock>();
    LoFiPlayerKit::LoFiTransport transport(clock);
    MainWindowVisibility::shared().isVisible = false;
    LoFiMiniControls mini(transport);
    MiniControlButton &play = mini.playButton();
    QCOMPARE(play.symbol(), "play.fill");
    QVERIFY(!play.isActive());

    transport.isPlaying = true; // loading, spinner not yet due
    QCOMPARE(mini.playState(), MiniPlayState::waiting);
    QCOMPARE(play.symbol(), "play.fill");
    QVERIFY(!play.isActive());
    clock->advance(500ms); // the transport shows the spinner after 0.4 s
    QVERIFY(transport.isSpinnerShown());
    QVERIFY(!play.spinner()); // the window is hidden
    MainWindowVisibility::shared().isVisible = true;
    QVERIFY(play.spinner());
    QVERIFY(play.isActive());
    transport.isSounding = true;
    clock->advance(1s);
    QCOMPARE(mini.playState(), MiniPlayState::sounding);
    QCOMPARE(play.symbol(), "pause.fill");
    QVERIFY(play.isActive());
    transport.isPlaying = false;
    QCOMPARE(play.symbol(), "play.fill");
    QVERIFY(!play.isActive());
}

void tst_LoFiHeaderControls::buttonsDriveTheTransport()
{
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    LoFiPlayerKit::LoFiTransport &transport = vm.lofiTransport();
    LoFiMiniControls mini(transport);
    // No player page yet: the transport's operations do nothing.
    QTest::mouseClick(&mini.playButton(), Qt::LeftButton);
    QStringList calls;
    transport.onPrev = [&calls] { calls << "prev"; };
    transport.onTogglePlayPause = [&calls] { calls << "toggle"; };
    transport.onNext = [&calls] { calls << "next"; };
    transport.onTogglePlaylist = [&calls] { calls << "playlist"; };
    for (MiniControlButton *button :
        { &mini.previousButton(), &mini.playButton(), &mini.nextButton(), &mini.playlistButton() })
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(1, 1)); // the frame's corner counts
    QCOMPARE(calls, (QStringList { "prev", "toggle", "next", "playlist" }));
    QCOMPARE(mini.playlistButton().accessibleName(), "Playlist");
}

void tst_LoFiHeaderControls::hoverAndActiveColours()
{
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    LoFiMiniControls mini(vm.lofiTransport());
    const QColor primary = ThemeManager::shared().palette().textPrimary;
    MiniControlButton &previous = mini.previousButton();
    QVERIFY(std::abs(previous.currentColor().alphaF() - primary.alphaF() * 0.65) < 0.01);
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(&previous, &enter);
    QCOMPARE(previous.currentColor(), primary);
    QTest::mousePress(&previous, Qt::LeftButton);
    QCOMPARE(previous.pressScaleTarget(), 0.85);
    QTest::mouseRelease(&previous, Qt::LeftButton);
    QCOMPARE(previous.pressScaleTarget(), 1.0);

    MuteButton mute;
    AudioMute::shared().isMuted = true;
    QCoreApplication::sendEvent(&mute, &enter);
    QCOMPARE(mute.currentColor(), ThemeManager::shared().palette().today); // active keeps its colour
    AudioMute::shared().isMuted = false;
}

void tst_LoFiHeaderControls::soundsAndMute()
{
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    SoundsToggleButton sounds(vm);
    auto tiles = MurmelSliderPanelViewModel::shared().items();
    for (MurmelCnfg &tile : tiles)
        tile.disabled = true;
    MurmelSliderPanelViewModel::shared().items = tiles;
    MurmelPlayer::shared().isPlaying = true;
    QCOMPARE(sounds.symbol(), "cloud.moon.fill"); // the symbol follows the player
    QVERIFY(!sounds.isActive()); // the activity follows the tiles
    // A toggle button, pressed while on; the change is told.
    const auto pressed = [](QWidget &button) {
        QAccessibleInterface *toggle = QAccessible::queryAccessibleInterface(&button);
        return toggle->role() == QAccessible::Button && toggle->state().checkable && toggle->state().pressed
            && toggle->state().checked && toggle->text(QAccessible::Value) == QStringLiteral("On");
    };
    QVERIFY(!pressed(sounds));
    QCOMPARE(QAccessible::queryAccessibleInterface(&sounds)->text(QAccessible::Value), "Off");
    QVERIFY(sounds.accessibleDescription().isEmpty());
    TestSupport::AccessibleEvents told;
    tiles.front().disabled = false;
    MurmelSliderPanelViewModel::shared().items = tiles;
    MurmelPlayer::shared().isPlaying = false;
    QCOMPARE(sounds.symbol(), "cloud.moon");
    QVERIFY(sounds.isActive());
    QVERIFY(pressed(sounds));
    QCOMPARE(told.names(QAccessible::StateChanged), QStringList { sounds.accessibleName() });

    MuteButton mute;
    QCOMPARE(mute.symbol(), "speaker.wave.2.fill");
    QVERIFY(!pressed(mute));
    QTest::mouseClick(&mute, Qt::LeftButton);
    QVERIFY(AudioMute::shared().isMuted());
    QVERIFY(pressed(mute));
    QCOMPARE(mute.symbol(), "speaker.slash.fill");
    QVERIFY(mute.isActive());
    QCOMPARE(mute.currentColor(), ThemeManager::shared().palette().today);
    QTest::mouseClick(&mute, Qt::LeftButton);
    QVERIFY(!AudioMute::shared().isMuted());
}

void tst_LoFiHeaderControls::anchorGoesWithTheStrip()
{
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    LoFiPlayerKit::LoFiTransport &transport = vm.lofiTransport();
    auto strip = std::make_unique<LoFiHeaderControls>(vm);
    strip->resize(strip->sizeHint());
    QWidget *anchor = transport.playlistAnchorProvider();
    QVERIFY(anchor);
    const QWidget &button = strip->miniControls().playlistButton();
    QCOMPARE(anchor->mapTo(strip.get(), QPoint()), button.mapTo(strip.get(), QPoint()));
    QCOMPARE(anchor->size(), button.size());
    strip.reset();
    QCOMPARE(transport.playlistAnchorProvider(), nullptr);
}

void tst_LoFiHeaderControls::pressBetweenButtonsStaysOnTheStrip()
{
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    LoFiHeaderControls strip(vm);
    strip.show();
    QCOMPARE(strip.height(), 20);
    // Over a separator, between the player's controls and the sounds switch.
    const QPoint gap = strip.miniControls().geometry().topRight() + QPoint(6, 10);
    QWidget *under = strip.childAt(gap);
    QVERIFY(under);
    QCOMPARE(under->metaObject()->className(), "Tavelune::WindowDragBlocker");
}

QTEST_MAIN(tst_LoFiHeaderControls)
#include "tst_LoFiHeaderControls.moc"
