#pragma once

#include "Platform/AtomicFile.h"

#include <QString>

#include <expected>
#include <optional>

namespace Platform {

// Starting the program when the user logs in, through an autostart entry in
// the user's XDG autostart folder. The entry runs the program's own path,
// quoted as desktop entries want it. The program starts at login when the
// entry is there and not hidden. Failures are written to the diagnostic log
// and returned; isEnabled() always reads the file, so callers show the real
// state. Main thread.
class LaunchAtLogin final
{
public:
    // `entryPath` empty: "<XDG config home>/autostart/org.tavelune.Tavelune.desktop";
    // `programPath` empty: the running executable.
    explicit LaunchAtLogin(QString entryPath = {}, QString programPath = {});

    const QString &entryPath() const { return m_entryPath; }
    bool isEnabled() const;
    // Writes the entry (atomically) or removes it.
    std::expected<void, AtomicFile::Error> setEnabled(bool enabled);

    // The program path as one argument of an Exec line, or nothing for a path
    // that no Exec line can carry (control characters).
    static std::optional<QString> quotedExecArgument(const QString &path);

private:
    QString m_entryPath;
    QString m_programPath;
};

} // namespace Platform
