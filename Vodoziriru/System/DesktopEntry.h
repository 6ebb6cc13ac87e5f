#pragma once

#include "Vodoziriru/Extensions/Error.h"

#include <QString>
#include <QStringList>
#include <QList>
#include <QUrl>

#include <optional>

namespace Vodoziriru {

// One application's desktop entry (the [Desktop Entry] group of a .desktop
// file), with the lookup of installed entries by id along the XDG data folders.
struct DesktopEntry
{
    QString id; // "org.example.Viewer.desktop"; entries in subfolders join with '-'
    QString path;
    QString type;
    QString name;
    QString exec;
    QString tryExec;
    QString icon;
    QString workingDirectory; // the Path key
    QStringList mimeTypes;
    bool hidden = false;
    bool noDisplay = false;
    bool terminal = false;

    // Absent when the file cannot be read or has no [Desktop Entry] group.
    static std::optional<DesktopEntry> load(const QString &path, const QString &id = {});
    // XDG_DATA_HOME/applications, then XDG_DATA_DIRS' applications folders.
    static QStringList applicationDirs();
    // The first entry of that id along applicationDirs().
    static std::optional<DesktopEntry> find(const QString &id);
    // Every visible application entry, first of each id only, in folder order.
    static QList<DesktopEntry> all();

    // An application that can be started: not hidden, and its TryExec program exists.
    bool isLaunchable() const;
    // The program and its arguments for opening the target, from the Exec field
    // codes; never meant for a shell. Fails for an Exec line that does not parse.
    Result<QStringList> arguments(const QUrl &target) const;
    // The command lines that open the targets: one for all of them when Exec
    // takes a list (%F, %U), else one per target. Fails as arguments() does.
    Result<QList<QStringList>> commands(const QList<QUrl> &targets) const;
    // Starts the commands detached, without a shell, in a terminal for an
    // entry that asks for one. Fails when a program cannot be started; the
    // commands before it have started.
    Result<void> launch(const QList<QUrl> &targets) const;
};

} // namespace Vodoziriru
