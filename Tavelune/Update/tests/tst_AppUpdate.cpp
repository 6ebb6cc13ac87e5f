/*
 * Tests the update check from version comparison up to the message box. Feeds are built as byte
 * strings and either parsed directly or served by a local TLS server, whose throwaway certificate
 * the checker is told to accept. The checker answers asynchronously, so the tests spin the event
 * loop until a result is there. The tests that use the AppUpdater share its single instance, which
 * makes their order matter.
 */
#include "MoreUI/Localization/Localized.h"
#include "Tavelune/Update/AppUpdater.h"
#include "Tavelune/Update/Appcast.h"
#include "Tavelune/Update/UpdateChecker.h"
#include "Tavelune/Update/UpdateFeedDelegate.h"
#include "Vodoziriru/System/Bundle.h"

#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

using namespace Tavelune;
using Kind = UpdateChecker::Outcome::Kind;

namespace {

// Declares the prefix "u", which items need for their version attributes to be well-formed; the
// reader itself ignores the namespace.
QByteArray feedOf(const QByteArray &items)
{
    return "<?xml version=\"1.0\"?>\n<rss version=\"2.0\" xmlns:u=\"http://example.org/update-ns\">"
           "<channel><title>Tavelune</title>"
        + items + "</channel></rss>";
}

// The version goes unescaped into the title and both version attributes, so markup or invalid
// bytes in it would change the feed's structure.
QByteArray itemOf(const QByteArray &version, const QByteArray &link = "https://example.org/download")
{
    return "<item><title>Tavelune " + version + "</title><link>" + link + "</link><enclosure url=\"https://example.org/t.tar\" u:version=\""
        + version + "\" u:shortVersionString=\"" + version + "\" length=\"1\" type=\"application/octet-stream\"/></item>";
}

// An https server on 127.0.0.1 with a certificate made for the test: every
// request gets `body`; connections are counted.
class TlsFeedServer
{
public:
    // On any failure the constructor returns early with the server not listening, so a test must
    // check isListening() before using it. It needs the openssl program on the path.
    TlsFeedServer()
    {
        const QString key = m_dir.filePath(QStringLiteral("key.pem"));
        const QString cert = m_dir.filePath(QStringLiteral("cert.pem"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
            { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert, QStringLiteral("-days"),
                QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                QStringLiteral("subjectAltName=IP:127.0.0.1") });
        if (!openssl.waitForFinished(60'000) || openssl.exitCode() != 0)
            return;
        QFile keyFile(key);
        QFile certFile(cert);
        if (!keyFile.open(QIODevice::ReadOnly) || !certFile.open(QIODevice::ReadOnly))
            return;
        m_certificate = QSslCertificate(certFile.readAll());
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(m_certificate);
        // The algorithm has to match the elliptic-curve key requested from openssl above.
        config.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Ec));
        m_server.setSslConfiguration(config);
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, [this] {
            // Takes every queued connection, so none waits if several have arrived by the time the
            // signal is handled.
            while (auto *socket = qobject_cast<QSslSocket *>(m_server.nextPendingConnection()))
                serve(socket);
        });
        // No port is given, so the system picks a free one and url() reads it back.
        m_server.listen(QHostAddress::LocalHost);
    }

    bool isListening() const { return m_server.isListening() && !m_certificate.isNull(); }
    // Another scheme gives an address with the same host and port, for checking that it is
    // refused.
    QString url(const QString &scheme = QStringLiteral("https")) const
    {
        return QStringLiteral("%1://127.0.0.1:%2/feed.xml").arg(scheme).arg(m_server.serverPort());
    }
    // The certificate is its own issuer, so adding it as an authority is enough for the client to
    // accept the server.
    QSslConfiguration trusting() const
    {
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.addCaCertificate(m_certificate);
        return config;
    }
    // The body is read when a request is answered, so set it before starting the check.
    void setBody(const QByteArray &body) { m_body = body; }
    int connections() const { return m_connections; }

private:
    void serve(QSslSocket *socket)
    {
        ++m_connections;
        // Shared with the lambda below, which keeps the partly received request alive between
        // calls for as long as the connection exists.
        auto request = std::make_shared<QByteArray>();
        QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket, request] {
            request->append(socket->readAll());
            // Headers can arrive in pieces; the blank line marks their end, and a GET request has
            // nothing after it.
            if (!request->contains("\r\n\r\n"))
                return;
            // Content-Length tells the client the total size up front, which its size limit also
            // looks at.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/rss+xml\r\nConnection: close\r\nContent-Length: "
                + QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body);
            // The socket closes only after the pending data has been written, so the response is
            // not cut short.
            socket->disconnectFromHost();
        });
        QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    }

    QTemporaryDir m_dir;
    QSslServer m_server;
    QSslCertificate m_certificate;
    QByteArray m_body;
    int m_connections = 0;
};

// Turns the asynchronous check into a blocking call by running the event loop until the callback
// has stored a result. The 60-second wait is longer than the checker's 30-second transfer timeout,
// so a stalled transfer is reported by the checker first. If nothing comes, the result is a failed
// outcome reading "no answer".
UpdateChecker::Outcome checkOnce(UpdateChecker &checker, const QString &feed, const QString &current)
{
    std::optional<UpdateChecker::Outcome> result;
    checker.check(feed, current, [&result](const UpdateChecker::Outcome &outcome) { result = outcome; });
    if (!QTest::qWaitFor([&result] { return result.has_value(); }, 60'000))
        return { Kind::failed, {}, QStringLiteral("no answer") };
    return *result;
}

} // namespace

// A slot with a partner ending in _data runs once for every row that partner adds.
class tst_AppUpdate : public QObject
{
    Q_OBJECT

private slots:
    // `order` is the expected sign of comparing a with b; the test also checks the reverse, so a
    // row covers both directions.
    void compareVersions_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        QTest::newRow("numbers, not text") << "1.2.10" << "1.2.9" << 1;
        QTest::newRow("equal") << "2.0.1" << "2.0.1" << 0;
        QTest::newRow("missing part is zero") << "1.0" << "1.0.0" << 0;
        QTest::newRow("longer is newer") << "1.0.1" << "1.0" << 1;
        QTest::newRow("pre-release is older") << "1.0b1" << "1.0" << -1;
        QTest::newRow("pre-releases by letter") << "1.0b1" << "1.0a3" << 1;
        // At 23 digits this is beyond a 64-bit integer, so a comparison that parsed numbers would
        // overflow.
        QTest::newRow("huge number") << "99999999999999999999999"
                                     << "1" << 1;
        QTest::newRow("huge numbers exactly") << "1.99999999999999999999999"
                                              << "1.99999999999999999999998" << 1;
        QTest::newRow("leading zeros") << "1.01"
                                       << "1.1" << 0;
        QTest::newRow("older") << "0.9" << "1.0.0" << -1;
        QTest::newRow("shorter, then a 1") << "1"
                                           << "1.0.1" << -1;
        QTest::newRow("shorter, then a 5") << "2.0"
                                           << "2.0.0.5" << -1;
        QTest::newRow("release above its pre-release") << "1"
                                                       << "1.0b1" << 1;
        QTest::newRow("spelled longer") << "1.0"
                                        << "1.0b1" << 1;
        QTest::newRow("pre-release above the one before") << "1.0b1"
                                                          << "0.9.9" << 1;
        // The parts are 1, 0, 0, b, 1 against 1, 0. The third pair is 0 against the zero filler
        // and equal; the fourth sets "b" against zero and decides for older.
        QTest::newRow("pre-release of a later part") << "1.0.0b1"
                                                     << "1.0" << -1;
        QTest::newRow("separators do not count") << "1-0_2"
                                                 << "1.0.2" << 0;
    }

    // The comparison is an order: antisymmetric, and transitive for both the
    // order and the equality, over versions of every shape.
    void compareVersionsIsAnOrder()
    {
        // Hand-picked shapes, the empty version among them, come first; random ones then fill the
        // list up to 300.
        QStringList versions { "1", "1.0", "1.0.0", "1.0.1", "1.0b1", "1.0a", "2.0.0.5", "0", "" };
        const char *const pieces[] = { "0", "1", "2", "10", "a", "b", "rc", "00" };
        // The dot is listed twice so that it is drawn half the time. The empty separator joins
        // pieces: "1" and "0" become the single number 10.
        const char *const separators[] = { ".", ".", "-", "" };
        // A fixed seed gives the same versions on every run, so a failure can be repeated.
        QRandomGenerator random(42);
        while (versions.size() < 300) {
            QString v;
            // Each version has one to five pieces, since the upper bound is exclusive.
            for (int n = random.bounded(1, 6); n > 0; --n)
                v += QLatin1String(pieces[random.bounded(8)]) + QLatin1String(separators[random.bounded(4)]);
            versions.append(v);
        }
        const qsizetype n = versions.size();
        // Comparing all 90,000 pairs once lets the triple loop below, 27 million steps, work on
        // plain integers instead of parsing versions again.
        std::vector<int> order(size_t(n * n));
        for (qsizetype i = 0; i < n; ++i)
            for (qsizetype j = 0; j < n; ++j)
                order[size_t(i * n + j)] = qBound(-1, Appcast::compareVersions(versions[i], versions[j]), 1);
        for (qsizetype i = 0; i < n; ++i) {
            QCOMPARE(order[size_t(i * n + i)], 0);
            for (qsizetype j = 0; j < n; ++j) {
                const int ij = order[size_t(i * n + j)];
                QVERIFY2(ij == -order[size_t(j * n + i)], qPrintable(versions[i] + " / " + versions[j]));
                for (qsizetype k = 0; k < n; ++k) {
                    const int jk = order[size_t(j * n + k)];
                    // When i <= j and j <= k, i against k must be equal if both steps are equal
                    // and older if either step is older, which is the smaller of the two signs.
                    // Descending chains need no test of their own, because the antisymmetry check
                    // covers them with the roles swapped.
                    if (ij <= 0 && jk <= 0 && order[size_t(i * n + k)] != std::min(ij, jk))
                        QFAIL(qPrintable(QStringLiteral("%1 %2 %3 %4 %5")
                                             .arg(versions[i], ij < 0 ? "<" : "=", versions[j],
                                                 jk < 0 ? "<" : "=", versions[k])));
                }
            }
        }
    }

    // Except for the last two rows, the feeds here must yield no item, in several cases although a
    // complete 2.0 release is in them.
    void hostileFeeds_data()
    {
        QTest::addColumn<QByteArray>("feed");
        QTest::addColumn<QString>("newest"); // empty: no item is offered
        // Nine levels of ten references each: a billion digits if expanded.
        QByteArray laughs = "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY a \"1111111111\">";
        for (char c = 'b'; c <= 'i'; ++c)
            laughs += QByteArray("<!ENTITY ") + c + " \"" + (QByteArray("&") + char(c - 1) + ';').repeated(10)
                + "\">";
        laughs += "]><rss><channel><item><version>&i;</version></item></channel></rss>";
        QTest::newRow("entity expansion") << laughs << "";
        QTest::newRow("external entity")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                          "<rss><channel><item><version>&x;</version></item></channel></rss>")
            << "";
        QTest::newRow("item outside a channel")
            << QByteArray("<rss><item><version>9.0</version></item></rss>") << "";
        // The closing tags of item, channel and rss take 23 bytes, so cutting 30 also removes the
        // end of the enclosure tag, and the item is never completed.
        QTest::newRow("cut inside an item") << feedOf(itemOf("2.0")).chopped(30) << "";
        QTest::newRow("invalid UTF-8")
            << feedOf(itemOf("2.0") + "<item><title>\xff\xfe</title></item>") << "";
        QTest::newRow("NUL byte") << feedOf(
            itemOf("2.0") + QByteArray("<item><title>a\0b</title></item>", 30))
                                  << "";
        // A repeated attribute is an XML error, so the feed is refused rather than one of the two
        // versions being chosen.
        QTest::newRow("repeated attribute")
            << feedOf("<item><enclosure u:version=\"2.0\" u:version=\"3.0\"/></item>") << "";
        // The 200,000 opened elements are never closed, so the channel's end tag does not match
        // and the feed is refused.
        QTest::newRow("deep nesting")
            << feedOf(QByteArray(200000, ' ').replace(" ", "<x>") + itemOf("2.0")) << "";
        // "..." is not empty, so its item is kept at first, but it has no parts and compares as
        // zero, and 1.0 then replaces it.
        QTest::newRow("separators only") << feedOf(itemOf("...") + itemOf("1.0")) << "1.0";
        const QByteArray digits(100000, '9');
        // The largest version comes first and must survive both others; the last differs from it
        // only in having 99,999 nines instead of 100,000, so the length decides.
        QTest::newRow("100,000 digits")
            << feedOf(itemOf("2." + digits) + itemOf("2.0") + itemOf("2." + digits.chopped(1)))
            << "2." + QString::fromLatin1(digits);
    }

    // The feed is outside input: whatever it holds, the reader ends, expands
    // nothing without bound and reads nothing but the feed.
    void hostileFeeds()
    {
        QFETCH(QByteArray, feed);
        QFETCH(QString, newest);
        const auto item = Appcast::newestItem(feed);
        QCOMPARE(item ? item->version : QString(), newest);
    }

    void compareVersions()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        // Only the sign is compared, as the function promises no particular magnitude.
        QCOMPARE(qBound(-1, Appcast::compareVersions(a, b), 1), order);
        QCOMPARE(qBound(-1, Appcast::compareVersions(b, a), 1), -order);
    }

    void newestItem()
    {
        // The newest item stands in the middle, so neither the first nor the last wins by
        // position, and comparing as text would pick 1.2.9.
        const auto newest = Appcast::newestItem(feedOf(itemOf("1.2.9") + itemOf("1.2.10") + itemOf("1.1")));
        QVERIFY(newest);
        QCOMPARE(newest->version, QStringLiteral("1.2.10"));
        QCOMPARE(newest->title, QStringLiteral("Tavelune 1.2.10"));
        QCOMPARE(newest->downloadPage, QUrl(QStringLiteral("https://example.org/download")));

        // The version is an element here and there is no shortVersionString, so the displayed
        // version must fall back to the version itself.
        const QByteArray elementForm = "<item><title>T</title><u:version>3.1</u:version><link>https://e.org/</link></item>";
        QCOMPARE(Appcast::newestItem(feedOf(elementForm))->displayVersion, QStringLiteral("3.1"));
        // A plain-http or odd link is not offered.
        for (const QByteArray &link : { QByteArray("http://example.org/download"), QByteArray("javascript:alert(1)"),
                 QByteArray("file:///etc/passwd") })
            QVERIFY(Appcast::newestItem(feedOf(itemOf("2.0", link)))->downloadPage.isEmpty());
        // A well-formed feed without items and feeds that fail to parse give the same empty
        // result.
        QVERIFY(!Appcast::newestItem(feedOf("")));
        QVERIFY(!Appcast::newestItem("<rss><channel><item><title>cut"));
        QVERIFY(!Appcast::newestItem("not xml at all"));
    }

    void feedAddress()
    {
        const Vodoziriru::Bundle own(QVariantMap { { QStringLiteral("SUFeedURL"), QStringLiteral("https://e.org/f.xml") } });
        QCOMPARE(UpdateFeedDelegate::feedURLString(own), QStringLiteral("https://e.org/f.xml"));
        // An empty text is still a text, so it is returned as it stands and does not bring in the
        // built-in address.
        const Vodoziriru::Bundle empty(QVariantMap { { QStringLiteral("SUFeedURL"), QString() } });
        QCOMPARE(UpdateFeedDelegate::feedURLString(empty), QString());
        for (const QVariantMap &info : { QVariantMap {}, QVariantMap { { QStringLiteral("SUFeedURL"), 5 } } })
            QCOMPARE(UpdateFeedDelegate::feedURLString(Vodoziriru::Bundle(info)), UpdateFeedDelegate::defaultFeedURLString());
        // The built-in address depends on the build, so the test accepts either an empty one or
        // one of the expected form.
        const QString fallback = UpdateFeedDelegate::defaultFeedURLString();
        QVERIFY(fallback.isEmpty() || (fallback.startsWith(QStringLiteral("https://"))
                                          && fallback.endsWith(QStringLiteral("/updates/tavelune-appcast.xml"))));
    }

    void checksTheFeed_data()
    {
        // Each row's feed is checked against a running version of 1.0.0, which checksTheFeed()
        // passes in.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("newest");
        QTest::newRow("newer") << feedOf(itemOf("1.0.0") + itemOf("1.1.0")) << int(Kind::available) << "1.1.0";
        QTest::newRow("same") << feedOf(itemOf("1.0.0")) << int(Kind::upToDate) << "1.0.0";
        QTest::newRow("older") << feedOf(itemOf("0.9.5")) << int(Kind::upToDate) << "0.9.5";
        QTest::newRow("malformed") << QByteArray("<rss><channel><item>") << int(Kind::failed) << "";
        // The padding alone is over the limit of 1,048,576 bytes, before the surrounding tags are
        // counted.
        QTest::newRow("too large") << feedOf(QByteArray(UpdateChecker::maxFeedBytes + 10, ' ')) << int(Kind::failed)
                                   << "";
    }

    void checksTheFeed()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, kind);
        QFETCH(QString, newest);
        TlsFeedServer server;
        QVERIFY(server.isListening());
        server.setBody(body);
        UpdateChecker checker;
        checker.setSslConfiguration(server.trusting());
        const auto outcome = checkOnce(checker, server.url(), QStringLiteral("1.0.0"));
        QCOMPARE(int(outcome.kind), kind);
        // A failed check leaves the newest item empty, which is why the failing rows expect an
        // empty version.
        QCOMPARE(outcome.newest.version, newest);
        // An error text must be present exactly when the check failed.
        QCOMPARE(outcome.error.isEmpty(), kind != int(Kind::failed));
    }

    // Only an https address is read: nothing is asked of a plain-http or empty one.
    void readsOnlyHttps()
    {
        TlsFeedServer server;
        QVERIFY(server.isListening());
        server.setBody(feedOf(itemOf("9.0")));
        UpdateChecker checker;
        checker.setSslConfiguration(server.trusting());
        // Covers a wrong scheme, an empty address and an https address without a host. The server
        // offers 9.0, so a feed that was read after all would come back as available.
        for (const QString &feed : { server.url(QStringLiteral("http")), QString(), QStringLiteral("https://"),
                 QStringLiteral("file:///tmp/feed.xml") })
            QCOMPARE(checkOnce(checker, feed, QStringLiteral("1.0")).kind, Kind::notConfigured);
        QCOMPARE(server.connections(), 0);
    }

    // A certificate nobody vouches for fails the check.
    void untrustedServerFails()
    {
        TlsFeedServer server;
        QVERIFY(server.isListening());
        server.setBody(feedOf(itemOf("9.0")));
        UpdateChecker checker;
        // The checker keeps its default certificates here, which do not include the one just
        // generated, so the handshake fails before any feed is read.
        QCOMPARE(checkOnce(checker, server.url(), QStringLiteral("1.0")).kind, Kind::failed);
    }

    void updaterIsMadeByTheFirstCheck()
    {
        // Holds only while no earlier test has called shared(). Qt Test runs slots in declaration
        // order, so a test that uses the updater has to be declared after this one.
        QVERIFY(!AppUpdater::exists());
        AppUpdater &updater = AppUpdater::shared();
        QVERIFY(AppUpdater::exists());
        updater.checkForUpdates();
        // The answer comes on a later turn of the event loop even when no feed is configured, so
        // it cannot be looked for straight away.
        QVERIFY(QTest::qWaitFor([&updater] { return updater.answer() != nullptr; }));
        // The expected text is known only in a build without an update server; otherwise the
        // answer depends on what the server returns.
        if (UpdateFeedDelegate::defaultFeedURLString().isEmpty())
            QCOMPARE(updater.answer()->text(), MoreUI::localized(QStringLiteral("update_not_configured")));
        updater.answer()->close();
    }

    // The feed's version and the network's error show as they are written:
    // markup in them is neither drawn nor a link to follow.
    void answerShowsFeedTextAsText_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        // If the markup were interpreted, only "9.0" would be left as visible text, and the
        // comparison would fail.
        QTest::newRow("version") << int(Kind::available) << QStringLiteral("<a href=\"https://evil.example/\">9.0</a>");
        QTest::newRow("error") << int(Kind::failed) << QStringLiteral("<b>Host</b> <img src=\"x.png\"> not found");
    }

    void answerShowsFeedTextAsText()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        // The outcome is made by hand and given straight to present(), so no feed or network is
        // involved. Its download page stays empty, so no button to open one is added.
        UpdateChecker::Outcome outcome;
        outcome.kind = Kind(kind);
        if (outcome.kind == Kind::available)
            outcome.newest.displayVersion = text;
        else
            outcome.error = text;
        AppUpdater &updater = AppUpdater::shared();
        updater.present(outcome);
        QVERIFY(updater.answer());
        // The label is found by the object name Qt gives it inside QMessageBox. A Qt release that
        // renames it would fail the next check rather than crash the test.
        const auto *info = updater.answer()->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
        QVERIFY(info);
        QTextDocument shown;
        // Renders the label's text as HTML and reads back what a user would see. Escaped markup
        // returns as its literal characters, while real tags would vanish from the plain text.
        shown.setHtml(info->text());
        QVERIFY2(shown.toPlainText().contains(text), qPrintable(info->text()));
        // Closes the box so that the next row starts without an open answer.
        updater.answer()->close();
    }
};

// Supplies the application object that the message boxes, timers and network requests need.
QTEST_MAIN(tst_AppUpdate)
#include "tst_AppUpdate.moc"
