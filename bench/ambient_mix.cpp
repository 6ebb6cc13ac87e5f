// The ambient mix as the audio output pulls it: four synthesized voices and four
// loops playing at once, rendered into sink-sized buffers of float and of 16-bit
// samples. Reports the CPU time per second of audio (the goal: at most 10 ms,
// 1 % of one core) and the heap allocations made inside the render calls, counted
// by replacing operator new and the malloc family with counters that count only
// while the rendering thread is inside a render call (the goal: none).

#include "Tavelune/Sound/AmbientMixer.h"
#include "Tavelune/Sound/LoopTrack.h"
#include "Tavelune/Sound/MurmelSynth.h"

#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <new>

extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void __libc_free(void *);
}

namespace {

thread_local bool t_counting = false;
std::atomic<long long> g_allocations { 0 };

void noteAllocation()
{
    if (t_counting)
        g_allocations.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

extern "C" void *malloc(size_t size)
{
    noteAllocation();
    return __libc_malloc(size);
}

extern "C" void *calloc(size_t count, size_t size)
{
    noteAllocation();
    return __libc_calloc(count, size);
}

extern "C" void *realloc(void *p, size_t size)
{
    noteAllocation();
    return __libc_realloc(p, size);
}

extern "C" void free(void *p)
{
    __libc_free(p);
}

void *operator new(std::size_t size)
{
    noteAllocation();
    if (void *p = __libc_malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void *operator new[](std::size_t size)
{
    return operator new(size);
}

void operator delete(void *p) noexcept
{
    __libc_free(p);
}

void operator delete[](void *p) noexcept
{
    __libc_free(p);
}

void operator delete(void *p, std::size_t) noexcept
{
    __libc_free(p);
}

void operator delete[](void *p, std::size_t) noexcept
{
    __libc_free(p);
}

namespace {

using namespace Tavelune;

double threadCpuSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// 24 s of stereo noise, as long as a real loop.
std::vector<qint16> noiseLoop(std::uint32_t seed)
{
    std::vector<qint16> samples(size_t(2 * 24 * AmbientMixer::sampleRate));
    for (qint16 &s : samples) {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        s = qint16(seed >> 20);
    }
    return samples;
}

// A mixer with the eight sounds playing at half volume.
struct Mix
{
    AmbientMixer mixer { AmbientMixer::Output::none };
    MurmelSynth synth { mixer };

    Mix()
    {
        for (const Murmel murmel : { Murmel::whiteNoise, Murmel::pinkNoise, Murmel::brownNoise, Murmel::binaural })
            start(*synth.voice(murmel));
        for (std::uint32_t seed = 1; seed <= 4; ++seed) {
            auto loop = std::make_shared<LoopTrack>(noiseLoop(seed * 2654435761u), mixer);
            mixer.attach(loop);
            start(*loop);
        }
    }
    static void start(MurmelTrack &track)
    {
        track.play();
        track.setVolume(0.5f);
    }
};

template <class Sample> void renderMix(benchmark::State &state)
{
    QStandardPaths::setTestModeEnabled(true);
    Mix mix;
    const auto frames = int(state.range(0));
    std::vector<Sample> buffer(size_t(2 * frames));
    double cpu = 0;
    g_allocations = 0;
    for (auto _ : state) {
        const double before = threadCpuSeconds();
        t_counting = true;
        mix.mixer.render(buffer.data(), frames);
        t_counting = false;
        cpu += threadCpuSeconds() - before;
        benchmark::DoNotOptimize(buffer.data());
    }
    const double audioSeconds = double(state.iterations()) * frames / AmbientMixer::sampleRate;
    state.counters["cpu_ms_per_audio_s"] = cpu / audioSeconds * 1000.0;
    state.counters["allocations"] = double(g_allocations.load());
}

void BM_MixFloat(benchmark::State &state)
{
    renderMix<float>(state);
}

void BM_MixInt16(benchmark::State &state)
{
    renderMix<qint16>(state);
}

} // namespace

BENCHMARK(BM_MixFloat)->Arg(512)->Arg(2048)->Arg(8192);
BENCHMARK(BM_MixInt16)->Arg(2048);

BENCHMARK_MAIN();
