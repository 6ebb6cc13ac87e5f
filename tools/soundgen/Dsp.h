/*
 * Signals are doubles with full scale at 1.0, made and filtered one sample at a time and turned
 * into integers only in writeWav. The noise and filter objects carry state from one next() call to
 * the following one, so independent signals need separate objects and the order of calls shapes
 * the result. Filter coefficients are worked out from sampleRate, the same rate the WAV header
 * states.
 */
#pragma once

// What the sound generator's renderers share: the sample rate, a deterministic
// noise source, small filters and the WAV writer.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace soundgen {

constexpr int sampleRate = 44100;
constexpr double twoPi = 2 * std::numbers::pi;

using Samples = std::vector<double>;

// A small deterministic noise source (xorshift).
class Noise
{
public:
    // Xorshift maps zero to zero, so a zero seed would stick at -1.0; it becomes 1 and gives the
    // same sequence as seed 1.
    explicit Noise(std::uint32_t seed)
        : m_state(seed ? seed : 1)
    {
    }
    // Uniform in [-1, 1).
    double next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return double(m_state) / 2147483648.0 - 1.0;
    }
    // Uniform in [0, 1).
    double unit() { return 0.5 * (next() + 1.0); }
    double between(double low, double high) { return low + (high - low) * unit(); }

private:
    std::uint32_t m_state;
};

// A one-pole low-pass filter.
class LowPass
{
public:
    explicit LowPass(double cutoffHz) { setCutoff(cutoffHz); }
    // The share of the gap to the input closed per sample: 1000 Hz gives 1 - exp(-0.1425), about
    // 0.133. m_y is kept, so the cutoff can change mid-signal.
    void setCutoff(double cutoffHz) { m_a = 1 - std::exp(-twoPi * cutoffHz / sampleRate); }
    double next(double x)
    {
        m_y += m_a * (x - m_y);
        return m_y;
    }

private:
    double m_a = 0;
    double m_y = 0;
};

// A two-pole band-pass filter (constant peak gain).
class BandPass
{
public:
    BandPass(double centreHz, double q)
    {
        const double w = twoPi * centreHz / sampleRate;
        const double alpha = std::sin(w) / (2 * q);
        const double a0 = 1 + alpha;
        m_b0 = alpha / a0;
        m_a1 = -2 * std::cos(w) / a0;
        m_a2 = (1 - alpha) / a0;
    }
    double next(double x)
    {
        // The middle input coefficient is zero and the last is -m_b0, hence the single product.
        const double y = m_b0 * (x - m_x2) - m_a1 * m_y1 - m_a2 * m_y2;
        m_x2 = m_x1;
        m_x1 = x;
        m_y2 = m_y1;
        m_y1 = y;
        return y;
    }

private:
    double m_b0 = 0, m_a1 = 0, m_a2 = 0;
    double m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
};

inline void put16(std::ofstream &f, std::uint16_t v)
{
    // Low byte first, as WAV requires, whatever the host's byte order.
    const char b[2] = { char(v & 0xff), char(v >> 8) };
    f.write(b, 2);
}

inline void put32(std::ofstream &f, std::uint32_t v)
{
    const char b[4] = { char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char(v >> 24) };
    f.write(b, 4);
}

// Writes 16-bit PCM; `channels` holds one sample list per channel, all alike long.
inline bool writeWav(const std::string &path, const std::vector<const Samples *> &channels)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f)
        return false;
    const auto count = std::uint16_t(channels.size());
    // Needs at least one channel; the first one's length bounds the indexing of the others.
    const size_t frames = channels.front()->size();
    const auto dataBytes = std::uint32_t(frames * count * 2);
    f.write("RIFF", 4);
    // 36 is "WAVE" (4) plus the format chunk (24) and the data chunk's header (8).
    put32(f, 36 + dataBytes);
    f.write("WAVEfmt ", 8);
    put32(f, 16);
    put16(f, 1); // PCM
    put16(f, count);
    put32(f, sampleRate);
    put32(f, std::uint32_t(sampleRate * count * 2));
    put16(f, std::uint16_t(count * 2));
    put16(f, 16);
    f.write("data", 4);
    put32(f, dataBytes);
    // Channels are interleaved frame by frame. Clamping before scaling prevents wrap-around: 1.2
    // is stored as 32767.
    for (size_t i = 0; i < frames; ++i) {
        for (const Samples *channel : channels)
            put16(f, std::uint16_t(std::int16_t(std::lround(std::clamp((*channel)[i], -1.0, 1.0) * 32767))));
    }
    return bool(f);
}

} // namespace soundgen
