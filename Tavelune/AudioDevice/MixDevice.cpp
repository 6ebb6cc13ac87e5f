/*
 * Lets an audio sink pull the mix through QIODevice reads, rendering straight into the reader's
 * buffer and counting the frames.
 */
#include "Tavelune/AudioDevice/MixDevice.h"

#include "Tavelune/Sound/MixStream.h"

namespace Tavelune {

MixDevice::MixDevice(MixStream &stream, int sampleRate, bool int16Samples, std::atomic<qint64> &rendered,
    QObject *parent)
    : QIODevice(parent)
    , m_stream(stream)
    , m_sampleRate(sampleRate)
    , m_int16Samples(int16Samples)
    , m_rendered(rendered)
{ }

qint64 MixDevice::bytesAvailable() const
{
    // An endless stream: always a second ahead.
    return QIODevice::bytesAvailable() + qint64(m_sampleRate) * 2 * qint64(sizeof(float));
}

qint64 MixDevice::readData(char *data, qint64 maxSize)
{
    const qint64 frameBytes = 2 * qint64(m_int16Samples ? sizeof(qint16) : sizeof(float));
    // Only whole frames are rendered: 1001 bytes of float samples give 125 frames, or 1000 bytes.
    // The cap keeps the count well within an int.
    const int frames = int(std::min<qint64>(maxSize / frameBytes, 1 << 20));
    if (m_int16Samples)
        m_stream.render(reinterpret_cast<qint16 *>(data), frames);
    else
        m_stream.render(reinterpret_cast<float *>(data), frames);
    // Relaxed order is enough for a plain counter.
    m_rendered.fetch_add(frames, std::memory_order_relaxed);
    return frames * frameBytes;
}

} // namespace Tavelune
