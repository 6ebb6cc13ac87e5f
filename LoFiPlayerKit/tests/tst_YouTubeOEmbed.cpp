/*
 * Runs YouTubeOEmbed and the HTTP helpers beneath it against a local stub server, checking what is
 * sent and how replies become a title and an author. Qt Test calls init() before each test and
 * data row, so routes and recorded requests do not carry over. A failed fetch still calls back,
 * with a Meta that has neither field, which lets the tests tell a failure from no answer at all.
 */
#include "LoFiPlayerKit/LoFiHTTPSession.h"
#include "LoFiPlayerKit/YouTubeOEmbed.h"
#include "LoFiTestEnvironment.h"
#include "TestSupport/HttpStub.h"
#include "Vodoziriru/Flow/LaunchGate.h"

#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QTest>

using namespace LoFiPlayerKit;
using TestSupport::HttpStub;

namespace {
// Turns the asynchronous fetch into a blocking one by running the event loop until the callback
// has come. An empty result means no callback within 20 seconds; a refused or failed request gives
// a Meta without title and author.
std::optional<YouTubeOEmbed::Meta> fetchNow(const QString &videoId, QObject *context)
{
    std::optional<YouTubeOEmbed::Meta> meta;
    YouTubeOEmbed::fetch(videoId, context, [&](const YouTubeOEmbed::Meta &m) { meta = m; });
    if (!QTest::qWaitFor([&] { return meta.has_value(); }, 20000))
        return std::nullopt;
    return meta;
}
} // namespace

class tst_YouTubeOEmbed : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void replies_data();
    void replies();
    void request();
    void invalidIdSendsNothing();
    void oversizedBodyIsRefused();
    void requestsWaitForTheLaunchGate();
    void timeout();
    void noCookies();

private:
    std::unique_ptr<HttpStub> m_stub;
};

void tst_YouTubeOEmbed::init()
{
    m_stub = std::make_unique<HttpStub>();
    LoFiTest::useEndpoints(m_stub->baseUrl());
}

void tst_YouTubeOEmbed::replies_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("title"); // "-": none
    QTest::addColumn<QString>("author"); // "-": none
    QTest::newRow("both") << 200 << QByteArray(R"({"title":"Jazz","author_name":"Cafe","x":1})") << "Jazz"
                          << "Cafe";
    QTest::newRow("title only") << 200 << QByteArray(R"({"title":"Jazz"})") << "Jazz"
                                << "-";
    // Any author that is null counts as absent and the title is kept. The 201 also shows that
    // success is not limited to status 200.
    QTest::newRow("null author") << 201 << QByteArray(R"({"title":"Jazz","author_name":null})") << "Jazz"
                                 << "-";
    // Unlike null, a number as author spoils the whole reply, so the valid title is dropped too.
    QTest::newRow("author of the wrong type")
        << 200 << QByteArray(R"({"title":"Jazz","author_name":3})") << "-"
        << "-";
    QTest::newRow("empty object") << 200 << QByteArray("{}") << "-"
                                  << "-";
    QTest::newRow("array") << 200 << QByteArray(R"([{"title":"Jazz"}])") << "-"
                           << "-";
    QTest::newRow("not JSON") << 200 << QByteArray("<html>") << "-"
                              << "-";
    // The body here is valid, so it is the status alone that discards the title.
    QTest::newRow("404") << 404 << QByteArray(R"({"title":"Jazz"})") << "-"
                         << "-";
    QTest::newRow("500") << 500 << QByteArray(R"({"title":"Jazz"})") << "-"
                         << "-";
}

void tst_YouTubeOEmbed::replies()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, title);
    QFETCH(QString, author);
    m_stub->route("/oembed", { status, body, "application/json" });
    const auto meta = fetchNow("dQw4w9WgXcQ", this);
    QVERIFY(meta);
    QCOMPARE(meta->title.value_or("-"), title);
    QCOMPARE(meta->author.value_or("-"), author);
}

void tst_YouTubeOEmbed::request()
{
    m_stub->route("/oembed", { 200, R"({"title":"T"})" });
    QVERIFY(fetchNow("dQw4w9WgXcQ", this));
    QCOMPARE(m_stub->requests().size(), size_t(1));
    const HttpStub::Request &sent = m_stub->requests()[0];
    QCOMPARE(sent.method, QByteArray("GET"));
    const QString expectedWatch = "https://www.youtube.com/watch?v=dQw4w9WgXcQ";
    QCOMPARE(sent.query.queryItemValue("url", QUrl::FullyDecoded), expectedWatch);
    QCOMPARE(sent.query.queryItemValue("format"), QStringLiteral("json"));
    // The watch link travels as one value: its own "?" and "=" are escaped.
    QVERIFY(!sent.query.query(QUrl::FullyEncoded).contains("?v="));
    QCOMPARE(sent.query.queryItems().size(), 2);
}

// Put into a URL as it stands, this id would add a format parameter of its own. It is refused
// before any request is made, yet the callback still comes, with an empty Meta.
void tst_YouTubeOEmbed::invalidIdSendsNothing()
{
    const auto meta = fetchNow("x&format=xml", this);
    QVERIFY(meta);
    QVERIFY(!meta->title && !meta->author);
    QVERIFY(m_stub->requests().empty());
    QVERIFY(YouTubeOEmbed::requestURL("x&format=xml").isEmpty());
}

void tst_YouTubeOEmbed::oversizedBodyIsRefused()
{
    // The limit is inclusive: a body of exactly lofiMaxBodyBytes arrives whole, while one byte
    // more counts as a transport failure and leaves no partial body behind.
    m_stub->route("/big", { 200, QByteArray(lofiMaxBodyBytes + 1, 'a') });
    m_stub->route("/fits", { 200, QByteArray(lofiMaxBodyBytes, 'a') });
    std::optional<HttpResult> big, fits;
    lofiGet(LoFiEndpoints::at(m_stub->baseUrl(), "/big"), [&](const HttpResult &r) { big = r; });
    lofiGet(LoFiEndpoints::at(m_stub->baseUrl(), "/fits"), [&](const HttpResult &r) { fits = r; });
    QTRY_VERIFY_WITH_TIMEOUT(big && fits, 20000);
    QVERIFY(!big->transportOk);
    QVERIFY(big->body.isEmpty());
    QVERIFY(fits->isSuccess());
    QCOMPARE(fits->body.size(), lofiMaxBodyBytes);
}

void tst_YouTubeOEmbed::requestsWaitForTheLaunchGate()
{
    using Vodoziriru::Flow::LaunchGate;
    m_stub->route("/fits", { 200, "ok" });
    LaunchGate::hold();
    std::optional<HttpResult> got;
    std::optional<bool> answered;
    lofiGet(LoFiEndpoints::at(m_stub->baseUrl(), "/fits"), [&](const HttpResult &r) { got = r; });
    lofiHead(LoFiEndpoints::at(m_stub->baseUrl(), "/fits"), [&](bool a) { answered = a; });
    // Network replies are children of the session, so counting them shows how many requests have
    // started. None may exist while the gate is held.
    QVERIFY(lofiHTTPSession().findChildren<QNetworkReply *>().isEmpty());
    LaunchGate::open();
    // Counted without returning to the event loop, so open() itself must start both waiting
    // requests.
    QCOMPARE(lofiHTTPSession().findChildren<QNetworkReply *>().size(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(got && answered, 20000);
    QVERIFY(got->isSuccess());
    QCOMPARE(got->body, QByteArray("ok"));
    QVERIFY(*answered);
}

void tst_YouTubeOEmbed::timeout()
{
    // The server takes the request and never answers.
    const auto clock = std::make_shared<LoFiTest::FakeLoFiClock>();
    // The request timeout runs on this clock, so the test need not wait 15 real seconds.
    LoFiTest::useEndpoints(m_stub->baseUrl(), clock);
    m_stub->setHolding(true);
    std::optional<YouTubeOEmbed::Meta> meta;
    YouTubeOEmbed::fetch("dQw4w9WgXcQ", this, [&](const YouTubeOEmbed::Meta &m) { meta = m; });
    // Time moves only once the server has the request, so what runs out is the wait for the reply.
    QTRY_COMPARE(m_stub->heldCount(), 1);
    clock->advance(std::chrono::milliseconds(14999));
    QVERIFY(!meta);
    // At 14999 ms nothing has been reported; this last millisecond reaches the 15-second limit.
    // The outcome may need a turn of the event loop, hence the retrying check.
    clock->advance(std::chrono::milliseconds(1));
    QTRY_VERIFY(meta.has_value());
    QVERIFY(!meta->title && !meta->author);
}

void tst_YouTubeOEmbed::noCookies()
{
    m_stub->setHandler([](const HttpStub::Request &) { return HttpStub::Reply { 200, R"({"title":"T"})" }; });
    // The stub sends no Set-Cookie; put one in the jar by hand and see that
    // nothing is kept or sent.
    lofiHTTPSession().cookieJar()->setCookiesFromUrl(
        { QNetworkCookie("session", "secret") }, m_stub->baseUrl());
    QVERIFY(fetchNow("dQw4w9WgXcQ", this));
    QVERIFY(!m_stub->requests()[0].headers.contains("cookie"));
}

// Needs an event loop for the network but no display, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(tst_YouTubeOEmbed)
#include "tst_YouTubeOEmbed.moc"
