#pragma once

#include "Tavelune/Stats/StatsFile.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

namespace Tavelune {

// The plain-text report of the running program that a support mail may carry:
// versions and computer, timer, LoFi, sounds, sync, statistics, CPU and memory
// and the newest event-log lines, with home folders written as "~". Built on
// demand on the main thread; never stored.
namespace DiagnosticReport {

// Everything the report prints, gathered from the program by build().
struct Facts
{
    QDateTime generated;
    QString appVersion, appBuild, osVersion, architecture, computerModel;
    qint64 memoryGiB = 0;
    bool launchAtLogin = false;
    QString appState, mode; // "idle"..., "focus" or "break"
    int minutesLeft = 0, secondsLeft = 0, workMinutes = 0, breakMinutes = 0;
    QString windowMode;
    bool restoreTimerAfterQuit = false, runningSnapshotExists = false, sleepPrevented = false;
    int soundEnd = 0;
    double soundEndVolume = 0;
    bool lofiPlaying = false, lofiSounding = false, lofiActivated = false, lofiMuted = false;
    int trackIndex = 0, trackCount = 0;
    std::optional<int> lastPlaybackErrorCode;
    int activeTiles = 0;
    bool anySoundPlaying = false;
    QString syncLine;
    QStringList statsLines, perfLines, events;
};

QString build();
Facts gather();
// The report of the facts, before anonymising.
QString format(const Facts &facts);

struct StatsInput
{
    const StatsFile &file;
    qint64 droppedAtLoad = 0;
    bool lastWriteSucceeded = true;
    QString storeDir;
    QStringList backups; // newest first
    QDateTime now;
};
QStringList statsSection(const StatsInput &input);

// "12s ago", "3m ago", "5h ago", "2d ago"; the future counts as "0s ago".
QString ago(const QDateTime &since, const QDateTime &now);
// The age of a file by its modification time; none when it cannot be read.
std::optional<QString> fileAge(const QString &path, const QDateTime &now);

// Writes home folders as "~": the user's own home (unless it is "/" or empty),
// then any /home/<name> or /Users/<name> followed by "/", white space or the end.
QString anonymised(QString text, const QString &home);

// The computer's model name from "<sysRoot>/class/dmi/id/product_name", empty
// when unreadable. No serial number or machine id is read.
QString computerModel(const QString &sysRoot = QStringLiteral("/sys"));
// The installed memory in whole GiB; 0 when unknown.
qint64 physicalMemoryGiB();
// "model, N GB", each part left out when unknown (empty model, 0 GiB); empty when both are.
QString computerText(const QString &model, qint64 memoryGiB);
// "Tavelune <version> (<build>)".
QString appVersionString();

} // namespace DiagnosticReport
} // namespace Tavelune
