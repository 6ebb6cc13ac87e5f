/*
 * Checks group(), which sorts a sequence into a map from key to a vector of values. The key comes
 * from a function or a member pointer, and an optional third argument chooses what is stored: a
 * member, or several values per element. Within a group, values keep the order of the input.
 */
#include "Vodoziriru/Extensions/Sequence+Grouping.h"

#include <QString>
#include <QTest>

using namespace Vodoziriru;

using Ints = std::vector<int>;

namespace {
struct Player
{
    QString name;
    QString team;
};
} // namespace

class tst_SequenceGrouping : public QObject
{
    Q_OBJECT
private slots:
    void emptySequence();
    void groupsKeepSequenceOrder();
    void valuePath();
    void valuesFunction();
};

// For the non-negative inputs used here the keys are 0, 1 and 2.
static const auto mod3 = [](int v) { return v % 3; };

void tst_SequenceGrouping::emptySequence()
{
    const Ints none;
    QVERIFY(group(none, mod3).empty());
    QVERIFY(group(none, mod3, [](int v) { return Ints { v }; }).empty());
    QVERIFY(group(std::vector<Player> {}, &Player::team, &Player::name).empty());
}

void tst_SequenceGrouping::groupsKeepSequenceOrder()
{
    // 1 and 4 leave remainder 1, 2 and 5 leave 2, 3 and 6 leave 0, which gives three groups of
    // two.
    const auto groups = group(Ints { 1, 2, 3, 4, 5, 6 }, mod3);
    QCOMPARE(groups.size(), size_t(3));
    QCOMPARE(groups.at(1), (Ints { 1, 4 }));
    QCOMPARE(groups.at(2), (Ints { 2, 5 }));
    QCOMPARE(groups.at(0), (Ints { 3, 6 }));
}

void tst_SequenceGrouping::valuePath()
{
    const std::vector<Player> players { { "ann", "red" }, { "bob", "blue" }, { "cy", "red" } };
    const auto names = group(players, &Player::team, &Player::name);
    QCOMPARE(names.at("red"), (std::vector<QString> { "ann", "cy" }));
    QCOMPARE(names.at("blue"), (std::vector<QString> { "bob" }));
}

void tst_SequenceGrouping::valuesFunction()
{
    const Ints numbers { 1, 2, 3, 4 };
    // A key is recorded even when its elements yield no values: 1 to 4 still give the keys 1, 2
    // and 0, each with an empty vector.
    const auto empty = group(numbers, mod3, [](int) { return Ints {}; });
    QCOMPARE(empty.size(), size_t(3));
    for (const auto &[key, values] : empty)
        QVERIFY2(values.empty(), qPrintable(QString::number(key)));

    const auto doubled = group(numbers, mod3, [](int v) { return Ints { v, -v }; });
    // The vectors returned for 1 and 4 are joined end to end in input order, not nested or
    // interleaved.
    QCOMPARE(doubled.at(1), (Ints { 1, -1, 4, -4 }));
    QCOMPARE(doubled.at(0), (Ints { 3, -3 }));
}

QTEST_GUILESS_MAIN(tst_SequenceGrouping)
#include "tst_SequenceGrouping.moc"
