/*
 * Exercises DisplayPanel as a whole: its context menus and their confirmations, the summary it
 * gives assistive technology, and its titles. A Panel fixture joins the panel to a hand-driven
 * rig, so time passes by tickAfter and state changes reach the panel once Rig::settle has run.
 * Accessibility tests create an AccessibleEvents recorder, which also serves as the listener, so
 * the point at which it is created matters. AnchorLocation's placing arithmetic is checked here as
 * well, without a panel.
 */
#include "PanelTestKit.h"

#include "Tavelune/MainWindow/AnchorLocation.h"
#include "Tavelune/MainWindow/DisplayPanel.h"
#include "Tavelune/MainWindow/MainTimerView.h"
#include "Tavelune/MainWindow/SmallTimerView.h"

#include "MoreUI/Localization/Localized.h"

#include "TestSupport/AccessibleEvents.h"

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

using namespace PanelTest;

namespace {

struct Panel
{
    // The members are initialised in the order of their declaration: vm refers into rig, and panel
    // uses both, so rig has to stay first and panel last. The alert sound is replaced by a
    // counter.
    Panel()
        : vm(rig.makeViewModel())
        , panel(vm, vm.cdTimer(),
              DisplayPanel::Sources { &rig.visibility, rig.stats.get(), [this] { return rig.clock.wall; },
                  [this] { ++alertSounds; } })
    { }

    // geometry() is in the parent's coordinates, the ones menuAt is asked in.
    QPoint digits() const { return panel.timerView().geometry().center(); }
    QPoint smallTimer() const { return panel.smallTimerView().geometry().center(); }

    Rig rig;
    MainViewModel &vm;
    int alertSounds = 0;
    DisplayPanel panel;
};

QStringList texts(const QMenu &menu)
{
    QStringList result;
    for (const QAction *action : menu.actions()) {
        // Dividers are left out, so an index into this list can differ from one into
        // menu.actions().
        if (!action->isSeparator())
            result << action->text();
    }
    return result;
}

QAction *actionNamed(const QMenu &menu, const QString &text)
{
    for (QAction *action : menu.actions()) {
        if (action->text() == text)
            return action;
    }
    // Null when no entry has that text; the caller below dereferences the result directly.
    return nullptr;
}

// Answers the next confirmation alert with the button of the given title.
void answerAlert(const QString &title)
{
    // The alert blocks its caller in an event loop of its own, so the answer is queued beforehand
    // and runs inside that loop. Called after the trigger, it would come too late.
    QTimer::singleShot(0, [title] {
        auto *alert = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(alert);
        QCOMPARE(alert->textFormat(), Qt::PlainText);
        const QList<QAbstractButton *> buttons = alert->buttons();
        QCOMPARE(buttons.size(), 2);
        for (QAbstractButton *button : buttons) {
            // A title that matches neither button clicks nothing, and the alert stays open.
            if (button->text() == title)
                button->click();
        }
    });
}

} // namespace

class tst_DisplayPanel : public QObject
{
    Q_OBJECT
private slots:
    void durationsMenuChecksTheCurrentBase();
    void menusOnlyWhileIdle();
    void statsMenuTotalsOfTheMode();
    void confirmationsAct_data();
    void confirmationsAct();
    void anchorLocation_data();
    void anchorLocation();
    void readAsOneSummary();
    void runningTimeToldOnceAMinute();
    void aStartIsToldOnceInItsFirstSecond();
    void theEndOfAPeriodIsSpoken();
    void nothingIsToldToNobody();
    void titlesFollowTheLanguage();
};

void tst_DisplayPanel::durationsMenuChecksTheCurrentBase()
{
    Panel p;
    auto menu = p.panel.menuAt(p.digits());
    QVERIFY(menu);
    QStringList checked;
    for (const QAction *action : menu->actions()) {
        if (action->isChecked())
            checked << action->text();
    }
    QCOMPARE(checked, QStringList { MoreUI::localized(QStringLiteral("main_ctx_minutes.%lld"), 25) });
    // Dividers count as actions here, which gives 14.
    QCOMPARE(menu->actions().size(), 1 + 6 + 1 + 6); // header, two groups and their divider

    actionNamed(*menu, MoreUI::localized(QStringLiteral("main_ctx_minutes.%lld"), 40))->trigger();
    Rig::settle();
    // The base is kept in seconds (2400) and the stored setting in minutes (40), so both are
    // checked.
    QCOMPARE(p.vm.cdTimer().countDownBase(), 40 * 60.0);
    QCOMPARE(ConfigFile::stored().timerDurationWork, 40);

    // 42 is not among the lengths offered, so no entry may be checked. The menu is fetched again
    // because the old one shows the earlier state.
    p.vm.applyPickedMinutes(42);
    menu = p.panel.menuAt(p.digits());
    for (const QAction *action : menu->actions())
        QVERIFY(!action->isChecked());
}

void tst_DisplayPanel::menusOnlyWhileIdle()
{
    Panel p;
    QVERIFY(p.panel.menuAt(p.smallTimer()));
    // A point in the top right corner, outside both views.
    QVERIFY(!p.panel.menuAt(QPoint(p.panel.width() - 2, 2))); // neither display
    for (const AppState state : { AppState::going, AppState::paused, AppState::timeExpired }) {
        p.vm.appState = state;
        Rig::settle();
        QVERIFY(!p.panel.menuAt(p.digits()));
        QVERIFY(!p.panel.menuAt(p.smallTimer()));
    }
}

void tst_DisplayPanel::statsMenuTotalsOfTheMode()
{
    Panel p;
    // 3725 s is 1 h 2 min 5 s and is shown as 1 and 2, with the seconds dropped. The break session
    // must not add to the focus total.
    record(*p.rig.stats, SessionType::work, 3725);
    record(*p.rig.stats, SessionType::break_, 600);
    auto menu = p.panel.menuAt(p.smallTimer());
    const QString focus = MoreUI::localized(QStringLiteral("key_focus"));
    QStringList expected { MoreUI::localized(QStringLiteral("main_ctx_delete_last.%@"), focus),
        MoreUI::localized(QStringLiteral("main_ctx_reset_todays.%@"), focus),
        MoreUI::localized(
            QStringLiteral("main_today.%@.%@.%@"), focus, QStringLiteral("1"), QStringLiteral("2")),
        MoreUI::localized(
            QStringLiteral("main_yesterday.%@.%@.%@"), focus, QStringLiteral("0"), QStringLiteral("0")) };
    QCOMPARE(texts(*menu), expected);
    // The last entry, yesterday's total, is information and cannot be chosen.
    QVERIFY(!menu->actions().last()->isEnabled());

    p.vm.breakModeEnabled = true;
    Rig::settle();
    menu = p.panel.menuAt(p.smallTimer());
    const QString breakWord = MoreUI::localized(QStringLiteral("key_break"));
    // In break mode the same entry counts the 600 s break instead: 0 hours and 10 minutes.
    QCOMPARE(texts(*menu).value(2),
        MoreUI::localized(
            QStringLiteral("main_today.%@.%@.%@"), breakWord, QStringLiteral("0"), QStringLiteral("10")));
}

void tst_DisplayPanel::confirmationsAct_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("confirmKey");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("left");
    // The columns are the action's index in the menu, the key of the confirming button, whether to
    // confirm, and how many of two sessions remain.
    QTest::newRow("delete last") << 0 << QStringLiteral("main_RUSureAlert_deleteLastBtn") << true << 1;
    QTest::newRow("delete last, cancelled")
        << 0 << QStringLiteral("main_RUSureAlert_deleteLastBtn") << false << 2;
    QTest::newRow("reset today") << 1 << QStringLiteral("main_RUSureAlert_resetBtn") << true << 0;
    QTest::newRow("reset today, cancelled") << 1 << QStringLiteral("main_RUSureAlert_resetBtn") << false << 2;
}

void tst_DisplayPanel::confirmationsAct()
{
    QFETCH(int, entry);
    QFETCH(QString, confirmKey);
    QFETCH(bool, confirm);
    QFETCH(int, left);
    Panel p;
    p.panel.show();
    // Two sessions tell the actions apart: deleting the last leaves 1, resetting the day leaves 0.
    record(*p.rig.stats, SessionType::work, 1500);
    record(*p.rig.stats, SessionType::work, 1500);
    auto menu = p.panel.menuAt(p.smallTimer());
    // Has to come before trigger(), which does not return until the alert is answered.
    answerAlert(confirm ? MoreUI::localized(confirmKey) : MoreUI::localized(QStringLiteral("key_cancel")));
    menu->actions().at(entry)->trigger();
    // The sound goes with the alert itself, so a cancelled one counts too.
    QCOMPARE(p.alertSounds, 1);
    QCOMPARE(int(p.rig.stats->sessions(p.rig.clock.wall, SessionType::work).size()), left);
}

void tst_DisplayPanel::anchorLocation_data()
{
    QTest::addColumn<QMarginsF>("insets");
    QTest::addColumn<QRectF>("placed");
    // A 20 x 10 view in a 100 x 50 area.
    QTest::newRow("all zero: centred") << QMarginsF() << QRectF(40, 20, 20, 10);
    // QMarginsF takes left, top, right, bottom, and a zero means that side is not anchored. Left
    // -1 puts x at -1; bottom 5 puts y at 50 - 5 - 10 = 35.
    QTest::newRow("bottom-leading") << QMarginsF(-1, 0, 0, 5) << QRectF(-1, 35, 20, 10);
    // Right -1 reaches one unit past the edge: x = 100 + 1 - 20 = 81, and y = 50 - 15 - 10 = 25.
    QTest::newRow("bottom-trailing") << QMarginsF(0, 0, -1, 15) << QRectF(81, 25, 20, 10);
    // Between 10 and 100 - 30 = 70 there are 60 units, so x = 10 + (60 - 20) / 2 = 30. Nothing
    // anchors it vertically, which centres y at 20.
    QTest::newRow("both sides: centred between") << QMarginsF(10, 0, 30, 0) << QRectF(30, 20, 20, 10);
}

void tst_DisplayPanel::anchorLocation()
{
    QFETCH(QMarginsF, insets);
    QFETCH(QRectF, placed);
    QCOMPARE(AnchorLocation { insets }.place(QRectF(0, 0, 100, 50), QSizeF(20, 10)), placed);
}

void tst_DisplayPanel::readAsOneSummary()
{
    useLocale("en_GB");
    Panel p;
    QAccessibleInterface *block = QAccessible::queryAccessibleInterface(&p.panel);
    QCOMPARE(block->childCount(), 0); // the title, digits, clock and figure are not read again
    QCOMPARE(
        block->text(QAccessible::Name), QStringLiteral("Ready to focus, 25 minutes left, ends at 10:25"));
    p.vm.startPause();
    Rig::settle();
    // Two seconds of running shorten the time left, while the end stays at 10:25.
    p.rig.tickAfter(2);
    QCOMPARE(
        block->text(QAccessible::Name), QStringLiteral("Focus, 24 minutes 58 seconds left, ends at 10:25"));
    // 1502 s in all, 2 s past the 1500 s focus; the summary changes from the end time to the time
    // now.
    p.rig.tickAfter(25 * 60);
    QVERIFY2(
        block->text(QAccessible::Name) == QStringLiteral("Focus is over, 2 seconds over, time now 10:25"),
        qPrintable(block->text(QAccessible::Name)));
    useLocale("en_US");
    // A further tick makes the panel build its summary again, now with the 12-hour mark.
    p.rig.tickAfter(0.5);
    QVERIFY2(block->text(QAccessible::Name).endsWith(QStringLiteral("10:25 ") + QLocale().amText()),
        qPrintable(block->text(QAccessible::Name)));
    // This class has no cleanup slot, so the process-wide locale is put back by hand.
    useLocale("en_GB");
}

void tst_DisplayPanel::runningTimeToldOnceAMinute()
{
    useLocale("en_GB");
    Panel p;
    p.rig.visibility.isVisible = true; // the countdown tells the views only while they can be seen
    // Created before the start, so the first notice is recorded too.
    TestSupport::AccessibleEvents told;
    p.vm.startPause();
    Rig::settle();
    QCOMPARE(told.names(QAccessible::NameChanged), QStringList { "Focus, 25 minutes left, ends at 10:25" });
    for (int second = 1; second <= 150; ++second)
        p.rig.tickAfter(1);
    // Two and a half minutes of ticks are two notices, one a minute.
    QCOMPARE(told.names(QAccessible::NameChanged),
        (QStringList { "Focus, 25 minutes left, ends at 10:25", "Focus, 24 minutes left, ends at 10:25",
            "Focus, 23 minutes left, ends at 10:25" }));
    // A new state is told at once.
    p.vm.startPause();
    Rig::settle();
    // The pause adds a fourth notice. After 150 s, 1500 - 150 = 1350 s are left, which is 22
    // minutes 30 seconds.
    QCOMPARE(told.names(QAccessible::NameChanged).size(), 4);
    QVERIFY(
        told.names(QAccessible::NameChanged).last().startsWith("Focus paused, 22 minutes 30 seconds left"));
}

// The display ticks ten times a second while it runs: a start, and a resume,
// are one name change each.
void tst_DisplayPanel::aStartIsToldOnceInItsFirstSecond()
{
    useLocale("en_GB");
    Panel p;
    p.rig.visibility.isVisible = true;
    TestSupport::AccessibleEvents told;
    for (const AppState from : { AppState::idle, AppState::paused }) {
        // The first pass leaves the timer running, so this call pauses it and the one below
        // resumes it.
        if (from == AppState::paused) {
            p.vm.startPause();
            Rig::settle();
        }
        // Counted after the pause has been told, so that notice is not taken for the resume's.
        const qsizetype before = told.names(QAccessible::NameChanged).size();
        p.vm.startPause();
        Rig::settle();
        QCOMPARE(p.vm.displayTickPeriod(), 0.1);
        // 1.2 s of ticks carry the display past its first change of second, where a second notice
        // could slip out.
        for (int tick = 0; tick < 12; ++tick)
            p.rig.tickAfter(0.1);
        QCOMPARE(told.names(QAccessible::NameChanged).size(), before + 1);
        QVERIFY(told.names(QAccessible::NameChanged).last().startsWith("Focus, "));
    }
}

// The end of a focus comes without a focus change: it is announced, once.
void tst_DisplayPanel::theEndOfAPeriodIsSpoken()
{
    useLocale("en_GB");
    Panel p;
    p.rig.visibility.isVisible = true;
    TestSupport::AccessibleEvents told;
    p.vm.startPause();
    Rig::settle();
    // Ten minutes in, the focus is still running and nothing has been spoken.
    p.rig.tickAfter(600);
    QCOMPARE(p.panel.announcer().text(), QString());
    // 600 + 901 = 1501 s, one second past the end.
    p.rig.tickAfter(901);
    QCOMPARE(p.vm.appState(), AppState::timeExpired);
    QCOMPARE(p.panel.announcer().text(), MoreUI::localized("main_a11y_timer_expired_focus"));
}

// With nobody listening nothing is built or told; one who comes later hears
// the running time within the minute, and not of an end long past.
void tst_DisplayPanel::nothingIsToldToNobody()
{
    useLocale("en_GB");
    Panel p;
    p.rig.visibility.isVisible = true;
    p.vm.startPause();
    Rig::settle();
    // The period ends before a recorder exists, so the announcement has no listener.
    p.rig.tickAfter(25 * 60 + 1);
    QCOMPARE(p.vm.appState(), AppState::timeExpired);
    QCOMPARE(p.panel.announcer().text(), QString());

    TestSupport::AccessibleEvents told;
    p.rig.tickAfter(1);
    // The first tick after a listener arrives is not told; the notice waits for the minute.
    QCOMPARE(told.names(QAccessible::NameChanged), QStringList());
    // 1501 + 1 + 60 = 1562 s, which is 62 s past the end, hence 1 minute 2 seconds.
    p.rig.tickAfter(60);
    const QStringList names = told.names(QAccessible::NameChanged);
    QCOMPARE(names.size(), 1);
    QVERIFY2(
        names[0].startsWith(MoreUI::localized("main_a11y_timer_expired_focus") + ", 1 minute 2 seconds over"),
        qPrintable(names[0]));
    // The late listener learns of the end from the summary's name; the announcement itself is not
    // made afterwards.
    QCOMPARE(p.panel.announcer().text(), QString());
}

// The titles over the figures are looked up when the state or the language
// changes, not on each paint: a change of language shows the new titles as a
// change of state would.
void tst_DisplayPanel::titlesFollowTheLanguage()
{
    Panel p;
    p.vm.appState = AppState::going;
    Rig::settle();
    const QImage english = render(p.panel);
    MoreUI::setForceCurrentLocale(QStringLiteral("ru"));
    // Runs on leaving the test, even when a check returns early, so the forced language does not
    // reach other tests.
    const auto restore = qScopeGuard([] { MoreUI::setForceCurrentLocale(std::nullopt); });
    QEvent change(QEvent::LanguageChange);
    // sendEvent delivers at once, so the next render already has to show the new titles.
    QCoreApplication::sendEvent(&p.panel, &change);
    const QImage russian = render(p.panel);
    QVERIFY(russian != english);
    // Leaving the state and coming back forces a lookup by state change, which must give the same
    // picture as the language event did.
    p.vm.appState = AppState::idle;
    Rig::settle();
    p.vm.appState = AppState::going;
    Rig::settle();
    QCOMPARE(render(p.panel), russian);
}

QTEST_MAIN(tst_DisplayPanel)
#include "tst_DisplayPanel.moc"
