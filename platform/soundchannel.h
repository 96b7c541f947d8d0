// The game's one sound channel as the output hears it: each request laid on the output's
// own count of frames, where it begins and where the next one cuts it off. What the
// channel holds is a timeline, not a cursor, so the output can render any stretch of it
// again: frames written ahead and not yet heard are rewritten when a request changes them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class SoundChannel {
  public:
    using Samples = std::shared_ptr<const std::vector<int16_t>>;

    // Where the output stands when a request reaches it: the frame heard at `nowUs` on
    // the game's monotonic clock, and the first frame it can still write or rewrite.
    struct Moment {
        int64_t nowUs = 0;
        int64_t heard = 0;
        int64_t writable = 0;
    };

    // Each request is heard `latencyUs` after the game asked for it, where the output
    // can still write that frame, and at the first frame it can write otherwise. With
    // the latency a little longer than the output takes to come to a request, every
    // clip is cut by the next exactly at its gap in the game's time.
    SoundChannel(int rate, int64_t latencyUs) : m_rate(rate), m_latencyUs(latencyUs) {}

    // A new request cuts off the clip playing, as the game's one channel does; but an
    // output that fell behind the game (a sound thread held up, a server slow to take
    // frames) first lets that clip sound for as long as the game let it, so a clip asked
    // for meanwhile is heard and not lost to the next. Requests the game made in one
    // call share `askedAtUs`, so a clip stopped in that call sounds not at all. No
    // samples: a stop, which leaves silence. Returns the frame the request begins at.
    int64_t request(Samples samples, bool looped, int64_t askedAtUs, const Moment& at);

    // Fills `frames` frames of `channels` samples each, from frame `from` on.
    void render(int16_t* out, int64_t from, int64_t frames, int channels) const;

    // The first frame of the silence after the last request; the most an int64_t holds
    // while a loop plays. Before any request, 0.
    int64_t end() const;
    // The frame the last request begins at (0 before any).
    int64_t lastStart() const { return m_requests.empty() ? 0 : m_requests.back().start; }

    // Lets go of the requests wholly heard before `frame`.
    void forget(int64_t frame);

  private:
    struct Request {
        Samples samples;
        bool looped = false;
        int64_t askedAtUs = 0;
        int64_t start = 0; // the first frame it sounds at
    };

    // Frames a request sounds for when nothing cuts it; 0 for a stop.
    static int64_t lengthOf(const Request& request);

    int m_rate;
    int64_t m_latencyUs;
    std::deque<Request> m_requests; // in order of their first frames
};

// How long a drain waits, in milliseconds, for `toHearMs` still to be heard (0 or less:
// nothing plays), of which `behindMs` comes before the last request begins: no more than
// `capMs` of the last clip, after at most `maxBehindMs` of an output behind the game, and
// then the `serverTailMs` the sound server may still hold beyond the frame it says is heard.
inline int64_t drainWaitMs(int64_t toHearMs, int64_t behindMs, int64_t capMs, int64_t maxBehindMs,
                           int64_t serverTailMs) {
    if (toHearMs <= 0)
        return 0;
    const int64_t behind = std::clamp<int64_t>(behindMs, 0, maxBehindMs);
    return std::min(toHearMs, std::max<int64_t>(0, capMs) + behind) + serverTailMs;
}
