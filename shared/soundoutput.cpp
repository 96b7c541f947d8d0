#include "shared/soundoutput.h"

#include "shared/soundchannel.h"
#include "shared/wave.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QDeadlineTimer>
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
// How much longer than asked a drain may wait for the sound server to play out what it
// still holds after the last frame was written to it.
constexpr int drainMarginMs = 100;
constexpr int drainPollMs = 5;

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
    // The device is made ready as the game starts, not at its first sound: a server's
    // new stream can take most of a second to begin taking frames, and the start-up
    // sound comes only a moment after the window is shown.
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

    // How long until the last request has been heard to its end: frames not yet
    // written, and what the device and the sound server still hold of it, which the
    // server's own count of what it has played shows.
    qint64 usToHear() const {
        if (!m_sink)
            return 0;
        const qint64 left = m_channel.framesLeft();
        if (left == std::numeric_limits<qint64>::max())
            return left;
        if (left == 0 && !(m_pump && m_pump->isActive()))
            return 0; // resting: nothing has sounded for a while
        const qint64 end = left > 0 ? m_written + left : m_soundEnd;
        return std::max<qint64>(0, end * 1000000 / outputRate - m_sink->processedUSecs());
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
        const qint64 heard = m_channel.fill(m_scratch.data(), frames, m_format.channelCount());
        if (heard > 0)
            m_soundEnd = m_written + heard;
        m_written += frames;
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
    qint64 m_written = 0;  // frames written since the device was started
    qint64 m_soundEnd = 0; // the frame after the last one that carried a clip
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
    // The server still holds the clip's tail for a while after its last frame was
    // written; the wait ends when the server has played it, or at the bound, so a
    // server that stopped answering never holds the close.
    const QDeadlineTimer deadline(maxMs + drainMarginMs, Qt::PreciseTimer);
    for (;;) {
        qint64 toHear = 0;
        // Queued behind any play asked for before, so the clip has started when it answers.
        QMetaObject::invokeMethod(
            worker, [worker, &toHear] { toHear = worker->usToHear(); },
            Qt::BlockingQueuedConnection);
        if (toHear <= 0 || deadline.hasExpired())
            return;
        const qint64 waitMs =
            std::min<qint64>({(toHear + 999) / 1000, drainPollMs, deadline.remainingTime()});
        QThread::msleep(static_cast<unsigned long>(std::max<qint64>(1, waitMs)));
    }
}

void ThreadedSoundOutput::stop() {
    Worker* worker = m_thread->worker;
    const int64_t at = nowUs();
    QMetaObject::invokeMethod(
        worker, [worker, at] { worker->stop(at); }, Qt::QueuedConnection);
}
