/*
 * Opens menus through ContextMenuCustController and steers them as a user would, with keys and
 * pointer events sent to panels and rows. The controller keeps a stack of open levels, the root at
 * index 0 and a submenu above it; a level knows its rows' frames, their keyboard order and the
 * highlighted id, while its panel holds the row widgets. Tests act on the fixture's menu and then
 * read the stack's depth, the highlight and the counters of actions run. Checks that wait do so
 * because frame reports and the deletion of panels may come after the call that caused them.
 */
#include "MoreUI/ContextMenu/ContextMenuCustClickCatcher.h"
#include "MoreUI/ContextMenu/ContextMenuCustController.h"
#include "MoreUI/ContextMenu/ContextMenuCustLevel.h"
#include "MoreUI/ContextMenu/ContextMenuCustPanel.h"
#include "MoreUI/ContextMenu/ContextMenuCustRowStyle.h"
#include "MoreUI/ContextMenu/CtxMenu.h"
#include "MoreUI/ContextMenu/CtxMenuBtn.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

using namespace MoreUI;

namespace {

LocalizedStringKey textKey(const char *text)
{
    return { QString::fromLatin1(text) };
}

// A menu of: an action row, a submenu row (two action rows inside), a plain
// button and an action row that starts disabled.
struct MenuFixture
{
    // Declared before the controller and therefore destroyed after it: the controller can still
    // close its menu while the window it was opened over exists.
    QWidget window;
    ContextMenuCustController controller;
    // One counter for each action, so that a test can tell which row ran and also that it ran just
    // once.
    int cut = 0, copied = 0, pasted = 0, plain = 0, locked = 0;
    // Points at the Locked row built last and turns null once that widget is deleted.
    QPointer<CtxMenuBtn> lockedRow;

    MenuFixture()
    {
        window.setGeometry(100, 100, 400, 300);
        window.show();
    }

    ContextMenuCustContent content()
    {
        // Returns a builder, not widgets. A call creates new rows, so a state set on a row of one
        // menu is gone in the next. The lambdas capture the fixture, which must outlive the menu.
        return [this] {
            auto *plainButton = new QPushButton(QStringLiteral("Plain"));
            QObject::connect(plainButton, &QPushButton::clicked, [this] { ++plain; });
            lockedRow = new CtxMenuBtn(QStringLiteral("star"), textKey("Locked"), std::nullopt, std::nullopt,
                true, [this] { ++locked; });
            // Starts disabled in each menu built, which is why a test that opens the menu twice
            // has to enable the row twice.
            lockedRow->setEnabled(false);
            return QList<QWidget *> {
                new CtxMenuBtn(QStringLiteral("trash"), textKey("Cut"), std::nullopt, std::nullopt, true,
                    [this] { ++cut; }),
                new CtxMenu(QStringLiteral("doc.on.doc"), textKey("More"),
                    [this] {
                        // The submenu has a builder of its own, so Copy and Paste come into being
                        // when it is called and not together with the root's rows.
                        return QList<QWidget *> {
                            new CtxMenuBtn(QStringLiteral("doc.on.doc"), textKey("Copy"), std::nullopt,
                                std::nullopt, true, [this] { ++copied; }),
                            new CtxMenuBtn(QStringLiteral("pencil"), textKey("Paste"), std::nullopt,
                                std::nullopt, true, [this] { ++pasted; }),
                        };
                    }),
                plainButton,
                lockedRow.data(),
            };
        };
    }

    void open(QPoint at = QPoint(300, 300)) { controller.open(content(), &window, at); }
    size_t depth() const { return controller.activeLevelStack().size(); }
    // The level must be below depth(), as the index is not checked here.
    ContextMenuCustPanel *panel(size_t level) const { return controller.activeLevelStack()[level]->panel(); }
    ContextMenuCustRow *row(size_t level, size_t index) const
    {
        // The index counts rows as content() lists them, disabled ones included: Locked is 3
        // although the keyboard's order has no place for it.
        return panel(level)->content()->rows()[index];
    }
    // Keys go to the innermost open panel. A menu must be open: with depth() at 0 the subtraction
    // wraps to the largest size_t.
    void key(int key) { QTest::keyClick(panel(depth() - 1), Qt::Key(key)); }
    static void hover(ContextMenuCustRow *row) { QTest::mouseMove(row, row->rect().center()); }
    static void click(ContextMenuCustRow *row)
    {
        QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    }
};

} // namespace

class tst_ContextMenu : public QObject
{
    Q_OBJECT
private slots:
    void opensAtTheClickAndHighlightsTheTopRow();
    void widthFollowsTheWidestRow();
    void keys();
    void returnOnAnActionRowRunsItOnceAndClosesEveryLevel();
    void hoverOpensAndClosesSubmenus();
    void disabledRowDoesNothingUntilEnabledAgain();
    void plainButtonBecomesARow();
    void destroyedControllerClosesItsMenu();
    void actionRowShowsDesktopShortcutsAndShortensItsMiddle();
};

void tst_ContextMenu::opensAtTheClickAndHighlightsTheTopRow()
{
    MenuFixture menu;
    menu.open();
    QCOMPARE(menu.depth(), size_t(1));
    ContextMenuCustPanel *panel = menu.panel(0);
    QVERIFY(panel->isVisible());
    QCOMPARE(QApplication::activePopupWidget(), panel);
    // The content's corner, in global coordinates, lands exactly on the point passed to open().
    QCOMPARE(panel->contentGeometry().topLeft(), QPoint(300, 300));
    QCOMPARE(panel->contentGeometry().width(), 160);
    const auto &level = *menu.controller.activeLevelStack()[0];
    // The disabled row has no frame and no place in the keyboard's order.
    QCOMPARE(level.order().size(), size_t(3));
    const QRectF first = level.frames().at(level.order()[0]);
    const QRectF second = level.frames().at(level.order()[1]);
    // Frames are relative to the panel's content, which keeps 6 free on each side: a width of 160
    // leaves 160 - 12 = 148 for a row.
    QCOMPARE(first.topLeft(), QPointF(6, 6));
    // QRectF's bottom() is top plus height, so this asks for a gap of exactly 1 between
    // neighbouring rows.
    QCOMPARE(second.top(), first.bottom() + 1);
    QCOMPARE(first.width(), 160.0 - 12);
    // The highlight is kept as an id in the level and shown by the row widget; both have to agree.
    QCOMPARE(level.highlightedID(), menu.row(0, 0)->rowID());
    QVERIFY(menu.row(0, 0)->isHighlighted());
}

void tst_ContextMenu::widthFollowsTheWidestRow()
{
    QWidget window;
    ContextMenuCustController controller;
    const QString wide(40, QLatin1Char('W'));
    controller.open(
        [&] {
            return QList<QWidget *> { new CtxMenuBtn(
                QStringLiteral("star"), { wide }, std::nullopt, std::nullopt, true, [] {}) };
        },
        &window, QPoint(10, 40));
    ContextMenuCustPanel *panel = controller.activeLevelStack()[0]->panel();
    // The row's own width plus 6 on either side is what the panel has to offer.
    const int fitting = panel->content()->rows()[0]->sizeHint().width() + 12;
    // Guards the comparison below: if the text fitted into 160, the panel's usual width could hide
    // a width that ignores the rows.
    QVERIFY(fitting > 160);
    QCOMPARE(panel->contentGeometry().width(), fitting);
}

void tst_ContextMenu::keys()
{
    MenuFixture menu;
    menu.open();
    // A plain pointer into the stack, good for as long as the root level stays open. The Escape
    // near the end closes that level, and nothing uses the pointer after it.
    auto *root = menu.controller.activeLevelStack()[0].get();
    menu.key(Qt::Key_Up); // wraps to the bottom enabled row, the plain button
    QCOMPARE(root->highlightedID(), menu.row(0, 2)->rowID());
    // From the plain button, last of the three enabled rows, the first step wraps to Cut and the
    // second reaches More.
    menu.key(Qt::Key_Down);
    menu.key(Qt::Key_Down);
    QCOMPARE(root->highlightedID(), menu.row(0, 1)->rowID());
    menu.key(Qt::Key_Right);
    QCOMPARE(menu.depth(), size_t(2));
    QCOMPARE(QApplication::activePopupWidget(), menu.panel(1));
    // A submenu opened by key starts with its own top row highlighted, while the parent remembers
    // which of its rows the submenu belongs to.
    QCOMPARE(menu.controller.activeLevelStack()[1]->highlightedID(), menu.row(1, 0)->rowID());
    QCOMPARE(root->openChildForID(), menu.row(0, 1)->rowID());
    menu.key(Qt::Key_Right); // an action row has no submenu
    QCOMPARE(menu.depth(), size_t(2));
    menu.key(Qt::Key_Left);
    QCOMPARE(menu.depth(), size_t(1));
    QCOMPARE(root->openChildForID(), std::nullopt);
    // Waits, since the root may become Qt's active popup again only after events have run.
    QTRY_COMPARE(QApplication::activePopupWidget(), menu.panel(0));
    menu.key(Qt::Key_Space); // on the submenu row: opens it, the menu stays
    QCOMPARE(menu.depth(), size_t(2));
    // Escape closes one level at a time: here the submenu goes and the root stays, while the
    // Escape below, sent to the root, ends the menu.
    menu.key(Qt::Key_Escape);
    QCOMPARE(menu.depth(), size_t(1));
    menu.key(Qt::Key_Left); // the root stays, and the key is taken
    QCOMPARE(menu.depth(), size_t(1));
    // The result tells whether the menu took the key. Left on the root changes nothing and still
    // counts as taken, whereas a letter is handed back.
    QVERIFY(menu.controller.handleKeyDown(QKeyEvent(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier)));
    QVERIFY(!menu.controller.handleKeyDown(
        QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"))));
    menu.key(Qt::Key_Escape);
    QCOMPARE(menu.depth(), size_t(0));
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QCOMPARE(menu.cut + menu.copied + menu.plain, 0);
}

void tst_ContextMenu::returnOnAnActionRowRunsItOnceAndClosesEveryLevel()
{
    MenuFixture menu;
    menu.open();
    menu.key(Qt::Key_Down);
    // The keypad's Enter on More opens the submenu with Copy highlighted, so one step down then
    // reaches Paste.
    menu.key(Qt::Key_Enter);
    QCOMPARE(menu.depth(), size_t(2));
    menu.key(Qt::Key_Down);
    // Taken before the menu closes, because afterwards the stack is empty and the panels could not
    // be asked for.
    QPointer root = menu.panel(0), sub = menu.panel(1);
    menu.key(Qt::Key_Return);
    QCOMPARE(menu.pasted, 1);
    QCOMPARE(menu.copied, 0);
    QCOMPARE(menu.depth(), size_t(0));
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    // The levels leave the stack at once, but their panels are deleted later, so this lets events
    // run until both pointers are null.
    QTRY_VERIFY(!root && !sub);
}

void tst_ContextMenu::hoverOpensAndClosesSubmenus()
{
    MenuFixture menu;
    menu.open();
    // Resting the pointer on a submenu row is enough: the second level is there as soon as the
    // event has been handled.
    MenuFixture::hover(menu.row(0, 1));
    QCOMPARE(menu.depth(), size_t(2));
    // A copy and not a reference: it holds on to this level, so the comparison below would notice
    // a submenu that was closed and opened anew in the same place.
    const auto opened = menu.controller.activeLevelStack()[1];
    // The submenu's panel takes the pointer events now; the pointer on the
    // same row leaves the submenu as it is.
    QTest::mouseMove(menu.row(0, 1), menu.row(0, 1)->rect().center() + QPoint(20, 0));
    QCOMPARE(menu.controller.activeLevelStack().back(), opened);
    MenuFixture::hover(menu.row(1, 1));
    QCOMPARE(menu.controller.activeLevelStack()[1]->highlightedID(), menu.row(1, 1)->rowID());
    // Moving to another row of the root closes the submenu and takes the highlight along.
    MenuFixture::hover(menu.row(0, 0));
    QCOMPARE(menu.depth(), size_t(1));
    QVERIFY(menu.row(0, 0)->isHighlighted());
    // A click in the submenu runs its row and closes everything.
    MenuFixture::hover(menu.row(0, 1));
    MenuFixture::click(menu.row(1, 0));
    QCOMPARE(menu.copied, 1);
    QCOMPARE(menu.depth(), size_t(0));
}

void tst_ContextMenu::disabledRowDoesNothingUntilEnabledAgain()
{
    MenuFixture menu;
    menu.open();
    // Used only while this menu is open, since the menu opened further down has new row widgets.
    ContextMenuCustRow *locked = menu.row(0, 3);
    MenuFixture::hover(locked);
    QVERIFY(locked->isHighlighted()); // the highlight may rest on it
    menu.key(Qt::Key_Return);
    MenuFixture::click(locked);
    QCOMPARE(menu.locked, 0);
    QCOMPARE(menu.depth(), size_t(1)); // and the menu stays open

    menu.lockedRow->setEnabled(true); // works again at once, without being shown anew
    QVERIFY(locked->isHighlighted());
    menu.key(Qt::Key_Return);
    QCOMPARE(menu.locked, 1);
    QCOMPARE(menu.depth(), size_t(0));

    menu.open();
    menu.lockedRow->setEnabled(true);
    // The level learns of the enabled row through a later frame report, so the order grows from 3
    // to 4 after a moment and not at once.
    QTRY_COMPARE(menu.controller.activeLevelStack()[0]->order().size(), size_t(4));
    // Up from the top row wraps to the bottom one. Landing on Locked shows that it now has the
    // last place in the order.
    menu.key(Qt::Key_Up);
    QVERIFY(menu.row(0, 3)->isHighlighted());
    menu.lockedRow->setEnabled(false);
    QTRY_COMPARE(menu.controller.activeLevelStack()[0]->order().size(), size_t(3));
    QVERIFY(menu.row(0, 0)->isHighlighted()); // its highlight moved to the top row
}

void tst_ContextMenu::plainButtonBecomesARow()
{
    MenuFixture menu;
    menu.open();
    // A widget that is no menu row itself gets wrapped in a RowBody. The cast gives null for
    // another kind of row.
    auto *body = qobject_cast<ContextMenuCustRowStyle::RowBody *>(menu.row(0, 2));
    QVERIFY(body);
    MenuFixture::hover(body);
    QCOMPARE(body->button()->palette().color(QPalette::ButtonText), QColor(Qt::white));
    // The click goes to the wrapping row, which has to pass it on to the button for the counter to
    // move.
    MenuFixture::click(body);
    QCOMPARE(menu.plain, 1);
    QCOMPARE(menu.depth(), size_t(0));

    menu.open();
    body = qobject_cast<ContextMenuCustRowStyle::RowBody *>(menu.row(0, 2));
    // Disabling the wrapped button, not the row around it, must be enough to take the row out of
    // the order: Cut and More remain.
    body->button()->setEnabled(false);
    QTRY_COMPARE(menu.controller.activeLevelStack()[0]->order().size(), size_t(2));
    MenuFixture::click(body);
    QCOMPARE(menu.plain, 1);
}

void tst_ContextMenu::destroyedControllerClosesItsMenu()
{
    QWidget window;
    window.show();
    auto *controller = new ContextMenuCustController;
    // Lends only its content and counters; its own controller opens nothing in this test.
    MenuFixture content;
    controller->open(content.content(), &window, QPoint(50, 50));
    // Entry 1 of the order is More, the second row from the top. The submenu is opened through the
    // level itself, without any key or pointer event.
    controller->activeLevelStack()[0]->setHighlight(controller->activeLevelStack()[0]->order()[1]);
    controller->activeLevelStack()[0]->openHighlightedSubmenu();
    QCOMPARE(controller->activeLevelStack().size(), size_t(2));
    QPointer root = controller->activeLevelStack()[0]->panel();
    QPointer sub = controller->activeLevelStack()[1]->panel();
    delete controller;
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    // Deleting the controller hides both panels immediately. They must still exist here, as the
    // pointers are followed; the next line waits for their deletion.
    QVERIFY(!root->isVisible() && !sub->isVisible());
    QTRY_VERIFY(!root && !sub);
}

void tst_ContextMenu::actionRowShowsDesktopShortcutsAndShortensItsMiddle()
{
    const CtxMenuBtn shortcut(QStringLiteral("trash"), textKey("Cut"), std::nullopt,
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K), true, [] {});
    QCOMPARE(shortcut.hotkeyText(), QStringLiteral("Ctrl+Shift+K"));
    const CtxMenuBtn bare(QStringLiteral("trash"), textKey("Cut"), std::nullopt,
        QKeySequence(QStringLiteral("k")), false, [] {});
    // The sequence given as a small "k" is shown as a capital, and without modifiers nothing
    // stands before it.
    QCOMPARE(bare.hotkeyText(), QStringLiteral("K"));
    const QString text = QStringLiteral("Begin") + QString(80, QLatin1Char('m')) + QStringLiteral("End");
    CtxMenuBtn row(QStringLiteral("star"), { text }, std::nullopt, std::nullopt, true, [] {});
    // 88 characters do not fit into 200 pixels, so the row has to drop some from the middle.
    row.resize(200, row.sizeHint().height());
    const QString shown = row.shownText();
    QVERIFY(shown.contains(QChar(0x2026)));
    // Checks just two characters at each end, because how many survive depends on the font's
    // widths.
    QVERIFY(shown.startsWith(QLatin1String("Be")) && shown.endsWith(QLatin1String("nd")));
}

QTEST_MAIN(tst_ContextMenu)
#include "tst_ContextMenu.moc"
