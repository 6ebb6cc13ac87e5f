/*
 * Checks the row of dots that stands for focus sessions, and the helpers that word durations,
 * dates and session counts. The data-driven tests build a row from plain numbers with
 * makePomodoros, then read it back through the view as a count or as an accessible name. The
 * forced locale is state shared by the whole process, so the tests that compare translated wording
 * force one first and release it with std::nullopt before they finish.
 */
#include "PanelTestKit.h"

#include "Tavelune/MainWindow/FormatHelpers.h"
#include "Tavelune/MainWindow/PomodoroIndicators.h"

#include "MoreUI/Localization/Locale.h"

using namespace PanelTest;

class tst_PomodoroIndicators : public QObject
{
    Q_OBJECT
private slots:
    void makePomodoros_data();
    void makePomodoros();
    void rowShowsTheLastSlotFirstInLapColours();
    void formatHelpers();
    void sessionCountsTakeTheirPluralForm_data();
    void sessionCountsTakeTheirPluralForm();
};

void tst_PomodoroIndicators::makePomodoros_data()
{
    using enum PomodoroState;
    QTest::addColumn<int>("slotCount");
    QTest::addColumn<int>("completed");
    QTest::addColumn<bool>("halfActive");
    QTest::addColumn<std::vector<Pomodoro>>("expected");
    QTest::newRow("2 idle") << 4 << 2 << false
                            << row({ { filled, 1 }, { filled, 1 }, { empty, 0 }, { empty, 0 } });
    QTest::newRow("2 active") << 4 << 2 << true
                              << row({ { filled, 1 }, { filled, 1 }, { half, 1 }, { empty, 0 } });
    // Five sessions in four slots: four fill lap 1, the fifth puts slot 0 on lap 2, and the
    // running one makes slot 1 a half dot of lap 2. Slots 2 and 3 keep their lap 1 dots.
    QTest::newRow("5 active") << 4 << 5 << true
                              << row({ { filled, 2 }, { half, 2 }, { filled, 1 }, { filled, 1 } });
    QTest::newRow("8 idle") << 4 << 8 << false
                            << row({ { filled, 2 }, { filled, 2 }, { filled, 2 }, { filled, 2 } });
    // Two full laps are behind, so the running session opens lap 3 at slot 0.
    QTest::newRow("8 active") << 4 << 8 << true
                              << row({ { half, 3 }, { filled, 2 }, { filled, 2 }, { filled, 2 } });
    // Fewer than one slot is one slot.
    QTest::newRow("no slots") << 0 << 3 << true << row({ { half, 4 } });
    QTest::newRow("negative slots") << -2 << 0 << false << row({ { empty, 0 } });
}

void tst_PomodoroIndicators::makePomodoros()
{
    QFETCH(int, slotCount);
    QFETCH(int, completed);
    QFETCH(bool, halfActive);
    QFETCH(std::vector<Pomodoro>, expected);
    const std::vector<Pomodoro> made = PomodoroIndicators::makePomodoros(slotCount, completed, halfActive);
    QVERIFY(made == expected);
    // The view has just the dots to count from. In "5 active" the laps add up to 2 + 2 + 1 + 1 =
    // 6, and the unfinished half dot takes one off, which leaves 5.
    QCOMPARE(PomodoroIndicators(made).sessionCount(), std::max(completed, 0));
}

void tst_PomodoroIndicators::rowShowsTheLastSlotFirstInLapColours()
{
    const FocusPalette &palette = ThemeManager::shared().palette();
    PomodoroIndicators view(PomodoroIndicators::makePomodoros(8, 0, false));
    view.resize(view.sizeHint());
    // Each group of four has three gaps of 2, and a gap of 7 parts the groups: 64 + 12 + 7 = 83
    // wide.
    QCOMPARE(view.sizeHint(), QSize(8 * 8 + 6 * 2 + 7, 8)); // two groups of four
    QImage image = render(view);
    for (const auto &[centre, slot] : view.dotCentres())
        QVERIFY(showsColour(image, QRect(centre.toPoint(), QSize(1, 1)), palette.graphicMuted));

    // The ninth session puts slot 0 on lap 2 while the other seven slots stay on lap 1. Slot 0 is
    // the last entry of dotCentres, so the back dot has the second lap colour and the front dot
    // the first.
    view.setPomodoros(PomodoroIndicators::makePomodoros(8, 9, false));
    image = render(view);
    const auto centres = view.dotCentres();
    QCOMPARE(centres.front().second, 7);
    QCOMPARE(centres.back().second, 0);
    QVERIFY(showsColour(image, QRect(centres.back().first.toPoint(), QSize(1, 1)), palette.pomodoroLaps[1]));
    QVERIFY(showsColour(image, QRect(centres.front().first.toPoint(), QSize(1, 1)), palette.pomodoroLaps[0]));

    // 33 sessions bring slot 0 to lap 5, which takes the colour of lap 1 again.
    view.setPomodoros(PomodoroIndicators::makePomodoros(8, 4 * 8 + 1, false)); // lap 5
    image = render(view);
    QVERIFY(showsColour(
        image, QRect(view.dotCentres().back().first.toPoint(), QSize(1, 1)), palette.pomodoroLaps[0]));
    QVERIFY(view.testAttribute(Qt::WA_TransparentForMouseEvents));
}

void tst_PomodoroIndicators::formatHelpers()
{
    QCOMPARE(joinedNonEmpty({ QStringLiteral("a"), QString(), QStringLiteral("b") }), QStringLiteral("a, b"));
    QCOMPARE(joinedNonEmpty({ QString(), QString() }), QString());
    // A key without a translation comes back as it is, and the argument is dropped.
    QCOMPARE(localizedFormat(QStringLiteral("no_such_key"), 3), QStringLiteral("no_such_key"));

    MoreUI::setForceCurrentLocale(QStringLiteral("en"));
    QCOMPARE(localizedFormat(QStringLiteral("main_ctx_minutes.%lld"), 3), QStringLiteral("3 min"));
    // 3725 seconds are 1 h 2 min 5 s; the seconds are left out.
    QCOMPARE(formattedDuration(3725), QStringLiteral("1 hour, 2 minutes"));
    QCOMPARE(formattedDuration(-5), formattedDuration(0));
    QCOMPARE(formattedDuration(0), QStringLiteral("0 minutes"));
    QCOMPARE(formattedDuration(7200), QStringLiteral("2 hours"));

    MoreUI::setForceCurrentLocale(QStringLiteral("ru"));
    // This value was worded in English above and keeps that text after the switch. The Russian
    // checks below therefore need durations that have not been formatted before in this process.
    QCOMPARE(formattedDuration(3725), QStringLiteral("1 hour, 2 minutes")); // worded once per process
    QCOMPARE(formattedDuration(2 * 3600 + 5 * 60), QStringLiteral("2 часа 5 минут"));
    QCOMPARE(formattedDuration(21 * 60), QStringLiteral("21 минута"));
    MoreUI::setForceCurrentLocale(std::nullopt);

    QVERIFY(!fullDateFormatter().string(QDate(2026, 3, 2)).isEmpty());
}

void tst_PomodoroIndicators::sessionCountsTakeTheirPluralForm_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("breaks");
    QTest::newRow("en 1") << "en" << 1 << "1 focus session"
                          << "1 break";
    QTest::newRow("en 0") << "en" << 0 << "0 focus sessions"
                          << "0 breaks";
    QTest::newRow("en 21") << "en" << 21 << "21 focus sessions"
                           << "21 breaks";
    QTest::newRow("ru 1") << "ru" << 1 << "1 сессия фокуса"
                          << "1 перерыв";
    QTest::newRow("ru 3") << "ru" << 3 << "3 сессии фокуса"
                          << "3 перерыва";
    // 11 ends in 1 but takes the form for many, unlike 1 and 21; 22 goes with 3.
    QTest::newRow("ru 11") << "ru" << 11 << "11 сессий фокуса"
                           << "11 перерывов";
    QTest::newRow("ru 22") << "ru" << 22 << "22 сессии фокуса"
                           << "22 перерыва";
    QTest::newRow("uk 21") << "uk" << 21 << "21 сесія фокусу"
                           << "21 перерва";
    QTest::newRow("uk 4") << "uk" << 4 << "4 сесії фокусу"
                          << "4 перерви";
    QTest::newRow("uk 5") << "uk" << 5 << "5 сесій фокусу"
                          << "5 перерв";
    QTest::newRow("no table") << "de" << 1 << "1 focus session"
                              << "1 break";
}

// The counts read for a day and for a period alike: no word says "today".
void tst_PomodoroIndicators::sessionCountsTakeTheirPluralForm()
{
    QFETCH(QString, language);
    QFETCH(int, count);
    MoreUI::setForceCurrentLocale(language);
    const QString focus = focusSessionsText(count);
    const QString breaks = breakSessionsText(count);
    PomodoroIndicators row;
    // One slot more than the count keeps the row on its first lap with one empty dot, and gives a
    // count of 0 a slot as well.
    row.setPomodoros(PomodoroIndicators::makePomodoros(count + 1, count, false));
    const QString rowName = QAccessible::queryAccessibleInterface(&row)->text(QAccessible::Name);
    // The locale is released before the checks, because a failing check returns from the function
    // and would leave it forced for the next row.
    MoreUI::setForceCurrentLocale(std::nullopt);
    QTEST(focus, "focus");
    QTEST(breaks, "breaks");
    QCOMPARE(rowName, focus);
}

QTEST_MAIN(tst_PomodoroIndicators)
#include "tst_PomodoroIndicators.moc"
