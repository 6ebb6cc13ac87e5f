// Renders the program's short sounds as 16-bit mono WAV files: three button
// clicks made of shaped noise bursts and five end-of-countdown chimes made of
// decaying partials; with --loops, the ambient loops instead (AmbientLoops.h).
// Deterministic: the same files come out on every build.
//
//     tavelune-soundgen <output folder>
//     tavelune-soundgen --loops <output folder>

#include "AmbientLoops.h"
#include "Dsp.h"

#include <cstdio>
#include <cstring>

namespace {

using namespace soundgen;

// A noise burst with a 1 ms attack and an exponential decay, coloured by a
// two-pole resonator around `centreHz`.
Samples click(double lengthSec, double decaySec, double centreHz, double resonance, std::uint32_t seed)
{
    Noise noise(seed);
    const int n = int(lengthSec * sampleRate);
    Samples out(static_cast<size_t>(n));
    const double w = 2 * std::numbers::pi * centreHz / sampleRate;
    const double r = resonance;
    const double a1 = 2 * r * std::cos(w);
    const double a2 = -r * r;
    double y1 = 0;
    double y2 = 0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / sampleRate;
        const double attack = std::min(1.0, t / 0.001);
        const double env = attack * std::exp(-t / decaySec);
        const double y = noise.next() * (1 - r) + a1 * y1 + a2 * y2;
        y2 = y1;
        y1 = y;
        out[size_t(i)] = y * env;
    }
    return out;
}

struct Partial
{
    double ratio;     // of the note's frequency
    double amplitude; // relative
    double decaySec;  // time to fall to 1/e
};

// Adds one struck note (a sum of exponentially decaying sine partials) at `startSec`.
void strike(Samples &out, double startSec, double frequency, const std::vector<Partial> &partials, double gain)
{
    const int start = int(startSec * sampleRate);
    for (size_t i = size_t(start); i < out.size(); ++i) {
        const double t = double(i - size_t(start)) / sampleRate;
        const double attack = std::min(1.0, t / 0.002);
        double v = 0;
        for (const Partial &p : partials)
            v += p.amplitude * std::exp(-t / p.decaySec) * std::sin(2 * std::numbers::pi * frequency * p.ratio * t);
        out[i] += gain * attack * v;
    }
}

Samples silence(double lengthSec)
{
    return Samples(size_t(lengthSec * sampleRate), 0.0);
}

// Scales to a common peak and fades the last 20 ms so no file ends in a step.
void finish(Samples &s, double peak)
{
    double max = 0;
    for (double v : s)
        max = std::max(max, std::abs(v));
    if (max > 0) {
        for (double &v : s)
            v *= peak / max;
    }
    const size_t fade = std::min(s.size(), size_t(0.02 * sampleRate));
    for (size_t i = 0; i < fade; ++i)
        s[s.size() - 1 - i] *= double(i) / double(fade);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--loops") == 0)
        return renderAmbientLoops(argv[2]) ? 0 : 1;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s [--loops] <output folder>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];

    struct Sound
    {
        const char *name;
        Samples samples;
        double peak;
    };
    std::vector<Sound> sounds;

    // Clicks: a mid "tock" (stop, time up), a short bright tick (pause), a fuller knock (start, restart).
    sounds.push_back({ "Click1", click(0.030, 0.006, 2200, 0.96, 0x1234567u), 0.7 });
    sounds.push_back({ "Click2", click(0.020, 0.003, 4200, 0.93, 0x2345678u), 0.6 });
    sounds.push_back({ "Click3", click(0.045, 0.010, 1200, 0.97, 0x3456789u), 0.7 });

    // Chimes.
    const std::vector<Partial> bell { { 1.0, 1.0, 1.2 }, { 2.76, 0.5, 0.6 }, { 5.40, 0.25, 0.3 }, { 8.93, 0.1, 0.15 } };
    const std::vector<Partial> soft { { 1.0, 1.0, 0.9 }, { 2.0, 0.35, 0.5 }, { 3.0, 0.15, 0.3 } };
    const std::vector<Partial> marimba { { 1.0, 1.0, 0.5 }, { 3.93, 0.3, 0.12 }, { 9.2, 0.1, 0.04 } };
    const std::vector<Partial> gong { { 1.0, 1.0, 1.8 }, { 1.48, 0.6, 1.4 }, { 2.03, 0.4, 1.0 }, { 2.74, 0.3, 0.7 } };
    const std::vector<Partial> glock { { 1.0, 1.0, 0.8 }, { 2.76, 0.4, 0.3 }, { 5.40, 0.2, 0.12 } };

    Samples s1 = silence(2.0);
    strike(s1, 0.0, 880.0, bell, 1.0); // one clear bell
    Samples s2 = silence(2.2);
    strike(s2, 0.0, 659.26, soft, 1.0); // ding-dong, E5 then C5
    strike(s2, 0.45, 523.25, soft, 1.0);
    Samples s3 = silence(1.8);
    strike(s3, 0.0, 523.25, marimba, 1.0); // rising C-E-G
    strike(s3, 0.16, 659.26, marimba, 1.0);
    strike(s3, 0.32, 783.99, marimba, 1.2);
    Samples s4 = silence(3.0);
    strike(s4, 0.0, 196.0, gong, 1.0); // low gong
    Samples s5 = silence(2.2);
    strike(s5, 0.0, 1567.98, glock, 0.8); // G6, G6, C7
    strike(s5, 0.22, 1567.98, glock, 0.8);
    strike(s5, 0.44, 2093.0, glock, 1.0);

    sounds.push_back({ "timeEnd1", std::move(s1), 0.8 });
    sounds.push_back({ "timeEnd2", std::move(s2), 0.8 });
    sounds.push_back({ "timeEnd3", std::move(s3), 0.8 });
    sounds.push_back({ "timeEnd4", std::move(s4), 0.8 });
    sounds.push_back({ "timeEnd5", std::move(s5), 0.8 });

    for (Sound &sound : sounds) {
        finish(sound.samples, sound.peak);
        const std::string path = dir + "/" + sound.name + ".wav";
        if (!writeWav(path, { &sound.samples })) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
