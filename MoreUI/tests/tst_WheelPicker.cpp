/*
 * Checks a wheel picker through real wheel and click events: which row rests in the middle, which
 * value is selected, and how many haptic ticks follow. The Wheel fixture ties a window, a
 * published selection and a picker together with animations off, so scroll positions can be
 * compared straight after an action. Ticks arrive later from other threads through a process-wide
 * observer, which is why their counts are polled and reset before each test. The snapping rule is
 * also tested alone from a table, without any widget.
 */
#include "MoreUI/Painting/AnimationSwitch.h"
#include "MoreUI/WheelPicker/KavWheelPickerSelectBg.h"
#include "MoreUI/WheelPicker/StickyMiddlePosition.h"
#include "MoreUI/WheelPicker/WheelPicker.h"

#include "Vodoziriru/System/KavHaptic.h"

#include <QLabel>
#include <QTest>

#include <atomic>

using namespace MoreUI;

namespace {

constexpr double rowHeight = 20;

// Atomic because the observer raises it from other threads while the test thread reads it.
std::atomic<int> ticks = 0;

// A row of 80 in a picker 200 wide leaves room at its sides where the band can be seen. The
// palette colour is painted only because autoFillBackground is on.
QWidget *blueRow(const int &)
{
    auto *row = new QLabel;
    row->setAutoFillBackground(true);
    QPalette palette = row->palette();
    palette.setColor(QPalette::Window, Qt::blue);
    row->setPalette(palette);
    row->setFixedWidth(80);
    return row;
}

std::vector<int> numbers(int count)
{
    std::vector<int> out(static_cast<size_t>(count));
    // Values are ten times their index, so a mix-up of the two shows at once: row 2 must select
    // 20, not 2.
    for (int i = 0; i < count; ++i)
        out[size_t(i)] = i * 10;
    return out;
}

// A picker of `count` numbers (0, 10, 20 …) in a 200 wide window.
struct Wheel
{
    explicit Wheel(int count, KavWheelConfig config = { rowHeight, true, std::nullopt, false },
        std::optional<int> start = std::nullopt)
        : selection(nullptr, start)
        , picker(selection, numbers(count), config, &blueRow, &window)
    {
        // Set before the window is shown. With animations running, scrollTop() would still be on
        // its way when the tests compare it.
        setAnimationsDisabled(&window);
        window.resize(200, 400);
        // The picker's own height is kept, since it sets itself to seven rows. Only position and
        // width are given.
        picker.setGeometry(0, 0, 200, picker.height());
        window.show();
    }

    // Positive notches go towards later rows, which Qt reports as a negative angle, hence the
    // swapped sign. Each notch is a separate event, delivered directly, so its effect can be
    // checked when this returns. Zero sends nothing.
    void wheel(int notches)
    {
        for (int i = 0; i < std::abs(notches); ++i) {
            QWheelEvent event(QPointF(100, 70), picker.mapToGlobal(QPointF(100, 70)), QPoint(),
                QPoint(0, notches > 0 ? -120 : 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(picker.scrollArea()->viewport(), &event);
        }
    }

    // The order of these members matters. The picker receives the window and the selection when it
    // is built, so both must exist by then; on destruction it goes first, before the window that
    // is its parent could delete it.
    QWidget window;
    Vodoziriru::Published<std::optional<int>> selection;
    WheelPicker<int> picker;
};

} // namespace

class tst_WheelPicker : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void snapTarget_data();
    void snapTarget();
    void sevenRowsWithTheFirstInTheMiddleAndNoSelection();
    void scrollsRestOnWholeRowsAndTick();
    void clicksSelectAndScrollOnlyOtherRows();
    void selectionFromOutsideScrollsTicksOnceAndFadesTheEdges();
    void bandOverOrBehindTheRows();
    void rowsAreMadeAsTheyComeIntoView();
};

void tst_WheelPicker::initTestCase()
{
    // Runs once, ahead of the tests, and counts generic feedback only, so other patterns cannot
    // disturb the totals.
    Vodoziriru::KavHaptic::setObserver([](Vodoziriru::FeedbackPattern pattern) {
        if (pattern == Vodoziriru::FeedbackPattern::generic)
            ++ticks;
    });
}

void tst_WheelPicker::init()
{
    // Each test waits for its own ticks, which come from other threads, so none is left over.
    ticks = 0;
}

void tst_WheelPicker::snapTarget_data()
{
    QTest::addColumn<double>("spacing");
    QTest::addColumn<double>("top");
    QTest::addColumn<QPointF>("anchor"); // (-1, -1): none
    QTest::addColumn<double>("snapped");
    const QPointF none(-1, -1);
    QTest::newRow("on a row") << 0.0 << 40.0 << none << 40.0;
    // Rows are 20 apart here: 49.9 / 20 is 2.495 and rounds to row 2, at 40, while 50 / 20 is
    // exactly 2.5 and goes on to row 3, at 60.
    QTest::newRow("just short of half-way") << 0.0 << 49.9 << none << 40.0;
    QTest::newRow("exactly half-way: the row further on") << 0.0 << 50.0 << none << 60.0;
    // Half-way cases round away from zero on the negative side too: -10 is -0.5 of a row and
    // becomes -1, at -20.
    QTest::newRow("half-way before the first row: away from zero") << 0.0 << -10.0 << none << -20.0;
    QTest::newRow("top edge anchor counts as none") << 0.0 << 31.0 << QPointF(0.5, 0) << 40.0;
    QTest::newRow("a centre-anchored row rectangle stays")
        << 0.0 << 60.0 + 3 * rowHeight << QPointF(0.5, 0.5) << 120.0;
    // 71 / 20 is 3.55, which rounds to 4 rows, giving 80.
    QTest::newRow("centre anchor snaps without the offset") << 0.0 << 71.0 << QPointF(0.5, 0.5) << 80.0;
    // Spacing widens the step to 25, so 40 / 25 is 1.6, which rounds to 2 steps, giving 50.
    QTest::newRow("spaced rows") << 5.0 << 40.0 << none << 50.0;
}

void tst_WheelPicker::snapTarget()
{
    QFETCH(double, spacing);
    QFETCH(double, top);
    QFETCH(QPointF, anchor);
    const StickyMiddlePosition sticky { rowHeight, spacing, 3 * rowHeight };
    // The table holds plain points, so a negative x stands for a missing anchor and is turned into
    // an empty optional here.
    const std::optional<QPointF> given = anchor.x() < 0 ? std::nullopt : std::optional(anchor);
    const QRectF target(5, top, 100, rowHeight);
    const QRectF result = sticky.updateTarget(target, given, QSizeF(200, 7 * rowHeight));
    QTEST(result.top(), "snapped");
    // Snapping may move the target vertically only; its size and left edge must come back
    // unchanged.
    QCOMPARE(result.size(), target.size());
    QCOMPARE(result.left(), 5.0);
}

void tst_WheelPicker::sevenRowsWithTheFirstInTheMiddleAndNoSelection()
{
    Wheel wheel(10);
    QCOMPARE(wheel.picker.height(), 7 * int(rowHeight));
    wheel.picker.resize(200, 500); // whatever it is offered
    QCOMPARE(wheel.picker.height(), 7 * int(rowHeight));
    QCOMPARE(wheel.picker.scrollTop(), 0.0);
    QVERIFY(!wheel.selection.get());
    QTest::qWait(150); // past the delayed scroll of coming into view
    QVERIFY(!wheel.selection.get());
    QCOMPARE(ticks.load(), 0);
    QVERIFY(wheel.picker.band());
    // The middle row covers 60 to 80. The band starts at 58 and is 23 high, so it reaches slightly
    // past the row on both sides and spans the full width.
    QCOMPARE(wheel.picker.band()->geometry(), QRect(0, 58, 200, 23));

    // An empty list must still give the full height and a band, and scrolling it must neither fail
    // nor select anything.
    Wheel empty(0);
    QCOMPARE(empty.picker.height(), 7 * int(rowHeight));
    QVERIFY(empty.picker.band());
    empty.wheel(3);
    QVERIFY(!empty.selection.get());
}

void tst_WheelPicker::scrollsRestOnWholeRowsAndTick()
{
    Wheel wheel(10);
    // Each notch moves one row, so two notches rest at 40 and select the value 20.
    wheel.wheel(2);
    QCOMPARE(wheel.picker.scrollTop(), 2 * rowHeight);
    QCOMPARE(wheel.selection.get(), std::optional(20));
    QTRY_COMPARE(ticks.load(), 2);
    // From row 2 only seven rows are left, so the other 23 notches have no effect and must not
    // tick.
    wheel.wheel(30); // stops at the last row
    QCOMPARE(wheel.selection.get(), std::optional(90));
    wheel.wheel(-40);
    QCOMPARE(wheel.selection.get(), std::optional(0));
    QCOMPARE(wheel.picker.scrollTop(), 0.0);
    // Two rows down, seven more to the end and nine back to the start make 18. Unlike a click or
    // an outside selection, wheeling ticks for each row passed.
    QTRY_COMPARE(ticks.load(), 2 + 7 + 9); // one for every row passed; none left to come
}

void tst_WheelPicker::clicksSelectAndScrollOnlyOtherRows()
{
    Wheel wheel(10);
    QWidget *viewport = wheel.picker.scrollArea()->viewport();
    // With scrollTop at 0, row 0 lies at 60 to 80 in the viewport. A click on it selects its value
    // although nothing needs to scroll.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(100, 70)); // the middle row, item 0
    QCOMPARE(wheel.selection.get(), std::optional(0));
    QTRY_COMPARE(ticks.load(), 1);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(100, 70));
    // (115 - 60) / 20 is 2.75, so the click lands in row 2, whose value is 20.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(100, 115)); // two rows down
    QCOMPARE(wheel.selection.get(), std::optional(20));
    QCOMPARE(wheel.picker.scrollTop(), 2 * rowHeight);
    // Only one tick is added by the last two clicks: the repeated click on item 0 changes nothing,
    // and the jump over two rows counts once.
    QTRY_COMPARE(ticks.load(), 2);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(100, 10)); // the blank above the first row
    QCOMPARE(wheel.selection.get(), std::optional(20));
    // The list is now scrolled by 40, which puts row 0 at 20 to 40. The click at 10 above
    // therefore missed it, and this one at 30 hits it.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(100, 30)); // the first row
    QCOMPARE(wheel.selection.get(), std::optional(0));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(100, 5)); // and now the blank above it
    QCOMPARE(wheel.selection.get(), std::optional(0));
    QTRY_COMPARE(ticks.load(), 3);
}

void tst_WheelPicker::selectionFromOutsideScrollsTicksOnceAndFadesTheEdges()
{
    Wheel wheel(10, { rowHeight, false, std::nullopt, false }, 50);
    QTRY_COMPARE(wheel.picker.scrollTop(), 5 * rowHeight); // scrolled to it on coming into view
    // Scrolling to the starting value is not a change of selection and must stay silent.
    QCOMPARE(ticks.load(), 0);
    wheel.selection = 70;
    QCOMPARE(wheel.picker.scrollTop(), 7 * rowHeight);
    // Assigning the same value again must not add a tick. The move from 50 to 70 counts once
    // although it passes two rows.
    wheel.selection = 70;
    QTRY_COMPARE(ticks.load(), 1);
    QVERIFY(!wheel.picker.band());
    // Rows are whole in the middle fifth and gone in the outer ones.
    const QImage picture = wheel.picker.grab().toImage();
    // The picture is 140 high, so its middle fifth runs from 56 to 84. The sample at y = 5 lies in
    // row 4, a real row that must have faded.
    QCOMPARE(picture.pixelColor(100, 70), QColor(Qt::blue));
    QVERIFY(picture.pixelColor(100, 5) != QColor(Qt::blue));
    QVERIFY(picture.pixelColor(100, 135) != QColor(Qt::blue));
}

void tst_WheelPicker::bandOverOrBehindTheRows()
{
    // The last config value puts the band over the rows. An opaque red then hides the blue row in
    // the middle.
    Wheel over(5, { rowHeight, true, QColor(Qt::red), true });
    QCOMPARE(over.picker.grab().toImage().pixelColor(100, 70), QColor(Qt::red));
    Wheel behind(5, { rowHeight, true, QColor(Qt::red), false });
    const QImage picture = behind.picker.grab().toImage();
    QCOMPARE(picture.pixelColor(100, 70), QColor(Qt::blue)); // the row over the band
    // The row takes up x from 60 to 140, so x = 20 shows the band with no row on it.
    QCOMPARE(picture.pixelColor(20, 70), QColor(Qt::red)); // the band beside the row
    // Without a colour of its own the band falls back to a default fill with an opacity of 0.8.
    Wheel system(5, { rowHeight, true, std::nullopt, false });
    QCOMPARE(system.picker.band()->fill().alphaF(), 0.8f);
}

void tst_WheelPicker::rowsAreMadeAsTheyComeIntoView()
{
    Wheel wheel(1000);
    QVERIFY(wheel.picker.builtRows() <= 10);
    // Jumps to row 500. Building the rows in between would go far past the limit of 20, and the
    // long jump must still tick once.
    wheel.selection = 5000;
    QCOMPARE(wheel.picker.scrollTop(), 500 * rowHeight);
    QVERIFY(wheel.picker.builtRows() <= 20);
    QTRY_COMPARE(ticks.load(), 1);
}

QTEST_MAIN(tst_WheelPicker)
#include "tst_WheelPicker.moc"
