/*
 * Checks the rule that decides which addresses a web view may load. The page itself may go to its
 * own secure origin or to about:blank, while frames may also load the video service's hosts over
 * https or the configured embed endpoint. A refused address is logged as critical unless it is
 * empty, so the rows name the expected message along with the decision.
 */
#include "LoFiPlayerKit/Player/NavigationHandler.h"

#include <QTest>

using namespace LoFiPlayerKit;

class tst_NavigationHandler : public QObject
{
    Q_OBJECT
private slots:
    void policy_data();
    void policy();
    void embedEndpointFramesLoadWhereTestsServeThem();
};

void tst_NavigationHandler::policy_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("mainFrame");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<QString>("logged");
    // Adds a row for the page itself; a refusal logs the whole address.
    const auto main = [](const char *name, const char *url, bool allowed) {
        QTest::newRow(name) << url << true << allowed
                            << (allowed ? QString() : QStringLiteral("Blocked main-frame navigation to: ") + url);
    };
    main("page origin", "https://localhost/", true);
    main("page origin with a path", "https://localhost/player#x", true);
    main("blank", "about:blank", true);
    main("page host, insecure", "http://localhost/", false);
    main("video service's host", "https://www.youtube.com/watch?v=dQw4w9WgXcQ", false);
    main("data address", "data:text/html,hi", false);
    main("local file", "file:///etc/passwd", false);
    // An empty address is refused without a message, so this row does not go through the helper,
    // which would expect one.
    QTest::newRow("no address") << "" << true << false << QString();

    // Adds a row for a frame. Here the message names just the host, so a refused row has to supply
    // it.
    const auto frame = [](const char *name, const char *url, bool allowed, const char *host = nullptr) {
        QTest::newRow(name) << url << false << allowed
                            << (allowed ? QString()
                                        : QStringLiteral("Blocked subframe navigation to unauthorized host: ") + host);
    };
    frame("blank frame", "about:blank", true);
    frame("embed host", "https://www.youtube-nocookie.com/embed/dQw4w9WgXcQ", true);
    frame("main web host", "https://www.youtube.com/embed/x", true);
    frame("bare domain", "https://youtube.com/", true);
    frame("mobile host", "https://m.youtube.com/", true);
    frame("image host", "https://i.ytimg.com/vi/x/hqdefault.jpg", true);
    frame("static host", "https://s.ytimg.com/yts/x.js", true);
    // QUrl turns the host into lower case, so capitals make no difference to the decision.
    frame("host in capitals", "https://WWW.YouTube-NoCookie.com/embed/x", true);
    frame("embed host, insecure", "http://www.youtube-nocookie.com/embed/x", false, "www.youtube-nocookie.com");
    // An allowed host at the start of a longer name does not count; the whole host has to match.
    frame("look-alike host", "https://www.youtube.com.evil.example/", false, "www.youtube.com.evil.example");
    frame("page origin as a frame", "https://localhost/", false, "localhost");
    // A data address has no host, and the log then says "nil".
    frame("data frame", "data:text/html,hi", false, "nil");
    QTest::newRow("no address, frame") << "" << false << false << QString();
}

void tst_NavigationHandler::policy()
{
    QFETCH(QString, url);
    QFETCH(bool, mainFrame);
    QFETCH(bool, allowed);
    QFETCH(QString, logged);
    // ignoreMessage does more than hide the text: the test fails if the message does not come.
    if (!logged.isEmpty())
        QTest::ignoreMessage(QtCriticalMsg, qPrintable(logged));
    QCOMPARE(NavigationHandler(LoFiEndpoints()).decide(QUrl(url), mainFrame), allowed);
}

void tst_NavigationHandler::embedEndpointFramesLoadWhereTestsServeThem()
{
    LoFiEndpoints stub;
    stub.embed = QUrl("http://127.0.0.1:8080");
    const NavigationHandler handler(stub);
    QVERIFY(handler.decide(QUrl("http://127.0.0.1:8080/embed/x"), false));
    QTest::ignoreMessage(QtCriticalMsg, "Blocked subframe navigation to unauthorized host: 127.0.0.1");
    // The port counts as well as the host, although the message shows the host alone.
    QVERIFY(!handler.decide(QUrl("http://127.0.0.1:8081/embed/x"), false));
    QTest::ignoreMessage(QtCriticalMsg, "Blocked main-frame navigation to: http://127.0.0.1:8080/embed/x");
    // The embed endpoint is opened to frames and not to the page itself.
    QVERIFY(!handler.decide(QUrl("http://127.0.0.1:8080/embed/x"), true));
}

QTEST_GUILESS_MAIN(tst_NavigationHandler)
#include "tst_NavigationHandler.moc"
