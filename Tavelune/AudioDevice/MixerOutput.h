#pragma once

#include "Tavelune/Sound/AudioOutputs.h"

#include <QAudio>
#include <QObject>
#include <QThread>

#include <atomic>

class QAudioSink;

namespace Tavelune {

class MixDevice;
class MixStream;

// The audio sink the mix plays through, on a thread of its own: stereo float
// samples, 16-bit when the device refuses float, pulled from a MixDevice. A
// sink that fails while a source plays is made anew.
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

    MixStream &m_stream;
    const int m_sampleRate;
    QThread m_thread;
    QAudioSink *m_sink = nullptr; // output thread
    MixDevice *m_device = nullptr; // output thread
    std::atomic<bool> m_open { false };
    std::atomic<bool> m_int16Samples { false };
    std::atomic<qint64> m_renderedFrames { 0 };
    std::atomic<int> m_underruns { 0 };
};

} // namespace Tavelune
