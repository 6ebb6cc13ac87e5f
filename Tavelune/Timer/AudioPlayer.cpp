/*
 * A caller's thread checks that the sound file exists, then posts the request to a Queue object
 * living on a dedicated thread. That object makes the ShortSoundPlayer when first needed and is
 * the only one to use it, so the player needs no lock here. The counters fetch their values from
 * that thread with blocking calls, and the destructor deletes the object there before ending the
 * thread.
 */
#include "Tavelune/Timer/AudioPlayer.h"

#include "Tavelune/Sound/AudioOutputs.h"
#include "Tavelune/Timer/ConfigFile.h"
#include "Tavelune/WhatsNew/DiagLog.h"

#include <QFileInfo>
#include <QUrl>

namespace Tavelune {

// Lives on the player's thread: everything here runs there, one call at a time.
// The players come from the audio library, made for the first sound.
class AudioPlayer::Queue : public QObject
{
public:
    void play(const QUrl &source, const QString &name, float volume)
    {
        if (!m_player) {
            AudioOutputs *outputs = AudioOutputs::shared();
            // No player is kept after this failure, so the next sound tries the library again.
            if (!outputs) {
                fail(name, QStringLiteral("no audio output library"));
                return;
            }
            m_player = outputs->makeShortSoundPlayer(&fail);
        }
        m_player->play(source, name, volume);
    }

    int playerCount() const { return m_player ? m_player->playerCount() : 0; }
    int startedCount() const { return m_player ? m_player->startedCount() : 0; }
    int playingCount() const { return m_player ? m_player->playingCount() : 0; }

private:
    static void fail(const QString &name, const QString &why)
    {
        DiagLog::shared().log(
            QStringLiteral("audio"), QStringLiteral("playSound '%1' failed: %2").arg(name, why));
    }

    std::unique_ptr<ShortSoundPlayer> m_player;
};

AudioPlayer &AudioPlayer::shared()
{
    // Never deleted, so the destructor's blocking call and thread wait do not run during static
    // destruction at exit.
    static AudioPlayer *instance = new AudioPlayer;
    return *instance;
}

AudioPlayer::AudioPlayer(QString resourceRoot)
    : m_resourceRoot(std::move(resourceRoot))
    , m_queue(new Queue)
{
    m_thread.setObjectName(QStringLiteral("tavelune.short-sounds"));
    // The queue object has no parent, as moveToThread() requires.
    m_queue->moveToThread(&m_thread);
    m_thread.start(QThread::HighPriority);
}

AudioPlayer::~AudioPlayer()
{
    // Deleting on the queue's thread destroys the player where it was made. The call blocks so
    // that this is done before quit() ends the event loop; running the destructor on that same
    // thread would deadlock.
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
    // A label, not a file name; playEndSound() returns before it could be used as one.
    return QStringLiteral("No Sound");
}

void AudioPlayer::play(const QString &name, const QString &ext, float volume)
{
    const QString path = m_resourceRoot + u'/' + name + u'.' + ext;
    if (!QFileInfo::exists(path)) {
        // The lock guards only the set of reported paths. Existence is checked on each call, so a
        // file that appears later will play.
        std::lock_guard guard(m_missingLock);
        if (!m_missing.contains(path)) {
            m_missing.insert(path);
            DiagLog::shared().log(QStringLiteral("audio"),
                QStringLiteral("playSound '%1' failed: there is no sound file %2").arg(name, path));
        }
        return;
    }
    // A resource path starts with a colon and needs the qrc scheme: ":/sounds/timeEnd1.wav"
    // becomes "qrc:/sounds/timeEnd1.wav".
    const QUrl source = path.startsWith(u':') ? QUrl(QStringLiteral("qrc") + path) : QUrl::fromLocalFile(path);
    // Everything is captured by value because the queued call may run after this function has
    // returned.
    QMetaObject::invokeMethod(
        m_queue, [queue = m_queue, source, name, volume] { queue->play(source, name, volume); });
}

void AudioPlayer::playEndSound()
{
    // Read anew each time, so a changed choice or volume applies to the next end sound.
    const ConfigFile config = ConfigFile::stored();
    if (config.soundEnd == TimeEndSound::noSound)
        return;
    play(endSoundName(config.soundEnd), soundExtension(), config.soundEndVolume);
}

int AudioPlayer::playerCount() const
{
    int count = 0;
    // Capturing count by reference works because the caller waits for the lambda to finish.
    // Calling this from the queue's own thread would deadlock.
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
