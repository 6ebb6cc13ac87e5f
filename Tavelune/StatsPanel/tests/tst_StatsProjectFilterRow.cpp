/*
 * Drives a row of project chips through mouse, wheel, keyboard, menu and accessibility input, and
 * checks what it shows and what it changes. A test builds a fresh FilterRowRig, usually from a
 * seeded StatsFile, sends events to the real widget, then compares two sides: the chips,
 * rectangles and pixels of the row, and the selection, model and projects behind it. The highlight
 * runs on the rig's clock, which the test advances by hand, whereas work the row leaves to the
 * event loop is awaited with the QTRY macros. The locale and the reduce-motion flag outlive a
 * single test, so a test that changes them has to put them back.
 */
#include "Tavelune/MainWindow/PanelFonts.h"
#include "Tavelune/StatsPanel/ProjectNamePopover.h"
#include "Tavelune/StatsPanel/tests/FilterRowRig.h"
#include "Tavelune/StatsPanel/tests/ProjectsUiTestKit.h"

#include "MoreUI/Localization/Locale.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/AccessibilityFlags.h"
#include "TestSupport/AccessibleEvents.h"

#include <QAccessible>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>

using namespace Tavelune;
using namespace StatsFixtures;
using namespace ProjectsUiTestKit;

namespace {

// Looks expected texts up by key, so a comparison follows the current locale instead of repeating
// the English wording.
QString localized(const char *key)
{
    return MoreUI::localized(QString::fromLatin1(key));
}

// Projects 1 and 2 and an archived project 3.
StatsFile threeProjects()
{
    StatsFile seed;
    // Project 3 is given no colour of its own, and archiving it below must keep it out of the row:
    // tests expect four chips from this seed, not five.
    seed.projects
        = { coloredProject(1, 0, "#FF80BF"), coloredProject(2, 1, "#80BFFF"), coloredProject(3, 2) };
    seed.projects[2].archivedAt = utc("2024-02-01T00:00:00Z");
    return seed;
}

} // namespace

// Qt Test calls the private slots in the order declared here. A slot ending in _data feeds rows to
// the slot of the same name without the suffix, so the two names must change together.
class tst_StatsProjectFilterRow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Runs after each test function and each data row, even when a QCOMPARE has returned early, so
    // a test that turns reduce motion on cannot make later highlights jump.
    void cleanup() { MoreUI::AccessibilityFlags::shared().setReduceMotion(false); }
    void withoutProjects();
    void chipsFollowTheProjects();
    void clickSelectsAndTheHighlightSlides();
    void pressDriftDecidesBetweenClickAndDrag_data();
    void pressDriftDecidesBetweenClickAndDrag();
    void hoverFollowsThePointer();
    void renameInAPopoverAtTheChip();
    void archiveAndDeleteFromTheMenu();
    void titlesArePlainText();
    void longTitlesAreCutShort();
    void wideRowsScroll();
    void aRowThatNearlyFitsCutsItsLongestTitles();
    void aScrollingRowFadesWhereChipsAreOutOfSight();
    void chipsAreAccessibleButtons();
    void altAndAnArrowMoveTheFocusedChip();
};

void tst_StatsProjectFilterRow::initTestCase()
{
    // The zone and locale are fixed before any rig exists, since some checks compare literal
    // English, such as the text of the archive alert.
    qputenv("TZ", "UTC");
    MoreUI::setForceCurrentLocale(QStringLiteral("en"));
}

void tst_StatsProjectFilterRow::withoutProjects()
{
    FilterRowRig rig;
    // With no projects the row still offers two chips, and the first of them is selected from the
    // start.
    QCOMPARE(rig.chipIDs(), (QStringList { QStringLiteral("all"), QStringLiteral("none") }));
    QCOMPARE(rig.row->chipTitle(rig.row->chipList().at(1)), localized("project_free_flow"));
    QCOMPARE(rig.row->selectedChipID(), QStringLiteral("all"));
    QCOMPARE(rig.row->height(), 17);
    // The Free Flow dot is the grey one, 6 points after the chip's left edge.
    const QImage shot = rig.row->grab().toImage();
    const QRectF freeFlow = rig.row->drawnRect(QStringLiteral("none"));
    // Nine points in lies 3 points past the dot's left edge, well inside it, so the sample avoids
    // the blended rim. Logical coordinates serve as image pixels here, which holds at a device
    // pixel ratio of 1.
    const QColor dot = shot.pixelColor(QPoint(int(freeFlow.left() + 9), int(freeFlow.center().y())));
    QCOMPARE(dot, QColor(0x9B, 0x9B, 0xA0));
}

void tst_StatsProjectFilterRow::chipsFollowTheProjects()
{
    // The second argument places the Free Flow chip by naming the project it follows. With project
    // 1 named, "none" lands between chips 1 and 2; without it, as other tests show, "none" comes
    // last.
    FilterRowRig rig(threeProjects(), StatsTime::uuidText(uuid(1)));
    QCOMPARE(
        rig.chipIDs(), (QStringList { QStringLiteral("all"), chipOf(1), QStringLiteral("none"), chipOf(2) }));
    // The slot is changed on the model alone. The row has to pick the new order up by itself, and
    // "none" moves ahead of the projects but still stays behind "all".
    rig.model().setFreeFlowSlot(FreeFlowSlot::first());
    QCOMPARE(
        rig.chipIDs(), (QStringList { QStringLiteral("all"), QStringLiteral("none"), chipOf(1), chipOf(2) }));
    // Chips sit side by side on one track.
    const QRectF all = rig.row->drawnRect(QStringLiteral("all"));
    QCOMPARE(all.left(), 0.0);
    QCOMPARE(rig.row->drawnRect(QStringLiteral("none")).left(), all.right());
}

void tst_StatsProjectFilterRow::clickSelectsAndTheHighlightSlides()
{
    FilterRowRig rig(threeProjects());
    const QRectF allChip = rig.row->drawnRect(QStringLiteral("all"));
    QCOMPARE(rig.row->highlightRect(), allChip);

    // The rig records each selection it receives, so comparing the whole vector also proves that
    // one click selects exactly once.
    QTest::mouseClick(rig.row, Qt::LeftButton, {}, rig.centreOf(chipOf(2)));
    QCOMPARE(rig.selection.selections, std::vector { StatsProjectFilter::project(uuid(2)) });
    QCOMPARE(rig.row->selectedChipID(), chipOf(2));
    // The highlight starts where it was and slides to the new chip.
    const QRectF target = rig.row->drawnRect(chipOf(2));
    // The clock has not moved since the click, so the slide is still at its first frame although
    // selectedChipID() has already changed. State switches at once; only the drawing lags.
    QCOMPARE(rig.row->highlightRect()->center().x(), allChip.center().x());
    // 0.03 seconds falls inside the slide, so the centre must lie strictly between the two chips.
    // The full second further down is past its end, where the rectangle must match the target
    // exactly.
    rig.clock.advance(0.03);
    QVERIFY(rig.row->highlightRect()->center().x() > allChip.center().x());
    QVERIFY(rig.row->highlightRect()->center().x() < target.center().x());
    rig.clock.advance(1);
    QCOMPARE(rig.row->highlightRect(), target);

    // Clicking the selected chip again asks for the same filter, which changes nothing.
    QTest::mouseClick(rig.row, Qt::LeftButton, {}, rig.centreOf(chipOf(2)));
    QCOMPARE(rig.selection.filterStore().value(), StatsProjectFilter::project(uuid(2)));

    // With reduce motion the highlight jumps.
    MoreUI::AccessibilityFlags::shared().setReduceMotion(true);
    QTest::mouseClick(rig.row, Qt::LeftButton, {}, rig.centreOf(QStringLiteral("none")));
    // No clock advance comes before this check: any slide at all would leave the highlight short
    // of the chip.
    QCOMPARE(rig.row->highlightRect(), rig.row->drawnRect(QStringLiteral("none")));

    // A filter no chip carries: no highlight; the All chip still selects.
    rig.selection.filterStore().value.set(StatsProjectFilter::project(uuid(3)));
    // Project 3 is archived and so has no chip. The row reports an empty selection instead of
    // falling back to "all", and the highlight goes with it.
    QVERIFY(!rig.row->selectedChipID());
    QVERIFY(!rig.row->highlightRect());
    QTest::mouseClick(rig.row, Qt::LeftButton, {}, rig.centreOf(QStringLiteral("all")));
    QCOMPARE(rig.row->selectedChipID(), QStringLiteral("all"));
}

// The rows sit on both sides of the limit, in both directions: up to 3 points of drift still
// counts as a click, and 4 points makes it a drag.
void tst_StatsProjectFilterRow::pressDriftDecidesBetweenClickAndDrag_data()
{
    QTest::addColumn<int>("drift");
    QTest::addColumn<bool>("selects");
    QTest::newRow("3 points right") << 3 << true;
    QTest::newRow("3 points left") << -3 << true;
    QTest::newRow("4 points right") << 4 << false;
    QTest::newRow("4 points left") << -4 << false;
}

void tst_StatsProjectFilterRow::pressDriftDecidesBetweenClickAndDrag()
{
    QFETCH(int, drift);
    QFETCH(bool, selects);
    FilterRowRig rig(threeProjects());
    // Presses on the chip, moves by the drift and releases. At 3 points one selection is recorded;
    // at 4 points none is, because a drag must not also select.
    rig.dragChip(chipOf(2), { drift });
    QCOMPARE(rig.selection.selections.size(), size_t(selects ? 1 : 0));
    // Whichever way the press was read, no drag may be left over after the release, and 4 points
    // is too short a way to change the order of the chips.
    QVERIFY(!rig.row->drag());
    QCOMPARE(
        rig.chipIDs(), (QStringList { QStringLiteral("all"), chipOf(1), chipOf(2), QStringLiteral("none") }));
}

void tst_StatsProjectFilterRow::hoverFollowsThePointer()
{
    FilterRowRig rig(threeProjects());
    QTest::mouseMove(rig.row, rig.centreOf(chipOf(1)));
    QCOMPARE(rig.row->hovered(), chipOf(1));
    QTest::mouseMove(rig.row, rig.centreOf(chipOf(2)));
    QCOMPARE(rig.row->hovered(), chipOf(2));
    // The Leave event is sent by hand, so the result does not depend on where the real pointer is.
    // Hover must then be empty, not stuck on the last chip.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(rig.row, &leave);
    QCOMPARE(rig.row->hovered(), std::nullopt);
}

void tst_StatsProjectFilterRow::renameInAPopoverAtTheChip()
{
    FilterRowRig rig(threeProjects());
    // "all" and "none" are not projects, so there is nothing to rename, archive or delete, and
    // makeMenu() returns null. Callers have to check for that.
    QVERIFY(!rig.row->makeMenu(QStringLiteral("all")));
    QVERIFY(!rig.row->makeMenu(QStringLiteral("none")));
    QMenu *menu = rig.row->makeMenu(chipOf(2));
    // The separator shows up as "-" and takes up an index of its own. Rename is therefore action
    // 0, Archive 1 and Delete 3, which are the indexes the tests trigger.
    QCOMPARE(menuTexts(*menu),
        (QStringList { localized("project_rename"), localized("project_archive"), QStringLiteral("-"),
            localized("project_delete") }));
    menu->actions().at(0)->trigger();
    QVERIFY(!rig.row->renaming()); // one turn later
    // The rename begins only once control is back in the event loop. QTRY_COMPARE runs that loop
    // until it has happened; a plain QCOMPARE would fail here.
    QTRY_COMPARE(rig.row->renaming(), uuid(2));
    MoreUI::PopoverWindow *popover = rig.row->renamePopover();
    QVERIFY(popover && popover->isVisible());
    QCOMPARE(popover->arrowEdge(), Qt::TopEdge);
    // Chip rectangles have fractional edges, while widget geometry is whole. toAlignedRect()
    // rounds outwards, so the anchor covers the entire chip.
    const QRect chip = rig.row->drawnRect(chipOf(2)).toAlignedRect();
    QCOMPARE(popover->anchor()->geometry(), chip);
    // The cast is unchecked and relies on the rename popover holding a ProjectNamePopover as its
    // content.
    auto *content = static_cast<ProjectNamePopover *>(popover->content());
    QCOMPARE(content->draftTitle(), QStringLiteral("Project 2"));
    QCOMPARE(content->draftColorHex(), QStringLiteral("#80BFFF"));

    // Dismissed from outside, then opened again for the same project.
    popover->close();
    // Closing the popover from outside has to clear the renaming state as well, or the same
    // project could not be told apart from one still being renamed.
    QVERIFY(!rig.row->renaming());
    rig.row->beginRename(uuid(2));
    QTRY_COMPARE(rig.row->renaming(), uuid(2));
    // The content is fetched again because the earlier pointer belongs to the popover that was
    // closed.
    content = static_cast<ProjectNamePopover *>(rig.row->renamePopover()->content());
    // The spaces around the name are deliberate: the stored title must come back as "Thesis", with
    // both ends trimmed.
    content->titleField()->setText(QStringLiteral("  Thesis "));
    content->chooseColor(QStringLiteral("#DF80FF"));
    QTest::mouseClick(content->confirmButton(), Qt::LeftButton);
    QVERIFY(!rig.row->renaming());
    QCOMPARE(rig.projects.projectIn(uuid(2)).title, QStringLiteral("Thesis"));
    QCOMPARE(rig.projects.projectIn(uuid(2)).colorHex, QStringLiteral("#DF80FF"));
    QCOMPARE(rig.row->chipTitle(rig.row->chipList().at(2)), QStringLiteral("Thesis"));
    // renaming() is empty as soon as the name is confirmed, but the popover itself goes away
    // later, so this check has to wait for the event loop.
    QTRY_VERIFY(!rig.row->renamePopover());

    // Name and colour come back with one undo.
    rig.projects.endEvent();
    rig.projects.undo().undo();
    QCOMPARE(rig.projects.projectIn(uuid(2)).title, QStringLiteral("Project 2"));
    QCOMPARE(rig.projects.projectIn(uuid(2)).colorHex, QStringLiteral("#80BFFF"));
}

void tst_StatsProjectFilterRow::archiveAndDeleteFromTheMenu()
{
    FilterRowRig rig(threeProjects());
    // Project 1 is selected first, so the archive below takes away the chip that carries the
    // current filter.
    QTest::mouseClick(rig.row, Qt::LeftButton, {}, rig.centreOf(chipOf(1)));

    // The answer is arranged before the action is triggered, because the alert opens during
    // trigger(). Button 0 confirms, and the callback sees the alert before it is answered.
    answerAlert(0,
        [](QMessageBox &alert) { QCOMPARE(alert.text(), QStringLiteral("Archive \u201CProject 1\u201D?")); });
    rig.row->makeMenu(chipOf(1))->actions().at(1)->trigger();
    QCOMPARE(rig.chipIDs(), (QStringList { QStringLiteral("all"), chipOf(2), QStringLiteral("none") }));
    QCOMPARE(rig.alertSounds, 1);
    rig.projects.endEvent();
    rig.projects.undo().undo();
    QCOMPARE(
        rig.chipIDs(), (QStringList { QStringLiteral("all"), chipOf(1), chipOf(2), QStringLiteral("none") }));

    // Answer 1 declines: the project must still exist afterwards. The same action answered with 0
    // then removes it, so the difference lies in the answer alone.
    answerAlert(1);
    rig.row->makeMenu(chipOf(2))->actions().at(3)->trigger();
    QVERIFY(rig.model().project(uuid(2)));
    answerAlert(0);
    rig.row->makeMenu(chipOf(2))->actions().at(3)->trigger();
    QVERIFY(!rig.model().project(uuid(2)));
    QCOMPARE(rig.chipIDs(), (QStringList { QStringLiteral("all"), chipOf(1), QStringLiteral("none") }));
    rig.projects.endEvent();
    rig.projects.undo().undo();
    // Four chips again: "all", "none" and both projects that are not archived.
    QCOMPARE(rig.chipIDs().size(), 4);
}

void tst_StatsProjectFilterRow::titlesArePlainText()
{
    StatsFile seed;
    seed.projects = { coloredProject(1, 0) };
    // The tags would vanish if the title were drawn as rich text, and the ampersand could be taken
    // for a mnemonic marker. Either would change the width measured below.
    seed.projects[0].title = QStringLiteral("<b>R&D</b>");
    FilterRowRig rig(seed);
    const StatsProjectChip &chip = rig.row->chipList().at(1);
    QCOMPARE(rig.row->chipTitle(chip), QStringLiteral("<b>R&D</b>"));
    // The chip is as wide as the text as written, tags included.
    const QFontMetricsF metrics(PanelFonts::text(10, QFont::DemiBold));
    // The 22 points are what a chip adds around its title: 16 before the text, where the pixel
    // check in longTitlesAreCutShort() starts, and 6 after it.
    QCOMPARE(
        rig.row->drawnRect(chip.id()).width(), 22 + metrics.horizontalAdvance(QStringLiteral("<b>R&D</b>")));
}

// A long name leaves the chip a readable beginning and an ellipsis, and the
// chips after it stay in reach.
void tst_StatsProjectFilterRow::longTitlesAreCutShort()
{
    StatsFile seed;
    seed.projects = { coloredProject(1, 0), coloredProject(2, 1) };
    seed.projects[1].title
        = QStringLiteral("Quarterly planning for the customer research and onboarding team");
    // Putting Free Flow first makes project 2, the one with the long name, the last chip of the
    // row.
    FilterRowRig rig(seed, QStringLiteral("first"));
    const StatsProjectChip &chip = rig.row->chipList().last();
    QCOMPARE(chip.id(), chipOf(2));
    const QRectF frame = rig.row->drawnRect(chip.id());
    // The chip ends where its cut title and ellipsis end.
    const QFontMetricsF chipMetrics(PanelFonts::text(10, QFont::DemiBold));
    QCOMPARE(frame.width(), 22 + chipMetrics.horizontalAdvance(rig.row->shownTitle(chip.id())));
    // The two bounds leave a window of 12 points: the title may not exceed the maximum, yet it may
    // fall short only by about one character, so a cut that throws away too much fails as well.
    QVERIFY(frame.width() <= 22 + StatsProjectFilterRow::maxTitleWidth);
    QVERIFY(frame.width() > 22 + StatsProjectFilterRow::maxTitleWidth - 12);
    // Ink from the title's start to its end: the title, then the ellipsis.
    const QImage shot = rig.row->grab().toImage();
    const int middle = int(frame.center().y());
    // Taken from the top edge of the chip, above the letters, as the plain background against
    // which ink is measured.
    const QRgb track = shot.pixel(int(frame.left()) + 18, 1);
    // Counts the pixels in nine rows around the chip's middle whose grey differs from the
    // background by more than 6. The tolerance keeps faint shading from counting as text; the
    // right end is exclusive.
    const auto inkIn = [&](double from, double to) {
        int ink = 0;
        for (int x = int(from); x < int(to); ++x)
            for (int y = middle - 4; y <= middle + 4; ++y)
                ink += std::abs(qGray(shot.pixel(x, y)) - qGray(track)) > 6;
        return ink;
    };
    const double title = frame.left() + 16;
    // The first 40 columns hold 360 sampled pixels, of which more than 20 must be ink. The second
    // check needs only one in the last 12 columns, since an ellipsis has little ink.
    QVERIFY(inkIn(title, title + 40) > 20);
    QVERIFY(
        inkIn(title + StatsProjectFilterRow::maxTitleWidth - 12, title + StatsProjectFilterRow::maxTitleWidth)
        > 0);
    QCOMPARE(rig.row->chipTitle(chip), seed.projects[1].title); // read out whole
}

void tst_StatsProjectFilterRow::wideRowsScroll()
{
    StatsFile seed;
    for (int n = 1; n <= 12; ++n) {
        seed.projects.push_back(coloredProject(n, n));
        seed.projects.back().title = QStringLiteral("A long project title %1").arg(n);
    }
    FilterRowRig rig(seed, QStringLiteral("last"), 300);
    // The natural width is more than three times the 300 points given, far beyond what cutting
    // titles could make up, so this row has to scroll.
    QVERIFY(rig.row->sizeHint().width() > 1000);
    QCOMPARE(rig.row->height(), 17);
    QCOMPARE(rig.row->scrollOffset(), 0.0);
    // One wheel notch down, an angle delta of -120 on the vertical axis, moves the row 30 points
    // sideways. The pixel delta is left empty, as with a plain mouse wheel.
    QWheelEvent wheel(QPointF(100, 8), rig.row->mapToGlobal(QPointF(100, 8)), QPoint(), QPoint(0, -120),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(rig.row, &wheel);
    QVERIFY(wheel.isAccepted());
    QCOMPARE(rig.row->scrollOffset(), 30.0);

    // A row shown with a chip selected far along scrolls it to the middle.
    FilterRowRig later(seed, QStringLiteral("last"), 300);
    later.window.hide();
    // This row is built by hand so that the filter is set before it has its size or is shown. The
    // scroll to the selected chip must then happen on showing, and 150 is the middle of 300.
    auto *row = new StatsProjectFilterRow(later.selection, later.model(), nullptr, later.clock);
    later.selection.filterStore().value.set(StatsProjectFilter::project(uuid(9)));
    row->resize(300, 17);
    row->show();
    QTRY_COMPARE(row->drawnRect(chipOf(9)).center().x(), 150.0);
    // Deleted before the rig goes out of scope, because the row was handed the rig's selection,
    // model and clock.
    delete row;

    // A row that fits takes no wheel.
    FilterRowRig narrow;
    QWheelEvent again(QPointF(10, 8), narrow.row->mapToGlobal(QPointF(10, 8)), QPoint(), QPoint(0, -120),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(narrow.row, &again);
    // An event left unaccepted can pass on to a parent, so a row with nothing to scroll does not
    // block scrolling around it.
    QVERIFY(!again.isAccepted());
}

// The Russian row with one long project name is a little wider than the
// page: the long title is cut further, so that the last chip shows whole with
// its rounded end, and no ellipsis follows a space.
void tst_StatsProjectFilterRow::aRowThatNearlyFitsCutsItsLongestTitles()
{
    MoreUI::setForceCurrentLocale(QStringLiteral("ru"));
    // A failing QCOMPARE returns from the function at once, so the forced Russian locale is lifted
    // by a scope guard and not by a last statement.
    const auto english = qScopeGuard([] { MoreUI::setForceCurrentLocale(std::nullopt); });
    StatsFile seed;
    seed.projects = { coloredProject(1, 0), coloredProject(2, 1) };
    seed.projects[0].title = QStringLiteral("Диссертация");
    seed.projects[1].title = QStringLiteral("Работа для клиента с длинным названием");
    FilterRowRig rig(seed);
    // Both widths are taken before the resize, as the uncut reference for the checks that follow.
    const int natural = rig.row->sizeHint().width();
    const double full = rig.row->drawnRect(chipOf(2)).width();
    // The row is 30 points short. That is little enough to be gained from the long title, so the
    // row fits without scrolling.
    rig.row->resize(natural - 30, StatsProjectFilterRow::rowHeight);
    QVERIFY(!rig.row->scrolls());
    const QStringList ids = rig.chipIDs();
    QCOMPARE(ids.last(), QStringLiteral("none"));
    QVERIFY(rig.row->drawnRect(ids.last()).right() <= rig.row->width());
    const QRectF cut = rig.row->drawnRect(chipOf(2));
    QVERIFY(cut.width() < full);
    // Fitting has a floor: a title is not cut below minFittedTitleWidth, and the 22 points around
    // it are kept.
    QVERIFY(cut.width() >= 22 + StatsProjectFilterRow::minFittedTitleWidth);
    const QString shown = rig.row->shownTitle(chipOf(2));
    // 0x2026 is the ellipsis. Removing it with chopped(1) exposes the character before it, which
    // must not be a space, even though this title has several places where a cut could fall after
    // one.
    QVERIFY2(shown.endsWith(QChar(0x2026)) && !shown.chopped(1).endsWith(u' '), qPrintable(shown));
    // Only the longest title pays for the missing width; the shorter one is shown in full.
    QCOMPARE(rig.row->shownTitle(chipOf(1)), QStringLiteral("Диссертация"));
    QCOMPARE(rig.row->chipTitle(rig.row->chipList().at(2)), seed.projects[1].title); // read out whole

    // Room again: the title takes its full width back.
    rig.row->resize(natural, StatsProjectFilterRow::rowHeight);
    QCOMPARE(rig.row->drawnRect(chipOf(2)).width(), full);
}

// Chips beyond an edge: the track fades out there, and only there.
void tst_StatsProjectFilterRow::aScrollingRowFadesWhereChipsAreOutOfSight()
{
    StatsFile seed;
    for (int n = 1; n <= 12; ++n) {
        seed.projects.push_back(coloredProject(n, n));
        seed.projects.back().title = QStringLiteral("A long project title %1").arg(n);
    }
    FilterRowRig rig(seed, QStringLiteral("last"), 300);
    // An opaque black window gives the track a background of grey 0, so a fade shows up as a
    // darker pixel.
    QPalette black = rig.window.palette();
    black.setColor(QPalette::Window, Qt::black);
    rig.window.setPalette(black);
    rig.window.setAutoFillBackground(true);
    QVERIFY(rig.row->scrolls());
    // How far the track stands out from the window behind it at x, above the
    // titles and dots. The selected All chip's highlight lies before x = 40.
    const auto cover = [&](int x) { return qGray(rig.window.grab().toImage().pixel(x, 2)); };
    // The middle of the row is away from both edges and serves as the full strength of the track.
    // It must exceed 4, or the comparisons with half of it would mean nothing.
    const int inside = cover(150);
    QVERIFY(inside > 4);
    QVERIFY(std::abs(cover(40) - inside) <= 1); // nothing out of sight on the left
    // Two points from the right edge of 300, where more chips follow, less than half of the
    // track's strength may be left.
    QVERIFY(cover(298) < inside / 2);
    QWheelEvent wheel(QPointF(100, 8), rig.row->mapToGlobal(QPointF(100, 8)), QPoint(), QPoint(0, -12000),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(rig.row, &wheel);
    // The wheel event is worth 100 notches, or 3000 points at 30 each. The offset must stop at the
    // natural width minus the visible 300, so the row cannot scroll past its last chip.
    QVERIFY(std::abs(rig.row->scrollOffset() - (rig.row->sizeHint().width() - 300)) < 1);
    // At the far end the picture is reversed: the left edge now fades, and the right side is back
    // at full strength.
    QVERIFY(cover(1) < inside / 2);
    QVERIFY(std::abs(cover(280) - inside) <= 1);

    FilterRowRig fits;
    QVERIFY(!fits.row->scrolls());
}

void tst_StatsProjectFilterRow::chipsAreAccessibleButtons()
{
    FilterRowRig rig(threeProjects(), StatsTime::uuidText(uuid(1)));
    QAccessibleInterface *row = QAccessible::queryAccessibleInterface(rig.row);
    QVERIFY(row);
    QCOMPARE(row->childCount(), 4);
    QStringList names;
    for (int i = 0; i < row->childCount(); ++i) {
        QAccessibleInterface *chip = row->child(i);
        QCOMPARE(chip->role(), QAccessible::Button);
        // child() and indexOfChild() must be inverses, since assistive tools walk the tree both
        // ways.
        QCOMPARE(row->indexOfChild(chip), i);
        names << chip->text(QAccessible::Name);
    }
    QCOMPARE(names,
        (QStringList { localized("stats_projects_all"), QStringLiteral("Project 1"),
            localized("project_free_flow"), QStringLiteral("Project 2") }));
    QVERIFY(row->child(0)->state().selected);
    // "all" has a fixed place and offers only the press action. Chips that can be moved add the
    // two move actions, named in the current language.
    QCOMPARE(row->child(0)->actionInterface()->actionNames(),
        QStringList { QAccessibleActionInterface::pressAction() });
    QAccessibleActionInterface *freeFlow = row->child(2)->actionInterface();
    QCOMPARE(freeFlow->actionNames(),
        (QStringList { QAccessibleActionInterface::pressAction(), localized("a11y_move_left"),
            localized("a11y_move_right") }));

    // Pressing through accessibility has to set the same filter as a click, and the selected state
    // has to move from child 0 to child 2.
    freeFlow->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(rig.selection.filterStore().value(), StatsProjectFilter::none());
    QVERIFY(row->child(2)->state().selected && !row->child(0)->state().selected);
    // Accessible rectangles are in screen coordinates, hence mapToGlobal() on the chip's centre.
    QVERIFY(row->child(2)->rect().contains(rig.row->mapToGlobal(rig.centreOf(QStringLiteral("none")))));
    // This compares pointers, so looking a chip up by position must return the very interface that
    // child() returns, not a new one for the same chip.
    QCOMPARE(
        row->childAt(row->child(2)->rect().center().x(), row->child(2)->rect().center().y()), row->child(2));
}

// Alt and an arrow move the focused chip, as its Move actions do, and the
// focus goes with it and is told again; the window's shortcuts on those keys
// wait. All does not move: there the keys are the window's. The actions name
// the keys.
void tst_StatsProjectFilterRow::altAndAnArrowMoveTheFocusedChip()
{
    FilterRowRig rig(threeProjects(), StatsTime::uuidText(uuid(1)));
    QList<int> windowKeys;
    // The window claims the same two keys and writes down each one that reaches it. An empty list
    // thus shows that the row kept the key for itself.
    for (const int key : { Qt::Key_Left, Qt::Key_Right })
        new QShortcut(QKeySequence(Qt::ALT | key), &rig.window, [&windowKeys, key] { windowKeys << key; });
    // Focus, key events and window shortcuts depend on the window being active, so the test waits
    // for that before it sends any keys.
    rig.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&rig.window));
    rig.row->setFocus(Qt::TabFocusReason);
    QTest::keyClick(rig.row, Qt::Key_Right); // to Project 1, which it chooses
    const QString project1 = StatsTime::uuidText(uuid(1));
    QCOMPARE(rig.chipIDs(), (QStringList { "all", project1, "none", StatsTime::uuidText(uuid(2)) }));
    // Recording starts after Project 1 has been chosen, so the list holds only the focus events
    // caused by the move itself.
    TestSupport::AccessibleEvents told;
    QTest::keyClick(rig.row, Qt::Key_Right, Qt::AltModifier);
    // One press moves the chip by one place: from index 1 past "none" to index 2. The focus is
    // announced again for the same chip, because its position has changed.
    QCOMPARE(rig.chipIDs(), (QStringList { "all", "none", project1, StatsTime::uuidText(uuid(2)) }));
    QCOMPARE(told.names(QAccessible::Focus), QStringList { QStringLiteral("Project 1") });
    QTest::keyClick(rig.row, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(rig.chipIDs().indexOf(project1), 1);
    QVERIFY(windowKeys.isEmpty());
    // Moving a chip changes the order but not the filter, which still names project 1.
    QCOMPARE(rig.selection.filterStore().value(), StatsProjectFilter::project(uuid(1)));

    // Home brings the focus to "all". As that chip cannot move, the row lets Alt+Left through, and
    // the window's shortcut fires exactly once.
    QTest::keyClick(rig.row, Qt::Key_Home);
    QTest::keyClick(rig.row, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(rig.chipIDs().indexOf(QStringLiteral("all")), 0);
    QCOMPARE(windowKeys, QList<int> { Qt::Key_Left });

    QAccessibleActionInterface *chip
        = QAccessible::queryAccessibleInterface(rig.row)->child(1)->actionInterface();
    // The bindings are compared in native form, as the platform writes its modifier keys, so the
    // expected text is built the same way instead of being spelled out.
    QCOMPARE(chip->keyBindingsForAction(localized("a11y_move_left")),
        QStringList { QKeySequence(Qt::ALT | Qt::Key_Left).toString(QKeySequence::NativeText) });
    QCOMPARE(chip->keyBindingsForAction(localized("a11y_move_right")),
        QStringList { QKeySequence(Qt::ALT | Qt::Key_Right).toString(QKeySequence::NativeText) });
}

// Supplies a main() with a QApplication, which widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(tst_StatsProjectFilterRow)
#include "tst_StatsProjectFilterRow.moc"
