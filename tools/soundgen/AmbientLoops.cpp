/*
 * Synthesises 24-second stereo loops from filtered noise, sines and short decaying sounds, and
 * writes each as a WAV file. A table pairs file names with render functions, which add their
 * layers to a silent buffer, mostly through addBed for continuous sound and addEvent for short
 * ones; normalize then sets the level before writing. Since layers only add up, their gains count
 * relative to one another within a loop. The noise sources have constant seeds and are shared by
 * successive sounds, so one more draw changes what follows it.
 */
#include "AmbientLoops.h"

#include "Dsp.h"

#include <cstdio>
#include <array>
#include <functional>

namespace soundgen {

namespace {

// Swell periods, clock beats, cricket chirps and rail joints below fit into 24 s a whole number of
// times (24 / 1.2 = 20 joints), so another length can break their rhythm at the seam.
constexpr double loopSeconds = 24.0;
constexpr size_t loopFrames = size_t(loopSeconds * sampleRate);
constexpr size_t crossfadeFrames = size_t(sampleRate); // 1 s

struct Stereo
{
    Samples left = Samples(loopFrames, 0.0);
    Samples right = Samples(loopFrames, 0.0);
};

// One frame of a continuous sound: returns left and right.
using BedFrame = std::function<void(double t, double &left, double &right)>;

// Adds a continuous sound: rendered one crossfade longer than the loop, its
// extra second is blended (at equal power) into the first, so the end runs
// into the start without a step.
void addBed(Stereo &loop, double gain, const BedFrame &frame)
{
    Samples l(loopFrames + crossfadeFrames);
    Samples r(loopFrames + crossfadeFrames);
    // Called once per sample in time order, because the noise and filters inside a frame function
    // carry state from one call to the next.
    for (size_t i = 0; i < l.size(); ++i)
        frame(double(i) / sampleRate, l[i], r[i]);
    for (size_t i = 0; i < loopFrames; ++i) {
        double vl = l[i];
        double vr = r[i];
        if (i < crossfadeFrames) {
            // The squares of sine and cosine add to 1, which keeps the power of two unrelated
            // stretches steady; halfway both weigh 0.707. At i = 0 the result is almost wholly
            // l[loopFrames], the sample that follows the last one of the loop, so the wrap is
            // continuous.
            const double x = (double(i) + 0.5) / double(crossfadeFrames) * std::numbers::pi / 2;
            vl = l[i] * std::sin(x) + l[loopFrames + i] * std::cos(x);
            vr = r[i] * std::sin(x) + r[loopFrames + i] * std::cos(x);
        }
        loop.left[i] += gain * vl;
        loop.right[i] += gain * vr;
    }
}

// Adds a short sound at `startSec`, wrapping round the end of the loop.
// `pan` is -1 (left) to 1 (right).
void addEvent(Stereo &loop, double startSec, const Samples &event, double gain, double pan)
{
    // Equal-power panning scaled so that the centre is unchanged: pan 0 gives a factor of 1 on
    // both sides, pan 1 gives 0 on the left and 1.414 on the right.
    const double angle = (pan + 1) * std::numbers::pi / 4;
    const double gl = gain * std::cos(angle) * std::numbers::sqrt2;
    const double gr = gain * std::sin(angle) * std::numbers::sqrt2;
    // The second fmod brings a negative start into the loop: -0.4 s, which the first surf wave can
    // ask for, becomes 23.6 s.
    const auto start = size_t(std::fmod(std::fmod(startSec, loopSeconds) + loopSeconds, loopSeconds) * sampleRate);
    for (size_t i = 0; i < event.size(); ++i) {
        const size_t at = (start + i) % loopFrames;
        loop.left[at] += gl * event[i];
        loop.right[at] += gr * event[i];
    }
}

// A sound of `seconds` given sample by sample (t in seconds from its start).
Samples shaped(double seconds, const std::function<double(double t)> &sample)
{
    Samples out(size_t(seconds * sampleRate));
    // Samples are made strictly in order, so the function passed in may keep a phase or a filter
    // between calls.
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = sample(double(i) / sampleRate);
    return out;
}

double attackDecay(double t, double attack, double decay)
{
    // The decay already runs during the attack, so the peak stays below 1: an attack of 0.35 and a
    // decay of 1.8 reach about 0.82.
    return std::min(1.0, t / attack) * std::exp(-t / decay);
}

// A knock: noise through a resonance, 0.5 ms attack.
Samples knock(Noise &noise, double centreHz, double q, double decay)
{
    BandPass resonance(centreHz, q);
    // After seven decay times the envelope is down to about 0.0009, so the cut leaves hardly a
    // step. One noise value is drawn per sample, so a longer decay also shifts the caller's later
    // draws.
    return shaped(decay * 7, [&](double t) { return resonance.next(noise.next()) * attackDecay(t, 0.0005, decay); });
}

// A falling or rising whistle with a smooth envelope.
Samples chirp(double fromHz, double toHz, double seconds, double vibratoHz = 0, double vibratoDepth = 0)
{
    double phase = 0;
    return shaped(seconds, [=](double t) mutable {
        const double x = t / seconds;
        const double f = fromHz + (toHz - fromHz) * x + vibratoDepth * std::sin(twoPi * vibratoHz * t);
        // The phase is summed up because the frequency moves; a sine of f * t would glide twice as
        // far as asked.
        phase += f / sampleRate;
        return std::sin(twoPi * phase) * std::sin(std::numbers::pi * x);
    });
}

// A bubble: a sine whose pitch rises as it dies away.
Samples bubble(double hz, double decay)
{
    double phase = 0;
    return shaped(decay * 6, [=](double t) mutable {
        // The pitch climbs to 3.5 times its start over the length of the sound: 400 Hz ends near
        // 1400 Hz.
        phase += hz * (1 + 2.5 * t / (decay * 6)) / sampleRate;
        return std::sin(twoPi * phase) * attackDecay(t, 0.001, decay);
    });
}

// A struck tube: decaying partials.
Samples strike(double hz, double length)
{
    struct Partial
    {
        double ratio, amplitude, decay;
    };
    // Higher partials start weaker and die sooner, so the tone begins bright and settles on its
    // fundamental. The top one lies at 8.93 times the note, 15,717 Hz for a note of 1760, and has
    // to stay under half the sample rate.
    const Partial partials[] { { 1.0, 1.0, 2.6 }, { 2.76, 0.35, 1.0 }, { 5.40, 0.15, 0.45 }, { 8.93, 0.06, 0.2 } };
    return shaped(length, [&](double t) {
        double v = 0;
        for (const Partial &p : partials)
            v += p.amplitude * std::exp(-t / p.decay) * std::sin(twoPi * hz * p.ratio * t);
        return v * std::min(1.0, t / 0.002);
    });
}

// A slow swell between `low` and 1, whole periods in the loop.
double swell(double t, double periodSec, double low, double phase = 0)
{
    // The phase is a fraction of the period. With a low of 0.3 and a period of 12 s the value is
    // 0.3 at 0 s, 0.65 at 3 s and 1 at 6 s.
    return low + (1 - low) * 0.5 * (1 - std::cos(twoPi * (t / periodSec + phase)));
}

// Filtered stereo noise of independent channels.
BedFrame noiseBed(std::uint32_t seed, std::function<double(Noise &, size_t channel, double t)> source)
{
    // The second seed is derived from the first, 101 giving 710, so the two sides do not play the
    // same noise.
    return [noise = std::array { Noise(seed), Noise(seed * 7 + 3) }, source](
               double t, double &l, double &r) mutable {
        l = source(noise[0], 0, t);
        r = source(noise[1], 1, t);
    };
}

// Each channel needs its own copy, since a filter remembers past samples and a shared one would
// mix left into right.
template <class Filter> std::array<Filter, 2> pair(const Filter &filter)
{
    return { filter, filter };
}

// --- the loops

void rainBed(Stereo &loop, std::uint32_t seed, double gain)
{
    // Both filters are low-pass; subtracting the 500 Hz one from its own input removes the lows
    // and leaves a band up to about 7 kHz.
    addBed(loop, gain, noiseBed(seed, [hp = pair(LowPass(500)), lp = pair(LowPass(7000))](Noise &n, size_t c, double t) mutable {
        const double x = lp[c].next(n.next());
        return (x - hp[c].next(x)) * swell(t, 12, 0.8, 0.3 * double(c));
    }));
    Noise drops(seed + 11);
    for (int i = 0; i < int(loopSeconds * 45); ++i) {
        const double at = drops.between(0, loopSeconds);
        const Samples drop = knock(drops, drops.between(1800, 5200), 12, drops.between(0.002, 0.006));
        // Squaring turns a draw of 0.5 into 0.25, so faint drops outnumber loud ones.
        addEvent(loop, at, drop, 0.5 * std::pow(drops.unit(), 2), drops.between(-0.9, 0.9));
    }
}

void clockLoop(Stereo &loop)
{
    addBed(loop, 0.08, noiseBed(101, [room = pair(LowPass(400))](Noise &n, size_t c, double) mutable { return room[c].next(n.next()); }));
    Noise noise(102);
    for (int second = 0; second < int(loopSeconds); ++second) {
        // The loop has an even number of seconds, so high and low clicks still alternate across
        // the seam.
        const bool tick = second % 2 == 0;
        Samples click = knock(noise, tick ? 3200 : 2100, 9, tick ? 0.004 : 0.006);
        const Samples body = knock(noise, 650, 4, 0.010);
        // The click lasts 28 or 42 ms and the body 70 ms, so the mix stops with the click and
        // drops the rest of the body.
        for (size_t i = 0; i < click.size() && i < body.size(); ++i)
            click[i] += 0.6 * body[i];
        addEvent(loop, 0.25 + second, click, noise.between(0.9, 1.0), tick ? -0.15 : 0.15);
    }
}

void fireLoop(Stereo &loop)
{
    addBed(loop, 0.9, noiseBed(201, [roar = pair(LowPass(250))](Noise &n, size_t c, double t) mutable {
        return roar[c].next(n.next()) * swell(t, 8, 0.6, 0.25 * double(c));
    }));
    Noise noise(202);
    for (int i = 0; i < int(loopSeconds * 9); ++i) {
        const double at = noise.between(0, loopSeconds);
        // About a quarter of the crackles become bursts of 3 to 7 snaps, which share one pan and
        // so come from one spot.
        const int burst = noise.unit() < 0.25 ? int(noise.between(3, 8)) : 1;
        const double pan = noise.between(-0.7, 0.7);
        for (int k = 0; k < burst; ++k) {
            const Samples crackle = knock(noise, noise.between(2500, 7000), 2, noise.between(0.0004, 0.0015));
            // Each snap is placed at k times a freshly drawn gap, so the first falls exactly on
            // the start and the last at most 0.12 s later.
            addEvent(loop, at + k * noise.between(0.004, 0.02), crackle, std::pow(noise.unit(), 3) * 1.2, pan);
        }
    }
    for (int i = 0; i < int(loopSeconds * 0.6); ++i)
        addEvent(loop, noise.between(0, loopSeconds), knock(noise, 800, 3, 0.008), 0.5, noise.between(-0.5, 0.5));
}

void surfLoop(Stereo &loop)
{
    addBed(loop, 0.25, noiseBed(301, [body = pair(LowPass(600))](Noise &n, size_t c, double) mutable { return body[c].next(n.next()); }));
    Noise noise(302);
    for (int wave = 0; wave < 4; ++wave) {
        LowPass tone(300);
        const double rise = noise.between(2.0, 2.8);
        const double length = 7.5;
        const Samples water = shaped(length, [&](double t) {
            const double envelope = t < rise ? std::pow(t / rise, 2) : std::exp(-(t - rise) / 1.6);
            // The envelope also opens the filter, from 300 Hz in silence to 2800 Hz at the crest,
            // so the water gets brighter as it gets louder.
            tone.setCutoff(300 + 2500 * envelope);
            return tone.next(noise.next()) * envelope;
        });
        // Waves start about 6 s apart and last 7.5 s, so each overlaps the next and the last runs
        // over into the start of the loop.
        addEvent(loop, wave * 6.0 + noise.between(-0.4, 0.4), water, noise.between(1.6, 2.2), noise.between(-0.4, 0.4));
    }
}

void windBed(Stereo &loop, std::uint32_t seed, double gain)
{
    addBed(loop, gain, noiseBed(seed, [band = pair(BandPass(520, 0.7))](Noise &n, size_t c, double t) mutable {
        // The two swells together repeat only after 24 s, which makes the gusts uneven; where both
        // are lowest the level is 0.3 * 0.6 = 0.18.
        return band[c].next(n.next()) * swell(t, 12, 0.3, 0.2 * double(c)) * swell(t, 8, 0.6);
    }));
}

void birdCalls(Stereo &loop, Noise &noise, int phrases, double gain)
{
    for (int i = 0; i < phrases; ++i) {
        const double at = noise.between(0, loopSeconds);
        const double pan = noise.between(-0.8, 0.8);
        const double base = noise.between(2800, 4600);
        // Truncation gives 0, 1 or 2, and the default branch takes the 2.
        switch (int(noise.between(0, 3))) {
        case 0: // a run of falling chirps
            for (int k = 0, n = int(noise.between(3, 7)); k < n; ++k)
                addEvent(loop, at + k * 0.16, chirp(base * 1.3, base * 0.8, 0.08, 40, 120), gain, pan);
            break;
        case 1: // a two-note whistle
            addEvent(loop, at, chirp(base * 0.7, base * 0.75, 0.22), gain, pan);
            addEvent(loop, at + 0.28, chirp(base * 0.9, base * 0.88, 0.25), gain, pan);
            break;
        default: // a trill
            addEvent(loop, at, chirp(base, base * 1.05, 0.6, 22, base * 0.08), gain * 0.8, pan);
            break;
        }
    }
}

void dayLoop(Stereo &loop)
{
    windBed(loop, 401, 0.25);
    Noise noise(402);
    birdCalls(loop, noise, 18, 0.35);
}

void nightLoop(Stereo &loop)
{
    addBed(loop, 0.05, noiseBed(501, [air = pair(LowPass(300))](Noise &n, size_t c, double) mutable { return air[c].next(n.next()); }));
    struct Cricket
    {
        double hz, chirpPeriod, pan, gain;
        int pulses;
    };
    const Cricket crickets[] { { 4600, 0.4, -0.5, 0.5, 3 }, { 4300, 0.6, 0.6, 0.4, 4 }, { 4850, 0.8, 0.1, 0.25, 5 } };
    for (const Cricket &c : crickets) {
        const Samples pulse = shaped(0.016, [&](double t) {
            return std::sin(twoPi * c.hz * t) * std::pow(std::sin(std::numbers::pi * t / 0.016), 2);
        });
        // The start depends on the pan, 0.15, 0.26 and 0.21 s here, so the crickets do not begin
        // together. Their periods fit 60, 40 and 30 times into the loop.
        for (double at = 0.1 * c.pan + 0.2; at < loopSeconds; at += c.chirpPeriod) {
            for (int k = 0; k < c.pulses; ++k)
                addEvent(loop, at + k * 0.03, pulse, c.gain, c.pan);
        }
    }
}

void brookLoop(Stereo &loop)
{
    addBed(loop, 0.5, noiseBed(601, [flow = pair(BandPass(1000, 0.6))](Noise &n, size_t c, double t) mutable {
        return flow[c].next(n.next()) * swell(t, 4, 0.7, 0.5 * double(c));
    }));
    Noise noise(602);
    for (int i = 0; i < int(loopSeconds * 30); ++i) {
        // The length of a bubble follows from its decay, from 36 to 120 ms.
        const Samples b = bubble(noise.between(400, 1500), noise.between(0.006, 0.02));
        addEvent(loop, noise.between(0, loopSeconds), b, 0.25 * noise.unit(), noise.between(-0.8, 0.8));
    }
}

void spaceLoop(Stereo &loop)
{
    // Every partial and every swell has a whole number of cycles in the loop.
    struct Drone
    {
        double hz, level, swellPeriod, pan;
    };
    // These are written straight into the loop without a crossfade, so each frequency must be a
    // multiple of 1/24 Hz: 55.25 Hz makes 1326 cycles. Close pairs beat slowly, 55 against 55.25
    // once in 4 s.
    const Drone drones[] { { 55.0, 1.0, 24, -0.2 }, { 55.25, 0.8, 12, 0.3 }, { 82.5, 0.5, 8, -0.5 },
        { 110.0, 0.45, 24, 0.5 }, { 110.5, 0.3, 6, -0.1 }, { 165.0, 0.2, 12, 0.2 }, { 220.0, 0.08, 8, 0 } };
    for (size_t i = 0; i < loopFrames; ++i) {
        const double t = double(i) / sampleRate;
        for (const Drone &d : drones) {
            const double v = d.level * swell(t, d.swellPeriod, 0.3) * std::sin(twoPi * d.hz * t);
            // The pan is linear here: -0.5 weighs the left by 1.5 and the right by 0.5.
            loop.left[i] += 0.3 * v * (1 - d.pan);
            loop.right[i] += 0.3 * v * (1 + d.pan);
        }
    }
    addBed(loop, 6.0, noiseBed(701, [first = pair(LowPass(90)), second = pair(LowPass(90))](
                               Noise &n, size_t c, double) mutable { return second[c].next(first[c].next(n.next())); }));
}

void trainLoop(Stereo &loop)
{
    addBed(loop, 1.2, noiseBed(801, [rumble = pair(LowPass(180))](Noise &n, size_t c, double t) mutable {
        return rumble[c].next(n.next()) * swell(t, 6, 0.8, 0.5 * double(c));
    }));
    Noise noise(802);
    for (int joint = 0; joint < int(loopSeconds / 1.2); ++joint) {
        for (int wheel = 0; wheel < 2; ++wheel) {
            Samples clack = knock(noise, 1300, 5, 0.018);
            const Samples ring = knock(noise, 2700, 30, 0.035);
            const Samples thump = knock(noise, 280, 3, 0.025);
            // The clack is the shortest of the three, 126 ms against 245 and 175, which keeps the
            // other two indexes in range. Its decay must not exceed that of the thump or the ring.
            for (size_t i = 0; i < clack.size(); ++i)
                clack[i] += 0.3 * ring[i] + 0.9 * thump[i];
            addEvent(loop, 0.3 + joint * 1.2 + wheel * 0.14, clack, wheel ? 0.75 : 1.0, 0.1);
        }
    }
}

void farmLoop(Stereo &loop)
{
    windBed(loop, 901, 0.9);
    Noise noise(902);
    birdCalls(loop, noise, 9, 0.28);
    for (int i = 0; i < 3; ++i) { // a distant two-tone call
        const double at = 2 + i * 8 + noise.between(0, 2);
        addEvent(loop, at, chirp(720, 700, 0.25), 0.2, -0.4);
        // The second note starts 0.35 s after the first, which lasts 0.25 s, leaving a gap of 0.1
        // s.
        addEvent(loop, at + 0.35, chirp(580, 560, 0.35), 0.2, -0.4);
    }
}

void chimesLoop(Stereo &loop)
{
    windBed(loop, 1001, 0.12);
    const double notes[] { 1046.5, 1174.7, 1318.5, 1568.0, 1760.0 };
    const double pans[] { -0.6, -0.3, 0, 0.3, 0.6 };
    Noise noise(1002);
    for (int gust = 0; gust < 12; ++gust) {
        const double at = gust * 2.0 + noise.between(0, 0.8);
        for (int k = 0, n = int(noise.between(1, 4)); k < n; ++k) {
            const int note = int(noise.between(0, 5));
            // The note also picks the pan, so each tube keeps its place, from the lowest on the
            // left to the highest on the right.
            addEvent(loop, at + noise.between(0, 0.6), strike(notes[note], 6.0), noise.between(0.25, 0.5), pans[note]);
        }
    }
}

void thunderLoop(Stereo &loop)
{
    rainBed(loop, 1101, 0.5);
    Noise noise(1102);
    // The claps lie 11.5 s apart, and 12.5 s across the seam.
    for (const double at : { 3.0, 14.5 }) {
        LowPass low1(140), low2(140);
        LowPass flicker(3);
        const double length = 7.0;
        const Samples rumble = shaped(length, [&](double t) {
            // Noise filtered at 3 Hz wanders slowly; its absolute value on top of 0.6 makes the
            // rumble roll unevenly without dropping below 0.6 of its envelope.
            const double wobble = 0.6 + 2.5 * std::abs(flicker.next(noise.next()));
            return low2.next(low1.next(noise.next())) * attackDecay(t, 0.35, 1.8) * wobble;
        });
        const Samples crack = knock(noise, 3000, 0.5, 0.03);
        addEvent(loop, at, rumble, 35.0, noise.between(-0.3, 0.3));
        addEvent(loop, at, crack, 0.6, 0.0);
    }
}

// Brings the loop to the common loudness (RMS -22 dBFS), unless its peak would
// then pass -1 dBFS, in which case the peak sets the level.
void normalize(Stereo &loop)
{
    double sum = 0;
    double peak = 0;
    for (const Samples *channel : { &loop.left, &loop.right }) {
        for (double v : *channel) {
            sum += v * v;
            peak = std::max(peak, std::abs(v));
        }
    }
    const double rms = std::sqrt(sum / double(2 * loopFrames));
    // The target is an RMS of about 0.079. With an RMS of 0.2 and a peak of 1.5 the loudness asks
    // for 0.397 and the peak allows 0.587, so 0.397 is used; a peak of 3 would limit it to 0.293.
    // The loop must not be silent, as both measures are divisors.
    const double scale = std::min(std::pow(10.0, -22.0 / 20) / rms, 0.88 / peak);
    for (Samples *channel : { &loop.left, &loop.right }) {
        for (double &v : *channel)
            v *= scale;
    }
}

} // namespace

bool renderAmbientLoops(const std::string &dir)
{
    struct Loop
    {
        const char *name;
        // A plain function pointer, so a lambda in the table cannot capture anything.
        void (*render)(Stereo &);
    };
    const Loop loops[] {
        { "0_sound_clock", clockLoop },
        { "2_sound_rain_1", [](Stereo &s) { rainBed(s, 1201, 1.0); } },
        { "3_sound_fire_1", fireLoop },
        { "4_sound_water_1", surfLoop },
        { "6_sound_day_1", dayLoop },
        { "7_sound_night_1", nightLoop },
        { "8_sound_river_1", brookLoop },
        { "9_sound_space_1", spaceLoop },
        { "11_sound_train_1", trainLoop },
        { "12_sound_farm_1", farmLoop },
        { "13_sound_chimes_1", chimesLoop },
        { "1_sound_thunder_1", thunderLoop },
    };
    for (const Loop &loop : loops) {
        Stereo sound;
        loop.render(sound);
        normalize(sound);
        const std::string path = dir + "/" + loop.name + ".wav";
        // The first file that cannot be written ends the run; those written before it stay in
        // place.
        if (!writeWav(path, { &sound.left, &sound.right })) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

} // namespace soundgen
