/*
 * Reads desktop entry files, finds them by id and starts the programs they describe. load() parses
 * one file; find() and all() call it for the folders of applicationDirs(), whose order decides
 * which of two files with one id wins. To launch, the Exec text is first split into words by
 * splitExec(), then expand() replaces the % codes word by word. Splitting comes first so that
 * blanks in a file name or title can't break an argument apart. commands() decides how many
 * processes the targets need, and launch() starts them in order.
 */
#include "Vodoziriru/System/DesktopEntry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>

namespace Vodoziriru {

namespace {

using namespace Qt::StringLiterals;

// The escapes of a string value: \s \n \t \r and \\.
QString unescapeValue(QStringView value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (value[i] != u'\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[++i].unicode()) {
        case 's':
            out += u' ';
            break;
        case 'n':
            out += u'\n';
            break;
        case 't':
            out += u'\t';
            break;
        case 'r':
            out += u'\r';
            break;
        case '\\':
            out += u'\\';
            break;
        // Unknown escapes keep their backslash, so an Exec's \" or \$ reaches splitExec() intact
        // and is resolved there.
        default:
            out += u'\\';
            out += value[i];
        }
    }
    return out;
}

QStringList splitList(const QString &value)
{
    QStringList items = value.split(u';', Qt::SkipEmptyParts);
    for (QString &item : items)
        item = item.trimmed();
    // Items that held only blanks are empty after trimming: "a/b; ;c/d;" gives "a/b" and "c/d".
    items.removeAll(QString());
    return items;
}

// The Exec line's arguments: separated by blanks, double quotes group, and
// inside quotes a backslash escapes ", `, $ and itself.
Result<QStringList> splitExec(const QString &exec)
{
    QStringList tokens;
    QString current;
    // Kept apart from the text gathered so far, so that a quoted "" counts as an empty argument
    // while a run of blanks adds nothing.
    bool inToken = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == u'"') {
                quoted = false;
            } else if (c == u'\\' && i + 1 < exec.size() && u"\"`$\\"_s.contains(exec[i + 1])) {
                current += exec[++i];
            } else {
                current += c;
            }
        } else if (c == u' ' || c == u'\t') {
            if (inToken)
                tokens += std::exchange(current, QString());
            inToken = false;
        } else {
            inToken = true;
            // Quotes may open in the middle of a word and don't end it: a"b c"d becomes the single
            // argument "ab cd".
            if (c == u'"')
                quoted = true;
            else
                current += c;
        }
    }
    if (quoted)
        return wtf(u"unterminated quote in Exec: "_s + exec);
    if (inToken)
        tokens += current;
    return tokens;
}

QString targetText(const QUrl &target, bool asFile)
{
    // The file codes get a plain path and the URL codes an encoded URL. A target that isn't local
    // has no path, so it is passed as a URL in both cases.
    return asFile && target.isLocalFile() ? target.toLocalFile() : target.toString(QUrl::FullyEncoded);
}

// The command line for the targets: the single codes take the first target,
// the list codes all of them.
Result<QStringList> expand(const DesktopEntry &entry, const QStringList &tokens, const QList<QUrl> &targets)
{
    QStringList args;
    // Records that some code stood for the targets, even if there were none, so that they aren't
    // appended a second time at the end.
    bool tookTarget = false;
    for (const QString &token : tokens) {
        // A file code that is a whole word disappears when there is no target, rather than leaving
        // an empty argument.
        if (token == u"%f" || token == u"%u") {
            tookTarget = true;
            if (!targets.isEmpty())
                args += targetText(targets.first(), token[1] == u'f');
            continue;
        }
        if (token == u"%F" || token == u"%U") {
            tookTarget = true;
            for (const QUrl &target : targets)
                args += targetText(target, token[1] == u'F');
            continue;
        }
        // This code yields two arguments, or none without an icon, so it is handled only as a
        // whole word.
        if (token == u"%i") {
            if (!entry.icon.isEmpty())
                args << u"--icon"_s << entry.icon;
            continue;
        }
        QString arg;
        // Codes inside a word join the text around them: "--file=%f" with the target /tmp/a b.txt
        // stays one argument, "--file=/tmp/a b.txt". A lone % at the end is kept.
        for (qsizetype i = 0; i < token.size(); ++i) {
            if (token[i] != u'%' || i + 1 == token.size()) {
                arg += token[i];
                continue;
            }
            switch (token[++i].unicode()) {
            case '%':
                arg += u'%';
                break;
            case 'c':
                arg += entry.name;
                break;
            case 'k':
                arg += entry.path;
                break;
            case 'f':
            case 'u':
                tookTarget = true;
                if (!targets.isEmpty())
                    arg += targetText(targets.first(), token[i] == u'f');
                break;
            default:
                break; // list codes inside a word and the deprecated codes expand to nothing
            }
        }
        // A word made only of codes that expanded to nothing is no argument; a quoted "" is.
        if (!arg.isEmpty() || token.isEmpty())
            args += arg;
    }
    // An Exec line without a file code still gets the file it is asked to open.
    if (!tookTarget) {
        for (const QUrl &target : targets)
            args += targetText(target, true);
    }
    // The first argument is the program to run, so a line that expands to nothing or starts with
    // an empty word is an error.
    if (args.isEmpty() || args.first().isEmpty())
        return wtf(u"no program in Exec of "_s + entry.id);
    return args;
}

} // namespace

// Gives nothing if the file can't be opened or has no main group. Missing keys leave the fields at
// their defaults, so whether the entry can be started is left to isLaunchable().
std::optional<DesktopEntry> DesktopEntry::load(const QString &path, const QString &id)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    DesktopEntry entry;
    entry.path = QFileInfo(path).absoluteFilePath();
    entry.id = id.isEmpty() ? QFileInfo(path).fileName() : id;
    bool inMainGroup = false;
    bool sawMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // Other groups, such as those for extra actions, repeat keys like Name and Exec; their
            // lines are skipped so they don't overwrite the main ones.
            inMainGroup = line == u"[Desktop Entry]"_s;
            sawMainGroup = sawMainGroup || inMainGroup;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inMainGroup || equals < 0)
            continue;
        // Translated keys such as Name[de] keep their suffix and match nothing below, so the
        // untranslated value is used. If a key is repeated, the last one counts.
        const QString key = line.left(equals).trimmed();
        const QString value = unescapeValue(QStringView(line).mid(equals + 1).trimmed());
        if (key == u"Type")
            entry.type = value;
        else if (key == u"Name")
            entry.name = value;
        else if (key == u"Exec")
            entry.exec = value;
        else if (key == u"TryExec")
            entry.tryExec = value;
        else if (key == u"Icon")
            entry.icon = value;
        else if (key == u"Path")
            entry.workingDirectory = value;
        else if (key == u"Terminal")
            entry.terminal = value == u"true";
        else if (key == u"MimeType")
            entry.mimeTypes = splitList(value);
        else if (key == u"Hidden")
            entry.hidden = value == u"true";
        else if (key == u"NoDisplay")
            entry.noDisplay = value == u"true";
    }
    if (!sawMainGroup)
        return std::nullopt;
    return entry;
}

// The user's own folder comes first and the system's follow in their listed order, which find()
// and all() treat as falling priority. An empty variable counts as unset.
QStringList DesktopEntry::applicationDirs()
{
    QStringList dirs;
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + u"/.local/share"_s;
    dirs += dataHome + u"/applications"_s;
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty())
        dataDirs = u"/usr/local/share:/usr/share"_s;
    for (const QString &dir : dataDirs.split(u':', Qt::SkipEmptyParts))
        dirs += dir + u"/applications"_s;
    // The first of equal folders is kept, so the priority doesn't change.
    dirs.removeDuplicates();
    return dirs;
}

std::optional<DesktopEntry> DesktopEntry::find(const QString &id)
{
    if (id.isEmpty() || id.contains(u'/') || !id.endsWith(u".desktop"_s))
        return std::nullopt;
    for (const QString &dir : applicationDirs()) {
        // An id a-b.desktop may live at a/b.desktop: try each '-' as a folder break.
        QString relative = id;
        // For a-b-c.desktop this tries a-b-c.desktop, a/b-c.desktop and a/b/c.desktop before going
        // on to the next folder.
        for (qsizetype from = 0;;) {
            // The first file that exists settles the search: if it can't be loaded the result is
            // nothing, and later folders aren't asked.
            if (QFileInfo::exists(dir + u'/' + relative))
                return load(dir + u'/' + relative, id);
            const qsizetype dash = relative.indexOf(u'-', from);
            if (dash < 0)
                break;
            relative[dash] = u'/';
            from = dash + 1;
        }
    }
    return std::nullopt;
}

QList<DesktopEntry> DesktopEntry::all()
{
    QList<DesktopEntry> entries;
    QSet<QString> seen;
    for (const QString &dir : applicationDirs()) {
        QDirIterator it(dir, { u"*.desktop"_s }, QDir::Files, QDirIterator::Subdirectories);
        QStringList paths;
        while (it.hasNext())
            paths += it.next();
        // The iterator promises no order; sorting makes the result the same on each run.
        paths.sort();
        for (const QString &path : std::as_const(paths)) {
            // The reverse of the lookup in find(): sub/app.desktop below the folder gets the id
            // sub-app.desktop.
            QString id = QDir(dir).relativeFilePath(path);
            id.replace(u'/', u'-');
            if (seen.contains(id))
                continue;
            // The id is noted before the file is judged, so a hidden or unusable entry in an
            // earlier folder also masks the one of the same id in a later folder.
            seen.insert(id);
            std::optional<DesktopEntry> entry = load(path, id);
            if (entry && entry->type == u"Application" && entry->isLaunchable())
                entries += *entry;
        }
    }
    return entries;
}

bool DesktopEntry::isLaunchable() const
{
    if (hidden || exec.isEmpty())
        return false;
    // TryExec names a program whose presence shows that the application is installed. An absolute
    // path is tested directly, a bare name is looked up in PATH.
    if (tryExec.isEmpty())
        return true;
    if (QDir::isAbsolutePath(tryExec))
        return QFileInfo(tryExec).isExecutable();
    return !QStandardPaths::findExecutable(tryExec).isEmpty();
}

Result<QStringList> DesktopEntry::arguments(const QUrl &target) const
{
    Result<QStringList> tokens = splitExec(exec);
    if (!tokens)
        return tokens;
    // An empty URL means no target; passed on as it is, it would become an empty argument.
    return expand(*this, *tokens, target.isEmpty() ? QList<QUrl>() : QList<QUrl> { target });
}

Result<QList<QStringList>> DesktopEntry::commands(const QList<QUrl> &targets) const
{
    Result<QStringList> tokens = splitExec(exec);
    if (!tokens)
        return std::unexpected(tokens.error());
    // Only a list code standing as its own word takes several targets at once.
    const bool takesList = tokens->contains(u"%F"_s) || tokens->contains(u"%U"_s);
    QList<QStringList> commands;
    // Three targets with "app %F" make one command with three files, while "app %f" makes three
    // commands with one each. Without targets there is still one command, which just starts the
    // program.
    if (takesList || targets.size() < 2) {
        Result<QStringList> args = expand(*this, *tokens, targets);
        if (!args)
            return std::unexpected(args.error());
        commands += *args;
        return commands;
    }
    for (const QUrl &target : targets) {
        Result<QStringList> args = expand(*this, *tokens, { target });
        if (!args)
            return std::unexpected(args.error());
        commands += *args;
    }
    return commands;
}

Result<void> DesktopEntry::launch(const QList<QUrl> &targets) const
{
    Result<QList<QStringList>> lines = commands(targets);
    if (!lines)
        return std::unexpected(lines.error());
    // The lines run in order and the first failure ends the loop; programs already started keep
    // running. Each line is a copy because it is changed below.
    for (QStringList line : std::as_const(*lines)) {
        if (terminal) {
            // Debian's name for the terminal emulator the system prefers; it takes -e.
            const QString emulator = QStandardPaths::findExecutable(u"x-terminal-emulator"_s);
            if (emulator.isEmpty())
                return wtf(u"no terminal emulator to run "_s + id);
            // The emulator becomes the program and the original command its arguments, so the
            // checks below then apply to the emulator.
            line = QStringList { emulator, u"-e"_s } + line;
        }
        const QString program = line.takeFirst();
        const QString resolved
            = QDir::isAbsolutePath(program) ? program : QStandardPaths::findExecutable(program);
        // An absolute path hasn't been checked up to here, so this test covers both ways of
        // finding the program.
        if (resolved.isEmpty() || !QFileInfo(resolved).isExecutable())
            return wtf(u"no program "_s + program + u" to run "_s + id);
        QProcess process;
        process.setProgram(resolved);
        process.setArguments(line);
        // A folder that doesn't exist is ignored, and the program then inherits the current one.
        if (!workingDirectory.isEmpty() && QFileInfo(workingDirectory).isDir())
            process.setWorkingDirectory(workingDirectory);
        // Detached, the program outlives both this object and the caller. Success means only that
        // it was started, not how it ends.
        if (!process.startDetached())
            return wtf(u"can't start "_s + resolved + u": "_s + process.errorString());
    }
    return {};
}

} // namespace Vodoziriru
