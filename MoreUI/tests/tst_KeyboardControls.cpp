/*
 * Checks who gets a key, the focused control or the window's shortcuts, and also where the focus
 * ring lies, where Tab stops and which windows get a KeyboardControls. The Window fixture records
 * each shortcut that fires, so a test can tell a key the control took from one that went on to the
 * window. Tests wait for their window to be active before they rely on keyboard focus. How the
 * focus arrived counts as much as where it is: a click leaves a control without a ring, Tab gives
 * it one, and a new window goes by whether the last input was a key or a click.
 */
#include "MoreUI/Controls/ChoiceButton.h"
#include "MoreUI/Controls/CompactSlider.h"
#include "MoreUI/Helpers/AccessibleNotice.h"
#include "MoreUI/Helpers/AccessibleTab.h"
#include "MoreUI/Helpers/FocusedControlKeys.h"
#include "MoreUI/Helpers/KeyboardControls.h"
#include "MoreUI/Painting/ColorScheme.h"
#include "MoreUI/Painting/StyledButton.h"
#include "MoreUI/Popover/PopoverWindow.h"
#include "MoreUI/Styles/BtnKavStylesSet.h"

#include <QAccessible>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStringListModel>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>

using namespace MoreUI;

namespace {

// Draws nothing, as the tests need an option's keys and focus but not its look.
class Option final : public ChoiceButton
{
public:
    using ChoiceButton::ChoiceButton;

protected:
    void paintEvent(QPaintEvent *) override { }
};

// A window with bare-key shortcuts on Space, Return and Right, and one control of each kind.
struct Window
{
    Window()
    {
        window.resize(320, 200);
        // The handler notes its key in the list, so a test sees both whether a shortcut fired and
        // which one.
        for (const Qt::Key key : { Qt::Key_Space, Qt::Key_Return, Qt::Key_Right })
            new QShortcut(QKeySequence(key), &window, [this, key] { shortcuts.append(key); });
        button->setGeometry(10, 10, 80, 24);
        toggle->setGeometry(100, 10, 40, 24);
        toggle->setCheckable(true);
        marked->setGeometry(150, 10, 40, 24);
        marked->setCheckable(true);
        // This is what sets marked apart from toggle: both are checkable, but Return presses this
        // one, while on toggle it stays the window's.
        setReturnPresses(*marked);
        slider->setGeometry(10, 50, 120, 20);
        slider->setStep(0.1f);
        plain->setGeometry(10, 80, 40, 20);
        // A bare QWidget takes no focus by Tab; with this policy it becomes a stop, which the
        // Shift+Tab from the text field relies on.
        plain->setFocusPolicy(Qt::StrongFocus);
        field->setGeometry(10, 110, 120, 24);
        auto *group = new QButtonGroup(&window);
        // Not exclusive, so the group ties the two options together without unchecking one when
        // the other is checked.
        group->setExclusive(false);
        for (QAbstractButton *option : { option1, option2 }) {
            option->setFixedSize(20, 20);
            group->addButton(option);
        }
        // Just the first option is named, so looking up "option" finds the one from which Right
        // has a neighbour to go to.
        option1->setObjectName(QStringLiteral("option"));
        option2->move(30, 140);
        auto *tabs = new QWidget(&window);
        // The tabs get a parent of their own and there are two of them, so that Right on the first
        // has a next tab to choose.
        tabs->setGeometry(100, 140, 100, 24);
        for (StyledButton *tab : { button_(tabs, "tab"), button_(tabs, "tab2") }) {
            tab->setFocusPolicy(Qt::TabFocus);
            makeAccessibleTab(*tab);
        }
        // Both tabs are made at the parent's origin; unmoved, the second would cover the first.
        tabs->findChild<QWidget *>(QStringLiteral("tab2"))->move(50, 0);
        KeyboardControls::attach(window);
        window.show();
        window.activateWindow();
    }
    QWidget *control(const QString &name) const { return window.findChild<QWidget *>(name); }
    // Static and free of members, so it can serve the member initialisers below while the object
    // is still being built.
    static StyledButton *button_(QWidget *parent, const char *name)
    {
        auto *made
            = new StyledButton(QStringLiteral("B"), std::make_shared<BtnKavStylesSet::Tavelune>(1.0), parent);
        made->setObjectName(QLatin1String(name));
        return made;
    }

    // Must stay the first member: the initialisers below run in order of declaration and take it
    // as their parent, which then owns the widgets.
    QWidget window;
    // The order of these members is also the Tab order, since Qt appends each new child to the
    // focus chain. Tests depend on it: Tab from button reaches toggle, and Shift+Tab from field
    // reaches plain.
    StyledButton *button = button_(&window, "button");
    StyledButton *toggle = button_(&window, "toggle");
    StyledButton *marked = button_(&window, "marked");
    CompactSlider *slider = [this] {
        auto *made = new CompactSlider(&window);
        made->setObjectName(QStringLiteral("slider"));
        return made;
    }();
    QWidget *plain = [this] {
        auto *made = new QWidget(&window);
        made->setObjectName(QStringLiteral("plain"));
        return made;
    }();
    QLineEdit *field = new QLineEdit(&window);
    Option *option1 = new Option(&window);
    Option *option2 = new Option(&window);
    QList<int> shortcuts;
};

} // namespace

class tst_KeyboardControls : public QObject
{
    Q_OBJECT
private slots:
    void focusedControlKeepsItsKeys_data();
    void focusedControlKeepsItsKeys();
    void ringFollowsTheKeyboardFocus();
    void tabPassesOverControlsOutOfSight();
    void tabStopsAtAListItsViewportCovers();
    void everyWindowButMenusGetsThem_data();
    void everyWindowButMenusGetsThem();
    void windowOpenedByKeysRingsAtOnce();
};

// In each row the key has exactly one taker: either the control acts and no shortcut fires (0), or
// the control stays still and the shortcut for that same key fires.
void tst_KeyboardControls::focusedControlKeepsItsKeys_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("controlActs");
    QTest::addColumn<int>("shortcut"); // 0: none fires

    QTest::newRow("space presses a button") << "button" << int(Qt::Key_Space) << true << 0;
    QTest::newRow("return presses a button") << "button" << int(Qt::Key_Return) << true << 0;
    QTest::newRow("space checks a switch") << "toggle" << int(Qt::Key_Space) << true << 0;
    QTest::newRow("return on a switch is the window's")
        << "toggle" << int(Qt::Key_Return) << false << int(Qt::Key_Return);
    QTest::newRow("return checks a marked switch") << "marked" << int(Qt::Key_Return) << true << 0;
    QTest::newRow("right moves a slider") << "slider" << int(Qt::Key_Right) << true << 0;
    QTest::newRow("space on a slider is the window's")
        << "slider" << int(Qt::Key_Space) << false << int(Qt::Key_Space);
    QTest::newRow("space on a plain widget is the window's")
        << "plain" << int(Qt::Key_Space) << false << int(Qt::Key_Space);
    QTest::newRow("right on a button is the window's")
        << "button" << int(Qt::Key_Right) << false << int(Qt::Key_Right);
    QTest::newRow("right chooses the next option") << "option" << int(Qt::Key_Right) << true << 0;
    QTest::newRow("right chooses the next tab") << "tab" << int(Qt::Key_Right) << true << 0;
    QTest::newRow("space presses a tab") << "tab" << int(Qt::Key_Space) << true << 0;
}

void tst_KeyboardControls::focusedControlKeepsItsKeys()
{
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(bool, controlActs);
    QFETCH(int, shortcut);
    Window w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QWidget *focus = w.control(control);
    focus->setFocus(Qt::TabFocusReason);
    QVERIFY(focus->hasFocus());

    int acted = 0;
    // All the buttons are counted, not just the focused one, because Right on an option or a tab
    // clicks its neighbour.
    for (QAbstractButton *button : w.window.findChildren<QAbstractButton *>())
        QObject::connect(button, &QAbstractButton::clicked, [&acted] { ++acted; });
    QObject::connect(w.slider, &CompactSlider::valueEdited, [&acted] { ++acted; });
    QTest::keyClick(focus, Qt::Key(key));
    // Compared with exactly 1, so a key handled twice, say by the control and by a filter before
    // it, fails as well.
    QCOMPARE(acted, controlActs ? 1 : 0);
    QCOMPARE(w.shortcuts, shortcut ? QList<int> { shortcut } : QList<int> {});
    // Both switches start unchecked, so the checked state must equal whether the control acted.
    if (control == QLatin1String("toggle") || control == QLatin1String("marked"))
        QCOMPARE(static_cast<QAbstractButton *>(focus)->isChecked(), controlActs);
}

void tst_KeyboardControls::ringFollowsTheKeyboardFocus()
{
    // Opened after a click, the window rings nothing until keys move the focus.
    QWidget clicked;
    // Makes a mouse click the last input before the fixture opens. After a key press, perhaps from
    // an earlier test, the new window would ring its focused control at once.
    clicked.show();
    QVERIFY(QTest::qWaitForWindowExposed(&clicked));
    QTest::mouseClick(&clicked, Qt::LeftButton);
    Window w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    KeyboardControls &controls = KeyboardControls::attach(w.window);
    // Attaching again to the same window hands back the object it already has, so a test can fetch
    // it this way.
    QCOMPARE(&KeyboardControls::attach(w.window), &controls);

    // A click gives the focus without a ring.
    QTest::mouseClick(w.slider, Qt::LeftButton);
    QVERIFY(w.slider->hasFocus());
    QCOMPARE(controls.ringedWidget(), nullptr);

    // Tab moves it by keys: the ring lies over the focused control.
    w.button->setFocus(Qt::MouseFocusReason);
    // The mouse reason before this leaves button without a ring, so the ring checked next comes
    // from the Tab alone.
    QTest::keyClick(w.button, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.toggle);
    QCOMPARE(controls.ringedWidget(), w.toggle);
    // The geometries can be compared directly because toggle is a direct child of the window and
    // the ring uses the same coordinates.
    QCOMPARE(controls.ring()->geometry(), w.toggle->geometry());
    QVERIFY(controls.ring()->isVisible());
    // The ring is no element of its own: the focused control tells its focus.
    QAccessibleInterface *parent = QAccessible::queryAccessibleInterface(controls.ring()->parentWidget());
    // Walks the parent's accessible children, since the ring is a real widget there and would be
    // announced as an element unless it is left out.
    for (int i = 0; i < parent->childCount(); ++i)
        QVERIFY(parent->child(i)->object() != controls.ring());
    w.toggle->move(200, 150);
    // Checked without running the event loop: the ring must follow within the move itself.
    QCOMPARE(controls.ring()->geometry(), w.toggle->geometry());

    // The ring is drawn: its edge takes the focus colour of either scheme.
    for (const ColorScheme scheme : { ColorScheme::light, ColorScheme::dark }) {
        setColorScheme(&w.window, scheme);
        const QImage shot = w.window.grab().toImage();
        // Samples the middle of the control's top row, where the ring's edge runs. Widget
        // coordinates serve as image coordinates, which holds at a device pixel ratio of 1.
        const QColor edge = shot.pixelColor(w.toggle->geometry().center().x(), w.toggle->geometry().top());
        // Bounds rather than an exact colour, so that one check fits the blue of both schemes; a
        // failure prints the colour found.
        QVERIFY2(edge.blue() > 150 && edge.red() < 120, qPrintable(edge.name()));
    }
    setColorScheme(&w.window, std::nullopt);

    // A text field shows its own focus; one that only shows a text, as a
    // message to copy, has no caret and is ringed.
    auto *shown = new QPlainTextEdit(QStringLiteral("Build 153"), &w.window);
    shown->setReadOnly(true);
    shown->setGeometry(150, 110, 100, 60);
    shown->show();
    shown->setFocus(Qt::TabFocusReason);
    QCOMPARE(controls.ringedWidget(), shown);
    w.field->setFocus(Qt::TabFocusReason);
    QCOMPARE(controls.ringedWidget(), nullptr);
    // With nothing to ring, ring() is null rather than a hidden widget, so callers must check it.
    QVERIFY(!controls.ring());
    QTest::keyClick(w.field, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(controls.ringedWidget(), w.plain);
}

void tst_KeyboardControls::tabPassesOverControlsOutOfSight()
{
    Window w;
    // A strip wider than its frame, as a pager's: its second page lies out of sight.
    auto *frame = new QWidget(&w.window);
    frame->setGeometry(200, 150, 100, 40);
    auto *strip = new QWidget(frame);
    // The strip is 200 wide in a frame 100 wide. The first page's button spans 10 to 70 and shows;
    // the second starts at 110, past the frame's edge, and is clipped whole.
    strip->setGeometry(0, 0, 200, 40);
    auto *shownPage
        = new StyledButton(QStringLiteral("S"), std::make_shared<BtnKavStylesSet::Tavelune>(1.0), strip);
    shownPage->setGeometry(10, 5, 60, 24);
    auto *slidOut
        = new StyledButton(QStringLiteral("O"), std::make_shared<BtnKavStylesSet::Tavelune>(1.0), strip);
    slidOut->setGeometry(110, 5, 60, 24);
    // A child added after the window was shown stays hidden until it is shown itself.
    frame->show();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    // Confirms the setup: the button is not hidden, merely clipped, so Qt's own Tab order would
    // still stop at it.
    QVERIFY(slidOut->visibleRegion().isEmpty());

    // Qt's own focus events are held back while Tab passes over; the stop is told afterwards.
    QList<QObject *> told;
    setAccessibleNoticeObserver([&told](QAccessibleEvent &event) {
        if (event.type() == QAccessible::Focus)
            told.append(event.object());
    });
    // The observer is global and refers to the local list, so it must be removed before that list
    // goes. As the later declaration, the guard is destroyed first.
    const auto forget = qScopeGuard([] { setAccessibleNoticeObserver({}); });

    shownPage->setFocus(Qt::TabFocusReason);
    QTest::keyClick(shownPage, Qt::Key_Tab);
    // slidOut is the last in the focus chain, so passing over it wraps round to the first control.
    // The wait leaves time for what follows the key event.
    QTRY_COMPARE(QApplication::focusWidget(), w.button); // round to the first control
    QTRY_COMPARE(told, QList<QObject *> { w.button });
    // Backwards from the first control the chain wraps to slidOut, which is passed over again, so
    // the stop is shownPage.
    QTest::keyClick(w.button, Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_COMPARE(QApplication::focusWidget(), shownPage);
    QTRY_COMPARE(told, (QList<QObject *> { w.button, shownPage }));
    QCOMPARE(KeyboardControls::attach(w.window).ringedWidget(), shownPage);
    // A Tab between controls in sight leaves the telling to Qt.
    w.button->setFocus(Qt::TabFocusReason);
    told.clear();
    QTest::keyClick(w.button, Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), w.toggle);
    // One turn of the event loop, so that a notice sent late would have arrived before the list is
    // found empty.
    QTest::qWait(0);
    QCOMPARE(told, QList<QObject *> {});
}

// A list without a frame is covered whole by its viewport, so that nothing of
// the list itself shows; what shows is its viewport, and Tab stops there.
void tst_KeyboardControls::tabStopsAtAListItsViewportCovers()
{
    QWidget window;
    window.resize(200, 160);
    auto *before = new QPushButton(QStringLiteral("Before"), &window);
    before->setGeometry(10, 10, 80, 24);
    auto *list = new QListView(&window);
    // With a frame, the list's border would show and its visible region would not be empty, which
    // is the case under test.
    list->setFrameShape(QFrame::NoFrame);
    QStringListModel rows({ QStringLiteral("Writing") });
    list->setModel(&rows);
    list->setGeometry(10, 40, 180, 80);
    auto *after = new QPushButton(QStringLiteral("After"), &window);
    after->setGeometry(10, 125, 80, 24);
    KeyboardControls::attach(window);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(list->visibleRegion().isEmpty());

    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), list);
    QCoreApplication::processEvents(); // what follows a Tab runs one turn later
    QCOMPARE(QApplication::focusWidget(), list);
}

// The last two kinds are popups that handle their keys themselves, so nothing may be attached to
// them.
void tst_KeyboardControls::everyWindowButMenusGetsThem_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("attached");
    QTest::newRow("window") << "window" << true;
    QTest::newRow("dialog") << "dialog" << true;
    QTest::newRow("message box") << "message box" << true;
    QTest::newRow("tool window") << "tool window" << true;
    QTest::newRow("popover") << "popover" << true;
    QTest::newRow("menu") << "menu" << false;
    QTest::newRow("combo box list") << "combo box list" << false;
}

// Shown once attachToEveryWindow was called, each window, dialog and popover
// rings what has the focus; a menu or a combo box's list takes its keys itself.
void tst_KeyboardControls::everyWindowButMenusGetsThem()
{
    QFETCH(QString, kind);
    QFETCH(bool, attached);
    // Called before any of the windows below is shown, as it is their showing that gets them the
    // controls.
    KeyboardControls::attachToEveryWindow();
    QWidget host;
    host.resize(200, 100);
    auto *combo = new QComboBox(&host);
    combo->addItems({ QStringLiteral("One"), QStringLiteral("Two") });
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    // Holds the kinds that are shown alike by show() further down. The menu, the popover and the
    // combo box's list open through calls of their own and set shown directly.
    std::unique_ptr<QWidget> owned;
    QWidget *shown = nullptr;
    if (kind == u"window") {
        owned = std::make_unique<QWidget>();
    } else if (kind == u"dialog") {
        owned = std::make_unique<QDialog>();
    } else if (kind == u"message box") {
        owned = std::make_unique<QMessageBox>(QMessageBox::Warning, QStringLiteral("Delete"),
            QStringLiteral("Delete it?"), QMessageBox::Ok | QMessageBox::Cancel);
    } else if (kind == u"tool window") {
        // Has both a parent and this owner. That is no double deletion: owned is declared after
        // host, so the tool window goes first and leaves its parent's child list.
        owned = std::make_unique<QWidget>(&host, Qt::Tool);
    } else if (kind == u"menu") {
        auto *menu = new QMenu(&host);
        menu->addAction(QStringLiteral("Item"));
        menu->popup(QPoint(10, 10));
        shown = menu;
    } else if (kind == u"popover") {
        auto *popover = new PopoverWindow(new QPushButton(QStringLiteral("Go")), combo);
        popover->popUp();
        shown = popover;
    } else {
        combo->showPopup();
        // The list's view sits inside a popup window of its own, and that window is the one to
        // examine.
        shown = combo->view()->window();
    }
    if (owned) {
        owned->show();
        shown = owned.get();
    }
    QVERIFY(shown->isVisible());
    // Direct children alone count, so controls belonging to a window nested inside this one are
    // not taken for its own.
    QCOMPARE(bool(shown->findChild<KeyboardControls *>(QString(), Qt::FindDirectChildrenOnly)), attached);
}

// A window opened by keys (after a key press) rings its focused control at
// once, without a Tab; one opened after a click waits for one, as Qt does.
void tst_KeyboardControls::windowOpenedByKeysRingsAtOnce()
{
    Window w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    for (const bool byKeys : { true, false }) {
        // Neither input is meant to do anything in the window; it just makes a key or a click the
        // last input before the dialog opens. Ctrl+comma matches none of the fixture's shortcuts.
        if (byKeys)
            QTest::keyClick(w.plain, Qt::Key_Comma, Qt::ControlModifier);
        else
            QTest::mouseClick(w.plain, Qt::LeftButton);
        // Local to the loop body, so the first dialog is gone before the click of the second pass.
        QDialog dialog;
        auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->setFocusPolicy(Qt::TabFocus);
        // Set before showing: the dialog remembers the button and gives it the focus once it
        // becomes active.
        ok->setFocus();
        KeyboardControls &controls = KeyboardControls::attach(dialog);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTRY_COMPARE(QApplication::focusWidget(), ok);
        QCOMPARE(controls.ringedWidget(), byKeys ? ok : nullptr);
        // Qt's own mark for a focus moved by keys must agree with the ring, as styles go by it
        // when they draw focus.
        QCOMPARE(dialog.testAttribute(Qt::WA_KeyboardFocusChange), byKeys);
    }
}

QTEST_MAIN(tst_KeyboardControls)
#include "tst_KeyboardControls.moc"
