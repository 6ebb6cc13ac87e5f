/*
 * Drives the beat picker with mouse, keys and accessibility actions, and checks what comes out:
 * the bound beat, the stored setting, the shared synth's voice and the pixels of the chips. Each
 * test makes its own published beat and a picker over it, so the starting value is the test's own
 * choice. The stored setting, the voice and the theme are shared by the whole process, so what one
 * test writes there is still there for the next. Chips 0 to 3 stand for 6, 10, 20 and 40 Hz, and
 * the tests address them by that index.
 */
#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Sound/BeatChip.h"
#include "Tavelune/Sound/BinauralBeatPicker.h"
#include "Tavelune/Sound/MurmelSynth.h"
#include "Tavelune/Timer/ConfigFile.h"

#include "MoreUI/Localization/Localized.h"
#include "TestSupport/AccessibleEvents.h"

#include <QAccessible>
#include <QTest>

using namespace Tavelune;
using namespace Qt::StringLiterals;

namespace {

// The chip's colour away from its text.
QColor chipColour(QWidget *chip)
{
    // grab() paints the chip into a pixmap at once, so a chip can be sampled right after a click
    // without waiting for the screen.
    return chip->grab().toImage().pixelColor(6, chip->height() / 2);
}

// Sums the differences of the three channels and leaves alpha out: 0 for equal colours, 765 for
// black against white. For example (10, 20, 30) against (13, 18, 30) gives 3 + 2 + 0 = 5.
int distance(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// Drawn faded (the chips are not hovered), the highlighted chip is still
// nearer the highlight colour than the tile colour.
bool looksHighlighted(const QColor &colour)
{
    const FocusPalette &palette = ThemeManager::shared().palette();
    // Compares two distances instead of testing for equality, because the fade mixes the colour
    // with what lies behind it. An exact tie counts as not highlighted.
    return distance(colour, palette.today) < distance(colour, palette.tile);
}

} // namespace

class tst_BinauralBeatPicker : public QObject
{
    Q_OBJECT
private slots:
    void highlightsTheNearestPreset_data();
    void highlightsTheNearestPreset();
    void choosingStoresRetunesAndStaysOpen();
    void chipsAreOneGroupOfNamedRadioButtons();
    void arrowsChooseAndTheChoiceIsHeard();
    void theFocusedChipIsRinged();
};

void tst_BinauralBeatPicker::highlightsTheNearestPreset_data()
{
    QTest::addColumn<int>("beatHz");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("hint");
    // 15 is 5 away from both 10 and 20, so this row is a tie as well: the lower preset wins, which
    // is chip 1.
    QTest::newRow("15 Hz is calm") << 15 << 1
                                   << MoreUI::localized(u"murmel_beat_hint_calm.%lld"_s, qlonglong(10));
    // 8 is 2 away from both 6 and 10, and chip 0 keeps it.
    QTest::newRow("a tie keeps the lower")
        << 8 << 0 << MoreUI::localized(u"murmel_beat_hint_rest.%lld"_s, qlonglong(6));
    // A beat beyond the last preset still gets one: 40 is the nearest to 90, at chip 3.
    QTest::newRow("above all") << 90 << 3
                               << MoreUI::localized(u"murmel_beat_hint_deep.%lld"_s, qlonglong(40));
}

void tst_BinauralBeatPicker::highlightsTheNearestPreset()
{
    QFETCH(int, beatHz);
    QFETCH(int, selected);
    QFETCH(QString, hint);
    Vodoziriru::Published<int> beat(nullptr, beatHz);
    BinauralBeatPicker picker(ThemeManager::shared(), beat);
    picker.show();
    QCOMPARE(picker.hintText(), hint);
    // All four chips are looked at, so a second highlighted chip fails as surely as a missing one.
    // The message is the index of the chip that failed.
    for (int i = 0; i < 4; ++i)
        QVERIFY2(
            looksHighlighted(chipColour(picker.chip(i))) == (i == selected), qPrintable(QString::number(i)));
}

void tst_BinauralBeatPicker::choosingStoresRetunesAndStaysOpen()
{
    // The picker is not handed this voice. It is taken from the shared synth because that is where
    // a choice has to arrive.
    const std::shared_ptr<MurmelSynth::Voice> voice = MurmelSynth::shared().voice(Murmel::binaural);
    QVERIFY(voice);
    Vodoziriru::Published<int> beat(nullptr, 10);
    BinauralBeatPicker picker(ThemeManager::shared(), beat);
    picker.show();

    QTest::mouseClick(picker.chip(3), Qt::LeftButton);
    // Nothing is waited for here: the setting, the voice and the beat must all have changed by the
    // time the click returns.
    QCOMPARE(ConfigFile::stored().binauralBeatHz, 40);
    QCOMPARE(voice->beatHz(), 40.0);
    QCOMPARE(beat(), 40);
    QVERIFY(picker.isVisible());
    QCOMPARE(picker.hintText(), MoreUI::localized(u"murmel_beat_hint_deep.%lld"_s, qlonglong(40)));
    QVERIFY(looksHighlighted(chipColour(picker.chip(3))));
    QVERIFY(!looksHighlighted(chipColour(picker.chip(1))));

    // The highlighted chip again stores and retunes again.
    ConfigFile::setField(&ConfigFile::binauralBeatHz, 33);
    // The setting and the voice now stand at 33 while the bound beat is still 40. The next click
    // therefore leaves the beat unchanged, and a picker that acted only on a changed beat would
    // leave 33 in both places.
    voice->setBeatHz(33);
    QTest::mouseClick(picker.chip(3), Qt::LeftButton);
    QCOMPARE(ConfigFile::stored().binauralBeatHz, 40);
    QCOMPARE(voice->beatHz(), 40.0);
}

// Read as "20 Hz, Focus", a radio button checked while it is the choice; the
// group is one Tab stop, at the checked chip.
void tst_BinauralBeatPicker::chipsAreOneGroupOfNamedRadioButtons()
{
    // 19 is no preset: it is 1 away from 20 and 9 away from 10, so chip 2 must be the checked one.
    Vodoziriru::Published<int> beat(nullptr, 19);
    BinauralBeatPicker picker(ThemeManager::shared(), beat);
    picker.show();
    const QStringList titles { u"murmel_beat_rest"_s, u"murmel_beat_calm"_s, u"murmel_beat_work"_s,
        u"murmel_beat_deep"_s };
    const QList<int> hertz { 6, 10, 20, 40 };
    for (int i = 0; i < 4; ++i) {
        QAccessibleInterface *chip = QAccessible::queryAccessibleInterface(picker.chip(i));
        QCOMPARE(chip->role(), QAccessible::RadioButton);
        QCOMPARE(chip->text(QAccessible::Name),
            MoreUI::localized(
                u"murmel_beat_chip_a11y.%lld.%@"_s, qlonglong(hertz[i]), MoreUI::localized(titles[i])));
        QCOMPARE(chip->state().checked, i == 2);
        // Only the checked chip accepts Tab; the others refuse focus by Tab and by click, and are
        // reached with the arrows.
        QCOMPARE(picker.chip(i)->focusPolicy(), i == 2 ? Qt::TabFocus : Qt::NoFocus);
    }
    QCOMPARE(QAccessible::queryAccessibleInterface(picker.chip(2))->text(QAccessible::Name),
        MoreUI::localized(
            u"murmel_beat_chip_a11y.%lld.%@"_s, qlonglong(20), MoreUI::localized(u"murmel_beat_work"_s)));

    // A press by assistive technology chooses, and the chosen chip stays checked when pressed again.
    QAccessibleInterface *deep = QAccessible::queryAccessibleInterface(picker.chip(3));
    deep->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(beat(), 40);
    // A checkable button on its own would switch off at a second press; a chip must not, or the
    // group would be left without a choice.
    deep->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(deep->state().checked);
    QVERIFY(!QAccessible::queryAccessibleInterface(picker.chip(2))->state().checked);
}

// The arrows choose the chip they come to, which takes the focus already
// checked, round past either end; its new state is told.
void tst_BinauralBeatPicker::arrowsChooseAndTheChoiceIsHeard()
{
    Vodoziriru::Published<int> beat(nullptr, 10);
    BinauralBeatPicker picker(ThemeManager::shared(), beat);
    picker.show();
    picker.activateWindow();
    // Only an active window has a focus widget, so the focus checks below would fail without this
    // wait.
    QVERIFY(QTest::qWaitForWindowActive(&picker));
    bool checkedAsFocused = false;
    struct FocusWatch final : QObject
    {
        bool &seen;
        explicit FocusWatch(bool &s)
            : seen(s)
        { }
        // An event filter runs before the widget handles the event, so this records the checked
        // state at the very moment the focus arrives. Returning false lets the chip receive the
        // event as usual.
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::FocusIn)
                seen = static_cast<QAbstractButton *>(watched)->isChecked();
            return false;
        }
    } watch(checkedAsFocused);
    picker.chip(2)->installEventFilter(&watch);
    picker.chip(1)->setFocus(Qt::TabFocusReason);
    TestSupport::AccessibleEvents told;
    QTest::keyClick(picker.chip(1), Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), picker.chip(2));
    QVERIFY(checkedAsFocused);
    QCOMPARE(beat(), 20);
    QCOMPARE(ConfigFile::stored().binauralBeatHz, 20);
    QVERIFY(told.names(QAccessible::StateChanged).contains(picker.chip(2)->accessibleName()));
    QCOMPARE(picker.chip(2)->focusPolicy(), Qt::TabFocus);
    QCOMPARE(picker.chip(1)->focusPolicy(), Qt::NoFocus);

    // Down moves the same way as Right: from chip 2 to 3, and then past the end to 0, which is 6
    // Hz. Left from chip 0 goes back round to 3.
    QTest::keyClick(picker.chip(2), Qt::Key_Down);
    QTest::keyClick(picker.chip(3), Qt::Key_Down); // round to the first
    QCOMPARE(QApplication::focusWidget(), picker.chip(0));
    QCOMPARE(beat(), 6);
    QTest::keyClick(picker.chip(0), Qt::Key_Left);
    QCOMPARE(QApplication::focusWidget(), picker.chip(3));
    QCOMPARE(beat(), 40);
    // Space on the chosen chip keeps it chosen.
    QTest::keyClick(picker.chip(3), Qt::Key_Space);
    QVERIFY(picker.chip(3)->isChecked());
}

// Focused by keys, a chip shows the focus ring along its edge; focused by
// the pointer, none.
void tst_BinauralBeatPicker::theFocusedChipIsRinged()
{
    Vodoziriru::Published<int> beat(nullptr, 6);
    BinauralBeatPicker picker(ThemeManager::shared(), beat);
    picker.show();
    picker.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&picker));
    BeatChip *chip = picker.chip(0);
    chip->setFocus(Qt::TabFocusReason);
    // Right and then Left bring the focus back to chip 0, this time put there by keys.
    QTest::keyClick(chip, Qt::Key_Right);
    QTest::keyClick(picker.chip(1), Qt::Key_Left);
    QCOMPARE(QApplication::focusWidget(), chip);
    // One pixel in from the left is where the ring runs. Both samples use this point, so that
    // nothing but the ring can differ between them.
    const auto edge = [&] { return chip->grab().toImage().pixelColor(1, chip->height() / 2); };
    const QColor ringed = edge();
    // Qt keeps this mark on the window, which here is the picker itself. Clearing it leaves the
    // focus on the chip and takes away only the sign that keys put it there.
    picker.setAttribute(Qt::WA_KeyboardFocusChange, false);
    // Asks for more than 60 of the possible 765, so that a faint difference does not pass for a
    // ring.
    QCOMPARE_GT(distance(ringed, edge()), 60);
}

QTEST_MAIN(tst_BinauralBeatPicker)
#include "tst_BinauralBeatPicker.moc"
