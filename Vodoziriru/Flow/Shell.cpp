/*
 * Launches a program and turns its output into a short, observable tail. run() starts the process
 * and hands it to a background reader, which decodes each chunk and feeds it to the reducer; the
 * subscriptions made in setUp() carry the folded result through the throttle to the main queue.
 * The reader reaches the runner only through a weak pointer, locked anew for each chunk.
 */
#include "Vodoziriru/Flow/Shell.h"

#include "Platform/Process.h"
#include "Vodoziriru/Extensions/String+Truncation.h"
#include "Vodoziriru/Flow/IOMakers.h"
#include "Vodoziriru/Locks/Thread+.h"
#include "Vodoziriru/System/Utf8ChunkDecoder.h"

namespace Vodoziriru::Flow {

namespace {
constexpr double kTailInterval = 3.0;
constexpr qsizetype kTraceLength = 50;
} // namespace

std::shared_ptr<Shell> Shell::create(const QString &cmd, const QUrl &workDir)
{
    auto shell = makeObservable<Shell>(cmd, workDir);
    // Kept out of the constructor because weak_from_this() is empty until a shared_ptr owns the
    // object.
    shell->setUp();
    return shell;
}

Shell::Shell(const QString &cmd, const QUrl &workDir)
    : m_cmd(cmd)
    , m_workDir(workDir)
    , m_tail(Tail(), Platform::DispatchQueue::global(Platform::QoS::userInteractive))
    , m_reduce(Reduce<Tail, ShellOutput>::create(Tail(), &Shell::fold))
    , m_process(std::make_shared<Platform::Process>())
    , m_stdEOF(Future<std::monostate>::promise(Platform::DispatchQueue::global(Platform::QoS::normal)))
    , m_errEOF(Future<std::monostate>::promise(Platform::DispatchQueue::global(Platform::QoS::normal)))
{ }

Shell::~Shell() = default;

void Shell::setUp()
{
    const auto self = weak_from_this();
    const auto main = Platform::DispatchQueue::main();
    m_reduce->accumulatorSignal()
        ->throttle(kTailInterval, AfterThrottling::sendLast)
        ->onUpdate(self, main, [](Shell &shell, const Tail &tail) {
            shell.setTail(tail);
            shell.sendObjectWillChange();
        });
    for (const auto &eof : { m_stdEOF, m_errEOF }) {
        // The runner owns these futures, so the block holds it weakly; a strong capture would form
        // a cycle.
        eof->onSuccess(main, [self](const std::monostate &) {
            if (const auto shell = self.lock())
                shell->sendObjectWillChange();
        });
    }
}

// With a and b stored, c gives {b, c}; with nothing stored, a gives {a}.
Shell::Tail Shell::fold(const Tail &accumulator, const ShellOutput &chunk)
{
    Tail next;
    next.reserve(2);
    if (!accumulator.empty())
        next.push_back(accumulator.back());
    next.push_back(chunk);
    return next;
}

Result<void> Shell::run(const QStringList &args)
{
    // Only the call that wins the once flag sets its own local to true. A failed launch uses up
    // the flag too, so a runner cannot be retried.
    bool first = false;
    std::call_once(m_started, [&] { first = true; });
    if (!first)
        return wtf(QStringLiteral("Flow.Shell: %1 was started before").arg(m_cmd));

    m_process->setExecutable(m_cmd);
    m_process->setArguments(args);
    // A URL that is not a local file gives an empty working directory.
    m_process->setWorkingDirectory(m_workDir.isLocalFile() ? m_workDir.toLocalFile() : QString());
    if (auto started = m_process->launch(); !started) {
        const Error error = Error::fromErrorCode(
            started.error(), { { QString::fromLatin1(NSLocalizedFailureReasonErrorKey), m_cmd } });
        m_stdEOF->complete(std::unexpected(error));
        m_errEOF->complete(std::unexpected(error));
        return std::unexpected(error);
    }

    // One reader takes both streams in arrival order, so the fold sees one
    // chunk at a time.
    Platform::DispatchQueue::global(Platform::QoS::userInitiated)
        ->async([process = m_process, self = weak_from_this()] {
            using Channel = Platform::Process::Channel;
            Platform::DispatchBlockingScope blocking;
            // One decoder per stream, kept across chunks: a chunk may end inside a multi-byte
            // character, and bytes of the other stream must not land between its halves.
            Utf8ChunkDecoder outDecoder;
            Utf8ChunkDecoder errDecoder;
            process->readToEnd(
                [&](Channel channel, const QByteArray &chunk) {
                    const auto shell = self.lock();
                    if (!shell)
                        return;
                    const bool isOut = channel == Channel::standardOutput;
                    const auto text = (isOut ? outDecoder : errDecoder).decode(chunk);
                    if (!text || text->isEmpty())
                        return;
                    if (!isOut) {
                        shell->m_reduce->update(ShellOutput::makeErr(*text));
                        return;
                    }
                    shell->m_reduce->update(ShellOutput::makeStd(*text));
                    // Only standard output is traced; error chunks have returned above.
                    IODetail::printLine(Thread::dbgName() + u' ' + truncStart(*text, kTraceLength, u""));
                },
                [&](Channel channel) {
                    if (const auto shell = self.lock())
                        (channel == Channel::standardOutput ? shell->m_stdEOF : shell->m_errEOF)
                            ->complete(std::monostate());
                });
            // Waiting comes after reading, since a program blocked on a full pipe would never
            // exit.
            process->waitUntilExit();
        });
    return {};
}

} // namespace Vodoziriru::Flow
