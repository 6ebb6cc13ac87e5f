/*
 * Drives the footer strip on a live view model and checks what it shows and what its controls
 * write back. A test makes a Rig, takes a MainViewModel from it and builds the Footer on that
 * model. It then sets appState directly or sends clicks and keys, and reads the outcome from the
 * widgets or from the model's countdown base. Rig::settle() stands between a click or key and the
 * checks on the model. Colour scheme and forced locale are shared by the whole process, so the
 * tests that change them put them back. Two tests need no Footer and build a TimeStepperBar or a
 * MainMenuButton alone.
 */
#include "Tavelune/MainWindow/BtnInterface.h"
#include "Tavelune/MainWindow/FocusBreakSwitcher.h"
#include "Tavelune/MainWindow/Footer.h"
#include "Tavelune/MainWindow/MainMenuButton.h"
#include "Tavelune/MainWindow/SoundPageSwitcher.h"
#include "Tavelune/MainWindow/SoundPageSwitcherBar.h"
#include "Tavelune/MainWindow/SoundPanelPager.h"
#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/MainWindow/TimeStepperBar.h"
#include "Tavelune/Timer/tests/TimerTestEnvironment.h"

#include "MoreUI/Localization/Locale.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/StyledButton.h"

#include "TestSupport/AccessibleEvents.h"

#include <QAccessible>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

using namespace TimerTest;

namespace {

// The contrast ratio of two opaque colours, from their relative luminance.
double contrast(const QColor &a, const QColor &b)
{
    // Undoes the sRGB transfer curve per channel, then weights the linear values; the weights add
    // up to 1, so white gives 1 and black 0.
    const auto luminance = [](const QColor &c) {
        const auto channel
            = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // Taking the lighter colour on top makes the argument order irrelevant, and the added 0.05
    // keeps the divisor off zero. White against black gives 1.05 / 0.05 = 21, equal colours give
    // 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Fills `window` with the panel's background in the dark scheme, a light grey in the light one.
void fillAsThePanel(QWidget &window, bool dark)
{
    // Works on a copy of the palette, so the window's other colours stay as they were. Without
    // autoFillBackground the Window colour need not be painted behind the children, and contrast
    // measured on a grab would rest on something else.
    QPalette colours = window.palette();
    colours.setColor(
        QPalette::Window, dark ? ThemeManager::shared().palette().background : QColor(236, 236, 236));
    window.setPalette(colours);
    window.setAutoFillBackground(true);
}

} // namespace

// Qt Test runs a slot once per row of its _data partner. A slot builds its own rig and widgets, so
// rows do not hand widget state to one another.
class tst_Footer : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the first test and points QStandardPaths at its test locations, so paths
    // looked up there are not the user's real ones.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void statePartFollowsTheTimer_data();
    void statePartFollowsTheTimer();
    void idleRowHoldsTheFocusBreakSwitch();
    void stepperStepsTheIdleBase();
    void stepperButtonsActOnlyWithinTheLimits_data();
    void stepperButtonsActOnlyWithinTheLimits();
    void arrowKeysStepOnlyWhileTheStepperShows();
    void stepperGlyphsStandOutWhenEnabled_data();
    void stepperGlyphsStandOutWhenEnabled();
    void stopAndRestartWhilePaused();
    void gearMenuOpensBelowTheButton();
    void controlsReadByTheirNames();
    void looks_data();
    void looks();
};

void tst_Footer::statePartFollowsTheTimer_data()
{
    // The column's name and type must match the QFETCH in the test, or the fetch fails at run
    // time.
    QTest::addColumn<AppState>("state");
    QTest::newRow("idle") << AppState::idle;
    QTest::newRow("going") << AppState::going;
    QTest::newRow("paused") << AppState::paused;
    QTest::newRow("timeExpired") << AppState::timeExpired;
}

void tst_Footer::statePartFollowsTheTimer()
{
    QFETCH(AppState, state);
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    Footer footer(vm);
    footer.resize(392, Footer::stripHeight);
    footer.show();
    // The checks follow with no settle in between: the footer has to swap its parts within this
    // assignment.
    vm.appState = state;
    // Proves that exactly one of the four parts shows. isVisible() also needs the ancestors shown,
    // which is why footer.show() comes first.
    for (AppState each : { AppState::idle, AppState::going, AppState::paused, AppState::timeExpired })
        QCOMPARE(footer.statePart(each)->isVisible(), each == state);
    // findChildren also finds hidden widgets, so the count is two in whichever state the row sets:
    // a stepper in the idle part and one in the running part.
    QCOMPARE(footer.findChildren<TimeStepperBar *>().count(), 2);
    QVERIFY(footer.switcherBar()->isVisible());
    QCOMPARE(footer.focusBreakSwitcher()->isVisible(), state == AppState::idle);
    if (state == AppState::paused) {
        QVERIFY(footer.stopButton()->x() < footer.restartButton()->x());
        QCOMPARE(footer.stopButton()->text(), MoreUI::localized(QStringLiteral("key_stop")));
        // Panel points are pixels: the desktop's font resolution does not grow the buttons.
        QCOMPARE(footer.stopButton()->font().pixelSize(), 13);
    }
    Rig::settle();
}

// Before a countdown the switch leads the idle row, the stepper at its end;
// its segments choose the next countdown.
void tst_Footer::idleRowHoldsTheFocusBreakSwitch()
{
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    Footer footer(vm);
    footer.resize(392, Footer::stripHeight);
    footer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&footer));
    QWidget *idle = footer.statePart(AppState::idle);
    FocusBreakSwitcher *switcher = footer.focusBreakSwitcher();
    QCOMPARE(switcher->parentWidget(), idle);
    // x() counts from the parent: the switch starts at the idle part's left edge, and the 13
    // pixels of inset belong to the part itself.
    QCOMPARE(switcher->x(), 0);
    QCOMPARE(idle->x(), 13);
    // right() of a QRect is the last column inside it, so the strict comparison lets the two touch
    // but not overlap.
    QVERIFY(switcher->geometry().right() < idle->findChild<TimeStepperBar *>()->x());
    // Centred in the strip at its own height.
    QCOMPARE(switcher->size(), switcher->sizeHint());
    // Integer centres round down, so two centred boxes may differ by one. A part 28 high covers
    // rows 0 to 27 and has its centre at 13, not 13.5.
    QVERIFY(std::abs(switcher->geometry().center().y() - idle->rect().center().y()) <= 1);
    // Break is clicked first because the model starts in focus mode; a first click on focus would
    // change nothing and prove nothing.
    QTest::mouseClick(&switcher->breakSegment(), Qt::LeftButton);
    Rig::settle();
    QVERIFY(vm.breakModeEnabled());
    QTest::mouseClick(&switcher->focusSegment(), Qt::LeftButton);
    Rig::settle();
    QVERIFY(!vm.breakModeEnabled());
}

void tst_Footer::controlsReadByTheirNames()
{
    TestSupport::AccessibleEvents told; // accessibility on while the footer is made, as under a screen reader
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    Footer footer(vm);
    footer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&footer));
    FocusBreakSwitcher *switcher = footer.focusBreakSwitcher();
    // The interfaces are asked for once and read again after the press: state() reports the
    // segment's state at the time of the call.
    QAccessibleInterface *focus = QAccessible::queryAccessibleInterface(&switcher->focusSegment());
    QAccessibleInterface *breakSegment = QAccessible::queryAccessibleInterface(&switcher->breakSegment());
    QCOMPARE(focus->role(), QAccessible::PageTab);
    QCOMPARE(focus->text(QAccessible::Name), MoreUI::localized("key_focus"));
    QVERIFY(focus->state().selected);
    QVERIFY(!breakSegment->state().selected);
    // Presses through the accessibility interface instead of the mouse. The press has to reach the
    // model, and the model's new mode has to come back to both segments, one gaining and one
    // losing its selection.
    breakSegment->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    Rig::settle();
    QVERIFY(vm.breakModeEnabled());
    QVERIFY(breakSegment->state().selected);
    QVERIFY(!focus->state().selected);

    TimeStepperBar *stepper = footer.statePart(AppState::idle)->findChild<TimeStepperBar *>();
    QCOMPARE(stepper->minusButton()->accessibleName(), MoreUI::localized("menu_timer_minus5"));
    QCOMPARE(stepper->plusButton()->accessibleName(), MoreUI::localized("menu_timer_plus5"));

    // The page buttons are named by their pages, the one shown selected.
    SoundPageSwitcher *pages = footer.switcherBar()->switcher();
    QStringList names;
    // Stays -1 unless some tab reports itself selected.
    int selected = -1;
    for (int i = 0; i < int(pages->pages().size()); ++i) {
        QAccessibleInterface *tab = QAccessible::queryAccessibleInterface(pages->slotButton(i));
        QCOMPARE(tab->role(), QAccessible::PageTab);
        names << tab->text(QAccessible::Name);
        if (tab->state().selected)
            selected = i;
    }
    QCOMPARE(selected, -1); // no page shows
    // Compares order as well as wording; the positions here are the slot indexes used below, with
    // stats at 2.
    QCOMPARE(names,
        (QStringList { MoreUI::localized("main_page_lofi_title"), MoreUI::localized("main_page_murmel_title"),
            MoreUI::localized("main_page_stats_title") }));
    vm.showBottomPanel = BottomPanel::stats;
    Rig::settle();
    // Retries while the event loop runs, since the selection may arrive later than the settle
    // above. Slot 0 is checked after that, once the change has landed.
    QTRY_VERIFY(QAccessible::queryAccessibleInterface(pages->slotButton(2))->state().selected);
    QVERIFY(!QAccessible::queryAccessibleInterface(pages->slotButton(0))->state().selected);
}

void tst_Footer::stepperStepsTheIdleBase()
{
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    Footer footer(vm);
    footer.show();
    auto *stepper = footer.statePart(AppState::idle)->findChild<TimeStepperBar *>();
    QVERIFY(stepper);
    // The base is in seconds while the stored setting below is in minutes. One step is 5 minutes,
    // so 1500 goes up to 1800, and two steps down lead to 1200, stored as 20.
    QCOMPARE(vm.cdTimer().countDownBase(), 25.0 * 60);
    QTest::mouseClick(stepper->plusButton(), Qt::LeftButton);
    Rig::settle();
    QCOMPARE(vm.cdTimer().countDownBase(), 30.0 * 60);
    // Two clicks without a settle in between: both must count, so a step may not rely on the event
    // loop having run since the last one.
    QTest::mouseClick(stepper->minusButton(), Qt::LeftButton);
    QTest::mouseClick(stepper->minusButton(), Qt::LeftButton);
    Rig::settle();
    QCOMPARE(vm.cdTimer().countDownBase(), 20.0 * 60);
    QCOMPARE(ConfigFile::stored().timerDurationWork, 20);
}

void tst_Footer::stepperButtonsActOnlyWithinTheLimits_data()
{
    // The first three columns set the timer up; the last two say which buttons must be enabled
    // then.
    QTest::addColumn<int>("minutes");
    QTest::addColumn<bool>("going");
    QTest::addColumn<double>("elapsed"); // seconds run before looking
    QTest::addColumn<bool>("minus");
    QTest::addColumn<bool>("plus");
    QTest::newRow("idle at the 5-minute minimum") << 5 << false << 0.0 << false << true;
    QTest::newRow("idle at 10 minutes") << 10 << false << 0.0 << true << true;
    QTest::newRow("idle at the 60-minute maximum") << 60 << false << 0.0 << true << false;
    QTest::newRow("running 25 minutes") << 25 << true << 0.0 << true << true;
    QTest::newRow("running at the minimum") << 5 << true << 0.0 << false << true;
    // 10 minutes are 600 seconds; after 270 there are 330 left, and a step of 300 would leave 30.
    // So minus is off although the base itself is above the minimum.
    QTest::newRow("running with under a minute left after the step") << 10 << true << 270.0 << false << true;
    QTest::newRow("running at the maximum") << 60 << true << 0.0 << true << false;
}

void tst_Footer::stepperButtonsActOnlyWithinTheLimits()
{
    QFETCH(int, minutes);
    QFETCH(bool, going);
    QFETCH(double, elapsed);
    QFETCH(bool, minus);
    QFETCH(bool, plus);
    Rig rig;
    rig.visibility.isVisible = true;
    MainViewModel &vm = rig.makeViewModel();
    Footer footer(vm);
    footer.show();
    // Picks the length while the timer is idle, then starts it, so a running row counts down from
    // the row's own minutes.
    vm.applyPickedMinutes(minutes);
    if (going)
        vm.startPause();
    Rig::settle();
    // Time passes only through the rig's ticks; rows with 0 look at the countdown as it was just
    // started.
    if (elapsed > 0)
        rig.tickAfter(elapsed);
    Rig::settle();
    // The footer holds two steppers, so the lookup goes through the part of the current state; a
    // search from the footer could return the hidden one.
    auto *stepper = footer.statePart(vm.appState())->findChild<TimeStepperBar *>();
    QVERIFY(stepper);
    QCOMPARE(stepper->minusButton()->isEnabled(), minus);
    QCOMPARE(stepper->plusButton()->isEnabled(), plus);
    // A click on a disabled step changes nothing; an enabled one steps.
    const double base = vm.cdTimer().countDownBase();
    QTest::mouseClick(stepper->minusButton(), Qt::LeftButton);
    Rig::settle();
    // One comparison serves both outcomes. At 10 idle minutes the base moves from 600 and minus is
    // true; at 5 it stays at 300 and minus is false.
    QCOMPARE(vm.cdTimer().countDownBase() != base, minus);
}

void tst_Footer::arrowKeysStepOnlyWhileTheStepperShows()
{
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    QWidget window;
    // The footer belongs to the window through its parent. The window is declared after the rig,
    // so it goes first and takes the footer with it before the rig ends.
    auto *footer = new Footer(vm, &window);
    footer->resize(392, Footer::stripHeight);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The key is sent to the window, not to the footer, which has to act on it from there. The
    // window is made active first, as it would be when a user types.
    QTest::keyClick(&window, Qt::Key_Right);
    Rig::settle();
    QCOMPARE(vm.cdTimer().countDownBase(), 30.0 * 60);
    // With the stepper gone the key must do nothing: had Left still worked, the base would be back
    // at 25 minutes instead of 30.
    vm.appState = AppState::paused;
    QTest::keyClick(&window, Qt::Key_Left);
    Rig::settle();
    QCOMPARE(vm.cdTimer().countDownBase(), 30.0 * 60);
    vm.appState = AppState::idle;
    Rig::settle();
}

void tst_Footer::stepperGlyphsStandOutWhenEnabled_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("minutes");
    // Every theme the settings offer is drawn in the dark palette; the light
    // scheme stands on the light grey the shots use.
    QTest::newRow("dark, minus disabled") << true << 5;
    QTest::newRow("dark, plus disabled") << true << 60;
    QTest::newRow("light, minus disabled") << false << 5;
    QTest::newRow("light, plus disabled") << false << 60;
}

// An enabled step's glyph stands out from its button by at least 3:1, and a
// disabled one reads clearly dimmer.
void tst_Footer::stepperGlyphsStandOutWhenEnabled()
{
    QFETCH(bool, dark);
    QFETCH(int, minutes);
    ThemeManager::shared().scheme = dark ? ColorScheme::dark : ColorScheme::light;
    // A failing QVERIFY returns from the function at once; the guard still puts the shared scheme
    // back then, so later tests do not inherit the light one.
    const auto restore = qScopeGuard([] { ThemeManager::shared().scheme = ColorScheme::dark; });
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    // Set and settled before the stepper exists, so its buttons are built at the limit and need no
    // later update.
    vm.applyPickedMinutes(minutes);
    Rig::settle();
    QWidget window;
    fillAsThePanel(window, dark);
    auto *stepper = new TimeStepperBar(vm, &window);
    stepper->move(10, 10);
    window.resize(100, 50);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto glyphContrast = [&](MoreUI::StyledButton *button) {
        // Grabs the button's area out of the window, so the window's background is in the picture
        // behind it. The image starts at the button's corner, so button coordinates serve as pixel
        // coordinates as long as the device pixel ratio is 1.
        const QImage shot = window.grab(QRect(button->mapTo(&window, QPoint()), button->size())).toImage();
        // Minus and plus both have ink at their middle, so one sample point serves either button.
        const QPoint centre = button->rect().center();
        // The glyph's middle against the button's backing at its left end.
        return contrast(shot.pixelColor(centre.x(), centre.y()), shot.pixelColor(3, centre.y()));
    };
    MoreUI::StyledButton *enabled = minutes == 5 ? stepper->plusButton() : stepper->minusButton();
    MoreUI::StyledButton *disabled = minutes == 5 ? stepper->minusButton() : stepper->plusButton();
    // Confirms the roles before measuring; with them swapped, the contrast figures would describe
    // the wrong buttons.
    QVERIFY(enabled->isEnabled());
    QVERIFY(!disabled->isEnabled());
    const double strong = glyphContrast(enabled);
    const double dim = glyphContrast(disabled);
    // The measured ratio is the failure message, so a failing run shows how far off the glyph is.
    QVERIFY2(strong >= 3, qPrintable(QString::number(strong)));
    // Dim has to be under 3 and at most half of strong: 5 against 2 passes, while 5 against 2.8
    // fails because 5 is less than 5.6.
    QVERIFY2(dim < 3 && strong >= 2 * dim, qPrintable(QStringLiteral("%1 %2").arg(strong).arg(dim)));
}

// Clicks the stop button in the paused state and expects the model and the visible part to be idle
// again.
void tst_Footer::stopAndRestartWhilePaused()
{
    Rig rig;
    // Stored before the view model is made, so the model starts with the setting already off.
    ConfigFile::setField(&ConfigFile::soundOnBtnPress, false);
    MainViewModel &vm = rig.makeViewModel();
    Footer footer(vm);
    footer.show();
    // Passes through going on the way, the order in which a pause comes about in use.
    vm.appState = AppState::going;
    vm.appState = AppState::paused;
    QTest::mouseClick(footer.stopButton(), Qt::LeftButton);
    Rig::settle();
    QVERIFY(vm.appState() == AppState::idle);
    QVERIFY(footer.statePart(AppState::idle)->isVisible());
    Rig::settle();
}

void tst_Footer::gearMenuOpensBelowTheButton()
{
    QWidget window;
    window.resize(200, 100);
    auto *gear = new MainMenuButton(&window);
    gear->move(100, 10);
    window.show();
    // 0.4 is the resting opacity and 1.0 the one with the menu open. The later opacity checks
    // retry because the change is not there at once.
    QCOMPARE(gear->symbolOpacity(), 0.4);
    // A press without a release: the menu has to open on the way down, not on the finished click.
    QTest::mousePress(gear, Qt::LeftButton);
    QVERIFY(gear->isMenuOpen());
    QMenu *menu = gear->menu();
    QStringList items;
    // Separators become "-", so one list comparison covers the items, their order and the dividing
    // line.
    for (QAction *action : menu->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(items,
        QStringList({ MoreUI::localized(QStringLiteral("menubar_menu_settings")), QStringLiteral("-"),
            MoreUI::localized(QStringLiteral("menu_help_contact_support")),
            MoreUI::localized(QStringLiteral("menu_help_request_feature")) }));
    // isMenuOpen() is already true right after the press, while the menu itself may appear only
    // once the event loop has run.
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->activeAction(), nullptr); // a click highlights nothing
    // The menu's left edge lines up with the button's, its top 4 pixels below the button's lower
    // edge. The comparison is in screen coordinates because a menu is a window of its own.
    QCOMPARE(menu->pos(), gear->mapToGlobal(QPoint(0, gear->height() + 4)));
    QTRY_COMPARE(gear->symbolOpacity(), 1.0);
    menu->close();
    QVERIFY(!gear->isMenuOpen());
    QTRY_COMPARE(gear->symbolOpacity(), 0.4);
    // Each press opens a menu of its own.
    QTest::mouseRelease(gear, Qt::LeftButton);
    QTest::mousePress(gear, Qt::LeftButton);
    // The earlier menu is only compared by address here and not used again after it closed.
    QVERIFY(gear->menu() && gear->menu() != menu);
    gear->menu()->close();
    QTest::mouseRelease(gear, Qt::LeftButton);

    // Opened by Space, its first item is active: a screen reader speaks it, Return runs it.
    gear->setFocus(Qt::TabFocusReason);
    // The key is held while the first item is checked and released before the menu is closed.
    QTest::keyPress(gear, Qt::Key_Space);
    QVERIFY(gear->isMenuOpen());
    QCOMPARE(gear->menu()->activeAction(), gear->menu()->actions().at(0));
    QTest::keyRelease(gear, Qt::Key_Space);
    gear->menu()->close();
}

void tst_Footer::looks_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("dark");
    // The row names become part of the image file names, such as footer-en-dark.png, so they must
    // be unique and fit for a path.
    QTest::newRow("en-dark") << QStringLiteral("en") << true;
    QTest::newRow("en-light") << QStringLiteral("en") << false;
    QTest::newRow("ru-dark") << QStringLiteral("ru") << true;
    QTest::newRow("ru-light") << QStringLiteral("ru") << false;
}

// Renders the footer in each state over the pager and keeps the images in the build folder.
void tst_Footer::looks()
{
    QFETCH(QString, language);
    QFETCH(bool, dark);
    // Locale and scheme are set before the model and widgets are made, so these are built with the
    // row's language and colours.
    MoreUI::setForceCurrentLocale(language);
    ThemeManager::shared().scheme = dark ? ColorScheme::dark : ColorScheme::light;
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    // Opens the second page, which gives the switcher a mark to show; the pixel check at the end
    // depends on it.
    vm.showBottomPanel = BottomPanel::murmel;
    QWidget window;
    fillAsThePanel(window, dark);
    auto *layout = new QVBoxLayout(&window);
    // Without margins and spacing the footer gets its strip height and the pager the remaining 429
    // pixels.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *footer = new Footer(vm, &window);
    layout->addWidget(footer);
    layout->addWidget(new SoundPanelPager(vm, &window));
    window.resize(392, Footer::stripHeight + 429);
    window.show();
    // One strip height per state in the loop below; a further state would need a taller image, or
    // its row would be cut off.
    QImage strip(392, Footer::stripHeight * 4, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels until it is filled.
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    int row = 0;
    for (AppState state : { AppState::idle, AppState::going, AppState::paused, AppState::timeExpired }) {
        vm.appState = state;
        Rig::settle();
        // row grows after use, so the states land at 0, 1, 2 and 3 strip heights from the top.
        painter.drawImage(0, row++ * Footer::stripHeight, footer->grab().toImage());
    }
    // Ends the painting before the image is saved.
    painter.end();
    const QString folder = qEnvironmentVariable("TAVELUNE_TEST_BINARY_DIR", QDir::tempPath());
    QVERIFY(strip.save(
        QStringLiteral("%1/footer-%2.png").arg(folder, QString::fromLatin1(QTest::currentDataTag()))));
    // Taken after the loop, so this picture shows the footer in its last state, timeExpired.
    QVERIFY(window.grab().save(
        QStringLiteral("%1/pager-%2.png").arg(folder, QString::fromLatin1(QTest::currentDataTag()))));
    // The switcher's selection mark sits on the ambient-sound page, in the scheme's secondary colour.
    const QImage bar = footer->switcherBar()->switcher()->grab().toImage();
    // Slots repeat every 33 pixels, 30 wide and 3 apart. 30 + 3 + 15 = 48 is the middle of the
    // second slot, 2 * 33 + 15 = 81 that of the third, which is not selected. Both samples lie in
    // row 2, near the top edge.
    const QColor mark = bar.pixelColor(30 + 3 + 15, 2);
    const QColor rest = bar.pixelColor(2 * 33 + 15, 2);
    QVERIFY2(mark != rest, qPrintable(mark.name() + rest.name()));
    vm.appState = AppState::idle;
    Rig::settle();
    // Drops the forced language again; it would otherwise hold for whatever runs next in this
    // process.
    MoreUI::setForceCurrentLocale(std::nullopt);
    ThemeManager::shared().scheme = ColorScheme::dark;
}

// Supplies a main() with a QApplication, which widgets need. The moc file is included because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_Footer)
#include "tst_Footer.moc"
