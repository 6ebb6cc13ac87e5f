#pragma once

#include "Tavelune/Sound/AudioOutputs.h"

#include <QAudio>
#include <QObject>
#include <QThread>

#include <atomic>
#include <chrono>
#include <optional>

class QAudioSink;

namespace Tavelune {

class MixDevice;
class MixStream;

// The audio sink the mix plays through, on a thread of its own: stereo float
// samples, 16-bit when the device refuses float, pulled from a MixDevice. A
// sink that fails while a source plays is made anew; one that could not be
// opened is tried again by a later resume.
class MixerOutput final : public QObject, public MixSink
{
    Q_OBJECT
public:
    MixerOutput(MixStream &stream, int sampleRate);
    ~MixerOutput() override;

    void resume() override;
    void suspend() override;
    void rebuild() override;
    Status status() const override;

private:
    void open();
    void close();
    void pauseSink();
    void stateChanged(QAudio::State state);
    void post(void (MixerOutput::*work)());

    static constexpr std::chrono::seconds retryInterval { 1 };

    MixStream &m_stream;
    const int m_sampleRate;
    QThread m_thread;
    QAudioSink *m_sink = nullptr; // output thread
    MixDevice *m_device = nullptr; // output thread
    std::atomic<bool> m_open { false };
    std::atomic<bool> m_int16Samples { false };
    std::atomic<qint64> m_renderedFrames { 0 };
    std::atomic<int> m_underruns { 0 };
    std::atomic<int> m_openAttempts { 0 };
    std::optional<std::chrono::steady_clock::time_point> m_lastAttempt; // output thread
    bool m_toldNoServer = false; // output thread
};

} // namespace Tavelune
