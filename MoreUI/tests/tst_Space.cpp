/*
 * Checks a spacer widget for box layouts that is either an exact gap or a flexible one with a
 * minimum and an optional maximum. Each test places it in a real layout, since its size and the
 * axis of its minimum depend on the stack around it.
 */
#include "MoreUI/Controls/Space.h"

#include <QBoxLayout>
#include <QTest>

using namespace MoreUI;

class tst_Space : public QObject
{
    Q_OBJECT
private slots:
    void fixedGaps_data();
    void fixedGaps();
    void flexibleMinimumFollowsTheStackAxis();
    void flexibleGapShrinksToNothingAndStopsAtItsMaximum();
};

void tst_Space::fixedGaps_data()
{
    QTest::addColumn<double>("exact");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QSize>("size");
    QTest::newRow("6 both") << 6.0 << int(SpaceDirection::both) << QSize(6, 6);
    // A direction leaves the other axis at 0, so in a column this gap takes no height.
    QTest::newRow("6 horizontal") << 6.0 << int(SpaceDirection::h) << QSize(6, 0);
    QTest::newRow("25 vertical") << 25.0 << int(SpaceDirection::v) << QSize(0, 25);
    QTest::newRow("0 both") << 0.0 << int(SpaceDirection::both) << QSize(0, 0);
}

void tst_Space::fixedGaps()
{
    QFETCH(double, exact);
    QFETCH(int, direction);
    QFETCH(QSize, size);
    QWidget page;
    auto *stack = new QVBoxLayout(&page);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    auto *above = new QWidget;
    above->setFixedHeight(10);
    auto *gap = new Space(exact, SpaceDirection(direction));
    auto *below = new QWidget;
    below->setFixedHeight(10);
    stack->addWidget(above);
    // The alignment lets the gap keep its own width; without it the column would offer its full
    // width.
    stack->addWidget(gap, 0, Qt::AlignLeft);
    stack->addWidget(below);
    // Takes the spare height, so the three widgets above are not spread apart.
    stack->addStretch();
    page.resize(100, 200);
    page.show();
    QCOMPARE(gap->size(), size);
    // bottom() is the last row inside the widget, hence the - 1. For a gap of 6 the upper widget
    // ends at row 9 and the lower starts at 16: 16 - 9 - 1 = 6.
    QCOMPARE(below->y() - above->geometry().bottom() - 1, size.height());
}

void tst_Space::flexibleMinimumFollowsTheStackAxis()
{
    QWidget page;
    auto *stack = new QVBoxLayout(&page);
    Space *gap = Space::flexible(10, std::nullopt, SpaceDirection::h);
    stack->addWidget(gap);
    // The minimum goes to the height in a column although the direction is h; in the row below it
    // goes to the width although the direction is v.
    QCOMPARE(gap->minimumSizeHint(), QSize(0, 10));
    QWidget row;
    auto *line = new QHBoxLayout(&row);
    Space *across = Space::flexible(10, std::nullopt, SpaceDirection::v);
    line->addWidget(across);
    QCOMPARE(across->minimumSizeHint(), QSize(10, 0));
    Space *unbounded = new Space(std::nullopt, SpaceDirection::v);
    QVERIFY(!unbounded->exact());
    QCOMPARE(unbounded->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    delete unbounded;
}

void tst_Space::flexibleGapShrinksToNothingAndStopsAtItsMaximum()
{
    QWidget page;
    auto *stack = new QVBoxLayout(&page);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    auto *fill = new QWidget;
    fill->setMinimumHeight(100);
    auto *gap = new Space;
    stack->addWidget(fill);
    stack->addWidget(gap);
    page.resize(50, 100);
    page.show();
    // The other widget needs all 100 of the page's height.
    QCOMPARE(gap->height(), 0);
    Space *capped = Space::flexible(20, 10, SpaceDirection::v);
    QCOMPARE(capped->maximumHeight(), 10);
    QCOMPARE(capped->maximumWidth(), QWIDGETSIZE_MAX);
    stack->addWidget(capped);
    page.resize(50, 400);
    // Adding a widget only schedules a new layout; this applies it before the checks.
    stack->activate();
    QCOMPARE(capped->minimumSizeHint(), QSize(0, 20));
    // The minimum of 20 is larger than the maximum of 10, and the maximum wins.
    QCOMPARE(capped->height(), 10); // the frame's maximum bounds the layout
    delete capped;
}

QTEST_MAIN(tst_Space)
#include "tst_Space.moc"
