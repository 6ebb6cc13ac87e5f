/*
 * Checks the sound page and its grid of tiles: the grid exists only while the page is set as
 * shown, follows the order of the view model, and copes with too few or too many cells. Pages and
 * grids are made anew in each test, but the view model, the theme and the stored beat are shared
 * by the process, so a change to them outlives the test. The redraw test edits a cell in the
 * shared model, never the tile, and watches which slider gets painted as a result.
 */
#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Sound/MurmelCell.h"
#include "Tavelune/Sound/MurmelPanel.h"
#include "Tavelune/Sound/MurmelSlider.h"
#include "Tavelune/Sound/MurmelSliderCell.h"
#include "Tavelune/Sound/MurmelSliderPanel.h"
#include "Tavelune/Sound/MurmelSliderPanelViewModel.h"
#include "Tavelune/Timer/ConfigFile.h"

#include "MoreUI/Backgrounds/VisualEffectView.h"
#include "MoreUI/Painting/ColorScheme.h"
#include "MoreUI/Popover/PopoverWindow.h"

#include <QPointer>
#include <QTest>

using namespace Tavelune;

namespace {

Murmel murmelAt(const MurmelSliderPanel &grid, int slot)
{
    return grid.cellAt(slot)->slider()->titleButton()
        ? MurmelSliderPanelViewModel::shared().items()[size_t(slot)].murmel
        : Murmel::clock;
}

std::vector<std::shared_ptr<MurmelCell>> cellsFor(size_t count)
{
    std::vector<std::shared_ptr<MurmelCell>> cells;
    const std::vector<MurmelCnfg> all = MurmelCnfg::completeList({});
    // The index wraps round, so count may exceed the length of the list: with 16 entries, cell 16
    // is made from entry 0 again. Each cell is a new object, apart from those of the shared view
    // model.
    for (size_t i = 0; i < count; ++i)
        cells.push_back(Vodoziriru::makeObservable<MurmelCell>(all[i % all.size()]));
    return cells;
}

// What the page draws, on nothing.
QImage drawn(QWidget &page)
{
    QImage image(page.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground leaves out the page's own background, so a pixel
    // keeps alpha 0 unless a visible child paints it.
    page.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

// Counts the paints each watched widget gets.
struct PaintCounter : QObject
{
    std::map<QObject *, int> paints;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A widget gets an entry only with its first paint, so the size of the map is the number
        // of widgets painted, not of those watched.
        if (event->type() == QEvent::Paint)
            ++paints[watched];
        return false;
    }
};

} // namespace

class tst_MurmelPanel : public QObject
{
    Q_OBJECT
private slots:
    void holdsTheGridOnlyWhileShown();
    void gridKeepsCatalogueOrderAndToleratesOtherCounts();
    void themeReachesTheBackground();
    void editingATileRedrawsOnlyItsCell();
};

void tst_MurmelPanel::holdsTheGridOnlyWhileShown()
{
    // Stored before the grid exists, because the beat tile takes its value from the setting when
    // the grid is made.
    ConfigFile::setField(&ConfigFile::binauralBeatHz, 40);
    MurmelPanel page(ThemeManager::shared());
    page.resize(392, MurmelPanel::pageHeight);
    page.move(200, 400);
    page.show();
    // The window is on screen by now, yet there is no grid: show() alone does not build it,
    // setShown() does.
    QVERIFY(!page.grid());
    QVERIFY(!page.background()->isVisible());
    QCOMPARE(drawn(page).pixelColor(200, 200).alpha(), 0);

    page.setShown(true);
    QVERIFY(page.grid());
    QVERIFY(page.background()->isVisible());
    // Alpha 255 means that the background covers this point completely, where an empty page would
    // give 0.
    QCOMPARE(drawn(page).pixelColor(200, 420).alpha(), 255);
    // Slot 15 holds the binaural tile, the last in catalogue order.
    MurmelSlider *beat = page.grid()->cellAt(15)->slider();
    QCOMPARE(beat->beatHz(), 40);
    QCOMPARE(page.grid()->geometry().right() < page.width(), true);
    QVERIFY(page.grid()->geometry().bottom() < MurmelPanel::pageHeight);

    // Hiding the page takes the tiles and an open beat picker with them.
    beat->showBeatPopover() = true;
    // A QPointer becomes null when its object is destroyed, which is how the check after hiding
    // can tell that the popover is really gone.
    QPointer<MoreUI::PopoverWindow> popover = beat->beatPopover();
    QVERIFY(popover);
    // The tiles go with the grid, so beat must not be used after this call.
    page.setShown(false);
    QVERIFY(!page.grid());
    QVERIFY(!popover);

    // Shown again, the grid is new and reads the stored beat again.
    ConfigFile::setField(&ConfigFile::binauralBeatHz, 6);
    page.setShown(true);
    QCOMPARE(page.grid()->cellAt(15)->slider()->beatHz(), 6);
}

void tst_MurmelPanel::gridKeepsCatalogueOrderAndToleratesOtherCounts()
{
    MurmelSliderPanel grid(MurmelSliderPanelViewModel::shared().cells());
    const std::vector<MurmelCnfg> &items = MurmelSliderPanelViewModel::shared().items();
    for (int slot = 0; slot < MurmelSliderPanel::slotCount; ++slot) {
        QVERIFY(grid.cellAt(slot));
        QCOMPARE(murmelAt(grid, slot), items[size_t(slot)].murmel);
    }
    // Left to right, then top to bottom.
    QCOMPARE(grid.cellAt(1)->y(), grid.cellAt(0)->y());
    QVERIFY(grid.cellAt(1)->x() > grid.cellAt(0)->x());
    // Four tiles make a row: slot 3 ends the first, and slot 4 starts the second, straight below
    // slot 0.
    QVERIFY(grid.cellAt(4)->y() > grid.cellAt(3)->y());
    QCOMPARE(grid.cellAt(4)->x(), grid.cellAt(0)->x());

    // With 15 cells the last slot stays empty, and cellAt() answers null for it.
    MurmelSliderPanel fifteen(cellsFor(15));
    QVERIFY(fifteen.cellAt(14));
    QVERIFY(!fifteen.cellAt(15));
    MurmelSliderPanel seventeen(cellsFor(17));
    QVERIFY(seventeen.cellAt(15));
    // The seventeenth cell gets no tile: the grid stops at its 16 slots.
    QCOMPARE(seventeen.findChildren<MurmelSliderCell *>().size(), 16);
    MurmelSliderPanel none(cellsFor(0));
    QVERIFY(!none.cellAt(0));
}

void tst_MurmelPanel::themeReachesTheBackground()
{
    ThemeManager &theme = ThemeManager::shared();
    MurmelPanel page(theme);
    // The dark scheme is expected before anything is set, so the background takes it over when the
    // page is built, not only at a later change.
    QCOMPARE(MoreUI::colorScheme(page.background()), MoreUI::ColorScheme::dark);
    theme.scheme = ColorScheme::light;
    QCOMPARE(MoreUI::colorScheme(page.background()), MoreUI::ColorScheme::light);
    // Checks the way back, and also leaves the shared theme dark for the tests that follow.
    theme.scheme = ColorScheme::dark;
    QCOMPARE(MoreUI::colorScheme(page.background()), MoreUI::ColorScheme::dark);
}

void tst_MurmelPanel::editingATileRedrawsOnlyItsCell()
{
    MurmelPanel page(ThemeManager::shared());
    page.resize(392, MurmelPanel::pageHeight);
    page.setShown(true);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    PaintCounter counter;
    for (int slot = 0; slot < MurmelSliderPanel::slotCount; ++slot)
        page.grid()->cellAt(slot)->slider()->installEventFilter(&counter);
    // The paints of the first showing are let through and then forgotten. In the other order they
    // would be counted as if the edit had caused them.
    QCoreApplication::processEvents();
    counter.paints.clear();

    MurmelCell &rain = *MurmelSliderPanelViewModel::shared().cells()[1];
    // A copy is changed and then assigned as a whole, since it is the assignment to the cell that
    // the tile hears of. Flipping the flag makes it a real change whatever state the shared cell
    // is in.
    MurmelCnfg edited = rain.cnfg();
    edited.disabled = !edited.disabled;
    rain.cnfg = edited;
    QTRY_VERIFY(counter.paints.contains(page.grid()->cellAt(1)->slider()));
    // Another round of events after the awaited paint gives any other tile the chance to repaint,
    // so that the count of one means something.
    QCoreApplication::processEvents();
    QCOMPARE(counter.paints.size(), 1u);
}

QTEST_MAIN(tst_MurmelPanel)
#include "tst_MurmelPanel.moc"
