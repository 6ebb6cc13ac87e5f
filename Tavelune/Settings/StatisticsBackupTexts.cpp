/*
 * Computes the figures for the import confirmation and composes the messages around them. The
 * preview works on a merged copy and a restore plan, leaving both inputs unchanged. Messages are
 * built from localized pieces, with zero figures mostly left out; extra lines are placed by
 * searching for the first blank line in the text so far, so the layout depends on where the
 * translated strings have their breaks.
 */
#include "Tavelune/Settings/StatisticsBackupTexts.h"

#include "Tavelune/Timer/ClockFormat.h"

#include "MoreUI/Localization/Localized.h"

#include "Vodoziriru/Extensions/String+Path.h"

#include <QHash>

namespace Tavelune::StatisticsBackupTexts {

namespace {

// Every argument goes in as text, numbers in their plain decimal form.
QString text(const QString &key, const QStringList &arguments)
{
    QList<MoreUI::FormatArgument> params;
    for (const QString &argument : arguments)
        params.append(MoreUI::FormatArgument(argument));
    return MoreUI::localized(key, std::nullopt, params);
}

QString number(qint64 value)
{
    return QString::number(value);
}

QHash<QUuid, TimerSession> byId(const QList<TimerSession> &sessions)
{
    QHash<QUuid, TimerSession> index;
    index.reserve(sessions.size());
    // Inserting an identifier that is already present replaces the earlier session.
    for (const TimerSession &session : sessions)
        index.insert(session.id, session);
    return index;
}

const QString paragraph = QStringLiteral("\n\n");

} // namespace

ImportPreview preview(const StatsFile &live, const StatsFile &imported, qint64 skipped, const QDateTime &now,
    const QString &fileName)
{
    ImportPreview p;
    p.sessions = imported.sessions.size();
    p.projects = imported.projects.size();
    p.skipped = skipped;
    p.fileName = fileName;
    const QHash<QUuid, TimerSession> before = byId(live.sessions);
    const QHash<QUuid, TimerSession> after = byId(live.merged(imported).sessions);
    // Walks the live sessions only, so sessions new from the import are not counted. With A, B and
    // C live and a merge that holds A unchanged, B altered and a new D, this gives one update and
    // one removal.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const auto merged = after.constFind(it.key());
        if (merged == after.cend())
            ++p.willRemove;
        else if (!(*merged == it.value()))
            ++p.willUpdate;
    }
    // Planned against the live database, not the merged one, because restore is an alternative to
    // the merge and not a step after it.
    const StatsFile::RestorePlan plan = live.makeRestorePlan(imported, now);
    p.restoreProjects = plan.resurrectedProjects;
    p.restoreSessions = plan.resurrectedSessions;
    p.relinkSessions = plan.relinkedSessions;
    return p;
}

QString confirmMessage(const ImportPreview &p)
{
    QString message = text(QStringLiteral("stats_import_confirm_message"),
        { number(p.sessions), number(p.projects), p.fileName });
    if (p.willUpdate != 0)
        message
            += paragraph + text(QStringLiteral("stats_import_confirm_will_update"), { number(p.willUpdate) });
    if (p.willRemove != 0)
        message
            += paragraph + text(QStringLiteral("stats_import_confirm_will_remove"), { number(p.willRemove) });
    if (p.skipped > 0)
        message += paragraph + text(QStringLiteral("stats_import_confirm_skipped"), { number(p.skipped) });

    QStringList lines;
    if (p.restoreProjects + p.restoreSessions > 0)
        lines << text(QStringLiteral("stats_import_confirm_deleted_since"),
            { number(p.restoreProjects), number(p.restoreSessions) });
    if (p.relinkSessions > 0)
        lines << text(QStringLiteral("stats_import_confirm_will_relink"), { number(p.relinkSessions) });
    if (lines.isEmpty())
        return message;
    const QString block = lines.join(u'\n');
    // Puts the restore lines right after the first paragraph: "M", blank line, "U" becomes "M",
    // blank line, lines, blank line, "U". With no blank line in the text they go at the end.
    const qsizetype at = message.indexOf(paragraph);
    if (at >= 0)
        message.replace(at, paragraph.size(), paragraph + block + paragraph);
    else
        message += paragraph + block;
    return message;
}

QString restoreDetails(const StatsRestoreSummary &summary)
{
    QString details;
    // One non-zero figure is enough to show the line, and the other then appears as 0.
    if (summary.resurrectedProjects > 0 || summary.resurrectedSessions > 0)
        details = text(QStringLiteral("stats_import_done_restored"),
            { number(summary.resurrectedProjects), number(summary.resurrectedSessions) });
    if (summary.relinkedSessions > 0) {
        if (!details.isEmpty())
            details += u'\n';
        details += text(QStringLiteral("stats_import_done_relinked"), { number(summary.relinkedSessions) });
    }
    return details;
}

QString doneMessage(
    qint64 sessionsAdded, qint64 projectsAdded, const std::optional<SafetyCopy> &copy, const QString &details)
{
    // The two wordings take different arguments: four with a safety copy, two without, so each
    // string's placeholders must match its own list.
    QString message = copy
        ? text(QStringLiteral("stats_import_done_message"),
            { number(sessionsAdded), number(projectsAdded),
                ClockFormat::dateTimeText(copy->takenAt),
                Vodoziriru::wrappingPath(Vodoziriru::abbreviatingHomeWithTilde(copy->folder)) })
        : text(QStringLiteral("stats_import_done_message_no_backup"),
            { number(sessionsAdded), number(projectsAdded) });
    if (details.isEmpty())
        return message;
    // Unlike the confirmation's restore lines, the details join the first paragraph after a single
    // line break: "Done", blank line, "Copy" becomes "Done", details, blank line, "Copy".
    const qsizetype at = message.indexOf(paragraph);
    if (at >= 0)
        message.replace(at, paragraph.size(), u'\n' + details + paragraph);
    else
        message += u'\n' + details;
    return message;
}

// The prefix tells the two kinds of import apart. For a merge, 2500 ms after the epoch gives
// "sessions-before-import-2"; the caller adds no file extension.
QString snapshotName(bool restore, const QDateTime &at)
{
    const QString prefix = restore ? QStringLiteral("sessions-before-restore-import-")
                                   : QStringLiteral("sessions-before-import-");
    // Integer division cuts toward zero, as the stamp wants for any time after 1970.
    return prefix + QString::number(at.toMSecsSinceEpoch() / 1000);
}

} // namespace Tavelune::StatisticsBackupTexts
