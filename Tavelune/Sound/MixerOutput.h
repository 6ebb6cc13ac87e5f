#pragma once

#include "Tavelune/Sound/AmbientMixer.h"

#include <QAudio>
#include <QObject>
#include <QThread>

#include <atomic>

class QAudioSink;

namespace Tavelune {

class MixDevice;

// The audio sink the mixer plays through, on a thread of its own: 44100 Hz
// stereo float samples, 16-bit when the device refuses float, pulled from a
// MixDevice. With no output device it stays closed and the mix is silent. A
// sink that fails while a source plays is made anew. Its operations may be
// called from any thread but its own; they run there in order.
class MixerOutput final : public QObject
{
    Q_OBJECT
public:
    explicit MixerOutput(AmbientMixer &mixer);
    ~MixerOutput() override;

    // Opens the sink when it is closed, resumes it when suspended.
    void resume();
    void suspend();
    // Closes the sink and opens it on the current default device.
    void rebuild();

    AmbientMixer::OutputStatus status() const;

private:
    void open();
    void close();
    void pauseSink();
    void stateChanged(QAudio::State state);
    void post(void (MixerOutput::*work)());

    AmbientMixer &m_mixer;
    QThread m_thread;
    QAudioSink *m_sink = nullptr; // output thread
    MixDevice *m_device = nullptr; // output thread
    std::atomic<bool> m_open { false };
    std::atomic<bool> m_int16Samples { false };
    std::atomic<qint64> m_renderedFrames { 0 };
    std::atomic<int> m_underruns { 0 };
};

} // namespace Tavelune
