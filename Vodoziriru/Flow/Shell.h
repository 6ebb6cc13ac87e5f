#pragma once

#include "Vodoziriru/Flow/Future.h"
#include "Vodoziriru/Flow/ObservableObject.h"
#include "Vodoziriru/Flow/Reduce.h"
#include "Vodoziriru/Flow/ShellOutput.h"
#include "Vodoziriru/Flow/Streamed.h"

#include <QStringList>
#include <QUrl>

#include <memory>
#include <mutex>
#include <variant>
#include <vector>

namespace Platform {
class Process;
}

namespace Vodoziriru::Flow {

// Runs an external program (a path and an argument list, never a shell) and
// follows its two output streams while it runs. Every chunk that arrives is
// folded into the accumulator, which keeps the two newest chunks; the tail
// follows it through a three-second throttle and is set on the
// main thread, each change followed by objectWillChange(). stdEOF() and
// errEOF() complete when their stream ends. The runner neither waits for the
// program nor reports its exit status; releasing the runner leaves the program
// running, and its output is then read and dropped.
class Shell final : public ObservableObject, public std::enable_shared_from_this<Shell>
{
    Q_OBJECT
public:
    using Tail = std::vector<ShellOutput>;
    using EndOfFile = std::shared_ptr<Future<std::monostate>>;

    static std::shared_ptr<Shell> create(const QString &cmd, const QUrl &workDir);

    const QString &cmd() const { return m_cmd; }
    const QUrl &workDir() const { return m_workDir; }

    Tail tail() const { return m_tail.wrappedValue(); }
    void setTail(const Tail &tail) { m_tail.setWrappedValue(tail); }
    // $tail: replays the current tail to new subscribers.
    const std::shared_ptr<Signal<Tail>> &tailSignal() const { return m_tail.projectedValue(); }
    // The fold of the chunks, unthrottled: the two newest.
    const std::shared_ptr<Reduce<Tail, ShellOutput>> &reduce() const { return m_reduce; }

    const EndOfFile &stdEOF() const { return m_stdEOF; }
    const EndOfFile &errEOF() const { return m_errEOF; }

    // Starts the program once. When it cannot be started, or was started
    // before, the failure says so; a program that could not be started also
    // fails both end-of-file futures, so nobody waits for streams that never open.
    Result<void> run(const QStringList &args);

    // The accumulator's fold: the chunk appended, then only the last two kept.
    static Tail fold(const Tail &accumulator, const ShellOutput &chunk);

    // Made through create(); public for makeObservable.
    Shell(const QString &cmd, const QUrl &workDir);
    ~Shell() override;

private:
    void setUp();

    QString m_cmd;
    QUrl m_workDir;
    Streamed<Tail> m_tail;
    std::shared_ptr<Reduce<Tail, ShellOutput>> m_reduce;
    std::shared_ptr<Platform::Process> m_process;
    EndOfFile m_stdEOF;
    EndOfFile m_errEOF;
    std::once_flag m_started;
};

} // namespace Vodoziriru::Flow
