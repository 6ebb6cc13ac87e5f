#pragma once

#include "Vodoziriru/Extensions/Calendar.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace Tavelune {

// One item of the date ribbon's row: a month label before the first shown
// day of a month (two cells wide for months of other years), a day cell, or a
// placeholder for a run of items not drawn yet. Widths count in day cells.
struct RibbonItem
{
    enum class Kind { month, day, gap };

    Kind kind = Kind::day;
    QString monthId; // month: "m-<year>-<month>"
    QString title; // month
    int span = 1; // month
    QString key; // day
    QDate date; // day: the calendar day
    QString number; // day of the month
    bool isWeekend = false; // day
    int slotCount = 0; // gap

    static constexpr qreal cellWidth = 28;

    QString id() const;
    int cells() const { return kind == Kind::month ? span : kind == Kind::gap ? slotCount : 1; }

    friend bool operator==(const RibbonItem &, const RibbonItem &) = default;
};

using RibbonItems = std::vector<RibbonItem>;

// The short stand-alone month names of the user's locale, January first; made once.
const QStringList &ribbonMonthSymbols();
// The first three letters of the month's name, with a blank and the two-digit
// year of `date` when asked.
QString monthTitle(const QDate &date, int month, bool withYear);

// Months and days from `from` to `to` (both starts of days) in `calendar`;
// months of another year than `today`'s are titled with their year.
RibbonItems buildRibbonItems(
    const QDateTime &from, const QDateTime &to, const Vodoziriru::Calendar &calendar, const QDateTime &today);
// The row from the first day with sessions (never later than 29 days and
// never earlier than 10980 days before today) to today.
RibbonItems ribbonItems(const std::optional<QString> &firstDayKey, const QDateTime &now);
// The same, remembered for the last (first day, today) pair of the process.
const RibbonItems &cachedRibbonItems(
    const std::optional<QString> &firstDayKey, const QString &todayKey, const QDateTime &now);

// The position of the first item with that identity; the last position when
// none has it (0 for an empty row).
int ribbonIndex(const QString &of, const RibbonItems &items);
// The position from which the `days` day items before `from` (and the month
// items between them) are included; never below 0.
int ribbonIndex(int steppingBack, int from, const RibbonItems &items);

} // namespace Tavelune
