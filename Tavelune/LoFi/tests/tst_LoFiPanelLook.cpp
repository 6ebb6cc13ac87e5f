/*
 * Puts the LoFi panel and the header strip into plain fixed-size windows, forces the state to be
 * seen through a test rig or shared objects, and then checks geometry and single pixel colours in
 * a grab of the window. The plaque test runs once for each trouble name, and that name selects
 * both the forced fault and the file name. Each picture goes through one helper, which shows the
 * window before grabbing it and relies on the picture folder made at the start of the run.
 */
#include "LoFiPlayerKit/tests/LoFiPlayerControllerRig.h"
#include "Tavelune/MainWindow/tests/PanelTestKit.h"

#include "Tavelune/LoFi/LoFiHeaderControls.h"
#include "Tavelune/LoFi/LoFiPanel.h"
#include "Tavelune/LoFi/MuteButton.h"
#include "Tavelune/MainWindow/MainWindowVisibility.h"
#include "Tavelune/Timer/Ports/AudioMute.h"

#include "LoFiPlayerKit/Page/LoFiPlayerView.h"
#include "LoFiPlayerKit/Page/TroublePlaque.h"

#include <QDir>
#include <QStandardPaths>
#include <QTest>

using namespace PanelTest;
using namespace std::chrono_literals;

// The LoFi panel and the header strip in real windows under X, saved as
// pictures next to the test binary.
class tst_LoFiPanelLook : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void plaques_data();
    void plaques();
    void headerStrip();

private:
    QImage shoot(QWidget &window, const QString &name);
    QDir m_shots;
};

void tst_LoFiPanelLook::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // When the variable is unset, the pictures go to a "shots" folder under the system's temporary
    // directory.
    m_shots.setPath(qEnvironmentVariable("TAVELUNE_TEST_BINARY_DIR", QDir::tempPath()) + "/shots");
    QVERIFY(m_shots.mkpath("."));
}

QImage tst_LoFiPanelLook::shoot(QWidget &window, const QString &name)
{
    window.show();
    // A window that is not exposed in time only logs a warning: grab() renders the widget itself,
    // so there is still a picture to check.
    if (!QTest::qWaitForWindowExposed(&window))
        qWarning("not exposed: %s", qPrintable(name));
    QTest::qWait(50);
    const QImage image = window.grab().toImage();
    image.save(m_shots.filePath(name + ".png"));
    return image;
}

void tst_LoFiPanelLook::plaques_data()
{
    QTest::addColumn<QString>("trouble");
    QTest::newRow("offline") << "offline";
    QTest::newRow("unreachable") << "unreachable";
    QTest::newRow("video") << "video";
    QTest::newRow("none") << "none";
}

void tst_LoFiPanelLook::plaques()
{
    QFETCH(QString, trouble);
    LoFiTest::LoFiPlayerControllerRig rig(LoFiTest::makeStreams({ LoFiTest::videoA, LoFiTest::videoB }));
    rig.transport->cachedController = rig.controller;
    // Declared after the rig, so it is destroyed first, and its child panel goes while the
    // transport it was given still exists.
    QWidget window;
    window.setFixedSize(392, 264);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, ThemeManager::shared().palette().background);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    auto *panel = new LoFiPanel(rig.transport.get(), &window);
    panel->setGeometry(0, 0, 392, 264);
    panel->setShown(true);
    rig.activateWithPage();
    // "none" matches no branch and leaves the player untroubled, as the counter-check that the
    // plaque stays hidden.
    if (trouble == u"offline") {
        rig.library->path(false);
    } else if (trouble == u"unreachable") {
        // After the retry, three probes are answered with failure, each 400 s of rig time after
        // the last step, and a last 400 s pass unanswered: 1600 s in all, without real waiting.
        rig.controller->network().retry();
        for (int i = 0; i < 3; ++i) {
            rig.clock->advance(400s);
            rig.library->answerProbes(false);
        }
        rig.clock->advance(400s);
    } else if (trouble == u"video") {
        rig.player().lastError = 150;
    }
    const QImage image = shoot(window, "lofi-panel-" + trouble);
    LoFiPlayerKit::TroublePlaque &plaque = panel->page().plaque();
    // isVisible() is true only when the parents are shown too, so this check has to follow
    // shoot(), which shows the window.
    QCOMPARE(plaque.isVisible(), trouble != u"none");
    if (trouble == u"none")
        return;
    // The card's grey fills the video frame, away from its texts.
    const QRect card = plaque.cardRect().translated(plaque.mapTo(&window, QPoint()));
    const QColor corner = image.pixelColor(card.topLeft() + QPoint(24, 24));
    // Red and blue may each differ from 31 by at most 5, so 26 to 36 passes.
    QVERIFY2(std::abs(corner.red() - 31) < 6 && std::abs(corner.blue() - 31) < 6, qPrintable(corner.name()));
    // The controls stay below the card.
    QVERIFY(panel->page().controls().mapTo(&window, QPoint()).y() >= card.bottom());
}

void tst_LoFiPanelLook::headerStrip()
{
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    MainWindowVisibility::shared().isVisible = true;
    QWidget window;
    window.setFixedSize(180, 28);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, ThemeManager::shared().palette().background);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    auto *strip = new LoFiHeaderControls(vm, &window);
    strip->move(0, 4);
    // Taken before anything is muted or playing, as the picture to compare the muted one with.
    const QImage idle = shoot(window, "lofi-header-strip");
    AudioMute::shared().isMuted = true;
    vm.lofiTransport().isPlaying = true;
    vm.lofiTransport().isSounding = true;
    QTest::qWait(300);
    const QImage muted = shoot(window, "lofi-header-strip-muted-playing");
    // The mute state is shared by the whole process, so it is put back before the checks: a
    // failing QVERIFY returns at once and would leave it muted.
    AudioMute::shared().isMuted = false;
    // The mute control turns to the palette's "today" colour.
    const QRect mute = strip->muteButton().geometry().translated(strip->pos());
    QVERIFY(showsColour(muted, mute, ThemeManager::shared().palette().today));
    // The idle picture must lack the colour; otherwise finding it in the other one would prove
    // nothing about the change of state.
    QVERIFY(!showsColour(idle, mute, ThemeManager::shared().palette().today));
}

QTEST_MAIN(tst_LoFiPanelLook)
#include "tst_LoFiPanelLook.moc"
