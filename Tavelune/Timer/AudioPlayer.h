#pragma once

#include "Tavelune/Timer/TimeEndSound.h"

#include <QSet>
#include <QString>
#include <QThread>

#include <mutex>

namespace Tavelune {

// Plays the short sounds (button clicks, the end-of-countdown and reminder
// sound) on a queue of its own, several at once when they overlap. A sound is a
// resource "<root>/<name>.<ext>"; a name without a file plays nothing, and is
// logged the first time it is asked for. The audio library and its players are
// loaded for the first sound. Failures to find, load or decode a sound or to
// reach an audio output go to the diagnostic log, nothing else.
class AudioPlayer final
{
public:
    static AudioPlayer &shared();

    explicit AudioPlayer(QString resourceRoot = QStringLiteral(":/sounds"));
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer &) = delete;
    AudioPlayer &operator=(const AudioPlayer &) = delete;

    // The extension of the program's own sounds.
    static QString soundExtension() { return QStringLiteral("wav"); }
    // The sound file of an end-sound choice ("No Sound" has none).
    static QString endSoundName(TimeEndSound sound);

    // Returns at once; the sound starts on the player's queue. Volume 0 to 1.
    void play(const QString &name, const QString &ext, float volume);
    // The end sound and its volume as the settings choose them; nothing for "No Sound".
    void playEndSound();

    // The players kept (started and maybe still playing), those playing now, and
    // how many sounds have begun to play in all; read on the queue.
    int playerCount() const;
    int playingCount() const;
    int startedCount() const;

private:
    class Queue;

    QString m_resourceRoot;
    std::mutex m_missingLock;
    QSet<QString> m_missing; // the files asked for and not found, each logged once
    QThread m_thread;
    Queue *m_queue;
};

} // namespace Tavelune
