#include "shared/soundoutput.h"

#include "shared/soundchannel.h"
#include "shared/wave.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QHash>
#include <QMediaDevices>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int outputRate = 44100;
constexpr int pumpInterval = 10;    // ms between refills of the device's buffer
constexpr int writeAheadMs = 60;    // the most written ahead of the moment it is heard
constexpr int idleBeforeRest = 100; // pump ticks of silence before the device rests
// Each request is heard this long after it was asked: more than the output writes ahead
// (and a refill's lateness on a busy machine), so every request that falls before a
// frame is known when the frame is written.
constexpr int latencyMs = writeAheadMs + 2 * pumpInterval;
// What the sound server may still hold when the device has let a clip's last frame go:
// its own buffer and the latency of the output behind it.
constexpr int serverTailMs = 60;
// The longest a drain waits for an output that fell behind the game to reach the last clip.
constexpr int maxBehindMs = 1000;

constexpr int64_t never = std::numeric_limits<int64_t>::max();

// When the game asked, on the asking thread: the sound thread may come to a request
// late, and the request's place in the game's time must not move with it.
int64_t nowUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// When the next frame written will be heard, `queued` frames being ahead of it.
int64_t heardAtUs(int64_t queued) {
    return nowUs() + queued * 1000000 / outputRate;
}

int64_t framesToMs(int64_t frames) {
    return frames >= never / 1000 ? never : frames * 1000 / outputRate;
}

// Qt's sound engine asks for the sound server once, the first time any sound is asked
// of it, and never again when none answered then (it reconnects by itself only to a
// server it once had). So it is first asked only once a server listens at the address
// the sound library would try: a game started before its server hears it when it comes.
bool soundServerListens() {
    QString path;
    const QString server = qEnvironmentVariable("PULSE_SERVER");
    if (server.startsWith(QLatin1String("unix:"))) {
        path = server.mid(5);
    } else if (server.startsWith(QLatin1Char('/'))) {
        path = server;
    } else if (!server.isEmpty()) {
        return true; // a server over the network, or a list: only the engine can tell
    } else {
        QString runtime = qEnvironmentVariable("PULSE_RUNTIME_PATH");
        if (runtime.isEmpty()) {
            const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
            runtime = (xdg.isEmpty() ? QStringLiteral("/run/user/%1").arg(getuid()) : xdg) +
                      QStringLiteral("/pulse");
        }
        path = runtime + QStringLiteral("/native");
    }
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address{};
    if (native.size() >= int(sizeof(address.sun_path)))
        return true;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, native.constData(), std::size_t(native.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return true;
    // Without blocking: a server that stopped answering may have a full queue.
    const bool listens =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 ||
        errno == EAGAIN || errno == EINPROGRESS;
    ::close(fd);
    return listens;
}

class QtSoundSink final : public SoundSink {
  public:
    static std::unique_ptr<SoundSink> open(int rate) {
        static std::atomic<bool> engineAsked{false};
        if (!engineAsked && !soundServerListens())
            return nullptr;
        engineAsked = true;
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return nullptr;
        QAudioFormat format;
        format.setSampleRate(rate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        if (!device.isFormatSupported(format))
            format.setChannelCount(2);
        auto sink = std::unique_ptr<QtSoundSink>(new QtSoundSink(device, format));
        if (sink->lost())
            return nullptr;
        return sink;
    }

    ~QtSoundSink() override { m_sink.stop(); }

    int channels() const override { return m_format.channelCount(); }
    int64_t framesFree() override {
        return lost() ? 0 : m_sink.bytesFree() / m_format.bytesPerFrame();
    }
    int64_t framesQueued() override {
        if (lost())
            return 0;
        return std::max<int64_t>(0, m_sink.bufferSize() - m_sink.bytesFree()) /
               m_format.bytesPerFrame();
    }
    void write(const int16_t* samples, int64_t frames) override {
        if (!lost())
            m_device->write(reinterpret_cast<const char*>(samples),
                            frames * m_format.bytesPerFrame());
    }
    void rest() override { m_sink.suspend(); }
    void wake() override {
        if (m_sink.state() == QAudio::SuspendedState)
            m_sink.resume();
    }
    // A server that went away stops the sink with an error, and its device goes with it.
    bool lost() override {
        const QAudio::Error error = m_sink.error();
        return !m_device || m_sink.state() == QAudio::StoppedState ||
               (error != QAudio::NoError && error != QAudio::UnderrunError);
    }

  private:
    QtSoundSink(const QAudioDevice& device, const QAudioFormat& format)
        : m_format(format), m_sink(device, format) {
        m_sink.setBufferSize(m_format.bytesForDuration(writeAheadMs * 1000));
        m_device = m_sink.start();
    }

    QAudioFormat m_format;
    QAudioSink m_sink;
    QPointer<QIODevice> m_device; // the sink's own, gone when the server goes
};

} // namespace

// Lives on the sound thread and pushes the channel into the device a little at a time,
// so the game's thread can block for seconds without the sound stopping.
class ThreadedSoundOutput::Worker final : public QObject {
  public:
    Worker(SoundSinkOpener openSink, int retryMs) : m_openSink(std::move(openSink)) {
        m_pump->setTimerType(Qt::PreciseTimer);
        m_pump->setInterval(pumpInterval);
        QObject::connect(m_pump, &QTimer::timeout, this, [this] { pump(); });
        m_retry->setSingleShot(true);
        m_retry->setInterval(retryMs);
        QObject::connect(m_retry, &QTimer::timeout, this, [this] { open(); });
    }

    // The device is made ready as the game starts, not at its first sound: the start-up
    // sound comes only a moment after the window is shown, and set up then, the device
    // put its own set-up time on that sound.
    void open() {
        if (m_sink)
            return;
        m_sink = m_openSink(outputRate);
        if (!m_sink) {
            m_retry->start();
            return;
        }
        wake();
    }

    void play(int clip, const QByteArray& wave, bool looped, int64_t askedAtUs) {
        auto samples = decoded(clip, wave); // none: an unplayable clip still cuts off
        if (!usable())
            return;
        m_channel.play(std::move(samples), looped, askedAtUs);
        wake();
    }

    void stop(int64_t askedAtUs) {
        // A resting device has nothing to cut.
        if (usable() && m_pump->isActive())
            m_channel.stop(askedAtUs);
    }

    // Inside the thread's loop: Qt's audio sink cannot be destroyed once the loop ended.
    void shutDown() {
        m_pump->stop();
        m_retry->stop();
        m_sink.reset();
    }

    ~Worker() override {
        // Never closed inside the loop (a thread left behind): let go rather than destroyed.
        (void)m_sink.release();
    }

    struct ToHear {
        int64_t ms = 0;       // the last request to its end, or the longest an int64_t holds
        int64_t behindMs = 0; // of which before the last request begins
    };

    // What is still to be heard: what the device holds and the frames not yet written,
    // which is the clip's tail for a while after its last frame was written (or
    // silence, when the clip ended longer ago: a short wait all the same).
    ToHear toHear() {
        if (!usable() || !m_pump->isActive())
            return {}; // no device, or resting: nothing has sounded for a while
        const int64_t queued = m_sink->framesQueued();
        const SoundChannel::Ahead ahead = m_channel.ahead(heardAtUs(queued));
        return {framesToMs(std::min(never - queued, ahead.left) + queued),
                framesToMs(ahead.beforeLast + queued)};
    }

  private:
    // A lost device is let go, with what it was to play: by the time a server returns
    // the game has moved on. It is opened again at once, as a resting device is found
    // lost only when the game next asks for a sound (the server may be back by then),
    // and after that on the retry's slow schedule.
    bool usable() {
        if (!m_sink)
            return false;
        if (!m_sink->lost())
            return true;
        m_pump->stop();
        m_sink.reset();
        m_channel = SoundChannel(outputRate, latencyMs * 1000);
        open();
        return m_sink != nullptr;
    }

    void wake() {
        m_idleTicks = 0;
        m_sink->wake(); // a server slow to answer holds the thread here for a while
        if (m_pump->isActive())
            return;
        m_pump->start();
        // Not written at once: the requests the game made together (a click and its stop)
        // are laid on the timeline first.
        QMetaObject::invokeMethod(
            this, [this] { pump(); }, Qt::QueuedConnection);
    }

    void pump() {
        // Every request asked for by now is on the timeline before any frame is written,
        // however long the device held this thread: frames are written only as far ahead
        // as the latency, so a request asked later falls after them.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        if (!usable())
            return;
        // Nothing has played for a while: let the device rest, so an idle game costs no
        // processor time for sound.
        if (!m_channel.playing() && ++m_idleTicks > idleBeforeRest) {
            m_pump->stop();
            m_sink->rest();
            return;
        }
        const int64_t queued = m_sink->framesQueued();
        const int64_t frames =
            std::min(m_sink->framesFree(), int64_t(writeAheadMs) * outputRate / 1000 - queued);
        if (frames <= 0)
            return;
        const int channels = m_sink->channels();
        m_scratch.resize(std::size_t(frames * channels));
        m_channel.fill(m_scratch.data(), frames, channels, heardAtUs(queued));
        m_sink->write(m_scratch.data(), frames);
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

    SoundSinkOpener m_openSink;
    SoundChannel m_channel{outputRate, latencyMs * 1000};
    std::unique_ptr<SoundSink> m_sink;
    QTimer* m_pump = new QTimer(this);
    QTimer* m_retry = new QTimer(this);
    std::vector<int16_t> m_scratch;
    QHash<int, std::shared_ptr<const std::vector<int16_t>>> m_cache;
    int m_idleTicks = 0;
};

struct ThreadedSoundOutput::Thread {
    QThread thread;
    Worker* worker = nullptr;
};

namespace {

// An answer from the sound thread, kept alive by whichever side is last: a wait that
// ended leaves it to the sound thread's late answer.
template <typename Value> class Reply {
  public:
    // False when the waiting side has stopped waiting.
    bool give(Value value) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_value = value;
        m_given = true;
        m_signal.notify_all();
        return !m_abandoned;
    }
    // Nothing when no answer came within `ms`; a later one finds nobody waiting.
    std::optional<Value> wait(int ms) {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_signal.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_given; })) {
            m_abandoned = true;
            return std::nullopt;
        }
        return m_value;
    }

  private:
    std::mutex m_mutex;
    std::condition_variable m_signal;
    bool m_given = false;
    bool m_abandoned = false;
    Value m_value{};
};

} // namespace

ThreadedSoundOutput::ThreadedSoundOutput() : ThreadedSoundOutput(&QtSoundSink::open, Bounds{}) {}

ThreadedSoundOutput::ThreadedSoundOutput(SoundSinkOpener openSink, Bounds bounds)
    : m_thread(std::make_unique<Thread>()), m_bounds(bounds) {
    m_thread->thread.setObjectName(QStringLiteral("sound"));
    m_thread->worker = new Worker(std::move(openSink), bounds.retryMs);
    m_thread->worker->moveToThread(&m_thread->thread);
    QObject::connect(&m_thread->thread, &QThread::finished, m_thread->worker,
                     &QObject::deleteLater);
    m_thread->thread.start();
    Worker* worker = m_thread->worker;
    QMetaObject::invokeMethod(
        worker, [worker] { worker->open(); }, Qt::QueuedConnection);
}

ThreadedSoundOutput::~ThreadedSoundOutput() {
    QDeadlineTimer bound(m_bounds.shutDownMs);
    Worker* worker = m_thread->worker;
    auto closed = std::make_shared<Reply<bool>>();
    // The thread is told to end from here once it has closed the device: a thread that
    // ended on a request of this thread could take its event dispatcher with it between
    // the request being queued and the dispatcher being woken for it. Only a thread
    // left behind ends itself, long after.
    QMetaObject::invokeMethod(
        worker,
        [worker, closed] {
            worker->shutDown();
            if (!closed->give(true))
                QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    if (closed->wait(int(bound.remainingTime()))) {
        m_thread->thread.quit();
        if (m_thread->thread.wait(bound))
            return;
    }
    // The sound thread is held inside the sound server's library. Destroying a running
    // thread would abort the process, and the game must still end with its status: the
    // thread is left to the end of the process, and closes the device and ends by itself
    // if the server answers before that.
    (void)m_thread.release();
    // The library's own state is torn down as the process ends, under the thread still
    // inside it, and it aborts on that. Registered last, this runs before that teardown
    // and ends the process there with its status.
    static std::once_flag endEarly;
    std::call_once(endEarly, [] {
        on_exit(
            [](int status, void*) {
                std::fflush(nullptr);
                std::_Exit(status);
            },
            nullptr);
    });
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
    auto answer = std::make_shared<Reply<Worker::ToHear>>();
    // Queued behind any play asked for before, so the clip is on the timeline when it
    // answers.
    QMetaObject::invokeMethod(
        worker, [worker, answer] { answer->give(worker->toHear()); }, Qt::QueuedConnection);
    // A sound thread that does not answer is held by a server that stopped: nothing is
    // heard, so there is nothing to wait for.
    const std::optional<Worker::ToHear> toHear = answer->wait(m_bounds.answerMs);
    if (!toHear)
        return;
    const int64_t wait =
        drainWaitMs(toHear->ms, toHear->behindMs, maxMs, maxBehindMs, serverTailMs);
    if (wait > 0)
        QThread::msleep(static_cast<unsigned long>(wait));
}

void ThreadedSoundOutput::stop() {
    Worker* worker = m_thread->worker;
    const int64_t at = nowUs();
    QMetaObject::invokeMethod(
        worker, [worker, at] { worker->stop(at); }, Qt::QueuedConnection);
}
