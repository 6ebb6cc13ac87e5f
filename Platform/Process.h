#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <deque>
#include <expected>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>

#include <sys/types.h>

namespace Platform {

// A child process started from a program path and an argument list, never
// through a shell or a search along PATH, with its standard output and standard
// error on pipes of its own (standard input is inherited). Reading and waiting
// block the calling thread and are for one thread at a time; isRunning() and
// terminationStatus() may be asked from any thread. A process object that goes
// away while its child still runs leaves the child running and reaps it later.
class Process
{
public:
    enum class Channel { standardOutput, standardError };
    using ChunkHandler = std::function<void(Channel, const QByteArray &)>;
    using EndHandler = std::function<void(Channel)>;

    Process() = default;
    ~Process();
    Process(const Process &) = delete;
    Process &operator=(const Process &) = delete;

    void setExecutable(const QString &path) { m_executable = path; }
    void setArguments(const QStringList &arguments) { m_arguments = arguments; }
    // An empty folder keeps the parent's working directory.
    void setWorkingDirectory(const QString &path) { m_workingDirectory = path; }
    const QString &executable() const { return m_executable; }
    const QStringList &arguments() const { return m_arguments; }
    const QString &workingDirectory() const { return m_workingDirectory; }

    // Starts the child once; the error says why it could not be started
    // (no such program, not executable, no such working directory, ...).
    std::expected<void, std::error_code> launch();
    bool isLaunched() const { return m_pid > 0; }
    pid_t processIdentifier() const { return m_pid; }

    // Delivers every chunk of output as it arrives, in arrival order, until both
    // streams have ended; `onEnd` is called once for each stream as it ends.
    // Output already taken in by waitUntilExit() comes first.
    void readToEnd(const ChunkHandler &onChunk, const EndHandler &onEnd = {});

    // Waits until the child has exited. Output arriving meanwhile is kept for
    // readToEnd(), so a child that fills a pipe cannot block the wait.
    void waitUntilExit();

    bool isRunning();
    // The exit code, or the number of the signal that ended the child; no value
    // while it runs or when it was never started.
    std::optional<int> terminationStatus();

private:
    enum class Wait { poll, block };
    bool reap(Wait wait);
    // Reads whatever one wake-up of poll() brings; false once both streams ended.
    bool pumpOnce(
        int timeoutMs, int extraFd, bool *extraReady, const ChunkHandler &onChunk, const EndHandler &onEnd);
    void closeFds();

    QString m_executable;
    QStringList m_arguments;
    QString m_workingDirectory;

    pid_t m_pid = -1;
    int m_outFd = -1;
    int m_errFd = -1;
    int m_pidFd = -1; // readable once the child exited; -1 where the kernel has none

    std::deque<std::pair<Channel, QByteArray>> m_kept; // an empty chunk marks the end of a stream

    std::mutex m_statusLock;
    std::optional<int> m_rawStatus;
    bool m_reaped = false;
};

} // namespace Platform
