#pragma once

#include "Tavelune/Update/Appcast.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>

#include <functional>

class QNetworkReply;

namespace Tavelune {

// Reads an update feed and compares its newest release with the running
// version. It only reads: nothing is downloaded or run. Main thread.
class UpdateChecker : public QObject
{
    Q_OBJECT

public:
    struct Outcome
    {
        enum class Kind { notConfigured, upToDate, available, failed };
        Kind kind = Kind::failed;
        AppcastItem newest; // set for upToDate and available
        QString error;      // set for failed, in the network's words
    };

    static constexpr qint64 maxFeedBytes = 1 << 20;
    static constexpr int timeoutMs = 30'000;

    explicit UpdateChecker(QObject *parent = nullptr);
    ~UpdateChecker() override;

    // The certificates trusted for the feed; the system's by default.
    void setSslConfiguration(const QSslConfiguration &configuration) { m_ssl = configuration; }

    // Reads `feed` and calls `done` once with the outcome, on a later turn of
    // the event loop. Anything but an https address with a host is not read
    // (notConfigured). A check asked for while one runs replaces it; the
    // replaced one reports nothing.
    void check(const QString &feed, const QString &currentVersion, std::function<void(const Outcome &)> done);

private:
    void finish(QNetworkReply *reply, const QString &currentVersion, const std::function<void(const Outcome &)> &done);

    QNetworkAccessManager m_network;
    QSslConfiguration m_ssl = QSslConfiguration::defaultConfiguration();
    QPointer<QNetworkReply> m_pending;
};

} // namespace Tavelune
