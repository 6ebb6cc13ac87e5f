/*
 * Carries signals from the handler, where few calls are allowed, into the event loop: the handler
 * writes one byte to a socket pair, and a notifier reads it and emits the request. The pair is
 * global because a plain handler has no object to reach.
 */
#include "Tavelune/Shell/QuitSignals.h"

#include <QSocketNotifier>

#include <array>
#include <csignal>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Tavelune {

namespace {

int pipeEnds[2] = { -1, -1 };
constexpr std::array quitSignals { SIGTERM, SIGINT, SIGHUP };

void onSignal(int number)
{
    const auto byte = static_cast<unsigned char>(number);
    // The end is non-blocking, so a full buffer drops the byte instead of stalling the handler.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[0], &byte, 1);
}

} // namespace

QuitSignals::QuitSignals(QObject *parent)
    : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipeEnds) != 0)
        return;
    ::fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);
    m_notifier = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignals::readSignal);
    // Handlers go in last, once there is a pair to write to.
    struct sigaction action = {};
    action.sa_handler = &onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : quitSignals)
        ::sigaction(number, &action, nullptr);
}

QuitSignals::~QuitSignals()
{
    // Default handling returns before the ends close, so that later signals find no handler
    // writing to them.
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    for (int number : quitSignals)
        ::sigaction(number, &action, nullptr);
    for (int &end : pipeEnds) {
        if (end >= 0)
            ::close(std::exchange(end, -1));
    }
}

void QuitSignals::readSignal()
{
    unsigned char byte = 0;
    if (::read(pipeEnds[1], &byte, 1) == 1)
        Q_EMIT quitRequested(int(byte));
}

} // namespace Tavelune
