/*
 * Keeps each hold as a small state machine keyed by its token. A new hold is pending while
 * askLogind() and, failing that, askScreenSaver() send their requests; settle() records the
 * outcome and announces it. Answers arrive later through the event loop, so end() only marks a
 * pending hold and leaves it to settle() to give it back. An entry stays in m_holds until it is
 * ended, even when no service granted it, and release() undoes whichever kind of hold was taken.
 */
#include "Platform/SleepInhibitor.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>

namespace Platform {

Q_LOGGING_CATEGORY(lcSleep, "tavelune.sleep")

namespace {

const QString logindService = QStringLiteral("org.freedesktop.login1");
const QString logindPath = QStringLiteral("/org/freedesktop/login1");
const QString logindInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString screenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString screenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString screenSaverInterface = QStringLiteral("org.freedesktop.ScreenSaver");

} // namespace

SleepInhibitor::SleepInhibitor(QDBusConnection logindBus, QDBusConnection sessionBus, QObject *parent)
    : QObject(parent)
    , m_logindBus(std::move(logindBus))
    , m_sessionBus(std::move(sessionBus))
{ }

SleepInhibitor::~SleepInhibitor()
{
    for (auto &[token, hold] : m_holds)
        release(hold);
}

SleepInhibitor::Token SleepInhibitor::begin(const QString &who, const QString &reason)
{
    // Tokens count up from 1, so token 0 finds no hold.
    const Token token = ++m_next;
    m_holds[token] = Hold { Holder::pending, who, reason, {}, 0, false };
    // With neither bus connected this runs straight through to settle(), and holderChanged is then
    // emitted before the caller has the token.
    askLogind(token);
    return token;
}

void SleepInhibitor::end(Token token)
{
    const auto it = m_holds.find(token);
    if (it == m_holds.end())
        return;
    if (it->second.holder == Holder::pending) {
        it->second.endRequested = true; // given back when the answer comes
        return;
    }
    release(it->second);
    // The entry goes before the signal is emitted, so a slot that asks holder() already gets ended
    // and may itself call begin() or end().
    m_holds.erase(it);
    emit holderChanged(token, Holder::ended);
}

SleepInhibitor::Holder SleepInhibitor::holder(Token token) const
{
    const auto it = m_holds.find(token);
    return it == m_holds.end() ? Holder::ended : it->second.holder;
}

void SleepInhibitor::askLogind(Token token)
{
    if (!m_logindBus.isConnected()) {
        askScreenSaver(token);
        return;
    }
    const Hold &hold = m_holds.at(token);
    QDBusMessage call = QDBusMessage::createMethodCall(
        logindService, logindPath, logindInterface, QStringLiteral("Inhibit"));
    call << QStringLiteral("idle:sleep") << hold.who << hold.reason << QStringLiteral("block");
    // The watcher is a child of this object, and this object is also the context of the
    // connection, so no handler runs once it is destroyed.
    auto *watcher = new QDBusPendingCallWatcher(m_logindBus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, token, watcher] {
        watcher->deleteLater();
        QDBusPendingReply<QDBusUnixFileDescriptor> reply = *watcher;
        const auto it = m_holds.find(token);
        if (it == m_holds.end())
            return;
        // A reply without a usable descriptor counts as a refusal too, since the descriptor is all
        // that keeps a logind hold alive.
        if (reply.isError() || !reply.value().isValid()) {
            qCInfo(lcSleep) << "logind refused the sleep hold:" << reply.error().message();
            // The hold stays pending while the second service is asked, so an end() in that span
            // is still honoured by settle().
            askScreenSaver(token);
            return;
        }
        // Stored before settle(), which may release the hold at once and needs the descriptor for
        // that.
        it->second.fd = reply.value();
        settle(token, Holder::logind);
    });
}

void SleepInhibitor::askScreenSaver(Token token)
{
    if (!m_sessionBus.isConnected()) {
        settle(token, Holder::unavailable);
        return;
    }
    const Hold &hold = m_holds.at(token);
    QDBusMessage call = QDBusMessage::createMethodCall(
        screenSaverService, screenSaverPath, screenSaverInterface, QStringLiteral("Inhibit"));
    call << hold.who << hold.reason;
    auto *watcher = new QDBusPendingCallWatcher(m_sessionBus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, token, watcher] {
        watcher->deleteLater();
        QDBusPendingReply<quint32> reply = *watcher;
        const auto it = m_holds.find(token);
        if (it == m_holds.end())
            return;
        if (reply.isError()) {
            // Said once: every countdown asks again and finds the same.
            if (!std::exchange(m_saidUnavailable, true))
                qCInfo(lcSleep) << "no service keeps the computer awake:" << reply.error().message();
            settle(token, Holder::unavailable);
            return;
        }
        // As with the descriptor, the cookie must be in place first: settle() may send it straight
        // back with UnInhibit.
        it->second.cookie = reply.value();
        settle(token, Holder::screenSaver);
    });
}

void SleepInhibitor::settle(Token token, Holder holder)
{
    Hold &hold = m_holds.at(token);
    hold.holder = holder;
    // When end() came first, listeners hear only ended and not the holder that was granted for a
    // moment.
    if (hold.endRequested) {
        release(hold);
        m_holds.erase(token);
        emit holderChanged(token, Holder::ended);
        return;
    }
    // Emitted last because a slot may call end() for this token, which erases the entry that the
    // local reference points to.
    emit holderChanged(token, holder);
}

void SleepInhibitor::release(Hold &hold)
{
    switch (hold.holder) {
    case Holder::logind:
        hold.fd = QDBusUnixFileDescriptor(); // closing our end lets logind drop the hold
        break;
    case Holder::screenSaver: {
        QDBusMessage call = QDBusMessage::createMethodCall(
            screenSaverService, screenSaverPath, screenSaverInterface, QStringLiteral("UnInhibit"));
        call << hold.cookie;
        // NoBlock sends the message without waiting for a reply, so neither end() nor the
        // destructor stalls on the service.
        m_sessionBus.call(call, QDBus::NoBlock);
        break;
    }
    case Holder::pending:
    case Holder::unavailable:
    case Holder::ended:
        break;
    }
    hold.holder = Holder::ended;
}

} // namespace Platform
