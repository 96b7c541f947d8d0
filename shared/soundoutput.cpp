#include "shared/soundoutput.h"

#include "shared/soundchannel.h"
#include "shared/wave.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QHash>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <limits>

namespace {

constexpr int outputRate = 44100;
constexpr int pumpInterval = 10;    // ms between refills of the device's buffer
constexpr int bufferMs = 60;        // what the device holds: the longest a cut-off lags
constexpr int idleBeforeRest = 100; // pump ticks of silence before the device rests
// What the sound server may still hold when the device has let a clip's last frame go:
// its own buffer and the latency of the output behind it.
constexpr int serverTailMs = 60;
// The longest a drain waits for an output that fell behind the game to reach the last clip.
constexpr int maxBehindMs = 1000;

// When the game asked, on the asking thread: the sound thread may come to a request
// late, and the request's place in the game's time must not move with it.
int64_t nowUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

// Lives on the sound thread and pushes the channel into the device a little at a time,
// so the game's thread can block for seconds without the sound stopping.
class ThreadedSoundOutput::Worker final : public QObject {
  public:
    // The device is made ready as the game starts, not at its first sound: the start-up
    // sound comes only a moment after the window is shown, and set up then, the device
    // put its own set-up time on that sound.
    void open() {
        if (ensureSink())
            wake();
    }

    void play(int clip, const QByteArray& wave, bool looped, int64_t askedAtUs) {
        auto samples = decoded(clip, wave); // none: an unplayable clip still cuts off
        if (!ensureSink())
            return;
        m_channel.play(std::move(samples), looped, askedAtUs);
        wake();
    }

    void stop(int64_t askedAtUs) {
        if (m_sink)
            m_channel.stop(askedAtUs);
    }

    struct ToHear {
        qint64 ms = 0;       // the last request to its end, or the longest a qint64 holds
        qint64 behindMs = 0; // of which before the last request begins
    };

    // What is still to be heard: the frames not yet written and what the device holds,
    // which is the clip's tail for a while after its last frame was written (or
    // silence, when the clip ended longer ago: a short wait all the same).
    ToHear toHear() const {
        if (!m_sink)
            return {};
        const qint64 left = m_channel.framesLeft();
        const qint64 behindMs = m_channel.framesBehind() * 1000 / outputRate;
        if (left == std::numeric_limits<qint64>::max())
            return {left, behindMs};
        if (left == 0 && !(m_pump && m_pump->isActive()))
            return {}; // resting: nothing has sounded for a while
        const qint64 queuedBytes = std::max<qint64>(0, m_sink->bufferSize() - m_sink->bytesFree());
        const qint64 queued = queuedBytes / std::max(1, m_format.bytesPerFrame());
        return {(left + queued) * 1000 / outputRate, behindMs};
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

    SoundChannel m_channel{outputRate};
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
    Worker* worker = m_thread->worker;
    QMetaObject::invokeMethod(
        worker, [worker] { worker->open(); }, Qt::QueuedConnection);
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
    const int64_t at = nowUs();
    QMetaObject::invokeMethod(
        worker, [worker, clip, wave, looped, at] { worker->play(clip, wave, looped, at); },
        Qt::QueuedConnection);
}

void ThreadedSoundOutput::drain(int maxMs) {
    Worker* worker = m_thread->worker;
    Worker::ToHear toHear;
    // Queued behind any play asked for before, so the clip has started when it answers.
    QMetaObject::invokeMethod(
        worker, [worker, &toHear] { toHear = worker->toHear(); }, Qt::BlockingQueuedConnection);
    if (toHear.ms <= 0)
        return;
    // An output that fell behind the game plays the last clip that much later; the
    // sound server plays out what it was handed a little after the device let it go.
    // Both are bounded, so a server that stopped taking frames never holds the close.
    const qint64 behind = std::min<qint64>(toHear.behindMs, maxBehindMs);
    const qint64 wait = std::min<qint64>(toHear.ms, maxMs + behind) + serverTailMs;
    QThread::msleep(static_cast<unsigned long>(wait));
}

void ThreadedSoundOutput::stop() {
    Worker* worker = m_thread->worker;
    const int64_t at = nowUs();
    QMetaObject::invokeMethod(
        worker, [worker, at] { worker->stop(at); }, Qt::QueuedConnection);
}
