#include "Vodoziriru/Extensions/JsonCodingError.h"
#include "Vodoziriru/System/GSheets.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>

#include <atomic>

using namespace Vodoziriru;
using namespace Qt::StringLiterals;

namespace {

// One request as the loopback server saw it.
struct SeenRequest
{
    QByteArray method;
    QByteArray target;
    QMap<QByteArray, QByteArray> headers; // lower-case names
    QByteArray body;
};

// An HTTP/1.1 server on 127.0.0.1 answering every request with one canned reply.
class LoopbackServer : public QObject
{
public:
    LoopbackServer()
    {
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }

    QUrl baseUrl() const
    {
        return QUrl(u"http://127.0.0.1:%1/v4/spreadsheets/"_s.arg(m_server.serverPort()));
    }
    void reply(int status, QByteArray body)
    {
        m_status = status;
        m_body = std::move(body);
    }
    QList<SeenRequest> requests;

private:
    void serve(QTcpSocket *socket)
    {
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
            if (headerEnd < 0)
                return;
            SeenRequest seen;
            const QList<QByteArray> lines = buffer->left(headerEnd).split('\n');
            const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
            seen.method = requestLine.value(0);
            seen.target = requestLine.value(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                seen.headers.insert(
                    lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
            }
            const qsizetype length = seen.headers.value("content-length", "0").toLongLong();
            if (buffer->size() < headerEnd + 4 + length)
                return;
            seen.body = buffer->mid(headerEnd + 4, length);
            requests.append(seen);
            socket->write("HTTP/1.1 " + QByteArray::number(m_status)
                + " Status\r\nContent-Type: application/json\r\n" + "Content-Length: "
                + QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body);
            socket->disconnectFromHost();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    QTcpServer m_server;
    int m_status = 200;
    QByteArray m_body;
};

template <class T> Result<T> awaitWithTimeout(const typename Flow::Future<T>::Ptr &future)
{
    [&] { QTRY_VERIFY_WITH_TIMEOUT(future->result().has_value(), 10'000); }();
    return future->result().value_or(std::unexpected(Error(u"timed out"_s, -1)));
}

} // namespace

class tst_GSheets : public QObject
{
    Q_OBJECT
private slots:
    void fetchReadsRowsWithEncodedAddress();
    void fetchFailures_data();
    void fetchFailures();
    void putSendsRangeAndChecksStatus_data();
    void putSendsRangeAndChecksStatus();
    void transportAndAddressFailures();
};

void tst_GSheets::fetchReadsRowsWithEncodedAddress()
{
    LoopbackServer server;
    server.reply(200, R"({"range":"P!A1:B2","majorDimension":"ROWS","values":[["a","b"],["c"]]})");
    GSheets sheets(u"k&y=1"_s, server.baseUrl());

    std::atomic<QThread *> callbackThread = nullptr;
    const auto got = Flow::Future<GSheets::Rows>::promise();
    sheets.fetch(
        u"id/../x?"_s, u"My Page#1"_s, u"A1:B2&key=evil"_s, [&callbackThread, got](Result<GSheets::Rows> r) {
            callbackThread = QThread::currentThread();
            got->complete(std::move(r));
        });
    QCOMPARE(awaitWithTimeout<GSheets::Rows>(got).value(), (GSheets::Rows { { u"a"_s, u"b"_s }, { u"c"_s } }));
    QVERIFY(callbackThread.load() != QThread::currentThread());

    QCOMPARE(server.requests.size(), 1);
    const SeenRequest &seen = server.requests.first();
    QCOMPARE(seen.method, "GET");
    QCOMPARE(seen.target, "/v4/spreadsheets/id%2F..%2Fx%3F/values/My%20Page%231!A1%3AB2%26key%3Devil");
    QCOMPARE(seen.headers.value("x-goog-api-key"), "k&y=1");

    const auto future = sheets.fetch(u"s"_s, u"P"_s, u"A1"_s);
    QCOMPARE(awaitWithTimeout<GSheets::Rows>(future).value().size(), 2);
}

void tst_GSheets::fetchFailures_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("domain");
    QTest::addColumn<qint64>("code");
    const QString decoding = QString::fromLatin1(DecodingErrorDomain);
    const qint64 keyNotFound = qint64(DecodingErrorKind::keyNotFound);
    QTest::newRow("empty range has no values")
        << 200 << QByteArray(R"({"range":"P!A1","majorDimension":"ROWS"})") << decoding << keyNotFound;
    QTest::newRow("error body") << 403 << QByteArray(R"({"error":{"code":403,"message":"denied"}})")
                                << decoding << keyNotFound;
    QTest::newRow("wrong cell type") << 200
                                     << QByteArray(
                                            R"({"range":"P!A1","majorDimension":"ROWS","values":[[1]]})")
                                     << decoding << qint64(DecodingErrorKind::typeMismatch);
    QTest::newRow("no body") << 200 << QByteArray() << u"No data"_s << qint64(0);
}

void tst_GSheets::fetchFailures()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, domain);
    QFETCH(qint64, code);
    LoopbackServer server;
    server.reply(status, body);
    GSheets sheets(u"key"_s, server.baseUrl());
    const Result<GSheets::Rows> result = awaitWithTimeout<GSheets::Rows>(sheets.fetch(u"s"_s, u"P"_s, u"A1"_s));
    QVERIFY(!result);
    QCOMPARE(result.error().domain(), domain);
    QCOMPARE(result.error().code(), code);
}

void tst_GSheets::putSendsRangeAndChecksStatus_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("domain");
    QTest::newRow("200 succeeds") << 200 << QString();
    QTest::newRow("204 fails") << 204 << u"Google Sheets API"_s;
    QTest::newRow("403 plain") << 403 << u"Google Sheets API"_s;
    QTest::newRow("401 explains")
        << 401
        << u"Google Sheets API Possible issue reason: API keys are only valid for accessing public data... "
           "Modifying spreadsheet data requires authenticated requests using OAuth 2.0."_s;
}

void tst_GSheets::putSendsRangeAndChecksStatus()
{
    QFETCH(int, status);
    QFETCH(QString, domain);
    LoopbackServer server;
    server.reply(status, R"({"updatedRange":"P!A1:B2"})");
    GSheets sheets(u"secret"_s, server.baseUrl());
    const GSheets::Rows rows { { u"1"_s, u"x\"y"_s }, {} };
    const auto result = awaitWithTimeout<std::monostate>(sheets.put(u"s"_s, u"P"_s, u"A1:B2"_s, rows));
    if (domain.isEmpty()) {
        QVERIFY(result);
    } else {
        QVERIFY(!result);
        QCOMPARE(result.error().domain(), domain);
        QCOMPARE(result.error().code(), qint64(status));
        QVERIFY(result.error().userInfo().isEmpty());
    }

    QCOMPARE(server.requests.size(), 1);
    const SeenRequest &seen = server.requests.first();
    QCOMPARE(seen.method, "PUT");
    QCOMPARE(seen.target, "/v4/spreadsheets/s/values/P!A1%3AB2?valueInputOption=RAW");
    QCOMPARE(seen.headers.value("x-goog-api-key"), "secret");
    QCOMPARE(seen.headers.value("content-type"), "application/json");
    const QJsonObject body = QJsonDocument::fromJson(seen.body).object();
    QCOMPARE(body.value("range"_L1).toString(), u"A1:B2"_s);
    QCOMPARE(body.value("majorDimension"_L1).toString(), u"ROWS"_s);
    QCOMPARE(body.value("values"_L1).toArray(), (QJsonArray { QJsonArray { "1", "x\"y" }, QJsonArray {} }));
}

void tst_GSheets::transportAndAddressFailures()
{
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const QUrl unreachable(u"http://127.0.0.1:%1/v4/spreadsheets/"_s.arg(closed.serverPort()));
    closed.close();
    GSheets offline(u"key"_s, unreachable);
    const auto fetched = awaitWithTimeout<GSheets::Rows>(offline.fetch(u"s"_s, u"P"_s, u"A1"_s));
    QCOMPARE(fetched.error().domain(), u"QNetworkReply"_s);
    QCOMPARE(fetched.error().code(), qint64(QNetworkReply::ConnectionRefusedError));
    QCOMPARE(awaitWithTimeout<std::monostate>(offline.put(u"s"_s, u"P"_s, u"A1"_s, {})).error().code(),
        qint64(QNetworkReply::ConnectionRefusedError));

    GSheets badBase(u"key"_s, QUrl(u"not a url"_s));
    const auto invalid = awaitWithTimeout<GSheets::Rows>(badBase.fetch(u"s"_s, u"P"_s, u"A1"_s));
    QCOMPARE(invalid.error(), Error(u"Invalid URL"_s, 0));
    QCOMPARE(awaitWithTimeout<std::monostate>(badBase.put(u"s"_s, u"P"_s, u"A1"_s, {})).error(),
        Error(u"Invalid URL"_s, 0));
}

QTEST_GUILESS_MAIN(tst_GSheets)
#include "tst_GSheets.moc"
