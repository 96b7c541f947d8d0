#include "platform/soundoutput.h"

#include "platform/pulsesink.h"
#include "platform/soundchannel.h"
#include "platform/wave.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <limits>
#include <mutex>
#include <optional>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int outputRate = 44100;
// From the game's request to the moment it is heard, where the server lets a write land
// that soon: a little more than the sound thread takes to come to a request (under a
// millisecond, idle) and the first frame the server lets a write reach (4 to 5 ms on a
// local server), so each clip is still cut exactly at its gap. A request that comes later
// than that is heard at the first frame that can still be written.
constexpr int latencyMs = 15;
// Written ahead of the moment heard, enough to ride out a busy machine: a request
// rewrites what it changes of it, so it delays nothing.
constexpr int writeAheadMs = 200;
constexpr int pumpMs = 10;        // between refills while something plays
constexpr int restAfterMs = 1000; // of silence before the device rests
// What the sound server may still hold beyond the frame it says is heard.
constexpr int serverTailMs = 20;
// The longest a drain waits for an output that fell behind the game to reach the last clip.
constexpr int maxBehindMs = 1000;
// A request that finds no device looks for the server at once, at most this often: the
// server may be back by then, and the retry's schedule is slow.
constexpr int retryOnRequestMs = 250;

constexpr int64_t never = std::numeric_limits<int64_t>::max();

// When the game asked, on the asking thread: the sound thread may come to a request
// late, and the request's place in the game's time must not move with it.
int64_t nowUs() {
    return soundClockUs();
}

int64_t framesToMs(int64_t frames) {
    return frames >= never / 1000 ? never : frames * 1000 / outputRate;
}

int64_t msToFrames(int64_t ms) {
    return ms * outputRate / 1000;
}

// The game's thread wakes the sound thread through this, wherever that thread sleeps.
class Wakeup {
  public:
    Wakeup() : m_fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~Wakeup() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Wakeup(const Wakeup&) = delete;
    Wakeup& operator=(const Wakeup&) = delete;

    int fd() const { return m_fd; }
    void signal() const {
        const uint64_t one = 1;
        while (::write(m_fd, &one, sizeof one) < 0 && errno == EINTR) {
        }
    }
    void clear() const {
        uint64_t count = 0;
        while (::read(m_fd, &count, sizeof count) < 0 && errno == EINTR) {
        }
    }
    // With no device: sleeps until `untilUs` or a signal.
    void wait(int64_t untilUs) const {
        const int64_t left = untilUs - nowUs();
        if (left <= 0)
            return;
        pollfd one{m_fd, POLLIN, 0};
        ::poll(&one, 1, int(std::min<int64_t>((left + 999) / 1000, 60000)));
    }

  private:
    int m_fd;
};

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

struct ToHear {
    int64_t ms = 0;       // the last request to its end, or the longest an int64_t holds
    int64_t behindMs = 0; // of which before the last request begins
};

} // namespace

// What the game's thread and the sound thread share; the sound thread keeps it alive
// when it is left behind.
struct ThreadedSoundOutput::Shared {
    Wakeup wakeup;
    std::atomic<bool> quitting{false};
    std::mutex mutex;
    std::deque<Batch> batches;
    std::vector<std::shared_ptr<Reply<ToHear>>> questions; // answered after the batches
    std::shared_ptr<Reply<bool>> ended = std::make_shared<Reply<bool>>();
    std::thread thread;
};

// Lives on the sound thread and keeps the device written a little ahead of the moment
// heard, so the game's thread can block for seconds without the sound stopping.
class ThreadedSoundOutput::Worker {
  public:
    Worker(std::shared_ptr<Shared> shared, SoundSinkOpener openSink, int retryMs)
        : m_shared(std::move(shared)), m_openSink(std::move(openSink)), m_retryMs(retryMs) {}

    void run() {
        // The device is made ready as the game starts, not at its first sound: the
        // start-up sound comes only a moment after the window is shown, and set up
        // then, the device put its own set-up time on that sound.
        open();
        for (;;) {
            std::deque<Batch> batches;
            std::vector<std::shared_ptr<Reply<ToHear>>> questions;
            {
                const std::lock_guard<std::mutex> lock(m_shared->mutex);
                batches.swap(m_shared->batches);
                questions.swap(m_shared->questions);
            }
            if (m_shared->quitting)
                break;
            for (const Batch& batch : batches)
                take(batch);
            if (m_sink)
                pump();
            for (const auto& question : questions)
                question->give(toHear());
            if (!m_sink && nowUs() >= m_retryAtUs)
                open();
            sleep();
        }
        m_sink.reset();
    }

  private:
    void open() {
        m_lastTryUs = nowUs();
        m_sink = m_openSink(outputRate, m_shared->quitting);
        m_retryAtUs = nowUs() + int64_t(m_retryMs) * 1000;
        m_channel = SoundChannel(outputRate, int64_t(latencyMs) * 1000);
        m_written = 0;
        m_resting = true;
    }

    // A lost device is let go, with what it was to play: by the time a server returns
    // the game has moved on.
    bool usable() {
        if (m_sink && m_sink->lost()) {
            m_sink.reset();
            m_retryAtUs = nowUs() + int64_t(m_retryMs) * 1000;
        }
        return m_sink != nullptr;
    }

    void sleep() {
        if (!usable()) {
            m_shared->wakeup.wait(m_retryAtUs);
        } else {
            const int64_t wait = m_resting ? 1000 : pumpMs;
            m_sink->wait(nowUs() + wait * 1000, m_shared->wakeup.fd());
        }
        m_shared->wakeup.clear();
    }

    void take(const Batch& batch) {
        if (!usable() && nowUs() - m_lastTryUs >= int64_t(retryOnRequestMs) * 1000)
            open();
        if (!usable())
            return;
        // Decoded first: a clip's first decoding takes a while, and the moment must be the
        // one the frames are written at.
        std::vector<SoundChannel::Samples> samples;
        for (const Request& request : batch.requests)
            samples.push_back(request.clip != 0 ? decoded(request.clip, request.wave) : nullptr);
        // Woken first: where a device at rest (or just opened) stands is known only once
        // it plays, and a request laid from where it stood before may wait a second.
        if (m_resting) {
            m_resting = false;
            m_sink->wake();
        }
        const SoundSink::Position position = m_sink->position();
        const SoundChannel::Moment at{nowUs(), position.heard, position.writable};
        int64_t changedFrom = never;
        for (std::size_t i = 0; i < samples.size(); ++i)
            changedFrom = std::min(changedFrom, m_channel.request(std::move(samples[i]),
                                                                  batch.requests[i].looped,
                                                                  batch.askedAtUs, at));
        // What was written from there on is written again.
        m_written = std::min(m_written, changedFrom);
        m_lastSoundUs = nowUs();
    }

    void pump() {
        if (!usable() || m_resting)
            return;
        const SoundSink::Position position = m_sink->position();
        m_channel.forget(position.heard);
        if (m_channel.end() > position.heard) {
            m_lastSoundUs = nowUs();
        } else if (nowUs() - m_lastSoundUs > int64_t(restAfterMs) * 1000) {
            // Nothing has played for a while: the device rests, so an idle game costs
            // the server and the processor nothing for sound.
            m_sink->rest();
            m_resting = true;
            return;
        }
        // A request may begin before the first frame the device now says it can write:
        // what it wrote since the request was laid is still tried, as the server drops
        // only what it has passed.
        const int64_t from = std::max(m_written, position.heard);
        const int64_t to = position.writable + msToFrames(writeAheadMs);
        if (to <= from)
            return;
        const int channels = m_sink->channels();
        m_scratch.resize(std::size_t((to - from) * channels));
        m_channel.render(m_scratch.data(), from, to - from, channels);
        m_sink->write(from, m_scratch.data(), to - from);
        m_written = to;
    }

    // What is still to be heard, from the frame heard now.
    ToHear toHear() {
        if (!usable() || m_resting)
            return {};
        const int64_t heard = m_sink->position().heard;
        const int64_t end = m_channel.end();
        if (end <= heard)
            return {};
        return {framesToMs(end - heard),
                framesToMs(std::max<int64_t>(0, m_channel.lastStart() - heard))};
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

    std::shared_ptr<Shared> m_shared;
    SoundSinkOpener m_openSink;
    int m_retryMs;
    SoundChannel m_channel{outputRate, int64_t(latencyMs) * 1000};
    std::unique_ptr<SoundSink> m_sink;
    int64_t m_written = 0; // the first frame not yet written
    bool m_resting = true;
    int64_t m_lastSoundUs = 0;
    int64_t m_lastTryUs = 0;
    int64_t m_retryAtUs = 0;
    std::vector<int16_t> m_scratch;
    QHash<int, std::shared_ptr<const std::vector<int16_t>>> m_cache;
};

// Where the game's thread goes back to its event loop: the first event the loop hands out
// after the call (an event of its own, posted ahead of the others when the call first
// asks for a sound), before it handles the next event that begins a call of its own
// (input, a timer, a queued call), and when it is about to sleep for want of events.
class ThreadedSoundOutput::HandOverPoints final : public QObject {
  public:
    explicit HandOverPoints(ThreadedSoundOutput& output) : m_output(output) {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app || app->thread() != QThread::currentThread())
            return;
        m_inLoop = true;
        app->installEventFilter(this);
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
            QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                             [this] { m_output.handOver(); });
    }

    // Asked for at the call's first request.
    void handOverAfterTheCall() {
        if (m_inLoop)
            QCoreApplication::postEvent(this, new QEvent(afterTheCall()), Qt::HighEventPriority);
    }

    bool event(QEvent* event) override {
        if (event->type() != afterTheCall())
            return QObject::event(event);
        m_output.handOver();
        return true;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Timer:
        case QEvent::MetaCall:
        case QEvent::SockAct:
        case QEvent::Close:
        case QEvent::Quit:
            m_output.handOver();
            break;
        default:
            // What the window system sends comes from the event loop; what a handler
            // sends on its way (a paint, a layout, a focus change) is part of its call.
            if (event->spontaneous())
                m_output.handOver();
            break;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    static QEvent::Type afterTheCall() {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }

    ThreadedSoundOutput& m_output;
    bool m_inLoop = false; // on the thread of a running application's event loop
};

namespace {
// The outputs made on this thread, for the clock's pauses to hand their requests over.
thread_local std::vector<ThreadedSoundOutput*> outputsHere;
} // namespace

int64_t soundClockUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

SoundSinkOpener soundServerOpener() {
    return [](int rate, const std::atomic<bool>& quitting) {
        return openPulseSink(rate, writeAheadMs, quitting);
    };
}

ThreadedSoundOutput::ThreadedSoundOutput() : ThreadedSoundOutput(soundServerOpener(), Bounds{}) {}

ThreadedSoundOutput::ThreadedSoundOutput(SoundSinkOpener openSink, Bounds bounds)
    : m_shared(std::make_shared<Shared>()), m_bounds(bounds) {
    auto worker = std::make_shared<Worker>(m_shared, std::move(openSink), bounds.retryMs);
    std::shared_ptr<Reply<bool>> ended = m_shared->ended;
    m_shared->thread = std::thread([worker, ended] {
        pthread_setname_np(pthread_self(), "sound");
        worker->run();
        ended->give(true);
    });
    m_handOverPoints = std::make_unique<HandOverPoints>(*this);
    outputsHere.push_back(this);
}

ThreadedSoundOutput::~ThreadedSoundOutput() {
    outputsHere.erase(std::remove(outputsHere.begin(), outputsHere.end(), this), outputsHere.end());
    m_handOverPoints.reset();
    handOver();
    m_shared->quitting = true;
    m_shared->wakeup.signal();
    if (m_shared->ended->wait(m_bounds.shutDownMs)) {
        m_shared->thread.join();
        return;
    }
    // The sound thread is held inside a device that does not answer. It is left to end
    // by itself, closing the device, if the device answers before the process ends.
    m_shared->thread.detach();
}

void ThreadedSoundOutput::handOverAll() {
    for (ThreadedSoundOutput* output : outputsHere)
        output->handOver();
}

void ThreadedSoundOutput::gather(Request request) {
    if (m_batch.requests.empty()) {
        m_batch.askedAtUs = nowUs();
        m_handOverPoints->handOverAfterTheCall();
    }
    m_batch.requests.push_back(std::move(request));
}

void ThreadedSoundOutput::handOver() {
    if (m_batch.requests.empty())
        return;
    {
        const std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->batches.push_back(std::move(m_batch));
    }
    m_batch = Batch{};
    m_shared->wakeup.signal();
}

void ThreadedSoundOutput::play(int clip, const QByteArray& wave, bool looped) {
    gather({clip, wave, looped});
}

void ThreadedSoundOutput::stop() {
    gather({0, QByteArray(), false});
}

void ThreadedSoundOutput::drain(int maxMs) {
    handOver();
    auto answer = std::make_shared<Reply<ToHear>>();
    {
        const std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->questions.push_back(answer);
    }
    m_shared->wakeup.signal();
    // A sound thread that does not answer is held by a device that stopped: nothing is
    // heard, so there is nothing to wait for.
    const std::optional<ToHear> toHear = answer->wait(m_bounds.answerMs);
    if (!toHear)
        return;
    const int64_t wait =
        drainWaitMs(toHear->ms, toHear->behindMs, maxMs, maxBehindMs, serverTailMs);
    if (wait > 0)
        QThread::msleep(static_cast<unsigned long>(wait));
}
