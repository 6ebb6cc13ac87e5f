#include "LoFiPlayerControllerRig.h"

#include "LoFiPlayerKit/Page/PlaqueButton.h"
#include "LoFiPlayerKit/Page/TroublePlaque.h"

#include <QEnterEvent>
#include <QStandardPaths>
#include <QTest>

using namespace LoFiTest;
using namespace LoFiPlayerKit;
using namespace std::chrono_literals;

namespace {

QStringList titles(const TroublePlaque &plaque)
{
    QStringList list;
    for (const PlaqueButton *button : plaque.buttons())
        list << button->title();
    return list;
}

// Three failed probes while the path stands: the service counts as unreachable.
void failProbes(LoFiPlayerControllerRig &rig)
{
    for (int i = 0; i < 3; ++i) {
        rig.clock->advance(400s);
        rig.library->answerProbes(false);
    }
    rig.clock->advance(400s);
}

} // namespace

class tst_TroublePlaque : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void choice_data();
    void choice();
    void wordingFollowsTheNetwork();
    void actions();
    void cardKeepsTheVideoFrame_data();
    void cardKeepsTheVideoFrame();
    void buttonLook();
};

void tst_TroublePlaque::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void tst_TroublePlaque::choice_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<std::optional<int>>("error");
    QTest::addColumn<TroublePlaque::Kind>("kind");
    QTest::newRow("fine") << true << std::optional<int>() << TroublePlaque::Kind::none;
    QTest::newRow("error") << true << std::optional<int>(150) << TroublePlaque::Kind::video;
    QTest::newRow("offline") << false << std::optional<int>() << TroublePlaque::Kind::connection;
    QTest::newRow("offline with error") << false << std::optional<int>(2) << TroublePlaque::Kind::connection;
}

void tst_TroublePlaque::choice()
{
    QFETCH(bool, connected);
    QFETCH(std::optional<int>, error);
    QFETCH(TroublePlaque::Kind, kind);
    QCOMPARE(TroublePlaque::choose(connected, error), kind);
}

void tst_TroublePlaque::wordingFollowsTheNetwork()
{
    LoFiPlayerControllerRig rig(makeStreams({ videoA, videoB }));
    rig.activateWithPage();
    TroublePlaque plaque(*rig.controller);
    QVERIFY(plaque.isHidden());

    failProbes(rig);
    QVERIFY(rig.controller->network().youtubeUnreachable());
    QCOMPARE(plaque.kind(), TroublePlaque::Kind::connection);
    QCOMPARE(plaque.iconName(), "exclamationmark.triangle");
    QCOMPARE(plaque.text(), "YouTube is unreachable.\nA VPN or a firewall may be in the way.");
    QCOMPARE(titles(plaque), QStringList { "Retry" });

    rig.library->path(false); // still offline, no longer blamed on the service
    QCOMPARE(plaque.iconName(), "wifi.slash");
    QCOMPARE(plaque.text(), "Check your internet connection\nto enjoy streaming");

    rig.player().lastError = 150;
    QCOMPARE(plaque.kind(), TroublePlaque::Kind::connection);
    rig.library->path(true);
    rig.library->answerProbes(true);
    QVERIFY(rig.controller->network().isConnected());
    QCOMPARE(plaque.kind(), TroublePlaque::Kind::video);
    QCOMPARE(plaque.iconName(), "play.slash");
    QCOMPARE(plaque.text(), "Video unavailable");
    QCOMPARE(titles(plaque), (QStringList { "Skip", "Open in browser" }));
    QVERIFY(!plaque.isHidden());
}

void tst_TroublePlaque::actions()
{
    LoFiPlayerControllerRig rig(makeStreams({ videoA, videoB }));
    rig.controller->activate();
    TroublePlaque plaque(*rig.controller);
    QVERIFY(!rig.controller->network().isActivated());
    // The card is made when it first shows: here for a player error, with
    // Retry hidden, before the network monitor is active.
    QVERIFY(plaque.findChildren<PlaqueButton *>().isEmpty());
    rig.player().lastError = 150;
    QCOMPARE(plaque.kind(), TroublePlaque::Kind::video);
    PlaqueButton *retry = nullptr;
    for (PlaqueButton *button : plaque.findChildren<PlaqueButton *>())
        if (button->title() == u"Retry")
            retry = button;
    QVERIFY(retry);
    const int probes = rig.library->probes;
    QTest::mouseClick(retry, Qt::LeftButton);
    QCOMPARE(rig.library->probes, probes); // Retry waits for the monitor's activation
    rig.player().lastError = std::nullopt;
    QCOMPARE(plaque.kind(), TroublePlaque::Kind::none);
    QVERIFY(plaque.isHidden());

    rig.activateWithPage();
    rig.library->path(false);
    QCOMPARE(plaque.kind(), TroublePlaque::Kind::connection);
    const quint64 generation = rig.controller->network().probeGeneration();
    QTest::mouseClick(plaque.buttons().first(), Qt::LeftButton);
    QCOMPARE(rig.controller->network().probeGeneration(), generation + 1);

    rig.library->path(true);
    rig.library->answerProbes(true);
    rig.player().lastError = 150;
    const QString before = rig.controller->currentVideoId().value_or(QString());
    QTest::mouseClick(plaque.buttons().at(1), Qt::LeftButton);
    QCOMPARE(rig.library->opened.size(), size_t(1));
    QCOMPARE(rig.library->opened.front().query(), "v=" + before);
    QTest::mouseClick(plaque.buttons().at(0), Qt::LeftButton);
    QVERIFY(rig.controller->currentVideoId().value_or(QString()) != before);
}

void tst_TroublePlaque::cardKeepsTheVideoFrame_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("card");
    // 12 above, 17 at each side, none below; then 16:9, centred.
    QTest::newRow("page") << QSize(392, 221) << QRect(17, 16, 358, 201);
    QTest::newRow("wide") << QSize(600, 221) << QRect(114, 12, 372, 209);
    QTest::newRow("narrow") << QSize(200, 221) << QRect(17, 70, 166, 93);
}

void tst_TroublePlaque::cardKeepsTheVideoFrame()
{
    QFETCH(QSize, size);
    QFETCH(QRect, card);
    LoFiPlayerControllerRig rig;
    TroublePlaque plaque(*rig.controller);
    plaque.resize(size);
    QCOMPARE(plaque.cardRect(), card);
}

void tst_TroublePlaque::buttonLook()
{
    MoreUI::ManualAnimationClock clock;
    int runs = 0;
    PlaqueButton button("Retry", "arrow.clockwise", [&runs] { ++runs; });
    button.setAnimationClock(clock);
    QCOMPARE(button.fillOpacity(), 0.07);
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(&button, &enter);
    QCOMPARE(button.fillOpacity(), 0.16);
    QCOMPARE(button.strokeOpacity(), 0.35);
    QTest::mousePress(&button, Qt::LeftButton);
    QCOMPARE(button.pressOpacityTarget(), 0.7);
    QCOMPARE(button.pressScaleTarget(), 0.96);
    QTest::mouseRelease(&button, Qt::LeftButton);
    QCOMPARE(button.pressOpacityTarget(), 1.0);
    QCOMPARE(runs, 1);
}

QTEST_MAIN(tst_TroublePlaque)
#include "tst_TroublePlaque.moc"
