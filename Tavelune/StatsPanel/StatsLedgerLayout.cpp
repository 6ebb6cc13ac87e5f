/*
 * Works out how wide the ledger's columns must be from the texts its sessions show. slotsFor()
 * finds the widest text of each column, and the fitting functions then widen that result for a
 * running session. The text widths all come from width(), which keeps them in a static cache that
 * has no lock and is not emptied.
 */
#include "Tavelune/StatsPanel/StatsLedgerLayout.h"

#include "Tavelune/Stats/StatsDurationUnit.h"

#include "MoreUI/Localization/Localized.h"

#include <QFontMetricsF>
#include <QHash>

#include <cmath>

namespace Tavelune {

namespace {

constexpr QChar minusSign(0x2212);

QHash<QString, qreal> &widthCache()
{
    static QHash<QString, qreal> cache;
    return cache;
}

} // namespace

const StatsTextStyle &StatsLedgerLayout::textStyle()
{
    return StatsTextStyle::mono();
}

qreal StatsLedgerLayout::arrowWidth()
{
    return 3 * (0.618 * textStyle().size);
}

bool StatsLedgerLayout::hasPlan(const TimerSession &session)
{
    return !session.legacy && session.plannedDurationSec >= 1;
}

std::optional<qint64> StatsLedgerLayout::delta(const TimerSession &session)
{
    if (!hasPlan(session))
        return std::nullopt;
    // A session without an active duration counts as 0 s, so a plan of 1500 s gives -1500.
    return session.activeDurationSec.value_or(0) - session.plannedDurationSec;
}

QString StatsLedgerLayout::clockText(const TimerSession &session)
{
    return StatsTimeFormat::time(session.startedAt);
}

qreal StatsLedgerLayout::width(const QString &text)
{
    // The text alone can be the key because everything here is measured in one font. A second font
    // or size would have to become part of the key.
    QHash<QString, qreal> &cache = widthCache();
    const auto found = cache.constFind(text);
    if (found != cache.constEnd())
        return *found;
    static const QFontMetricsF metrics(textStyle().font);
    const qreal measured = std::ceil(metrics.horizontalAdvance(text));
    cache.insert(text, measured);
    return measured;
}

qreal StatsLedgerLayout::durationPartWidth(const QString &part)
{
    const bool signed_ = !part.isEmpty() && (part[0] == u'+' || part[0] == u'-' || part[0] == minusSign);
    qsizetype end = signed_ ? 1 : 0;
    const qsizetype digitsStart = end;
    while (end < part.size() && part[end].isNumber())
        ++end;
    if (end == digitsStart || end == part.size())
        return width(part);
    return width(part.left(end)) + textStyle().size / 12 + width(part.mid(end));
}

qreal StatsLedgerLayout::durationWidth(const QString &text)
{
    qreal total = 0;
    int pieces = 0;
    for (const QString &piece : text.split(u' ', Qt::SkipEmptyParts)) {
        total += durationPartWidth(piece);
        ++pieces;
    }
    // Three pieces have two gaps between them. Without the check, an empty text would get a
    // negative width of one gap.
    return pieces ? total + textStyle().size / 6 * (pieces - 1) : 0;
}

QString StatsLedgerLayout::deltaText(std::optional<qint64> delta)
{
    if (!delta)
        return QString(QChar(0x2014));
    // 59 s either way reads as no difference and 60 s gets a plus. -90 s is negated before
    // formatting, so the text carries just the one sign put in front.
    if (std::abs(*delta) <= 59)
        return formatDuration(0);
    if (*delta >= 60)
        return u'+' + formatDuration(*delta);
    return minusSign + formatDuration(-*delta);
}

StatsLedgerLayout::Slots StatsLedgerLayout::slotsFor(const QList<TimerSession> &sessions)
{
    Slots widest;
    for (const TimerSession &s : sessions) {
        widest.time = std::max(widest.time, width(clockText(s)));
        widest.actual
            = std::max(widest.actual, durationWidth(formatDuration(s.activeDurationSec.value_or(0))));
        // Sessions without a plan leave both columns alone, so a list of nothing but such sessions
        // gives them no width.
        if (hasPlan(s)) {
            widest.plan = std::max(widest.plan, durationWidth(formatDuration(s.plannedDurationSec)));
            widest.delta = std::max(widest.delta, durationWidth(deltaText(delta(s))));
        }
    }
    const auto slot = [](qreal w) { return w > 0 ? w + 1 : 0; };
    return { slot(widest.time), slot(widest.plan), slot(widest.actual), slot(widest.delta) };
}

qreal StatsLedgerLayout::liveStatusWidth(const Slots &widths)
{
    return widths.plan + arrowWidth() + widths.actual + columnSpacing + widths.delta;
}

StatsLedgerLayout::Slots StatsLedgerLayout::slotsFittingLiveStatus(const Slots &widths)
{
    // Taking the wider of the two status texts keeps the columns still when the session is paused
    // or resumed.
    const qreal status = std::max(width(MoreUI::localized(QStringLiteral("stats_ledger_in_progress"))),
        width(MoreUI::localized(QStringLiteral("stats_ledger_paused"))));
    // With a span of 154 and a status of 160, 7 is missing and goes to the delta slot. At 0 or
    // less the slots stay as they are.
    const qreal need = status + 1 - liveStatusWidth(widths);
    Slots fitted = widths;
    if (need > 0)
        fitted.delta += need;
    return fitted;
}

StatsLedgerLayout::Slots StatsLedgerLayout::slotsFittingLiveRow(
    const Slots &widths, const TimerSession &running)
{
    Slots fitted = widths;
    fitted.time = std::max(fitted.time, width(clockText(running)) + 1);
    return slotsFittingLiveStatus(fitted);
}

} // namespace Tavelune
