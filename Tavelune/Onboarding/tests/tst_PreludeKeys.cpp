#include "Tavelune/Onboarding/CardChrome.h"
#include "Tavelune/Onboarding/CardWindow.h"
#include "Tavelune/Onboarding/PreludeView.h"
#include "Tavelune/Shell/GlobalShortcuts.h"
#include "Tavelune/Shell/tests/XTestKeys.h"
#include "Tavelune/Timer/ConfigFile.h"

#include "MoreUI/Backgrounds/Compositor.h"
#include "MoreUI/Painting/AnimationClock.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Tavelune;

namespace {

constexpr unsigned spaceKey = 65;
constexpr unsigned returnKey = 36;
constexpr unsigned tabKey = 23;

} // namespace

// The onboarding card on an X server, driven by the server's own key presses:
// Return moves on and finishes, Space presses the focused button, and Tab
// reaches the close dot after the card's own controls.
class tst_PreludeKeys : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void returnAndTheFocusedButtonMoveOnAndFinish();
    void withoutACompositorTheCardIsCutToItsOutline();
    void theCloseDotIsATabStop();
    void theCardReadsAsAWindow();
};

// No compositor runs on the tests' X server: the corners outside the rounded
// card are cut away instead of showing black.
void tst_PreludeKeys::withoutACompositorTheCardIsCutToItsOutline()
{
    QVERIFY(!MoreUI::compositorAvailable());
    CardWindow window;
    window.setContent(new QWidget);
    window.resize(880, 544);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!window.testAttribute(Qt::WA_TranslucentBackground));
    const QRegion mask = window.mask();
    QVERIFY(!mask.contains(QPoint(1, 1)));
    QVERIFY(!mask.contains(QPoint(878, 542)));
    QVERIFY(mask.contains(QPoint(18, 1)));
    QVERIFY(mask.contains(QPoint(440, 272)));
}

// A screen reader names the window by its title as the onboarding opens.
void tst_PreludeKeys::theCardReadsAsAWindow()
{
    CardWindow window;
    QAccessibleInterface *read = QAccessible::queryAccessibleInterface(&window);
    QCOMPARE(read->role(), QAccessible::Window);
    QCOMPARE(read->text(QAccessible::Name), QStringLiteral("Tavelune"));
}

void tst_PreludeKeys::returnAndTheFocusedButtonMoveOnAndFinish()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QTemporaryDir dir;
    GlobalShortcuts shortcuts;
    MoreUI::ManualAnimationClock clock;
    PreludeView view(0, Platform::LaunchAtLogin(dir.filePath(QStringLiteral("tavelune.desktop")),
                            QStringLiteral("/usr/bin/tavelune")),
        shortcuts, nullptr, clock);
    QSignalSpy finished(&view, &PreludeView::finished);
    view.show();
    view.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    QVERIFY(!view.chrome().closeButton().hasFocus());

    const auto press = [](unsigned key) {
        XTestKeys::press({ key });
        QTest::qWait(100);
    };
    // The card opens with its primary button focused, so Space presses it as Return would.
    QVERIFY(qobject_cast<QPushButton *>(QApplication::focusWidget()));
    press(spaceKey);
    QTRY_COMPARE(view.pageIndex(), 1);
    QCOMPARE(finished.count(), 0);
    clock.advance(3);
    QVERIFY(view.isVisible());

    press(returnKey);
    QTRY_COMPARE(finished.count(), 1);
}

void tst_PreludeKeys::theCloseDotIsATabStop()
{
    QTemporaryDir dir;
    GlobalShortcuts shortcuts;
    MoreUI::ManualAnimationClock clock;
    PreludeView view(0,
        Platform::LaunchAtLogin(
            dir.filePath(QStringLiteral("tavelune.desktop")), QStringLiteral("/usr/bin/tavelune")),
        shortcuts, nullptr, clock);
    QSignalSpy finished(&view, &PreludeView::finished);
    view.show();
    view.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    QWidget *dot = &view.chrome().closeButton();
    for (int tab = 0; tab < 8 && !dot->hasFocus(); ++tab) {
        XTestKeys::press({ tabKey });
        QTest::qWait(100);
    }
    QVERIFY(dot->hasFocus());
    QCOMPARE(finished.count(), 0);
    XTestKeys::press({ spaceKey });
    QTRY_COMPARE(finished.count(), 1);
}

QTEST_MAIN(tst_PreludeKeys)
#include "tst_PreludeKeys.moc"
