/*
 * Checks the helpers that turn a std::optional into a Result or into another optional:
 * asNonOptional yields the value or an error naming the missing type, asResult also applies a
 * transform, and modify maps a present value. Counters inside the lambdas show whether a transform
 * ran at all.
 */
#include "Vodoziriru/Extensions/Optional+.h"

#include <QTest>

#include <vector>

using Vodoziriru::Result;

namespace {
// A type declared in an unnamed namespace, to see that the message shows the bare name "Reading".
struct Reading
{
    int value = 0;
};
} // namespace

class tst_Optional : public QObject
{
    Q_OBJECT
private slots:
    void missingValueMessages_data();
    void missingValueMessages();
    void presentValuesPassThrough();
    void asResultNamesTheWrappedTypeAndSkipsTheTransform();
    void modify();
};

void tst_Optional::missingValueMessages_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected");

    // Each message is made while the rows are built, because the optionals differ in type and
    // could not share one column. The test function then compares plain strings.
    QTest::newRow("text, labelled")
        << Vodoziriru::asNonOptional(std::optional<QString>(), "config").error().localizedDescription()
        << "[config] nil for optional value of type <String>";
    // An empty label still prints its brackets; leaving the label out prints none.
    QTest::newRow("text, empty label")
        << Vodoziriru::asNonOptional(std::optional<QString>(), "").error().localizedDescription()
        << "[] nil for optional value of type <String>";
    QTest::newRow("int, unlabelled")
        << Vodoziriru::asNonOptional(std::optional<int>()).error().localizedDescription()
        << "nil for optional value of type <Int>";
    QTest::newRow("own type without namespace")
        << Vodoziriru::asNonOptional(std::optional<Reading>()).error().localizedDescription()
        << "nil for optional value of type <Reading>";
}

void tst_Optional::missingValueMessages()
{
    QFETCH(QString, message);
    QFETCH(QString, expected);
    QCOMPARE(message, expected);
    // Code and domain do not depend on the row, so these two checks simply repeat for each one.
    QCOMPARE(Vodoziriru::asNonOptional(std::optional<QString>(), "x").error().code(), 0);
    QCOMPARE(Vodoziriru::asNonOptional(std::optional<QString>(), "x").error().domain(), QString("VOV"));
}

void tst_Optional::presentValuesPassThrough()
{
    QCOMPARE(Vodoziriru::asNonOptional(std::optional<QString>("v")).value(), QString("v"));
    // 0 is a present value and must not be taken for a missing one.
    QCOMPARE(Vodoziriru::asNonOptional(std::optional<int>(0), "zero").value(), 0);
    std::optional<std::vector<int>> list = std::vector<int> { 1, 2 };
    QCOMPARE(Vodoziriru::asNonOptional(std::move(list)).value(), (std::vector<int> { 1, 2 }));
}

void tst_Optional::asResultNamesTheWrappedTypeAndSkipsTheTransform()
{
    int calls = 0;
    auto toText = [&](int v) {
        ++calls;
        return QString::number(v);
    };
    // This transform returns a Result itself. asResult passes it on without nesting, so a failure
    // inside becomes the failure of the whole call.
    auto checked = [&](int v) -> Result<QString> {
        ++calls;
        if (v < 0)
            return Vodoziriru::wtf("negative");
        return QString::number(v);
    };

    QCOMPARE(Vodoziriru::asResult(std::optional<int>(4), toText).value(), QString("4"));
    QCOMPARE(Vodoziriru::asResult(std::optional<int>(4), checked).value(), QString("4"));
    QCOMPARE(Vodoziriru::asResult(std::optional<int>(-4), checked).error().localizedDescription(),
        QString("negative"));
    // Three present values, one call each, the failing -4 included.
    QCOMPARE(calls, 3);

    const Result<QString> plain = Vodoziriru::asResult(std::optional<int>(), toText);
    const Result<QString> chained = Vodoziriru::asResult(std::optional<int>(), checked);
    // The message names Int, the type that was missing, not the QString the transform would have
    // made. The count stays at 3 because neither transform ran.
    QCOMPARE(plain.error().localizedDescription(), QString("nil for optional value of type <Int>"));
    QCOMPARE(chained.error().localizedDescription(), QString("nil for optional value of type <Int>"));
    QCOMPARE(calls, 3);
}

void tst_Optional::modify()
{
    int calls = 0;
    auto zero = [&](const QString &) {
        ++calls;
        return 0;
    };
    QCOMPARE(Vodoziriru::modify(std::optional<QString>(), zero), std::nullopt);
    QCOMPARE(calls, 0);
    // A transform result of 0 is still a present optional, distinct from the nullopt above.
    QCOMPARE(Vodoziriru::modify(std::optional<QString>("abc"), zero), std::optional<int>(0));
    QCOMPARE(calls, 1);
}

QTEST_GUILESS_MAIN(tst_Optional)
#include "tst_Optional.moc"
