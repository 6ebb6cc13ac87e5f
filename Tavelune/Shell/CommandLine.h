#pragma once

#include <QStringList>

#include <optional>

namespace Tavelune {

// The program's command line: --help and --version print on standard output
// and end the program with status 0; an option it does not know, or a word
// that is no option, is named on standard error and ends it with status 2.
// Without arguments (the toolkit's own aside) the program starts.
class CommandLine final
{
public:
    // Whether the toolkit's own options (-platform, -session...) may still be
    // among the arguments. They are taken out by the application object; until
    // then an option the program does not know is left for the second look,
    // and only --help and --version are answered, which need no display, and
    // a word given without any option, which cannot be a toolkit option's value.
    enum class ToolkitOptions { mayRemain, removed };

    // The status to end with at once, or nullopt when the program starts.
    static std::optional<int> answer(const QStringList &arguments, ToolkitOptions toolkit);
    // What --help prints.
    static QString usage();
};

} // namespace Tavelune
