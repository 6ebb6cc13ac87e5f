/*
 * Checks the free functions that work on results: making, observing, chaining with |, unwrapping,
 * branching on a condition, and folding or mapping lists. Their common rule is that a failure is
 * handed on and callbacks meant for a value are not run, which the tests show by counting calls.
 * Functions on lists come in two kinds: one stops at the first failure, the other visits every
 * element and returns the results beside a map of errors keyed by element.
 */
#include "Vodoziriru/Extensions/Result+.h"

#include <QTest>

#include <stdexcept>
#include <unistd.h>

using Vodoziriru::Error;
using Vodoziriru::Result;

// Code outside the framework's namespace, without using-declarations: the
// operations on results must be found through the result's own type.
namespace client {

// A success adds 1 to the counter and a failure 100, so the total tells which observers ran. Both
// observers hand the result on unchanged: 21 comes out as 42 with a count of 1.
inline Result<int> doubledAndLabelled(const Result<int> &input, int *calls)
{
    auto counted = onSuccess(input, [calls](int) { ++*calls; });
    return onFailure(counted, [calls](const Error &) { *calls += 100; }) | [](int v) { return v * 2; };
}

inline Result<QString> chained(const Result<int> &input)
{
    // The lambda may fail itself, and its result becomes the result of the chain without being
    // nested. Its return type is spelled out because the two returns have different types.
    return input | [](int v) -> Result<QString> {
        if (v < 0)
            return Vodoziriru::wtf("negative");
        return QString::number(v);
    };
}

} // namespace client

namespace {

// Offers one condition as a data member and one as a method, so that pointers to either kind can
// be tried as a predicate.
struct Sample
{
    int n = 0;
    bool flag = false;
    bool isBig() const { return n > 10; }
};

// The starting values, -1 and no error, show afterwards whether anything was stored.
struct Holder
{
    int value = -1;
    std::optional<Error> error;
};

// Runs `write` with standard output sent into a pipe and returns what it wrote.
template <class F> QByteArray capturedStdout(F &&write)
{
    // Sends text printed earlier to the real output, so it does not end up in the pipe.
    std::fflush(stdout);
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    // Keeps the real output reachable while its descriptor points to the pipe.
    const int saved = dup(STDOUT_FILENO);
    dup2(fds[1], STDOUT_FILENO);
    // Descriptor 1 is now the only write end. With this one left open, the read loop would never
    // see the end of the pipe.
    close(fds[1]);
    // Nobody reads yet, so the callback must print less than the pipe holds or it would block
    // here.
    write();
    // The text has to leave the C buffer while descriptor 1 is still the pipe; flushed after the
    // restore, it would go to the real output.
    std::fflush(stdout);
    // Puts the real output back and thereby closes the last write end, so the loop below finds the
    // end of the data.
    dup2(saved, STDOUT_FILENO);
    close(saved);
    QByteArray out;
    char buffer[256];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, n);
    close(fds[0]);
    return out;
}

// Gives the error a value type, which templates need when they deduce it from their argument.
Result<int> failure(const QString &message, qint64 code = 0)
{
    return Vodoziriru::wtf(message, code);
}

} // namespace

class tst_Result : public QObject
{
    Q_OBJECT
private slots:
    void makers();
    void observersRunOnceAndHandTheResultOn();
    void pipeOnResultsIsFoundWithoutUsing();
    void dumpWritesOneLine_data();
    void dumpWritesOneLine();
    void assignStoresOnlyTheMatchingSide();
    void extraction();
    void flatMapTryTurnsThrowsIntoFailures();
    void ifErrorReplacesOnlyThatCode();
    void conditionals_data();
    void conditionals();
    void conditionalsSkipEverythingForAFailure();
    void reduceStopsAtTheFirstFailure();
    void reduceCatchVisitsEveryElement();
    void flatMapStopsAtTheFirstFailure();
    void flatMapCatchKeepsOrderAndErrors();
    void pipeOnLists();
};

void tst_Result::makers()
{
    const Result<QString> text = Vodoziriru::success(QString("x"));
    QCOMPARE(text.value(), QString("x"));
    static_assert(std::is_same_v<decltype(Vodoziriru::success(3)), Result<int>>);
    QVERIFY(Vodoziriru::success().has_value());
}

void tst_Result::observersRunOnceAndHandTheResultOn()
{
    int successes = 0;
    int failures = 0;
    const Result<int> good = 5;
    const Result<int> &same = Vodoziriru::onSuccess(good, [&](int v) { successes += v; });
    // A named result comes back by reference: the same object, not a copy.
    QCOMPARE(&same, &good);
    Vodoziriru::onFailure(good, [&](const Error &) { ++failures; });
    QCOMPARE(successes, 5);
    QCOMPARE(failures, 0);

    // The failing result is a temporary that ends with this statement, so the outcome is kept in
    // an object of its own.
    const Result<int> moved
        = Vodoziriru::onFailure(Vodoziriru::onSuccess(failure("f"), [&](int) { ++successes; }),
            [&](const Error &e) { failures += e.localizedDescription() == "f" ? 1 : 10; });
    QCOMPARE(successes, 5);
    // 1 means one call with the expected message; another message would have added 10, a repeated
    // call would give 2.
    QCOMPARE(failures, 1);
    QCOMPARE(moved.error().localizedDescription(), QString("f"));

    int voidCalls = 0;
    Vodoziriru::onSuccess(Vodoziriru::success(), [&] { ++voidCalls; });
    QCOMPARE(voidCalls, 1);
}

void tst_Result::pipeOnResultsIsFoundWithoutUsing()
{
    int calls = 0;
    QCOMPARE(client::doubledAndLabelled(21, &calls).value(), 42);
    QCOMPARE(calls, 1);
    QCOMPARE(client::doubledAndLabelled(failure("no"), &calls).error().localizedDescription(), QString("no"));
    // The failure adds 100 to the 1 from the call before, and the doubling is skipped.
    QCOMPARE(calls, 101);

    QCOMPARE(client::chained(7).value(), QString("7"));
    QCOMPARE(client::chained(-1).error().localizedDescription(), QString("negative"));
    // The first error survives, since the lambda is not run for a failed input.
    QCOMPARE(client::chained(failure("earlier")).error().localizedDescription(), QString("earlier"));

    // A success without a value feeds a lambda without parameters.
    const Result<int> three = Vodoziriru::success() | [] { return 3; };
    QCOMPARE(three.value(), 3);
}

void tst_Result::dumpWritesOneLine_data()
{
    QTest::addColumn<Result<QString>>("result");
    QTest::addColumn<QByteArray>("line");
    // The ä takes two bytes, so the row also shows that the text is written as UTF-8.
    QTest::newRow("success") << Result<QString>(QString("häppy")) << QByteArray("content: häppy\n");
    // Just the message is printed; the code 9 does not appear.
    QTest::newRow("failure") << Result<QString>(Vodoziriru::wtf("broken", 9))
                             << QByteArray("ERROR: broken\n");
}

void tst_Result::dumpWritesOneLine()
{
    QFETCH(Result<QString>, result);
    QFETCH(QByteArray, line);
    QCOMPARE(capturedStdout([&] { Vodoziriru::dump(result); }), line);
    QCOMPARE(capturedStdout([] { Vodoziriru::dump(Result<int>(12)); }), QByteArray("content: 12\n"));
}

void tst_Result::assignStoresOnlyTheMatchingSide()
{
    Holder holder;
    // Each call gets the side it does not store, so the holder must keep its starting values.
    Vodoziriru::assignRSuccess(failure("x"), &Holder::value, holder);
    Vodoziriru::assignRError(Result<int>(4), &Holder::error, holder);
    QCOMPARE(holder.value, -1);
    QVERIFY(!holder.error);

    Vodoziriru::assignRSuccess(Result<int>(4), &Holder::value, holder);
    Vodoziriru::assignRError(failure("x", 2), &Holder::error, holder);
    QCOMPARE(holder.value, 4);
    QCOMPARE(holder.error->code(), 2);
}

void tst_Result::extraction()
{
    QCOMPARE(Vodoziriru::maybeSuccess(Result<int>(3)), std::optional<int>(3));
    QCOMPARE(Vodoziriru::maybeSuccess(failure("x")), std::nullopt);
    QCOMPARE(Vodoziriru::maybeFailure(Result<int>(3)), std::nullopt);
    QCOMPARE(Vodoziriru::maybeFailure(failure("x", 8))->code(), 8);
    QVERIFY(Vodoziriru::asVoid(Result<int>(3)).has_value());
    // Dropping the value type must not lose the error or its code.
    QCOMPARE(Vodoziriru::asVoid(failure("x", 8)).error().code(), 8);
}

void tst_Result::flatMapTryTurnsThrowsIntoFailures()
{
    // 1 throws a standard exception, 2 the framework's own error, and other numbers come back as
    // text.
    auto parse = [](int v) -> QString {
        if (v == 1)
            throw std::runtime_error("bad input");
        if (v == 2)
            throw Vodoziriru::WTF("framework", 6);
        return QString::number(v);
    };
    QCOMPARE(Vodoziriru::flatMapTry(Result<int>(5), parse).value(), QString("5"));
    // The text of the standard exception becomes the message of the failure.
    QCOMPARE(
        Vodoziriru::flatMapTry(Result<int>(1), parse).error().localizedDescription(), QString("bad input"));
    // A thrown framework error arrives as it is, with its code, and is not wrapped in another.
    QCOMPARE(Vodoziriru::flatMapTry(Result<int>(2), parse).error(), Vodoziriru::WTF("framework", 6));
    int calls = 0;
    const auto passed = Vodoziriru::flatMapTry(failure("before"), [&](int) { return ++calls; });
    QCOMPARE(passed.error().localizedDescription(), QString("before"));
    QCOMPARE(calls, 0);
}

void tst_Result::ifErrorReplacesOnlyThatCode()
{
    int calls = 0;
    auto fallback = [&] {
        ++calls;
        return Result<int>(99);
    };
    // Of the three calls only this one has the code asked for. Code 5 and the success pass
    // through, so the fallback runs once.
    QCOMPARE(Vodoziriru::ifError(failure("x", 4), 4, fallback).value(), 99);
    QCOMPARE(Vodoziriru::ifError(failure("x", 5), 4, fallback).error().code(), 5);
    QCOMPARE(Vodoziriru::ifError(Result<int>(1), 4, fallback).value(), 1);
    QCOMPARE(calls, 1);
}

void tst_Result::conditionals_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("flag");
    // The three texts belong to ifThen with the bare flag, ifThen with n > 10 and ifThenElse with
    // the flag member. The word same means that ifThen gave its input back, else that the second
    // branch ran.
    QTest::addColumn<QString>("byFlagValue");
    QTest::addColumn<QString>("byPredicate");
    QTest::addColumn<QString>("byMember");

    QTest::newRow("small, flag off") << 3 << false << "same 3"
                                     << "same 3"
                                     << "else 3";
    QTest::newRow("big, flag on") << 30 << true << "then 30"
                                  << "then 30"
                                  << "then 30";
    // Flag and size disagree here, so a condition taken from the wrong place gives a wrong text.
    QTest::newRow("big, flag off") << 30 << false << "same 30"
                                   << "then 30"
                                   << "else 30";
}

void tst_Result::conditionals()
{
    QFETCH(int, n);
    QFETCH(bool, flag);
    QFETCH(QString, byFlagValue);
    QFETCH(QString, byPredicate);
    QFETCH(QString, byMember);

    const Result<Sample> input = Sample { n, flag };
    // Adding 1000 marks that the branch ran, and describe takes it off again: 30 becomes 1030 and
    // reads "then 30", an untouched 3 reads "same 3". This needs row values below 1000.
    auto bump = [](const Sample &s) { return Result<Sample>(Sample { s.n + 1000, s.flag }); };
    auto describe = [](const Result<Sample> &r) {
        return r->n >= 1000 ? QString("then %1").arg(r->n - 1000) : QString("same %1").arg(r->n);
    };
    auto thenText = [](const Sample &s) { return Result<QString>(QString("then %1").arg(s.n)); };
    auto elseText = [](const Sample &s) { return Result<QString>(QString("else %1").arg(s.n)); };

    // There is no other branch: if the condition is not met the input itself is the answer, so the
    // branch must return the input's type.
    QCOMPARE(describe(Vodoziriru::ifThen(input, flag, bump)), byFlagValue);
    QCOMPARE(describe(Vodoziriru::ifThen(
                 input, [](const Sample &s) { return s.n > 10; }, bump)),
        byPredicate);
    QCOMPARE(Vodoziriru::ifThenElse(input, &Sample::flag, thenText, elseText).value(), byMember);
    QCOMPARE(Vodoziriru::ifThenElse(input, &Sample::isBig, thenText, elseText).value(),
        n > 10 ? QString("then %1").arg(n) : QString("else %1").arg(n));
    QCOMPARE(Vodoziriru::ifThenElse(input, flag, thenText, elseText).value(),
        flag ? QString("then %1").arg(n) : QString("else %1").arg(n));
    // Given a predicate and two branches, flatMap chooses between them just as ifThenElse does.
    QCOMPARE(Vodoziriru::flatMap(
                 input, [](const Sample &s) { return s.n > 10; }, thenText, elseText)
                 .value(),
        n > 10 ? QString("then %1").arg(n) : QString("else %1").arg(n));
}

void tst_Result::conditionalsSkipEverythingForAFailure()
{
    int evaluated = 0;
    const Result<Sample> failed = Vodoziriru::wtf("gone", 3);
    // Counts its calls, as the branch does, so the final 0 shows that neither was entered.
    auto predicate = [&](const Sample &) { return ++evaluated > 0; };
    auto branch = [&](const Sample &s) {
        ++evaluated;
        return Result<Sample>(s);
    };
    QCOMPARE(Vodoziriru::ifThen(failed, predicate, branch).error().code(), 3);
    QCOMPARE(Vodoziriru::ifThen(failed, true, branch).error().code(), 3);
    QCOMPARE(Vodoziriru::ifThenElse(failed, predicate, branch, branch).error().code(), 3);
    QCOMPARE(Vodoziriru::flatMap(failed, predicate, branch, branch).error().code(), 3);
    QCOMPARE(evaluated, 0);
}

void tst_Result::reduceStopsAtTheFirstFailure()
{
    std::vector<int> visited;
    auto step = [&](int sum, const int &e) -> Result<int> {
        // Recorded before the check, so a failing element counts as visited.
        visited.push_back(e);
        if (e < 0)
            return Vodoziriru::wtf(QString("negative %1").arg(e));
        return sum + e;
    };
    // The start value is part of the sum: 10 + 1 + 2 + 3 = 16.
    QCOMPARE(Vodoziriru::reduce(std::vector<int> { 1, 2, 3 }, 10, step).value(), 16);
    visited.clear();
    QCOMPARE(Vodoziriru::reduce(std::vector<int> { 1, -2, 3 }, 10, step).error().localizedDescription(),
        QString("negative -2"));
    // The -2 is visited and fails; the 3 behind it is not reached.
    QCOMPARE(visited, (std::vector<int> { 1, -2 }));
    visited.clear();
    // An empty list gives the start value back without a step.
    QCOMPARE(Vodoziriru::reduce(std::vector<int> {}, 10, step).value(), 10);
    QVERIFY(visited.empty());
}

void tst_Result::reduceCatchVisitsEveryElement()
{
    auto alwaysFails = [](int, const QString &e) -> Result<int> { return Vodoziriru::wtf("bad " + e); };
    const auto caught = Vodoziriru::reduceCatch(std::vector<QString> { "a", "b", "a" }, 7, alwaysFails);
    QCOMPARE(caught.results, 7);
    // Errors are keyed by element, so three failures leave two entries because a occurs twice. The
    // 7 is untouched, as a failed step does not change the running value.
    QCOMPARE(caught.errors.size(), size_t(2));
    QCOMPARE(caught.errors.at("b").localizedDescription(), QString("bad b"));

    auto oddFails = [](int sum, const int &e) -> Result<int> {
        if (e % 2)
            return Vodoziriru::wtf("odd");
        return sum + e;
    };
    const auto mixed = Vodoziriru::reduceCatch(std::vector<int> { 2, 3, 4 }, 0, oddFails);
    // The 3 fails, and folding goes on from the 2 reached before it: 0 + 2 + 4 = 6.
    QCOMPARE(mixed.results, 6);
    QCOMPARE(mixed.errors.size(), size_t(1));
    QVERIFY(mixed.errors.contains(3));
}

void tst_Result::flatMapStopsAtTheFirstFailure()
{
    std::vector<int> called;
    auto transform = [&](const int &e) -> Result<QString> {
        called.push_back(e);
        if (e == 2)
            return Vodoziriru::wtf("two");
        return QString::number(e);
    };
    QCOMPARE(Vodoziriru::flatMap(std::vector<int> { 1, 2, 3 }, transform).error().localizedDescription(),
        QString("two"));
    QCOMPARE(called, (std::vector<int> { 1, 2 }));
    // The results follow the order of the input, which a list that is not sorted shows.
    QCOMPARE(Vodoziriru::flatMap(std::vector<int> { 3, 1 }, transform).value(),
        (std::vector<QString> { "3", "1" }));
}

void tst_Result::flatMapCatchKeepsOrderAndErrors()
{
    auto transform = [](const int &e) -> Result<int> {
        if (e == 2)
            return Vodoziriru::wtf("two");
        return e * 10;
    };
    const auto caught = Vodoziriru::flatMapCatch(std::vector<int> { 1, 2, 3 }, transform);
    // The failed element leaves no gap, so positions no longer match the input. Its error is found
    // below under the element 2, not under its index.
    QCOMPARE(caught.results, (std::vector<int> { 10, 30 }));
    QCOMPARE(caught.errors.size(), size_t(1));
    QCOMPARE(caught.errors.at(2).localizedDescription(), QString("two"));
}

void tst_Result::pipeOnLists()
{
    using Vodoziriru::operator|;
    // A vector of int leads name lookup only to std, so | needs the using-declaration here, unlike
    // for results.
    const std::vector<int> list { 1, 2, 3 };

    // What the lambda returns decides what | does. Plain values are collected one by one.
    QCOMPARE(
        list | [](int v) { return QString::number(v * v); }, (std::vector<QString> { "1", "4", "9" }));
    // Lists are joined end to end: 2 gives two twos, 3 gives three threes.
    QCOMPARE(
        list | [](int v) { return std::vector<int>(size_t(v), v); }, (std::vector<int> { 1, 2, 2, 3, 3, 3 }));

    // Results are gathered into a single result that holds the whole list.
    const Result<std::vector<int>> all = list | [](int v) { return Result<int>(v + 1); };
    QCOMPARE(all.value(), (std::vector<int> { 2, 3, 4 }));
    // One failure takes the place of the list, including the 1 that had already succeeded.
    const Result<std::vector<int>> stopped
        = list | [](int v) { return v == 2 ? Result<int>(Vodoziriru::wtf("stop")) : Result<int>(v); };
    QCOMPARE(stopped.error().localizedDescription(), QString("stop"));
}

QTEST_GUILESS_MAIN(tst_Result)
#include "tst_Result.moc"
