/*
 * Checks the sync settings section and its status row against a fake system and a clock moved by
 * hand. The fixture binds a preference and an availability to a status; tests then change the
 * preference, sign in or record events, and read the outcome from the widgets. The press callbacks
 * are supplied by the tests, so no real sync runs. Along the way some states are saved as
 * pictures, if a folder for them is set.
 */
#include "Tavelune/About/TextButton.h"
#include "Tavelune/Settings/LineLimitedLabel.h"
#include "Tavelune/Settings/SettingsBlockWithToggle.h"
#include "Tavelune/Settings/SettingsSwitch.h"
#include "Tavelune/Sync/CloudSyncPreference.h"
#include "Tavelune/Sync/CloudSyncStatus.h"
#include "Tavelune/Sync/CloudSyncStatusRow.h"
#include "Tavelune/Sync/SyncSection.h"

#include "MoreUI/Localization/Localized.h"

#include "Vodoziriru/Extensions/String+Path.h"

#include "FakeSyncSystem.h"

#include "Platform/UbiquityContainer.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

using namespace Tavelune;
using Kind = CloudSyncStatus::State::Kind;
using Event = CloudSyncStatus::Event;

namespace {

// A status over a fake system, with a clock the test moves.
struct Fixture
{
    explicit Fixture(const QString &suite)
        : defaults(Platform::UserDefaults::suite(suite))
    {
        // Clears what an earlier run may have left before the objects below are built on it; the
        // tests count on the preference starting out on.
        for (const QString &key : defaults.keys())
            defaults.removeObject(key);
        availability = std::make_unique<CloudSyncAvailability>(system.environment());
        preference = std::make_unique<CloudSyncPreference>(defaults);
        // The clock lambda holds the fixture's address, so a fixture must stay where it was built.
        // Assigning now moves the status's time.
        status = std::make_unique<CloudSyncStatus>(
            defaults, [this] { return now; }, false);
        status->bind(*preference, *availability);
    }

    // Signs in and waits until resolving ends. Without a container the account is there but no
    // folder is found, which leaves the status at starting, as rowByState expects.
    void signIn(bool withContainer)
    {
        system.identity = true;
        system.container = withContainer ? std::optional(QStringLiteral("/c")) : std::nullopt;
        // The fake's fields must be set before this call, which tells the availability to look at
        // them.
        availability->identityDidChange();
        QTRY_VERIFY(availability->isSignedIn());
        QTRY_VERIFY(!availability->isResolving());
    }

    Platform::UserDefaults &defaults;
    FakeSystem system;
    QDateTime now = QDateTime::fromSecsSinceEpoch(1800000000, Qt::UTC);
    // Members are destroyed in reverse order, so the status goes before the preference and
    // availability it is bound to, and the fake system outlives all three.
    std::unique_ptr<CloudSyncAvailability> availability;
    std::unique_ptr<CloudSyncPreference> preference;
    std::unique_ptr<CloudSyncStatus> status;
};

// A row without a subtitle label reads as an empty string, so tests can compare text without
// checking for null.
QString rowSubtitle(SyncSection &section)
{
    const LineLimitedLabel *subtitle = section.switchRow()->subtitleLabel();
    return subtitle ? subtitle->text() : QString();
}

// Does nothing unless TAVELUNE_SHOTS names a folder. The pictures are for looking at; no check
// depends on them.
void shoot(QWidget &widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("TAVELUNE_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    widget.grab().save(folder + "/" + name + ".png");
}

} // namespace

class tst_SyncSection : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs after every test function and every data row, so a forced locale cannot leak into tests
    // that compare English text.
    void cleanup() { MoreUI::setForceCurrentLocale(std::nullopt); }
    void switchFollowsPreferenceAndAvailability();
    void rowByState();
    void idleTextAdvancesEveryMinute();
    void pressAndPicture_data();
    void pressAndPicture();
};

void tst_SyncSection::switchFollowsPreferenceAndAvailability()
{
    Fixture f("tst_SyncSection.switch");
    SyncSection section(*f.preference, *f.availability, *f.status, [] {});
    // Signed out with the preference on: the switch shows on but is locked.
    QVERIFY(section.syncSwitch()->isChecked());
    QVERIFY(!section.syncSwitch()->isEnabled());
    // Said once, in the row, with the folder to make, which wraps after any "/" but the first.
    QCOMPARE(rowSubtitle(section),
        MoreUI::localized(QStringLiteral("prefs_icloud_sync_unavailable.%@"),
            Vodoziriru::wrappingPath(
                Vodoziriru::abbreviatingHomeWithTilde(Platform::UbiquityContainer::defaultPath()))));
    QVERIFY(rowSubtitle(section).contains("/Tavelune/Sync"));
    QCOMPARE(f.status->state().kind, Kind::unavailable);
    QVERIFY(!section.isStatusShown());
    QCOMPARE(section.statusRow()->text(), QString());
    QVERIFY(!section.statusRow()->isSyncNowShown());
    QVERIFY(section.switchRow()->helpButton());
    // heightForWidth gives -1 when the height does not depend on the width; the size hint then
    // supplies a usable height.
    section.resize(460, std::max(section.heightForWidth(460), section.sizeHint().height()));
    shoot(section, "sync-unavailable-en");

    f.signIn(true);
    QTRY_VERIFY(section.syncSwitch()->isEnabled());
    QCOMPARE(rowSubtitle(section), QString());
    // The switch starts on, so this click turns the preference off and the next one turns it on
    // again.
    section.syncSwitch()->click();
    QVERIFY(!f.preference->isEnabled());
    QVERIFY(!section.isStatusShown());
    QCOMPARE(f.status->state().kind, Kind::off);
    section.syncSwitch()->click();
    QVERIFY(f.preference->isEnabled());
    QVERIFY(section.isStatusShown());
}

void tst_SyncSection::rowByState()
{
    Fixture f("tst_SyncSection.states");
    int presses = 0;
    // The row has its own clock argument; reading f.now here keeps it in step with the status.
    CloudSyncStatusRow row(
        *f.status, [&] { ++presses; }, [&] { return f.now; });
    f.preference->setEnabled(false);
    QCOMPARE(row.text(), QString());
    QVERIFY(!row.isSyncNowShown());

    f.preference->setEnabled(true);
    f.signIn(false);
    QCOMPARE(f.status->state().kind, Kind::starting);
    QCOMPARE(row.text(), MoreUI::localized(QStringLiteral("prefs_icloud_status_starting")));
    QVERIFY(!row.isSyncNowShown());
    row.resize(420, std::max(row.heightForWidth(420), row.sizeHint().height()));
    shoot(row, "row-starting-en");

    // The container appears only now, and the state moves from starting to idle without a second
    // sign-in.
    f.system.container = QStringLiteral("/c");
    f.system.runPending();
    QTRY_COMPARE(f.status->state().kind, Kind::idle);
    // Idle with no sync recorded yet, hence not the "Last synced" text checked at the end.
    QCOMPARE(row.text(), QString("Ready to sync"));
    QVERIFY(row.isSyncNowShown());
    QTest::mouseClick(row.syncNowButton(), Qt::LeftButton);
    // A press only calls the callback; the state changes when the test records an event.
    QCOMPARE(presses, 1);

    f.status->record({ Event::Kind::pushScheduled });
    QCOMPARE(row.text(), QString("Syncing…"));
    QVERIFY(!row.isSyncNowShown());

    // A failure shows as one, and can be tried again from the row.
    f.status->record(Event::failed(CloudSyncStatus::Failure::pushFailed));
    QCOMPARE(row.text(), MoreUI::localized(QStringLiteral("prefs_icloud_status_error_push")));
    QVERIFY(row.isSyncNowShown());
    row.resize(420, std::max(row.heightForWidth(420), row.sizeHint().height()));
    shoot(row, "row-error-en");
    QTest::mouseClick(row.syncNowButton(), Qt::LeftButton);
    QCOMPARE(presses, 2);
    // A reconcile clears the failure and is stamped with f.now, which has not moved, hence "just
    // now".
    f.status->record({ Event::Kind::settingsReconciled });
    QCOMPARE(row.text(), QString("Last synced just now"));
}

void tst_SyncSection::idleTextAdvancesEveryMinute()
{
    Fixture f("tst_SyncSection.tick");
    f.signIn(true);
    f.status->record({ Event::Kind::settingsReconciled });
    MoreUI::setForceCurrentLocale(QStringLiteral("ru"));
    CloudSyncStatusRow row(
        *f.status, [] {}, [&] { return f.now; });
    QCOMPARE(row.text(), QString("Синхронизировано только что"));
    // Found as a child object, so the timer must stay parented to the row.
    QTimer *ticker = row.findChild<QTimer *>();
    QVERIFY(ticker && ticker->isActive());
    QCOMPARE(ticker->interval(), 60000);
    f.now = f.now.addSecs(5 * 60);
    // Fires the timer by hand instead of waiting a minute. The text is worked out again from
    // f.now, now 300 seconds past the sync, which gives 5 minutes.
    QMetaObject::invokeMethod(ticker, "timeout");
    QCOMPARE(row.text(), QString("Синхронизировано 5 минут назад"));
}

void tst_SyncSection::pressAndPicture_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("en") << "en";
    QTest::newRow("ru") << "ru";
}

void tst_SyncSection::pressAndPicture()
{
    QFETCH(QString, locale);
    MoreUI::setForceCurrentLocale(locale);
    Fixture f("tst_SyncSection.picture." + locale);
    f.now = QDateTime::currentDateTimeUtc(); // the section's row reads the real clock
    f.signIn(true);
    // Steps back 420 seconds to record the sync, then forward again, so the section opens on a
    // sync 7 minutes old.
    f.now = f.now.addSecs(-7 * 60);
    f.status->record({ Event::Kind::settingsReconciled });
    f.now = f.now.addSecs(7 * 60);
    // Stands in for a real sync: pressing the button records a reconcile at f.now, which replaces
    // the older time.
    SyncSection section(*f.preference, *f.availability, *f.status,
        [&] { f.status->record({ Event::Kind::settingsReconciled }); });
    section.resize(460, std::max(section.heightForWidth(460), section.sizeHint().height()));
    section.show();
    QVERIFY(QTest::qWaitForWindowExposed(&section));
    shoot(section, "sync-idle-" + locale);
    const QString before = section.statusRow()->text();
    QTest::mouseClick(section.statusRow()->syncNowButton(), Qt::LeftButton);
    QVERIFY(section.statusRow()->text() != before);
    // Equal times mean no time has passed. The row reads the real clock, so the texts agree only
    // while the moments since f.now was taken still count as just now.
    QCOMPARE(section.statusRow()->text(), CloudSyncStatus::statusText(f.now, f.now, MoreUI::Locale(locale)));
    shoot(section, "sync-pressed-" + locale);
    QPalette dark = section.palette();
    dark.setColor(QPalette::Window, QColor(0x24, 0x24, 0x26));
    dark.setColor(QPalette::WindowText, QColor(0xF2, 0xF2, 0xF7));
    section.setPalette(dark);
    section.setAutoFillBackground(true);
    shoot(section, "sync-pressed-dark-" + locale);
    // Nothing is cut off: the button fits inside the row.
    TextButton *button = section.statusRow()->syncNowButton();
    QVERIFY(button->geometry().right() <= section.statusRow()->width());
    // A layout could fit the button by squeezing it, so its width is checked against its size hint
    // as well.
    QVERIFY(button->width() >= button->sizeHint().width());
}

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(tst_SyncSection)
#include "tst_SyncSection.moc"
