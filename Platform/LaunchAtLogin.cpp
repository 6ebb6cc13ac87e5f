/*
 * Switches login start on and off by writing or removing one desktop entry, and reads the state
 * back from that same file. setEnabled() quotes the program path, makes the folder and then writes
 * the entry, returning at the first step that fails. No enabled flag is kept in memory, so an
 * entry changed by other means shows up in the next isEnabled().
 */
#include "Platform/LaunchAtLogin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <cerrno>

namespace Platform {

namespace {

Q_LOGGING_CATEGORY(lcAutostart, "tavelune.autostart")

QString defaultEntryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/autostart/org.tavelune.Tavelune.desktop");
}

// The code is chosen by the caller and not taken from errno, so the error names the step that
// failed rather than the system's exact reason.
std::expected<void, AtomicFile::Error> failed(int code, const QString &path, const char *what)
{
    const AtomicFile::Error error { code, path };
    qCWarning(lcAutostart) << what << error.description();
    return std::unexpected(error);
}

} // namespace

LaunchAtLogin::LaunchAtLogin(QString entryPath, QString programPath)
    : m_entryPath(entryPath.isEmpty() ? defaultEntryPath() : std::move(entryPath))
    , m_programPath(programPath.isEmpty() ? QCoreApplication::applicationFilePath() : std::move(programPath))
{ }

// For example, a$b becomes "a\\$b" with two backslashes, a single backslash becomes four, and 50%
// becomes 50%%.
std::optional<QString> LaunchAtLogin::quotedExecArgument(const QString &path)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : path) {
        // A line break would end the Exec line and let the rest of the path be read as further
        // entry lines.
        if (c.category() == QChar::Other_Control)
            return std::nullopt;
        // Inside the quotes ", `, $ and \ take a backslash; the value's own
        // escaping then doubles every backslash; % is written %%.
        if (c == u'"' || c == u'`' || c == u'$')
            quoted += QStringLiteral("\\\\");
        else if (c == u'\\')
            quoted += QStringLiteral("\\\\\\");
        else if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    return quoted + u'"';
}

bool LaunchAtLogin::isEnabled() const
{
    QFile file(m_entryPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    bool inMainGroup = false;
    bool hidden = false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        // Keys count only inside the main group, so a Hidden line in another group is ignored. The
        // test for '=' after the name accepts "Hidden = true" but not a longer key such as
        // "HiddenX=true". If the key is repeated, the last one decides.
        if (line.startsWith('['))
            inMainGroup = line == "[Desktop Entry]";
        else if (inMainGroup && line.startsWith("Hidden") && line.mid(6).trimmed().startsWith('='))
            hidden = line.mid(line.indexOf('=') + 1).trimmed() == "true";
    }
    return !hidden;
}

std::expected<void, AtomicFile::Error> LaunchAtLogin::setEnabled(bool enabled)
{
    if (!enabled) {
        QFile file(m_entryPath);
        // An entry that is already gone counts as success, so disabling twice is harmless.
        if (file.exists() && !file.remove())
            return failed(EACCES, m_entryPath, "cannot remove the autostart entry");
        return {};
    }
    // Quoting comes first, so a refused path leaves the disk untouched.
    const std::optional<QString> exec = quotedExecArgument(m_programPath);
    if (!exec)
        return failed(EINVAL, m_programPath, "the program path cannot start at login");
    const QString folder = QFileInfo(m_entryPath).absolutePath();
    if (!QDir().mkpath(folder))
        return failed(EACCES, folder, "cannot make the autostart folder");
    // The text has no Hidden line, so an entry written here reads back as enabled. The path goes
    // in through a single arg() call, which does not scan the inserted text for place markers, so
    // percent signs in it survive.
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Tavelune\n"
                                         "Comment=Pomodoro Timer for Work and Study\n"
                                         "Icon=org.tavelune.Tavelune\n"
                                         "Exec=%1\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(*exec);
    if (auto written = AtomicFile::write(m_entryPath, entry.toUtf8()); !written) {
        qCWarning(lcAutostart) << "cannot write the autostart entry" << written.error().description();
        return written;
    }
    return {};
}

} // namespace Platform
