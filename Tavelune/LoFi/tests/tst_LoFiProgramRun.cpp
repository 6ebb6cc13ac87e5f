#include "Tavelune/LoFi/LoFiEndpointOverride.h"
#include "Tavelune/MainWindow/X11Desktop.h"

#include "TestSupport/HttpStub.h"
#include "TestSupport/SessionResources.h"

#include <QDBusInterface>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWidget>

using namespace Tavelune;
using TestSupport::HttpStub;

namespace {

QByteArray playerFixture(const QString &name)
{
    QFile file(QStringLiteral(TAVELUNE_SOURCE_ROOT "/LoFiPlayerKit/tests/fixtures/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// The stand-in player's frame colour.
const QColor stubPlayer(0x2a, 0x6f, 0x97);

} // namespace

// The real program under a window manager, its streaming player pointed at a
// loopback stand-in of the video service: the LoFi page opens under the
// timer, plays the stand-in player, and goes on playing while the panel is
// hidden.
class tst_LoFiProgramRun : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void pageShowsAndPlaysOnWhileHidden();

private:
    std::optional<WindowInfo> panel() const;
    QString playbackStatus() const;
    QImage grab(const QRect &bounds) const;

    HttpStub m_stub;
    QProcess m_program;
};

void tst_LoFiProgramRun::initTestCase()
{
    if (!loFiEndpointOverrideRead)
        QSKIP("this build ignores TAVELUNE_LOFI_ENDPOINT: the player would reach the real service");
    QVERIFY(X11Desktop::shared().isAvailable());
    m_stub.setHandler([](const HttpStub::Request &request) {
        if (request.path == u"/iframe_api")
            return HttpStub::Reply { 200, playerFixture("web-host-iframe-api.js"), "text/javascript" };
        if (request.path.startsWith(u"/embed/"))
            return HttpStub::Reply { 200, playerFixture("web-host-embed.html"), "text/html" };
        return HttpStub::Reply { 204, {}, "text/plain" };
    });
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TAVELUNE_LOFI_ENDPOINT"), m_stub.baseUrl().toString());
    // The harness's marker: no first-launch cards over the panel, nothing stored.
    environment.insert(QStringLiteral("XCTestConfigurationFilePath"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    environment.insert(
        QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0:new_delete_type_mismatch=0"));
    m_program.setProcessEnvironment(environment);
    m_program.setProgram(QStringLiteral(TAVELUNE_PROGRAM));
    m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

void tst_LoFiProgramRun::cleanupTestCase()
{
    if (m_program.state() == QProcess::NotRunning)
        return;
    m_program.terminate();
    m_program.waitForFinished(30000);
}

std::optional<WindowInfo> tst_LoFiProgramRun::panel() const
{
    for (const WindowInfo &info : X11Desktop::shared().windowList()) {
        if (info.ownerPid == m_program.processId() && info.onScreen.value_or(true))
            return info;
    }
    return std::nullopt;
}

QString tst_LoFiProgramRun::playbackStatus() const
{
    QDBusInterface player(QStringLiteral("org.mpris.MediaPlayer2.tavelune"),
        QStringLiteral("/org/mpris/MediaPlayer2"), QStringLiteral("org.mpris.MediaPlayer2.Player"));
    return player.isValid() ? player.property("PlaybackStatus").toString() : QString();
}

QImage tst_LoFiProgramRun::grab(const QRect &bounds) const
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, bounds.x(), bounds.y(), bounds.width(), bounds.height())
        .toImage();
}

void tst_LoFiProgramRun::pageShowsAndPlaysOnWhileHidden()
{
    // The program takes the media player's name and plays through the sound
    // server: neither is held by what an earlier test left running.
    const QString held = TestSupport::busNameHolder(QStringLiteral("org.mpris.MediaPlayer2.tavelune"));
    QVERIFY2(held.isEmpty(), qPrintable(held));
    const TestSupport::SoundServer server = TestSupport::soundServer();
    QVERIFY2(server.state != TestSupport::SoundServer::held, qPrintable(server.trouble));
    m_program.start();
    QVERIFY(m_program.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(panel().has_value(), 30000);
    const quint64 window = *panel()->number;
    QRect bounds = panel()->bounds->toRect();

    // The pager's music button, then Space: the page takes it from the timer.
    QVERIFY(xdotool({ QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window) }));
    QVERIFY(xdotool({ QStringLiteral("mousemove"), QString::number(bounds.x() + 298),
        QString::number(bounds.y() + 138), QStringLiteral("click"), QStringLiteral("1") }));
    QTRY_VERIFY_WITH_TIMEOUT(panel()->bounds->height() > bounds.height() + 200, 10000);
    bounds = panel()->bounds->toRect();
    QVERIFY(xdotool({ QStringLiteral("key"), QStringLiteral("space") }));
    QTRY_COMPARE_WITH_TIMEOUT(playbackStatus(), QStringLiteral("Playing"), 30000);
    // The player follows the network path through the kernel's routes, with no
    // GLib network monitor.
    QFile maps(QStringLiteral("/proc/%1/maps").arg(m_program.processId()));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    QVERIFY(!maps.readAll().contains("libgio-2.0"));

    // The stand-in player shows in the video frame.
    const QPoint video(bounds.width() / 2, bounds.height() - 150);
    QImage shot;
    QTRY_VERIFY_WITH_TIMEOUT((shot = grab(bounds), shot.pixelColor(video) == stubPlayer), 20000);
    QVERIFY(shot.save(
        qEnvironmentVariable("TAVELUNE_TEST_BINARY_DIR") + QStringLiteral("/program-lofi-page.png")));

    // The panel hides while the user turns to a full-screen window; its page goes on playing.
    QWidget fullScreen;
    fullScreen.showFullScreen();
    fullScreen.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&fullScreen));
    QTRY_VERIFY_WITH_TIMEOUT(!panel(), 10000);
    QTest::qWait(3000);
    QCOMPARE(playbackStatus(), QStringLiteral("Playing"));
    QCOMPARE(m_program.state(), QProcess::Running);
}

QTEST_MAIN(tst_LoFiProgramRun)
#include "tst_LoFiProgramRun.moc"
