/*
 * Drives the scrolling day ribbon as a user would, by pointer, keyboard and assistive technology,
 * and checks it against the view model it shares. A choice in the ribbon changes the model's day,
 * and a choice made in the model scrolls the ribbon. Days are drawn in stages, so the full list,
 * the drawn part and the scroll offset are checked separately. Reduce motion and increased
 * contrast are process-wide flags; tests that need them set them first and put them back at the
 * end.
 */
#include "StatsPanelRig.h"

#include "Tavelune/MainWindow/FormatHelpers.h"
#include "Tavelune/StatsPanel/StatsDateHeaderView.h"

#include "MoreUI/Helpers/KeyboardControls.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/AccessibilityFlags.h"
#include "MoreUI/Painting/StyledButton.h"

#include "TestSupport/AccessibleEvents.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QShortcut>

using namespace Tavelune;
using namespace StatsFixtures;

namespace {

// Goes from key to index to cell. Indices refer to the full list, not the drawn part, and a key
// that is not in the list gives the last item, so a mistyped date would point at today.
QPoint centreOf(const StatsDateHeaderView &header, const QString &key)
{
    return header.cellRect(ribbonIndex(key, header.fullItems())).center().toPoint();
}

void moveTo(QWidget &widget, const QPoint &at)
{
    // Sent straight to the widget, so the hover is handled before this returns and the real
    // pointer plays no part.
    QMouseEvent move(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, {}, {});
    QCoreApplication::sendEvent(&widget, &move);
}

// Whether assistive technology meets the go-to-today button among the ribbon's children, and by its name.
bool readsGoToday(const StatsDateHeaderView &header)
{
    // The cast is needed because Qt's query takes a non-const QObject; the header is only read.
    QAccessibleInterface *ribbon
        = QAccessible::queryAccessibleInterface(const_cast<StatsDateHeaderView *>(&header));
    bool found = false;
    for (int i = 0; i < ribbon->childCount(); ++i) {
        QAccessibleInterface *child = ribbon->child(i);
        if (child->object() == &header.goTodayButton()) {
            if (child->text(QAccessible::Name) != MoreUI::localized("stats_a11y_go_today"))
                return false;
            found = true;
        }
    }
    return found;
}

} // namespace

class tst_StatsDateHeader : public QObject
{
    Q_OBJECT
private slots:
    void init() { setZone("UTC"); }
    void emptyHistoryOpensAtToday();
    void clickSelectsWithoutScrolling();
    void goToTodayScrollsBack();
    void longHistoryDrawsOnDemand();
    void hoverFollowsThePointer();
    void accessibleCellsAndAnnouncement();
    void increasedContrastRaisesEmptyDays();
    void keysWalkAndChooseTheDays();
};

void tst_StatsDateHeader::emptyHistoryOpensAtToday()
{
    StatsPanelRig rig;
    StatsPanelViewModel &vm = rig.make();
    StatsDateHeaderView header(vm);
    // 336 of the width is the scrolling strip, twelve cells of 28; the rest is for the go-to-today
    // button.
    QCOMPARE(header.width(), 366);
    QCOMPARE(header.height(), 26);
    int days = 0;
    for (const RibbonItem &item : header.fullItems())
        days += item.kind == RibbonItem::Kind::day;
    QCOMPARE(days, 30);
    // The 30 days and two month labels make 32 cells, 896 wide, so the offset is 896 - 336 = 560.
    QCOMPARE(header.scrollOffset(), header.contentWidth() - 336); // the trailing end
    QVERIFY(header.todayVisible());
    QVERIFY(!header.goTodayShown());
    QVERIFY(!header.goTodayButton().isEnabled());
    QVERIFY(!readsGoToday(header));
    // At first only the days near today are drawn; once it has appeared, all thirty.
    QVERIFY(header.accessibleElementCount() < 30);
    header.show();
    // The remaining days are drawn after the show event, so this waits for them instead of
    // checking at once.
    QTRY_COMPARE(header.accessibleElementCount(), 30);
    QCOMPARE(header.drawnFrom(), 0);
    QCOMPARE(header.scrollOffset(), header.contentWidth() - 336); // still at the trailing end
}

void tst_StatsDateHeader::clickSelectsWithoutScrolling()
{
    StatsFile seed;
    seed.sessions = { sessionAt(1, "2023-12-01T09:00:00Z") };
    StatsPanelRig rig(seed);
    StatsPanelViewModel &vm = rig.make();
    vm.setPageVisible(true);
    StatsDateHeaderView header(vm);
    const qreal offset = header.scrollOffset();
    // Feb 27 is the ninth cell from the end, the March label included, so it lies within the
    // twelve in view and can be clicked without scrolling.
    QTest::mouseClick(&header, Qt::LeftButton, {}, centreOf(header, "2024-02-27"));
    QCOMPARE(vm.day().dateKey, QStringLiteral("2024-02-27"));
    QCOMPARE(header.scrollOffset(), offset);
    QVERIFY(header.goTodayShown());
    QVERIFY(header.goTodayButton().isEnabled());
    QVERIFY(readsGoToday(header));
    // A selection made elsewhere scrolls the ribbon to it, at once under reduce motion.
    MoreUI::AccessibilityFlags::shared().setReduceMotion(true);
    vm.selectDay("2023-12-10");
    const QRectF cell = header.cellRect(ribbonIndex("2023-12-10", header.fullItems()));
    // The chosen day is centred in the strip of 336. The December label fills cells 0 and 1, so
    // Dec 10 is cell 11 with its centre at 11.5 * 28 = 322, and the offset becomes 154.
    QCOMPARE(cell.center().x(), 168.0);
    MoreUI::AccessibilityFlags::shared().setReduceMotion(false);
}

void tst_StatsDateHeader::goToTodayScrollsBack()
{
    StatsFile seed;
    seed.sessions = { sessionAt(1, "2023-12-01T09:00:00Z") };
    StatsPanelRig rig(seed);
    StatsPanelViewModel &vm = rig.make();
    MoreUI::AccessibilityFlags::shared().setReduceMotion(true);
    StatsDateHeaderView header(vm);
    header.scrollTo(0); // today scrolled out of view while selected
    QVERIFY(!header.todayVisible());
    // The button is offered in two cases: another day is chosen, as in the click test, or today is
    // chosen but scrolled out of view, as here.
    QVERIFY(header.goTodayShown());
    header.goTodayButton().click();
    QCOMPARE(vm.day().dateKey, QStringLiteral("2024-03-05"));
    QCOMPARE(header.scrollOffset(), header.contentWidth() - 336);
    QVERIFY(!header.goTodayShown());
    // Once hidden, the button also leaves the accessible children, so a screen reader does not
    // meet a control that does nothing.
    QVERIFY(!readsGoToday(header));
    MoreUI::AccessibilityFlags::shared().setReduceMotion(false);
}

void tst_StatsDateHeader::longHistoryDrawsOnDemand()
{
    StatsFile seed;
    seed.sessions = { sessionAt(1, "2021-03-05T09:00:00Z") };
    StatsPanelRig rig(seed);
    StatsPanelViewModel &vm = rig.make();
    StatsDateHeaderView header(vm);
    const qreal width = header.contentWidth();
    // The index of the first drawn item. A smaller value means that more of the history is drawn,
    // and 0 that all of it is.
    const int preview = header.drawnFrom();
    // Its first appearance draws the next 60 days.
    header.show();
    QTRY_VERIFY(header.drawnFrom() < preview);
    const int from = header.drawnFrom();
    QVERIFY(from > 0);
    const RibbonItems drawn = header.drawnItems();
    // A single gap item takes the place of everything not yet drawn.
    QCOMPARE(drawn.front().kind, RibbonItem::Kind::gap);
    int cells = 0;
    for (const RibbonItem &item : drawn)
        cells += item.cells();
    QCOMPARE(cells * 28.0, width); // the blank is as wide as what it stands for
    // Scrolling back until the blank is near draws 60 more days each time.
    header.scrollTo(header.cellRect(from).left() + header.scrollOffset() - 40);
    QVERIFY(header.drawnFrom() < from);
    // Counts the newly drawn stretch, between the new and the old first index. Month labels in it
    // do not count towards the 60.
    int days = 0;
    for (int i = header.drawnFrom(); i < from; ++i)
        days += header.fullItems()[size_t(i)].kind == RibbonItem::Kind::day;
    QCOMPARE(days, 60);
    // The gap shrinks by exactly the cells that were drawn, so the content keeps its width and the
    // days in view do not jump.
    QCOMPARE(header.contentWidth(), width);
    header.scrollTo(0);
    QCOMPARE(header.drawnFrom(), 0);
    QCOMPARE(header.fullItems()[0].kind, RibbonItem::Kind::month);
    QCOMPARE(header.fullItems()[0].span, 2); // an earlier year's month is two cells wide
}

void tst_StatsDateHeader::hoverFollowsThePointer()
{
    StatsPanelRig rig;
    StatsPanelViewModel &vm = rig.make();
    StatsDateHeaderView header(vm);
    moveTo(header, centreOf(header, "2024-03-01"));
    QCOMPARE(header.hoveredKey(), QStringLiteral("2024-03-01"));
    // Moving straight to the neighbouring cell must replace the hovered day, with no leave event
    // in between.
    moveTo(header, centreOf(header, "2024-03-02"));
    QCOMPARE(header.hoveredKey(), QStringLiteral("2024-03-02"));
}

void tst_StatsDateHeader::accessibleCellsAndAnnouncement()
{
    StatsFile seed;
    seed.sessions = { sessionAt(1, "2024-03-01T09:00:00Z") };
    StatsPanelRig rig(seed);
    StatsPanelViewModel &vm = rig.make();
    StatsDateHeaderView header(vm);
    QAccessibleInterface *ribbon = QAccessible::queryAccessibleInterface(&header);
    QVERIFY(ribbon);
    int cells = 0, selected = 0, today = -1, withData = -1;
    for (int i = 0; i < ribbon->childCount(); ++i) {
        // The go-to-today button can be among the children as well, so the loop tells it apart by
        // its object before checking a day's role.
        QAccessibleInterface *cell = ribbon->child(i);
        if (cell->object() == &header.goTodayButton())
            continue;
        // Every day in one role, the chosen one selected.
        QCOMPARE(cell->role(), QAccessible::Button);
        QVERIFY(cell->state().selectable);
        selected += cell->state().selected;
        ++cells;
        // The value starts with whether the day has sessions and the word for today comes after
        // it, hence contains here and startsWith below.
        if (cell->text(QAccessible::Value).contains(MoreUI::localized("stats_today")))
            today = i;
        if (cell->text(QAccessible::Value).startsWith(MoreUI::localized("stats_a11y_has_sessions")))
            withData = i;
    }
    // The header has not been shown, so just the days near today exist as cells; the full thirty
    // are not expected.
    QVERIFY(cells >= 15);
    QCOMPARE(selected, 1);
    QVERIFY(ribbon->child(today)->state().selected);
    // The value follows the date in the name, which is all a screen reader gets of a button.
    QCOMPARE(ribbon->child(today)->text(QAccessible::Name),
        fullDateFormatter().string(QDate(2024, 3, 5)) + ", " + MoreUI::localized("stats_a11y_no_sessions")
            + ", " + MoreUI::localized("stats_today"));
    QVERIFY(withData >= 0);
    // The recorder has to exist before the press, or the announcement's events would be missed.
    TestSupport::AccessibleEvents told;
    // Pressing through the accessibility interface must choose the day in the model just as a
    // click does.
    ribbon->child(withData)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(vm.day().dateKey, QStringLiteral("2024-03-01"));
    // Spoken as a notification that comes into view, which screen readers read out.
    const QString announced
        = MoreUI::localized("stats_a11y_day_selected.%@", fullDateFormatter().string(QDate(2024, 3, 1)));
    QCOMPARE(header.announcer().text(), announced);
    bool shown = false;
    for (const TestSupport::AccessibleEvents::Event &e : told.events())
        shown = shown
            || (e.type == QAccessible::ObjectShow && e.role == QAccessible::Notification
                && e.name == announced);
    QVERIFY(shown);
}

void tst_StatsDateHeader::increasedContrastRaisesEmptyDays()
{
    StatsPanelRig rig;
    StatsPanelViewModel &vm = rig.make();
    StatsDateHeaderView header(vm);
    const QRect cell = header.cellRect(ribbonIndex("2024-02-27", header.fullItems())).toAlignedRect();
    // The brightest pixel of an empty day's number (a Tuesday: no weekend disc behind it).
    const auto brightest = [&header, cell] {
        // On black, the brightest grey in the cell comes from the number itself, so the two
        // renderings can be compared directly.
        QImage image(header.size(), QImage::Format_ARGB32);
        image.fill(Qt::black);
        header.render(&image, {}, {}, QWidget::DrawChildren);
        int most = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                most = std::max(most, qGray(image.pixel(x, y)));
        return most;
    };
    const int standard = brightest();
    MoreUI::AccessibilityFlags::shared().setIncreasedContrast(true);
    // render paints at once, so the new flag takes effect without waiting for a repaint.
    const int increased = brightest();
    MoreUI::AccessibilityFlags::shared().setIncreasedContrast(false);
    QVERIFY2(increased > standard + 40, qPrintable(QStringLiteral("%1 %2").arg(standard).arg(increased)));
}

void tst_StatsDateHeader::keysWalkAndChooseTheDays()
{
    StatsPanelRig rig;
    StatsPanelViewModel &vm = rig.make();
    vm.setPageVisible(true);
    // Without animation the cells are in their final place straight after a key, which the ring's
    // geometry is compared with.
    MoreUI::AccessibilityFlags::shared().setReduceMotion(true);
    QWidget window;
    auto *header = new StatsDateHeaderView(vm, &window);
    int timerSteps = 0;
    // A window shortcut on the same key as the ribbon's own. The counter shows whether the window
    // took a Left that the focused ribbon should have used.
    new QShortcut(QKeySequence(Qt::Key_Left), &window, [&timerSteps] { ++timerSteps; });
    MoreUI::KeyboardControls &keys = MoreUI::KeyboardControls::attach(window);
    window.show();
    // Key focus needs an active window; being visible is not enough.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The ribbon takes focus by Tab but not by a click, so clicking a day leaves the focus where
    // it was.
    QCOMPARE(header->focusPolicy(), Qt::TabFocus);

    // Tab reaches the ribbon: the ring marks the chosen day, not the whole
    // ribbon, and a screen reader ends on that day, not on the ribbon.
    TestSupport::AccessibleEvents told;
    QTest::keyClick(&window, Qt::Key_Tab);
    QVERIFY(header->hasFocus());
    // Qt tells of the ribbon's own focus while the key is handled; the day is told after that.
    QVERIFY(told.names(QAccessible::Focus).isEmpty());
    QTRY_COMPARE(told.names(QAccessible::Focus).size(), 1);
    QVERIFY(told.names(QAccessible::Focus).front().startsWith(fullDateFormatter().string(QDate(2024, 3, 5))));
    // The window's general ring must stay off the ribbon, which draws its own overlay around the
    // chosen cell.
    QCOMPARE(keys.ringedWidget(), nullptr);
    QTRY_VERIFY(header->findChild<MoreUI::FocusRingOverlay *>());
    auto *ring = header->findChild<MoreUI::FocusRingOverlay *>();
    QTRY_VERIFY(ring->isVisible());
    QCOMPARE(
        ring->geometry(), header->cellRect(ribbonIndex("2024-03-05", header->fullItems())).toAlignedRect());

    // The arrows choose the day before and after; the window's Left stays put.
    QTest::keyClick(header, Qt::Key_Left);
    QTest::keyClick(header, Qt::Key_Left);
    // Two steps back from Mar 5. The counter then shows that neither key press reached the
    // window's shortcut.
    QCOMPARE(vm.day().dateKey, QStringLiteral("2024-03-03"));
    QCOMPARE(timerSteps, 0);
    QTest::keyClick(header, Qt::Key_Right);
    QCOMPARE(vm.day().dateKey, QStringLiteral("2024-03-04"));
    QTRY_COMPARE(
        ring->geometry(), header->cellRect(ribbonIndex("2024-03-04", header->fullItems())).toAlignedRect());
    QTest::keyClick(header, Qt::Key_End);
    QCOMPARE(vm.day().dateKey, QStringLiteral("2024-03-05"));
    QTest::keyClick(header, Qt::Key_Home);
    // Date keys are year, month and day with leading zeros, so comparing the strings compares the
    // dates.
    QVERIFY(vm.day().dateKey < QStringLiteral("2024-02-20"));

    // Go to today pressed by keys dims itself: the focus goes to today in the ribbon.
    QTest::keyClick(header, Qt::Key_Tab);
    // The button can take the focus because Home has left an earlier day chosen, which enables it.
    QCOMPARE(QApplication::focusWidget(), &header->goTodayButton());
    // Drops the focus events of the earlier keys, so that the last one read below belongs to the
    // button press.
    told.clear();
    QTest::keyClick(&header->goTodayButton(), Qt::Key_Space);
    QCOMPARE(vm.day().dateKey, QStringLiteral("2024-03-05"));
    QVERIFY(!header->goTodayButton().isEnabled());
    // A disabled button cannot keep the focus, so the ribbon has to take it, or a keyboard user
    // would lose their place.
    QVERIFY(header->hasFocus());
    // As with Tab above, the event for the day comes after the key has been handled.
    QTRY_VERIFY(!told.names(QAccessible::Focus).isEmpty());
    QVERIFY(
        told.names(QAccessible::Focus).constLast().startsWith(fullDateFormatter().string(QDate(2024, 3, 5))));
    MoreUI::AccessibilityFlags::shared().setReduceMotion(false);
}

QTEST_MAIN(tst_StatsDateHeader)
#include "tst_StatsDateHeader.moc"
