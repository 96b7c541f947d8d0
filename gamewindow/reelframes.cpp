#include "gamewindow/reelframes.h"

#include <algorithm>
#include <limits>

namespace reelframes {

namespace {

// Positions are worked out in 64 bits: a target far outside the strips (a bug
// elsewhere) then gives a clamped Top instead of wrapping round.
std::int32_t toTop(std::int64_t position) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(position, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
}

class FrameBuilder {
  public:
    explicit FrameBuilder(int pause) { m_frame.pause = pause; }

    FrameBuilder& move(int reel, std::int64_t top) {
        m_frame.moves[static_cast<std::size_t>(m_frame.moveCount++)] = {reel, toTop(top)};
        return *this;
    }
    void sendTo(Sink& sink) {
        sink.frame(m_frame);
        m_frame.moveCount = 0;
    }

  private:
    Frame m_frame;
};

// Calls `each` with every position of one pass towards `target`: target - 4050, then
// up by `step` while not past the target. The last position falls short of the target
// by the remainder of 4050 / step.
template <typename Each> void scrollPass(std::int64_t target, std::int32_t step, Each each) {
    for (std::int64_t top = target - passSpan; top <= target; top += step)
        each(top);
}

void stopSounds(const Spin& spin, int reel, Sink& sink) {
    const std::size_t r = static_cast<std::size_t>(reel);
    const bool scatter = spin.scattercell[r] > 0;
    if (reel == 1) {
        // Reel 1's chime stands in for its click.
        sink.sound(scatter ? ReelSound::scattersound1 : ReelSound::reelstopsound);
        return;
    }
    sink.sound(ReelSound::reelstopsound);
    // A scatter on reel 4 or 5 is only worth a chime when the draw shows another one.
    const bool chimes = scatter && (reel <= 3 || spin.scattercount >= 2);
    if (chimes)
        sink.sound(static_cast<ReelSound>(reel));
}

} // namespace

const SpeedRow& speedRow(std::int16_t reelspeed) {
    for (const SpeedRow& row : speedTable)
        if (row.reelspeed == reelspeed)
            return row;
    return speedTable.front();
}

const StripMove* Frame::find(int reel) const {
    const StripMove* found = nullptr;
    for (const StripMove& move : *this)
        if (move.reel == reel)
            found = &move;
    return found;
}

void run(const Spin& spin, Sink& sink) {
    const SpeedRow& row = speedRow(spin.reelspeed);
    const bool sounds = spin.soundonoff == -1 && spin.freespinson == 0;
    const auto target = [&spin](int reel) -> std::int64_t {
        return spin.reeltop[static_cast<std::size_t>(reel)];
    };
    FrameBuilder frame(row.framePause());

    // All five strips scroll together, to reel 1's rhythm.
    for (int pass = 0; pass < firstPhasePasses; ++pass)
        scrollPass(target(1), row.step, [&](std::int64_t top) {
            for (int reel = 1; reel <= 5; ++reel)
                frame.move(reel, top);
            frame.sendTo(sink);
        });
    if (sounds)
        stopSounds(spin, 1, sink);

    // Reel k settles while reel k + 1 makes its last passes, drawn below the scrolling
    // position by its lead so that it rolls on into its own settle.
    for (int k = 1; k <= 4; ++k) {
        const int next = k + 1;
        const std::int32_t lead = settleLead[static_cast<std::size_t>(next)];
        std::int32_t settled = 0;
        for (int pass = 0; pass < row.passes; ++pass)
            scrollPass(target(next), row.step, [&](std::int64_t top) {
                // A settle takes 30 frames; in a longer phase the reel then stays put.
                if (settled < settleSpan) {
                    settled += settleStep;
                    frame.move(k, target(k) + settleSpan - settled);
                }
                frame.move(next, top + lead);
                for (int reel = next + 1; reel <= 5; ++reel)
                    frame.move(reel, top);
                frame.sendTo(sink);
            });
        if (sounds)
            stopSounds(spin, next, sink);
    }

    // Reel 5 starts its settle a full 600 below its target, one frame more than the others.
    for (std::int32_t settled = 0; settled <= settleSpan; settled += settleStep) {
        frame.move(5, target(5) + settleSpan - settled);
        frame.sendTo(sink);
    }
}

Plan plan(const Spin& spin) {
    class Recorder final : public Sink {
      public:
        explicit Recorder(Plan& plan) : m_plan(plan) {}
        void frame(const Frame& frame) override { m_plan.frames.push_back(frame); }
        void sound(ReelSound sound) override {
            m_plan.sounds.push_back({static_cast<int>(m_plan.frames.size()), sound});
        }

      private:
        Plan& m_plan;
    };

    Plan result;
    result.frames.reserve(static_cast<std::size_t>(speedRow(spin.reelspeed).frameCount()));
    result.sounds.reserve(9); // one for reel 1, at most two for each other reel
    Recorder recorder(result);
    run(spin, recorder);
    return result;
}

} // namespace reelframes
