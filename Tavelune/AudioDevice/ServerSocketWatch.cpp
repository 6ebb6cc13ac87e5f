/*
 * Works out where the server's local socket should be and turns inotify events into a single
 * answer: the socket may be there now. The socket's folder and the folder above it are watched on
 * one non-blocking descriptor. When the socket's folder is made later, readAppeared() adds the
 * missing watch and looks for the socket itself.
 */
#include "Tavelune/AudioDevice/ServerSocketWatch.h"

#include <QFile>
#include <QFileInfo>

#include <sys/inotify.h>
#include <unistd.h>

#include <array>

namespace Tavelune {

namespace {

constexpr uint32_t madeHere = IN_CREATE | IN_MOVED_TO;

} // namespace

QString ServerSocketWatch::defaultSocket()
{
    const QString servers = qEnvironmentVariable("PULSE_SERVER");
    if (!servers.isEmpty()) {
        for (QString entry : servers.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // "{0123}unix:/tmp/m/native" loses "{0123}", then "unix:", and leaves "/tmp/m/native".
            // Without a closing brace indexOf() gives -1, the entry stays whole and is passed
            // over.
            if (entry.startsWith(QLatin1Char('{'))) // a server for one machine only
                entry = entry.mid(entry.indexOf(QLatin1Char('}')) + 1);
            if (entry.startsWith(QLatin1String("unix:")))
                entry = entry.mid(5);
            if (entry.startsWith(QLatin1Char('/')))
                return entry;
        }
        // A set PULSE_SERVER without a local path ends the search: the runtime folder's socket is
        // not a fallback for it.
        return {};
    }
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return runtime.startsWith(QLatin1Char('/')) ? runtime + QStringLiteral("/pulse/native") : QString();
}

ServerSocketWatch::ServerSocketWatch(const QString &socket)
    : m_socket(socket)
{
    if (m_socket.isEmpty())
        return;
    m_folder = QFileInfo(m_socket).path();
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        return;
    m_parentWatch
        = inotify_add_watch(m_fd, QFile::encodeName(QFileInfo(m_folder).path()).constData(), madeHere);
    watchFolder();
}

ServerSocketWatch::~ServerSocketWatch()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void ServerSocketWatch::watchFolder()
{
    // The watch stays -1 while the folder is missing, so a later call tries again.
    if (m_folderWatch < 0)
        m_folderWatch = inotify_add_watch(m_fd, QFile::encodeName(m_folder).constData(), madeHere);
}

bool ServerSocketWatch::readAppeared()
{
    if (m_fd < 0)
        return false;
    const QByteArray socketName = QFile::encodeName(QFileInfo(m_socket).fileName());
    const QByteArray folderName = QFile::encodeName(QFileInfo(m_folder).fileName());
    bool appeared = false;
    alignas(inotify_event) std::array<char, 4096> buffer;
    for (;;) {
        const ssize_t got = ::read(m_fd, buffer.data(), buffer.size());
        if (got <= 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer.data() + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            // The name is padded with null bytes up to event->len; building from the C string
            // stops at the first of them.
            const QByteArray name = event->len ? QByteArray(event->name) : QByteArray();
            // The kernel dropped events, perhaps the socket's own, so the answer is yes: a
            // needless attempt rather than a missed server.
            if (event->mask & IN_Q_OVERFLOW) {
                appeared = true;
            } else if (event->wd == m_folderWatch && (event->mask & IN_IGNORED)) {
                m_folderWatch = -1; // the folder went: the folder above tells when it is back
            } else if (event->wd == m_folderWatch && name == socketName) {
                appeared = true;
            } else if (event->wd == m_parentWatch && name == folderName) {
                // The folder is new: the socket may be in it before its watch is.
                watchFolder();
                appeared = appeared || QFileInfo::exists(m_socket);
            }
        }
    }
    return appeared;
}

} // namespace Tavelune
