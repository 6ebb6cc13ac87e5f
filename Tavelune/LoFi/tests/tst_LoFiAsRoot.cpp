#include "Tavelune/MainWindow/X11Desktop.h"

#include "TestSupport/HttpStub.h"

#include <QFile>
#include <QProcess>
#include <QTest>

#include <unistd.h>

using namespace Tavelune;
using TestSupport::HttpStub;

// The real program as the root user with the web engine's sandbox left on:
// pressing play on the music page shows why the player cannot run, and the
// program goes on.
class tst_LoFiAsRoot : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void playShowsTheCardAndTheProgramGoesOn();

private:
    std::optional<WindowInfo> panel() const;
    QString log();

    HttpStub m_stub;
    QProcess m_program;
    QByteArray m_log;
};

void tst_LoFiAsRoot::initTestCase()
{
    if (::geteuid() != 0)
        QSKIP("not the root user");
    QVERIFY(X11Desktop::shared().isAvailable());
    m_stub.setHandler([](const HttpStub::Request &) { return HttpStub::Reply { 204, {}, "text/plain" }; });
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    environment.remove(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
    environment.insert(QStringLiteral("TAVELUNE_LOFI_ENDPOINT"), m_stub.baseUrl().toString());
    environment.insert(QStringLiteral("XCTestConfigurationFilePath"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("org.tavelune.lofi.ui.info=true"));
    environment.insert(
        QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0:new_delete_type_mismatch=0"));
    m_program.setProcessEnvironment(environment);
    m_program.setProgram(QStringLiteral(TAVELUNE_PROGRAM));
    m_program.setProcessChannelMode(QProcess::MergedChannels);
}

void tst_LoFiAsRoot::cleanupTestCase()
{
    if (m_program.state() != QProcess::NotRunning) {
        m_program.terminate();
        if (!m_program.waitForFinished(30'000))
            m_program.kill();
    }
    if (QTest::currentTestFailed())
        qWarning().noquote() << "the program's log:\n" << log();
}

std::optional<WindowInfo> tst_LoFiAsRoot::panel() const
{
    for (const WindowInfo &info : X11Desktop::shared().windowList()) {
        if (info.ownerPid == m_program.processId() && info.onScreen.value_or(true))
            return info;
    }
    return std::nullopt;
}

QString tst_LoFiAsRoot::log()
{
    m_log += m_program.readAll();
    return QString::fromUtf8(m_log);
}

void tst_LoFiAsRoot::playShowsTheCardAndTheProgramGoesOn()
{
    m_program.start();
    QVERIFY(m_program.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(panel().has_value(), 30'000);
    const quint64 window = *panel()->number;
    const QRect bounds = panel()->bounds->toRect();

    // The pager's music button, then Space: the page's play.
    const auto xdotool = [](const QStringList &arguments) {
        return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
    };
    QVERIFY(xdotool({ QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window) }));
    QVERIFY(xdotool({ QStringLiteral("mousemove"), QString::number(bounds.x() + 298),
        QString::number(bounds.y() + 138), QStringLiteral("click"), QStringLiteral("1") }));
    QTRY_VERIFY_WITH_TIMEOUT(panel()->bounds->height() > bounds.height() + 200, 10'000);
    QVERIFY(xdotool({ QStringLiteral("key"), QStringLiteral("space") }));
    QTRY_VERIFY_WITH_TIMEOUT(
        log().contains(QLatin1String("trouble card: The music player cannot run as the root user")), 30'000);
    QVERIFY(log().contains(QLatin1String("the music player cannot run as the root user")));

    QTest::qWait(10'000);
    QCOMPARE(m_program.state(), QProcess::Running);
    QVERIFY(panel().has_value());
    QVERIFY(!log().contains(QLatin1String("Running as root without --no-sandbox")));
    QFile maps(QStringLiteral("/proc/%1/maps").arg(m_program.processId()));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    QVERIFY(!maps.readAll().contains("libQt6WebEngineCore")); // nothing of the web engine was loaded
}

QTEST_MAIN(tst_LoFiAsRoot)
#include "tst_LoFiAsRoot.moc"
