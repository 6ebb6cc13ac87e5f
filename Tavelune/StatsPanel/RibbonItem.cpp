/*
 * Turns a span of calendar days into a flat row of month labels and day cells and finds positions
 * in it. On a new key pair cachedRibbonItems() calls ribbonItems(), which picks the first day, and
 * that calls buildRibbonItems(), which walks the dates. Month names, day numbers and the last row
 * are kept for the whole run, so the names do not follow a later change of locale.
 */
#include "Tavelune/StatsPanel/RibbonItem.h"

#include "Tavelune/Stats/StatsCalendar.h"
#include "Vodoziriru/Extensions/DateComponents.h"

#include <QLocale>

#include <array>

namespace Tavelune {

QString RibbonItem::id() const
{
    switch (kind) {
    case Kind::month:
        return monthId;
    case Kind::day:
        return key;
    case Kind::gap:
        // Shared by all gaps, so a search for it finds the first one.
        return QStringLiteral("ribbon-gap");
    }
    return {};
}

const QStringList &ribbonMonthSymbols()
{
    static const QStringList symbols = [] {
        QStringList names;
        const QLocale locale;
        for (int month = 1; month <= 12; ++month)
            names << locale.standaloneMonthName(month, QLocale::ShortFormat);
        return names;
    }();
    return symbols;
}

QString monthTitle(const QDate &date, int month, bool withYear)
{
    const QStringList &symbols = ribbonMonthSymbols();
    // A month out of range is clamped: 0 gives January, 13 December. In English, March with a date
    // in 2023 gives "Mar", or "Mar 23" with the year.
    QString title = symbols.isEmpty() ? QString::number(month)
                                      : symbols[std::clamp(month - 1, 0, int(symbols.size()) - 1)].left(3);
    if (withYear)
        title += u' ' + QLocale().toString(date, QStringLiteral("yy"));
    return title;
}

namespace {

// "%04d-%02d-%02d" without a format parse: the row writes thousands of keys.
QString dayKeyOf(const QDate &day)
{
    QString key(10, u'-');
    // Writes digits from the right and pads with zeros: day 5 at position 8 puts "5" at 9, then
    // "0" at 8. The dashes at 4 and 7 remain from the fill.
    const auto put = [&key](qsizetype at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            key[at + i] = QChar(u'0' + value % 10);
    };
    put(0, day.year(), 4);
    put(5, day.month(), 2);
    put(8, day.day(), 2);
    return key;
}

const QString &dayNumber(int day)
{
    static const std::array<QString, 32> numbers = [] {
        std::array<QString, 32> texts;
        for (int i = 0; i < 32; ++i)
            texts[size_t(i)] = QString::number(i);
        return texts;
    }();
    return numbers[size_t(std::clamp(day, 0, 31))];
}

// A missing part becomes 0, which makes the date invalid, and buildRibbonItems() answers that with
// an empty row.
QDate calendarDay(const QDateTime &moment, const Vodoziriru::Calendar &calendar)
{
    using C = Vodoziriru::Calendar::Component;
    const Vodoziriru::DateComponents parts = calendar.dateComponents({ C::year, C::month, C::day }, moment);
    return QDate(int(parts.year.value_or(0)), int(parts.month.value_or(0)), int(parts.day.value_or(0)));
}

} // namespace

RibbonItems buildRibbonItems(
    const QDateTime &from, const QDateTime &to, const Vodoziriru::Calendar &calendar, const QDateTime &today)
{
    // Calendar days step by one whatever their length, so the walk is on dates.
    RibbonItems items;
    const QDate first = calendarDay(from, calendar), last = calendarDay(to, calendar);
    if (!first.isValid() || !last.isValid() || first > last)
        return items;
    const int thisYear = calendarDay(today, calendar).year();
    const QList<Qt::DayOfWeek> workingDays = Vodoziriru::Calendar::current().locale().weekdays();
    // An estimate of cells and labels: 30 days reserve 29 + 1 + 2 = 32 items, and the vector grows
    // if that is too few.
    items.reserve(size_t(first.daysTo(last)) + size_t(first.daysTo(last) / 28) + 2);
    int lastMonth = 0;
    for (QDate d = first; d <= last; d = d.addDays(1)) {
        // The first day gets a label even in mid-month. From 30 January to 2 February the row is
        // label, 30, 31, label, 1, 2.
        if (d == first || d.month() != lastMonth) {
            RibbonItem label;
            label.kind = RibbonItem::Kind::month;
            label.monthId = QStringLiteral("m-%1-%2").arg(d.year()).arg(d.month());
            label.title = monthTitle(d, d.month(), d.year() != thisYear);
            label.span = d.year() != thisYear ? 2 : 1;
            items.push_back(std::move(label));
            lastMonth = d.month();
        }
        RibbonItem cell;
        cell.key = dayKeyOf(d);
        cell.date = d;
        cell.number = dayNumber(d.day());
        cell.isWeekend = !workingDays.contains(Qt::DayOfWeek(d.dayOfWeek()));
        items.push_back(std::move(cell));
    }
    return items;
}

RibbonItems ribbonItems(const std::optional<QString> &firstDayKey, const QDateTime &now)
{
    using C = Vodoziriru::Calendar::Component;
    const Vodoziriru::Calendar calendar = StatsCalendar::dayCalendar();
    const QDateTime today = calendar.startOfDay(now);
    const QDateTime minimumStart = calendar.dateByAdding(C::day, -29, today).value_or(today);
    const QDateTime earliest = calendar.dateByAdding(C::day, -10980, today).value_or(today);
    // Without a readable key the row covers 30 days, today included. A first day 20 days back
    // leaves that unchanged, one 100 days back starts the row there, and one 20000 days back is
    // held at 10980.
    QDateTime start = minimumStart;
    if (firstDayKey) {
        if (const auto first = StatsCalendar::date(*firstDayKey, calendar); first && *first < minimumStart)
            start = earliest < *first ? *first : earliest;
    }
    return buildRibbonItems(start, today, calendar, now);
}

const RibbonItems &cachedRibbonItems(
    const std::optional<QString> &firstDayKey, const QString &todayKey, const QDateTime &now)
{
    struct Memo
    {
        std::optional<QString> firstDayKey;
        QString todayKey;
        RibbonItems items;
        bool filled = false;
    };
    static Memo memo;
    // `now` is not compared, so `todayKey` must name its day. The next call with another pair
    // overwrites the row behind the returned reference, and nothing locks it.
    if (!memo.filled || memo.firstDayKey != firstDayKey || memo.todayKey != todayKey)
        memo = { firstDayKey, todayKey, ribbonItems(firstDayKey, now), true };
    return memo.items;
}

int ribbonIndex(const QString &of, const RibbonItems &items)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].id() == of)
            return int(i);
    return items.empty() ? 0 : int(items.size()) - 1;
}

int ribbonIndex(int steppingBack, int from, const RibbonItems &items)
{
    int p = from;
    if (!items.empty() && p >= int(items.size()))
        p = int(items.size()) - 1;
    if (items.empty() && p >= 1)
        return 0;
    if (p < 1 || steppingBack < 1)
        return p;
    int counted = 0;
    // Labels are passed without counting. In label, 30, 31, label, 1, two days back from position
    // 4 passes 3, counts 2 and stops at 1. The start of the row ends the walk early.
    do {
        --p;
        if (items[size_t(p)].kind == RibbonItem::Kind::day)
            ++counted;
    } while (counted < steppingBack && p > 0);
    return p;
}

} // namespace Tavelune
