/*
 * Checks how a row of days with month labels is built, cached and searched, with the clock fixed
 * at noon on 5 March 2024 so the expected dates hold whenever the tests run. ribbonItems turns an
 * optional first day and a time into the list, cachedRibbonItems keeps such a list between calls,
 * and ribbonIndex finds a place in it by key or by counting days back. Month labels are items too,
 * so positions and day counts differ, and several checks turn on that difference.
 */
#include "StatsPanelRig.h"

#include "Tavelune/StatsPanel/RibbonItem.h"

#include <QLocale>

using namespace Tavelune;

namespace {

const QDateTime now = QDateTime(QDate(2024, 3, 5), QTime(12, 0), Qt::UTC);

// Leaves the month labels out: the default range has 30 days but 32 items, the extra two being the
// February and March labels.
int dayCount(const RibbonItems &items)
{
    return int(std::count_if(
        items.begin(), items.end(), [](const RibbonItem &i) { return i.kind == RibbonItem::Kind::day; }));
}

QString firstDay(const RibbonItems &items)
{
    for (const RibbonItem &item : items)
        if (item.kind == RibbonItem::Kind::day)
            return item.key;
    return {};
}

} // namespace

class tst_RibbonItems : public QObject
{
    Q_OBJECT
private slots:
    void init() { setZone("UTC"); }
    void rangeOfDays_data();
    void rangeOfDays();
    void monthsAcrossYears();
    void memo();
    void positions();
};

void tst_RibbonItems::rangeOfDays_data()
{
    QTest::addColumn<QString>("first"); // "" for none
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("days");
    QTest::newRow("no first day") << ""
                                  << "2024-02-05" << 30;
    // A first day inside the last thirty does not shorten the range: Feb 5 to 29 is 25 days and
    // Mar 1 to 5 is 5, both ends counted.
    QTest::newRow("10 days ago") << "2024-02-24"
                                 << "2024-02-05" << 30;
    QTest::newRow("100 days ago") << "2023-11-27"
                                  << "2023-11-27" << 100;
    // The range stops 10980 days back; with today counted that makes 10981 days, so the start here
    // is later than the first day given.
    QTest::newRow("40 years ago") << "1984-03-05" << now.date().addDays(-10980).toString(Qt::ISODate)
                                  << 10981;
    QTest::newRow("malformed") << "last year"
                               << "2024-02-05" << 30;
    QTest::newRow("after today") << "2024-04-01"
                                 << "2024-02-05" << 30;
}

void tst_RibbonItems::rangeOfDays()
{
    QFETCH(QString, first);
    QFETCH(QString, start);
    QFETCH(int, days);
    const RibbonItems items = ribbonItems(first.isEmpty() ? std::nullopt : std::optional(first), now);
    QCOMPARE(items.front().kind, RibbonItem::Kind::month);
    QCOMPARE(firstDay(items), start);
    QCOMPARE(dayCount(items), days);
    QCOMPARE(items.back().key, QStringLiteral("2024-03-05"));
}

void tst_RibbonItems::monthsAcrossYears()
{
    const RibbonItems items = ribbonItems(QStringLiteral("2022-12-30"), now);
    QStringList ids;
    for (const RibbonItem &item : items) {
        if (item.kind != RibbonItem::Kind::month)
            continue;
        ids << item.monthId;
        const bool earlierYear = !item.monthId.startsWith(QLatin1String("m-2024-"));
        // A label from an earlier year takes two cells because its title also carries the year,
        // after a space.
        QCOMPARE(item.span, earlierYear ? 2 : 1);
        QCOMPARE(item.title.contains(u' '), earlierYear);
    }
    QCOMPARE(ids.front(), QStringLiteral("m-2022-12"));
    QVERIFY(ids.contains(QStringLiteral("m-2023-12")));
    QVERIFY(ids.contains(QStringLiteral("m-2024-1")));
    // One month of 2022, twelve of 2023 and three of 2024.
    QCOMPARE(ids.size(), 16);
    QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), ids.size()); // unique across years
    const QString december = QLocale().standaloneMonthName(12, QLocale::ShortFormat).left(3);
    QCOMPARE(items.front().title, december + QStringLiteral(" 22"));
    // A month item stands before the first day of each month, also mid-row.
    const auto january
        = std::find_if(items.begin(), items.end(), [](const RibbonItem &i) { return i.key == "2023-01-01"; });
    QCOMPARE((january - 1)->monthId, QStringLiteral("m-2023-1"));
    QCOMPARE(january->number, QStringLiteral("1"));
}

void tst_RibbonItems::memo()
{
    const RibbonItems &once = cachedRibbonItems(QStringLiteral("2024-01-01"), "2024-03-05", now);
    const RibbonItems *address = &once;
    // Copied by value, since the call for the next day may replace the list that the reference
    // points into.
    const RibbonItem firstItem = once.front();
    const RibbonItems &again = cachedRibbonItems(QStringLiteral("2024-01-01"), "2024-03-05", now.addDays(1));
    QCOMPARE(&again, address);
    QCOMPARE(again.back().key, QStringLiteral("2024-03-05")); // not recomputed from the later time
    const RibbonItems &next = cachedRibbonItems(QStringLiteral("2024-01-01"), "2024-03-06", now.addDays(1));
    QCOMPARE(next.back().key, QStringLiteral("2024-03-06"));
    QCOMPARE(next.front(), firstItem);
}

void tst_RibbonItems::positions()
{
    const RibbonItems items = ribbonItems(std::nullopt, now); // Feb 5 .. Mar 5
    // The 32 items put today at index 31. A key that is not in the list, as on the next line, also
    // gives the last index.
    QCOMPARE(ribbonIndex(QStringLiteral("2024-03-05"), items), int(items.size()) - 1);
    QCOMPARE(ribbonIndex(QStringLiteral("1999-01-01"), items), int(items.size()) - 1);
    QCOMPARE(ribbonIndex(QStringLiteral("m-2024-3"), items), int(items.size()) - 6);
    QCOMPARE(ribbonIndex(QStringLiteral("x"), RibbonItems()), 0);
    // 8 days back from Mar 3 crosses the March label: 8 days and the label.
    const int from = ribbonIndex(QStringLiteral("2024-03-03"), items);
    const int back = ribbonIndex(8, from, items);
    QCOMPARE(items[size_t(back)].key, QStringLiteral("2024-02-24"));
    QCOMPARE(from - back, 9);
    // Index 3 is Feb 7, with just two days before it, so counting 8 back runs out and stops at the
    // first label.
    QCOMPARE(ribbonIndex(8, 3, items), 0); // never below 0
    QCOMPARE(ribbonIndex(8, 1000, items), ribbonIndex(8, int(items.size()) - 1, items));
    QCOMPARE(ribbonIndex(0, 5, items), 5);
    QCOMPARE(ribbonIndex(3, 2, RibbonItems()), 0);
}

QTEST_MAIN(tst_RibbonItems)
#include "tst_RibbonItems.moc"
