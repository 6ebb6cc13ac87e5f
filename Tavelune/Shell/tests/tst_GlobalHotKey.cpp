#include "Tavelune/Shell/AppDelegate.h"
#include "Tavelune/Shell/GlobalShortcuts.h"

#include "Platform/UserDefaults.h"

#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>

// Last: the X headers' macros would trip the headers after them.
#include "XTestKeys.h"

using namespace Tavelune;
using namespace XTestKeys;

namespace {

const QString toggle = QString::fromLatin1(GlobalShortcuts::toggleMainWindow);

} // namespace

class tst_GlobalHotKey : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void theChordTogglesThePanelWhateverTheLocks();
    void aChordAnotherProgramHoldsIsReported();
};

void tst_GlobalHotKey::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    if (QGuiApplication::platformName() != u"xcb")
        QSKIP("needs an X server");
}

void tst_GlobalHotKey::theChordTogglesThePanelWhateverTheLocks()
{
    auto shortcuts = std::make_shared<GlobalShortcuts>();
    GlobalShortcuts::setShared(shortcuts);
    shortcuts->setShortcut(toggle, QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_T));
    AppDelegate delegate;
    AppDelegate::setShared(&delegate);
    // Building the panel gives the chord its action.
    delegate.showMainPanel(false);
    QCOMPARE(shortcuts->status(toggle), GlobalShortcuts::Status::registered);

    press({ superKey, shiftKey, tKey });
    QTRY_VERIFY(delegate.mainWindowController().appShown());
    QTRY_VERIFY(delegate.mainWnd()->isActiveWindow());
    // With Num Lock on the chord still reaches the program.
    press({ numLockKey });
    press({ superKey, shiftKey, tKey });
    QTRY_VERIFY(!delegate.mainWindowController().appShown());
    press({ numLockKey });
    // Another chord does nothing.
    press({ superKey, tKey });
    QTest::qWait(100);
    QVERIFY(!delegate.mainWindowController().appShown());
    AppDelegate::setShared(nullptr);
    GlobalShortcuts::setShared(nullptr);
}

void tst_GlobalHotKey::aChordAnotherProgramHoldsIsReported()
{
    // Another program holds Ctrl+Alt+K.
    xcb_connection_t *other = xcb_connect(nullptr, nullptr);
    QVERIFY(!xcb_connection_has_error(other));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    QVERIFY(!xcb_request_check(other,
        xcb_grab_key_checked(other, 1, root, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1, kKey, XCB_GRAB_MODE_ASYNC,
            XCB_GRAB_MODE_ASYNC)));

    GlobalShortcuts shortcuts;
    const QKeySequence working(Qt::META | Qt::SHIFT | Qt::Key_T);
    shortcuts.setShortcut(toggle, working);
    int presses = 0;
    shortcuts.onKeyDown(toggle, [&] { ++presses; });
    QCOMPARE(shortcuts.status(toggle), GlobalShortcuts::Status::registered);
    QCOMPARE(shortcuts.setShortcut(toggle, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_K)),
        GlobalShortcuts::Status::taken);
    // The taken chord is not stored; the one before goes on working.
    QCOMPARE(shortcuts.shortcut(toggle), working);
    QCOMPARE(shortcuts.status(toggle), GlobalShortcuts::Status::registered);
    press({ superKey, shiftKey, tKey });
    QTRY_COMPARE(presses, 1);

    // A stored chord that is taken at start is reported as such.
    Platform::UserDefaults::standard().setString(
        GlobalShortcuts::defaultsKey(toggle), QStringLiteral("Ctrl+Alt+K"));
    // ... and logged once, however often the program asks for it again.
    static int heldLines = 0;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &, const QString &message) {
            if (type == QtWarningMsg && message.contains(u"another program holds Ctrl+Alt+K"))
                ++heldLines;
        });
    GlobalShortcuts later;
    later.onKeyDown(toggle, [] { });
    later.onKeyDown(toggle, [] { });
    qInstallMessageHandler(previous);
    QCOMPARE(later.status(toggle), GlobalShortcuts::Status::taken);
    QCOMPARE(heldLines, 1);
    xcb_disconnect(other);
}

QTEST_MAIN(tst_GlobalHotKey)
#include "tst_GlobalHotKey.moc"
