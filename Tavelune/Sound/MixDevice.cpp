/*
 * Lets an audio sink pull the mix through QIODevice: each read renders as many whole frames as fit
 * the request, in the sample format chosen at construction, and adds them to the shared count.
 */
#include "Tavelune/Sound/MixDevice.h"

#include "Tavelune/Sound/AmbientMixer.h"

namespace Tavelune {

MixDevice::MixDevice(AmbientMixer &mixer, bool int16Samples, std::atomic<qint64> &rendered, QObject *parent)
    : QIODevice(parent)
    , m_mixer(mixer)
    , m_int16Samples(int16Samples)
    , m_rendered(rendered)
{ }

qint64 MixDevice::bytesAvailable() const
{
    // An endless stream: always a second ahead.
    return QIODevice::bytesAvailable() + AmbientMixer::sampleRate * 2 * qint64(sizeof(float));
}

qint64 MixDevice::readData(char *data, qint64 maxSize)
{
    // A stereo frame takes 4 bytes in 16-bit and 8 in float, so a request for 1001 bytes yields
    // 125 float frames, 1000 bytes.
    const qint64 frameBytes = 2 * qint64(m_int16Samples ? sizeof(qint16) : sizeof(float));
    const int frames = int(std::min<qint64>(maxSize / frameBytes, 1 << 20));
    if (m_int16Samples)
        m_mixer.render(reinterpret_cast<qint16 *>(data), frames);
    else
        m_mixer.render(reinterpret_cast<float *>(data), frames);
    m_rendered.fetch_add(frames, std::memory_order_relaxed);
    return frames * frameBytes;
}

} // namespace Tavelune
