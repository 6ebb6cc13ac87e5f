/*
 * Drives a ProjectNamePopover through its drafts, buttons, keys and accessible interface and
 * checks what it reports back. Most tests build an Opened, whose two callbacks write to one list,
 * so a comparison covers the order of the calls too: the close comes before the commit. Those
 * callbacks only record, so the popover lives on after a close and a test can keep using it. The
 * last test instead puts the content into a real PopoverWindow with present() and follows that
 * window until it is gone.
 */
#include "Tavelune/Projects/ProjectColors.h"
#include "Tavelune/StatsPanel/ProjectColorSwatch.h"
#include "Tavelune/StatsPanel/ProjectNamePopover.h"

#include "MoreUI/Localization/Locale.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Popover/PopoverWindow.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Tavelune;
using Mode = ProjectNamePopover::Mode;

namespace {

// A popover with its close and commit calls written down in order.
struct Opened
{
    // A commit is recorded as title and hex joined by a bar, for example "Thesis|#FFCA80". Both
    // callbacks capture this, so the object has to stay where it was built.
    explicit Opened(Mode mode, std::optional<QString> current = std::nullopt)
        : popover(
            mode, [this] { calls << QStringLiteral("close"); },
            [this](const QString &title, const QString &hex) { calls << title + u'|' + hex; }, current)
    { }

    // Declared before popover so that it is built first and destroyed last, as the popover's
    // callbacks write to it.
    QStringList calls;
    ProjectNamePopover popover;
};

} // namespace

class tst_ProjectNamePopover : public QObject
{
    Q_OBJECT
private slots:
    // Runs before the _data functions, which already look up localized texts, so expected and
    // shown texts come from the same language whatever the machine's locale.
    void initTestCase() { MoreUI::setForceCurrentLocale(QStringLiteral("en")); }
    void draftsOnAppearing_data();
    void draftsOnAppearing();
    void submitRules_data();
    void submitRules();
    void cancelAndEscapeOnlyClose();
    void swatchHoverKeepsTheLatest();
    void swatchesSpeakTheirColour();
    void swatchesByKeys();
    void opensBelowItsAnchor();
};

// In rename mode the title comes from the mode and the colour from current; in create mode the
// title starts empty and the colour comes from the mode.
void tst_ProjectNamePopover::draftsOnAppearing_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<std::optional<QString>>("current");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<int>("selected"); // palette index, -1 for none
    QTest::addColumn<QString>("confirm");
    const QString rename = MoreUI::localized(QStringLiteral("project_rename_confirm"));
    // The stored spelling is normalised to upper case before it is matched, so "#ffca80" still
    // selects swatch 0.
    QTest::newRow("rename, lower-case palette colour")
        << Mode::rename(QStringLiteral("Essay")) << std::optional<QString>(QStringLiteral("#ffca80"))
        << QStringLiteral("Essay") << QStringLiteral("#FFCA80") << 0 << rename;
    // A leading space and a missing hash are both tolerated: " 80bfff" becomes "#80BFFF", which is
    // swatch 2.
    QTest::newRow("rename, third colour")
        << Mode::rename(QStringLiteral("Essay")) << std::optional<QString>(QStringLiteral(" 80bfff"))
        << QStringLiteral("Essay") << QStringLiteral("#80BFFF") << 2 << rename;
    // Without a stored colour the draft falls back to the first palette colour, and so it does in
    // the next row, where the text can't be read as a colour.
    QTest::newRow("rename, no colour") << Mode::rename(QStringLiteral("Essay")) << std::optional<QString>()
                                       << QStringLiteral("Essay") << QStringLiteral("#FFCA80") << 0 << rename;
    QTest::newRow("rename, unreadable colour")
        << Mode::rename(QStringLiteral("Essay")) << std::optional<QString>(QStringLiteral("blue"))
        << QStringLiteral("Essay") << QStringLiteral("#FFCA80") << 0 << rename;
    QTest::newRow("create, suggested palette colour")
        << Mode::create(QStringLiteral("#9580FF")) << std::optional<QString>() << QString()
        << QStringLiteral("#9580FF") << 4 << MoreUI::localized(QStringLiteral("project_new_create"));
    // A valid colour that is not in the palette is kept as the draft rather than replaced, so no
    // swatch is checked.
    QTest::newRow("create, colour outside the palette")
        << Mode::create(QStringLiteral("#123456")) << std::optional<QString>() << QString()
        << QStringLiteral("#123456") << -1 << MoreUI::localized(QStringLiteral("project_new_create"));
}

// Reads the drafts straight after construction, without showing the popover, then confirms to see
// that they reach the commit callback.
void tst_ProjectNamePopover::draftsOnAppearing()
{
    QFETCH(Mode, mode);
    QFETCH(std::optional<QString>, current);
    QFETCH(QString, title);
    QFETCH(QString, colour);
    QFETCH(int, selected);
    QFETCH(QString, confirm);
    Opened o(mode, current);
    QCOMPARE(o.popover.draftTitle(), title);
    QCOMPARE(o.popover.draftColorHex(), colour);
    QCOMPARE(o.popover.confirmButton()->text(), confirm);
    // An empty title can't be confirmed, so the button starts disabled in the create rows and
    // enabled in the rename rows.
    QCOMPARE(o.popover.confirmButton()->isEnabled(), !title.isEmpty());
    // Goes over the whole palette, so a second checked swatch fails too; with -1 each of the
    // twelve has to be unchecked.
    for (int i = 0; i < 12; ++i)
        QCOMPARE(o.popover.swatch(i)->isChecked(), i == selected);

    // Confirming straight away passes the draft colour unchanged.
    o.popover.titleField()->setText(QStringLiteral("Thesis"));
    // The title set just above matters for the create rows: their button was disabled until then,
    // and a disabled button ignores clicks.
    QTest::mouseClick(o.popover.confirmButton(), Qt::LeftButton);
    QCOMPARE(o.calls, (QStringList { QStringLiteral("close"), QStringLiteral("Thesis|") + colour }));
}

void tst_ProjectNamePopover::submitRules_data()
{
    // An empty calls list stands for a refused title; submitRules() also derives the button's
    // expected state from it.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("spaces only") << "   " << QStringList {};
    QTest::newRow("empty") << "" << QStringList {};
    // The outer spaces and the newline go, the two spaces inside stay. The colour is that of
    // swatch 1, which submitRules() clicks before it types.
    QTest::newRow("trimmed, inner spaces kept")
        << "  Big  essay \n"
        << QStringList { QStringLiteral("close"), QStringLiteral("Big  essay|#A7FC8F") };
}

void tst_ProjectNamePopover::submitRules()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, calls);
    Opened o(Mode::create(QStringLiteral("#FFCA80")));
    // Moves the draft away from the suggested colour, so the commit shows that the click counts
    // and not the mode's colour.
    QTest::mouseClick(o.popover.swatch(1), Qt::LeftButton);
    QCOMPARE(o.popover.draftColorHex(), QStringLiteral("#A7FC8F"));
    QVERIFY(o.popover.swatch(1)->isChecked() && !o.popover.swatch(0)->isChecked());
    o.popover.titleField()->setText(typed);
    QCOMPARE(o.popover.confirmButton()->isEnabled(), !calls.isEmpty());
    // Return is sent to the field, not to the button, so a blank title has to be refused on this
    // path as well.
    QTest::keyClick(o.popover.titleField(), Qt::Key_Return);
    QCOMPARE(o.calls, calls);
    // An accepted title is cleared from the draft after the commit.
    if (!calls.isEmpty())
        QCOMPARE(o.popover.draftTitle(), QString());
}

void tst_ProjectNamePopover::cancelAndEscapeOnlyClose()
{
    Opened o(Mode::rename(QStringLiteral("Essay")), QStringLiteral("#FFCA80"));
    // Changes the draft first, so that there is something a cancel could wrongly commit.
    QTest::mouseClick(o.popover.swatch(5), Qt::LeftButton);
    QTest::mouseClick(o.popover.cancelButton(), Qt::LeftButton);
    QCOMPARE(o.calls, QStringList { QStringLiteral("close") });
    // The recorded close left the popover in place, so Escape can be tried on the same one and
    // adds a second close.
    QTest::keyClick(o.popover.titleField(), Qt::Key_Escape);
    QCOMPARE(o.calls, (QStringList { QStringLiteral("close"), QStringLiteral("close") }));
}

void tst_ProjectNamePopover::swatchHoverKeepsTheLatest()
{
    Opened o(Mode::create(QStringLiteral("#FFCA80")));
    ProjectNamePopover &p = o.popover;
    const QString a = p.swatch(2)->hex();
    const QString b = p.swatch(3)->hex();
    p.setSwatchHover(a, true);
    p.setSwatchHover(b, true); // the next swatch's enter comes before the first one's leave
    // By now b is the hovered colour. A leave clears the hover only if it names the colour still
    // recorded, so this late one for a changes nothing, while the leave for b below empties it.
    p.setSwatchHover(a, false);
    QCOMPARE(p.hoveredColorHex(), b);
    QVERIFY(p.swatch(3)->isHovered() && !p.swatch(2)->isHovered());
    p.setSwatchHover(b, false);
    QCOMPARE(p.hoveredColorHex(), std::nullopt);
}

void tst_ProjectNamePopover::swatchesSpeakTheirColour()
{
    Opened o(Mode::create(QStringLiteral("#FFCA80")));
    o.popover.show();
    // Qt keeps the interface in its own cache, so the test doesn't delete it.
    QAccessibleInterface *orange = QAccessible::queryAccessibleInterface(o.popover.swatch(0));
    QVERIFY(orange);
    QCOMPARE(orange->text(QAccessible::Name), MoreUI::localized(QStringLiteral("project_color_orange")));
    QCOMPARE(orange->role(), QAccessible::RadioButton);
    QVERIFY(orange->state().checkable && orange->state().checked);
    QAccessibleInterface *lavender = QAccessible::queryAccessibleInterface(o.popover.swatch(11));
    QCOMPARE(lavender->text(QAccessible::Name), MoreUI::localized(QStringLiteral("project_color_lavender")));
    QVERIFY(!lavender->state().checked);
    // The swatch takes clicks on its round target only.
    ProjectColorSwatch *swatch = o.popover.swatch(4);
    // The point (1, 1) lies in the widget's corner, outside the circle, so the draft stays
    // "#FFCA80" instead of becoming swatch 4's colour.
    QTest::mouseClick(swatch, Qt::LeftButton, {}, QPoint(1, 1));
    QCOMPARE(o.popover.draftColorHex(), QStringLiteral("#FFCA80"));
}

// The twelve swatches are one Tab stop between the field and Cancel, at the
// chosen colour; the arrows move along them and choose, as Space (or a screen
// reader's default action) does.
void tst_ProjectNamePopover::swatchesByKeys()
{
    Opened o(Mode::create(QStringLiteral("#80BFFF")));
    ProjectNamePopover &p = o.popover;
    p.show();
    p.activateWindow();
    // QApplication::focusWidget() is null while no window of the program is active, so the focus
    // checks below need this wait.
    QVERIFY(QTest::qWaitForWindowActive(&p));
    p.titleField()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(p.titleField(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), p.swatch(2));
    QTest::keyClick(p.swatch(2), Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), p.swatch(3));
    QCOMPARE(p.draftColorHex(), QStringLiteral("#FF80BF"));
    QVERIFY(p.swatch(3)->isChecked() && !p.swatch(2)->isChecked());
    // Space on the swatch already chosen keeps it chosen, as with a radio button; it doesn't
    // toggle it off.
    QTest::keyClick(p.swatch(3), Qt::Key_Space);
    QCOMPARE(p.draftColorHex(), QStringLiteral("#FF80BF"));
    // Each key goes to the swatch that the previous one focused: 3 to 2, 2 to 1, 1 to 0, then from
    // 0 to 11.
    QTest::keyClick(p.swatch(3), Qt::Key_Left);
    QTest::keyClick(p.swatch(2), Qt::Key_Left);
    QTest::keyClick(p.swatch(1), Qt::Key_Left);
    QTest::keyClick(p.swatch(0), Qt::Key_Left); // round to the last
    QCOMPARE(QApplication::focusWidget(), p.swatch(11));
    // The palette entry goes through canonicalColorHex() because the draft holds the canonical
    // spelling.
    QCOMPARE(p.draftColorHex(), canonicalColorHex(projectColorPalette[11]));
    QVERIFY(p.swatch(11)->isChecked() && !p.swatch(0)->isChecked());
    QTest::keyClick(p.swatch(11), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), p.cancelButton());
    QTest::keyClick(p.cancelButton(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), p.swatch(11));

    QAccessibleInterface *mint = QAccessible::queryAccessibleInterface(p.swatch(10));
    // Takes the first action offered, whatever it is called, as a screen reader would for the
    // default one.
    mint->actionInterface()->doAction(mint->actionInterface()->actionNames().value(0));
    QCOMPARE(p.draftColorHex(), QStringLiteral("#80FFB3"));
    QVERIFY(mint->state().checked);
    QVERIFY(o.calls.isEmpty()); // the popover stays open

    // A colour outside the palette: none is chosen, Tab reaches the first.
    Opened outside(Mode::create(QStringLiteral("#123456")));
    outside.popover.show();
    outside.popover.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&outside.popover));
    outside.popover.titleField()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(outside.popover.titleField(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), outside.popover.swatch(0));
}

void tst_ProjectNamePopover::opensBelowItsAnchor()
{
    QWidget window;
    window.setGeometry(300, 300, 200, 100);
    auto *anchor = new QWidget(&window);
    anchor->setGeometry(20, 20, 80, 20);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    bool closed = false;
    auto *content = new ProjectNamePopover(Mode::create(QStringLiteral("#FFCA80")), {}, {}, std::nullopt);
    QPointer<MoreUI::PopoverWindow> popover = ProjectNamePopover::present(content, anchor);
    connect(popover, &MoreUI::PopoverWindow::closed, this, [&closed] { closed = true; });
    // An arrow on the popover's top edge means that it hangs below the anchor.
    QCOMPARE(popover->arrowEdge(), Qt::TopEdge);
    // Mapped from the anchor because the window manager may move the window; at the requested
    // place the limit would be 300 + 20 + 20 = 340.
    QVERIFY(popover->geometry().top() >= anchor->mapToGlobal(QPoint(0, anchor->height())).y());
    QCOMPARE(content->width(), content->sizeHint().width());
    // The title field takes the focus one turn after it shows.
    QTRY_COMPARE(QApplication::focusWidget(), content->titleField());
    popover->close();
    // closed is emitted during close() itself, while the window is deleted later, so the QPointer
    // needs the event loop before it turns null.
    QVERIFY(closed);
    QTRY_VERIFY(!popover);
}

QTEST_MAIN(tst_ProjectNamePopover)
#include "tst_ProjectNamePopover.moc"
