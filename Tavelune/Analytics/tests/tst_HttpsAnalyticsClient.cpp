/*
 * Checks what the HTTPS client puts on the wire, and when it sends nothing, against a TLS server
 * that runs inside the test process. The server records whole requests, and clients accept its
 * self-signed certificate when they are built with trusting(). Server sockets are served by the
 * test thread's event loop, so the tests wait with the QTRY macros or process events before they
 * look at the results. To show that something was not sent, most tests first wait for another
 * request or a failed handshake that must arrive.
 */
#include "Tavelune/Analytics/HttpsAnalyticsClient.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace Tavelune;
using namespace Qt::StringLiterals;

namespace {

// An https server on 127.0.0.1 with a certificate made for the test. It keeps
// every request it reads and answers each with `response`.
class TlsEventServer
{
public:
    // Needs the openssl program on the path. A step that fails returns early and leaves the server
    // not listening, which is why each test checks isListening() first.
    TlsEventServer()
    {
        const QString key = m_dir.filePath(u"key.pem"_s);
        const QString cert = m_dir.filePath(u"cert.pem"_s);
        QProcess openssl;
        openssl.start(u"openssl"_s,
            { u"req"_s, u"-x509"_s, u"-newkey"_s, u"ec"_s, u"-pkeyopt"_s, u"ec_paramgen_curve:prime256v1"_s,
                u"-nodes"_s, u"-keyout"_s, key, u"-out"_s, cert, u"-days"_s, u"2"_s, u"-subj"_s,
                u"/CN=127.0.0.1"_s, u"-addext"_s, u"subjectAltName=IP:127.0.0.1"_s });
        if (!openssl.waitForFinished(60'000) || openssl.exitCode() != 0)
            return;
        QFile keyFile(key);
        QFile certFile(cert);
        if (!keyFile.open(QIODevice::ReadOnly) || !certFile.open(QIODevice::ReadOnly))
            return;
        m_certificate = QSslCertificate(certFile.readAll());
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(m_certificate);
        // The algorithm has to match the kind of key generated above; with another one the key
        // would load as null.
        config.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Ec));
        m_server.setSslConfiguration(config);
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, [this] {
            // Takes all waiting connections in one go, until nextPendingConnection() returns null.
            while (auto *socket = qobject_cast<QSslSocket *>(m_server.nextPendingConnection()))
                serve(socket);
        });
        // A socket whose handshake fails is never handed out: the server reports it.
        QObject::connect(&m_server, &QSslServer::errorOccurred, [this] { ++failedHandshakes; });
        // No port is given, so the system picks a free one; url() therefore asks the server for
        // it.
        m_server.listen(QHostAddress::LocalHost);
    }

    // Also checks the certificate, because text that is not valid PEM yields a null one without an
    // error.
    bool isListening() const { return m_server.isListening() && !m_certificate.isNull(); }
    QUrl url(const QString &path = u"/events"_s) const
    {
        return QUrl(u"https://127.0.0.1:%1%2"_s.arg(m_server.serverPort()).arg(path));
    }
    // Replaces the default authorities with the test certificate alone, so a client using this
    // accepts this server.
    QSslConfiguration trusting() const
    {
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setCaCertificates({ m_certificate });
        return config;
    }
    // Applies to requests completed after the call, on open connections too, since the response is
    // read when a request is answered.
    void setResponse(const QByteArray &response) { m_response = response; }

    QList<QByteArray> requests;
    int failedHandshakes = 0;

private:
    void serve(QSslSocket *socket)
    {
        // One buffer per connection, kept alive by the lambda. A request may arrive in several
        // pieces, so bytes are gathered over as many readyRead signals as it takes.
        auto request = std::make_shared<QByteArray>();
        QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket, request] {
            request->append(socket->readAll());
            const qsizetype headerEnd = request->indexOf("\r\n\r\n");
            if (headerEnd < 0)
                return;
            // Header names may come in any case, so the search runs on a lower-case copy. Its
            // offsets are valid in the original too.
            const qsizetype lengthAt = request->toLower().indexOf("content-length: ");
            // Skips the 16 characters of "content-length: " and reads up to the end of the line. A
            // request without the header counts as having no body.
            const qsizetype length
                = lengthAt < 0 ? 0 : request->mid(lengthAt + 16).split('\r').first().toLongLong();
            // Four bytes for the blank line follow the headers. With headerEnd at 200 and a length
            // of 50, the request is complete at 254 bytes.
            if (request->size() < headerEnd + 4 + length)
                return;
            requests.append(*request);
            // Emptied so that the next request on the same connection starts from its own first
            // byte.
            request->clear();
            socket->write(m_response);
        });
        // Frees each socket when its connection ends; otherwise it would stay until the server is
        // destroyed.
        QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    }

    // Holds the key and certificate files, and deletes them when the server object goes.
    QTemporaryDir m_dir;
    QSslServer m_server;
    QSslCertificate m_certificate;
    QByteArray m_response = "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\n\r\n";
};

// The second member is a function that returns default parameters. postsOneObjectPerSignal()
// relies on these two values.
UsageAnalyticsClient::Configuration configuration()
{
    return { u"6C1B3F0E-3D6B-4C7A-9B2E-0A1F2E3D4C5B"_s, [] {
                return AnalyticsParameters { { u"channel"_s, u"linux"_s }, { u"schema_version"_s, u"2"_s } };
            } };
}

// Expects a request with a blank line after its headers, which serve() makes sure of before
// recording one.
QByteArray bodyOf(const QByteArray &request)
{
    return request.mid(request.indexOf("\r\n\r\n") + 4);
}

} // namespace

class tst_HttpsAnalyticsClient : public QObject
{
    Q_OBJECT
private slots:
    void postsOneObjectPerSignal();
    void keepsNoCookiesAndFollowsNoRedirect();
    void refusesAnUntrustedCertificate();
    void sendsNothingOnceDisabled();
    void sendsNothingInTheClear();
};

void tst_HttpsAnalyticsClient::postsOneObjectPerSignal()
{
    TlsEventServer server;
    QVERIFY(server.isListening());
    HttpsAnalyticsClient client(configuration(), server.url(), server.trusting());
    // The event brings its own channel, which clashes with the default "linux", and has no schema
    // version. So both merge cases are covered: keep the event's value, and fill in a missing one.
    client.send(u"daily_usage"_s, { { u"focus_min"_s, u"<15"_s }, { u"channel"_s, u"own"_s } });
    QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 1, 15'000);
    const QByteArray request = server.requests.first();
    QVERIFY(request.startsWith("POST /events HTTP/1.1\r\n"));
    QVERIFY(request.toLower().contains("content-type: application/json"));
    const QJsonObject object = QJsonDocument::fromJson(bodyOf(request)).object();
    // QJsonObject returns its keys sorted, so this list is in alphabetical order and shows that
    // there are no further fields.
    QCOMPARE(object.keys(), (QStringList { u"app"_s, u"parameters"_s, u"signal"_s }));
    QCOMPARE(object.value(u"app"_s).toString(), u"6C1B3F0E-3D6B-4C7A-9B2E-0A1F2E3D4C5B"_s);
    QCOMPARE(object.value(u"signal"_s).toString(), u"daily_usage"_s);
    // The client's defaults fill in what the event lacks; its own values stay.
    QCOMPARE(object.value(u"parameters"_s).toObject(),
        (QJsonObject {
            { u"focus_min"_s, u"<15"_s }, { u"channel"_s, u"own"_s }, { u"schema_version"_s, u"2"_s } }));
}

void tst_HttpsAnalyticsClient::keepsNoCookiesAndFollowsNoRedirect()
{
    TlsEventServer server;
    QVERIFY(server.isListening());
    // The redirect points back to this same server, so following it would show up as an extra
    // request for /elsewhere.
    server.setResponse("HTTP/1.1 302 Found\r\nLocation: " + server.url(u"/elsewhere"_s).toEncoded()
        + "\r\nSet-Cookie: visitor=1; Path=/\r\nContent-Length: 0\r\n\r\n");
    HttpsAnalyticsClient client(configuration(), server.url(), server.trusting());
    client.send(u"rate_app_clicked"_s, {});
    client.send(u"rate_app_clicked"_s, {});
    QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 2, 15'000);
    client.terminate(); // waits for the client's thread: a redirect taken by now would have been read
    // Requests are read on this thread, so one that had already arrived is recorded only when
    // events are processed.
    QCoreApplication::processEvents();
    QCOMPARE(server.requests.size(), 2);
    for (const QByteArray &request : server.requests) {
        QVERIFY(request.startsWith("POST /events "));
        QVERIFY(!request.toLower().contains("cookie:"));
    }
}

void tst_HttpsAnalyticsClient::refusesAnUntrustedCertificate()
{
    TlsEventServer server;
    QVERIFY(server.isListening());
    QSslConfiguration nobody = QSslConfiguration::defaultConfiguration();
    // With no authorities at all, the server's certificate cannot be verified and the handshake
    // must fail.
    nobody.setCaCertificates({});
    HttpsAnalyticsClient client(configuration(), server.url(), nobody);
    client.send(u"onboarding_started"_s, {});
    // Waiting for the failed handshake proves that the client did try to connect; an empty request
    // list alone would not.
    QTRY_COMPARE_WITH_TIMEOUT(server.failedHandshakes, 1, 15'000);
    QVERIFY(server.requests.isEmpty());
}

// The three clients use different paths, so a request from a stopped one could be told apart. The
// live client sends last, and its request marks the point at which the others are judged.
void tst_HttpsAnalyticsClient::sendsNothingOnceDisabled()
{
    TlsEventServer server;
    QVERIFY(server.isListening());
    HttpsAnalyticsClient disabled(configuration(), server.url(u"/disabled"_s), server.trusting());
    disabled.disable();
    disabled.send(u"onboarding_started"_s, {});
    HttpsAnalyticsClient terminated(configuration(), server.url(u"/terminated"_s), server.trusting());
    terminated.terminate();
    terminated.send(u"onboarding_started"_s, {});
    HttpsAnalyticsClient live(configuration(), server.url(), server.trusting());
    live.send(u"onboarding_started"_s, {});
    QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 1, 15'000);
    QVERIFY(server.requests.first().startsWith("POST /events "));
}

// A plain http address must not even lead to a connection. Two spellings of the scheme are tried,
// since letter case must make no difference.
void tst_HttpsAnalyticsClient::sendsNothingInTheClear()
{
    // Nothing takes connections from this server, so one that was opened would remain pending and
    // be seen at the end.
    QTcpServer plain;
    QVERIFY(plain.listen(QHostAddress::LocalHost));
    const QString at = u"127.0.0.1:%1/events"_s.arg(plain.serverPort());
    HttpsAnalyticsClient http(
        configuration(), QUrl(u"http://"_s + at), QSslConfiguration::defaultConfiguration());
    HttpsAnalyticsClient upper(
        configuration(), QUrl(u"HTTP://"_s + at), QSslConfiguration::defaultConfiguration());
    http.send(u"onboarding_started"_s, {});
    upper.send(u"onboarding_started"_s, {});
    // A live client's event arrives over https; the clear ones, sent before it
    // and with no handshake to make, would have come in by then.
    TlsEventServer server;
    QVERIFY(server.isListening());
    HttpsAnalyticsClient live(configuration(), server.url(), server.trusting());
    live.send(u"onboarding_started"_s, {});
    QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 1, 15'000);
    // Both clients are stopped before the final look, then events are processed so that the plain
    // server can notice a connection that has come in.
    http.terminate();
    upper.terminate();
    QCoreApplication::processEvents();
    QVERIFY(!plain.hasPendingConnections());
}

// The core application made here supplies the event loop that the sockets and the QTRY waits
// depend on.
QTEST_GUILESS_MAIN(tst_HttpsAnalyticsClient)
#include "tst_HttpsAnalyticsClient.moc"
