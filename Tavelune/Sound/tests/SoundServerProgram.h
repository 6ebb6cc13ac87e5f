#pragma once

#include "Tavelune/MainWindow/X11Desktop.h"
#include "Tavelune/Timer/ConfigFile.h"

#include "Platform/UserDefaults.h"

#include "TestSupport/PrivateSoundServer.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// The real program with the rain tile on and following the timer, as the
// client of a sound server of the test's own on a socket of its own, never the
// test run's. Its log is kept for the checks and shown when a test fails.
class SoundServerProgram
{
public:
    // Writes the tile settings and sets the program up; skips without a sound
    // server program, fails without an X11 display.
    void prepare(bool rainTile = true)
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty())
            QSKIP("no sound server program");
        QVERIFY(Tavelune::X11Desktop::shared().isAvailable());
        QVERIFY(m_dir.isValid());
        m_socket = m_dir.path() + QStringLiteral("/server/native");
        QVERIFY(QDir().mkpath(QFileInfo(m_socket).path()));

        using Tavelune::ConfigFile;
        std::vector<Tavelune::MurmelCnfg> tiles = Tavelune::MurmelCnfg::completeList({});
        for (Tavelune::MurmelCnfg &tile : tiles)
            tile.disabled = !rainTile || tile.murmel != Tavelune::Murmel::rain;
        ConfigFile::setField(&ConfigFile::proMurmelConfigs, tiles);
        ConfigFile::setField(&ConfigFile::audioFollowsTimer, true);
        ConfigFile::flushStored();
        QVERIFY(Platform::UserDefaults::standard().synchronize());

        QProcessEnvironment environment = serverEnvironment();
        environment.insert(QStringLiteral("XCTestConfigurationFilePath"), QStringLiteral("1"));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"),
            QStringLiteral("tavelune.sound.debug=true\ntavelune.sound.route.info=true"));
        environment.insert(
            QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0:new_delete_type_mismatch=0"));
        m_program.setProcessEnvironment(environment);
        m_program.setProgram(QStringLiteral(TAVELUNE_PROGRAM));
        m_program.setProcessChannelMode(QProcess::MergedChannels);
    }

    void showLogIfFailed()
    {
        if (QTest::currentTestFailed())
            qWarning().noquote() << "the program's log:\n" << log();
    }

    void finish()
    {
        for (QProcess *process : { &m_program, &m_events, &m_server }) {
            if (process->state() == QProcess::NotRunning)
                continue;
            process->terminate();
            if (!process->waitForFinished(30'000))
                process->kill();
        }
    }

    QProcess &program() { return m_program; }

    // Starts the program and waits for its panel.
    void start()
    {
        m_program.start();
        QVERIFY(m_program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(panel().has_value(), 30'000);
    }

    std::optional<Tavelune::WindowInfo> panel() const
    {
        for (const Tavelune::WindowInfo &info : Tavelune::X11Desktop::shared().windowList()) {
            if (info.ownerPid == m_program.processId() && info.onScreen.value_or(true))
                return info;
        }
        return std::nullopt;
    }

    // Space in the panel: starts or pauses the timer, which the tile follows.
    void pressSpace()
    {
        const QString window = QString::number(*panel()->number);
        QCOMPARE(QProcess::execute(QStringLiteral("xdotool"),
                     { QStringLiteral("windowactivate"), QStringLiteral("--sync"), window }),
            0);
        QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), { QStringLiteral("key"), QStringLiteral("space") }),
            0);
    }

    QString log()
    {
        m_log += m_program.readAll();
        return QString::fromUtf8(m_log);
    }

    int logLines(const QString &pattern) { return int(log().count(QRegularExpression(pattern))); }

    void startServer()
    {
        TestSupport::startPrivateSoundServer(m_server, m_dir.path(), m_socket);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_socket), 10'000);
    }

    // Ends the server as `pactl exit` does: its clients lose the connection at once.
    void stopServer()
    {
        QProcess pactl;
        pactl.setProcessEnvironment(serverEnvironment());
        pactl.start(QStringLiteral("pactl"), { QStringLiteral("exit") });
        QVERIFY(pactl.waitForFinished(10'000));
        QVERIFY(m_server.waitForFinished(10'000));
    }

    // The program's sink inputs that play (are not corked) on the test's
    // server; -1 when it cannot be asked.
    int programSinkInputs()
    {
        QProcess pactl;
        pactl.setProcessEnvironment(serverEnvironment());
        pactl.start(QStringLiteral("pactl"), { QStringLiteral("list"), QStringLiteral("sink-inputs") });
        if (!pactl.waitForFinished(10'000) || pactl.exitCode() != 0)
            return -1;
        const QString pid = QStringLiteral("application.process.id = \"%1\"").arg(m_program.processId());
        int playing = 0;
        for (const QString &input :
            QString::fromUtf8(pactl.readAllStandardOutput()).split(QStringLiteral("Sink Input #")))
            playing += input.contains(pid) && input.contains(QLatin1String("Corked: no"));
        return playing;
    }

    // From now on, the server's events are read as `pactl subscribe` tells
    // them; returns once it has heard one, so that none is missed after it.
    void watchServerEvents()
    {
        m_events.setProcessEnvironment(serverEnvironment());
        m_events.start(QStringLiteral("pactl"), { QStringLiteral("subscribe") });
        QVERIFY(m_events.waitForStarted());
        QProcess change;
        change.setProcessEnvironment(serverEnvironment());
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                change.start(QStringLiteral("pactl"),
                    { QStringLiteral("set-sink-mute"), QStringLiteral("@DEFAULT_SINK@"),
                        QStringLiteral("toggle") });
                change.waitForFinished(10'000);
                m_heard += m_events.readAllStandardOutput();
                return m_heard.contains("on sink #");
            }(),
            10'000);
    }

    // The sink inputs made on the server since watchServerEvents(), by anyone
    // (the program is its only client).
    int newSinkInputs()
    {
        m_heard += m_events.readAllStandardOutput();
        return int(m_heard.count("Event 'new' on sink-input"));
    }

private:
    QProcessEnvironment serverEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + m_socket);
        return environment;
    }

    QTemporaryDir m_dir;
    QString m_socket;
    QProcess m_program;
    QProcess m_server;
    QProcess m_events;
    QByteArray m_heard;
    QByteArray m_log;
};
