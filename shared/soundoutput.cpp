#include "shared/soundoutput.h"

#include "shared/wave.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QHash>
#include <QIODevice>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>

#include <cstring>

namespace {

constexpr int outputRate = 44100;

// The sink pulls from here: the current clip, then silence. Only the sound thread
// touches it.
class ClipStream final : public QIODevice {
public:
    ClipStream() { open(QIODevice::ReadOnly); }

    void setClip(std::shared_ptr<const std::vector<int16_t>> samples, bool looped, int channels) {
        m_samples = std::move(samples);
        m_looped = looped;
        m_channels = channels;
        m_position = 0;
    }
    void clear() { m_samples.reset(); }
    bool playing() const { return m_samples != nullptr; }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return 1 << 16; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 frameBytes = qint64(sizeof(int16_t)) * m_channels;
        const qint64 frames = maxSize / frameBytes;
        auto* out = reinterpret_cast<int16_t*>(data);
        for (qint64 f = 0; f < frames; ++f) {
            int16_t sample = 0;
            if (m_samples && !m_samples->empty()) {
                if (m_position >= m_samples->size()) {
                    if (m_looped) {
                        m_position = 0;
                    } else {
                        m_samples.reset();
                    }
                }
                if (m_samples)
                    sample = (*m_samples)[m_position++];
            }
            for (int c = 0; c < m_channels; ++c)
                *out++ = sample;
        }
        return frames * frameBytes;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::shared_ptr<const std::vector<int16_t>> m_samples;
    std::size_t m_position = 0;
    bool m_looped = false;
    int m_channels = 1;
};

} // namespace

class ThreadedSoundOutput::Worker final : public QObject {
public:
    void play(int clip, const QByteArray& wave, bool looped) {
        if (!ensureSink())
            return;
        auto samples = decoded(clip, wave);
        if (!samples) {
            m_stream.clear(); // an unplayable clip still cuts off the one playing
            return;
        }
        m_stream.setClip(std::move(samples), looped, m_format.channelCount());
        m_idleTicks = 0;
        if (m_sink->state() == QAudio::SuspendedState)
            m_sink->resume();
    }

    void stop() { m_stream.clear(); }

    void shutDown() {
        if (m_sink)
            m_sink->stop();
        m_sink.reset();
        m_idle.reset();
    }

private:
    bool ensureSink() {
        if (m_sink)
            return true;
        if (m_unavailable)
            return false;
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) {
            m_unavailable = true;
            return false;
        }
        m_format.setSampleRate(outputRate);
        m_format.setChannelCount(1);
        m_format.setSampleFormat(QAudioFormat::Int16);
        if (!device.isFormatSupported(m_format))
            m_format.setChannelCount(2);
        m_sink = std::make_unique<QAudioSink>(device, m_format);
        // A short buffer keeps the cut-off of one clip by the next prompt.
        m_sink->setBufferSize(outputRate / 20 * m_format.bytesPerFrame());
        m_sink->start(&m_stream);
        if (m_sink->error() != QAudio::NoError) {
            m_sink.reset();
            m_unavailable = true;
            return false;
        }
        // Stop pulling silence once nothing has played for a while: an idle game costs
        // no processor time for sound.
        m_idle = std::make_unique<QTimer>();
        m_idle->setInterval(250);
        QObject::connect(m_idle.get(), &QTimer::timeout, [this] {
            if (m_stream.playing() || !m_sink) {
                m_idleTicks = 0;
                return;
            }
            if (++m_idleTicks >= 4 && m_sink->state() == QAudio::ActiveState)
                m_sink->suspend();
        });
        m_idle->start();
        return true;
    }

    std::shared_ptr<const std::vector<int16_t>> decoded(int clip, const QByteArray& wave) {
        auto it = m_cache.find(clip);
        if (it != m_cache.end())
            return *it;
        std::shared_ptr<const std::vector<int16_t>> samples;
        if (const auto parsed = decodeWave(wave))
            samples = std::make_shared<const std::vector<int16_t>>(resampled(*parsed, outputRate));
        m_cache.insert(clip, samples);
        return samples;
    }

    ClipStream m_stream;
    QAudioFormat m_format;
    std::unique_ptr<QAudioSink> m_sink;
    std::unique_ptr<QTimer> m_idle;
    QHash<int, std::shared_ptr<const std::vector<int16_t>>> m_cache;
    int m_idleTicks = 0;
    bool m_unavailable = false;
};

struct ThreadedSoundOutput::Thread {
    QThread thread;
    Worker* worker = nullptr;
};

ThreadedSoundOutput::ThreadedSoundOutput() : m_thread(std::make_unique<Thread>()) {
    m_thread->thread.setObjectName(QStringLiteral("sound"));
    m_thread->worker = new Worker;
    m_thread->worker->moveToThread(&m_thread->thread);
    QObject::connect(&m_thread->thread, &QThread::finished, m_thread->worker, &QObject::deleteLater);
    m_thread->thread.start();
}

ThreadedSoundOutput::~ThreadedSoundOutput() {
    Worker* worker = m_thread->worker;
    QMetaObject::invokeMethod(worker, [worker] { worker->shutDown(); }, Qt::BlockingQueuedConnection);
    m_thread->thread.quit();
    m_thread->thread.wait();
}

void ThreadedSoundOutput::play(int clip, const QByteArray& wave, bool looped) {
    Worker* worker = m_thread->worker;
    QMetaObject::invokeMethod(worker, [worker, clip, wave, looped] { worker->play(clip, wave, looped); },
                              Qt::QueuedConnection);
}

void ThreadedSoundOutput::stop() {
    Worker* worker = m_thread->worker;
    QMetaObject::invokeMethod(worker, [worker] { worker->stop(); }, Qt::QueuedConnection);
}
