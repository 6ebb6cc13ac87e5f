/*
 * Puts an AppIconPresenter over a real AppDelegate and checks which icons it plans, and what the
 * tray item and the main window's icon show as the figures change. The slots build an Icons
 * fixture, which supplies the tray host answer, the countdown length and the artwork as callbacks.
 * startAt stores a configuration and waits for the first plan to be applied; show then hands in a
 * time and refreshes. Results are read from tooltips, icon cache keys and the presenter's count of
 * drawings. The configuration is stored outside the fixture, so a test writes the settings it
 * depends on before it starts the presenter.
 */
#include "Tavelune/MainWindow/AppIconPresenter.h"

#include "Tavelune/Shell/AppDelegate.h"
#include "Tavelune/Shell/MenubarIconController.h"
#include "Tavelune/Timer/ConfigFile.h"

#include <QSystemTrayIcon>
#include <QTest>
#include <QWidget>

using namespace Tavelune;

namespace {

// A presenter whose tray host and artwork the test decides, over a delegate
// whose main panel exists.
struct Icons
{
    explicit Icons(bool trayHost = true)
    {
        // The delegate is shared and its panel made before the presenter is built, since
        // taskbarIconKey() dereferences the main window.
        AppDelegate::setShared(&delegate);
        delegate.showMainPanel(false);
        AppIconPresenter::Environment env;
        // The callbacks capture this and read the members when called, so a test can change
        // baseFails midway without building a new presenter.
        env.trayAvailable = [this] { return hasTrayHost; };
        env.countdownLength = [] { return 1500.0; };
        env.dockBase = [this] {
            // Counted before the failure check, so a failed read counts as well as a good one.
            ++baseReads;
            // A null image stands for artwork that could not be had.
            if (baseFails)
                return QImage();
            QImage base(256, 256, QImage::Format_ARGB32_Premultiplied);
            base.fill(Qt::darkRed);
            return base;
        };
        // Set before the presenter is built, so a question asked as early as its constructor gets
        // the test's answer.
        hasTrayHost = trayHost;
        presenter = std::make_unique<AppIconPresenter>(env);
    }
    ~Icons()
    {
        // The presenter goes first, while the delegate is still alive and still the shared one.
        presenter.reset();
        AppDelegate::setShared(nullptr);
    }

    void startAt(AppIconLocation location)
    {
        ConfigFile config = ConfigFile::stored();
        config.appIconLocation = location;
        // Both countdowns are on, so the tests that start here differ by location and tray host
        // alone.
        config.proDynamicIconMenubar = true;
        config.proDynamicIconDock = true;
        ConfigFile::setStored(config);
        presenter->start();
        // Runs the event loop until a plan is in force. Later checks dereference applied(), which
        // is empty before that.
        QTRY_VERIFY(presenter->applied().has_value());
    }

    void show(TimeWrapper time)
    {
        presenter->setTime(time);
        presenter->refresh();
    }

    // Null while there is no tray item, which the tests use to check its absence.
    QSystemTrayIcon *tray() const { return delegate.menubarIcon().menuBarIcon(); }
    // A QIcon's cache key identifies its contents: an unchanged key means the same icon is still
    // set, a new key that it was replaced.
    qint64 taskbarIconKey() const { return delegate.mainWnd()->windowIcon().cacheKey(); }

    // Declared before the presenter and so destroyed after it; mutable lets the accessors above
    // stay const.
    mutable AppDelegate delegate;
    bool hasTrayHost = true;
    bool baseFails = false;
    int baseReads = 0;
    std::unique_ptr<AppIconPresenter> presenter;
};

} // namespace

class tst_AppIconPresenter : public QObject
{
    Q_OBJECT
private slots:
    // Moves QStandardPaths to its test locations before the first slot runs, so that paths taken
    // from it are not the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void plans_data();
    void plans();
    void sameFiguresSendNothing();
    void withoutATrayHostOnlyTheTaskbarFiguresAreDrawn();
    void switchingTheCountdownOffRestoresTheStaticIcons();
    void aFailedDrawingKeepsTheLastGoodIcon();
};

void tst_AppIconPresenter::plans_data()
{
    QTest::addColumn<AppIconLocation>("location");
    QTest::addColumn<bool>("trayHost");
    QTest::addColumn<bool>("timeKnown");
    QTest::addColumn<QString>("plan"); // tray item, task-bar entry, tray countdown, task-bar countdown
    QTest::newRow("tray") << AppIconLocation::tray << true << true << "1010";
    // Without a host the tray item stays planned and the task-bar entry joins it, so the
    // application can still be reached.
    QTest::newRow("tray without a tray host") << AppIconLocation::tray << false << true << "1111";
    QTest::newRow("task bar") << AppIconLocation::dock << true << true << "0101";
    QTest::newRow("both") << AppIconLocation::trayAndDock << true << true << "1111";
    // Both countdown settings are on here too, but with no time set there is nothing to draw, so
    // the last two bits stay 0.
    QTest::newRow("both before any figures") << AppIconLocation::trayAndDock << true << false << "1100";
}

void tst_AppIconPresenter::plans()
{
    QFETCH(AppIconLocation, location);
    QFETCH(bool, trayHost);
    QFETCH(bool, timeKnown);
    QFETCH(QString, plan);
    Icons icons(trayHost);
    // Starts from a default configuration, so nothing stored by another test leaks in. The
    // location goes straight to makePlan, and start() is not called.
    ConfigFile config;
    config.proDynamicIconMenubar = true;
    config.proDynamicIconDock = true;
    ConfigFile::setStored(config);
    if (timeKnown)
        icons.presenter->setTime(TimeWrapper { false, 24, 59 });
    const IconPlan made = icons.presenter->makePlan(location);
    // One string for the four flags lets a failure show the whole plan at once.
    const auto bit = [](bool on) { return on ? QLatin1Char('1') : QLatin1Char('0'); };
    QCOMPARE(QString() + bit(made.menubarItem) + bit(made.dockTile) + bit(made.menubarCountdown)
            + bit(made.dockCountdown),
        plan);
}

void tst_AppIconPresenter::sameFiguresSendNothing()
{
    Icons icons;
    icons.startAt(AppIconLocation::trayAndDock);
    QVERIFY(icons.tray());
    icons.show({ false, 24, 59 });
    QCOMPARE(icons.tray()->toolTip(), QStringLiteral("24'59")); // the panel's form
    const qint64 trayKey = icons.tray()->icon().cacheKey();
    const qint64 taskbarKey = icons.taskbarIconKey();
    // One drawing for the tray and one for the task bar.
    QCOMPARE(icons.presenter->cache().drawings(), 2);
    // A tick with the same figures neither draws nor sets an icon.
    icons.show({ false, 24, 59 });
    QCOMPARE(icons.presenter->cache().drawings(), 2);
    QCOMPARE(icons.tray()->icon().cacheKey(), trayKey);
    QCOMPARE(icons.taskbarIconKey(), taskbarKey);
    icons.show({ false, 24, 58 });
    // New figures cost two more drawings, 2 + 2 = 4.
    QCOMPARE(icons.presenter->cache().drawings(), 4);
    QVERIFY(icons.tray()->icon().cacheKey() != trayKey);
    QCOMPARE(icons.tray()->toolTip(), QStringLiteral("24'58"));
    // The artwork under the task-bar figures is read once.
    QCOMPARE(icons.baseReads, 1);
}

void tst_AppIconPresenter::withoutATrayHostOnlyTheTaskbarFiguresAreDrawn()
{
    // The tray item waits for a host, and no tray figures are drawn for nobody.
    Icons icons(false);
    icons.startAt(AppIconLocation::trayAndDock);
    QVERIFY(!icons.tray());
    icons.show({ false, 24, 59 });
    icons.show({ false, 24, 58 });
    // Two different times give one task-bar drawing each; with tray figures it would be 4.
    QCOMPARE(icons.presenter->cache().drawings(), 2);
}

void tst_AppIconPresenter::switchingTheCountdownOffRestoresTheStaticIcons()
{
    Icons icons;
    icons.startAt(AppIconLocation::trayAndDock);
    icons.show({ true, 1, 5 });
    QCOMPARE(icons.tray()->toolTip(), QStringLiteral("01'05"));
    const qint64 countdownKey = icons.taskbarIconKey();
    // Nothing calls the presenter after these writes: it has to notice the stored change by
    // itself, hence the waiting check below.
    ConfigFile::setField(&ConfigFile::proDynamicIconMenubar, false);
    ConfigFile::setField(&ConfigFile::proDynamicIconDock, false);
    QTRY_VERIFY(!icons.presenter->applied()->menubarCountdown && !icons.presenter->applied()->dockCountdown);
    QCOMPARE(icons.tray()->toolTip(), QStringLiteral("Tavelune"));
    QVERIFY(icons.taskbarIconKey() != countdownKey);

    // Moving to the task bar alone takes the tray item away.
    ConfigFile::setField(&ConfigFile::appIconLocation, AppIconLocation::dock);
    QTRY_VERIFY(!icons.presenter->applied()->menubarItem);
    QVERIFY(!icons.tray());
}

void tst_AppIconPresenter::aFailedDrawingKeepsTheLastGoodIcon()
{
    Icons icons;
    icons.startAt(AppIconLocation::dock);
    // No time has been set yet, so this is the icon from before any figures.
    const qint64 shown = icons.taskbarIconKey();
    icons.baseFails = true;
    icons.show({ false, 10, 0 });
    QCOMPARE(icons.taskbarIconKey(), shown);
    // The artwork is read again until it can be had, and the next good drawing replaces the icon.
    icons.baseFails = false;
    icons.show({ false, 9, 59 });
    // Starting reads no artwork, the failed drawing reads it once and the good one once more.
    QCOMPARE(icons.baseReads, 2);
    QVERIFY(icons.taskbarIconKey() != shown);
}

QTEST_MAIN(tst_AppIconPresenter)
#include "tst_AppIconPresenter.moc"
