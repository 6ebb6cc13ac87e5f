#include "Tavelune/MainWindow/FocusPalette.h"
#include "Tavelune/MainWindow/X11Desktop.h"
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
    void showsTheCountdownAndRunsOnce();
    void hidesWhenTheUserTurnsToAFullScreenWindow();
    void quitsCleanlyOnSigterm();
    void pinnedPanelStaysOnTopOnEveryDesktop();

private:
    void start();
    std::optional<WindowInfo> panel() const;
    static QString xprop(quint64 window, const char *property);

    QProcess m_program;
};

void tst_ProgramRun::initTestCase()
{
    QVERIFY(X11Desktop::shared().isAvailable());
    m_program.setProgram(QStringLiteral(TAVELUNE_PROGRAM));
    m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

void tst_ProgramRun::start()
{
    m_program.start();
    QVERIFY(m_program.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(panel().has_value(), 30000);
}

std::optional<WindowInfo> tst_ProgramRun::panel() const
{
    for (const WindowInfo &info : X11Desktop::shared().windowList()) {
        if (info.ownerPid == m_program.processId())
            return info;
    }
    return std::nullopt;
}

QString tst_ProgramRun::xprop(quint64 window, const char *property)
{
    QProcess tool;
    tool.start(QStringLiteral("xprop"), { QStringLiteral("-id"), QString::number(window), QString::fromLatin1(property) });
    tool.waitForFinished();
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

void tst_ProgramRun::showsTheCountdownAndRunsOnce()
{
    start();
    const QRect bounds = panel()->bounds->toRect();
    const QColor background = FocusPalette::dark().background;
    const QColor digits = FocusPalette::dark().textPrimary; // the countdown's figures
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 12;
    };
    QImage shot;
    int backgroundPixels = 0;
    int digitPixels = 0;
    const auto look = [&] {
        shot = QGuiApplication::primaryScreen()->grabWindow(0, bounds.x(), bounds.y(), bounds.width(), bounds.height())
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
    QVERIFY(shot.save(qEnvironmentVariable("TAVELUNE_TEST_BINARY_DIR") + QStringLiteral("/program-panel.png")));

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
