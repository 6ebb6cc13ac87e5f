/*
 * Collects the state of the running program into one plain struct, lays it out as text and then
 * masks home folders in that text. build() runs the three steps in order: gather() reads the
 * program's shared objects and the system, format() turns the resulting Facts into lines without
 * asking the program anything, and anonymised() goes over the joined result. The small helpers
 * take their inputs as arguments, so each can be run without the program's shared objects. The
 * stats lines are made while gathering and reach format() as finished strings, as do the sync, CPU
 * and event lines.
 */
#include "Tavelune/WhatsNew/DiagnosticReport.h"

#include "Tavelune/MainWindow/MainWindowModeController.h"
#include "Tavelune/Shell/AppDelegate.h"
#include "Tavelune/Sound/MurmelSliderPanelViewModel.h"
#include "Tavelune/Stats/Stats.h"
#include "Tavelune/Stats/StatsCalendar.h"
#include "Tavelune/Stats/StatsStore.h"
#include "Tavelune/Timer/ConfigFile.h"
#include "Tavelune/Timer/MainViewModel.h"
#include "Tavelune/Timer/Ports/MurmelPlayer.h"
#include "Tavelune/Timer/SleepPreventer.h"
#include "Tavelune/WhatsNew/DiagLog.h"
#include "Tavelune/WhatsNew/ProcessPerfSampler.h"
#include "Tavelune/WhatsNew/SyncReportSource.h"

#include "LoFiPlayerKit/LoFiTransport.h"
#include "Platform/LaunchAtLogin.h"
#include "Vodoziriru/System/Bundle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTimeZone>
#include <QWidget>

#include <unistd.h>

namespace Tavelune::DiagnosticReport {
namespace {

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString windowModeName(MainWindowMode mode)
{
    // The normal mode leaves the switch and shares the last return with values outside the
    // enumeration. As there is no default branch, a compiler can warn when a new mode is left out
    // here.
    switch (mode) {
    case MainWindowMode::pinned:
        return QStringLiteral("pinned");
    case MainWindowMode::alarm:
        return QStringLiteral("alarm");
    case MainWindowMode::normal:
        break;
    }
    return QStringLiteral("normal");
}

} // namespace

QString ago(const QDateTime &since, const QDateTime &now)
{
    // secsTo() is negative when since lies after now, for instance once the clock was set back,
    // and gives 0 for an invalid date; the clamp makes both read "0s ago".
    const qint64 s = std::max<qint64>(since.secsTo(now), 0);
    // Each branch divides with whole numbers and so rounds down: 125 s gives 125 / 60 = "2m ago",
    // 7199 s gives "1h ago" and 86400 s is the first value shown in days.
    if (s < 60)
        return QStringLiteral("%1s ago").arg(s);
    if (s < 3600)
        return QStringLiteral("%1m ago").arg(s / 60);
    if (s < 86400)
        return QStringLiteral("%1h ago").arg(s / 3600);
    return QStringLiteral("%1d ago").arg(s / 86400);
}

std::optional<QString> fileAge(const QString &path, const QDateTime &now)
{
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    const QDateTime modified = info.lastModified();
    if (!modified.isValid())
        return std::nullopt;
    return ago(modified, now);
}

// Builds four lines. Whatever cannot be found is shown as "?" or left out, so a missing store
// never fails the report.
QStringList statsSection(const StatsInput &input)
{
    const StatsFile &file = input.file;
    const auto planless = std::count_if(
        file.sessions.begin(), file.sessions.end(), [](const TimerSession &s) { return !s.projectId; });
    // The result is tested before use: the deduped count is printed only when dedupeProjects()
    // hands back a list, otherwise the project count stands alone.
    const auto deduped = StatsFile::dedupeProjects(file.projects);
    const QFileInfo sessionsFile(QDir(input.storeDir).filePath(QStringLiteral("sessions.json")));
    // The size is rounded down to whole units of 1024 bytes, so a file of 1000 bytes reads "0 KB",
    // while a file that does not exist reads "?".
    const QString size = sessionsFile.exists() ? QStringLiteral("%1 KB").arg(sessionsFile.size() / 1024)
                                               : QStringLiteral("?");
    QString newest;
    // Relies on the list being sorted newest first, since only its first entry is looked at. With
    // no backup, or one whose age cannot be read, newest stays empty and the line ends after the
    // count.
    if (!input.backups.isEmpty())
        if (const auto age = fileAge(input.backups.first(), input.now))
            newest = QStringLiteral(" newest=") + *age;
    // Both zones are printed so that a reader can spot a day calendar that differs from the
    // system's zone, which would shift where one day ends and the next begins.
    const QString dayZone = QString::fromUtf8(StatsCalendar::dayCalendar().timeZone().id());
    const QString systemZone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    return {
        QStringLiteral("schemaVersion=%1 (current 1) droppedAtLoad=%2 lastWriteSucceeded=%3")
            .arg(file.schemaVersion)
            .arg(input.droppedAtLoad)
            .arg(boolText(input.lastWriteSucceeded)),
        QStringLiteral("sessions=%1 projects=%2%3 planless=%4")
            .arg(file.sessions.size())
            .arg(file.projects.size())
            .arg(deduped ? QStringLiteral(" (deduped %1)").arg(deduped->size()) : QString())
            .arg(planless),
        QStringLiteral("sessions.json=%1 backups=%2%3").arg(size).arg(input.backups.size()).arg(newest),
        QStringLiteral("dayCalendar=gregorian tz=%1 (system: gregorian tz=%2)").arg(dayZone, systemZone),
    };
}

QString anonymised(QString text, const QString &home)
{
    // A lookahead, so the separator after the name is tested but kept in the text. It stops a home
    // of /data/u1 from matching the start of /data/u10, and turns /data/u1/x into ~/x.
    static const QString boundary = QStringLiteral("(?=/|\\s|$)");
    // The user's own home goes first because it may lie outside /home or have a space in its name,
    // which the general pattern below would cut short. Escaping keeps dots and the like in the
    // path literal. An empty home would match at every separator.
    if (!home.isEmpty() && home != u"/")
        text.replace(QRegularExpression(QRegularExpression::escape(home) + boundary), QStringLiteral("~"));
    static const QRegularExpression others(QStringLiteral("/(?:home|Users)/[^/\\s]+") + boundary);
    text.replace(others, QStringLiteral("~"));
    return text;
}

QString computerModel(const QString &sysRoot)
{
    // The root is a parameter so that another folder can stand in for the system one. The read is
    // capped at 256 bytes, and trimming removes the line break that ends the value.
    QFile file(sysRoot + QStringLiteral("/class/dmi/id/product_name"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.read(256)).trimmed();
}

QString computerText(const QString &model, qint64 memoryGiB)
{
    QStringList parts;
    if (!model.isEmpty())
        parts << model;
    // Zero is what physicalMemoryGiB() returns for an unknown size, so it drops out here. A model
    // "X1" with 15 gives "X1, 15 GB", and without a model just "15 GB".
    if (memoryGiB > 0)
        parts << QStringLiteral("%1 GB").arg(memoryGiB);
    return parts.join(QStringLiteral(", "));
}

qint64 physicalMemoryGiB()
{
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf() returns -1 when it cannot tell, and multiplying that would give a nonsensical
    // size.
    if (pages <= 0 || pageSize <= 0)
        return 0;
    // Widening before the product avoids overflow where long has 32 bits. The shift divides by
    // 2^30 and rounds down: 4,000,000 pages of 4096 bytes are about 15.26 GiB and give 15.
    return (qint64(pages) * qint64(pageSize)) >> 30;
}

QString appVersionString()
{
    const auto &bundle = Vodoziriru::Bundle::main();
    return QStringLiteral("Tavelune %1 (%2)").arg(bundle.appVersionLong(), bundle.appBuild());
}

// Works from the facts alone, so equal facts give equal text. Paths are still written in full
// here; a caller that skips build() has to mask them itself.
QString format(const Facts &f)
{
    QStringList lines {
        QStringLiteral("=== Tavelune Diagnostic Report ==="),
        QStringLiteral("Generated: ") + f.generated.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
            + QStringLiteral(" +0000"),
        QStringLiteral("App: Tavelune %1 (build %2)").arg(f.appVersion, f.appBuild),
        QStringLiteral("OS: %1 (%2)").arg(f.osVersion, f.architecture),
    };
    if (const QString computer = computerText(f.computerModel, f.memoryGiB); !computer.isEmpty())
        lines << QStringLiteral("Computer: ") + computer;
    // In the chains below, each arg() call fills the lowest markers still left, so the order of
    // the calls must follow the numbers in the text.
    lines << QStringList {
        QStringLiteral("Launch at login: ") + boolText(f.launchAtLogin),
        QString(),
        QStringLiteral("--- Timer / restore / alarm ---"),
        QStringLiteral("state=%1 mode=%2 timeLeft=%3m%4s durations: work=%5m break=%6m")
            .arg(f.appState, f.mode)
            .arg(f.minutesLeft)
            .arg(f.secondsLeft)
            .arg(f.workMinutes)
            .arg(f.breakMinutes),
        QStringLiteral("Window mode: ") + f.windowMode,
        QStringLiteral(
            "restoreTimerAfterQuit=%1 runningSnapshotExists=%2 soundEnd=%3 volume=%4 sleepPrevented=%5")
            .arg(boolText(f.restoreTimerAfterQuit), boolText(f.runningSnapshotExists))
            .arg(f.soundEnd)
            .arg(QString::asprintf("%.2f", f.soundEndVolume), boolText(f.sleepPrevented)),
        QString(),
        QStringLiteral("--- LoFi ---"),
        QStringLiteral("playing=%1 sounding=%2 webviewActivated=%3 muted=%4 track=%5/%6 lastErrorCode=%7")
            .arg(boolText(f.lofiPlaying), boolText(f.lofiSounding), boolText(f.lofiActivated),
                boolText(f.lofiMuted))
            .arg(f.trackIndex + 1)
            .arg(f.trackCount)
            .arg(
                f.lastPlaybackErrorCode ? QString::number(*f.lastPlaybackErrorCode) : QStringLiteral("none")),
    };
    if (f.lofiActivated)
        lines << QStringLiteral(
            "(LoFi runs in a separate web engine process — its own memory/CPU are not in the "
            "numbers below)");
    lines << QString() << QStringLiteral("--- Sounds ---")
          << QStringLiteral("activeTiles=%1 anySoundPlaying=%2")
                 .arg(f.activeTiles)
                 .arg(boolText(f.anySoundPlaying))
          << QString() << QStringLiteral("--- Sync ---") << f.syncLine << QString()
          << QStringLiteral("--- Stats ---") << f.statsLines << QString()
          << QStringLiteral("--- CPU / memory ---") << f.perfLines << QString()
          << QStringLiteral("--- Recent events (last 30) ---");
    if (f.events.isEmpty())
        lines << QStringLiteral("(none recorded)");
    else
        lines << f.events;
    lines << QStringLiteral("=== end ===");
    return lines.join(u'\n');
}

// Takes one reading of each source, using shared objects that belong to the main thread's
// interface.
Facts gather()
{
    Facts f;
    // This moment also serves as "now" for the backup age in the stats lines, so that age and the
    // report's heading agree.
    f.generated = QDateTime::currentDateTimeUtc();
    const auto &bundle = Vodoziriru::Bundle::main();
    f.appVersion = bundle.appVersionLong();
    f.appBuild = bundle.appBuild();
    f.osVersion = QSysInfo::prettyProductName();
    f.architecture = QSysInfo::buildCpuArchitecture();
    f.computerModel = computerModel();
    f.memoryGiB = physicalMemoryGiB();
    f.launchAtLogin = Platform::LaunchAtLogin().isEnabled();

    MainViewModel &model = MainViewModel::shared();
    f.appState = appStateName(model.appState());
    f.mode = model.breakModeEnabled() ? QStringLiteral("break") : QStringLiteral("focus");
    // The timer's minutes and seconds are optional; without a value the report shows zero.
    f.minutesLeft = model.cdTimer().mainMin().value_or(0);
    f.secondsLeft = model.cdTimer().mainSec().value_or(0);
    // A copy, so the settings below all come from the same state of the configuration.
    const ConfigFile config = ConfigFile::document()->content();
    f.workMinutes = config.timerDurationWork;
    f.breakMinutes = config.timerDurationBreak;
    f.restoreTimerAfterQuit = config.restoreTimerAfterQuit;
    f.soundEnd = int(config.soundEnd);
    f.soundEndVolume = config.soundEndVolume;
    // Kept in a variable so the printed mode and the alarm flag given to the sampler further down
    // come from the same reading.
    const MainWindowMode windowMode = MainWindowModeController::shared().mode();
    f.windowMode = windowModeName(windowMode);
    const Stats &stats = Stats::shared();
    f.runningSnapshotExists = stats.running().has_value();
    f.sleepPrevented = SleepPreventer::shared().activity().has_value();

    auto &lofi = model.lofiTransport();
    f.lofiPlaying = lofi.isPlaying();
    f.lofiSounding = lofi.isSounding();
    f.lofiActivated = lofi.isActivated();
    f.lofiMuted = lofi.isMuted();
    f.trackIndex = lofi.currentTrackIndex();
    f.trackCount = lofi.trackCount();
    f.lastPlaybackErrorCode = lofi.lastPlaybackErrorCode();

    const auto items = MurmelSliderPanelViewModel::shared().items();
    f.activeTiles
        = int(std::count_if(items.begin(), items.end(), [](const MurmelCnfg &c) { return !c.disabled; }));
    f.anySoundPlaying = MurmelPlayer::shared().isPlaying();
    f.syncLine = SyncReportSource::shared().reportLine();

    const StatsStore &store = stats.store();
    // StatsInput only refers to the stats file and does not own it, so it is made for this call
    // and not kept. Its fields are filled by position and must follow the order in the struct.
    f.statsLines = statsSection({ stats.file(), store.droppedRecordsAtLoad(),
        store.lastDatabaseWriteSucceeded(), store.dir(), store.listBackups(), f.generated });

    // Stays false without a delegate or a main window. A window that counts as visible may still
    // have no visible region, so both tests must hold.
    bool windowVisible = false;
    if (AppDelegate *delegate = AppDelegate::shared())
        if (QWidget *window = delegate->mainWnd())
            windowVisible = window->isVisible() && !window->visibleRegion().isEmpty();
    f.perfLines = ProcessPerfSampler::shared().reportLines(windowVisible, f.lofiPlaying && f.lofiSounding,
        f.anySoundPlaying, windowMode == MainWindowMode::alarm);
    // The number is repeated in the heading that format() prints above these lines; change both
    // together.
    f.events = DiagLog::shared().last(30);
    return f;
}

QString build()
{
    // Masking comes last, over the whole text, so paths inside the sync, stats and event lines are
    // covered too.
    return anonymised(format(gather()), QDir::homePath());
}

} // namespace Tavelune::DiagnosticReport
