#include "Tavelune/Timer/AudioPlayer.h"

#include "Tavelune/WhatsNew/DiagLog.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include <vector>

namespace Tavelune {

// Lives on the player's thread: everything here runs there, one call at a time.
class AudioPlayer::Queue : public QObject
{
public:
    // Players that claim to play but cannot end (no audio server behind them) must
    // not pile up: beyond this many the oldest goes.
    static constexpr size_t maxPlayers = 16;

    ~Queue() override
    {
        for (const Player &p : m_players)
            delete p.effect;
    }

    void play(const QString &path, const QString &name, float volume)
    {
        prune();
        if (QMediaDevices::defaultAudioOutput().isNull()) {
            fail(name, QStringLiteral("no audio output device"));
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
        effect->setSource(
            path.startsWith(u':') ? QUrl(QStringLiteral("qrc") + path) : QUrl::fromLocalFile(path));
        started(effect, name);
        while (m_players.size() > maxPlayers) {
            delete m_players.front().effect;
            m_players.erase(m_players.begin());
        }
    }

    int playerCount() const { return int(m_players.size()); }
    int startedCount() const { return m_startedCount; }
    int playingCount() const
    {
        return int(std::ranges::count_if(m_players, [](const Player &p) { return p.effect->isPlaying(); }));
    }

private:
    struct Player
    {
        QSoundEffect *effect;
        bool started;
    };

    void started(QSoundEffect *effect, const QString &name)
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
            fail(name, QStringLiteral("the file could not be decoded"));
            break;
        case QSoundEffect::Null:
        case QSoundEffect::Loading:
            break;
        }
    }

    // Drops the players that have played or failed; those still loading stay.
    void prune()
    {
        std::erase_if(m_players, [](const Player &p) {
            if (!p.started || p.effect->isPlaying())
                return false;
            delete p.effect;
            return true;
        });
    }

    static void fail(const QString &name, const QString &why)
    {
        DiagLog::shared().log(
            QStringLiteral("audio"), QStringLiteral("playSound '%1' failed: %2").arg(name, why));
    }

    std::vector<Player> m_players;
    int m_startedCount = 0;
};

AudioPlayer &AudioPlayer::shared()
{
    static AudioPlayer *instance = new AudioPlayer;
    return *instance;
}

AudioPlayer::AudioPlayer(QString resourceRoot)
    : m_resourceRoot(std::move(resourceRoot))
    , m_queue(new Queue)
{
    m_thread.setObjectName(QStringLiteral("tavelune.short-sounds"));
    m_queue->moveToThread(&m_thread);
    m_thread.start(QThread::HighPriority);
}

AudioPlayer::~AudioPlayer()
{
    QMetaObject::invokeMethod(
        m_queue, [this] { delete m_queue; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

QString AudioPlayer::endSoundName(TimeEndSound sound)
{
    switch (sound) {
    case TimeEndSound::sound1:
        return QStringLiteral("timeEnd1");
    case TimeEndSound::sound2:
        return QStringLiteral("timeEnd2");
    case TimeEndSound::sound3:
        return QStringLiteral("timeEnd3");
    case TimeEndSound::sound4:
        return QStringLiteral("timeEnd4");
    case TimeEndSound::sound5:
        return QStringLiteral("timeEnd5");
    case TimeEndSound::noSound:
        break;
    }
    return QStringLiteral("No Sound");
}

void AudioPlayer::play(const QString &name, const QString &ext, float volume)
{
    const QString path = m_resourceRoot + u'/' + name + u'.' + ext;
    if (!QFileInfo::exists(path))
        return;
    QMetaObject::invokeMethod(
        m_queue, [queue = m_queue, path, name, volume] { queue->play(path, name, volume); });
}

int AudioPlayer::playerCount() const
{
    int count = 0;
    QMetaObject::invokeMethod(
        m_queue, [&] { count = m_queue->playerCount(); }, Qt::BlockingQueuedConnection);
    return count;
}

int AudioPlayer::startedCount() const
{
    int count = 0;
    QMetaObject::invokeMethod(
        m_queue, [&] { count = m_queue->startedCount(); }, Qt::BlockingQueuedConnection);
    return count;
}

int AudioPlayer::playingCount() const
{
    int count = 0;
    QMetaObject::invokeMethod(
        m_queue, [&] { count = m_queue->playingCount(); }, Qt::BlockingQueuedConnection);
    return count;
}

} // namespace Tavelune
