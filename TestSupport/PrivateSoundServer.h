#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

namespace TestSupport {

// Starts a PulseAudio server of the test's own in `folder` (its runtime folder
// and home), listening on `socket`, with one null sink; the suite's shared
// server is left alone. A failure to start fails the calling test.
inline void startPrivateSoundServer(QProcess &server, const QString &folder, const QString &socket)
{
    const QString runtime = folder + QStringLiteral("/runtime");
    QVERIFY(QDir().mkpath(runtime)
        && QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/home")));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("HOME"), folder + QStringLiteral("/home"));
    environment.remove(QStringLiteral("PULSE_SERVER"));
    // The bus name of the test run's own server is taken.
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    server.setProcessEnvironment(environment);
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(QStringLiteral("pulseaudio"),
        { QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
            QStringLiteral("--use-pid-file=no"), QStringLiteral("-L"),
            QStringLiteral("module-native-protocol-unix socket=") + socket, QStringLiteral("-L"),
            QStringLiteral("module-null-sink sink_name=late rate=48000") });
    QVERIFY(server.waitForStarted());
}

} // namespace TestSupport
