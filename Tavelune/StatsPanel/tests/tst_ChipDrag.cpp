/*
 * Tests the reordering of filter chips at three levels: the arithmetic of a ChipDrag built by
 * hand, mouse drags on a real filter row, and moves made through moveChip() or an accessibility
 * action. The row tests mostly start from betweenRig(), act on the row, then read back the chip
 * order, the projects' own order, the Free Flow slot and the undo stack, because one drop can
 * change the projects, the slot or both. endEvent() closes a change that is to be undone on its
 * own. Sliding runs on the rig's manual clock, so a test advances it to see chips move.
 */
#include "Tavelune/StatsPanel/ChipDrag.h"
#include "Tavelune/StatsPanel/tests/FilterRowRig.h"

#include "MoreUI/Localization/Locale.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/AccessibilityFlags.h"

#include <QAccessible>

using namespace Tavelune;
using namespace StatsFixtures;

namespace {

// Chips named by letters, `width` wide and side by side from x 0, the one
// at `dragged` picked up at its centre.
ChipDrag dragAmong(int count, int dragged, double width = 40)
{
    // Chip n is centred at width * (n + 0.5) and stands for uuid(n + 1). With four chips of 40 and
    // dragged 1, B starts at 60, its neighbours stand at 20, 100 and 140, and its centre may
    // travel from 20 to 140. The pointer starts on the chip's centre, so a pointer position reads
    // directly as a centre.
    ChipDrag drag;
    drag.chipID = QChar(u'A' + dragged);
    drag.width = width;
    drag.baseCenter = width * (dragged + 0.5);
    drag.startX = drag.baseCenter;
    drag.fromIndex = dragged;
    drag.targetIndex = dragged;
    for (int i = 0; i < count; ++i) {
        if (i != dragged)
            drag.neighbours.push_back({ QString(QChar(u'A' + i)), uuid(i + 1), width * (i + 0.5) });
    }
    drag.projectID = uuid(dragged + 1);
    drag.minCenter = width / 2;
    drag.maxCenter = width * count - width / 2;
    return drag;
}

// Builds an expected drop order from fixture numbers; 0 gives an empty identifier instead of a
// project's.
QList<std::optional<QUuid>> ids(std::initializer_list<int> numbers)
{
    QList<std::optional<QUuid>> order;
    for (int n : numbers)
        order.push_back(n ? std::optional<QUuid>(uuid(n)) : std::nullopt);
    return order;
}

// Projects 1 and 2 with the Free Flow chip between them: All, 1, Free Flow, 2.
FilterRowRig *betweenRig()
{
    // The slot text is project 1's identifier, which puts the Free Flow chip right after that
    // project. The caller owns the returned rig.
    StatsFile seed;
    seed.projects = { coloredProject(1, 0, "#FF80BF"), coloredProject(2, 1, "#80BFFF") };
    return new FilterRowRig(seed, StatsTime::uuidText(uuid(1)));
}

QList<QUuid> activeOrder(ProjectsModel &model)
{
    QList<QUuid> order;
    for (const StatsProject &p : model.activeProjects())
        order.push_back(p.id);
    return order;
}

// How far to move a chip's centre so that it lands just past `past`'s centre.
int stepPast(FilterRowRig &rig, const QString &chip, const QString &past, int beyond)
{
    // The distance is cut to whole points before `beyond` is added. Going right, a distance of
    // 50.5 with beyond 1 gives 51, still past the centre, so 1 is enough to cross it.
    return int(rig.row->drawnRect(past).center().x() - rig.row->drawnRect(chip).center().x()) + beyond;
}

} // namespace

class tst_ChipDrag : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Runs after each test function. The flag is shared by the whole process, so a test that
    // reduces motion would otherwise pass that setting on to the next one.
    void cleanup() { MoreUI::AccessibilityFlags::shared().setReduceMotion(false); }
    void neighboursChangeSidesAtTheirCentres();
    void theCentreStaysOnTheTrack();
    void dropPastTheFreeFlowChip();
    void dropAtTheEnd();
    void draggingTheFreeFlowChip();
    void aLoneFreeFlowChipIsPinned();
    void neighboursSlideOrJump();
    void theHighlightStaysWithTheSelectedChip();
    void accessibleMoves();
};

// Runs once before the other tests, so no rig is built under the machine's own zone and language.
void tst_ChipDrag::initTestCase()
{
    qputenv("TZ", "UTC");
    MoreUI::setForceCurrentLocale(QStringLiteral("en"));
}

// A neighbour is compared at the place it holds for the current targetIndex, not at its starting
// place. The result of targetFor() therefore has to be stored before the next call: C is passed
// above 100 on the way right, but only below 60 on the way back.
void tst_ChipDrag::neighboursChangeSidesAtTheirCentres()
{
    // A, B, C, D at centres 20, 60, 100, 140; B dragged.
    ChipDrag drag = dragAmong(4, 1);
    QCOMPARE(drag.targetFor(100), 1); // on C's centre: C stays
    drag.targetIndex = drag.targetFor(101);
    QCOMPARE(drag.targetIndex, 2);
    // C moves left by the dragged chip's width, from 100 to 60, into the gap B left. A and D lie
    // outside the stretch between the old and new index and stay.
    QCOMPARE(drag.shift(QStringLiteral("C")), -40.0);
    QCOMPARE(drag.shift(QStringLiteral("A")), 0.0);
    QCOMPARE(drag.shift(QStringLiteral("D")), 0.0);
    // An identifier that is not among the neighbours gets no shift.
    QCOMPARE(drag.shift(QStringLiteral("all")), 0.0);
    QCOMPARE(drag.droppedOrder(), ids({ 1, 3, 2, 4 }));
    // C now stands at 60: B must go below that before C returns.
    QCOMPARE(drag.targetFor(61), 2);
    QCOMPARE(drag.targetFor(60), 2);
    QCOMPARE(drag.targetFor(59), 1);
    // Leftwards past A.
    drag.targetIndex = 1;
    // A's centre and the lowest centre B can reach are both 20, so B could never get strictly past
    // A. The half point of tolerance at the end of the track is what makes the first place
    // reachable.
    drag.targetIndex = drag.targetFor(20.4); // within half a point of the track's start
    QCOMPARE(drag.targetIndex, 0);
    QCOMPARE(drag.shift(QStringLiteral("A")), 40.0);
    QCOMPARE(drag.droppedOrder(), ids({ 2, 1, 3, 4 }));
}

void tst_ChipDrag::theCentreStaysOnTheTrack()
{
    // Three chips, B dragged right: pinned at C's centre, where C slides over.
    ChipDrag drag = dragAmong(3, 1);
    // The highest centre is 40 * 3 - 20 = 100, so a pointer at 500 leaves the chip there.
    QCOMPARE(drag.center(500), 100.0);
    // 99.4 is 0.6 short of the end and does not count as reaching it; 99.5 is exactly half a point
    // short and does.
    QCOMPARE(drag.targetFor(99.4), 1);
    QCOMPARE(drag.targetFor(99.5), 2);
    // The first chip dragged left stays at its place.
    ChipDrag first = dragAmong(3, 0);
    QCOMPARE(first.center(-50), 20.0);
    QCOMPARE(first.targetFor(first.center(-50)), 0);
    QCOMPARE(first.droppedOrder(), ids({ 1, 2, 3 }));
}

void tst_ChipDrag::dropPastTheFreeFlowChip()
{
    std::unique_ptr<FilterRowRig> rig(betweenRig());
    const QString p1 = chipOf(1);
    // The two steps add up to stepPast(), so the chip is dropped just beyond the Free Flow chip's
    // centre after one position in between.
    rig->dragChip(p1, { 2, stepPast(*rig, p1, QStringLiteral("none"), 1) - 2 });
    // The projects keep their order; Free Flow comes first.
    QCOMPARE(rig->chipIDs(), (QStringList { QStringLiteral("all"), QStringLiteral("none"), p1, chipOf(2) }));
    QCOMPARE(activeOrder(rig->model()), (QList<QUuid> { uuid(1), uuid(2) }));
    // Project 1 crossed only the Free Flow chip, so the drop is stored as a new slot and the
    // project list stays as it was.
    QCOMPARE(rig->model().freeFlowSlot(), FreeFlowSlot::first());
    QCOMPARE(
        rig->projects.undo().undoActionName(), MoreUI::localized(QStringLiteral("undo_projects_reorder")));
    rig->projects.endEvent();
    rig->projects.undo().undo();
    QCOMPARE(rig->chipIDs(), (QStringList { QStringLiteral("all"), p1, QStringLiteral("none"), chipOf(2) }));
    QVERIFY(!rig->row->drag());
    QCOMPARE(rig->row->dragTranslation(), 0.0);
}

void tst_ChipDrag::dropAtTheEnd()
{
    std::unique_ptr<FilterRowRig> rig(betweenRig());
    // The second step overshoots the row on purpose: the centre is held at the end of the track,
    // so the drop lands in the last place whatever the chips' widths are.
    rig->dragChip(chipOf(1), { 10, 400 });
    QCOMPARE(rig->chipIDs(),
        (QStringList { QStringLiteral("all"), QStringLiteral("none"), chipOf(2), chipOf(1) }));
    QCOMPARE(activeOrder(rig->model()), (QList<QUuid> { uuid(2), uuid(1) }));
    QCOMPARE(rig->model().freeFlowSlot(), FreeFlowSlot::first());
    // Order and slot are one step back.
    rig->projects.endEvent();
    rig->projects.undo().undo();
    QCOMPARE(rig->chipIDs(),
        (QStringList { QStringLiteral("all"), chipOf(1), QStringLiteral("none"), chipOf(2) }));
    // An empty stack after a single undo shows that the project order and the slot were recorded
    // together.
    QVERIFY(!rig->projects.undo().canUndo());
}

void tst_ChipDrag::draggingTheFreeFlowChip()
{
    std::unique_ptr<FilterRowRig> rig(betweenRig());
    // Before the first project: only the slot changes.
    rig->dragChip(QStringLiteral("none"), { -10, -400 });
    QCOMPARE(rig->chipIDs(),
        (QStringList { QStringLiteral("all"), QStringLiteral("none"), chipOf(1), chipOf(2) }));
    QCOMPARE(rig->model().freeFlowSlot(), FreeFlowSlot::first());
    QCOMPARE(activeOrder(rig->model()), (QList<QUuid> { uuid(1), uuid(2) }));
    // The All chip never moves and is never passed.
    QCOMPARE(rig->row->drawnRect(QStringLiteral("all")).left(), 0.0);
    // To the end.
    rig->projects.endEvent();
    // The chip now starts in the first place and passes both projects in one drag.
    rig->dragChip(QStringLiteral("none"), { 10, 400 });
    QCOMPARE(rig->model().freeFlowSlot(), FreeFlowSlot::last());
    // Back onto its own place: nothing changes.
    rig->projects.endEvent();
    rig->dragChip(QStringLiteral("none"), { 10, -10 });
    QCOMPARE(rig->model().freeFlowSlot(), FreeFlowSlot::last());
    // One undo takes back the move to the end, which shows that the drag returning to its own
    // place left no undo step.
    rig->projects.undo().undo();
    QCOMPARE(rig->model().freeFlowSlot(), FreeFlowSlot::first());
}

// Without projects the Free Flow chip is the only one that can be dragged, so its track has no
// length. The press still starts a drag, but 30 points of pointer movement give no translation,
// and the release neither selects the chip nor records a change.
void tst_ChipDrag::aLoneFreeFlowChipIsPinned()
{
    FilterRowRig rig;
    const QPoint at = rig.centreOf(QStringLiteral("none"));
    QTest::mousePress(rig.row, Qt::LeftButton, {}, at);
    QTest::mouseMove(rig.row, at + QPoint(30, 0));
    QVERIFY(rig.row->drag());
    QCOMPARE(rig.row->drag()->minCenter, rig.row->drag()->maxCenter);
    QCOMPARE(rig.row->dragTranslation(), 0.0);
    QTest::mouseRelease(rig.row, Qt::LeftButton, {}, at + QPoint(30, 0));
    QVERIFY(!rig.row->drag());
    QCOMPARE(rig.model().freeFlowSlot(), FreeFlowSlot::last());
    QVERIFY(rig.selection.selections.empty());
    QVERIFY(!rig.projects.undo().canUndo());
}

// Runs the same drag with and without motion, on a fresh rig each time. Targets and final offsets
// must agree in both modes; only the way there differs.
void tst_ChipDrag::neighboursSlideOrJump()
{
    for (const bool reduceMotion : { false, true }) {
        MoreUI::AccessibilityFlags::shared().setReduceMotion(reduceMotion);
        std::unique_ptr<FilterRowRig> rig(betweenRig());
        const QString p1 = chipOf(1);
        const double width = rig->row->drawnRect(p1).width();
        QPoint at = rig->centreOf(p1);
        QTest::mousePress(rig->row, Qt::LeftButton, {}, at);
        at.rx() += stepPast(*rig, p1, QStringLiteral("none"), 1);
        QTest::mouseMove(rig->row, at);
        // The All chip is not counted in the indexes: project 1 has index 0, the Free Flow chip 1
        // and project 2 index 2.
        QCOMPARE(rig->row->drag()->targetIndex, 1);
        QCOMPARE(rig->row->drag()->shift(QStringLiteral("none")), -width);
        if (!reduceMotion) {
            // The target changes at once, but the drawn offset starts at 0 and follows the clock:
            // partway after 0.05 seconds, settled after another second. With reduced motion the
            // full offset is there without any advance.
            QCOMPARE(rig->row->chipOffset(QStringLiteral("none")), 0.0);
            rig->clock.advance(0.05);
            QVERIFY(rig->row->chipOffset(QStringLiteral("none")) < 0);
            QVERIFY(rig->row->chipOffset(QStringLiteral("none")) > -width);
            rig->clock.advance(1);
        }
        QCOMPARE(rig->row->chipOffset(QStringLiteral("none")), -width);
        // The dragged chip follows the pointer exactly.
        QCOMPARE(rig->row->chipOffset(p1), rig->row->dragTranslation());
        const double before = rig->row->drawnRect(p1).center().x();
        at.rx() += 1;
        QTest::mouseMove(rig->row, at);
        QCOMPARE(rig->row->drawnRect(p1).center().x(), before + 1);

        // After the drop every chip settles at its new place, sliding unless motion is reduced.
        QTest::mouseRelease(rig->row, Qt::LeftButton, {}, at);
        // The row already has its new order here, so the offset is what remains between the drop
        // point and the chip's final place.
        if (!reduceMotion)
            QVERIFY(rig->row->chipOffset(p1) != 0);
        rig->clock.advance(1);
        QCOMPARE(rig->row->chipOffset(p1), 0.0);
        QCOMPARE(rig->row->chipOffset(QStringLiteral("none")), 0.0);
    }
}

void tst_ChipDrag::theHighlightStaysWithTheSelectedChip()
{
    // With motion reduced the neighbours jump, so drawn positions can be compared right after each
    // mouse move without advancing the clock.
    MoreUI::AccessibilityFlags::shared().setReduceMotion(true);
    std::unique_ptr<FilterRowRig> rig(betweenRig());
    const QString p1 = chipOf(1);
    rig->selection.filterStore().value.set(StatsProjectFilter::project(uuid(1)));
    QPoint at = rig->centreOf(p1);
    QTest::mousePress(rig->row, Qt::LeftButton, {}, at);
    for (int step : { 5, 7, 9 }) {
        at.rx() += step;
        QTest::mouseMove(rig->row, at);
        QCOMPARE(rig->row->highlightRect()->center().x(), rig->row->drawnRect(p1).center().x());
    }
    QTest::mouseRelease(rig->row, Qt::LeftButton, {}, at);

    // Another chip dragged past the selected one: the highlight moves with it.
    rig->selection.filterStore().value.set(StatsProjectFilter::none());
    at = rig->centreOf(p1);
    QTest::mousePress(rig->row, Qt::LeftButton, {}, at);
    at.rx() += stepPast(*rig, p1, QStringLiteral("none"), 1);
    QTest::mouseMove(rig->row, at);
    QCOMPARE(
        rig->row->highlightRect()->center().x(), rig->row->drawnRect(QStringLiteral("none")).center().x());
    QTest::mouseRelease(rig->row, Qt::LeftButton, {}, at);
    QCOMPARE(rig->row->highlightRect(), rig->row->drawnRect(QStringLiteral("none")));
}

void tst_ChipDrag::accessibleMoves()
{
    std::unique_ptr<FilterRowRig> rig(betweenRig());
    // Project 1 is the first chip after All and project 2 the last, so these moves have nowhere to
    // go, and All itself cannot be moved. None of them may leave an undo step.
    rig->row->moveChip(chipOf(1), -1); // already the first
    rig->row->moveChip(chipOf(2), +1); // already the last
    rig->row->moveChip(QStringLiteral("all"), +1);
    QVERIFY(!rig->projects.undo().canUndo());

    QAccessibleInterface *row = QAccessible::queryAccessibleInterface(rig->row);
    // Child 2 is the Free Flow chip, counting All as 0 and project 1 as 1. Moving it left passes
    // project 1, so the slot changes and the project order does not.
    row->child(2)->actionInterface()->doAction(MoreUI::localized(QStringLiteral("a11y_move_left")));
    QCOMPARE(rig->chipIDs(),
        (QStringList { QStringLiteral("all"), QStringLiteral("none"), chipOf(1), chipOf(2) }));
    QCOMPARE(rig->model().freeFlowSlot(), FreeFlowSlot::first());
    QCOMPARE(activeOrder(rig->model()), (QList<QUuid> { uuid(1), uuid(2) }));

    rig->projects.endEvent();
    // Here one project passes another, so this time the project list itself is reordered.
    rig->row->moveChip(chipOf(1), +1);
    QCOMPARE(rig->chipIDs(),
        (QStringList { QStringLiteral("all"), QStringLiteral("none"), chipOf(2), chipOf(1) }));
    rig->projects.endEvent();
    rig->projects.undo().undo();
    QCOMPARE(rig->chipIDs(),
        (QStringList { QStringLiteral("all"), QStringLiteral("none"), chipOf(1), chipOf(2) }));
}

// The test class has Q_OBJECT and is defined in a .cpp, so its generated moc code is included
// below, after the class.
QTEST_MAIN(tst_ChipDrag)
#include "tst_ChipDrag.moc"
