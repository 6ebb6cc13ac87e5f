/*
 * Shows the player page in a real window with the lock shield on top, and reads the screen to see
 * that the player is visible through it. The web view sits in the window's layout, while the
 * shield is a plain child that has to keep covering the window by itself, also after a resize.
 */
#include "LoFiPlayerKit/tests/WebEngineTestBench.h"

#include "LoFiPlayerKit/Player/LockShieldView.h"

#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

using namespace LoFiPlayerKit;

// The player's web view in a real window: the stub player shows under the
// invisible lock shield.
class tst_WebEngineHostLook : public QObject
{
    Q_OBJECT
private slots:
    void playerShowsUnderTheShield();
};

void tst_WebEngineHostLook::playerShowsUnderTheShield()
{
    LoFiTest::PlayerServiceStub service;
    LoFiTest::WebEngineTestBench bench(service.endpoints());
    QVERIFY(bench.host);
    QWidget hostView;
    hostView.resize(480, 270);
    auto *layout = new QVBoxLayout(&hostView);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bench.host->widget());
    auto *shield = new LockShieldView(&hostView);
    hostView.show();
    QVERIFY(QTest::qWaitForWindowExposed(&hostView));

    bench.loadPlayerPage("dQw4w9WgXcQ");
    QVERIFY(QTest::qWaitFor([&] { return bench.count(PlayerPageMessage::Type::ready) == 1; }, 20000));

    QCOMPARE(shield->geometry(), hostView.rect());
    // childAt gives the topmost child, so this shows that the shield lies above the web view.
    QCOMPARE(hostView.childAt(hostView.rect().center()), shield);
    hostView.resize(400, 225);
    QCOMPARE(shield->geometry(), hostView.rect());

    // The frame is drawn some turns after it loaded.
    const QColor stubPlayer(0x2a, 0x6f, 0x97);
    QImage shot;
    // Grabs the screen again until the centre pixel has exactly the stub's colour, so even a
    // slight tint from the shield would fail.
    QVERIFY(QTest::qWaitFor([&] {
        shot = hostView.screen()->grabWindow(hostView.winId()).toImage();
        return shot.pixelColor(shot.rect().center()) == stubPlayer;
    }, 20000));
    shot.save(QStringLiteral("%1/web-engine-host.png").arg(qEnvironmentVariable("TAVELUNE_TEST_BINARY_DIR")));
}

QTEST_MAIN(tst_WebEngineHostLook)
#include "tst_WebEngineHostLook.moc"
