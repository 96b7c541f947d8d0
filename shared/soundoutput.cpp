#include "shared/soundoutput.h"

#include "shared/wave.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QHash>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr int outputRate = 44100;
constexpr int pumpInterval = 10;    // ms between refills of the device's buffer
constexpr int bufferMs = 60;        // what the device holds: the longest a cut-off lags
constexpr int idleBeforeRest = 100; // pump ticks of silence before the device rests

// The current clip and where it has got to. Only the sound thread touches it.
class Channel {
  public:
    void start(std::shared_ptr<const std::vector<int16_t>> samples, bool looped) {
        m_samples = std::move(samples);
        m_looped = looped;
        m_position = 0;
    }
    void clear() { m_samples.reset(); }
    bool playing() const { return m_samples != nullptr; }
    // Frames of the clip not yet handed to the device; a looped clip never ends.
    qint64 framesLeft() const {
        if (!m_samples)
            return 0;
        if (m_looped)
            return std::numeric_limits<qint64>::max();
        return qint64(m_samples->size() - std::min(m_position, m_samples->size()));
    }

    // Fills `frames` frames of `channels` samples each: the clip, then silence.
    void fill(int16_t* out, qint64 frames, int channels) {
        for (qint64 f = 0; f < frames; ++f) {
            int16_t sample = 0;
            if (m_samples && m_position >= m_samples->size()) {
                if (m_looped && !m_samples->empty())
                    m_position = 0;
                else
                    m_samples.reset();
            }
            if (m_samples)
                sample = (*m_samples)[m_position++];
            for (int c = 0; c < channels; ++c)
                *out++ = sample;
        }
    }

  private:
    std::shared_ptr<const std::vector<int16_t>> m_samples;
    std::size_t m_position = 0;
    bool m_looped = false;
};

} // namespace

// Lives on the sound thread and pushes the channel into the device a little at a time,
// so the game's thread can block for seconds without the sound stopping.
class ThreadedSoundOutput::Worker final : public QObject {
  public:
    void play(int clip, const QByteArray& wave, bool looped) {
        auto samples = decoded(clip, wave);
        if (!samples) {
            m_channel.clear(); // an unplayable clip still cuts off the one playing
            return;
        }
        if (!ensureSink())
            return;
        m_channel.start(std::move(samples), looped);
        wake();
    }

    void stop() { m_channel.clear(); }

    // What is still to be heard: the clip's frames not yet written and what the
    // device holds, which is the clip's tail for a while after its last frame was
    // written (or silence, when the clip ended longer ago: a short wait all the same).
    qint64 msToHear() const {
        if (!m_sink)
            return 0;
        const qint64 left = m_channel.framesLeft();
        if (left == std::numeric_limits<qint64>::max())
            return left;
        if (left == 0 && !(m_pump && m_pump->isActive()))
            return 0; // resting: nothing has sounded for a while
        const qint64 queuedBytes = std::max<qint64>(0, m_sink->bufferSize() - m_sink->bytesFree());
        const qint64 queued = queuedBytes / std::max(1, m_format.bytesPerFrame());
        return (left + queued) * 1000 / outputRate;
    }

    void shutDown() {
        m_pump.reset();
        if (m_sink)
            m_sink->stop();
        m_sink.reset();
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
        m_sink->setBufferSize(m_format.bytesForDuration(bufferMs * 1000));
        m_device = m_sink->start();
        if (!m_device || m_sink->error() != QAudio::NoError) {
            m_sink.reset();
            m_unavailable = true;
            return false;
        }
        m_pump = std::make_unique<QTimer>();
        m_pump->setTimerType(Qt::PreciseTimer);
        m_pump->setInterval(pumpInterval);
        QObject::connect(m_pump.get(), &QTimer::timeout, [this] { pump(); });
        return true;
    }

    void wake() {
        m_idleTicks = 0;
        if (m_sink->state() == QAudio::SuspendedState)
            m_sink->resume();
        if (!m_pump->isActive())
            m_pump->start();
        pump();
    }

    void pump() {
        if (!m_sink || !m_device)
            return;
        // Nothing has played for a while: let the device rest, so an idle game costs no
        // processor time for sound.
        if (!m_channel.playing() && ++m_idleTicks > idleBeforeRest) {
            m_pump->stop();
            m_sink->suspend();
            return;
        }
        const int frameBytes = m_format.bytesPerFrame();
        const qint64 frames = m_sink->bytesFree() / frameBytes;
        if (frames <= 0)
            return;
        m_scratch.resize(std::size_t(frames * m_format.channelCount()));
        m_channel.fill(m_scratch.data(), frames, m_format.channelCount());
        m_device->write(reinterpret_cast<const char*>(m_scratch.data()), frames * frameBytes);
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

    Channel m_channel;
    QAudioFormat m_format;
    std::unique_ptr<QAudioSink> m_sink;
    QIODevice* m_device = nullptr; // owned by the sink
    std::unique_ptr<QTimer> m_pump;
    std::vector<int16_t> m_scratch;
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
    QObject::connect(&m_thread->thread, &QThread::finished, m_thread->worker,
                     &QObject::deleteLater);
    m_thread->thread.start();
}

ThreadedSoundOutput::~ThreadedSoundOutput() {
    Worker* worker = m_thread->worker;
    QMetaObject::invokeMethod(
        worker, [worker] { worker->shutDown(); }, Qt::BlockingQueuedConnection);
    m_thread->thread.quit();
    m_thread->thread.wait();
}

void ThreadedSoundOutput::play(int clip, const QByteArray& wave, bool looped) {
    Worker* worker = m_thread->worker;
    QMetaObject::invokeMethod(
        worker, [worker, clip, wave, looped] { worker->play(clip, wave, looped); },
        Qt::QueuedConnection);
}

void ThreadedSoundOutput::drain(int maxMs) {
    Worker* worker = m_thread->worker;
    qint64 toHear = 0;
    // Queued behind any play asked for before, so the clip has started when it answers.
    QMetaObject::invokeMethod(
        worker, [worker, &toHear] { toHear = worker->msToHear(); }, Qt::BlockingQueuedConnection);
    const qint64 wait = std::min<qint64>(toHear, maxMs);
    if (wait > 0)
        QThread::msleep(static_cast<unsigned long>(wait));
}

void ThreadedSoundOutput::stop() {
    Worker* worker = m_thread->worker;
    QMetaObject::invokeMethod(
        worker, [worker] { worker->stop(); }, Qt::QueuedConnection);
}
