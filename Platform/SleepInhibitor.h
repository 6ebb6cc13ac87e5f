#pragma once

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QString>

#include <map>

namespace Platform {

// Keeps the computer from idling into sleep while a hold is open. A hold is
// taken from logind ("idle:sleep" on the system bus) where that is allowed, else
// from the desktop's screen saver service on the session bus; with neither the
// hold is merely unavailable. Holds are taken and given back asynchronously, so
// begin() and end() never block; a hold ended while its request is still on the
// way is given back as soon as the answer arrives. Lives on a thread with an event loop.
class SleepInhibitor : public QObject
{
    Q_OBJECT
public:
    using Token = quint64;
    enum class Holder { pending, logind, screenSaver, unavailable, ended };
    Q_ENUM(Holder)

    explicit SleepInhibitor(QDBusConnection logindBus = QDBusConnection::systemBus(),
        QDBusConnection sessionBus = QDBusConnection::sessionBus(), QObject *parent = nullptr);
    ~SleepInhibitor() override;

    Token begin(const QString &who, const QString &reason);
    void end(Token token);

    // Who holds the hold of a token; ended once it was given back (or never existed).
    Holder holder(Token token) const;

signals:
    void holderChanged(Platform::SleepInhibitor::Token token, Platform::SleepInhibitor::Holder holder);

private:
    struct Hold
    {
        Holder holder = Holder::pending;
        QString who;
        QString reason;
        QDBusUnixFileDescriptor fd; // logind: the hold lasts while this is open
        quint32 cookie = 0; // screen saver
        bool endRequested = false;
    };

    void askLogind(Token token);
    void askScreenSaver(Token token);
    void settle(Token token, Holder holder);
    void release(Hold &hold);

    QDBusConnection m_logindBus;
    QDBusConnection m_sessionBus;
    std::map<Token, Hold> m_holds;
    Token m_next = 0;
    bool m_saidUnavailable = false;
};

} // namespace Platform
