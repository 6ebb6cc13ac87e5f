/*
 * Checks the operators and named functions that combine predicates, first by their results and
 * then by the structure they build. In this notation + means "and", while a - b means "a but not
 * b". Two base predicates at file level serve both tests.
 */
#include "Vodoziriru/Extensions/Predicate+Combinators.h"

#include <QTest>

using namespace Vodoziriru;
using Type = Predicate::Type;

class tst_Predicate : public QObject
{
    Q_OBJECT
private slots:
    void truthTable_data();
    void truthTable();
    void compoundShapes();
};

namespace {

// compoundShapes looks for these two inside the compounds with isSame(), so the combinations there
// must be built from them and not from equivalent lambdas.
const Predicate even([](const QVariant &v) { return v.toInt() % 2 == 0; });
const Predicate small([](const QVariant &v) { return v.toInt() < 10; });

} // namespace

void tst_Predicate::truthTable_data()
{
    QTest::addColumn<int>("value");
    // The four rows cover each mix once: 4 meets both conditions, 3 only small, 12 only even and
    // 13 neither.
    QTest::newRow("even, small") << 4;
    QTest::newRow("odd, small") << 3;
    QTest::newRow("even, large") << 12;
    QTest::newRow("odd, large") << 13;
}

void tst_Predicate::truthTable()
{
    QFETCH(int, value);
    const bool p = even.evaluate(value);
    const bool q = small.evaluate(value);
    // With 12, p is true and q false, so the difference holds; with 4 both are true and it does
    // not.
    QCOMPARE((even - small).evaluate(value), p && !q);
    QCOMPARE((even + small).evaluate(value), p && q);
    QCOMPARE(and_(even, small).evaluate(value), p && q);
    QCOMPARE((even | small).evaluate(value), p || q);
    QCOMPARE(or_(even, small).evaluate(value), p || q);
    QCOMPARE((!even).evaluate(value), !p);
    QCOMPARE(not_(even).evaluate(value), !p);
    // With no parts, "and" is true and "or" is false, whatever the value.
    QVERIFY(Predicate::andPredicateWithSubpredicates({}).evaluate(value));
    QVERIFY(!Predicate::orPredicateWithSubpredicates({}).evaluate(value));
}

void tst_Predicate::compoundShapes()
{
    const auto isPair = [](const Predicate &c, Type type) {
        // The size is tested before the indexing, and the fixed positions show that operands keep
        // their order.
        return c.type() == type && c.subpredicates().size() == 2 && c.subpredicates()[0].isSame(even)
            && c.subpredicates()[1].isSame(small);
    };
    QVERIFY(isPair(even + small, Type::andPredicate));
    QVERIFY(isPair(and_(even, small), Type::andPredicate));
    QVERIFY(isPair(even | small, Type::orPredicate));
    QVERIFY(isPair(or_(even, small), Type::orPredicate));

    for (const Predicate &negated : { !even, not_(even) }) {
        QCOMPARE(negated.type(), Type::notPredicate);
        QCOMPARE(negated.subpredicates().size(), 1u);
        QVERIFY(negated.subpredicates()[0].isSame(even));
    }

    const Predicate butNot = even - small;
    // The difference has no type of its own: it is an "and" whose second part is a "not" around
    // small.
    QCOMPARE(butNot.type(), Type::andPredicate);
    QVERIFY(butNot.subpredicates()[0].isSame(even));
    QCOMPARE(butNot.subpredicates()[1].type(), Type::notPredicate);
    QVERIFY(butNot.subpredicates()[1].subpredicates()[0].isSame(small));
    QCOMPARE(even.type(), Type::block);
}

QTEST_GUILESS_MAIN(tst_Predicate)
#include "tst_Predicate.moc"
