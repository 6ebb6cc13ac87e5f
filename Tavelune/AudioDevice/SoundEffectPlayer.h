#pragma once

#include "Tavelune/Sound/AudioOutputs.h"

#include <QObject>

#include <vector>

class QSoundEffect;

namespace Tavelune {

// The short sounds as sound effects, one per sound, kept until it has played.
class SoundEffectPlayer final : public QObject, public ShortSoundPlayer
{
    Q_OBJECT
public:
    explicit SoundEffectPlayer(Failure failure);
    ~SoundEffectPlayer() override;

    void play(const QUrl &source, const QString &name, float volume) override;
    int playerCount() const override { return int(m_players.size()); }
    int playingCount() const override;
    int startedCount() const override { return m_startedCount; }

private:
    struct Player
    {
        QSoundEffect *effect;
        bool started;
    };

    void started(QSoundEffect *effect, const QString &name);
    void prune();

    Failure m_failure;
    std::vector<Player> m_players;
    int m_startedCount = 0;
};

} // namespace Tavelune
