/*
 * Checks when the What's New window opens by itself. compareVersions is tested alone first; then
 * checkOnLaunch runs against pairs of stored and current versions, and the outcome is read from
 * the number of presentations, the stored keys and the releases to display. The Rig gives the
 * coordinator the embedded notes, a settings suite of its own, a callback that counts
 * presentations and one that returns the current version and build.
 */
#include "Tavelune/WhatsNew/VersionCompare.h"
#include "Tavelune/WhatsNew/WhatsNewLaunchCoordinator.h"

#include <QTest>
#include <QUuid>

using namespace Tavelune;

namespace {

// The coordinator asks for version and build through a callback, so a test can change both after
// the Rig is made, even between two checks. The callbacks hold this, so a Rig must not be copied
// or moved.
struct Rig
{
    Platform::UserDefaults &defaults
        = Platform::UserDefaults::suite(QUuid::createUuid().toString(QUuid::WithoutBraces));
    QString version = QStringLiteral("1.5.1");
    QString build = QStringLiteral("153");
    int presented = 0;
    WhatsNewLaunchCoordinator coordinator { std::make_unique<BuiltInWhatsNewService>(), defaults,
        [this](WhatsNewLaunchCoordinator &) { ++presented; },
        [this] {
            return std::pair { version, build };
        } };

    // A null string leaves its key unset, as on a machine that never stored it. An empty string
    // would be stored, which is a different case.
    void storeLast(const QString &lastVersion, const QString &lastBuild)
    {
        if (!lastVersion.isNull())
            defaults.setString(WhatsNewLaunchCoordinator::lastLaunchedVersionKey, lastVersion);
        if (!lastBuild.isNull())
            defaults.setString(WhatsNewLaunchCoordinator::lastLaunchedBuildKey, lastBuild);
    }
};

} // namespace

class tst_WhatsNewCoordinator : public QObject
{
    Q_OBJECT
private slots:
    void compare_data();
    void compare();
    void decision_data();
    void decision();
    void aSecondCheckDoesNotShowAgain();
    void sameVersionInAnotherFormIsNoDowngrade();
    void showManuallyListsEveryRelease();
    void theLaunchAfterTheFirstIsNoUpdate();
    void theProgramIsItsNewestNotesVersion();
};

void tst_WhatsNewCoordinator::compare_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order");
    QTest::newRow("equal") << "1.5"
                           << "1.5" << 0;
    QTest::newRow("missing piece is 0") << "1.5"
                                        << "1.5.0" << 0;
    // As text "1.10" would sort before "1.9"; as numbers 10 is more than 9.
    QTest::newRow("numeric, not text") << "1.10"
                                       << "1.9" << 1;
    QTest::newRow("older") << "1.5"
                           << "1.5.1" << -1;
    // "5b" is no number and is left out, so "1.5b" counts as 1, not as 1.5.
    QTest::newRow("non-numeric piece dropped") << "1.5b"
                                               << "1" << 0;
    // The empty piece vanishes and 6 moves up to second place: 1.6 against 1.5.
    QTest::newRow("empty pieces dropped") << "1..6"
                                          << "1.5" << 1;
    // "-1" does parse as a number, and it is less than the 0 assumed for the missing piece of "2".
    QTest::newRow("signed piece") << "2.-1"
                                  << "2" << -1;
}

void tst_WhatsNewCoordinator::compare()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    QCOMPARE(compareVersions(a, b), order);
}

void tst_WhatsNewCoordinator::decision_data()
{
    QTest::addColumn<QString>("lastVersion"); // null: not stored
    QTest::addColumn<QString>("lastBuild");
    QTest::addColumn<bool>("hadConfig");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("build");
    QTest::addColumn<bool>("shows");
    QTest::newRow("first run") << QString() << QString() << false << "1.5.1"
                               << "153" << false;
    // Nothing is stored here either, as in the first run. Only the existing configuration shows
    // that the program was used before, so this counts as an update.
    QTest::newRow("used before versions were kept") << QString() << QString() << true << "1.5.1"
                                                    << "153" << true;
    QTest::newRow("update") << "1.5"
                            << "147" << false << "1.5.1"
                            << "153" << true;
    QTest::newRow("downgrade") << "1.5.1"
                               << "153" << false << "1.5"
                               << "147" << false;
    // The build rises from 147 to 150, but builds are compared only when the version texts are the
    // same, and "1.5" and "1.5.0" are not.
    QTest::newRow("same version in another form") << "1.5"
                                                  << "147" << false << "1.5.0"
                                                  << "150" << false;
    QTest::newRow("relaunch") << "1.5.1"
                              << "153" << false << "1.5.1"
                              << "153" << false;
    // Without a stored build there is nothing to compare, so an equal version stays quiet.
    QTest::newRow("no stored build") << "1.5.1" << QString() << false << "1.5.1"
                                     << "153" << false;
    QTest::newRow("newer build") << "1.5"
                                 << "147" << false << "1.5"
                                 << "153" << true;
    QTest::newRow("older build") << "1.5"
                                 << "153" << false << "1.5"
                                 << "147" << false;
    // Both builds must be numbers to be compared. If either is not, as here and in the next two
    // rows, the window stays closed even where the digits look newer.
    QTest::newRow("stored build not a number") << "1.5"
                                               << "153a" << false << "1.5"
                                               << "160" << false;
    QTest::newRow("build not a number") << "1.5"
                                        << "147" << false << "1.5"
                                        << "153a" << false;
    QTest::newRow("empty build") << "1.5"
                                 << "147" << false << "1.5"
                                 << "" << false;
}

void tst_WhatsNewCoordinator::decision()
{
    QFETCH(QString, lastVersion);
    QFETCH(QString, lastBuild);
    QFETCH(bool, hadConfig);
    QFETCH(QString, version);
    QFETCH(QString, build);
    QFETCH(bool, shows);
    Rig rig;
    rig.storeLast(lastVersion, lastBuild);
    // Has to be set before checkOnLaunch, which uses it when no version is stored.
    rig.coordinator.setHadExistingConfigAtLaunch(hadConfig);
    rig.version = version;
    rig.build = build;
    rig.coordinator.checkOnLaunch();
    QCOMPARE(rig.presented, shows ? 1 : 0);
    // Version and build are stored whatever was decided, even after a downgrade, so the next
    // launch compares with this one. The seen version below is stored only if the window was
    // shown.
    QCOMPARE(rig.defaults.string(WhatsNewLaunchCoordinator::lastLaunchedVersionKey), std::optional(version));
    QCOMPARE(rig.defaults.string(WhatsNewLaunchCoordinator::lastLaunchedBuildKey), std::optional(build));
    QCOMPARE(rig.defaults.string(WhatsNewLaunchCoordinator::lastSeenVersionKey),
        shows ? std::optional(version) : std::nullopt);
    QCOMPARE(rig.coordinator.isAutomaticPresentation(), shows);
    // An update lists both embedded releases, not only those newer than the stored version.
    QCOMPARE(rig.coordinator.releasesToDisplay().size(), shows ? 2 : 0);
}

void tst_WhatsNewCoordinator::aSecondCheckDoesNotShowAgain()
{
    Rig rig;
    rig.storeLast("1.5", "147");
    rig.coordinator.checkOnLaunch();
    // The first check stored 1.5.1 and 153, so the second finds a plain relaunch.
    rig.coordinator.checkOnLaunch();
    QCOMPARE(rig.presented, 1);
}

void tst_WhatsNewCoordinator::sameVersionInAnotherFormIsNoDowngrade()
{
    Rig rig;
    rig.storeLast("1.5", "147");
    rig.version = "1.5.0";
    // The build is still the Rig's 153 against a stored 147, and the window stays closed all the
    // same. The expected message shows which branch was taken; a downgrade would also leave the
    // count at 0.
    QTest::ignoreMessage(QtInfoMsg, "Same version in another form (1.5 -> 1.5.0) - not showing What's New");
    rig.coordinator.checkOnLaunch();
    QCOMPARE(rig.presented, 0);
}

void tst_WhatsNewCoordinator::showManuallyListsEveryRelease()
{
    Rig rig;
    rig.storeLast("1.5.1", "153");
    QTest::ignoreMessage(QtInfoMsg, "Showing What's New manually with 2 releases");
    // The stored version equals the current one, so a launch check would show nothing. Opening by
    // hand skips that comparison and leaves the seen version unset.
    rig.coordinator.showManually();
    QCOMPARE(rig.presented, 1);
    QVERIFY(!rig.coordinator.isAutomaticPresentation());
    QCOMPARE(rig.coordinator.releasesToDisplay().value(0).version, "1.5.1");
    QCOMPARE(rig.coordinator.releasesToDisplay().value(1).version, "1.5");
    QVERIFY(!rig.defaults.contains(WhatsNewLaunchCoordinator::lastSeenVersionKey));
}

// A first launch makes no check; the launch after it, with the settings the
// first one stored, opens nothing until the version changes.
void tst_WhatsNewCoordinator::theLaunchAfterTheFirstIsNoUpdate()
{
    Rig rig;
    rig.coordinator.recordFirstLaunch();
    QCOMPARE(
        rig.defaults.string(WhatsNewLaunchCoordinator::lastLaunchedVersionKey), std::optional(rig.version));
    QCOMPARE(rig.defaults.string(WhatsNewLaunchCoordinator::lastLaunchedBuildKey), std::optional(rig.build));
    QCOMPARE(rig.presented, 0);

    // The first launch left a configuration behind. Had it not stored the version as well, this
    // check would take the program for one used before versions were kept and open the window.
    rig.coordinator.setHadExistingConfigAtLaunch(true);
    rig.coordinator.checkOnLaunch();
    QCOMPARE(rig.presented, 0);
    // The embedded notes have no 1.6, and the window still opens: the decision rests on the
    // versions, not on the list of releases.
    rig.version = "1.6";
    rig.coordinator.checkOnLaunch();
    QCOMPARE(rig.presented, 1);
}

// The window's "You're using version" line and About name the version of
// the notes the window lists first.
void tst_WhatsNewCoordinator::theProgramIsItsNewestNotesVersion()
{
    const auto data = BuiltInWhatsNewService().loadData();
    QVERIFY(data && !data->releases.isEmpty());
    // Uses the program's real version, not the Rig's. Raising it without putting notes for it
    // first in the list fails here.
    QCOMPARE(WhatsNewLaunchCoordinator::bundleVersion().first, data->releases.first().version);
}

QTEST_GUILESS_MAIN(tst_WhatsNewCoordinator)
#include "tst_WhatsNewCoordinator.moc"
