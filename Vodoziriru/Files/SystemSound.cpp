/*
 * Plays numbered event sounds through a replaceable function, kept with its mutex in one shared
 * State that is built on first use.
 */
#include "Vodoziriru/Files/SystemSound.h"

#include <QMutex>
#include <QProcess>
#include <QStandardPaths>

namespace Vodoziriru {

namespace {

struct State
{
    QMutex lock;
    SystemSound::Player player = SystemSound::defaultPlayer();
};

State &state()
{
    static State shared;
    return shared;
}

QString themeFile(int soundID)
{
    // 16 maps to a theme file; other numbers give an empty name, which the default player treats
    // as silence.
    switch (soundID) {
    case 16:
        return QStringLiteral("sounds/freedesktop/stereo/trash-empty.oga");
    default:
        return QString();
    }
}

} // namespace

void SystemSound::play(int soundID)
{
    // The player is copied under the lock and run after its release, so it may itself call
    // setPlayer without deadlocking.
    Player player;
    {
        QMutexLocker locker(&state().lock);
        player = state().player;
    }
    if (player)
        player(soundID);
}

void SystemSound::setPlayer(Player player)
{
    QMutexLocker locker(&state().lock);
    state().player = std::move(player);
}

SystemSound::Player SystemSound::defaultPlayer()
{
    return [](int soundID) {
        const QString name = themeFile(soundID);
        if (name.isEmpty())
            return;
        const QString file = QStandardPaths::locate(QStandardPaths::GenericDataLocation, name);
        const QString program = QStandardPaths::findExecutable(QStringLiteral("paplay"));
        if (!file.isEmpty() && !program.isEmpty())
            QProcess::startDetached(program, { file });
    };
}

} // namespace Vodoziriru
