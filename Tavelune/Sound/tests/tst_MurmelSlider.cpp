/*
 * Drives one sound tile through its title, volume slider and beat button, by mouse, keys and
 * accessibility actions. The rig ties the tile to a cell in both directions: input goes through
 * the setter into the cell, the cell announces the change, and the tile refreshes from the getter.
 * Most checks therefore read the cell's configuration to see what an input did. Fades run on a
 * manual clock and stand still until a test advances it. The binaural beat is not part of the cell
 * but a stored setting, so tests that need a certain beat set it before they build the tile.
 */
#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Sound/BinauralBeatPicker.h"
#include "Tavelune/Sound/MurmelCell.h"
#include "Tavelune/Sound/MurmelSlider.h"
#include "Tavelune/Sound/Murmel+Catalog.h"
#include "Tavelune/Timer/ConfigFile.h"

#include "MoreUI/Controls/CompactSlider.h"
#include "MoreUI/Helpers/KeyboardControls.h"
#include "MoreUI/Localization/Locale.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/AnimationClock.h"
#include "MoreUI/Painting/StyledButton.h"
#include "MoreUI/Popover/PopoverWindow.h"

#include <QAccessible>
#include <QEnterEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>

using namespace Tavelune;

namespace {

// A tile bound to a cell, refreshed on each assignment as the panel's cell view does.
struct TileRig
{
    explicit TileRig(const MurmelCnfg &initial)
        : cell(initial)
        , tile({ [this] { return cell.cnfg(); }, [this](const MurmelCnfg &c) { cell.cnfg = c; } }, nullptr,
              &clock)
    {
        // Sender and receiver live in one thread, so the refresh runs inside the assignment, and a
        // test may look at the tile right after an input.
        QObject::connect(
            &cell, &Vodoziriru::ObservableObject::objectWillChange, &tile, &MurmelSlider::refresh);
        tile.move(300, 500); // room above for the popover
        tile.show();
    }
    void hover(bool inside)
    {
        // Hovering is sent as events, so the result does not depend on where the real pointer
        // happens to be.
        if (inside) {
            QEnterEvent enter(QPointF(40, 40), QPointF(40, 40), QPointF(40, 40));
            QApplication::sendEvent(&tile, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(&tile, &leave);
        }
    }
    // Gives a point at a fraction of the slider's width, cut to a whole pixel, and at half its
    // height. It serves the overlay of a tile that is off as well, since that has the same
    // geometry.
    QPoint onSlider(double fraction) const
    {
        const MoreUI::CompactSlider *slider = tile.volumeSlider();
        return QPoint(int(slider->width() * fraction), slider->height() / 2);
    }

    // The order matters: the tile holds a pointer to the clock and functions that use the cell.
    // Members are destroyed in reverse, so the tile goes first and never outlives either.
    MoreUI::ManualAnimationClock clock;
    MurmelCell cell;
    MurmelSlider tile;
};

QColor faded(QColor color, qreal opacity)
{
    // Scales the alpha the colour already has instead of replacing it: 0.5 faded by 0.7 gives
    // 0.35.
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

} // namespace

class tst_MurmelSlider : public QObject
{
    Q_OBJECT
private slots:
    void titleSwitchesTheTileOffAndOn();
    void clickAndDragSetTheVolume();
    void offTileTurnsOnFromItsSliderWithoutSeeking();
    void beatButtonShowsOnlyOnTheBinauralTile();
    void beatPopoverOpensChoosesAndCloses();
    void beatPopoverGivesTheFocusBackOnlyAfterKeys();
    void titlesShareOneSize();
    void titleIsAToggleByKeysAndAssistiveTechnology();
    void volumeIsASliderByKeysAndAssistiveTechnology();
    void beatButtonIsNamedAndShowsWhenFocused();
};

void tst_MurmelSlider::titleSwitchesTheTileOffAndOn()
{
    TileRig rig({ Murmel::rain, 0.4f, false });
    const QColor tile = ThemeManager::shared().palette().tile;
    // The card's opacity tells the state: 0.7 when on, 0.2 when off, and 0.35 when off with the
    // pointer over it.
    QCOMPARE(rig.tile.cardColor(), faded(tile, 0.7));
    QTest::mouseClick(rig.tile.titleButton(), Qt::LeftButton);
    // Switching off changes the flag alone. The volume stays at 0.4, so that switching on again
    // brings it back.
    QCOMPARE(rig.cell.cnfg(), (MurmelCnfg { Murmel::rain, 0.4f, true }));
    QVERIFY(!rig.tile.volumeSlider()->isEnabled());
    QCOMPARE(rig.tile.cardColor(), faded(tile, 0.2));
    rig.hover(true);
    QCOMPARE(rig.tile.cardColor(), faded(tile, 0.35));
    QTest::mouseClick(rig.tile.titleButton(), Qt::LeftButton);
    QCOMPARE(rig.cell.cnfg(), (MurmelCnfg { Murmel::rain, 0.4f, false }));
    QVERIFY(rig.tile.volumeSlider()->isEnabled());
    // The overlay exists only while the tile is off; left in place, it would cover the slider and
    // take its clicks.
    QVERIFY(!rig.tile.switchOnOverlay());
}

void tst_MurmelSlider::clickAndDragSetTheVolume()
{
    TileRig rig({ Murmel::fire, 0.1f, false });
    MoreUI::CompactSlider *slider = rig.tile.volumeSlider();
    QTest::mouseClick(slider, Qt::LeftButton, {}, rig.onSlider(0.5));
    // Volumes set by the pointer go in steps of 0.06: half the width is 8.33 steps, which becomes
    // 8, so 0.48. In the same way 0.2 is 3.33 steps and becomes 0.18 below.
    QCOMPARE(rig.cell.cnfg().volume, 0.48f);
    QCOMPARE(slider->value(), 0.48f);

    QTest::mousePress(slider, Qt::LeftButton, {}, rig.onSlider(0.2));
    QCOMPARE(rig.cell.cnfg().volume, 0.18f); // at once, at the press
    QTest::mouseMove(slider, rig.onSlider(0.9));
    // 0.9 is 15 whole steps and so comes out unchanged.
    QCOMPARE(rig.cell.cnfg().volume, 0.9f);
    // The drag goes on past the right end, where the volume stops at exactly 1 even though 1 is no
    // multiple of 0.06.
    QTest::mouseMove(slider, QPoint(slider->width() + 30, 5));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(slider->width() + 30, 5));
    QCOMPARE(rig.cell.cnfg(), (MurmelCnfg { Murmel::fire, 1.0f, false }));
}

void tst_MurmelSlider::offTileTurnsOnFromItsSliderWithoutSeeking()
{
    TileRig rig({ Murmel::river, 0.3f, true });
    QWidget *overlay = rig.tile.switchOnOverlay();
    QVERIFY(overlay);
    // The overlay covers the slider exactly, so no part of the greyed slider can be clicked past
    // it.
    QCOMPARE(overlay->geometry(), rig.tile.volumeSlider()->geometry());

    // A drag over the greyed slider changes nothing.
    QTest::mousePress(overlay, Qt::LeftButton, {}, rig.onSlider(0.1));
    // The drag ends inside the overlay, so it is the movement, not the place of release, that
    // keeps it from counting as a click.
    QTest::mouseMove(overlay, rig.onSlider(0.8));
    QTest::mouseRelease(overlay, Qt::LeftButton, {}, rig.onSlider(0.8));
    QCOMPARE(rig.cell.cnfg(), (MurmelCnfg { Murmel::river, 0.3f, true }));

    // A click switches the tile on at its old volume.
    QTest::mouseClick(overlay, Qt::LeftButton, {}, rig.onSlider(0.9));
    // The click was at 0.9 of the width, yet the volume is still 0.3: the place of the click is
    // ignored.
    QCOMPARE(rig.cell.cnfg(), (MurmelCnfg { Murmel::river, 0.3f, false }));
    QVERIFY(!rig.tile.switchOnOverlay());
}

void tst_MurmelSlider::beatButtonShowsOnlyOnTheBinauralTile()
{
    TileRig noise({ Murmel::whiteNoise, 0.4f, false });
    QVERIFY(!noise.tile.beatButton());

    TileRig beat({ Murmel::binaural, 0.4f, false });
    QVERIFY(beat.tile.beatButton());
    QCOMPARE(beat.tile.beatButtonOpacity(), 0.0);
    // While it can't be seen, the button must let the mouse through, or it would take clicks meant
    // for the tile.
    QVERIFY(beat.tile.beatButton()->testAttribute(Qt::WA_TransparentForMouseEvents));
    beat.hover(true);
    // Half of the 0.12 s fade. The range checked next is wide, so the test does not depend on the
    // exact curve.
    beat.clock.advance(0.06);
    QVERIFY(beat.tile.beatButtonOpacity() > 0.2 && beat.tile.beatButtonOpacity() < 0.6);
    beat.clock.advance(0.06);
    QCOMPARE(beat.tile.beatButtonOpacity(), 0.6);
    QVERIFY(!beat.tile.beatButton()->testAttribute(Qt::WA_TransparentForMouseEvents));
    beat.hover(false);
    beat.clock.advance(0.12);
    QCOMPARE(beat.tile.beatButtonOpacity(), 0.0);
}

void tst_MurmelSlider::beatPopoverOpensChoosesAndCloses()
{
    ConfigFile::setField(&ConfigFile::binauralBeatHz, 40);
    TileRig rig({ Murmel::binaural, 0.4f, false });
    QCOMPARE(rig.tile.beatHz(), 40);
    rig.hover(true);
    // One second is far longer than the fade, so the button is fully shown and accepts the mouse
    // before the click.
    rig.clock.advance(1);
    QTest::mouseClick(rig.tile.beatButton(), Qt::LeftButton);
    QVERIFY(rig.tile.showBeatPopover()());
    MoreUI::PopoverWindow *popover = rig.tile.beatPopover();
    QVERIFY(popover);
    QTRY_VERIFY(popover->isVisible());
    QCOMPARE(popover->arrowEdge(), Qt::BottomEdge);

    // Leaving the tile keeps the button while the popover is open.
    rig.hover(false);
    // Long enough for a complete fade, so 0.6 here means that the open popover holds the button in
    // view.
    rig.clock.advance(1);
    QCOMPARE(rig.tile.beatButtonOpacity(), 0.6);

    // The tile shows the preset's name, and reads as what it plays: not the Focus mode's tab.
    const auto readsAs = [&](const char *preset) {
        // The volume's name contains the tile's whole name, so a new preset has to reach both.
        // Checking them together catches one that is left with the old name.
        const QString name = MoreUI::localized(
            QStringLiteral("murmel_binaural_a11y.%@"), MoreUI::localized(QString::fromLatin1(preset)));
        return QAccessible::queryAccessibleInterface(rig.tile.titleButton())->text(QAccessible::Name) == name
            && QAccessible::queryAccessibleInterface(rig.tile.volumeSlider())->text(QAccessible::Name)
            == MoreUI::localized(QStringLiteral("murmel_volume_a11y.%@"), name);
    };
    QVERIFY(readsAs("murmel_beat_deep"));
    // Gives null if the popover holds anything but the picker, and the next check then stops the
    // test.
    auto *picker = qobject_cast<BinauralBeatPicker *>(popover->content());
    QVERIFY(picker);
    QTest::mouseClick(picker->chip(0), Qt::LeftButton);
    QCOMPARE(rig.tile.beatHz(), 6);
    QCOMPARE(ConfigFile::stored().binauralBeatHz, 6);
    // title() gets no beat, so this also shows that it follows the setting that the click stored.
    QCOMPARE(title(Murmel::binaural), MoreUI::localized(QStringLiteral("murmel_beat_rest")));
    QVERIFY(readsAs("murmel_beat_rest"));
    QVERIFY(popover->isVisible());

    rig.tile.showBeatPopover() = false;
    // The popover need not be gone as soon as the flag is cleared, hence the wait. Until it is,
    // the button would not fade.
    QTRY_VERIFY(!rig.tile.beatPopover());
    rig.clock.advance(1);
    QCOMPARE(rig.tile.beatButtonOpacity(), 0.0);
}

// Opened and closed by the pointer, the picker leaves the beat button
// unfocused, so that it fades as the pointer leaves; opened by keys, Escape
// gives the focus back to the button, which stays shown.
void tst_MurmelSlider::beatPopoverGivesTheFocusBackOnlyAfterKeys()
{
    TileRig rig({ Murmel::binaural, 0.4f, false });
    rig.tile.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&rig.tile));
    QWidget *button = rig.tile.beatButton();
    // The focus and the key press take the pointer out of play: this is the keyboard's way to open
    // the picker.
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
    QPointer<MoreUI::PopoverWindow> popover = rig.tile.beatPopover();
    QVERIFY(popover);
    // Escape goes to whichever widget has the focus, so the test first waits until the focus is
    // inside the popover.
    QTRY_VERIFY(popover->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!rig.tile.beatPopover());
    QTRY_VERIFY(button->hasFocus());
    rig.clock.advance(1);
    // The tile was never hovered in this test so far, so the focus alone keeps the button shown.
    QCOMPARE(rig.tile.beatButtonOpacity(), 0.6);

    // Takes the focus off the beat button before the second half. Otherwise the button would stay
    // shown for that reason, and the last check could not tell.
    rig.tile.titleButton()->setFocus(Qt::TabFocusReason);
    rig.hover(true);
    rig.clock.advance(1);
    QTest::mouseClick(button, Qt::LeftButton);
    popover = rig.tile.beatPopover();
    QVERIFY(popover);
    popover->close(); // as a click outside it does
    QTRY_VERIFY(!rig.tile.beatPopover());
    // After a pointer opening, the focus is found where it was before, on the title.
    QTRY_VERIFY(rig.tile.titleButton()->hasFocus());
    rig.hover(false);
    rig.clock.advance(1);
    QCOMPARE(rig.tile.beatButtonOpacity(), 0.0);
}

// A title too long for its tile shrinks, and every other tile's title with it:
// the tops of their first letters line up.
void tst_MurmelSlider::titlesShareOneSize()
{
    MoreUI::setForceCurrentLocale(QStringLiteral("ru"));
    // Runs on every way out, also when a check fails and returns early, so that the other tests
    // don't run in Russian.
    const auto guard = qScopeGuard([] { MoreUI::setForceCurrentLocale(std::nullopt); });
    QVERIFY(title(Murmel::brownNoise).size() > 12); // "Коричневый шум", longer than its tile
    // Finds the top of the title by scanning the grabbed image downwards for the first row with a
    // light pixel. The row is counted in device pixels, and -1 means that no text was found.
    const auto letterTop = [](Murmel murmel) {
        TileRig rig({ murmel, 0.5f, false });
        const QImage shot = rig.tile.titleButton()->grab().toImage();
        // The grab is in device pixels, while the 35 below is in logical ones: at a ratio of 2 the
        // scan starts at row 70.
        const qreal ratio = shot.devicePixelRatio();
        // Below the symbol, the title's line.
        for (int y = qRound(35 * ratio); y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                if (qGray(shot.pixel(x, y)) > 170)
                    return y;
            }
        }
        return -1;
    };
    const int clock = letterTop(Murmel::clock);
    // Has to come before the comparisons: if no title were found at all, three results of -1 would
    // be equal and pass.
    QVERIFY(clock > 0);
    QCOMPARE(letterTop(Murmel::brownNoise), clock);
    QCOMPARE(letterTop(Murmel::thunder), clock);
}

void tst_MurmelSlider::titleIsAToggleByKeysAndAssistiveTechnology()
{
    TileRig rig({ Murmel::rain, 0.4f, false });
    QVERIFY(QTest::qWaitForWindowActive(&rig.tile));
    MoreUI::KeyboardControls::attach(rig.tile);
    QAccessibleInterface *toggle = QAccessible::queryAccessibleInterface(rig.tile.titleButton());
    QVERIFY(toggle);
    QCOMPARE(toggle->text(QAccessible::Name), MoreUI::localized(QStringLiteral("murmel_rain")));
    QVERIFY(toggle->state().checkable);
    // Checked means on, the reverse of the disabled flag in the configuration.
    QVERIFY(toggle->state().checked);

    // The toggle action of assistive technology switches the tile, as a click does.
    QAccessibleActionInterface *actions = toggle->actionInterface();
    QVERIFY(actions && actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    actions->doAction(QAccessibleActionInterface::toggleAction());
    QCOMPARE(rig.cell.cnfg(), (MurmelCnfg { Murmel::rain, 0.4f, true }));
    QVERIFY(!toggle->state().checked);

    // Space and Return on the focused title switch it; a click takes no focus.
    QCOMPARE(rig.tile.titleButton()->focusPolicy(), Qt::TabFocus);
    rig.tile.titleButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(rig.tile.titleButton(), Qt::Key_Space);
    QCOMPARE(rig.cell.cnfg(), (MurmelCnfg { Murmel::rain, 0.4f, false }));
    // Each key flips the tile once: Space has turned it on, Return turns it off, and Enter on the
    // keypad turns it on again.
    QTest::keyClick(rig.tile.titleButton(), Qt::Key_Return);
    QVERIFY(rig.cell.cnfg().disabled);
    QTest::keyClick(rig.tile.titleButton(), Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(!rig.cell.cnfg().disabled);
    QVERIFY(toggle->state().checked);
}

void tst_MurmelSlider::volumeIsASliderByKeysAndAssistiveTechnology()
{
    TileRig rig({ Murmel::rain, 0.4f, false });
    QVERIFY(QTest::qWaitForWindowActive(&rig.tile));
    MoreUI::CompactSlider *slider = rig.tile.volumeSlider();
    QAccessibleInterface *volume = QAccessible::queryAccessibleInterface(slider);
    QVERIFY(volume);
    QCOMPARE(volume->role(), QAccessible::Slider);
    QCOMPARE(volume->text(QAccessible::Name),
        MoreUI::localized(
            QStringLiteral("murmel_volume_a11y.%@"), MoreUI::localized(QStringLiteral("murmel_rain"))));
    QAccessibleValueInterface *value = volume->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->minimumValue().toDouble(), 0.0);
    QCOMPARE(value->maximumValue().toDouble(), 100.0);
    // Assistive technology sees 0 to 100 where the cell holds 0 to 1: 0.4 reads as 40, and the
    // step of 0.06 as 6.
    QCOMPARE(value->currentValue().toDouble(), 40.0);
    QCOMPARE(value->minimumStepSize().toDouble(), 6.0);

    value->setCurrentValue(70);
    // 70 is no multiple of 6 (66 and 72 are), so a value set this way is kept as given and not
    // rounded to a step as a click is.
    QCOMPARE(rig.cell.cnfg(), (MurmelCnfg { Murmel::rain, 0.7f, false }));
    QCOMPARE(value->currentValue().toDouble(), 70.0);
    value->setCurrentValue(250);
    // A value beyond the maximum is held at it: 250 becomes 100, which is 1 in the cell.
    QCOMPARE(rig.cell.cnfg().volume, 1.0f);

    // The arrows move it by one step.
    slider->setFocus(Qt::TabFocusReason);
    QTest::keyClick(slider, Qt::Key_Left);
    QTest::keyClick(slider, Qt::Key_Left);
    // The keys step from the present value: 1 less two steps of 0.06 is 0.88, which is not on the
    // grid of multiples that clicks use.
    QCOMPARE(rig.cell.cnfg().volume, 1.0f - 2 * MurmelSlider::volumeStep);

    // A tile that is off takes no volume, whoever sets it.
    QTest::mouseClick(rig.tile.titleButton(), Qt::LeftButton);
    QVERIFY(!slider->isEnabled());
    value->setCurrentValue(10);
    // Still 0.88 and not 0.1: the disabled slider refuses the value from the accessibility
    // interface too, which no overlay could stop.
    QCOMPARE(rig.cell.cnfg().volume, 1.0f - 2 * MurmelSlider::volumeStep);
}

void tst_MurmelSlider::beatButtonIsNamedAndShowsWhenFocused()
{
    TileRig rig({ Murmel::binaural, 0.4f, false });
    QVERIFY(QTest::qWaitForWindowActive(&rig.tile));
    MoreUI::StyledButton *beat = rig.tile.beatButton();
    QCOMPARE(QAccessible::queryAccessibleInterface(beat)->text(QAccessible::Name),
        MoreUI::localized(QStringLiteral("murmel_beat_title")));
    // In reading order the corner button comes first, then the title, then the volume.
    QCOMPARE(beat->nextInFocusChain(), rig.tile.titleButton());
    QCOMPARE(rig.tile.titleButton()->nextInFocusChain(), rig.tile.volumeSlider());
    beat->setFocus(Qt::TabFocusReason);
    // The pointer is not over the tile, so it is the focus alone that brings the button in.
    rig.clock.advance(1);
    QCOMPARE(rig.tile.beatButtonOpacity(), 0.6);
    QTest::keyClick(beat, Qt::Key_Space);
    QVERIFY(rig.tile.showBeatPopover()());
    rig.tile.showBeatPopover() = false;
    QTRY_VERIFY(!rig.tile.beatPopover());
    // Needed before the last check: the picker was opened by a key, so closing it gives the focus
    // back to the button, and a focused button does not fade.
    rig.tile.titleButton()->setFocus(Qt::TabFocusReason);
    rig.clock.advance(1);
    QCOMPARE(rig.tile.beatButtonOpacity(), 0.0);
}

QTEST_MAIN(tst_MurmelSlider)
#include "tst_MurmelSlider.moc"
