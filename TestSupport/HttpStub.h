#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace TestSupport {

// A small HTTP/1.1 server on 127.0.0.1 for tests of network code: canned
// answers by path (status, body, delay before answering), every request
// recorded; answers can also be held back and released by the test. One
// request per connection; the server closes after answering.
// Lives on the thread that made it; answers while that thread's loop runs.
class HttpStub
{
public:
    struct Reply
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/octet-stream";
        std::chrono::milliseconds delay { 0 };
    };

    struct Request
    {
        QByteArray method;
        QString path;
        QUrlQuery query;
        std::map<QByteArray, QByteArray> headers; // names in lower case
    };

    using Handler = std::function<Reply(const Request &)>;

    HttpStub()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }

    HttpStub(const HttpStub &) = delete;
    HttpStub &operator=(const HttpStub &) = delete;

    bool isListening() const { return m_server.isListening(); }
    // "http://127.0.0.1:<port>"
    QUrl baseUrl() const
    {
        QUrl url;
        url.setScheme(QStringLiteral("http"));
        url.setHost(QStringLiteral("127.0.0.1"));
        url.setPort(m_server.serverPort());
        return url;
    }

    // The answer for one path; paths without a route get the fallback
    // (404 with an empty body unless set).
    void route(const QString &path, Reply reply) { m_routes[path] = std::move(reply); }
    void setFallback(Reply reply) { m_fallback = std::move(reply); }
    // Decides every answer itself; routes and fallback are then unused.
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // While held, answers (to `path` only, when one is given) wait until
    // releaseHeld(), which sends them in order.
    void setHolding(bool holding, const QString &path = {})
    {
        m_holding = holding;
        m_holdPath = path;
    }
    void releaseHeld()
    {
        for (auto &send : std::exchange(m_held, {}))
            send();
    }
    qsizetype heldCount() const { return qsizetype(m_held.size()); }

    const std::vector<Request> &requests() const { return m_requests; }
    int requestCount(const QString &path) const
    {
        int count = 0;
        for (const Request &request : m_requests)
            count += request.path == path ? 1 : 0;
        return count;
    }
    void clearRequests() { m_requests.clear(); }

private:
    void serve(QTcpSocket *socket)
    {
        socket->setParent(&m_server);
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0 || socket->property("answered").toBool())
                return;
            socket->setProperty("answered", true);
            answer(socket, parse(buffer->left(end)));
        });
    }

    static Request parse(const QByteArray &head)
    {
        Request request;
        const QList<QByteArray> lines = head.split('\n');
        const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
        request.method = start.value(0);
        const QUrl target(QString::fromLatin1(start.value(1)));
        request.path = target.path();
        request.query = QUrlQuery(target);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
        }
        return request;
    }

    void answer(QTcpSocket *socket, const Request &request)
    {
        m_requests.push_back(request);
        Reply reply;
        if (m_handler) {
            reply = m_handler(request);
        } else {
            const auto found = m_routes.find(request.path);
            reply = found != m_routes.end() ? found->second : m_fallback;
        }
        QByteArray bytes = "HTTP/1.1 " + QByteArray::number(reply.status) + " Stub\r\n";
        bytes += "Content-Type: " + reply.contentType + "\r\n";
        bytes += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
        bytes += "Connection: close\r\n\r\n";
        if (request.method != "HEAD")
            bytes += reply.body;
        QPointer<QTcpSocket> guard(socket);
        const auto send = [guard, bytes] {
            if (!guard)
                return;
            guard->write(bytes);
            guard->disconnectFromHost();
        };
        if (m_holding && (m_holdPath.isEmpty() || m_holdPath == request.path))
            m_held.push_back(send);
        else if (reply.delay.count() > 0)
            QTimer::singleShot(reply.delay, socket, send);
        else
            send();
    }

    QTcpServer m_server;
    std::map<QString, Reply> m_routes;
    Reply m_fallback { 404, {}, "text/plain", std::chrono::milliseconds(0) };
    Handler m_handler;
    bool m_holding = false;
    QString m_holdPath;
    std::vector<std::function<void()>> m_held;
    std::vector<Request> m_requests;
};

} // namespace TestSupport
