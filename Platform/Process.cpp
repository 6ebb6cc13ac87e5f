/*
 * Starts a child process with its standard output and error on pipes, reads both and collects its
 * exit status. launch() sets up the pipes and the child; pumpOnce() is the one place that polls
 * and reads, driven by readToEnd() to deliver output and by waitUntilExit() to store it in m_kept
 * for a later readToEnd(). reap() is shared by the methods that ask whether the child has ended,
 * and it records the status once under m_statusLock.
 */
#include "Platform/Process.h"

#include <QFile>

#include <thread>
#include <vector>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace Platform {

namespace {

constexpr qsizetype kChunkSize = 64 * 1024;
constexpr int kReapTickMs = 20;

void closeFd(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// A pidfd becomes readable when the process ends, so poll() can wait for the exit together with
// the pipes. With -1, waitUntilExit() falls back to checking every kReapTickMs while a pipe is
// open.
int openPidFd(pid_t pid)
{
#ifdef SYS_pidfd_open
    const long fd = ::syscall(SYS_pidfd_open, pid, 0);
    return fd >= 0 ? int(fd) : -1;
#else
    Q_UNUSED(pid);
    return -1;
#endif
}

// Exit code 3 gives 3 and death by SIGKILL gives 9, so the number alone does not tell an exit from
// a signal.
int decodedStatus(int raw)
{
    if (WIFEXITED(raw))
        return WEXITSTATUS(raw);
    if (WIFSIGNALED(raw))
        return WTERMSIG(raw);
    return raw;
}

} // namespace

Process::~Process()
{
    // The pipes are closed before the check, so a child that is still running can no longer write
    // to them. It is not killed; the detached thread takes the pid by value because this object
    // will be gone.
    closeFds();
    if (m_pid > 0 && !reap(Wait::poll)) {
        // Nobody waits for this child any more; someone must still collect it.
        std::thread([pid = m_pid] { ::waitpid(pid, nullptr, 0); }).detach();
    }
    closeFd(m_pidFd);
}

void Process::closeFds()
{
    closeFd(m_outFd);
    closeFd(m_errFd);
}

std::expected<void, std::error_code> Process::launch()
{
    // m_pid keeps its value after the child has ended, so one successful launch is accepted per
    // object. A failed launch leaves m_pid unset and may be tried again.
    if (m_pid > 0)
        return std::unexpected(std::make_error_code(std::errc::operation_in_progress));

    int out[2] = { -1, -1 };
    int err[2] = { -1, -1 };
    // Close-on-exec, so that children started at the same time from other
    // threads do not keep these pipes open.
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
        // errno is saved first because closing may change it. Ends that were not opened are still
        // -1, which closeFd() skips.
        const int code = errno;
        for (int *fd : { &out[0], &out[1], &err[0], &err[1] })
            closeFd(*fd);
        return std::unexpected(std::error_code(code, std::generic_category()));
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made by dup2 do not inherit close-on-exec, so the child keeps these two while the
    // original pipe ends close at exec.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    const QByteArray folder = QFile::encodeName(m_workingDirectory);
    if (!folder.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.constData());

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    // The child starts with no signals blocked and with the default SIGPIPE action, whatever this
    // program blocks or ignores; otherwise both settings would survive the exec.
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    const QByteArray program = QFile::encodeName(m_executable);
    std::vector<QByteArray> encoded;
    encoded.reserve(size_t(m_arguments.size()));
    for (const QString &argument : m_arguments)
        encoded.push_back(argument.toLocal8Bit());
    // argv points into program and encoded, so both must stay unchanged until the spawn returns.
    // All arguments are encoded before the first pointer is taken.
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program.constData()));
    for (QByteArray &argument : encoded)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t pid = -1;
    // posix_spawn returns its error code instead of setting errno.
    const int code = program.isEmpty()
        ? ENOENT
        : ::posix_spawn(&pid, program.constData(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The parent must drop its write ends, or the pipes would not report end of file after the
    // child exits.
    closeFd(out[1]);
    closeFd(err[1]);
    if (code != 0) {
        closeFd(out[0]);
        closeFd(err[0]);
        return std::unexpected(std::error_code(code, std::generic_category()));
    }
    m_pid = pid;
    m_outFd = out[0];
    m_errFd = err[0];
    m_pidFd = openPidFd(pid);
    return {};
}

bool Process::pumpOnce(
    int timeoutMs, int extraFd, bool *extraReady, const ChunkHandler &onChunk, const EndHandler &onEnd)
{
    pollfd fds[3];
    Channel channels[2];
    nfds_t count = 0;
    if (m_outFd >= 0) {
        channels[count] = Channel::standardOutput;
        fds[count++] = { m_outFd, POLLIN, 0 };
    }
    if (m_errFd >= 0) {
        channels[count] = Channel::standardError;
        fds[count++] = { m_errFd, POLLIN, 0 };
    }
    // The open pipes fill the first slots and the extra descriptor follows. With only standard
    // error open, it sits in slot 0, pipes is 1 and the extra descriptor is fds[1].
    const nfds_t pipes = count;
    if (extraFd >= 0)
        fds[count++] = { extraFd, POLLIN, 0 };
    if (pipes == 0 && extraFd < 0)
        return false;

    int ready;
    do {
        ready = ::poll(fds, count, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (extraReady)
        *extraReady = extraFd >= 0 && (fds[pipes].revents & (POLLIN | POLLHUP | POLLERR));

    QByteArray buffer;
    for (nfds_t i = 0; i < pipes; ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        int &fd = channels[i] == Channel::standardOutput ? m_outFd : m_errFd;
        // Each pipe gets one read of at most 64 KiB per call. Data left over makes the next poll()
        // return at once, and a hang-up still yields the remaining bytes first.
        buffer.resize(kChunkSize);
        ssize_t n;
        do {
            n = ::read(fd, buffer.data(), size_t(buffer.size()));
        } while (n < 0 && errno == EINTR);
        if (n > 0) {
            buffer.truncate(qsizetype(n));
            onChunk(channels[i], buffer);
        } else {
            // End of file and a read error both end the channel. Setting its descriptor to -1
            // keeps it out of the next poll, so onEnd is told once.
            closeFd(fd);
            if (onEnd)
                onEnd(channels[i]);
        }
    }
    return m_outFd >= 0 || m_errFd >= 0;
}

void Process::readToEnd(const ChunkHandler &onChunk, const EndHandler &onEnd)
{
    // Output stored by waitUntilExit() is delivered first, in the order it was read. An empty
    // chunk marks the end of a channel; it cannot be real data, since pumpOnce() passes on
    // non-empty reads only.
    while (!m_kept.empty()) {
        auto [channel, chunk] = std::move(m_kept.front());
        m_kept.pop_front();
        if (!chunk.isEmpty())
            onChunk(channel, chunk);
        else if (onEnd)
            onEnd(channel);
    }
    while (pumpOnce(-1, -1, nullptr, onChunk, onEnd)) { }
}

void Process::waitUntilExit()
{
    if (m_pid <= 0)
        return;
    // Output is read during the wait because a child that fills a pipe nobody empties would block
    // and not exit.
    const auto keep
        = [this](Channel channel, const QByteArray &chunk) { m_kept.emplace_back(channel, chunk); };
    const auto keepEnd = [this](Channel channel) { m_kept.emplace_back(channel, QByteArray()); };
    while (!reap(Wait::poll)) {
        // With both pipes closed and no pidfd there is nothing left to poll, so a blocking wait
        // replaces the loop.
        if (m_outFd < 0 && m_errFd < 0 && m_pidFd < 0) {
            reap(Wait::block);
            return;
        }
        bool exited = false;
        // The pidfd wakes the poll even if a grandchild still holds the pipes open. The loop
        // condition, not exited, decides whether the child is done.
        pumpOnce(m_pidFd >= 0 ? -1 : kReapTickMs, m_pidFd, &exited, keep, keepEnd);
    }
}

bool Process::reap(Wait wait)
{
    std::lock_guard guard(m_statusLock);
    // True means there is nothing left to wait for. After the child has been collected its pid may
    // be reused by the system, so waitpid must not be called again.
    if (m_reaped || m_pid <= 0)
        return true;
    int raw = 0;
    pid_t got;
    do {
        got = ::waitpid(m_pid, &raw, wait == Wait::poll ? WNOHANG : 0);
    } while (got < 0 && errno == EINTR);
    if (got == 0)
        return false;
    m_reaped = true;
    // If waitpid failed, for instance because the child was collected elsewhere, m_rawStatus stays
    // empty and terminationStatus() reports none.
    if (got == m_pid)
        m_rawStatus = raw;
    return true;
}

bool Process::isRunning()
{
    return m_pid > 0 && !reap(Wait::poll);
}

std::optional<int> Process::terminationStatus()
{
    if (isRunning())
        return std::nullopt;
    // Taken after isRunning() has returned, because reap() locks the same mutex.
    std::lock_guard guard(m_statusLock);
    if (!m_rawStatus)
        return std::nullopt;
    return decodedStatus(*m_rawStatus);
}

} // namespace Platform
