#include "Tavelune/StatsPanel/RibbonItem.h"

#include "Tavelune/Stats/StatsCalendar.h"
#include "Vodoziriru/Extensions/DateComponents.h"

#include <QLocale>

namespace Tavelune {

QString RibbonItem::id() const
{
    switch (kind) {
    case Kind::month:
        return monthId;
    case Kind::day:
        return key;
    case Kind::gap:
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

QString monthTitle(const QDateTime &date, int month, bool withYear)
{
    const QStringList &symbols = ribbonMonthSymbols();
    QString title = symbols.isEmpty() ? QString::number(month)
                                      : symbols[std::clamp(month - 1, 0, int(symbols.size()) - 1)].left(3);
    if (withYear)
        title += u' ' + QLocale().toString(date, QStringLiteral("yy"));
    return title;
}

RibbonItems buildRibbonItems(
    const QDateTime &from, const QDateTime &to, const Vodoziriru::Calendar &calendar, const QDateTime &today)
{
    using C = Vodoziriru::Calendar::Component;
    RibbonItems items;
    const qint64 thisYear = calendar.component(C::year, calendar.startOfDay(today));
    const Vodoziriru::Calendar user = Vodoziriru::Calendar::current();
    QDateTime d = from;
    qint64 lastMonth = 0;
    bool first = true;
    while (d <= to) {
        const Vodoziriru::DateComponents parts = calendar.dateComponents({ C::year, C::month, C::day }, d);
        const qint64 year = parts.year.value_or(0), month = parts.month.value_or(0),
                     day = parts.day.value_or(0);
        if (std::exchange(first, false) || month != lastMonth) {
            RibbonItem label;
            label.kind = RibbonItem::Kind::month;
            label.monthId = QStringLiteral("m-%1-%2").arg(year).arg(month);
            label.title = monthTitle(d, int(month), year != thisYear);
            label.span = year != thisYear ? 2 : 1;
            items.push_back(std::move(label));
            lastMonth = month;
        }
        RibbonItem cell;
        cell.key = StatsCalendar::dayKey(d, calendar);
        cell.date = d;
        cell.number = QString::number(day);
        cell.isWeekend = user.isDateInWeekend(d);
        items.push_back(std::move(cell));
        const auto next = calendar.dateByAdding(C::day, 1, d);
        if (!next)
            break;
        d = *next;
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
    do {
        --p;
        if (items[size_t(p)].kind == RibbonItem::Kind::day)
            ++counted;
    } while (counted < steppingBack && p > 0);
    return p;
}

} // namespace Tavelune
