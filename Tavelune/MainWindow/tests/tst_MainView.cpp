#include "PanelTestKit.h"

#include "Tavelune/MainWindow/BtnInterface.h"
#include "Tavelune/MainWindow/FocusBreakSwitcher.h"
#include "Tavelune/MainWindow/Footer.h"
#include "Tavelune/MainWindow/HeaderView.h"
#include "Tavelune/MainWindow/MainMenuButton.h"
#include "Tavelune/MainWindow/MainView.h"
#include "Tavelune/MainWindow/SoundPageSwitcher.h"
#include "Tavelune/MainWindow/SoundPageSwitcherBar.h"
#include "Tavelune/MainWindow/SoundPanelPager.h"
#include "Tavelune/MainWindow/StartPauseButton.h"
#include "Tavelune/MainWindow/TimeStepperBar.h"
#include "Tavelune/Shell/MenuKeyGate.h"
#include "Tavelune/Shell/TimerMenuCommands.h"
#include "Tavelune/Sound/MurmelCell.h"
#include "Tavelune/Sound/MurmelSlider.h"

#include "MoreUI/Controls/CompactSlider.h"
#include "MoreUI/Painting/StyledButton.h"

#include "MoreUI/Helpers/SheetCust.h"
#include "MoreUI/Painting/AnimatedValue.h"
#include "MoreUI/Painting/ColorScheme.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPaintEvent>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>

#include <vector>

using namespace PanelTest;

namespace {

// A main view in its own window beside a text field and a list, on a gate of its own.
struct Panel
{
    Panel()
        : vm(rig.makeViewModel())
        , view(new MainView(vm, MainView::Routing { &gate, [this] { ++hides; } },
              DisplayPanel::Sources { &rig.visibility, rig.stats.get(), [this] { return rig.clock.wall; }, [] {} },
              &window))
        , field(new QLineEdit(&window))
        , list(new QListWidget(&window))
    {
        view->move(0, 0);
        field->setGeometry(0, 400, 200, 24);
        list->setGeometry(200, 400, 100, 60);
        list->addItems({ QStringLiteral("a"), QStringLiteral("b") });
        commands.installShortcuts(window);
        window.resize(400, 500);
        window.show();
        window.activateWindow();
    }

    double base() const { return vm.cdTimer().countDownBase(); }

    Rig rig;
    MainViewModel &vm;
    MenuKeyGate gate;
    TimerMenuCommands commands { vm, gate };
    int hides = 0;
    QWidget window;
    MainView *view;
    QLineEdit *field;
    QListWidget *list;
};

// Counts the paint events a widget gets, or those over a part of it.
class PaintCounter final : public QObject
{
public:
    explicit PaintCounter(QWidget &widget, const QRect &part = {})
        : m_part(part)
    {
        widget.installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            count += m_part.isNull() || static_cast<QPaintEvent *>(event)->region().intersects(m_part);
        return false;
    }

    int count = 0;

private:
    QRect m_part;
};

} // namespace

class tst_MainView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void laysOutTheTimerBlock();
    void keyRoute_data();
    void keyRoute();
    void spaceStartsAndPauses();
    void theIconChangeLeavesTheGearAlone();
    void theIconChangePaintsOnlyFramesThatShowSomethingNew();
    void focusedControlsKeepTheirKeys();
    void tabWalksThePanelInReadingOrder();
    void typedKeysReachTheField();
    void arrowsWalkAFocusedList();
    void arrowsWalkThePanelsTabLists();
    void escapeHidesThePanel_data();
    void escapeHidesThePanel();
    void presentsTheViewModelsSheet();
    void focusStaysInTheTimerBlock_data();
    void focusStaysInTheTimerBlock();
};

void tst_MainView::laysOutTheTimerBlock()
{
    Panel p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.window));
    const QWidget &block = p.view->timerBlock();
    QCOMPARE(block.width(), MainView::blockWidth);
    QCOMPARE(p.view->displayPanel().geometry(), QRect(0, 0, 271, 120));
    QCOMPARE(p.view->startPauseButton().geometry(), QRect(271, 0, 121, 121));
    QCOMPARE(p.view->footer().geometry(), QRect(0, 121, 392, Footer::stripHeight));
    QCOMPARE(p.view->header().geometry(), QRect(0, 0, 392, HeaderView::kRowHeight));
    const QRect gear = p.view->gearButton().geometry();
    QCOMPARE(gear.topRight(), QPoint(391, 0));
    // The header and the gear lie over the displays; beside the header's row
    // a click reaches the start/pause button.
    QCOMPARE(block.childAt(gear.center()), &p.view->gearButton());
    QCOMPARE(block.childAt(QPoint(300, 5)), &p.view->startPauseButton());
    QCOMPARE(p.view->pager().y(), block.height());
    QCOMPARE(block.palette().color(QPalette::Window), ThemeManager::shared().palette().background);
}

void tst_MainView::keyRoute_data()
{
    QTest::addColumn<bool>("typing");
    QTest::addColumn<bool>("list");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("route"); // -1 none, else MainView::KeyRoute

    const int none = -1;
    const int typing = int(MainView::KeyRoute::typing);
    const int list = int(MainView::KeyRoute::list);
    const Qt::KeyboardModifiers bare = Qt::NoModifier;
    QTest::newRow("letter while typing") << true << false << int(Qt::Key_A) << bare << typing;
    QTest::newRow("space while typing") << true << false << int(Qt::Key_Space) << bare << typing;
    QTest::newRow("shifted letter while typing") << true << false << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::ShiftModifier) << typing;
    QTest::newRow("ctrl letter while typing") << true << false << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::ControlModifier) << none;
    QTest::newRow("meta letter while typing") << true << false << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::MetaModifier) << none;
    QTest::newRow("return while typing") << true << false << int(Qt::Key_Return) << bare << none;
    QTest::newRow("keypad enter while typing") << true << false << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << none;
    QTest::newRow("tab while typing") << true << false << int(Qt::Key_Tab) << bare << none;
    QTest::newRow("backtab while typing") << true << false << int(Qt::Key_Backtab) << Qt::KeyboardModifiers(Qt::ShiftModifier) << none;
    QTest::newRow("escape while typing") << true << false << int(Qt::Key_Escape) << bare << none;
    QTest::newRow("arrow while typing in a list") << true << true << int(Qt::Key_Left) << bare << typing;
    QTest::newRow("left in a list") << false << true << int(Qt::Key_Left) << bare << list;
    QTest::newRow("up in a list") << false << true << int(Qt::Key_Up) << bare << list;
    QTest::newRow("letter in a list") << false << true << int(Qt::Key_A) << bare << none;
    QTest::newRow("space in a list") << false << true << int(Qt::Key_Space) << bare << none;
    QTest::newRow("arrow with neither") << false << false << int(Qt::Key_Right) << bare << none;
    QTest::newRow("letter with neither") << false << false << int(Qt::Key_A) << bare << none;
}

void tst_MainView::keyRoute()
{
    QFETCH(bool, typing);
    QFETCH(bool, list);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, route);
    MenuKeyGate gate;
    gate.isTyping = typing;
    gate.isNavigatingList = list;
    const QKeyEvent event(QEvent::KeyPress, key, modifiers);
    const auto found = MainView::keyRoute(event, gate);
    QCOMPARE(found ? int(*found) : -1, route);
}

void tst_MainView::spaceStartsAndPauses()
{
    Panel p;
    QVERIFY(QTest::qWaitForWindowActive(&p.window));
    // Even with a button of the panel focused, Space is the timer's.
    p.view->footer().setFocus();
    QTest::keyClick(&p.window, Qt::Key_Space);
    QCOMPARE(p.vm.appState(), AppState::going);
    // A held Space repeats without toggling again.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QApplication::sendEvent(p.view->footer().focusWidget() ? p.view->footer().focusWidget() : &p.window, &repeat);
    QCOMPARE(p.vm.appState(), AppState::going);
    QTest::keyClick(&p.window, Qt::Key_Space);
    QCOMPARE(p.vm.appState(), AppState::paused);
    Rig::settle();
}

// The start button's icon change repaints where its icons move, not the gear
// that lies over its corner.
void tst_MainView::theIconChangeLeavesTheGearAlone()
{
    Panel p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.window));
    MoreUI::ManualAnimationClock clock;
    StartPauseButton &button = p.view->startPauseButton();
    button.setAnimationClock(clock);
    Rig::settle();
    PaintCounter gear(p.view->gearButton());
    PaintCounter start(button);
    p.vm.startPause();
    for (int frame = 0; frame < 6; ++frame) {
        const int painted = start.count;
        QTRY_VERIFY(start.count > painted);
        clock.advance(0.1);
    }
    QCOMPARE(button.shownIcon(), QStringLiteral("pause.fill"));
    QCOMPARE(gear.count, 0);
}

// A frame of the icon change paints the opaque button alone, not the block
// and its drag strip below it; the spring's last stretch, which moves the
// icons by less than a pixel and a blend step, paints nothing until it ends.
void tst_MainView::theIconChangePaintsOnlyFramesThatShowSomethingNew()
{
    Panel p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.window));
    MoreUI::ManualAnimationClock clock;
    StartPauseButton &button = p.view->startPauseButton();
    button.setAnimationClock(clock);
    Rig::settle();
    QWidget *strip = p.view->timerBlock().findChild<QWidget *>(QStringLiteral("drag.block"));
    QVERIFY(strip);
    PaintCounter block(p.view->timerBlock(), button.geometry());
    PaintCounter below(*strip, button.geometry()); // it spans the block
    PaintCounter start(button);
    p.vm.startPause();
    MoreUI::AnimatedValue *change = nullptr;
    for (MoreUI::AnimatedValue *value : button.findChildren<MoreUI::AnimatedValue *>())
        change = value->isAnimating() ? value : change;
    QVERIFY(change);
    QSignalSpy frames(change, &MoreUI::AnimatedValue::changed);
    // Frames at 60 a second through the spring's 0.735 s, each painted before the next.
    std::vector<int> painted;
    for (int frame = 1; frame <= 45; ++frame) {
        clock.advance(1.0 / 60);
        QVERIFY(frames.wait());
        QCoreApplication::sendPostedEvents();
        painted.push_back(start.count);
    }
    QVERIFY(!change->isAnimating());
    QCOMPARE(block.count, 0);
    QCOMPARE(below.count, 0);
    QVERIFY(painted[9] > painted[0]); // the icons in flight are painted
    QCOMPARE(painted[43], painted[38]); // 0.65 s to 0.73 s: nothing moves on screen
    QCOMPARE(painted[44], painted[43] + 1); // the end takes the last blend step
}

void tst_MainView::focusedControlsKeepTheirKeys()
{
    Panel p;
    QVERIFY(QTest::qWaitForWindowActive(&p.window));
    MurmelCell cell(MurmelCnfg { Murmel::rain, 0.4f, false });
    auto *tile = new MurmelSlider(
        { [&cell] { return cell.cnfg(); }, [&cell](const MurmelCnfg &c) { cell.cnfg = c; } }, &p.window);
    QObject::connect(&cell, &Vodoziriru::ObservableObject::objectWillChange, tile, &MurmelSlider::refresh);
    tile->move(300, 400);
    tile->show();
    const double base = p.base();

    // Space and Return switch the focused tile; the timer stays idle.
    tile->titleButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tile->titleButton(), Qt::Key_Space);
    QVERIFY(cell.cnfg().disabled);
    QTest::keyClick(tile->titleButton(), Qt::Key_Return);
    QVERIFY(!cell.cnfg().disabled);
    QCOMPARE(p.vm.appState(), AppState::idle);

    // The arrows move the focused slider, not the timer's minutes.
    tile->volumeSlider()->setFocus(Qt::TabFocusReason);
    for (const Qt::Key key : { Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down })
        QTest::keyClick(tile->volumeSlider(), key);
    QCOMPARE(cell.cnfg().volume, 0.4f + 3 * MurmelSlider::volumeStep);
    QCOMPARE(p.base(), base);

    // The panel's own buttons: Return presses the focused start/pause button.
    p.view->startPauseButton().setFocus(Qt::TabFocusReason);
    QTest::keyClick(&p.view->startPauseButton(), Qt::Key_Return);
    QCOMPARE(p.vm.appState(), AppState::going);
    QTest::keyClick(&p.view->startPauseButton(), Qt::Key_Space);
    QCOMPARE(p.vm.appState(), AppState::paused);
    delete tile;
    Rig::settle();
}

void tst_MainView::tabWalksThePanelInReadingOrder()
{
    Panel p;
    QVERIFY(QTest::qWaitForWindowActive(&p.window));
    // The timer holds the focus when the panel opens: Space stays the timer's.
    QCOMPARE(QApplication::focusWidget(), &p.view->displayPanel());
    QList<QWidget *> chain;
    for (QWidget *w = p.window.nextInFocusChain(); w != &p.window; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&p.window))
            chain << w;
    const auto firstIn = [&chain](const QWidget &area) {
        for (qsizetype i = 0; i < chain.size(); ++i)
            if (chain[i] == &area || area.isAncestorOf(chain[i]))
                return i;
        return qsizetype(-1);
    };
    const qsizetype gear = firstIn(p.view->gearButton());
    const qsizetype pages = firstIn(*p.view->footer().switcherBar());
    const qsizetype start = firstIn(p.view->startPauseButton());
    const qsizetype stepper = firstIn(*p.view->footer().statePart(AppState::idle));
    QCOMPARE(chain.value(0), &p.view->displayPanel());
    QVERIFY(gear > 0 && pages > gear && start > pages && stepper > start);
    if (const qsizetype header = firstIn(p.view->header()); header >= 0)
        QVERIFY(header < gear);
    QVERIFY(firstIn(*p.field) > stepper);
}

void tst_MainView::typedKeysReachTheField()
{
    Panel p;
    QVERIFY(QTest::qWaitForWindowActive(&p.window));
    p.field->setFocus();
    QTRY_VERIFY(p.gate.isTyping());
    QTest::keyClicks(p.field, QStringLiteral("a b"));
    QTest::keyClick(p.field, Qt::Key_Left);
    QTest::keyClick(p.field, Qt::Key_Right);
    Rig::settle();
    QCOMPARE(p.field->text(), QStringLiteral("a b"));
    QCOMPARE(p.vm.appState(), AppState::idle);
    QCOMPARE(p.base(), 25.0 * 60);
    // Escape is never the field's: it hides the panel.
    QTest::keyClick(p.field, Qt::Key_Escape);
    QCOMPARE(p.hides, 1);
    Rig::settle();
}

void tst_MainView::arrowsWalkAFocusedList()
{
    Panel p;
    QVERIFY(QTest::qWaitForWindowActive(&p.window));
    // Off the field and the list the arrows step the timer.
    p.view->startPauseButton().setFocus();
    QTRY_VERIFY(!p.gate.isTyping());
    QTest::keyClick(&p.window, Qt::Key_Right);
    Rig::settle();
    QCOMPARE(p.base(), 30.0 * 60);

    p.list->setCurrentRow(0);
    p.list->setFocus();
    QTRY_VERIFY(p.gate.isNavigatingList());
    QTest::keyClick(p.list, Qt::Key_Right);
    QTest::keyClick(p.list, Qt::Key_Down);
    Rig::settle();
    QCOMPARE(p.list->currentRow(), 1);
    QCOMPARE(p.base(), 30.0 * 60);
    // Space is the list's too; other keys take the window's path.
    QTest::keyClick(p.list, Qt::Key_Space);
    QCOMPARE(p.vm.appState(), AppState::idle);
    QTest::keyClick(p.list, Qt::Key_F);
    QVERIFY(p.vm.breakModeEnabled());
    Rig::settle();
}

// On the mode switch and the page switcher the arrows, Home and End go to
// another tab and choose it, as in the settings' tab list; the timer's
// length stays as it was.
void tst_MainView::arrowsWalkThePanelsTabLists()
{
    Panel p;
    QVERIFY(QTest::qWaitForWindowActive(&p.window));
    const double base = p.base();
    FocusBreakSwitcher *mode = p.view->footer().focusBreakSwitcher();
    QVERIFY(mode);
    mode->focusSegment().setFocus(Qt::TabFocusReason);
    QTest::keyClick(&mode->focusSegment(), Qt::Key_Right);
    QVERIFY(p.vm.breakModeEnabled());
    QCOMPARE(QApplication::focusWidget(), &mode->breakSegment());
    QTest::keyClick(&mode->breakSegment(), Qt::Key_Right); // round to the first
    QVERIFY(!p.vm.breakModeEnabled());
    QCOMPARE(QApplication::focusWidget(), &mode->focusSegment());

    SoundPageSwitcher *pages = p.view->footer().switcherBar()->switcher();
    p.vm.showBottomPanel = BottomPanel::lofi;
    pages->slotButton(0)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(pages->slotButton(0), Qt::Key_Right);
    QVERIFY(p.vm.showBottomPanel() == BottomPanel::murmel);
    QCOMPARE(QApplication::focusWidget(), pages->slotButton(1));
    QTest::keyClick(pages->slotButton(1), Qt::Key_End);
    QVERIFY(p.vm.showBottomPanel() == BottomPanel::stats);
    // Coming to the open page's tab leaves its page open.
    QTest::keyClick(pages->slotButton(2), Qt::Key_Left);
    QTest::keyClick(pages->slotButton(1), Qt::Key_Right);
    QVERIFY(p.vm.showBottomPanel() == BottomPanel::stats);
    QTest::keyClick(pages->slotButton(2), Qt::Key_Home);
    QVERIFY(p.vm.showBottomPanel() == BottomPanel::lofi);
    QCOMPARE(QApplication::focusWidget(), pages->slotButton(0));
    Rig::settle();
    QCOMPARE(p.base(), base);

    // Off the tab lists the arrows still step the timer.
    p.view->startPauseButton().setFocus(Qt::TabFocusReason);
    QTest::keyClick(&p.view->startPauseButton(), Qt::Key_Right);
    Rig::settle();
    QCOMPARE(p.base(), base + 5 * 60);
}

void tst_MainView::escapeHidesThePanel_data()
{
    QTest::addColumn<QString>("over");
    QTest::addColumn<int>("hides");
    QTest::newRow("nothing") << QString() << 1;
    QTest::newRow("modal window") << QStringLiteral("modal") << 0;
    QTest::newRow("open menu") << QStringLiteral("menu") << 0;
}

void tst_MainView::escapeHidesThePanel()
{
    QFETCH(QString, over);
    QFETCH(int, hides);
    Panel p;
    QVERIFY(QTest::qWaitForWindowActive(&p.window));
    QDialog dialog;
    QMenu menu;
    menu.addAction(QStringLiteral("item"));
    if (over == QLatin1String("modal")) {
        dialog.setModal(true);
        dialog.show();
        QTRY_VERIFY(QApplication::activeModalWidget());
    } else if (over == QLatin1String("menu")) {
        menu.popup(QPoint(10, 10));
        QTRY_VERIFY(QApplication::activePopupWidget());
    }
    QTest::keyClick(&p.window, Qt::Key_Escape);
    QCOMPARE(p.hides, hides);
    menu.close();
    dialog.close();
    // Escape in another window is that window's.
    QWidget other;
    other.show();
    QTest::keyClick(&other, Qt::Key_Escape);
    QCOMPARE(p.hides, hides);
    Rig::settle();
}

void tst_MainView::presentsTheViewModelsSheet()
{
    // The desktop is dark when the panel is made and turns light afterwards.
    const QPalette desktop = QApplication::palette();
    QPalette dark = desktop;
    dark.setColor(QPalette::Window, Qt::black);
    QApplication::setPalette(dark);
    Panel p;
    QVERIFY(QTest::qWaitForWindowActive(&p.window));
    QApplication::setPalette(desktop);
    QCOMPARE(MoreUI::ColorSchemeMonitor::shared().scheme(), MoreUI::ColorScheme::light);
    MoreUI::SheetCust &sheets = p.view->sheets();
    // Dimmed as the theme's dark scheme even where the desktop is light.
    QCOMPARE(MoreUI::colorScheme(sheets.backdrop()), MoreUI::ColorScheme::dark);

    p.vm.sheet = MoreUI::SheetDialogType::view([] { return new QLabel(QStringLiteral("fixed")); });
    QDialog *fixed = sheets.fixedSheet();
    QVERIFY(fixed && fixed->isVisible());
    QCOMPARE(fixed->parentWidget(), &p.window);
    QVERIFY(sheets.backdrop()->isVisible());
    QCOMPARE(sheets.backdrop()->geometry(), p.view->rect());
    // Escape in the sheet closes the sheet, not the panel.
    QTest::keyClick(fixed, Qt::Key_Escape);
    QVERIFY(p.vm.sheet().isNone());
    QCOMPARE(p.hides, 0);
    QVERIFY(!sheets.backdrop()->isVisible());

    p.vm.sheet = MoreUI::SheetDialogType::viewResizable(
        QSizeF(300, 200), [] { return new QLabel(QStringLiteral("resizable")); });
    QTRY_VERIFY(sheets.resizableSheet());
    QCOMPARE(sheets.resizableSheet()->parentWidget(), &p.window);
    sheets.resizableSheet()->reject();
    QVERIFY(p.vm.sheet().isNone());
    QVERIFY(!sheets.backdrop()->isVisible());
    Rig::settle();
}

// A footer control that is hidden or disabled while it has the focus hands it
// on inside the timer block: to the nearest control of its part, else to
// Start/Pause; never to the page below, never to nobody.
void tst_MainView::focusStaysInTheTimerBlock_data()
{
    QTest::addColumn<AppState>("from");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<AppState>("to");
    QTest::addColumn<QString>("heir");
    QTest::newRow("the stepper goes as the time runs out")
        << AppState::going << "plus" << AppState::timeExpired << "startPause";
    QTest::newRow("Stop goes as the timer stops")
        << AppState::paused << "stop" << AppState::idle << "startPause";
    QTest::newRow("Restart goes as the timer runs again")
        << AppState::paused << "restart" << AppState::going << "startPause";
    QTest::newRow("a disabled step hands it to the other step")
        << AppState::going << "plus" << AppState::going << "minus";
}

void tst_MainView::focusStaysInTheTimerBlock()
{
    QFETCH(AppState, from);
    QFETCH(QString, focused);
    QFETCH(AppState, to);
    QFETCH(QString, heir);
    Panel p;
    QVERIFY(QTest::qWaitForWindowActive(&p.window));
    Footer &footer = p.view->footer();
    p.vm.appState = from;
    auto *stepper = footer.statePart(AppState::going)->findChild<TimeStepperBar *>();
    const QMap<QString, QWidget *> controls { { "plus", stepper->plusButton() },
        { "minus", stepper->minusButton() }, { "stop", footer.stopButton() },
        { "restart", footer.restartButton() }, { "startPause", &p.view->startPauseButton() } };
    controls[focused]->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), controls[focused]);
    if (to == from)
        controls[focused]->setEnabled(false);
    else
        p.vm.appState = to;
    QCOMPARE(QApplication::focusWidget(), controls[heir]);
    Rig::settle();
}

QTEST_MAIN(tst_MainView)
#include "tst_MainView.moc"
