/*
 * Fetches the feed over https and reduces whatever happens to one Outcome. check() refuses
 * unsuitable addresses, otherwise starts a request and remembers it as pending; finish() then
 * reads the reply, compares versions and calls the caller's function. At most one request is
 * pending, and a new check or the destructor cuts it off silently.
 */
#include "Tavelune/Update/UpdateChecker.h"

#include "MoreUI/Localization/Localized.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace Tavelune {

namespace {

// Marks a reply aborted for its size, so that finish() can tell this from other network errors.
constexpr char tooLargeProperty[] = "tavelune_feed_too_large";

} // namespace

UpdateChecker::UpdateChecker(QObject *parent)
    : QObject(parent)
{
}

UpdateChecker::~UpdateChecker()
{
    // abort() emits finished(), so disconnecting must come first or finish() would run during
    // destruction.
    if (m_pending) {
        m_pending->disconnect(this);
        m_pending->abort();
    }
}

void UpdateChecker::check(
    const QString &feed, const QString &currentVersion, std::function<void(const Outcome &)> done)
{
    if (m_pending) {
        m_pending->disconnect(this);
        m_pending->abort();
        // finish() normally schedules this deletion, but the disconnected reply no longer reaches
        // it.
        m_pending->deleteLater();
    }
    const QUrl url(feed, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        QTimer::singleShot(0, this, [done] { done(Outcome { Outcome::Kind::notConfigured, {}, {} }); });
        return;
    }
    QNetworkRequest request(url);
    request.setSslConfiguration(m_ssl);
    // Redirects may not lead from https down to plain http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(timeoutMs);
    request.setRawHeader("Accept", "application/rss+xml, application/xml;q=0.9, */*;q=0.1");
    QNetworkReply *reply = m_network.get(request);
    m_pending = reply;
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64 total) {
        // The announced total is tested as well, so an oversized feed can stop before its body
        // arrives. An unknown total is -1 and passes.
        if (received > maxFeedBytes || total > maxFeedBytes) {
            reply->setProperty(tooLargeProperty, true);
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this,
        [this, reply, currentVersion, done = std::move(done)] { finish(reply, currentVersion, done); });
}

void UpdateChecker::finish(
    QNetworkReply *reply, const QString &currentVersion, const std::function<void(const Outcome &)> &done)
{
    reply->deleteLater();
    if (m_pending == reply)
        m_pending = nullptr;
    Outcome outcome;
    // Tested before error(), because the abort sets a network error too. The outcome starts as
    // failed, so the error branches fill in only the text.
    if (reply->property(tooLargeProperty).toBool()) {
        outcome.error = MoreUI::localized(QStringLiteral("update_feed_too_large"));
    } else if (reply->error() != QNetworkReply::NoError) {
        outcome.error = reply->errorString();
    } else if (auto newest = Appcast::newestItem(reply->readAll())) {
        outcome.newest = std::move(*newest);
        outcome.kind = Appcast::compareVersions(outcome.newest.version, currentVersion) > 0
            ? Outcome::Kind::available
            : Outcome::Kind::upToDate;
    } else {
        outcome.error = MoreUI::localized(QStringLiteral("update_feed_unreadable"));
    }
    done(outcome);
}

} // namespace Tavelune
