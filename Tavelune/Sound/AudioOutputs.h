#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace Tavelune {

class MixStream;

// Plays the short sound files, several at once. Made, used and destroyed on
// one thread, which runs an event loop.
class ShortSoundPlayer
{
public:
    // Why a sound did not play, for the log; called on the player's thread.
    using Failure = std::function<void(const QString &name, const QString &why)>;

    virtual ~ShortSoundPlayer() = default;

    // `source` is a local file or a "qrc:" resource; volume 0 to 1.
    virtual void play(const QUrl &source, const QString &name, float volume) = 0;
    // The players kept (started and maybe still playing), those playing now, and
    // how many sounds have begun to play in all.
    virtual int playerCount() const = 0;
    virtual int playingCount() const = 0;
    virtual int startedCount() const = 0;
};

// The audio device stream of the ambient mix, on a thread of its own. With no
// output device it stays closed and the mix is silent until a later resume,
// or a retry of its own while it is to play, finds one. Its operations may be
// called from any thread but its own.
class MixSink
{
public:
    struct Status
    {
        bool open = false; // an output device took the stream
        qint64 renderedFrames = 0; // handed to the device so far
        int underruns = 0;
        int openAttempts = 0; // tries to open the stream while it was closed
    };

    virtual ~MixSink() = default;

    // Opens the stream when it is closed, resumes it when suspended.
    virtual void resume() = 0;
    virtual void suspend() = 0;
    // Closes the stream and opens it on the current default device.
    virtual void rebuild() = 0;
    virtual Status status() const = 0;
};

// The sound server's default output device: UID and name "none" when there
// is no server or no default.
struct AudioRouteDevice
{
    quint32 id = 0;
    QString uid;
    QString name;

    static AudioRouteDevice none() { return { 0, QStringLiteral("none"), QStringLiteral("none") }; }
    bool operator==(const AudioRouteDevice &) const = default;
};

// Reads the default output device and follows its changes.
class OutputDeviceSource
{
public:
    virtual ~OutputDeviceSource() = default;

    // The default device now; blocks until the server answers. Not on the main thread.
    virtual AudioRouteDevice read() = 0;
    // Calls `changed` on the main thread with the default device each time the
    // server's settings change, and after each reconnection to the server,
    // until the source is destroyed. Called once.
    virtual void follow(std::function<void(const AudioRouteDevice &)> changed) = 0;
    // Without a server, tries to reach it now instead of after the pause
    // between tries: a sound is to play. Main thread.
    virtual void retryNow() { }
};

// What plays through the audio device. It lives in a library of its own, with
// the multimedia stack behind it, loaded the first time a sound is to play:
// the program starts without them. Without that library every sound stays
// silent.
class AudioOutputs
{
public:
    virtual ~AudioOutputs() = default;

    // The library's outputs, loaded on the first call from any thread; none
    // when it cannot be loaded.
    static AudioOutputs *shared();

    virtual std::unique_ptr<ShortSoundPlayer> makeShortSoundPlayer(ShortSoundPlayer::Failure failure) = 0;
    // The stream reads `stream`, which must outlive it.
    virtual std::unique_ptr<MixSink> makeMixSink(MixStream &stream, int sampleRate) = 0;
    virtual std::unique_ptr<OutputDeviceSource> makeOutputDeviceSource() = 0;
};

} // namespace Tavelune

// The library's one exported function: its outputs, made on the first call.
extern "C" Tavelune::AudioOutputs *taveluneAudioOutputs();
