/*
 * Checks the counting of finished sessions behind the review prompt and the move of older settings
 * keys to new ones. Each test builds a Rig with a settings suite of its own, a clock and a
 * statistics count. The service asks for the time and the count through callbacks, so a test can
 * change them between calls. Results are read from the service and from the stored keys.
 */
#include "Tavelune/WhatsNew/ReviewBookkeeping.h"

#include <QTest>
#include <QUuid>

#include <limits>

using Tavelune::ReviewBookkeeping;
using Peak = Tavelune::ReviewPromptService::Peak;

namespace {

// The service comes after the fields it is built from, since members are initialised in order of
// declaration. Its callbacks hold this, so a Rig must not be copied or moved.
struct Rig
{
    // A random suite name keeps the tests from seeing each other's keys.
    Platform::UserDefaults &defaults
        = Platform::UserDefaults::suite(QUuid::createUuid().toString(QUuid::WithoutBraces));
    QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC);
    qint64 completedInStats = 0;
    ReviewBookkeeping service { defaults, [this] { return now; }, [this] { return completedInStats; } };

    qint64 lifetime() const { return defaults.integer("review.lifetimeFinishedSessions"); }
};

} // namespace

class tst_ReviewBookkeeping : public QObject
{
    Q_OBJECT
private slots:
    void finishedSessions_data();
    void finishedSessions();
    void countsSessionsOfTenMinutesOrMore();
    void hoursSincePreviousSession();
    void migratesOlderKeysOnce();
    void migrationWithoutOlderKeys();
};

void tst_ReviewBookkeeping::finishedSessions_data()
{
    QTest::addColumn<qint64>("earlierLifetime");
    QTest::addColumn<int>("todayCount");
    QTest::addColumn<Peak>("peak");
    // The lifetime count goes from 4 to 5 while today's count of 6 would also make a long day; the
    // milestone wins. In the later rows the lifetime becomes 6, which is no milestone, so today's
    // count decides: 4 is a long day, 3 is not.
    QTest::newRow("fifth is a milestone on a long day") << qint64(4) << 6 << Peak { Peak::milestone, 5 };
    QTest::newRow("250th") << qint64(249) << 1 << Peak { Peak::milestone, 250 };
    QTest::newRow("fourth of the day") << qint64(5) << 4 << Peak { Peak::longDay };
    QTest::newRow("third of the day") << qint64(5) << 3 << Peak { Peak::focusCompleted };
}

void tst_ReviewBookkeeping::finishedSessions()
{
    QFETCH(qint64, earlierLifetime);
    QFETCH(int, todayCount);
    QFETCH(Peak, peak);
    Rig rig;
    // Seeded after the service was built, so the service has to read the stored counts when a
    // session is recorded.
    rig.defaults.setInteger("review.lifetimeFinishedSessions", earlierLifetime);
    rig.defaults.setInteger("review.consecutiveCleanSessions", 2);
    rig.service.recordFinishedSession(todayCount, 1500);
    QCOMPARE(rig.service.pendingPeak(), std::optional(peak));
    QCOMPARE(rig.lifetime(), earlierLifetime + 1);
    QCOMPARE(rig.defaults.integer("review.consecutiveCleanSessions"), 3);
    QCOMPARE(rig.defaults.date("review.lastSessionAt"), std::optional(rig.now));
}

void tst_ReviewBookkeeping::countsSessionsOfTenMinutesOrMore()
{
    Rig rig;
    rig.service.recordFinishedSession(1, 599);
    // NaN makes every ordering comparison false. A test for "at least 600" therefore rejects it,
    // while an early return on "less than 600" would let it through.
    rig.service.recordFinishedSession(1, std::numeric_limits<double>::quiet_NaN());
    QCOMPARE(rig.lifetime(), 0);
    QVERIFY(!rig.service.pendingPeak());
    QVERIFY(!rig.defaults.contains("review.lastSessionAt"));
    rig.service.recordFinishedSession(1, 600);
    QCOMPARE(rig.lifetime(), 1);
}

void tst_ReviewBookkeeping::hoursSincePreviousSession()
{
    Rig rig;
    rig.service.recordFinishedSession(1, 600);
    // With no earlier session the gap is the largest double, which reads as "long ago" in any
    // comparison.
    QCOMPARE(rig.service.hoursSincePreviousSession(), std::numeric_limits<double>::max());
    rig.now = rig.now.addSecs(90 * 60);
    rig.service.recordFinishedSession(2, 600);
    // The gap is 90 minutes, so 1.5 hours. It has to be taken before the new session overwrites
    // review.lastSessionAt, or it would be 0.
    QCOMPARE(rig.service.hoursSincePreviousSession(), 1.5);
}

void tst_ReviewBookkeeping::migratesOlderKeysOnce()
{
    Rig rig;
    const QDateTime first(QDate(2025, 1, 2), QTime(8, 0), Qt::UTC);
    const QDateTime prompted(QDate(2025, 6, 7), QTime(9, 0), Qt::UTC);
    rig.defaults.setDate("RatelleFirstLaunchDate", first);
    rig.defaults.setDate("RatelleLastReviewDate", prompted);
    rig.defaults.setString("RatelleLastReviewVersion", "1.3");
    rig.defaults.setInteger("RatelleLaunchesCounter", 40);
    rig.defaults.setInteger("review.lifetimeFinishedSessions", 3);
    rig.completedInStats = 17;

    rig.service.recordLaunch();
    QCOMPARE(rig.defaults.date("review.firstLaunchAt"), std::optional(first));
    QCOMPARE(rig.defaults.date("review.lastPromptAt"), std::optional(prompted));
    QCOMPARE(rig.defaults.string("review.lastPromptVersion"), std::optional<QString>("1.3"));
    // The 17 sessions from the statistics take the place of the 3 stored before.
    QCOMPARE(rig.lifetime(), 17);
    QVERIFY(rig.defaults.boolValue("review.migratedFromIRatelle"));
    for (const char *key : { "RatelleFirstLaunchDate", "RatelleLastReviewDate", "RatelleLastReviewVersion",
             "RatelleLaunchesCounter" })
        QVERIFY2(!rig.defaults.contains(key), key);

    // An older key and a higher count turn up again after the move. The migrated flag makes the
    // second launch ignore both.
    rig.defaults.setDate("RatelleFirstLaunchDate", rig.now);
    rig.completedInStats = 99;
    rig.service.recordLaunch();
    QCOMPARE(rig.lifetime(), 17);
    QCOMPARE(rig.defaults.date("review.firstLaunchAt"), std::optional(first));
}

void tst_ReviewBookkeeping::migrationWithoutOlderKeys()
{
    Rig rig;
    rig.completedInStats = 4;
    rig.service.recordLaunch();
    QCOMPARE(rig.lifetime(), 4);
    // The flag is set even when there was nothing to move. The first launch is then the present
    // time, and no prompt date is made up.
    QVERIFY(rig.defaults.boolValue("review.migratedFromIRatelle"));
    QCOMPARE(rig.defaults.date("review.firstLaunchAt"), std::optional(rig.now));
    QVERIFY(!rig.defaults.contains("review.lastPromptAt"));
}

QTEST_GUILESS_MAIN(tst_ReviewBookkeeping)
#include "tst_ReviewBookkeeping.moc"
