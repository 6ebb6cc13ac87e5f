/*
 * Checks the texts, the AM/PM mark and the blinking colon of ClockView against a wall clock moved
 * by hand. The view takes its time from the same rig.clock.wall that the test sets, and its end
 * time from the rig's countdown of 25 minutes. Locale and wall time are set before the view is
 * made, because its texts are already filled in by its constructor.
 */
#include "PanelTestKit.h"

#include "Tavelune/MainWindow/ClockView.h"

#include "MoreUI/Localization/Localized.h"

using namespace PanelTest;

class tst_ClockView : public QObject
{
    Q_OBJECT
private slots:
    // The default locale belongs to the whole process, so it is put back after each test, a failed
    // one included.
    void cleanup() { useLocale("en_GB"); }
    void endTimeOnA24HourClock();
    void expiredClockBlinksOnlyInSight();
    void markFollowsTheCurrentTime();
    void localeChangeShowsTheMark();
};

void tst_ClockView::endTimeOnA24HourClock()
{
    useLocale("en_GB");
    Rig rig;
    rig.clock.wall = QDateTime(QDate(2026, 3, 2), QTime(9, 5), Qt::LocalTime);
    MainViewModel &vm = rig.makeViewModel();
    ClockView view(vm.cdTimer(), rig.visibility, nullptr, [&] { return rig.clock.wall; });
    rig.visibility.isVisible = true;
    vm.cdTimer().refresh();

    QCOMPARE(view.title(), MoreUI::localized(QStringLiteral("idle_ongoing_ends_at_title")));
    QCOMPARE(view.mark(), QString());
    // 09:05 plus the 25 minutes of the idle timer is 09:30, with the hour padded to two digits.
    QCOMPARE(view.hourText(), QStringLiteral("09"));
    QCOMPARE(view.minuteText(), QStringLiteral("30"));
    QVERIFY(!view.colonBlinks());

    view.resize(view.sizeHint());
    const QImage image = render(view);
    QVERIFY(showsColour(image, QRect(0, image.height() / 2, image.width(), image.height() / 2),
        ThemeManager::shared().palette().today));
}

void tst_ClockView::expiredClockBlinksOnlyInSight()
{
    useLocale("en_US");
    Rig rig;
    rig.clock.wall = QDateTime(QDate(2026, 3, 2), QTime(13, 40), Qt::LocalTime);
    MainViewModel &vm = rig.makeViewModel();
    // This clock moves by advance() alone, which makes the opacity at a given moment exact enough
    // to compare.
    MoreUI::ManualAnimationClock animation;
    ClockView view(vm.cdTimer(), rig.visibility, nullptr, [&] { return rig.clock.wall; });
    view.setAnimationClock(animation);
    rig.visibility.isVisible = true;
    vm.appState = AppState::going;
    Rig::settle();
    // 27 minutes run past the 25-minute end. The expired clock shows the time now, 13:40 + 27 min
    // = 14:07, and not the end at 14:05.
    rig.tickAfter(27 * 60);
    Rig::settle();
    QVERIFY(vm.cdTimer().timeExpired());

    QCOMPARE(view.title(), MoreUI::localized(QStringLiteral("expired_clock_title")));
    QCOMPARE(view.mark(), QStringLiteral("P"));
    QCOMPARE(view.hourText(), QStringLiteral("2"));
    QCOMPARE(view.minuteText(), QStringLiteral("07"));
    QVERIFY(view.colonBlinks());
    QCOMPARE(view.colonOpacity(), 1.0); // it waits 0.15 s
    // After the wait, 0.3 s is half of a 0.6 s fade, so the opacity is 0.5; the next 0.3 s takes
    // it to 0.
    animation.advance(0.15 + 0.3);
    QVERIFY(std::abs(view.colonOpacity() - 0.5) < 1e-3);
    animation.advance(0.3);
    QVERIFY(view.colonOpacity() < 1e-3);

    // Out of sight the blink stops and the colon returns to full opacity instead of freezing half
    // faded.
    rig.visibility.isVisible = false;
    QVERIFY(!view.colonBlinks());
    QCOMPARE(view.colonOpacity(), 1.0);
    rig.visibility.isVisible = true;
    QVERIFY(view.colonBlinks());
    QCOMPARE(view.colonOpacity(), 1.0); // starting over
}

void tst_ClockView::markFollowsTheCurrentTime()
{
    useLocale("en_US");
    Rig rig;
    rig.clock.wall = QDateTime(QDate(2026, 3, 2), QTime(11, 50), Qt::LocalTime);
    MainViewModel &vm = rig.makeViewModel();
    ClockView view(vm.cdTimer(), rig.visibility, nullptr, [&] { return rig.clock.wall; });
    // Ends at 12:15, past noon, while it is still morning.
    QCOMPARE(view.hourText(), QStringLiteral("12"));
    // The mark belongs to 11:50, the time now, although the hour shown is that of the end.
    QCOMPARE(view.mark(), QStringLiteral("A"));
}

void tst_ClockView::localeChangeShowsTheMark()
{
    useLocale("en_GB");
    Rig rig;
    rig.clock.wall = QDateTime(QDate(2026, 3, 2), QTime(15, 0), Qt::LocalTime);
    MainViewModel &vm = rig.makeViewModel();
    ClockView view(vm.cdTimer(), rig.visibility, nullptr, [&] { return rig.clock.wall; });
    rig.visibility.isVisible = true;
    QCOMPARE(view.mark(), QString());

    useLocale("en_US");
    // The refresh after the locale change is what brings the view up to date. The end moves from
    // 15:25 to 15:26, so the hour is still 3.
    rig.clock.advance(60);
    vm.cdTimer().refresh();
    QCOMPARE(view.mark(), QStringLiteral("P"));
    QCOMPARE(view.hourText(), QStringLiteral("3"));
}

QTEST_MAIN(tst_ClockView)
#include "tst_ClockView.moc"
