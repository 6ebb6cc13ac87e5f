#include "LoFiPlayerKit/tests/WebEngineTestBench.h"

#include "LoFiPlayerKit/Player/LockShieldView.h"
#include "LoFiPlayerKit/Player/PlayerPageCommands.h"

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace LoFiPlayerKit;
using Type = PlayerPageMessage::Type;
namespace Commands = LoFiPlayerKit::PlayerPageCommands;

// The web engine's host, loaded as the program loads it, showing the player
// page against a loopback stand-in for the video service.
class tst_WebEngineHost : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pageLoadsAndItsMessagesReachThePlayer();
    void commandsAnswerOnlyOnceReady();
    void commandsWaitForThePageScript();
    void rateIsAlwaysEchoedAndHoverUnlocksThePlayer();
    void framesCannotPostToTheBridge();
    void forbiddenNavigationsAreBlockedAndLogged();
    void noWindowOpens();
    void lockShieldTakesTheClicks();
    void onlyHidingHidesThePage();

private:
    bool waitUntilReady();

    std::unique_ptr<LoFiTest::PlayerServiceStub> m_service;
    std::unique_ptr<LoFiTest::WebEngineTestBench> m_bench;
    std::unique_ptr<QWidget> m_window;
};

void tst_WebEngineHost::init()
{
    m_service = std::make_unique<LoFiTest::PlayerServiceStub>();
    m_bench = std::make_unique<LoFiTest::WebEngineTestBench>(m_service->endpoints());
    QVERIFY(m_bench->host);
    m_window = std::make_unique<QWidget>();
    m_window->resize(480, 270);
    auto *layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bench->host->widget());
    m_window->show();
}

void tst_WebEngineHost::cleanup()
{
    m_bench.reset();
    m_window.reset();
    m_service.reset();
}

bool tst_WebEngineHost::waitUntilReady()
{
    return QTest::qWaitFor([this] { return m_bench->count(Type::ready) == 1; }, 20000);
}

void tst_WebEngineHost::pageLoadsAndItsMessagesReachThePlayer()
{
    m_bench->loadPlayerPage("dQw4w9WgXcQ");
    QVERIFY(waitUntilReady());
    QTRY_COMPARE(m_bench->count(Type::title, "Stub title dQw4w9WgXcQ"), 1);
    QCOMPARE(m_bench->count(Type::author, "Stub channel"), 1);
    QCOMPARE(m_bench->count(Type::captions), 1);

    // The host's own load passed the navigation policy as a load of the origin.
    const auto &first = m_bench->navigations.front();
    QCOMPARE(first.url, QUrl("https://localhost/"));
    QVERIFY(first.mainFrame && first.allowed);

    // The embedded player's frame was asked for with the page's origin.
    const auto embed = std::find_if(m_service->http().requests().begin(), m_service->http().requests().end(),
                                    [](const auto &request) { return request.path == u"/embed/dQw4w9WgXcQ"; });
    QVERIFY(embed != m_service->http().requests().end());
    QCOMPARE(embed->headers.at("referer"), QByteArray("https://localhost/"));
    QCOMPARE(embed->headers.at("origin"), QByteArray("https://localhost"));

    m_bench->host->evaluate(Commands::play());
    QTRY_VERIFY(std::any_of(m_bench->messages.begin(), m_bench->messages.end(), [](const auto &message) {
        return message.type == Type::state && message.state == 1 && message.currentVideo == "dQw4w9WgXcQ"
            && message.position == PlaybackPosition { "dQw4w9WgXcQ", 0, false };
    }));
    m_bench->host->evaluate(Commands::setSurfaceVisible(false));
    QTRY_COMPARE(m_bench->count(Type::surfaceEcho), 1);
    QCOMPARE(m_bench->evaluate("document.getElementById('wrap').style.opacity"), QVariant("0"));
}

void tst_WebEngineHost::commandsAnswerOnlyOnceReady()
{
    m_service->http().setHolding(true, QStringLiteral("/embed/dQw4w9WgXcQ"));
    m_bench->loadPlayerPage("dQw4w9WgXcQ");
    QTRY_COMPARE_WITH_TIMEOUT(m_service->http().heldCount(), 1, 20000);
    QVERIFY(!Commands::loadAccepted(m_bench->evaluate(Commands::load("ydPWIQ-B1y_", false))));
    QCOMPARE(m_bench->evaluate(Commands::seekBy(10)), QVariant(-1));
    QCOMPARE(m_bench->evaluate("curVid"), QVariant("dQw4w9WgXcQ"));

    m_service->http().releaseHeld();
    QVERIFY(waitUntilReady());
    QCOMPARE(m_bench->evaluate(Commands::seekBy(1000)), QVariant(599));
    QCOMPARE(m_bench->evaluate(Commands::seekBy(-1000)), QVariant(0));
    QVERIFY(!m_bench->evaluate("ytSeekBy(").isValid()); // a script that does not parse answers nothing

    QVERIFY(Commands::loadAccepted(m_bench->evaluate(Commands::load("ydPWIQ-B1y_", false))));
    QTRY_VERIFY(std::any_of(m_bench->messages.begin(), m_bench->messages.end(), [](const auto &message) {
        return message.type == Type::state && message.state == 5 && message.currentVideo == "ydPWIQ-B1y_";
    }));
}

// A command sent before the page's script has run, also before any page, or
// while the player script cannot be had, waits for the page's functions.
void tst_WebEngineHost::commandsWaitForThePageScript()
{
    QStringList answers;
    const auto ask = [&] {
        m_bench->host->evaluate(QStringLiteral("typeof lofiSetNowPlaying"),
            [&answers](const QVariant &result) { answers << result.toString(); });
    };
    ask();
    m_service->http().setHolding(true, QStringLiteral("/iframe_api"));
    m_bench->loadPlayerPage("dQw4w9WgXcQ");
    ask();
    QTRY_COMPARE_WITH_TIMEOUT(m_service->http().heldCount(), 1, 20000);
    QCoreApplication::processEvents();
    QVERIFY(answers.isEmpty());
    m_service->http().setHolding(false);
    m_service->http().releaseHeld();
    QTRY_COMPARE_WITH_TIMEOUT(answers, (QStringList { "function", "function" }), 20000);

    // The next page's player script is missing, as offline: its functions still come first.
    m_service->http().setHandler([](const TestSupport::HttpStub::Request &) {
        return TestSupport::HttpStub::Reply { 404, {}, "text/plain" };
    });
    m_bench->loadPlayerPage("ydPWIQ-B1y_");
    ask();
    QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 3, 20000);
    QCOMPARE(answers.last(), "function");
    QCOMPARE(m_bench->evaluate("curVid"), QVariant("ydPWIQ-B1y_"));
}

void tst_WebEngineHost::rateIsAlwaysEchoedAndHoverUnlocksThePlayer()
{
    m_bench->loadPlayerPage("dQw4w9WgXcQ");
    QVERIFY(waitUntilReady());
    const auto rates = [this] {
        QList<double> seen;
        for (const auto &message : m_bench->messages) {
            if (message.type == Type::rate)
                seen << message.rate;
        }
        return seen;
    };
    // The player takes 1.5 and tells; it keeps 1.0 when asked for it, silently,
    // and the page answers for it; the stub player refuses 3.
    QCOMPARE(m_bench->evaluate(Commands::setRate(1.5)), QVariant(1.5));
    QTRY_COMPARE(rates(), QList<double> { 1.5 });
    QCOMPARE(m_bench->evaluate(Commands::setRate(1.5)), QVariant(1.5));
    QTRY_COMPARE(rates(), (QList<double> { 1.5, 1.5 }));
    m_bench->evaluate(Commands::setRate(3));
    QTRY_COMPARE(rates(), (QList<double> { 1.5, 1.5, 1.5 }));

    const QString overlay = QStringLiteral("document.getElementById('lofiOverlay').style.display + ' ' "
                                           "+ document.getElementById('player').style.pointerEvents");
    QCOMPARE(m_bench->evaluate(overlay), QVariant("block none"));
    m_bench->host->evaluate(Commands::setHoverOverlayEnabled(true));
    QCOMPARE(m_bench->evaluate(overlay), QVariant("none auto"));
}

void tst_WebEngineHost::framesCannotPostToTheBridge()
{
    m_bench->loadPlayerPage("dQw4w9WgXcQ");
    QVERIFY(waitUntilReady());
    // The frame posts its forgeries before it has loaded, so before the
    // page's own ready event; one more round trip settles the bridge.
    m_bench->host->evaluate(Commands::setSurfaceVisible(true));
    QTRY_COMPARE(m_bench->count(Type::surfaceEcho), 1);
    QCOMPARE(m_bench->count(Type::title, "forged by the frame"), 0);
    QCOMPARE(m_bench->count(Type::state), 0);
    // Nor do the page's own scripts see the bridge: it lives in another world.
    QCOMPARE(m_bench->evaluate("typeof qt"), QVariant("undefined"));
}

void tst_WebEngineHost::forbiddenNavigationsAreBlockedAndLogged()
{
    m_bench->loadPlayerPage("dQw4w9WgXcQ");
    QVERIFY(waitUntilReady());
    QTest::ignoreMessage(QtCriticalMsg, "Blocked subframe navigation to unauthorized host: evil.example");
    m_bench->host->evaluate("var f = document.createElement('iframe'); f.src = 'https://evil.example/x'; "
                            "document.body.appendChild(f); 0");
    QTRY_VERIFY(std::any_of(m_bench->navigations.begin(), m_bench->navigations.end(), [](const auto &navigation) {
        return navigation.url.host() == u"evil.example" && !navigation.mainFrame && !navigation.allowed;
    }));

    QTest::ignoreMessage(QtCriticalMsg, "Blocked main-frame navigation to: https://www.youtube.com/watch?v=dQw4w9WgXcQ");
    m_bench->host->evaluate("location.href = 'https://www.youtube.com/watch?v=dQw4w9WgXcQ'; 0");
    QTRY_VERIFY(std::any_of(m_bench->navigations.begin(), m_bench->navigations.end(), [](const auto &navigation) {
        return navigation.url.host() == u"www.youtube.com" && navigation.mainFrame && !navigation.allowed;
    }));
    // The page stayed and still answers.
    QCOMPARE(m_bench->evaluate("ready"), QVariant(true));
}

void tst_WebEngineHost::noWindowOpens()
{
    m_bench->loadPlayerPage("dQw4w9WgXcQ");
    QVERIFY(waitUntilReady());
    const auto asked = m_bench->navigations.size();
    QCOMPARE(m_bench->evaluate("window.open('https://www.youtube.com/') === null"), QVariant(true));
    QCOMPARE(m_bench->evaluate("ready"), QVariant(true));
    QCOMPARE(m_bench->navigations.size(), asked);
}

void tst_WebEngineHost::lockShieldTakesTheClicks()
{
    m_bench->loadPlayerPage("dQw4w9WgXcQ");
    QVERIFY(waitUntilReady());
    m_bench->evaluate("window.clicks = []; document.addEventListener('mousedown', "
                      "function (event) { clicks.push(event.clientX); }, true); 0");
    auto *shield = new LockShieldView(m_window.get());
    shield->show();
    QSignalSpy taps(shield, &LockShieldView::tapped);
    QWindow *window = m_window->windowHandle();

    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(100, 100));
    QCOMPARE(taps.size(), 1);

    // Input reaches the page in order: had the first click got through, it
    // would stand before the second.
    shield->hide();
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(300, 100));
    QTRY_COMPARE(m_bench->evaluate("clicks.join(',')"), QVariant("300"));
    QCOMPARE(taps.size(), 1);
}

// A clipped view plays on; a hidden one is a hidden page to the engine, which
// may pause its media.
void tst_WebEngineHost::onlyHidingHidesThePage()
{
    m_bench->loadPlayerPage("dQw4w9WgXcQ");
    QVERIFY(waitUntilReady());
    QWidget *view = m_bench->host->widget();
    auto *clip = new QWidget(m_window.get());
    view->setParent(clip);
    view->setGeometry(0, 0, 480, 270);
    view->show();
    clip->show();
    clip->resize(0, 0);
    QCOMPARE(m_bench->evaluate("document.visibilityState"), QVariant("visible"));

    m_bench->host->hide();
    QVERIFY(m_bench->host->isHidden());
    QTRY_COMPARE(m_bench->evaluate("document.visibilityState"), QVariant("hidden"));
    m_bench->host->show();
    QTRY_COMPARE(m_bench->evaluate("document.visibilityState"), QVariant("visible"));
}

QTEST_MAIN(tst_WebEngineHost)
#include "tst_WebEngineHost.moc"
