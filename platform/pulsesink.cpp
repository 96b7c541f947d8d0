#include "platform/pulsesink.h"

#include <pulse/context.h>
#include <pulse/mainloop.h>
#include <pulse/stream.h>
#include <pulse/timeval.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <poll.h>
#include <vector>

namespace {

int64_t nowUs() {
    return soundClockUs();
}

// A playback stream on the sound server that the sound library itself finds: the
// server named by PULSE_SERVER, by client.conf's default-server (PULSE_CLIENTCONFIG too),
// by the X root window, the user's own socket or the system-wide one. Its main loop runs
// only inside this sink's calls, each with a deadline, so no call waits unbounded on a
// server that stopped answering.
class PulseSink final : public SoundSink {
  public:
    static std::unique_ptr<SoundSink> open(int rate, int writeAheadMs,
                                           const std::atomic<bool>& quitting) {
        auto sink = std::unique_ptr<PulseSink>(new PulseSink(rate, writeAheadMs));
        return sink->connect(quitting) ? std::move(sink) : nullptr;
    }

    ~PulseSink() override {
        if (m_stream) {
            pa_stream_set_state_callback(m_stream, nullptr, nullptr);
            pa_stream_disconnect(m_stream);
            pa_stream_unref(m_stream);
        }
        if (m_context) {
            pa_context_set_state_callback(m_context, nullptr, nullptr);
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
        }
        if (m_loop)
            pa_mainloop_free(m_loop);
    }

    int channels() const override { return 1; }

    // Reckoned from the server's last account of its read index, asked for every few
    // milliseconds while the stream plays and timed here on its arrival: the library's
    // own clock for the stream runs on from when the stream was made, and through a rest.
    Position position() override {
        const int64_t now = nowUs();
        if (m_timingAsked == 0 && now - m_timingAtUs >= timingEveryUs)
            askTiming();
        if (!m_timing)
            return {0, msToFrames(writeMarginMs)};
        int64_t read = m_timing->readIndex;
        // Played on since the account, or since the stream was woken after it: an
        // account from before a wake stands for a stream at rest, which reads nothing.
        int64_t since = 0;
        if (!m_corked)
            since = m_wokenAtUs > m_timingAtUs ? m_wokenAtUs : m_timing->playing ? m_timingAtUs : 0;
        if (since > 0)
            read += usecToFrames(pa_usec_t(std::min<int64_t>(now - since, maxReckonedUs)));
        const int64_t heard = std::max<int64_t>(0, read - m_timing->inSink);
        // The server hands frames to its device a device's latency ahead of the moment
        // heard, and may take that much again before a write reaches it. A stream the
        // device has not yet read from (just made or woken, on a device still playing out
        // what it took before) has no frame there: its next frame is the first the device
        // takes, and a write reaches it in time until then.
        const int64_t taken = m_timing->playing ? m_timing->inSink : 0;
        return {heard, read + taken + msToFrames(writeMarginMs)};
    }

    void write(int64_t at, const int16_t* samples, int64_t frames) override {
        if (lost())
            return;
        const auto bytes = std::size_t(frames) * sizeof(int16_t);
        if (pa_stream_write(m_stream, samples, bytes, nullptr, at * int64_t(sizeof(int16_t)),
                            PA_SEEK_ABSOLUTE) < 0)
            m_failed = true;
        iterate(0);
    }

    void rest() override { cork(true); }

    // The account kept from before is stale by now: taken as the stream was made, or as
    // it went to rest, it may hold a sink latency of a second or more (an idle sink runs
    // far ahead, and comes back near to what the stream asks only as it plays that out),
    // and a sound laid from it waits the difference. So the stream's timing is asked
    // again and its answer awaited, briefly, before the first sound is laid.
    void wake() override {
        if (!m_corked || lost())
            return;
        cork(false);
        const int64_t deadline = nowUs() + int64_t(wakeAnswerMs) * 1000;
        while (m_timingAsked > 0 && !lost() && nowUs() < deadline)
            iterate(deadline - nowUs());
    }

    bool lost() override {
        return m_failed || pa_context_get_state(m_context) != PA_CONTEXT_READY ||
               pa_stream_get_state(m_stream) != PA_STREAM_READY;
    }

    void wait(int64_t untilUs, int wakeFd) override {
        m_wakeFd = wakeFd;
        m_woken = false;
        do {
            iterate(untilUs - nowUs());
        } while (!m_woken && !lost() && nowUs() < untilUs);
        m_wakeFd = -1;
    }

  private:
    static constexpr int connectMs = 500; // the longest one try to reach the server takes
    static constexpr int writeMarginMs = 3;
    // The longest a wake waits for the server's account of the woken stream (well under
    // a millisecond on an idle local server): past it, the last account stands.
    static constexpr int wakeAnswerMs = 50;
    static constexpr int64_t timingEveryUs = 20000;
    // What the sink is left ahead of the moment heard as the stream joins: played out long
    // before the game's first sound is asked for, and more than a server takes between
    // two requests of the stream's, unless it is very busy.
    static constexpr int leftAheadMs = 30;
    static constexpr int takeBackTries = 3;
    // The longest the read index is reckoned on from one account: a server that stopped
    // answering is not taken to play on for ever.
    static constexpr int64_t maxReckonedUs = 1000000;

    struct Timing {
        int64_t readIndex = 0; // frames
        int64_t inSink = 0;    // frames the device holds
        bool playing = false;
    };

    PulseSink(int rate, int writeAheadMs)
        : m_rate(rate), m_writeAheadMs(writeAheadMs), m_loop(pa_mainloop_new()) {
        pa_mainloop_set_poll_func(m_loop, &PulseSink::poll, this);
    }

    int64_t usecToFrames(pa_usec_t us) const { return int64_t(us * uint64_t(m_rate) / 1000000); }
    int64_t msToFrames(int ms) const { return int64_t(ms) * m_rate / 1000; }

    bool connect(const std::atomic<bool>& quitting) {
        m_context = pa_context_new(pa_mainloop_get_api(m_loop), "Slots_Brackmoor");
        if (!m_context)
            return false;
        // No server of its own started: the game plays silently where none runs.
        if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return false;
        const int64_t deadline = nowUs() + int64_t(connectMs) * 1000;
        const auto settle = [&](auto ready, auto failed) {
            while (!ready()) {
                if (failed() || quitting || nowUs() >= deadline)
                    return false;
                iterate(std::min<int64_t>(deadline - nowUs(), 20000));
            }
            return true;
        };
        if (!settle([this] { return pa_context_get_state(m_context) == PA_CONTEXT_READY; },
                    [this] { return !PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context)); }))
            return false;

        const pa_sample_spec sampleFormat{PA_SAMPLE_S16NE, uint32_t(m_rate), 1};
        m_stream = pa_stream_new(m_context, "sound", &sampleFormat, nullptr);
        if (!m_stream)
            return false;
        m_attributes.maxlength = uint32_t(-1);
        m_attributes.tlength = bytesFor(msToFrames(m_writeAheadMs));
        // Playing goes on through an underrun, and starts when the stream is woken.
        m_attributes.prebuf = 0;
        // With early requests the server's device holds only this much: frames further
        // ahead stay in the stream's buffer, where a request can still rewrite them.
        m_attributes.minreq = bytesFor(msToFrames(5));
        m_attributes.fragsize = uint32_t(-1);
        const auto flags = pa_stream_flags_t(PA_STREAM_EARLY_REQUESTS | PA_STREAM_START_CORKED);
        if (pa_stream_connect_playback(m_stream, nullptr, &m_attributes, flags, nullptr, nullptr) <
            0)
            return false;
        m_corked = true;
        if (!settle([this] { return pa_stream_get_state(m_stream) == PA_STREAM_READY; },
                    [this] { return !PA_STREAM_IS_GOOD(pa_stream_get_state(m_stream)); }))
            return false;
        const auto answered = [&] {
            askTiming();
            return settle([this] { return m_timing.has_value() && m_timingAsked == 0; },
                          [this] { return lost(); });
        };
        if (!answered())
            return false;
        takeBackRunAhead(answered);
        return !lost();
    }

    // A sink that nobody asks a latency of plays as far ahead as it may (an idle null sink
    // two seconds at once), and keeps what it played when a stream joins that asks for
    // less: as a stream is woken the server takes back no more than the latency then asked
    // of the sink, so the first sound would wait until all of that has played. So the
    // stream asks for nearly all of it, is woken for a moment, which has the server take
    // that much back, and asks for its own latency again before the sink plays on: the
    // little left ahead keeps the sink from running dry, and so from playing that far
    // ahead again, until the second ask reaches it. Where that comes too late (a very busy
    // server), the sink stands as far ahead as before, and it is tried again. `answered`
    // asks the server where the stream stands and awaits the answer, within the connect's
    // bound.
    template <typename Answered> void takeBackRunAhead(Answered answered) {
        for (int attempt = 0; attempt < takeBackTries; ++attempt) {
            const int64_t ahead = runAheadNow();
            if (ahead <= msToFrames(2 * leftAheadMs))
                return;
            pa_buffer_attr nearlyAll = m_attributes;
            nearlyAll.minreq = bytesFor(ahead - msToFrames(leftAheadMs));
            nearlyAll.tlength = std::max(m_attributes.tlength, nearlyAll.minreq + bytesFor(1));
            if (!done(pa_stream_set_buffer_attr(m_stream, &nearlyAll, nullptr, nullptr)))
                return; // a server too old to be asked: the sound waits, as it must there
            const bool sent =
                done(pa_stream_cork(m_stream, 0, nullptr, nullptr)) &&
                done(pa_stream_set_buffer_attr(m_stream, &m_attributes, nullptr, nullptr)) &&
                done(pa_stream_cork(m_stream, 1, nullptr, nullptr));
            if (!sent)
                m_failed = true;
            if (!sent || !answered())
                return;
        }
    }

    // How far the sink plays ahead of the moment heard, by the server's last account less
    // the time since the server gave it (the game's thread may have come to it late).
    int64_t runAheadNow() const {
        const pa_timing_info* timing = pa_stream_get_timing_info(m_stream);
        if (!timing)
            return 0;
        const pa_usec_t age = pa_timeval_age(&timing->timestamp);
        return timing->sink_usec > age ? usecToFrames(timing->sink_usec - age) : 0;
    }

    // False where the library could not send the request.
    static bool done(pa_operation* operation) {
        if (!operation)
            return false;
        pa_operation_unref(operation);
        return true;
    }

    uint32_t bytesFor(int64_t frames) const { return uint32_t(frames * int64_t(sizeof(int16_t))); }

    void cork(bool corked) {
        if (corked == m_corked || lost())
            return;
        m_corked = corked;
        if (!corked)
            m_wokenAtUs = nowUs();
        done(pa_stream_cork(m_stream, corked ? 1 : 0, nullptr, nullptr));
        askTiming();
        iterate(0);
    }

    // Answered in order: the last answer is the account of the stream as it stands.
    void askTiming() {
        if (lost())
            return;
        if (done(pa_stream_update_timing_info(m_stream, &PulseSink::timed, this)))
            ++m_timingAsked;
    }

    static void timed(pa_stream* stream, int success, void* self) {
        auto* sink = static_cast<PulseSink*>(self);
        --sink->m_timingAsked;
        const pa_timing_info* timing = pa_stream_get_timing_info(stream);
        if (!success || !timing || timing->read_index_corrupt)
            return;
        sink->m_timingAtUs = nowUs();
        sink->m_timing = Timing{timing->read_index / int64_t(sizeof(int16_t)),
                                sink->usecToFrames(timing->sink_usec), timing->playing != 0};
    }

    // One turn of the main loop, sleeping at most `us` for the server or the game.
    void iterate(int64_t us) {
        if (pa_mainloop_prepare(m_loop, int(std::clamp<int64_t>(us, 0, 1000000))) < 0 ||
            pa_mainloop_poll(m_loop) < 0 || pa_mainloop_dispatch(m_loop) < 0)
            m_failed = true;
    }

    // The main loop's poll, with the game's wake beside the server's sockets.
    static int poll(pollfd* fds, unsigned long count, int timeoutMs, void* self) {
        auto* sink = static_cast<PulseSink*>(self);
        std::vector<pollfd>& all = sink->m_pollFds;
        all.assign(fds, fds + count);
        if (sink->m_wakeFd >= 0)
            all.push_back({sink->m_wakeFd, POLLIN, 0});
        int ready = ::poll(all.data(), all.size(), timeoutMs);
        if (ready < 0)
            return ready;
        for (unsigned long i = 0; i < count; ++i)
            fds[i].revents = all[i].revents;
        if (sink->m_wakeFd >= 0 && all.back().revents != 0) {
            sink->m_woken = true;
            --ready;
        }
        return ready;
    }

    int m_rate;
    int m_writeAheadMs;
    pa_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
    pa_buffer_attr m_attributes{};
    bool m_corked = false;
    bool m_failed = false;
    std::optional<Timing> m_timing;
    int64_t m_timingAtUs = 0;
    int m_timingAsked = 0; // accounts asked for and not yet given
    int64_t m_wokenAtUs = 0;
    int m_wakeFd = -1;
    bool m_woken = false;
    std::vector<pollfd> m_pollFds;
};

} // namespace

std::unique_ptr<SoundSink> openPulseSink(int rate, int writeAheadMs,
                                         const std::atomic<bool>& quitting) {
    return PulseSink::open(rate, writeAheadMs, quitting);
}
