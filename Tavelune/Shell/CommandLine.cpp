#include "Tavelune/Shell/CommandLine.h"

#include "Vodoziriru/System/Bundle.h"

#include <QCommandLineParser>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace Tavelune {

QString CommandLine::usage()
{
    return QStringLiteral("Usage: tavelune [options]\n"
                          "Focus and break countdowns in a small floating window.\n"
                          "\n"
                          "Options:\n"
                          "  -h, --help     Print this help and end.\n"
                          "  -v, --version  Print the version and end.\n"
                          "\n"
                          "Without options it shows the timer, or brings forward the one already running.\n");
}

std::optional<int> CommandLine::answer(const QStringList &arguments, ToolkitOptions toolkit)
{
    const QCommandLineOption helpOption(QStringList { QStringLiteral("h"), QStringLiteral("help") });
    const QCommandLineOption versionOption(QStringList { QStringLiteral("v"), QStringLiteral("version") });
    QCommandLineParser parser;
    parser.addOptions({ helpOption, versionOption });
    const bool parsed = parser.parse(arguments);
    if (parsed && parser.isSet(helpOption)) {
        QTextStream(stdout) << usage() << Qt::flush;
        return 0;
    }
    if (parsed && parser.isSet(versionOption)) {
        const Vodoziriru::Bundle &bundle = Vodoziriru::Bundle::main();
        QTextStream(stdout) << bundle.appName() << ' ' << bundle.appVersionLong() << Qt::endl;
        return 0;
    }
    // Among words alone no toolkit option or value can hide: a stray word is
    // refused at once, with or without a display.
    const bool optionGiven = std::any_of(
        arguments.cbegin() + 1, arguments.cend(), [](const QString &a) { return a.startsWith(u'-'); });
    if (toolkit == ToolkitOptions::mayRemain && optionGiven)
        return std::nullopt;
    // The program takes no words: a stray one is refused as an unknown option
    // is, rather than left unread while the timer starts.
    QString error;
    if (!parsed)
        error = parser.errorText();
    else if (!parser.positionalArguments().isEmpty())
        error = QStringLiteral("Unknown option '%1'.").arg(parser.positionalArguments().constFirst());
    if (error.isEmpty())
        return std::nullopt;
    QTextStream(stderr) << "tavelune: " << error << "\nTry 'tavelune --help' for the options." << Qt::endl;
    return 2;
}

} // namespace Tavelune
