#include "Tavelune/AudioDevice/MixerOutput.h"

#include "Tavelune/AudioDevice/MixDevice.h"
#include "Tavelune/AudioDevice/SoundServer.h"
#include "Tavelune/Sound/MixStream.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QLoggingCategory>
#include <QMediaDevices>

namespace Tavelune {

Q_LOGGING_CATEGORY(lcMixer, "tavelune.sound")

namespace {

QAudioFormat mixFormat(int sampleRate, QAudioFormat::SampleFormat sampleFormat)
{
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(2);
    format.setChannelConfig(QAudioFormat::ChannelConfigStereo);
    format.setSampleFormat(sampleFormat);
    return format;
}

} // namespace

MixerOutput::MixerOutput(MixStream &stream, int sampleRate)
    : m_stream(stream)
    , m_sampleRate(sampleRate)
{
    m_thread.setObjectName(QStringLiteral("ambient-mix"));
    moveToThread(&m_thread);
    m_thread.start(QThread::TimeCriticalPriority);
}

MixerOutput::~MixerOutput()
{
    QMetaObject::invokeMethod(
        this, [this] { close(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void MixerOutput::post(void (MixerOutput::*work)())
{
    QMetaObject::invokeMethod(
        this, [this, work] { (this->*work)(); }, Qt::QueuedConnection);
}

void MixerOutput::resume()
{
    post(&MixerOutput::open);
}

void MixerOutput::suspend()
{
    post(&MixerOutput::pauseSink);
}

void MixerOutput::pauseSink()
{
    if (m_sink && m_sink->state() != QAudio::SuspendedState)
        m_sink->suspend();
}

void MixerOutput::rebuild()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            close();
            m_lastAttempt.reset(); // a new default device is worth a try at once
            open();
        },
        Qt::QueuedConnection);
}

void MixerOutput::open()
{
    if (m_sink) {
        if (m_sink->state() == QAudio::SuspendedState)
            m_sink->resume();
        return;
    }
    // Without a sound server the output stays closed; a later resume tries
    // again, at most once a second, and takes a server that has come up.
    const auto now = std::chrono::steady_clock::now();
    if (m_lastAttempt && now - *m_lastAttempt < retryInterval)
        return;
    m_lastAttempt = now;
    ++m_openAttempts;
    if (!soundServerReached()) {
        if (!m_toldNoServer)
            qCDebug(lcMixer) << "no sound server; ambient sound stays silent until one runs";
        m_toldNoServer = true;
        return;
    }
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    const bool int16
        = !device.isNull() && !device.isFormatSupported(mixFormat(m_sampleRate, QAudioFormat::Float));
    m_sink = new QAudioSink(
        device, mixFormat(m_sampleRate, int16 ? QAudioFormat::Int16 : QAudioFormat::Float), this);
    m_device = new MixDevice(m_stream, m_sampleRate, int16, m_renderedFrames, this);
    m_device->open(QIODevice::ReadOnly);
    connect(m_sink, &QAudioSink::stateChanged, this, &MixerOutput::stateChanged);
    m_sink->start(m_device);
    if (m_sink->error() == QAudio::OpenError) {
        qCDebug(lcMixer) << "no audio output; ambient sound stays silent";
        close();
        return;
    }
    m_int16Samples = int16;
    m_open = true;
}

void MixerOutput::close()
{
    if (!m_sink)
        return;
    m_sink->disconnect(this);
    m_sink->stop();
    delete m_sink;
    delete m_device;
    m_sink = nullptr;
    m_device = nullptr;
    m_open = false;
}

void MixerOutput::stateChanged(QAudio::State state)
{
    const QAudio::Error error = m_sink->error();
    if (state == QAudio::IdleState && error == QAudio::UnderrunError)
        ++m_underruns;
    // A device that cannot be opened stays closed; one that fails later is reopened.
    const bool failed = error != QAudio::NoError && error != QAudio::OpenError;
    if (state == QAudio::StoppedState && failed && m_stream.anyPlaying()) {
        qCDebug(lcMixer) << "audio output failed, reopening:" << error;
        QMetaObject::invokeMethod(
            this, [this] { rebuild(); }, Qt::QueuedConnection);
    }
}

MixSink::Status MixerOutput::status() const
{
    Status status;
    status.open = m_open;
    status.int16Samples = m_int16Samples;
    status.underruns = m_underruns;
    status.renderedFrames = m_renderedFrames;
    status.openAttempts = m_openAttempts;
    return status;
}

} // namespace Tavelune
