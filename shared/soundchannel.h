// The game's one sound channel as the output hears it: requests stamped with the time
// the game asked for them, turned into frames at the output's own pace.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class SoundChannel {
  public:
    using Samples = std::shared_ptr<const std::vector<int16_t>>;

    // Each request is laid on the timeline `latencyUs` after the game asked for it. The
    // output writes its frames a little ahead of the moment they are heard; with a
    // latency at least that far ahead, every request that falls before a frame is known
    // when the frame is written, so a clip cut by the next request sounds exactly its gap
    // (a clip stopped in the same instant sounds not at all).
    explicit SoundChannel(int rate, int64_t latencyUs = 0) : m_rate(rate), m_latencyUs(latencyUs) {}

    // A new request cuts off the clip playing, as the game's one channel does; but an
    // output that fell behind the game (a device still getting ready, a server that
    // took no frames for a while) first lets that clip sound for as long as the game
    // let it, so a clip asked for meanwhile is heard and not lost to the next. `askedAtUs`
    // is when the game asked, on a monotonic clock. No samples: a stop, which leaves
    // silence.
    void play(Samples samples, bool looped, int64_t askedAtUs);
    void stop(int64_t askedAtUs) { play(nullptr, false, askedAtUs); }

    bool playing() const { return m_current.samples != nullptr || !m_waiting.empty(); }

    struct Ahead {
        int64_t beforeLast = 0; // frames before the last request begins
        int64_t left = 0;       // frames until it has sounded to its end; a loop never ends
    };
    // What is still to be handed out, counted from a next frame that stands for `atUs`.
    // Frames before the last request beyond its place on the timeline are how far the
    // output is behind the game.
    Ahead ahead(int64_t atUs) const;

    // Fills `frames` frames of `channels` samples each, the first standing for `atUs` on
    // the game's clock: the clips, then silence.
    void fill(int16_t* out, int64_t frames, int channels, int64_t atUs);

  private:
    struct Request {
        Samples samples;
        bool looped = false;
        int64_t askedAtUs = 0;
    };

    // Frames of the game's own time between two requests.
    int64_t gapFrames(const Request& earlier, const Request& later) const;
    // Frames a request still has to give, when `next` (if any) follows it.
    int64_t framesToGive(const Request& request, std::size_t position, int64_t sounded,
                         const Request* next) const;
    // Frames from one that stands for `atUs` until `request`'s place on the timeline.
    int64_t framesUntilDue(const Request& request, int64_t atUs) const;
    // Moves on to the requests waiting whose turn has come by `frame` frames after one that
    // stands for `atUs`.
    void advance(int64_t atUs, int64_t frame);
    void start(Request request);

    int m_rate;
    int64_t m_latencyUs;
    Request m_current;
    std::size_t m_position = 0; // next sample of the current clip
    int64_t m_sounded = 0;      // frames given since the current request began
    std::deque<Request> m_waiting;
};

// How long a drain waits, in milliseconds, for `toHearMs` still to be heard (0 or less:
// nothing plays), of which `behindMs` comes before the last request begins: no more than
// `capMs` of the last clip, after at most `maxBehindMs` of an output behind the game, and
// then the `serverTailMs` the sound server holds once the device has let the last frame go.
inline int64_t drainWaitMs(int64_t toHearMs, int64_t behindMs, int64_t capMs, int64_t maxBehindMs,
                           int64_t serverTailMs) {
    if (toHearMs <= 0)
        return 0;
    const int64_t behind = std::clamp<int64_t>(behindMs, 0, maxBehindMs);
    return std::min(toHearMs, std::max<int64_t>(0, capMs) + behind) + serverTailMs;
}
