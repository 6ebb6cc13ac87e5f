#include "MoreUI/Helpers/HelpOverlayManager.h"

#include <QProcess>
#include <QTest>
#include <QWidget>

using namespace MoreUI;

namespace {

bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

} // namespace

// Real modifier keys (XTest) on an X server: the help shows while Alt is
// held and goes when it is let go. (With Shift held first, the server's
// keymap turns Alt into Meta.)
class tst_HelpOverlayKeys : public QObject
{
    Q_OBJECT
private slots:
    void altHeldOnTheServer();
};

void tst_HelpOverlayKeys::altHeldOnTheServer()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    HelpOverlayManager manager;
    QWidget window;
    window.resize(200, 100);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QVERIFY(xdotool({ QStringLiteral("keydown"), QStringLiteral("Alt_L") }));
    QTRY_VERIFY(manager.isShowing());
    QVERIFY(manager.shownAtLeastOnce());
    QVERIFY(xdotool({ QStringLiteral("keyup"), QStringLiteral("Alt_L") }));
    QTRY_VERIFY(!manager.isShowing());
}

QTEST_MAIN(tst_HelpOverlayKeys)
#include "tst_HelpOverlayKeys.moc"
