/*
 * Plays decoded samples as an endless loop. open() reads the file and attaches the track to the
 * mixer; renderSound() then copies frames from the saved position and wraps at the end.
 */
#include "Tavelune/Sound/LoopTrack.h"

#include "Tavelune/Sound/LoopFile.h"

#include <QCoreApplication>
#include <QDir>

namespace Tavelune {

// m_frames is computed from the member, as the parameter has been moved from by then; this needs
// m_samples declared first.
LoopTrack::LoopTrack(std::vector<qint16> samples, AmbientMixer &engine)
    : MixTrack(engine)
    , m_samples(std::move(samples))
    , m_frames(m_samples.size() / 2)
{
    // renderSound() reads a frame before it checks for the end, so there must be one.
    Q_ASSERT(m_frames > 0);
}

std::shared_ptr<LoopTrack> LoopTrack::open(const QString &path, AmbientMixer &engine)
{
    std::optional<std::vector<qint16>> samples = readLoopFile(path);
    if (!samples)
        return nullptr;
    auto track = std::make_shared<LoopTrack>(std::move(*samples), engine);
    return engine.attach(track) ? track : nullptr;
}

QString LoopTrack::folder()
{
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QString beside = programDir.filePath(QStringLiteral("ambient"));
    if (QDir(beside).exists())
        return beside;
    return QDir::cleanPath(programDir.filePath(QStringLiteral("../share/tavelune/ambient")));
}

void LoopTrack::renderSound(float *left, float *right, int frames, GainGlide::Cursor &gain) noexcept
{
    // Maps -32768 to -1 and 16384 to 0.5.
    constexpr float scale = 1.0f / 32768.0f;
    size_t at = m_position;
    for (int i = 0; i < frames; ++i) {
        const float g = gain.next() * scale;
        left[i] = float(m_samples[2 * at]) * g;
        right[i] = float(m_samples[2 * at + 1]) * g;
        if (++at == m_frames)
            at = 0;
    }
    m_position = at;
}

} // namespace Tavelune
