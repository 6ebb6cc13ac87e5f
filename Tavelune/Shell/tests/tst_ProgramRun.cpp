#include "Tavelune/MainWindow/FocusPalette.h"
#include "Tavelune/MainWindow/MainWindowPosition.h"
#include "Tavelune/MainWindow/X11Desktop.h"
#include "Tavelune/Shell/tests/ProgramRunKit.h"
#include "Tavelune/Timer/ConfigFile.h"

#include "Platform/UserDefaults.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWidget>

using namespace Tavelune;

// The real program on an X server with a window manager.
class tst_ProgramRun : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void showsTheCountdownAndRunsOnce();
    void hidesWhenTheUserTurnsToAFullScreenWindow();
    void quitsCleanlyOnSigterm();
    void remembersWhereTheUserDroppedIt();
    void firstLaunchCentresThePanelAfterTheOnboarding();
    void pinnedPanelStaysOnTopOnEveryDesktop();

private:
    void start();
    std::optional<WindowInfo> panel() const;
    static QString xprop(quint64 window, const char *property);
    static bool xdotool(const QStringList &arguments);
    static bool pointerTo(QPoint point);

    QProcess m_program;
};

void tst_ProgramRun::initTestCase()
{
    QVERIFY(X11Desktop::shared().isAvailable());
    m_program.setProgram(QStringLiteral(TAVELUNE_PROGRAM));
    m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

// A slot that failed leaves no program behind for the next one to find.
void tst_ProgramRun::cleanup()
{
    if (QTest::currentTestFailed() && m_program.state() != QProcess::NotRunning) {
        m_program.kill();
        m_program.waitForFinished();
    }
}

void tst_ProgramRun::start()
{
    m_program.start();
    QVERIFY(m_program.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(panel().has_value(), 30000);
}

std::optional<WindowInfo> tst_ProgramRun::panel() const
{
    return ProgramRunKit::windowOf(m_program.processId());
}

QString tst_ProgramRun::xprop(quint64 window, const char *property)
{
    QProcess tool;
    tool.start(QStringLiteral("xprop"),
        { QStringLiteral("-id"), QString::number(window), QString::fromLatin1(property) });
    tool.waitForFinished();
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

bool tst_ProgramRun::xdotool(const QStringList &arguments)
{
    return ProgramRunKit::xdotool(arguments);
}

bool tst_ProgramRun::pointerTo(QPoint point)
{
    return xdotool({ QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y()) });
}

void tst_ProgramRun::showsTheCountdownAndRunsOnce()
{
    start();
    const QRect bounds = panel()->bounds->toRect();
    const QColor background = FocusPalette::dark().background;
    const QColor digits = FocusPalette::dark().textPrimary; // the countdown's figures
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue())
            < 12;
    };
    QImage shot;
    int backgroundPixels = 0;
    int digitPixels = 0;
    const auto look = [&] {
        shot = QGuiApplication::primaryScreen()
                   ->grabWindow(0, bounds.x(), bounds.y(), bounds.width(), bounds.height())
                   .toImage();
        backgroundPixels = digitPixels = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QColor pixel = shot.pixelColor(x, y);
                backgroundPixels += near(pixel, background);
                digitPixels += near(pixel, digits);
            }
        }
        return digitPixels > 500 && backgroundPixels > shot.width() * shot.height() / 2;
    };
    QTRY_VERIFY_WITH_TIMEOUT(look(), 20000);
    QVERIFY(
        shot.save(qEnvironmentVariable("TAVELUNE_TEST_BINARY_DIR") + QStringLiteral("/program-panel.png")));
    // The window manager has the program's icon once the panel is on screen.
    QTRY_VERIFY(
        xprop(*panel()->number, "_NET_WM_ICON").startsWith(QLatin1String("_NET_WM_ICON(CARDINAL) =")));

    // Sound loads with the first sound and the web engine with the music player:
    // the start maps nothing of the multimedia stack, nor an OpenGL driver, nor
    // libcrypto, which only the framework's crypto helpers use.
    QFile maps(QStringLiteral("/proc/%1/maps").arg(m_program.processId()));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    QVERIFY(!mapped.contains("libQt6Multimedia"));
    QVERIFY(!mapped.contains("libpulse"));
    QVERIFY(!mapped.contains("libGLX_mesa"));
    QVERIFY(!mapped.contains("libcrypto.so"));
    // The idle timer draws no tick in its small figure: that italic face loads
    // with the first countdown.
    QVERIFY(!mapped.contains("JetBrainsMono-Italic."));

    // A second launch hands over to the first and ends.
    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    second.start(m_program.program());
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(m_program.state(), QProcess::Running);
    QVERIFY(panel());
}

void tst_ProgramRun::hidesWhenTheUserTurnsToAFullScreenWindow()
{
    QVERIFY(panel());
    QWidget fullScreen;
    fullScreen.showFullScreen();
    fullScreen.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&fullScreen));
    QTRY_VERIFY_WITH_TIMEOUT(!panel(), 10000);
}

void tst_ProgramRun::quitsCleanlyOnSigterm()
{
    m_program.terminate();
    QVERIFY(m_program.waitForFinished(30000));
    QCOMPARE(m_program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_program.exitCode(), 0);
}

// A drag on the countdown, which the window manager carries out, is where the
// panel stands at the next launch; a click there moves nothing.
void tst_ProgramRun::remembersWhereTheUserDroppedIt()
{
    start();
    // Where the launch has put it, once it stays there and the moves of the
    // program's own placement have settled.
    QPoint placed;
    QTRY_VERIFY_WITH_TIMEOUT(std::exchange(placed, panel()->bounds->toRect().topLeft()) == placed, 10000);
    QTest::qWait(int(MainWindowPosition::settleTime * 1000) + 200);
    const QPoint grab = placed + QPoint(60, 70);
    QVERIFY(pointerTo(grab));
    QVERIFY(xdotool({ QStringLiteral("mousedown"), QStringLiteral("1") }));
    for (int step = 1; step <= 4; ++step) {
        QTest::qWait(50);
        QVERIFY(pointerTo(grab + QPoint(30, -20) * step));
    }
    QVERIFY(xdotool({ QStringLiteral("mouseup"), QStringLiteral("1") }));
    const QPoint dropped = placed + QPoint(120, -80);
    QTRY_COMPARE_WITH_TIMEOUT(panel()->bounds->toRect().topLeft(), dropped, 10000);

    // Pressed and released at once, with the pointer going on afterwards.
    QVERIFY(xdotool({ QStringLiteral("click"), QStringLiteral("1") }));
    for (int step = 1; step <= 4; ++step) {
        QTest::qWait(100);
        QVERIFY(pointerTo(grab + QPoint(120, -80) + QPoint(-40, 30) * step));
    }
    QTest::qWait(300);
    QCOMPARE(panel()->bounds->toRect().topLeft(), dropped);

    m_program.terminate();
    QVERIFY(m_program.waitForFinished(30000));
    QCOMPARE(m_program.exitCode(), 0);
    start();
    QTRY_COMPARE_WITH_TIMEOUT(panel()->bounds->toRect().topLeft(), dropped, 10000);
    m_program.terminate();
    QVERIFY(m_program.waitForFinished(30000));
    QCOMPARE(m_program.exitCode(), 0);
}

// The panel comes up centred (15 points above the middle) once the onboarding
// ends, at its final size with the music page open, every time.
void tst_ProgramRun::firstLaunchCentresThePanelAfterTheOnboarding()
{
    const QString defaults = Platform::UserDefaults::standard().filePath();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("XCTestConfigurationFilePath")); // a first launch as the user meets it
    // The music page's first connectivity probe is still in flight when the
    // run ends, and the leak check at exit would count its network objects.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
        qEnvironmentVariable("ASAN_OPTIONS") + QStringLiteral(":detect_leaks=0"));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (int run = 0; run < 10; ++run) {
        QFile::remove(defaults);
        QProcess program;
        program.setProgram(m_program.program());
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start();
        QVERIFY(program.waitForStarted());
        const auto windows = [&] {
            std::vector<WindowInfo> found;
            for (const WindowInfo &info : X11Desktop::shared().windowList())
                if (info.ownerPid == program.processId())
                    found.push_back(info);
            return found;
        };
        QTRY_COMPARE_WITH_TIMEOUT(windows().size(), size_t(1), 30000); // the onboarding card
        const quint64 card = *windows().front().number;
        QVERIFY(xdotool({ QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(card) }));
        QVERIFY(xdotool({ QStringLiteral("key"), QStringLiteral("Return") }));
        QTest::qWait(300);
        QVERIFY(xdotool({ QStringLiteral("key"), QStringLiteral("Return") }));
        // The card goes and the panel comes, with the music page under the
        // timer, and is placed for the size its layout settles on: a loaded
        // machine may show any of these steps for a while.
        QRect bounds;
        const auto centred = [&](QRect frame) {
            return QPoint(screen.x() + (screen.width() - frame.width()) / 2,
                int(std::lround(screen.y() + (screen.height() - frame.height()) * 0.5 - 15)));
        };
        const auto placed = [&] {
            const std::vector<WindowInfo> found = windows();
            if (found.size() != 1 || found.front().number == card)
                return false;
            bounds = found.front().bounds->toRect();
            return bounds.height() >= 300 && (bounds.topLeft() - centred(bounds)).manhattanLength() <= 1;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(placed(),
            qPrintable(QStringLiteral("run %1: the panel at %2,%3 %4x%5")
                           .arg(run)
                           .arg(bounds.x())
                           .arg(bounds.y())
                           .arg(bounds.width())
                           .arg(bounds.height())),
            30000);
        // Placed once: nothing moves it afterwards.
        QTest::qWait(500);
        QCOMPARE(windows().front().bounds->toRect(), bounds);
        program.terminate();
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), 0);
    }
}

void tst_ProgramRun::pinnedPanelStaysOnTopOnEveryDesktop()
{
    ConfigFile::setField(&ConfigFile::wndPinnedOnTop, true);
    ConfigFile::flushStored();
    QVERIFY(Platform::UserDefaults::standard().synchronize());
    start();
    const quint64 window = *panel()->number;
    QTRY_VERIFY(xprop(window, "_NET_WM_STATE").contains(QLatin1String("_NET_WM_STATE_ABOVE")));
    QCOMPARE(xprop(window, "_NET_WM_DESKTOP"), QStringLiteral("_NET_WM_DESKTOP(CARDINAL) = 4294967295"));
    m_program.terminate();
    QVERIFY(m_program.waitForFinished(30000));
    QCOMPARE(m_program.exitCode(), 0);
}

QTEST_MAIN(tst_ProgramRun)
#include "tst_ProgramRun.moc"
