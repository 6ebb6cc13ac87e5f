/*
 * Tests a set that keeps values under their type or under a name. with() returns a new set and
 * leaves its receiver as it was, so calls can be chained, and get() reads back by type and
 * optional name. Given a Result, with() returns a Result that carries either the new set or the
 * error it was handed.
 */
#include "Vodoziriru/Extensions/XRSet.h"

#include <QTest>

using Vodoziriru::Error;
using Vodoziriru::Result;
using Vodoziriru::XR::Set;

class tst_XRSet : public QObject
{
    Q_OBJECT
private slots:
    void readsByTypeAndName();
    void optionalTypesHaveTheirOwnKey();
    void resultsPassFailuresThrough();
    void copiesAreIndependent();
};

void tst_XRSet::readsByTypeAndName()
{
    QCOMPARE(Set(1).with(2).get<int>(), 2);

    const Set named = Set().with("a", 1).with("a", QString("x"));
    QCOMPARE(named.get<QString>("a"), QString("x"));
    // The name alone is the key here: the string replaced the int although the types differ.
    QCOMPARE(named.objects.size(), size_t(1));

    const Set both = Set().with(7).with("n", QString("t"));
    QCOMPARE(both.get<int>(), 7);
    QCOMPARE(both.get<QString>("n"), QString("t"));

    // A read of a missing or differently typed entry gives the type's default.
    QCOMPARE(both.get<double>(), 0.0);
    QCOMPARE(both.get<int>("n"), 0);
}

void tst_XRSet::optionalTypesHaveTheirOwnKey()
{
    QCOMPARE(Set().get<std::optional<int>>(), std::nullopt);
    const Set plain = Set().with(5);
    // int and std::optional<int> are separate keys, so a value stored as one is not found as the
    // other.
    QCOMPARE(plain.get<std::optional<int>>(), std::nullopt);
    const Set optional = Set().with(std::optional<int>(6));
    QCOMPARE(optional.get<std::optional<int>>(), std::optional(6));
    QCOMPARE(optional.get<int>(), 0);
}

void tst_XRSet::resultsPassFailuresThrough()
{
    const Set receiver = Set().with(1);
    const Result<Set> failed = receiver.with(Result<int>(std::unexpected(Error::make(0, "nope"))));
    QVERIFY(!failed);
    QCOMPARE(failed.error().localizedDescription(), QString("nope"));
    QCOMPARE(receiver.get<int>(), 1);

    const Result<Set> stored = receiver.with("k", Result<QString>(QString("v")));
    QVERIFY(stored);
    QCOMPARE(stored->get<QString>("k"), QString("v"));
    // The unnamed 1 copied from the receiver is replaced by 9.
    QCOMPARE(stored->with(Result<int>(9))->get<int>(), 9);
}

void tst_XRSet::copiesAreIndependent()
{
    const Set original = Set().with(1);
    Set copy = original;
    copy = copy.with(QString("extra"));
    QCOMPARE(original.objects.size(), size_t(1));
    // Unnamed values of different types sit side by side, so the int and the string make two.
    QCOMPARE(copy.objects.size(), size_t(2));
    QCOMPARE(copy.get<int>(), 1);
    QCOMPARE(copy.get<QString>(), QString("extra"));
}

QTEST_GUILESS_MAIN(tst_XRSet)
#include "tst_XRSet.moc"
