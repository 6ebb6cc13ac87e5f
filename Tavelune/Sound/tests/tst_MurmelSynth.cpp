/*
 * Renders synthesized sounds into memory, with no audio output, and checks their samples, gain,
 * pitch and effect on the mixer. A voice has to be played before render() gives sound, and its
 * gain moves only as frames are rendered, so the tests control time by the number of frames they
 * ask for. Times and frequencies assume 44100 frames a second. One mixer and one synth serve the
 * whole run, which is why tests stop the voices they play and put the beat back.
 */
#include "Tavelune/Sound/AmbientMixer.h"
#include "Tavelune/Sound/MurmelSynth.h"
#include "Tavelune/Timer/ConfigFile.h"

#include <QStandardPaths>
#include <QTest>

#include <cmath>
#include <numbers>

using namespace Tavelune;
using Kind = MurmelSynth::Voice::Kind;

namespace {

struct Rendered
{
    std::vector<float> left, right;
    bool silent = false;
};

// The buffers start at 1, not 0, so a silent voice has to write its zeros: samples it left
// untouched would show up as 1.
Rendered render(MurmelSynth::Voice &voice, int frames)
{
    Rendered out { std::vector<float>(size_t(frames), 1.0f), std::vector<float>(size_t(frames), 1.0f) };
    out.silent = voice.render(out.left.data(), out.right.data(), frames);
    return out;
}

// The frequency of a tone from the span of its upward zero crossings.
double frequency(const std::vector<float> &s)
{
    // Each crossing is placed between two samples by linear interpolation: from -0.25 to 0.75 the
    // fraction is -0.25 / -1.0 = 0.25 of a frame after the first. N crossings span N - 1 periods,
    // so the signal must hold at least two.
    std::vector<double> crossings;
    for (size_t i = 1; i < s.size(); ++i) {
        if (s[i - 1] < 0 && s[i] >= 0)
            crossings.push_back(double(i - 1) + s[i - 1] / (s[i - 1] - s[i]));
    }
    return 44100.0 * double(crossings.size() - 1) / (crossings.back() - crossings.front());
}

float largestStep(const std::vector<float> &s, size_t from, size_t to)
{
    // Compares neighbours inside [from, to) only, so a range of fewer than two samples gives 0.
    float step = 0;
    for (size_t i = from + 1; i < to; ++i)
        step = std::max(step, std::abs(s[i] - s[i - 1]));
    return step;
}

} // namespace

class tst_MurmelSynth : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void neverPlayedIsSilent();
    void glides_data();
    void glides();
    void firstWhiteSamplesComeFromTheSeeds();
    void filteredNoiseStaysBounded_data();
    void filteredNoiseStaysBounded();
    void binauralTonesAndBeatChange();
    void voicesAreMadeOnceForSynthesizedSounds();
    void engineRunsWhileAVoicePlays();

private:
    // Declared before the synth that is built on it, so it is destroyed after it.
    std::unique_ptr<AmbientMixer> m_mixer;
    std::unique_ptr<MurmelSynth> m_synth;
};

void tst_MurmelSynth::initTestCase()
{
    // Test mode has to be on before the config is written, so that standard paths lead to a test
    // location and not to the user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    // Set before the synth is built, because binauralTonesAndBeatChange() expects its voice to
    // start at 10 Hz.
    ConfigFile::setField(&ConfigFile::binauralBeatHz, 10);
    m_mixer = std::make_unique<AmbientMixer>(AmbientMixer::Output::none);
    m_synth = std::make_unique<MurmelSynth>(*m_mixer);
}

void tst_MurmelSynth::neverPlayedIsSilent()
{
    MurmelSynth::Voice voice(Kind::pink, *m_mixer, 10);
    // A volume alone must not make sound: without play() the gain stays at 0 even with this
    // target.
    voice.setVolume(1.0f);
    const Rendered out = render(voice, 64);
    QVERIFY(out.silent);
    QVERIFY(std::ranges::all_of(out.left, [](float v) { return v == 0; }));
    QVERIFY(std::ranges::all_of(out.right, [](float v) { return v == 0; }));
    QCOMPARE(voice.gain(), 0.0f);
}

void tst_MurmelSynth::glides_data()
{
    QTest::addColumn<float>("from"); // the gain before
    QTest::addColumn<float>("asked");
    QTest::addColumn<double>("fade"); // < 0: a plain volume change
    QTest::addColumn<float>("stored");
    // Counted from the volume call to the first frame whose gain equals stored. A plain change
    // takes 441 frames, or 10 ms; a fade of 0.2 s takes 0.2 * 44100 = 8820 and one more for
    // rounding.
    QTest::addColumn<int>("framesToTarget");
    // 1/441 steps land on 1 exactly at frame 441.
    QTest::newRow("volume 1 from 0") << 0.0f << 1.0f << -1.0 << 1.0f << 441;
    QTest::newRow("volume above 1 is 1") << 0.0f << 1.7f << -1.0 << 1.0f << 441;
    QTest::newRow("volume below 0 is 0") << 1.0f << -0.3f << -1.0 << 0.0f << 441;
    QTest::newRow("fade of no time: next frame") << 1.0f << 0.0f << 0.0 << 0.0f << 1;
    // 8820 steps of 1/8820 in float leave a residue the next frame snaps away.
    QTest::newRow("fade of 0.2 s") << 1.0f << 0.0f << 0.2 << 0.0f << 8821;
}

void tst_MurmelSynth::glides()
{
    QFETCH(float, from);
    QFETCH(float, asked);
    QFETCH(double, fade);
    QFETCH(float, stored);
    QFETCH(int, framesToTarget);
    MurmelSynth::Voice voice(Kind::brown, *m_mixer, 10);
    voice.play();
    // A fade of no time needs one rendered frame to take effect; only then does the glide under
    // test start from the right gain.
    voice.setVolume(from, 0.0);
    render(voice, 1);
    QCOMPARE(voice.gain(), from);

    if (fade < 0)
        voice.setVolume(asked);
    else
        voice.setVolume(asked, fade);
    QCOMPARE(voice.volume(), stored); // the target, at once

    // Rendering single frames pins the arrival exactly: for 441, frames 1 to 440 must miss the
    // target and the next must hit it. For 1 the loop does not run.
    for (int frame = 1; frame < framesToTarget; ++frame) {
        render(voice, 1);
        QVERIFY2(voice.gain() != stored, qPrintable(QString::number(frame)));
    }
    render(voice, 1);
    QCOMPARE(voice.gain(), stored);
    // A glide that kept stepping after its arrival would drift away from the target here.
    render(voice, 1000);
    QCOMPARE(voice.gain(), stored);
    voice.stop();
}

void tst_MurmelSynth::firstWhiteSamplesComeFromTheSeeds()
{
    MurmelSynth::Voice voice(Kind::white, *m_mixer, 10);
    voice.play();
    // With no fade the first frame is already at full gain; a plain change would still be climbing
    // and scale the samples below.
    voice.setVolume(1.0f, 0.0);
    const Rendered out = render(voice, 2);
    QVERIFY(!out.silent);
    // 0x9E3779B9 advanced once is 0x510C4619 = 1359758873; 0x7F4A7C15 gives
    // 0x29D04A51 = 701516369. Each divided by 2^31, times 0.0173.
    QCOMPARE(out.left[0], float(1359758873.0 / 2147483648.0) * 0.0173f);
    QCOMPARE(out.right[0], float(701516369.0 / 2147483648.0) * 0.0173f);
    // Each channel has its own seed, so the two must go on differing after the first sample.
    QVERIFY(out.left[1] != out.right[1]);
    voice.stop();
}

void tst_MurmelSynth::filteredNoiseStaysBounded_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<float>("bound");
    // For inputs within +-1 the pink sections add up to at most 69.1 (each
    // section's input gain over one minus its feedback, 48.7 of it the slowest);
    // brown's is 0.02 / 1.02 / (1 - 1 / 1.02) = 1.
    QTest::newRow("pink") << Kind::pink << 69.1f * 0.0072f;
    QTest::newRow("brown") << Kind::brown << 0.277f;
}

void tst_MurmelSynth::filteredNoiseStaysBounded()
{
    QFETCH(Kind, kind);
    QFETCH(float, bound);
    MurmelSynth::Voice voice(kind, *m_mixer, 10);
    voice.play();
    voice.setVolume(1.0f, 0.0);
    // A minute in six parts: no part louder than the bound, nor growing.
    std::array<float, 6> peaks {};
    for (float &peak : peaks) {
        // Integer division gives 441000 / 4096 = 107 blocks, so a part lasts 438272 frames, a
        // little under 10 s. The voice is not restarted between parts, which lets a slow build-up
        // in its filters show.
        for (int block = 0; block < 44100 * 10 / 4096; ++block) {
            const Rendered out = render(voice, 4096);
            for (size_t i = 0; i < out.left.size(); ++i)
                peak = std::max({ peak, std::abs(out.left[i]), std::abs(out.right[i]) });
        }
    }
    voice.stop();
    QVERIFY2(peaks.front() > 0 && std::ranges::max(peaks) < bound, qPrintable(QString::number(std::ranges::max(peaks))));
    // Peaks of random noise vary from part to part, so the last may exceed the first by up to half
    // before it counts as growth.
    QVERIFY(peaks.back() < 1.5f * peaks.front());
}

void tst_MurmelSynth::binauralTonesAndBeatChange()
{
    const std::shared_ptr<MurmelSynth::Voice> voice = m_synth->voice(Murmel::binaural);
    QVERIFY(voice);
    QCOMPARE(voice->beatHz(), 10.0);
    voice->play();
    voice->setVolume(1.0f, 0.0);
    const Rendered first = render(*voice, 44100);
    // The first sample is the sine after one step, not sin(0) = 0: the phase is advanced before it
    // is output.
    QCOMPARE(first.left.front(), float(std::sin(2 * std::numbers::pi * 200.0 / 44100.0)) * 0.02f);
    QCOMPARE(std::round(frequency(first.left) * 100) / 100, 200.0);
    QCOMPARE(std::round(frequency(first.right) * 100) / 100, 210.0);

    // Changed while the voice plays. Only the right tone follows, to 200 + 30 = 230 Hz; the left
    // stays at 200.
    m_synth->setBeatHz(30);
    const Rendered second = render(*voice, 44100);
    QCOMPARE(std::round(frequency(second.left) * 100) / 100, 200.0);
    QCOMPARE(std::round(frequency(second.right) * 100) / 100, 230.0);
    // No click: across the change both channels step as they do within a tone.
    std::vector<float> left(first.left.end() - 100, first.left.end());
    left.insert(left.end(), second.left.begin(), second.left.begin() + 100);
    std::vector<float> right(first.right.end() - 100, first.right.end());
    right.insert(right.end(), second.right.begin(), second.right.begin() + 100);
    QVERIFY(largestStep(left, 0, left.size()) <= largestStep(first.left, 0, 44100) * 1.001f);
    // The right channel is measured against the second tone, because 230 Hz takes larger steps
    // than 210 Hz: about 0.00066 against 0.00060 at this level. The factor 1.001 leaves room for
    // rounding.
    QVERIFY(largestStep(right, 0, right.size()) <= largestStep(second.right, 0, 44100) * 1.001f);
    voice->stop();
    // The synth is shared with the other tests, so the beat goes back to its starting value.
    m_synth->setBeatHz(10);
}

void tst_MurmelSynth::voicesAreMadeOnceForSynthesizedSounds()
{
    // A sound the synth does not generate gives null instead of a voice.
    QVERIFY(!m_synth->voice(Murmel::rain));
    QVERIFY(!m_synth->voice(Murmel::thunder));
    const auto white = m_synth->voice(Murmel::whiteNoise);
    QVERIFY(white);
    QCOMPARE(white->kind(), Kind::white);
    // The same pointer comes back, so callers asking twice share one voice and its state.
    QCOMPARE(m_synth->voice(Murmel::whiteNoise), white);
    QCOMPARE(m_synth->voice(Murmel::pinkNoise)->kind(), Kind::pink);
    QCOMPARE(m_synth->voice(Murmel::brownNoise)->kind(), Kind::brown);
    QCOMPARE(m_synth->voice(Murmel::binaural)->kind(), Kind::binaural);
}

void tst_MurmelSynth::engineRunsWhileAVoicePlays()
{
    // A mixer of its own, so that voices from other tests cannot affect isRunning().
    AmbientMixer mixer(AmbientMixer::Output::none);
    MurmelSynth synth(mixer);
    const auto white = synth.voice(Murmel::whiteNoise);
    const auto pink = synth.voice(Murmel::pinkNoise);
    QVERIFY(!mixer.isRunning());
    white->play();
    pink->play();
    QVERIFY(mixer.isRunning());
    // Pink still plays, so the mixer must go on; only the last stop ends it.
    white->stop();
    QVERIFY(mixer.isRunning());
    pink->stop();
    QVERIFY(!mixer.isRunning());
    // A stop is silent at once; the voice keeps its generator state.
    QCOMPARE(pink->gain(), 0.0f);
    QCOMPARE(pink->volume(), 0.0f);
}

QTEST_GUILESS_MAIN(tst_MurmelSynth)
#include "tst_MurmelSynth.moc"
