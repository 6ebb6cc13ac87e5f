/*
 * Sums the attached sources in blocks into a stereo scratch buffer and hands it out as float or
 * 16-bit samples. Attaching fills the slots from the front and publishes each pointer with a
 * release store, which the render loop matches with an acquire load. The running flag is kept
 * apart from the output, so it can be set while no output is open.
 */
#include "Tavelune/Sound/AmbientMixer.h"

#include <QCoreApplication>

#include <algorithm>

namespace Tavelune {

namespace {

void shutDownSharedMixer()
{
    AmbientMixer::shared().shutdown();
}

} // namespace

AmbientMixer &AmbientMixer::shared()
{
    // Never deleted, so no static destructor runs for it; the post routine closes the output
    // instead.
    static AmbientMixer *mixer = [] {
        auto *made = new AmbientMixer;
        qAddPostRoutine(shutDownSharedMixer);
        return made;
    }();
    return *mixer;
}

AmbientMixer::AmbientMixer(Output output)
    : m_outputKind(output)
{ }

AmbientMixer::~AmbientMixer()
{
    shutdown();
}

bool AmbientMixer::attach(std::shared_ptr<MixSource> source)
{
    std::lock_guard guard(m_attachLock);
    if (m_owned.size() >= size_t(slotCount))
        return false;
    m_slots[m_owned.size()].store(source.get(), std::memory_order_release);
    m_owned.push_back(std::move(source));
    return true;
}

void AmbientMixer::renderBlock(int frames) noexcept
{
    // Callers keep `frames` at or below blockFrames, the size of the scratch buffers.
    std::fill_n(m_mix.begin(), 2 * frames, 0.0f);
    for (const std::atomic<MixSource *> &slot : m_slots) {
        MixSource *source = slot.load(std::memory_order_acquire);
        // Slots fill in order and are never cleared, so the first null ends the table.
        if (!source)
            break;
        // A true result means the source's buffers are not added to this block.
        if (source->render(m_left.data(), m_right.data(), frames))
            continue;
        for (int i = 0; i < frames; ++i) {
            m_mix[size_t(2 * i)] += m_left[size_t(i)];
            m_mix[size_t(2 * i + 1)] += m_right[size_t(i)];
        }
    }
}

void AmbientMixer::render(float *interleaved, int frames) noexcept
{
    // A request for 1200 frames is rendered as 512, 512 and 176.
    while (frames > 0) {
        const int n = std::min(frames, blockFrames);
        renderBlock(n);
        interleaved = std::copy_n(m_mix.begin(), 2 * n, interleaved);
        frames -= n;
    }
}

void AmbientMixer::render(qint16 *interleaved, int frames) noexcept
{
    while (frames > 0) {
        const int n = std::min(frames, blockFrames);
        renderBlock(n);
        // Clamping comes first because a sum of several sources can pass 1.0: 1.5 becomes 32767
        // instead of overflowing the 16-bit range.
        for (int i = 0; i < 2 * n; ++i)
            *interleaved++ = qint16(std::clamp(m_mix[size_t(i)], -1.0f, 1.0f) * 32767.0f);
        frames -= n;
    }
}

void AmbientMixer::start()
{
    // Set before the output is looked for, so a start without one still counts as running, and a
    // later start tries again.
    m_running.store(true, std::memory_order_relaxed);
    if (m_outputKind == Output::none)
        return;
    if (!m_output) {
        AudioOutputs *outputs = AudioOutputs::shared();
        if (!outputs)
            return;
        m_output = outputs->makeMixSink(*this, sampleRate);
    }
    m_output->resume();
}

void AmbientMixer::pause()
{
    m_running.store(false, std::memory_order_relaxed);
    if (m_output)
        m_output->suspend();
}

void AmbientMixer::pauseIfIdle()
{
    if (isRunning() && !anyPlaying())
        pause();
}

void AmbientMixer::rebuildOutput()
{
    if (m_output && isRunning())
        m_output->rebuild();
}

bool AmbientMixer::anyPlaying() const
{
    std::lock_guard guard(m_attachLock);
    return std::ranges::any_of(m_owned, [](const auto &source) { return source->isPlaying(); });
}

AmbientMixer::OutputStatus AmbientMixer::outputStatus() const
{
    return m_output ? m_output->status() : OutputStatus {};
}

void AmbientMixer::shutdown()
{
    m_running.store(false, std::memory_order_relaxed);
    m_output.reset();
}

} // namespace Tavelune
