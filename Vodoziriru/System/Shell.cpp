/*
 * Starts a program and gathers its two output streams into a string or an error. run(), run2() and
 * run3() share launched() for the start; run2() then leaves the reading to outputAsString(), while
 * run3() reads by its own rules. Both readers drain the streams before they wait for the exit,
 * because a child blocked on a full pipe would not end.
 */
#include "Vodoziriru/System/Shell.h"

#include "Vodoziriru/System/Utf8ChunkDecoder.h"

namespace Vodoziriru::XR {

namespace {

using Channel = Platform::Process::Channel;

// Blanks and tabs only: line breaks at either end of a chunk stay.
QString trimmedOfBlanks(const QString &text)
{
    // The bounds close in from both sides: " \ta b\n " becomes "a b\n", as the line break stops
    // the second loop. Text of blanks only gives an empty string.
    qsizetype from = 0;
    qsizetype to = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (from < to && blank(text[from]))
        ++from;
    while (to > from && blank(text[to - 1]))
        --to;
    return text.sliced(from, to - from);
}

Result<std::shared_ptr<Platform::Process>> launched(
    const Shell &shell, const std::optional<QStringList> &args)
{
    auto process = std::make_shared<Platform::Process>();
    process->setExecutable(shell.cmd);
    process->setArguments(args.value_or(QStringList()));
    // A workDir that isn't a file URL, such as an empty one, is passed on as an empty path.
    process->setWorkingDirectory(shell.workDir.isLocalFile() ? shell.workDir.toLocalFile() : QString());
    if (auto started = process->launch(); !started)
        return std::unexpected(Error::fromErrorCode(
            started.error(), { { QString::fromLatin1(NSLocalizedFailureReasonErrorKey), shell.cmd } }));
    return process;
}

} // namespace

Result<std::shared_ptr<Platform::Process>> Shell::run(
    const std::optional<QStringList> &args, bool waitUntilExit) const
{
    auto process = launched(*this, args);
    // After a failed start there is no process to wait for, and the error is returned as it is.
    if (process && waitUntilExit)
        (*process)->waitUntilExit();
    return process;
}

Result<QString> outputAsString(Platform::Process &process)
{
    QString output;
    QString errors;
    // Each stream needs its own decoder: chunks of the two may alternate, and half a character
    // from one must not be completed by bytes of the other.
    Utf8ChunkDecoder outDecoder;
    Utf8ChunkDecoder errDecoder;
    process.readToEnd([&](Channel channel, const QByteArray &chunk) {
        const bool isOut = channel == Channel::standardOutput;
        if (const auto text = (isOut ? outDecoder : errDecoder).decode(chunk))
            (isOut ? output : errors) += trimmedOfBlanks(*text);
    });
    process.waitUntilExit();
    // Blanks and tabs alone were trimmed away and don't count as an error; a lone line break does.
    if (!errors.isEmpty())
        return std::unexpected(Error::make(0, errors));
    return output;
}

Result<QString> Shell::run2(const std::optional<QStringList> &args) const
{
    auto process = launched(*this, args);
    if (!process)
        return std::unexpected(std::move(process.error()));
    return outputAsString(**process);
}

Result<QString> Shell::run3(const std::optional<QStringList> &args) const
{
    auto process = launched(*this, args);
    if (!process)
        return std::unexpected(std::move(process.error()));
    QString output;
    // Kept as separate chunks, because the filter below drops whole chunks, along with any other
    // text in them.
    QStringList errors;
    Utf8ChunkDecoder outDecoder;
    Utf8ChunkDecoder errDecoder;
    (*process)->readToEnd([&](Channel channel, const QByteArray &chunk) {
        if (channel == Channel::standardOutput) {
            if (const auto text = outDecoder.decode(chunk))
                output += *text;
        } else if (const auto text = errDecoder.decode(chunk); text && !text->isEmpty()) {
            errors.append(*text);
        }
    });
    (*process)->waitUntilExit();
    errors.removeIf([](const QString &chunk) { return chunk.contains(QLatin1String("xcrun: error")); });
    // A missing status counts as 0. Exit status 1 with nothing left after the filter still returns
    // the output.
    if ((*process)->terminationStatus().value_or(0) != 0 && !errors.isEmpty())
        return std::unexpected(Error::make(0, errors.join(QStringLiteral("\n\n"))));
    return output;
}

} // namespace Vodoziriru::XR
