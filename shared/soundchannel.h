// The game's one sound channel as the output hears it: requests stamped with the time
// the game asked for them, turned into frames at the output's own pace.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class SoundChannel {
  public:
    using Samples = std::shared_ptr<const std::vector<int16_t>>;

    explicit SoundChannel(int rate) : m_rate(rate) {}

    // A new request cuts off the clip playing, as the game's one channel does; but an
    // output that fell behind the game (a device still getting ready, a server that
    // took no frames for a while) first lets that clip sound for as long as the game
    // let it, so a clip asked for meanwhile is heard and not lost to the next. `askedAtUs`
    // is when the game asked, on a monotonic clock. No samples: a stop, which leaves
    // silence.
    void play(Samples samples, bool looped, int64_t askedAtUs);
    void stop(int64_t askedAtUs) { play(nullptr, false, askedAtUs); }

    bool playing() const { return m_current.samples != nullptr || !m_waiting.empty(); }
    // Frames still to be handed out before the last request has sounded to its end;
    // a looped clip never ends.
    int64_t framesLeft() const;
    // Of those, the frames before the last request begins: how far the output is
    // behind the game.
    int64_t framesBehind() const;

    // Fills `frames` frames of `channels` samples each: the clips, then silence.
    void fill(int16_t* out, int64_t frames, int channels);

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
    // Moves on to the requests waiting whose turn has come.
    void advance();
    void start(Request request);

    int m_rate;
    Request m_current;
    std::size_t m_position = 0; // next sample of the current clip
    int64_t m_sounded = 0;      // frames given since the current request began
    std::deque<Request> m_waiting;
};
