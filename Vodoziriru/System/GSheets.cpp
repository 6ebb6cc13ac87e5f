/*
 * Reads and writes spreadsheet ranges over HTTP from one background thread shared by all clients.
 * fetch() and put() build the address on the caller's thread and post a closure to NetworkThread,
 * which sends the request there; the reply's finished signal then turns the outcome into a Result
 * for the completion. The forms that return a future wrap the callback forms, so both take the
 * same path. A bad address is also reported through the posted closure, so a completion never runs
 * inside the call that started it.
 */
#include "Vodoziriru/System/GSheets.h"

#include "Vodoziriru/Extensions/JsonCoding.h"
#include "Vodoziriru/Extensions/KeyedDecoder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSemaphore>
#include <QThread>

namespace Vodoziriru {

namespace {

using namespace Qt::StringLiterals;

// Qt applies this to silence, not to the whole transfer: a reply that keeps receiving bytes may
// take longer.
constexpr int requestTimeoutMs = 60'000;

// The body of a read: all three members are required.
struct SheetResponse
{
    QString range;
    QString majorDimension;
    GSheets::Rows values;
};

Result<void> fromJson(const QJsonValue &json, SheetResponse &out)
{
    using Vodoziriru::fromJson;
    // Members are decoded in turn and the first failure is returned, so on an error the output may
    // be partly filled.
    Result<KeyedDecoder> d = keyedDecoder(json);
    if (!d)
        return std::unexpected(std::move(d.error()));
    if (auto r = d->decode(u"range", out.range); !r)
        return r;
    if (auto r = d->decode(u"majorDimension", out.majorDimension); !r)
        return r;
    return d->decode(u"values", out.values);
}

// The one thread on which every request of every client is sent and answered;
// it lives for the rest of the process, like the platform's shared session.
class NetworkThread final : public QThread
{
public:
    static NetworkThread &shared()
    {
        // The language runs this initializer once even when several threads call first. The
        // pointer is never deleted, because destroying a QThread that is still running aborts the
        // program.
        static NetworkThread *thread = [] {
            auto *t = new NetworkThread;
            t->setObjectName(u"GSheets.Network"_s);
            t->start();
            // Waits until run() has set m_manager. Without this, a first post() could use a null
            // pointer.
            t->m_ready.acquire();
            return t;
        }();
        return *thread;
    }

    void post(std::function<void(QNetworkAccessManager &)> work)
    {
        // The manager is the context object, so the work runs on the thread it lives in. The
        // queued connection holds even for a call from that thread: a completion that starts
        // another request returns before that request is sent.
        QMetaObject::invokeMethod(
            m_manager, [this, work = std::move(work)] { work(*m_manager); }, Qt::QueuedConnection);
    }

protected:
    void run() override
    {
        // Created here and not in the constructor, so that it belongs to this thread; the
        // constructor runs on the thread of the first caller.
        QNetworkAccessManager manager;
        // The key travels in a header: never follow a redirect to another origin with it.
        manager.setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
        m_manager = &manager;
        // Comes after the manager is configured and its pointer stored, since post() may use both
        // from here on.
        m_ready.release();
        // The event loop delivers the posted work and the replies' signals, and keeps the local
        // manager alive while it runs.
        exec();
    }

private:
    // Written once in run() before the semaphore is released and only read afterwards, so it needs
    // no lock.
    QNetworkAccessManager *m_manager = nullptr;
    QSemaphore m_ready;
};

QNetworkRequest makeRequest(const QUrl &url, const QString &apiKey)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(requestTimeoutMs);
    request.setRawHeader("X-goog-api-key", apiKey.toUtf8());
    return request;
}

std::optional<int> httpStatus(const QNetworkReply &reply)
{
    // The attribute is invalid when no HTTP status was received.
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() ? std::optional<int>(status.toInt()) : std::nullopt;
}

// A failure below HTTP: no answer from the service at all.
std::optional<Error> transportError(const QNetworkReply &reply)
{
    // Qt also reports an HTTP status such as 404 as an error. Because a status is present, that
    // case gives no transport error here and is left to the caller; a refused connection has no
    // status and goes on to the error below.
    if (reply.error() == QNetworkReply::NoError || httpStatus(reply))
        return std::nullopt;
    return Error(
        u"QNetworkReply"_s, qint64(reply.error()), { { NSLocalizedDescriptionKey, reply.errorString() } });
}

Error invalidUrlError()
{
    return Error(u"Invalid URL"_s, 0);
}

Error statusError(int status)
{
    QString domain = u"Google Sheets API"_s;
    // The hint becomes part of the domain, so a 401 has a different domain from other statuses.
    // Code that compares domains must allow for both.
    if (status == 401)
        domain += u" Possible issue reason: API keys are only valid for accessing public data... Modifying "
                  "spreadsheet data requires authenticated requests using OAuth 2.0."_s;
    return Error(domain, status);
}

} // namespace

QUrl GSheets::defaultBaseUrl()
{
    return QUrl(u"https://sheets.googleapis.com/v4/spreadsheets/"_s);
}

GSheets::GSheets(QString apiKey, QUrl baseUrl)
    : m_apiKey(std::move(apiKey))
    , m_baseUrl(std::move(baseUrl))
{ }

Result<QUrl> GSheets::valuesUrl(
    const QString &sheetID, const QString &page, const QString &range, const QString &valueInputOption) const
{
    // The path is appended to the base as text, so a query or fragment there would swallow it:
    // after "?x=1" the sheet id would become part of the query.
    if (!m_baseUrl.isValid() || m_baseUrl.host().isEmpty() || m_baseUrl.hasQuery() || m_baseUrl.hasFragment())
        return std::unexpected(invalidUrlError());
    QByteArray text = m_baseUrl.toEncoded();
    if (!text.endsWith('/'))
        text += '/';
    // The '!' between page and range stays literal, while one inside a page name becomes "%21".
    // Sheet "abc", page "My Page" and range "A1:B2" give "abc/values/My%20Page!A1%3AB2".
    text += QUrl::toPercentEncoding(sheetID) + "/values/" + QUrl::toPercentEncoding(page) + '!'
        + QUrl::toPercentEncoding(range);
    if (!valueInputOption.isEmpty())
        text += "?valueInputOption=" + QUrl::toPercentEncoding(valueInputOption);
    // The text is already encoded, so it is parsed as such; strict mode rejects bad input instead
    // of repairing it.
    const QUrl url = QUrl::fromEncoded(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::unexpected(invalidUrlError());
    return url;
}

Flow::Future<GSheets::Rows>::Ptr GSheets::fetch(
    const QString &sheetID, const QString &page, const QString &range)
{
    auto future = Flow::Future<Rows>::promise();
    // The callback holds the future too, so it can be completed even if the caller drops the
    // returned pointer.
    fetch(sheetID, page, range, [future](Result<Rows> result) { future->complete(std::move(result)); });
    return future;
}

void GSheets::fetch(
    const QString &sheetID, const QString &page, const QString &range, Completion<Rows> completion)
{
    Result<QUrl> url = valuesUrl(sheetID, page, range);
    // The closure captures copies and not this, so the client may be destroyed while the request
    // is waiting or running.
    NetworkThread::shared().post([url = std::move(url), key = m_apiKey, completion = std::move(completion)](
                                     QNetworkAccessManager &manager) {
        if (!url)
            return completion(std::unexpected(url.error()));
        QNetworkReply *reply = manager.get(makeRequest(*url, key));
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, completion] {
            // Deferred, because the reply is still emitting its signal and its body is read below.
            // Placed first, it covers every return path.
            reply->deleteLater();
            if (std::optional<Error> failure = transportError(*reply))
                return completion(std::unexpected(std::move(*failure)));
            const QByteArray body = reply->readAll();
            // An empty body gets its own error instead of a decoder error.
            if (body.isEmpty())
                return completion(std::unexpected(Error(u"No data"_s, 0)));
            Result<SheetResponse> response = decodeJson<SheetResponse>(body);
            if (!response)
                return completion(std::unexpected(std::move(response.error())));
            completion(std::move(response->values));
        });
    });
}

Flow::Future<std::monostate>::Ptr GSheets::put(
    const QString &sheetID, const QString &page, const QString &range, const Rows &values)
{
    auto future = Flow::Future<std::monostate>::promise();
    put(sheetID, page, range, values,
        [future](Result<std::monostate> result) { future->complete(std::move(result)); });
    return future;
}

void GSheets::put(const QString &sheetID, const QString &page, const QString &range, const Rows &values,
    Completion<std::monostate> completion)
{
    // RAW has the service store the texts as given, so "=1+2" stays text and is not evaluated.
    Result<QUrl> url = valuesUrl(sheetID, page, range, u"RAW"_s);
    QJsonArray rows;
    // Each row becomes one inner array, in line with the ROWS dimension below: rows {a, b} and {c}
    // give [["a","b"],["c"]].
    for (const QStringList &row : values)
        rows.append(QJsonArray::fromStringList(row));
    const QJsonObject body { { u"range"_s, range }, { u"majorDimension"_s, u"ROWS"_s },
        { u"values"_s, rows } };
    // The body is serialized here, on the caller's thread, so the rows need not outlive the call.
    NetworkThread::shared().post(
        [url = std::move(url), key = m_apiKey, data = QJsonDocument(body).toJson(QJsonDocument::Compact),
            completion = std::move(completion)](QNetworkAccessManager &manager) {
            if (!url)
                return completion(std::unexpected(url.error()));
            QNetworkRequest request = makeRequest(*url, key);
            request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
            QNetworkReply *reply = manager.put(request, data);
            QObject::connect(reply, &QNetworkReply::finished, reply, [reply, completion] {
                reply->deleteLater();
                if (std::optional<Error> failure = transportError(*reply))
                    return completion(std::unexpected(std::move(*failure)));
                // Only 200 counts as success, so even a 204 is reported as an error. A reply with
                // neither a transport error nor a status is taken as 200.
                if (const int status = httpStatus(*reply).value_or(200); status != 200)
                    return completion(std::unexpected(statusError(status)));
                completion(std::monostate {});
            });
        });
}

} // namespace Vodoziriru
