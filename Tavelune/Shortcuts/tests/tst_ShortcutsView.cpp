/*
 * Checks the shortcut list in two ways: the static functions for caps, second line, reading and
 * height are called directly, and the real window is opened and read through its accessible names,
 * roles and focus. The window tests share two things, the one shortcuts window and the shared
 * GlobalShortcuts object. Qt Test runs the slots in the order they are declared, so a test can
 * find the window still open from the one before. The window takes in the chord when it is built,
 * so a test that needs another state closes the window first and then shows it again.
 */
#include "Tavelune/MainWindow/SingletonWindow.h"
#include "Tavelune/Shell/GlobalShortcuts.h"
#include "Tavelune/Shortcuts/ShortcutsView.h"

#include "MoreUI/Localization/Localized.h"

#include <QAccessible>
#include <QApplication>
#include <QStandardPaths>
#include <QTest>

using namespace Tavelune;
using MoreUI::localized;

class tst_ShortcutsView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void globalChordTokens_data();
    void globalChordTokens();
    void secondLineAndReading();
    void windowHeightIsClamped();
    void oneWindowReadsTheChordWhenBuilt();
    void aChordAnotherProgramHoldsIsNotedInItsRow();
    void theListTakesTheFocusAndItsRowsAreRead();
};

namespace {

// A hot key whose every chord another program holds.
class HeldElsewhere final : public Platform::GlobalHotKey
{
public:
    Status grab(QKeyCombination) override
    {
        // The status is both kept and returned, so the refusal can be seen by the caller and by
        // later questions about the key.
        setStatus(Status::taken);
        return status();
    }
    void release() override { }
};

} // namespace

void tst_ShortcutsView::initTestCase()
{
    // From here on standard paths lead to test folders, so whatever is stored through them stays
    // apart from the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    GlobalShortcuts::setShared(std::make_shared<GlobalShortcuts>());
}

void tst_ShortcutsView::globalChordTokens_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("tokens");
    QTest::newRow("three caps") << "Super+Shift+T" << QStringList { "Super", "Shift", "T" };
    QTest::newRow("function key") << "Alt+F12" << QStringList { "Alt", "F12" };
    // The last plus is the key itself. A plain split at every plus would give "Ctrl" and two empty
    // strings instead of two caps.
    QTest::newRow("plus key") << "Ctrl++" << QStringList { "Ctrl", "+" };
    QTest::newRow("bare key") << "F5" << QStringList { "F5" };
    // Text that is present but empty gives no caps at all, not one blank cap.
    QTest::newRow("empty") << "" << QStringList {};
}

void tst_ShortcutsView::globalChordTokens()
{
    QFETCH(QString, text);
    QFETCH(QStringList, tokens);
    QCOMPARE(ShortcutsView::keyTokens(ShortcutEntry::of(ShortcutID::globalToggleWindow), text), tokens);
    // A missing chord is a case of its own beside the empty text, and gives no caps either.
    QVERIFY(
        ShortcutsView::keyTokens(ShortcutEntry::of(ShortcutID::globalToggleWindow), std::nullopt).isEmpty());
}

void tst_ShortcutsView::secondLineAndReading()
{
    const ShortcutEntry &global = ShortcutEntry::of(ShortcutID::globalToggleWindow);
    // The global row's second line depends on the chord: a hint while none is set, nothing once it
    // is set, and a warning when it is set but held by another program.
    QCOMPARE(ShortcutsView::secondLineKey(global, false), QStringLiteral("shortcuts_global_hint"));
    QCOMPARE(ShortcutsView::secondLineKey(global, true), std::nullopt);
    QCOMPARE(ShortcutsView::secondLineKey(global, true, true), QStringLiteral("shortcuts_global_taken"));
    // With no chord the "not set" text stands where the keys would be, so the reading has three
    // parts.
    QCOMPARE(ShortcutsView::accessibleText(global, std::nullopt),
        QStringList({ localized(global.titleKey), localized("shortcuts_global_hint"),
                        localized("shortcuts_global_not_set") })
            .join(", "));
    // A missing second line leaves no empty part behind, and the caps are joined by spaces, so the
    // plus signs are not read aloud.
    QCOMPARE(ShortcutsView::accessibleText(global, QStringLiteral("Super+Shift+T")),
        localized(global.titleKey) + ", Super Shift T");
    // An entry's own explanation goes before its scope. Without one, a window entry falls back to
    // the scope note and a menu entry has no second line; other scopes are not checked here.
    for (const ShortcutEntry &entry : ShortcutEntry::all()) {
        if (entry.explanationKey)
            QCOMPARE(ShortcutsView::secondLineKey(entry, true), entry.explanationKey);
        else if (entry.scope == ShortcutScope::window)
            QCOMPARE(ShortcutsView::secondLineKey(entry, true), QStringLiteral("shortcuts_scope_window"));
        else if (entry.scope == ShortcutScope::menu)
            QCOMPARE(ShortcutsView::secondLineKey(entry, true), std::nullopt);
    }
}

void tst_ShortcutsView::windowHeightIsClamped()
{
    // Content of 900 is cut to the maximum of 620, 100 is raised to the minimum of 240, and 400
    // lies between and stays.
    QCOMPARE(ShortcutsView::windowHeight(900), 620);
    QCOMPARE(ShortcutsView::windowHeight(100), 240);
    QCOMPARE(ShortcutsView::windowHeight(400), 400);
}

void tst_ShortcutsView::oneWindowReadsTheChordWhenBuilt()
{
    const QString toggle = QString::fromLatin1(GlobalShortcuts::toggleMainWindow);
    showShortcutsWindow();
    QWidget *first = shortcutsWindow().window();
    QVERIFY(first);
    QVERIFY(
        first->height() >= ShortcutsView::minimumHeight && first->height() <= ShortcutsView::maximumHeight);
    // Captures the first window's pointer, so it may be called only while that window exists.
    const auto reads = [first](const QString &text) {
        for (const QWidget *child : first->findChildren<QWidget *>())
            if (child->accessibleName().contains(text))
                return true;
        return false;
    };
    QVERIFY(reads(localized("shortcuts_global_not_set")));
    // The chord changes while the window is open, which must neither replace the window nor be
    // needed for showing it again.
    GlobalShortcuts::shared().setShortcut(toggle, QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_T));
    showShortcutsWindow();
    QCOMPARE(shortcutsWindow().window(), first); // the open window is not rebuilt
    first->close();
    // The window may go only once events are handled, so this waits for the pointer to clear
    // before the next one is built.
    QTRY_VERIFY(!shortcutsWindow().window());
    showShortcutsWindow();
    QWidget *second = shortcutsWindow().window();
    QVERIFY(second);
    bool showsChord = false;
    // The keys come last in a row's reading, so the end of the name is enough to find the chord.
    for (const QWidget *child : second->findChildren<QWidget *>())
        showsChord = showsChord || child->accessibleName().endsWith(QStringLiteral("Super Shift T"));
    QVERIFY(showsChord);
}

void tst_ShortcutsView::aChordAnotherProgramHoldsIsNotedInItsRow()
{
    const QString toggle = QString::fromLatin1(GlobalShortcuts::toggleMainWindow);
    auto held = std::make_shared<GlobalShortcuts>(
        [](const QString &) { return std::make_unique<HeldElsewhere>(); });
    held->setShortcut(toggle, QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_T));
    // An empty handler will do, as the test reads the row and never presses the chord.
    held->onKeyDown(toggle, [] {});
    GlobalShortcuts::setShared(held);
    // The test before leaves its second window open, built from the earlier shortcuts object;
    // without closing it, that window would be shown again.
    if (QWidget *open = shortcutsWindow().window()) {
        open->close();
        QTRY_VERIFY(!shortcutsWindow().window());
    }
    showShortcutsWindow();
    QWidget *window = shortcutsWindow().window();
    QVERIFY(window);
    const QString expected = localized(ShortcutEntry::of(ShortcutID::globalToggleWindow).titleKey) + ", "
        + localized("shortcuts_global_taken") + ", Super Shift T";
    // Without this flag the loop would pass even if no row had the expected name.
    bool noted = false;
    for (QWidget *child : window->findChildren<QWidget *>()) {
        if (child->accessibleName() != expected)
            continue;
        noted = true;
        // One element: its texts and key caps are not read again.
        QCOMPARE(QAccessible::queryAccessibleInterface(child)->childCount(), 0);
    }
    QVERIFY(noted);
    int headings = 0;
    for (QWidget *child : window->findChildren<QWidget *>())
        if (QAccessible::queryAccessibleInterface(child)->role() == QAccessible::Heading)
            ++headings;
    QCOMPARE(headings, 5); // one for each section
    window->close();
    // Puts back an object with no chord set, which the next test counts on when it compares the
    // first row's reading.
    GlobalShortcuts::setShared(std::make_shared<GlobalShortcuts>());
}

// The window opens with the focus on the list's first row, read as a list
// item by what it says; the list is one Tab stop, walked by the arrows.
void tst_ShortcutsView::theListTakesTheFocusAndItsRowsAreRead()
{
    if (QWidget *open = shortcutsWindow().window()) {
        open->close();
        QTRY_VERIFY(!shortcutsWindow().window());
    }
    showShortcutsWindow();
    auto *view = qobject_cast<ShortcutsView *>(shortcutsWindow().window());
    QVERIFY(view);
    // Keyboard focus is given only in an active window, so the key presses below depend on this
    // wait.
    QVERIFY(QTest::qWaitForWindowActive(view));
    const std::vector<ShortcutEntry> &all = ShortcutEntry::all();
    // The comma after the title keeps a longer title with the same beginning from matching. The
    // row must also hold the focus at that moment.
    const auto readsAs = [](QWidget *row, const ShortcutEntry &entry) {
        QAccessibleInterface *item = QAccessible::queryAccessibleInterface(row);
        return item->role() == QAccessible::ListItem && item->state().focused
            && item->text(QAccessible::Name).startsWith(localized(entry.titleKey) + QStringLiteral(", "));
    };
    QTRY_VERIFY(QApplication::focusWidget());
    QWidget *first = QApplication::focusWidget();
    QVERIFY(readsAs(first, all.front()));
    QCOMPARE(QAccessible::queryAccessibleInterface(first)->text(QAccessible::Name),
        ShortcutsView::accessibleText(all.front(), std::nullopt));
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(first)->parent();
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->text(QAccessible::Name), localized("shortcuts_window_title"));

    QTest::keyClick(first, Qt::Key_Down);
    QVERIFY(readsAs(QApplication::focusWidget(), all[1]));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QWidget *last = QApplication::focusWidget();
    QVERIFY(readsAs(last, all.back()));
    QVERIFY(!last->visibleRegion().isEmpty()); // scrolled into view
    // Tab from the last row finds no other stop in the window and comes back to the same row, not
    // to the first.
    QTest::keyClick(last, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), last); // the one Tab stop
    QTest::keyClick(last, Qt::Key_Home);
    QCOMPARE(QApplication::focusWidget(), first);
    view->close();
}

QTEST_MAIN(tst_ShortcutsView)
#include "tst_ShortcutsView.moc"
