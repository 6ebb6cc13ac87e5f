#pragma once

#include "Platform/Process.h"
#include "Vodoziriru/Extensions/Error.h"

#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

namespace Vodoziriru::XR {

// Runs an external program in a working directory and hands back what it
// wrote. The program is a path and its arguments a list: nothing goes through
// a shell. run2() and run3() block until the program has ended and both of its
// output streams are read to their end; they differ in what counts as failure.
struct Shell
{
    QString cmd;
    QUrl workDir;

    // Starts the program with both streams on pipes and, when asked, waits for
    // it to end; its output stays for outputAsString(). The failure says why it
    // could not be started.
    Result<std::shared_ptr<Platform::Process>> run(
        const std::optional<QStringList> &args, bool waitUntilExit) const;

    // Fails with the error text whenever the program wrote anything on standard
    // error, whatever its exit status. Each chunk read is trimmed of blanks and
    // tabs at both ends.
    Result<QString> run2(const std::optional<QStringList> &args) const;

    // Fails only when the exit status is not 0 and standard error holds text
    // other than "xcrun: error" chunks; the message is those chunks joined by
    // blank lines.
    Result<QString> run3(const std::optional<QStringList> &args) const;
};

// The output of a process started elsewhere, read to the end of both streams
// with the rules of run2().
Result<QString> outputAsString(Platform::Process &process);

} // namespace Vodoziriru::XR
