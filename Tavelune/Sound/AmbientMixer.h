#pragma once

#include "Tavelune/Sound/AudioOutputs.h"
#include "Tavelune/Sound/MixSource.h"
#include "Tavelune/Sound/MixStream.h"

#include <QtGlobal>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace Tavelune {

// The one real-time mix of the ambient sounds: a fixed table of up to sixteen
// sources, summed into 44100 Hz stereo for the audio output. The render path
// reads the table through atomic pointers and takes no lock; sources are kept
// for the life of the mixer, so nothing the audio thread reads ever goes away.
// The output, from the audio library, opens on the first start() and stays
// silent when there is none.
class AmbientMixer final : public MixStream
{
public:
    static constexpr int sampleRate = 44100;
    static constexpr int slotCount = 16;
    static constexpr int blockFrames = 512;

    using OutputStatus = MixSink::Status;

    // `none` renders only when asked (benchmarks, tests): start and pause then
    // only set whether it is meant to run.
    enum class Output { device, none };

    // The program's mixer; its output is closed when the application object goes.
    static AmbientMixer &shared();

    explicit AmbientMixer(Output output = Output::device);
    ~AmbientMixer() override;
    AmbientMixer(const AmbientMixer &) = delete;
    AmbientMixer &operator=(const AmbientMixer &) = delete;

    // Adds a source to the table; false when all slots are taken.
    bool attach(std::shared_ptr<MixSource> source);

    // Renders the sum of the sources as interleaved stereo frames. Audio thread.
    void render(float *interleaved, int frames) noexcept override;
    void render(qint16 *interleaved, int frames) noexcept override;

    // Whether the output is meant to run (started and not paused).
    bool isRunning() const { return m_running.load(std::memory_order_relaxed); }
    // Opens the output on the first call, resumes it after a pause.
    void start();
    void pause();
    // Pauses when no source plays any more.
    void pauseIfIdle();
    // Reopens the output on the current default device (after a device change).
    void rebuildOutput();
    bool anyPlaying() const override;

    OutputStatus outputStatus() const;
    // Closes the output for good.
    void shutdown();

private:
    void renderBlock(int frames) noexcept;

    std::array<std::atomic<MixSource *>, slotCount> m_slots {};
    mutable std::mutex m_attachLock; // never taken on the render path
    std::vector<std::shared_ptr<MixSource>> m_owned;
    std::atomic<bool> m_running { false };
    const Output m_outputKind;
    std::unique_ptr<MixSink> m_output; // main thread
    // The render thread's scratch.
    std::array<float, blockFrames> m_left {};
    std::array<float, blockFrames> m_right {};
    std::array<float, 2 * blockFrames> m_mix {};
};

} // namespace Tavelune
