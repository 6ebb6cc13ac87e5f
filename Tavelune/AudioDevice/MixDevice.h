#pragma once

#include <QIODevice>

#include <atomic>

namespace Tavelune {

class MixStream;

// The device an audio sink pulls the mix from: every read renders as many whole
// frames as asked for, in float or 16-bit samples, and adds them to `rendered`.
// Read on the output thread.
class MixDevice final : public QIODevice
{
    Q_OBJECT
public:
    MixDevice(MixStream &stream, int sampleRate, bool int16Samples, std::atomic<qint64> &rendered,
        QObject *parent = nullptr);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    MixStream &m_stream;
    const int m_sampleRate;
    const bool m_int16Samples;
    std::atomic<qint64> &m_rendered;
};

} // namespace Tavelune
