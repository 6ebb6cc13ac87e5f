#include "Tavelune/AudioDevice/SoundEffectPlayer.h"

#include "Tavelune/AudioDevice/SoundServer.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>

#include <algorithm>

namespace Tavelune {

namespace {

// Players that claim to play but cannot end (no audio server behind them) must
// not pile up: beyond this many the oldest goes.
constexpr size_t kMaxPlayers = 16;

} // namespace

SoundEffectPlayer::SoundEffectPlayer(Failure failure)
    : m_failure(std::move(failure))
{ }

SoundEffectPlayer::~SoundEffectPlayer()
{
    for (const Player &p : m_players)
        delete p.effect;
}

void SoundEffectPlayer::play(const QUrl &source, const QString &name, float volume)
{
    prune();
    if (!soundServerReached() || QMediaDevices::defaultAudioOutput().isNull()) {
        m_failure(name, QStringLiteral("no audio output device"));
        return;
    }
    auto *effect = new QSoundEffect(this);
    connect(effect, &QSoundEffect::playingChanged, this, [this, effect] {
        if (effect->isPlaying())
            ++m_startedCount;
    });
    effect->setVolume(volume);
    m_players.push_back({ effect, false });
    connect(effect, &QSoundEffect::statusChanged, this, [this, effect, name] { started(effect, name); });
    effect->setSource(source);
    started(effect, name);
    while (m_players.size() > kMaxPlayers) {
        delete m_players.front().effect;
        m_players.erase(m_players.begin());
    }
}

int SoundEffectPlayer::playingCount() const
{
    return int(std::ranges::count_if(m_players, [](const Player &p) { return p.effect->isPlaying(); }));
}

void SoundEffectPlayer::started(QSoundEffect *effect, const QString &name)
{
    const auto it = std::ranges::find(m_players, effect, &Player::effect);
    if (it == m_players.end() || it->started)
        return;
    switch (effect->status()) {
    case QSoundEffect::Ready:
        it->started = true;
        effect->play();
        break;
    case QSoundEffect::Error:
        it->started = true; // pruned next time
        m_failure(name, QStringLiteral("the file could not be decoded"));
        break;
    case QSoundEffect::Null:
    case QSoundEffect::Loading:
        break;
    }
}

// Drops the players that have played or failed; those still loading stay.
void SoundEffectPlayer::prune()
{
    std::erase_if(m_players, [](const Player &p) {
        if (!p.started || p.effect->isPlaying())
            return false;
        delete p.effect;
        return true;
    });
}

} // namespace Tavelune
