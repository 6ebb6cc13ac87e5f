/*
 * Measures the ambient loops as rendered WAV files: their length and level, the join between end
 * and start, and the traits that make each one recognisable. Samples are read once per name and
 * then go through small analysis helpers (spectrum, envelope, step to step differences) whose
 * results are compared with fixed bounds. Indexing wraps round the end wherever the join matters,
 * since the loops are heard as rings. The folder comes from one environment variable and the
 * generator program, run again to compare renders, from another.
 */
#include "Tavelune/Sound/LoopFile.h"
#include "Tavelune/Sound/Murmel+Catalog.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <map>
#include <numeric>

using namespace Tavelune;

namespace {

constexpr double rate = 44100.0;

QString loopDir()
{
    return qEnvironmentVariable("TAVELUNE_AMBIENT_DIR");
}

// Murmels without a resource name have no file and are left out, so the data rows and the render
// comparison cover the same list.
QStringList loopNames()
{
    QStringList names;
    for (const Murmel murmel : allMurmels) {
        if (const auto name = resourceName(murmel))
            names << *name;
    }
    return names;
}

// The loop as left, right and their mean.
struct Loop
{
    std::vector<double> left, right, mono;
};

// Read once per test run.
const Loop &readLoop(const QString &name)
{
    // References into a std::map stay valid when further loops are added, so callers may hold
    // theirs for the whole test.
    static std::map<QString, Loop> loops;
    if (const auto found = loops.find(name); found != loops.end())
        return found->second;
    // The entry is made before the file is read, so a failed read leaves an empty loop that later
    // calls return without trying again. The length check in format() and the emptiness check in
    // features() then fail.
    Loop &loop = loops[name];
    const auto samples = readLoopFile(QDir(loopDir()).filePath(name + ".wav"));
    if (!samples)
        return loop;
    for (auto *channel : { &loop.left, &loop.right, &loop.mono })
        channel->reserve(samples->size() / 2);
    // Samples are interleaved left, right. Dividing by 32768 maps -32768 to exactly -1.0 and 32767
    // to just under 1.0.
    for (size_t i = 0; i + 1 < samples->size(); i += 2) {
        loop.left.push_back((*samples)[i] / 32768.0);
        loop.right.push_back((*samples)[i + 1] / 32768.0);
        loop.mono.push_back(0.5 * (loop.left.back() + loop.right.back()));
    }
    return loop;
}

// In-place forward transform without scaling. The size must be a power of two, because both the
// reordering and the doubling of `len` rely on it.
void fft(std::vector<std::complex<double>> &a)
{
    const size_t n = a.size();
    // Puts the elements in bit-reversed order by counting `j` upwards from its top bit: for n = 8,
    // i = 1, 2, 3, 4 gives j = 4, 2, 6, 1. The test i < j swaps each pair once; without it the
    // second visit would undo the first.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    // Joins neighbouring transforms of half the length into one of `len`, with `wk` stepping round
    // the unit circle. `u` and `v` are copies because both results need both old values.
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2 * std::numbers::pi / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wk = 1;
            for (size_t k = 0; k < len / 2; ++k, wk *= w) {
                const auto u = a[i + k];
                const auto v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// The power spectrum of `n` samples from `start`, round the end of the loop.
std::vector<double> spectrum(const std::vector<double> &s, size_t start, size_t n)
{
    std::vector<std::complex<double>> a(n);
    // The Hann window is 0 at the first sample and 1 in the middle, which keeps the cut edges of
    // the stretch from spreading power over the bins. The modulo lets a stretch begin near the end
    // and run on at the start.
    for (size_t i = 0; i < n; ++i)
        a[i] = s[(start + i) % s.size()] * 0.5 * (1 - std::cos(2 * std::numbers::pi * double(i) / double(n)));
    fft(a);
    // Real input gives a mirrored upper half, so the first n / 2 bins are enough.
    std::vector<double> power(n / 2);
    for (size_t i = 0; i < n / 2; ++i)
        power[i] = std::norm(a[i]);
    return power;
}

// The power spectrum averaged over the loop, in bins of rate / 4096.
std::vector<double> averageSpectrum(const std::vector<double> &s)
{
    constexpr size_t n = 4096;
    std::vector<double> total(n / 2, 0.0);
    // Windows do not overlap, and a rest shorter than 4096 samples is dropped. The powers are only
    // summed; bandShare() divides by the total, so the number of windows cancels out.
    for (size_t start = 0; start + n <= s.size(); start += n) {
        const std::vector<double> p = spectrum(s, start, n);
        for (size_t i = 0; i < p.size(); ++i)
            total[i] += p[i];
    }
    return total;
}

// The share of the power between two frequencies.
double bandShare(const std::vector<double> &total, double lowHz, double highHz)
{
    constexpr size_t n = 4096;
    double in = 0;
    for (size_t i = 0; i < total.size(); ++i) {
        // `n` must match the window of averageSpectrum(). A bin is 44100 / 4096 ≈ 10.77 Hz wide,
        // so a band of 0 to 250 Hz takes bins 0 to 23. The upper bound is exclusive, so adjoining
        // bands share no bin.
        const double hz = double(i) * rate / double(n);
        if (hz >= lowHz && hz < highHz)
            in += total[i];
    }
    return in / std::accumulate(total.begin(), total.end(), 0.0);
}

// RMS of consecutive frames of `seconds`.
std::vector<double> envelope(const std::vector<double> &s, double seconds)
{
    // The fraction is cut off: 0.005 s is 220 samples, 0.5 s is 22050. A last frame that is not
    // full is left out.
    const auto n = size_t(seconds * rate);
    std::vector<double> out;
    for (size_t start = 0; start + n <= s.size(); start += n) {
        double sum = 0;
        for (size_t i = start; i < start + n; ++i)
            sum += s[i] * s[i];
        out.push_back(std::sqrt(sum / double(n)));
    }
    return out;
}

std::vector<double> differences(const std::vector<double> &s)
{
    std::vector<double> d(s.size());
    // The first difference is taken against the last sample, so element 0 is the step across the
    // seam. Adding the size before subtracting 1 keeps the unsigned index from going below zero.
    for (size_t i = 0; i < s.size(); ++i)
        d[i] = s[i] - s[(i + s.size() - 1) % s.size()];
    return d;
}

// The lag between two bounds at which the loop's bright envelope repeats best.
double repeatPeriod(const std::vector<double> &s, double fromSec, double toSec)
{
    constexpr double frame = 0.005;
    // Differences favour high frequencies, so short bright sounds such as ticks stand out from a
    // low background.
    std::vector<double> env = envelope(differences(s), frame);
    const double mean = std::accumulate(env.begin(), env.end(), 0.0) / double(env.size());
    for (double &v : env)
        v -= mean;
    double bestLag = 0;
    double best = -1e300;
    // Correlates the envelope with itself, shifted round the ring. Each lag sums the same number
    // of products, so long lags are at no disadvantage, and on a tie the shorter lag stays.
    for (auto lag = size_t(fromSec / frame); lag <= size_t(toSec / frame); ++lag) {
        double sum = 0;
        for (size_t i = 0; i < env.size(); ++i)
            sum += env[i] * env[(i + lag) % env.size()];
        if (sum > best) {
            best = sum;
            bestLag = double(lag) * frame;
        }
    }
    return bestLag;
}

double rms(const std::vector<double> &s)
{
    return std::sqrt(std::inner_product(s.begin(), s.end(), s.begin(), 0.0) / double(s.size()));
}

// Full scale 1.0 gives 0 dB and 0.5 about -6 dB. Silence gives minus infinity, which fails the
// lower loudness bound in format().
double dbfs(double value)
{
    return 20 * std::log10(value);
}

} // namespace

class tst_AmbientLoops : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void rendersAreIdentical();
    void format_data();
    void format();
    void seamIsSeamless_data();
    void seamIsSeamless();
    void features_data();
    void features();
};

void tst_AmbientLoops::initTestCase()
{
    QVERIFY2(QDir(loopDir()).exists(), qPrintable(loopDir()));
}

// Compares whole files byte for byte, so a render that depended on the time or on unseeded random
// numbers would fail here.
void tst_AmbientLoops::rendersAreIdentical()
{
    QTemporaryDir again;
    QProcess generator;
    generator.start(qEnvironmentVariable("TAVELUNE_SOUNDGEN"), { "--loops", again.path() });
    QVERIFY(generator.waitForFinished(120'000));
    QCOMPARE(generator.exitCode(), 0);
    for (const QString &name : loopNames()) {
        QFile built(QDir(loopDir()).filePath(name + ".wav"));
        QFile rendered(QDir(again.path()).filePath(name + ".wav"));
        QVERIFY(built.open(QIODevice::ReadOnly) && rendered.open(QIODevice::ReadOnly));
        QVERIFY2(built.readAll() == rendered.readAll(), qPrintable(name));
    }
}

void tst_AmbientLoops::format_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : loopNames())
        QTest::newRow(qPrintable(name)) << name;
}

void tst_AmbientLoops::format()
{
    QFETCH(QString, name);
    const Loop &loop = readLoop(name);
    const double seconds = double(loop.left.size()) / rate;
    QVERIFY2(seconds >= 20 && seconds <= 30, qPrintable(QString::number(seconds)));
    double peak = 0;
    for (const auto *channel : { &loop.left, &loop.right }) {
        for (double v : *channel)
            peak = std::max(peak, std::abs(v));
    }
    QVERIFY2(dbfs(peak) <= -1.0, qPrintable(QString::number(dbfs(peak))));
    // The root of the mean of both channels' power: levels of 0.1 and 0.05 give 0.079, about -22
    // dB. Measuring the mono mix instead would lose sound that is opposite in the two channels.
    const double loudness = dbfs(std::hypot(rms(loop.left), rms(loop.right)) / std::numbers::sqrt2);
    QVERIFY2(loudness >= -30 && loudness <= -20, qPrintable(QString::number(loudness)));
}

void tst_AmbientLoops::seamIsSeamless_data()
{
    format_data();
}

// Played round, the step from the last sample to the first is an ordinary step,
// and the spectrum across the seam changes no more than it does anywhere else.
void tst_AmbientLoops::seamIsSeamless()
{
    QFETCH(QString, name);
    const Loop &loop = readLoop(name);
    for (const auto *channel : { &loop.left, &loop.right }) {
        std::vector<double> steps = differences(*channel);
        // Must be taken before nth_element() below, which reorders the steps.
        const double seam = std::abs(steps.front());
        for (double &v : steps)
            v = std::abs(v);
        // Finds the step that 99.9 % of the others do not exceed, without a full sort. For 882000
        // samples it is index 881118. Comparing with the largest step instead would let a single
        // click elsewhere excuse a click at the seam.
        std::ranges::nth_element(steps, steps.begin() + ptrdiff_t(steps.size() * 999 / 1000));
        const double high = steps[steps.size() * 999 / 1000];
        QVERIFY2(seam <= high, qPrintable(QString("step %1 over %2").arg(seam).arg(high)));
    }

    // Windows one after another round the loop, the first centred on the seam.
    constexpr size_t n = 2048;
    const size_t count = loop.mono.size() / n;
    std::vector<std::vector<double>> windows;
    for (size_t k = 0; k < count; ++k) {
        // Window 0 starts 1024 samples before the end, so the seam lies where the Hann window is
        // at its full height. Later starts run past the size and are wrapped by spectrum().
        const std::vector<double> p = spectrum(loop.mono, loop.mono.size() - n / 2 + k * n, n);
        std::vector<double> bands;
        // Sums the bins in octaves: 2 to 3, 4 to 7 and so on up to 512 to 1023. The logarithm
        // weighs quiet bands like loud ones, and 1e-12 keeps it finite for an empty band.
        for (size_t low = 2; low < p.size(); low *= 2)
            bands.push_back(std::log10(1e-12
                + std::accumulate(p.begin() + ptrdiff_t(low), p.begin() + ptrdiff_t(std::min(2 * low, p.size())), 0.0)));
        windows.push_back(std::move(bands));
    }
    const auto change = [&](size_t from, size_t to) {
        double d = 0;
        for (size_t b = 0; b < windows[from].size(); ++b)
            d += std::abs(windows[from][b] - windows[to][b]);
        return d;
    };
    double elsewhere = 0;
    // Starts at window 1, so the seam's own window cannot raise the limit it is measured against.
    for (size_t k = 1; k + 2 < count; ++k)
        elsewhere = std::max(elsewhere, change(k, k + 1));
    // The seam's window against the one after it; the last window lies further
    // back, so the one before is not a neighbour.
    const double across = change(0, 1);
    QVERIFY2(across <= elsewhere, qPrintable(QString("%1 over %2").arg(across).arg(elsewhere)));
}

void tst_AmbientLoops::features_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("feature");
    // For "swell", `from` is the frame length in seconds and `to` is unused; "crest" and "tones"
    // use neither. A `most` of 1e9 leaves the upper side open.
    QTest::addColumn<double>("from"); // Hz, or seconds for a period
    QTest::addColumn<double>("to");
    QTest::addColumn<double>("least");
    QTest::addColumn<double>("most");
    // The search ends below 2 s, because a one-second tick repeats just as well at twice its
    // period.
    QTest::newRow("clock ticks once a second") << "0_sound_clock" << "period" << 0.5 << 1.6 << 0.97 << 1.03;
    QTest::newRow("train wheels cross a joint every 1.2 s") << "11_sound_train_1" << "period" << 0.8 << 2.0 << 1.17 << 1.23;
    QTest::newRow("crickets sing at 4-5 kHz") << "7_sound_night_1" << "band" << 4000.0 << 5000.0 << 0.6 << 1.0;
    QTest::newRow("space stays below 250 Hz") << "9_sound_space_1" << "band" << 0.0 << 250.0 << 0.95 << 1.0;
    QTest::newRow("rain hisses above 1 kHz") << "2_sound_rain_1" << "band" << 1000.0 << 22050.0 << 0.5 << 1.0;
    QTest::newRow("thunder rumbles below 200 Hz") << "1_sound_thunder_1" << "band" << 0.0 << 200.0 << 0.15 << 0.9;
    QTest::newRow("thunder over the rain") << "1_sound_thunder_1" << "band" << 1000.0 << 22050.0 << 0.1 << 0.85;
    QTest::newRow("thunder rolls stand out") << "1_sound_thunder_1" << "swell" << 0.5 << 0.0 << 3.0 << 1e9;
    QTest::newRow("surf swells") << "4_sound_water_1" << "swell" << 0.5 << 0.0 << 2.5 << 1e9;
    QTest::newRow("fire crackles") << "3_sound_fire_1" << "crest" << 0.0 << 0.0 << 12.0 << 1e9;
    QTest::newRow("fire roars low") << "3_sound_fire_1" << "band" << 0.0 << 400.0 << 0.3 << 0.95;
    QTest::newRow("birds sing at 2-6 kHz") << "6_sound_day_1" << "band" << 2000.0 << 6000.0 << 0.3 << 1.0;
    QTest::newRow("farm wind") << "12_sound_farm_1" << "band" << 150.0 << 1200.0 << 0.3 << 0.95;
    QTest::newRow("farm birds") << "12_sound_farm_1" << "band" << 2000.0 << 6000.0 << 0.05 << 0.7;
    QTest::newRow("brook flows at 0.3-2 kHz") << "8_sound_river_1" << "band" << 300.0 << 2000.0 << 0.6 << 1.0;
    QTest::newRow("chimes ring their notes") << "13_sound_chimes_1" << "tones" << 0.0 << 0.0 << 0.4 << 1.0;
}

void tst_AmbientLoops::features()
{
    QFETCH(QString, name);
    QFETCH(QString, feature);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(double, least);
    QFETCH(double, most);
    const Loop &loop = readLoop(name);
    QVERIFY(!loop.mono.empty());
    static std::map<QString, std::vector<double>> spectra;
    // Kept by name, as several rows measure the same loop.
    std::vector<double> &power = spectra[name];
    if (power.empty())
        power = averageSpectrum(loop.mono);
    double value = 0;
    if (feature == "period") {
        value = repeatPeriod(loop.mono, from, to);
    } else if (feature == "band") {
        value = bandShare(power, from, to);
    } else if (feature == "swell") {
        const std::vector<double> env = envelope(loop.mono, from);
        // Ratio of the loudest frame to the quietest in amplitude, so 3.0 is about 9.5 dB.
        value = *std::ranges::max_element(env) / *std::ranges::min_element(env);
    } else if (feature == "crest") {
        const std::vector<double> d = differences(loop.mono);
        // The projection compares magnitudes but the result keeps its sign, hence the abs() that
        // follows.
        value = std::ranges::max(d, {}, [](double v) { return std::abs(v); }) / rms(d);
        value = std::abs(value);
    } else if (feature == "tones") {
        // The bands are 40 Hz wide and lie further apart than that, so no power is counted twice
        // and the sum stays a share of at most 1.
        for (const double hz : { 1046.5, 1174.7, 1318.5, 1568.0, 1760.0 })
            value += bandShare(power, hz - 20, hz + 20);
    }
    QVERIFY2(value >= least && value <= most, qPrintable(QString("%1 = %2").arg(feature).arg(value)));
}

QTEST_GUILESS_MAIN(tst_AmbientLoops)
#include "tst_AmbientLoops.moc"
